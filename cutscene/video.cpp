/*
 * Plays a keyframed cutscene made of video objects kept in draw order by id, advancing time and
 * sampling every object on each tick, with an optional alpha mask drawn into a render target and
 * composited over masked objects. The video saves and loads itself as the Lua tables VideoSettings
 * and VideoObjects, and it forwards input to an editor and timeline panel while these are open.
 * VideoObjectList queues adds and removals made during its purge walk and applies them once the
 * walk ends. VideoCache hands out videos by path, keeps released ones for reuse, and deletes them
 * all at shutdown.
 */
#include "cutscene/video.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "cutscene/vid_editor.h"
#include "cutscene/video_objects.h"
#include "cutscene/video_visuals.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/font_manager.h"

namespace cutscene {

namespace {

// Upper bound for the video clock in seconds; it matches the timeline panel's kLongest.
constexpr float kVideoLongest = 30.0f;

// Sort key for RefreshOrder: a lower id sorts earlier and is drawn first, so it appears behind
// later objects.
bool VideoIdLess(const VideoObject* a, const VideoObject* b) {
  return a->id < b->id;
}

// Keeps time within 0..kVideoLongest, so -1 becomes 0 and 45 becomes 30.
float ClampVideoTime(float t) {
  if (t < 0.0f) return 0.0f;
  if (t > kVideoLongest) return kVideoLongest;
  return t;
}

}  // namespace

// --- Object list -----------------------------------------------------------------------------

VideoObjectList::~VideoObjectList() {
  Clear();
}

// A null object is ignored; during a purge walk the object is queued in pendingAdds_ so items_
// does not grow while it is being iterated.
void VideoObjectList::Add(VideoObject* object) {
  if (!object) return;
  if (walking_) {
    pendingAdds_.push_back(object);
  } else {
    items_.push_back(object);
  }
}

// Searches from the back, so the last copy of a duplicated pointer is the one removed, and an
// absent object gives false; during a walk the removal is only queued, yet true is returned at
// once.
bool VideoObjectList::Remove(VideoObject* object, bool del) {
  auto it = std::find(items_.rbegin(), items_.rend(), object);
  if (it == items_.rend()) return false;
  if (walking_) {
    pendingRemovals_.emplace_back(object, del);
    return true;
  }
  // The object is deleted only when the list owns its items and the caller asked for it.
  if (owns_ && del) delete object;
  // std::next(it).base() turns the reverse iterator into the forward iterator of the same element.
  items_.erase(std::next(it).base());
  return true;
}

void VideoObjectList::Clear() {
  if (owns_) {
    for (VideoObject* o : items_) delete o;
  }
  items_.clear();
}

// Deletes each object that reports itself finished and purgeable; the callback sees it just before
// deletion.
void VideoObjectList::Purge(PurgeCallback callback, void* argument) {
  walking_ = true;
  // Walks backwards by index so erasing entry i leaves the unvisited lower entries in place; for
  // three items it visits 2, 1, 0.
  for (size_t i = items_.size(); i-- > 0;) {
    VideoObject* o = items_[i];
    if (o->IsFinished() && o->CanPurge()) {
      if (callback) callback(o, argument);
      delete o;
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  EndWalk();
}

// The queues are swapped into locals with walking_ already false, so Add and Remove act directly;
// queued adds go in before queued removals are applied.
void VideoObjectList::EndWalk() {
  walking_ = false;
  std::vector<VideoObject*> adds;
  adds.swap(pendingAdds_);
  for (VideoObject* o : adds) Add(o);
  std::vector<std::pair<VideoObject*, bool>> removals;
  removals.swap(pendingRemovals_);
  for (const auto& r : removals) Remove(r.first, r.second);
}

// --- Video -----------------------------------------------------------------------------------

Video::Video() = default;

// The mask render target is released last, after the objects are gone.
Video::~Video() {
  selected = nullptr;
  time_ = 0.0f;
  // The editor and its rows point at the objects: they go first.
  editor_.reset();
  timelinePanel_.reset();
  objects_.Clear();
  ReleaseMaskTarget();
}

// Does nothing if an editor is already open; the editor has no owner and gets a fresh timeline
// panel.
void Video::OpenEditor() {
  if (editor_) return;
  editor_ = std::make_unique<VidEditor>(nullptr, this);
  timelinePanel_ = std::make_unique<VidTimelinePanel>(this);
}

void Video::CloseEditor() {
  editor_.reset();
  timelinePanel_.reset();
}

// Always succeeds: deselects, resets the clock and empties the object list.
bool Video::Clear() {
  selected = nullptr;
  SetTime(0.0f);
  objects_.Clear();
  return true;
}

// Fails with a logged error when the file cannot be opened or closed; each object writes its own
// table entry.
bool Video::Save(const std::string& path) {
  WriteLua writer;
  if (!writer.Open(path)) {
    VLOG(MSG_ERROR, "Unable to save video file " << path << "!");
    return false;
  }
  writer.BeginTable("VideoSettings");
  writer.WriteInt("Looping", looping ? 1 : 0);
  writer.WriteInt("DisableMask", disableMask ? 1 : 0);
  // The current screen size is stored as the native size, which NativeToScreen later uses to place
  // content authored on this screen.
  writer.WriteInt("NativeWidth", static_cast<int32_t>(ScreenMetrics.width));
  writer.WriteInt("NativeHeight", static_cast<int32_t>(ScreenMetrics.height));
  writer.EndTable(false);
  writer.BeginTable("VideoObjects");
  for (VideoObject* o : objects_.Items()) o->Save(writer);
  writer.EndTable(false);
  if (!writer.Close()) {
    VLOG(MSG_ERROR, "Unable to save video file " << path << "!");
    return false;
  }
  return true;
}

// Clears first, so a failed load leaves an empty video; the Lua state is destroyed on both paths.
bool Video::Load(const std::string& path) {
  Clear();
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return false;
  if (!script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "\t Error loading Video system object " << path);
    LuaPlus::LuaState::Destroy(state);
    return false;
  }
  ReadFromState(state, path);
  LuaPlus::LuaState::Destroy(state);
  return true;
}

// Without a VideoSettings table the settings fields keep their previous values; the AsLoaded
// copies are what RestoreSettings returns to. Entries that are not tables, or whose Type the
// factory cannot create, are skipped.
void Video::ReadFromState(LuaPlus::LuaState* state, const std::string& path) {
  path_ = path;
  const LuaPlus::LuaObject settings = script::GetGlobal(state, "VideoSettings");
  if (settings.IsTable()) {
    nativeWidth =
        script::ReadInt(settings, "NativeWidth", static_cast<int32_t>(ScreenMetrics.width));
    nativeHeight =
        script::ReadInt(settings, "NativeHeight", static_cast<int32_t>(ScreenMetrics.height));
    looping = loopingAsLoaded = script::ReadBool(settings, "Looping", false);
    disableMask = disableMaskAsLoaded = script::ReadBool(settings, "DisableMask", false);
  }
  const LuaPlus::LuaObject list = script::GetGlobal(state, "VideoObjects");
  if (list.IsTable()) {
    const int count = list.GetLength();
    for (int i = 1; i <= count; ++i) {
      const LuaPlus::LuaObject entry = list.GetByIndex(i);
      if (!entry.IsTable()) continue;
      std::unique_ptr<VideoObject> object =
          VideoObjectFactory::Create(script::ReadString(entry, "Type", ""), this);
      if (!object) continue;
      object->Load(entry);
      // The list takes ownership of the released object.
      objects_.Add(object.release());
    }
  }
  RefreshOrder();
  selected = nullptr;
  if (timelinePanel_) timelinePanel_->RefreshRows();
}

// Rounds up, so any time just past a frame boundary already counts as the next frame, while time 0
// is frame 0.
int32_t Video::GetFrame() const {
  return static_cast<int32_t>(std::ceil(time_ * kVideoFrameRate));
}

float Video::GetDuration() const {
  return static_cast<float>(frameCount) * kVideoFrameTime;
}

void Video::SetTime(float t) {
  time_ = ClampVideoTime(t);
}

// Frames beyond the 30-second limit clamp to it.
void Video::SetFrame(int32_t frame) {
  time_ = ClampVideoTime(static_cast<float>(frame) * kVideoFrameTime);
}

void Video::Rewind() {
  SetTime(0.0f);
  for (VideoObject* o : objects_.Items()) o->Rewind();
}

// Returns looping and masking to their loaded values and resets each object; the cache calls this
// when reusing a video.
void Video::RestoreSettings() {
  looping = loopingAsLoaded;
  disableMask = disableMaskAsLoaded;
  for (VideoObject* o : objects_.Items()) o->Reset();
}

void Video::ReleaseResources() {
  ReleaseMaskTarget();
  for (VideoObject* o : objects_.Items()) {
    if (o->visual) o->visual->ReleaseResources();
  }
}

// Detaches the event callback and the finished-event listeners and frees render targets; the
// objects stay loaded.
void Video::Stop() {
  eventCallback = nullptr;
  eventUser = nullptr;
  finishedEvent.Clear();
  ReleaseMaskTarget();
  for (VideoObject* o : objects_.Items()) o->ReleaseTargets();
}

void Video::ReleaseMaskTarget() {
  if (maskTarget_) Graphics::ReleaseRenderTarget(maskTarget_);
  maskTarget_ = nullptr;
}

bool Video::IsClickableAt(const Vec2& point) const {
  for (VideoObject* o : objects_.Items()) {
    if (o->canClick && o->HitTest(point)) return true;
  }
  return false;
}

// Starts lo at (1,1) and hi at (0,0); with no objects both end at (0,0), giving a zero size. For
// an object at (0.2,0.3) drawn 0.5 by 0.9, hi becomes (0.7,1.0) after clamping and the result is
// (0.5,0.7).
Vec2 Video::ComputeBounds() {
  Vec2 lo(1.0f, 1.0f);
  Vec2 hi(0.0f, 0.0f);
  for (VideoObject* o : objects_.Items()) {
    const Vec2 extent = o->drawnMax - o->drawnMin;
    lo = Vec2(std::min(lo.x, o->position.x), std::min(lo.y, o->position.y));
    hi = Vec2(std::max(hi.x, o->position.x + extent.x), std::max(hi.y, o->position.y + extent.y));
  }
  hi = Vec2(std::clamp(hi.x, 0.0f, 1.0f), std::clamp(hi.y, 0.0f, 1.0f));
  // lo is capped at hi, so the size is never negative.
  lo = Vec2(std::min(std::clamp(lo.x, 0.0f, 1.0f), hi.x),
            std::min(std::clamp(lo.y, 0.0f, 1.0f), hi.y));
  boundsMin_ = lo;
  boundsMax_ = hi;
  return hi - lo;
}

// Scales by native/screen size and centres the result: with a native width of 1280 on a 1920
// screen, rx is 2/3, so x = 0 maps to 1/6 and x = 1 maps to 5/6.
Vec2 Video::NativeToScreen(const Vec2& p) const {
  const auto sw = static_cast<float>(ScreenMetrics.width);
  const auto sh = static_cast<float>(ScreenMetrics.height);
  // A file without a native size (no VideoSettings) maps as authored on this screen, not
  // everything onto the centre.
  const float rx = nativeWidth > 0 ? static_cast<float>(nativeWidth) / sw : 1.0f;
  const float ry = nativeHeight > 0 ? static_cast<float>(nativeHeight) / sh : 1.0f;
  return Vec2((1.0f - rx) * 0.5f + rx * p.x, (1.0f - ry) * 0.5f + ry * p.y);
}

// The stable sort keeps objects with equal ids in their current order; frameCount becomes the
// largest last-keyframe frame plus one, so last keyframes at frames 10 and 24 give 25.
void Video::RefreshOrder() {
  std::vector<VideoObject*>& items = objects_.Items();
  std::stable_sort(items.begin(), items.end(), VideoIdLess);
  frameCount = 0;
  for (VideoObject* o : items) {
    const auto& keys = o->timeline.Keyframes();
    if (keys.empty()) continue;
    // A last frame of INT32_MAX in a file must not wrap the count.
    const int64_t count = static_cast<int64_t>(keys.back()->frame) + 1;
    frameCount =
        static_cast<int32_t>(std::max<int64_t>(frameCount, std::min<int64_t>(count, INT32_MAX)));
    // Only objects with keyframes are resampled at the current time.
    o->SetTime(time_);
  }
}

// Swaps ids with the previous object and re-sorts, so the object is drawn one step earlier;
// nothing happens for the first object or one not in the list.
void Video::MoveObjectBack(VideoObject* object) {
  std::vector<VideoObject*>& items = objects_.Items();
  auto it = std::find(items.begin(), items.end(), object);
  if (it == items.end() || it == items.begin()) return;
  std::swap(object->id, (*(it - 1))->id);
  RefreshOrder();
}

void Video::MoveObjectForward(VideoObject* object) {
  std::vector<VideoObject*>& items = objects_.Items();
  auto it = std::find(items.begin(), items.end(), object);
  if (it == items.end() || it + 1 == items.end()) return;
  std::swap(object->id, (*(it + 1))->id);
  RefreshOrder();
}

// Appends front-most objects first, since the list is walked from its end; out is not cleared.
void Video::GetObjectsAt(const Vec2& point, std::vector<VideoObject*>& out) const {
  const auto& items = objects_.Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if ((*it)->HitTest(point)) out.push_back(*it);
  }
}

void Video::AttachEditor(std::unique_ptr<editor::EditorMain> editorObject) {
  editor_ = std::move(editorObject);
}

// An open editor forces paused, so the video stays paused after the editor closes until Space is
// pressed. A non-looping video is held at its duration, and because later ticks push time past it
// again, the finished event fires on each such tick.
void Video::Tick(float dt) {
  if (editor_) paused = true;
  if (!objects_.Items().empty() && !editor_ && !paused) {
    time_ += dt;
    const float duration = GetDuration();
    if (time_ > duration) {
      finishedEvent.Fire(this);
      if (looping) {
        for (VideoObject* o : objects_.Items()) o->Rewind();
        SetTime(0.0f);
      } else {
        SetTime(duration);
      }
    }
    for (VideoObject* o : objects_.Items()) o->SetTime(time_);
  }
  // Masking is re-decided every tick: it is on when masking is not disabled and any visual is a
  // mask.
  maskingActive_ = false;
  for (VideoObject* o : objects_.Items()) {
    o->Tick(dt);
    if (o->visual && !disableMask && o->visual->IsMask()) maskingActive_ = true;
  }
  PrepareMask();
  for (VideoObject* o : objects_.Items()) {
    if (o->visual) o->visual->PreRender(dt);
  }
  // Objects are purged only after the mask pass and PreRender have used them.
  objects_.Purge(nullptr, nullptr);
  if (timelinePanel_) timelinePanel_->Tick(dt);
  if (editor_) editor_->Tick(dt);
}

// A failed acquire or BeginRender turns masking off for this frame only. When masking is off the
// target is freed only if masking is disabled; otherwise it is kept for reuse.
void Video::PrepareMask() {
  if (maskingActive_) {
    if (!maskTarget_) {
      maskTarget_ = Graphics::AcquireRenderTarget(VideoTargetSide(ScreenMetrics.width),
                                                  VideoTargetSide(ScreenMetrics.height), 32,
                                                  "video", "cutscene::Video::Tick", __LINE__);
      if (!maskTarget_) maskingActive_ = false;
    }
    // The target is cleared at the start of every frame's pass.
    if (maskTarget_ && maskTarget_->BeginRender()) {
      maskTarget_->Clear(0);
    } else {
      // Nothing can be drawn into the target this frame.
      maskingActive_ = false;
    }
  } else if (disableMask && maskTarget_) {
    ReleaseMaskTarget();
  }
  if (!maskingActive_ || !maskTarget_) return;
  Graphics* graphics = Graphics::Instance();
  // Mask visuals write only alpha and maskable objects write only colour; other objects stay out
  // of the target. Colour writes are then restored to all channels.
  for (VideoObject* o : objects_.Items()) {
    if (!o->visual) continue;
    if (o->visual->IsMask()) {
      if (graphics) graphics->SetRenderState(GRS_COLORWRITE, GCW_ALPHA);
    } else if (o->canMask) {
      if (graphics) graphics->SetRenderState(GRS_COLORWRITE, GCW_RED | GCW_GREEN | GCW_BLUE);
    } else {
      continue;
    }
    o->Render(origin_, scale_);
  }
  maskTarget_->EndRender();
  if (graphics) graphics->SetRenderState(GRS_COLORWRITE, 0xFF);
}

// u and v are the fraction of the target the screen covers: a 1920-wide screen on a 2048-wide
// target gives u = 0.9375. A zero-sized target gives 0.
void Video::CompositeMask() {
  Graphics* graphics = Graphics::Instance();
  if (!graphics || !maskTarget_) return;
  maskTarget_->Bind(0);
  const float u = maskTarget_->width > 0 ? static_cast<float>(ScreenMetrics.width) /
                                               static_cast<float>(maskTarget_->width)
                                         : 0.0f;
  const float v = maskTarget_->height > 0 ? static_cast<float>(ScreenMetrics.height) /
                                                static_cast<float>(maskTarget_->height)
                                          : 0.0f;
  ScreenVertex* quad = GetScratchVertices();
  const int count = BuildQuad(
      Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(maskTarget_->MapUV(0.0f), maskTarget_->MapUV(0.0f)),
      Vec2(maskTarget_->MapUV(u), maskTarget_->MapUV(v)), 0xFFFFFFFFu, quad);
  graphics->DrawArray(quad, static_cast<uint32_t>(count), GPT_TRIANGLELIST);
}

// With masking disabled every object is drawn directly. Otherwise the first mask visual, in draw
// order, is replaced by the composited target. Maskable objects are skipped while masking is
// active because they are already in the target, and a mask object is skipped while no target is
// available.
void Video::Render(const Vec2& origin, float scale) {
  origin_ = origin;
  scale_ = scale;
  bool composited = false;
  for (VideoObject* o : objects_.Items()) {
    if (!o->visual) continue;
    if (disableMask) {
      o->Render(origin, scale);
    } else if (o->visual->IsMask() && !composited) {
      if (!maskTarget_ || !maskingActive_) continue;
      CompositeMask();
      composited = true;
    } else if (!(maskingActive_ && o->canMask)) {
      o->Render(origin, scale);
    }
  }
  // Stencil is switched off before the panel and editor draw over the video.
  if (Graphics* graphics = Graphics::Instance()) graphics->DisableStencil();
  if (timelinePanel_) timelinePanel_->Render();
  if (editor_) editor_->Render(origin, scale);
}

// The box shows the bounds from the last ComputeBounds call.
void Video::RenderDebug(const Vec2& origin, float scale) {
  origin_ = origin;
  scale_ = scale;
  FontManager& fonts = FontManager::Instance();
  fonts.DrawTextF(Vec2(0.85f, 0.0f), "FRAME %i/%i (%.2f secs)", GetFrame(), frameCount,
                  static_cast<double>(time_));
  if (!editor_) {
    fonts.DrawTextF(Vec2(0.1f, 0.1f), "%s",
                    "F4 to enable/disable keyframe editor\nSpace to start/pause animation\nR to "
                    "reset animation");
  } else if (!editor_->IsPanelShown()) {
    if (selected) selected->RenderDebug(origin, scale);
    // The editor's mouse position, in video coordinates, is mapped to the screen through origin
    // and scale.
    const Vec2 pointer = origin + editor_->GetMouse() * scale;
    std::vector<VideoObject*> under;
    GetObjectsAt(pointer, under);
    for (VideoObject* o : under) {
      if (o != selected && o->IsEnabled()) o->RenderDebug(origin, scale);
    }
  }
  dd::DebugDraw::Instance().AddBox2D(boundsMin_ + origin, boundsMax_ + origin, 0xFFFFFFFFu);
}

void Video::OnMouseOther(const input::ButtonRecord& button, const Vec2& position) {
  if (editor_) editor_->OnDoubleClick(button, position);
}

void Video::OnMouseDown(const input::ButtonRecord& button, const Vec2& position) {
  if (editor_) editor_->OnButtonDown(button, position);
}

void Video::OnMouseUp(const input::ButtonRecord& button, const Vec2& position) {
  if (editor_) editor_->OnButtonUp(button, position);
}

void Video::OnMouseMove(const Vec2& from, const Vec2& to) {
  if (editor_) editor_->OnMouseMove(from, to);
}

void Video::OnMouseWheel(int step, const Vec2& position) {
  if (editor_) editor_->OnWheel(step, position);
}

// The timeline panel gets each key first. With the editor open, F4 closes it, re-sorts and rewinds
// the clock, X toggles the rows under the mouse, and other keys go to the editor. Without the
// editor, F4 opens it, Space toggles pause and R resets the clock and every object to 0.
void Video::OnKeyDown(const input::KeyRecord& key) {
  if (timelinePanel_ && timelinePanel_->OnKeyDown(key)) return;
  if (editor_) {
    if (key.code == kKeyF4) {
      CloseEditor();
      RefreshOrder();
      SetTime(0.0f);
    } else if (key.code == kKeyX) {
      if (timelinePanel_) timelinePanel_->ToggleRowsAt(editor_->GetMouse());
    } else {
      editor_->OnKeyDown(key);
    }
    return;
  }
  if (key.code == kKeyF4) {
    OpenEditor();
    return;
  }
  if (key.code == kKeySpace) {
    paused = !paused;
  } else if (key.code == kKeyR) {
    SetTime(0.0f);
    for (VideoObject* o : objects_.Items()) o->SetTime(0.0f);
  }
}

void Video::OnKeyHeld(const input::KeyRecord& key) {
  if (editor_) editor_->OnKeyHeld(key);
}

void Video::OnKeyframeEvent(VideoObject* object, VideoKeyframe* keyframe) {
  if (eventCallback) eventCallback(object, keyframe, eventUser);
}

// --- Cache -----------------------------------------------------------------------------------

VideoCache& VideoCache::Instance() {
  static VideoCache cache;
  return cache;
}

VideoCache::~VideoCache() {
  Shutdown();
}

// A name with a slash is used as a path; otherwise "intro" becomes "cutscenes/intro.lua".
std::string VideoCache::PathOf(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  return "cutscenes/" + name + ".lua";
}

// A released video with the same path is reused, rewound and restored to its loaded settings.
// Otherwise a new one is loaded, and a failed load returns null, with the unique_ptr deleting the
// video.
Video* VideoCache::Acquire(const std::string& name) {
  const std::string path = PathOf(name);
  for (auto it = released_.begin(); it != released_.end(); ++it) {
    Video* video = *it;
    if (video->GetPath() != path) continue;
    released_.erase(it);
    active_.push_back(video);
    video->Rewind();
    video->RestoreSettings();
    return video;
  }
  auto video = std::make_unique<Video>();
  if (!video->Load(path)) return nullptr;
  active_.push_back(video.get());
  return video.release();
}

// A null video is ignored; the video is stopped but not deleted until Shutdown.
void VideoCache::Release(Video* video) {
  if (!video) return;
  active_.erase(std::remove(active_.begin(), active_.end(), video), active_.end());
  video->Stop();
  // A second release must not list the video twice: Shutdown would delete it twice.
  if (std::find(released_.begin(), released_.end(), video) == released_.end()) {
    released_.push_back(video);
  }
}

// Swapping empties released_ and active_ before deleting, so a second call deletes nothing.
void VideoCache::Shutdown() {
  std::vector<Video*> all;
  all.swap(released_);
  all.insert(all.end(), active_.begin(), active_.end());
  active_.clear();
  for (Video* video : all) {
    video->ReleaseResources();
    delete video;
  }
}

}  // namespace cutscene
