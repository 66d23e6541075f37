/*
 * Implements five room item kinds that each wrap one hosted object (an in-room cutscene, a cached
 * video, a UI text block, a puzzle system and a zoom lens), plus the name-keyed table of cutscene
 * actor creators. The cutscene, video and puzzle kinds pick a content name (extra text, then
 * custom data, then item name) in Init and pass it to SetCustomData, which loads the matching
 * script or, for video, only records it until the next update. Update advances the hosted object
 * and Draw renders it with the room's view origin and zoom. The video joins the shared
 * blocking-effects set while a non-interactive scene plays, and the puzzle takes a room press and
 * hears its release through a mouse listener. RegisterSceneItemKinds binds the five kinds and the
 * room-item actor into their factories.
 */
#include "hom/room/hom_scene_item_kinds.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "cutscene/character.h"
#include "cutscene/cutscene_actors.h"
#include "cutscene/cutscene_object.h"
#include "cutscene/keyframe_timeline.h"
#include "cutscene/video.h"
#include "graphics/image_cache.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_scenery.h"
#include "hom/room/hom_blocking_effects.h"
#include "hom/room/hom_item_actor.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_room.h"
#include "platform/luaplus/luaplus.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_system.h"
#include "script/script_runtime.h"
#include "ui/font_manager.h"
#include "ui/input_latch.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"
#include "vfx/zoom_lens.h"

namespace hom {

namespace {

// Video items fainter than this alpha take no clicks in HitTest.
constexpr float kSceneMinAlpha = 0.001f;

// Item factory creator: builds a T bound to the given room.
template <typename T>
std::unique_ptr<HOMItem> SceneKindMake(HOMRoom* room) {
  return std::make_unique<T>(room);
}

// Actor creator: returns a plain new allocation, so the caller of CreateObject receives a raw
// pointer.
template <typename T>
cutscene::CutsceneObject* SceneActorMake(void* owner) {
  return new T(owner);
}

// The content name: the extra text, else the custom data, else the item's name.
std::string SceneContentName(const std::string& extra, const std::string& customData,
                             const std::string& name) {
  // For example, an empty extra with custom data "intro" and name "door" yields "intro".
  if (!extra.empty()) return extra;
  if (!customData.empty()) return customData;
  return name;
}

// Clamps to 0..1 and scales with truncation: 0.5 gives 127, 1.2 gives 255, -0.3 gives 0.
uint32_t SceneChannel(float value) {
  return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

// --- Actor types ---------------------------------------------------------------------------

HOMCutsceneActorTypes& HOMCutsceneActorTypes::Instance() {
  // Built on first call; the constructor registers the built-in actor types then.
  static HOMCutsceneActorTypes types;
  return types;
}

// The three built-ins register without replace; "roomitem" is added later by
// RegisterSceneItemKinds.
HOMCutsceneActorTypes::HOMCutsceneActorTypes() {
  Register("character", &SceneActorMake<cutscene::Character>, false);
  Register("biped", &SceneActorMake<cutscene::BipedActor>, false);
  Register("decal", &SceneActorMake<cutscene::DecalActor>, false);
}

void HOMCutsceneActorTypes::Register(const std::string& name, Creator creator, bool replace) {
  // An empty name is ignored; a duplicate name keeps its first creator unless replace is set.
  if (name.empty()) return;
  if (Entry* entry = creators_.Find(name)) {
    if (replace) entry->creator = creator;
    return;
  }
  creators_.Add(name, std::make_unique<Entry>(Entry{name, creator}));
}

std::vector<std::pair<std::string, HOMCutsceneActorTypes::Creator>> HOMCutsceneActorTypes::List()
    const {
  std::vector<std::pair<std::string, Creator>> list;
  // Name and creator are copied into each pair, so the list stays usable after Clear.
  for (const auto& kv : creators_) list.emplace_back(kv.second->name, kv.second->creator);
  return list;
}

cutscene::CutsceneObject* HOMCutsceneActorTypes::CreateObject(const std::string& name,
                                                              void* owner) const {
  const Entry* entry = creators_.Find(name);
  // Null both for an unknown name and for an entry whose creator is null.
  return entry && entry->creator ? entry->creator(owner) : nullptr;
}

// --- Cutscene item -------------------------------------------------------------------------

HOMItemCutscene::HOMItemCutscene(HOMRoom* room) : HOMItem(room) {
  // The static handler gets this item back through the user word, so cutscene events reach the
  // item that owns the cutscene.
  cutscene_.handler = &HOMItemCutscene::OnCutsceneEvent;
  cutscene_.user = this;
}

HOMItemCutscene::~HOMItemCutscene() = default;

void HOMItemCutscene::Init(const std::string& name, const std::string& customData, int32_t x,
                           int32_t y, int32_t width, int32_t height, int32_t layer,
                           const std::string& extra) {
  // While ItemScanOnly is set, no cutscene script is loaded; only the base Init runs.
  if (!ItemScanOnly) SetCustomData(SceneContentName(extra, customData, name));
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
}

void HOMItemCutscene::Update(float dt) {
  // A removed or hidden cutscene skips the base update as well; a paused one freezes only the
  // cutscene while the base update still runs.
  if (removed_ || !visible_) return;
  if (!paused_) cutscene_.Update(dt);
  HOMItem::Update(dt);
}

// The item position is unused: the cutscene renders from the view origin and zoom alone.
void HOMItemCutscene::Draw(const Vec2&, const Vec2& viewOrigin, float zoom) {
  cutscene_.Render(viewOrigin, zoom);
}

void HOMItemCutscene::DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  HOMItem::DrawOverlay(position, viewOrigin, zoom);
  // The cutscene renders again after the base overlay, so it appears above it.
  cutscene_.Render(viewOrigin, zoom);
}

void HOMItemCutscene::SetCustomData(const std::string& text) {
  customData_ = text;
  cutscene_.Load("cutscenes/" + text + ".lua");
}

void HOMItemCutscene::OnCutsceneEvent(const std::string& action, const std::string& target,
                                      CutsceneActor*, void* user) {
  // Routing: an empty target runs the action on this item, a target equal to the room's name (any
  // case) runs it on the room, otherwise on the room item of that name; an unknown target drops
  // the action.
  auto* item = static_cast<HOMItemCutscene*>(user);
  if (!item) return;
  if (target.empty()) {
    item->RunActions(action);
    return;
  }
  HOMRoom* room = item->GetRoom();
  if (!room) return;
  if (util::EqualsNoCase(target, room->GetName())) {
    room->RunActions(action, false, std::string());
    return;
  }
  if (HOMItem* other = room->FindItem(target)) other->RunActions(action);
}

// --- Video item ----------------------------------------------------------------------------

HOMItemVideo::HOMItemVideo(HOMRoom* room) : HOMItem(room) {}

HOMItemVideo::~HOMItemVideo() {
  // The video is released first so its hooks stop pointing at this item before the rest of the
  // teardown.
  ReleaseVideo();
  LeaveBlocking();
  frameEvents_.Clear();
}

void HOMItemVideo::LeaveBlocking() {
  // Removal happens only if this item was added; the flag is cleared either way.
  if (blocking_) HOMBlockingEffects::Instance().Remove(this);
  blocking_ = false;
}

void HOMItemVideo::ReleaseVideo() {
  if (!video_) return;
  // The hook is cleared only while it still points at this item, leaving one bound by another user
  // of the video alone.
  if (video_->eventUser == this) {
    video_->eventCallback = nullptr;
    video_->eventUser = nullptr;
  }
  // Registering a null handler unbinds this item's relay from the finished event.
  video_->finishedEvent.Register(this, nullptr);
  cutscene::VideoCache::Instance().Release(video_);
  video_ = nullptr;
}

void HOMItemVideo::Init(const std::string& name, const std::string& customData, int32_t x,
                        int32_t y, int32_t width, int32_t height, int32_t layer,
                        const std::string& extra) {
  // Only records the name; the video is acquired at the next UpdateVideo.
  if (!ItemScanOnly) SetCustomData(SceneContentName(extra, customData, name));
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
}

void HOMItemVideo::Update(float dt) {
  HOMItem::Update(dt);
  // A removed or hidden video leaves the blocking set, so it never holds input while unseen.
  if (!removed_ && visible_) {
    UpdateVideo(dt);
  } else {
    LeaveBlocking();
  }
}

void HOMItemVideo::OnVisibilityChanged() {
  HOMItem::OnVisibilityChanged();
  if (!removed_ && visible_) {
    // Becoming visible loads any pending video and re-checks blocking without advancing time.
    UpdateVideo(0.0f);
  } else if (video_) {
    // Hiding rewinds and stops the video, so the next showing starts from the rewound position.
    video_->Rewind();
    video_->Stop();
    // Stop drops the video's hooks: bind them again for the next showing.
    video_->eventCallback = &HOMItemVideo::VideoKeyframeEvent;
    video_->eventUser = this;
    video_->finishedEvent.Register(this, &HOMItemVideo::RelayVideoEvent, this);
  }
}

void HOMItemVideo::UpdateVideo(float dt) {
  // A name set since the last update takes effect before this frame's tick.
  if (!pendingName_.empty()) LoadPending();
  if (video_) {
    if (paused_) {
      // While paused the video ticks with zero time and is put back on its old frame, so the frame
      // never moves.
      const int32_t frame = video_->GetFrame();
      video_->Tick(0.0f);
      video_->SetFrame(frame);
    } else {
      video_->Tick(dt);
    }
    if (nonInteractive_) {
      // A scene open in its editor is being edited, not shown: the editor keeps the input.
      if (video_->GetFrame() < video_->frameCount && !video_->GetEditor()) {
        if (!blocking_) HOMBlockingEffects::Instance().Add(this);
        blocking_ = true;
      } else {
        LeaveBlocking();
      }
    }
  } else if (nonInteractive_) {
    LeaveBlocking();
  }
}

void HOMItemVideo::LoadPending() {
  // The name is copied before the clear. Blocking and the non-interactive flag are reset even when
  // the name is empty, which keeps the current video.
  const std::string name = pendingName_;
  pendingName_.clear();
  LeaveBlocking();
  nonInteractive_ = false;
  if (name.empty()) return;
  customData_ = name;
  ReleaseVideo();
  // A failed acquire leaves the item with no video, though customData_ already holds the new name.
  video_ = cutscene::VideoCache::Instance().Acquire(cutscene::VideoCache::PathOf(name));
  if (!video_) return;
  video_->eventCallback = &HOMItemVideo::VideoKeyframeEvent;
  video_->eventUser = this;
  video_->finishedEvent.Register(this, &HOMItemVideo::RelayVideoEvent, this);
  // Looked up by the plain name, not the path, and only after a video was acquired.
  nonInteractive_ = HOMNonInteractiveScenes::Instance().Contains(name);
}

void HOMItemVideo::Draw(const Vec2&, const Vec2& viewOrigin, float zoom) {
  if (removed_ || !visible_ || !video_) return;
  video_->Render(viewOrigin, zoom);
}

bool HOMItemVideo::HitTest(const Vec2& point) {
  if (!video_ || removed_ || !visible_ || !active_ || alpha_ < kSceneMinAlpha) return false;
  // Uses the video's own clickable objects, not the item rectangle (UsesRectHitTest is false).
  return video_->IsClickableAt(point);
}

void HOMItemVideo::GetInfoText(const Vec2& screenPos, float lineScale, bool verbose) {
  HOMItem::GetInfoText(screenPos, lineScale, verbose);
  if (!video_) return;
  // Debug lines sit at the item's centre scaled by lineScale, a little below it.
  FontManager::Instance().DrawTextF(screenPos + GetCenter(true) * lineScale + Vec2(0.0f, 0.08f),
                                    "Video : %s\nFrame : %d / %d", video_->GetPath().c_str(),
                                    video_->GetFrame(), video_->frameCount);
}

void HOMItemVideo::SetCustomData(const std::string& text) {
  pendingName_ = text;
}

void* HOMItemVideo::GetVisual() {
  return video_;
}

int32_t HOMItemVideo::GetFrame() const {
  return video_ ? video_->GetFrame() : 0;
}

bool HOMItemVideo::OnVideoAction(cutscene::Video* video, const std::string& action, void* user) {
  auto* item = static_cast<HOMItemVideo*>(user);
  // Runs the action on the room; it returns true whether or not the action ran.
  if (item && item->GetRoom() && video) item->GetRoom()->RunActions(action, false, std::string());
  return true;
}

void HOMItemVideo::VideoKeyframeEvent(cutscene::VideoObject*, cutscene::VideoKeyframe* key,
                                      void* user) {
  auto* item = static_cast<HOMItemVideo*>(user);
  if (!item || !key) return;
  // A keyframe's event string becomes a room action through OnVideoAction.
  OnVideoAction(item->video_, key->event, item);
}

void HOMItemVideo::RelayVideoEvent(cutscene::Video* video, void* user) {
  auto* item = static_cast<HOMItemVideo*>(user);
  if (!item) return;
  // Listeners of the raw video hear the event before listeners of the item.
  item->frameEvents_.Fire(video);
  item->GetVideoEvent().Fire(item);
}

// --- Text item -----------------------------------------------------------------------------

HOMItemText::HOMItemText(HOMRoom* room) : HOMItem(room) {
  // The block stays registered with the UI manager for the item's lifetime; the destructor removes
  // it so the manager keeps no dangling pointer.
  ui::UIManager::Instance().AddTextBlock(&text_);
}

HOMItemText::~HOMItemText() {
  ui::UIManager::Instance().RemoveTextBlock(&text_);
}

void HOMItemText::Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
                       int32_t width, int32_t height, int32_t layer, const std::string& extra) {
  // The extra text names the font.
  if (!extra.empty()) text_.SetFont(extra);
  // The rectangle is kept as screen fractions: x 400, width 200 on an 800-wide screen gives left
  // 0.5 and width 0.25.
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  text_.SetRect(Vec2(static_cast<float>(x) / w, static_cast<float>(y) / h),
                Vec2(static_cast<float>(width) / w, static_cast<float>(height) / h));
  // Text items use the custom data itself and load it even while ItemScanOnly is set.
  SetCustomData(customData);
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
}

void HOMItemText::Draw(const Vec2&, const Vec2&, float) {
  // Packs ARGB: alpha 1 with colour (1, 0.5, 0) gives 0xFFFF7F00.
  text_.textColor = (SceneChannel(alpha_) << 24) | (SceneChannel(color_.x) << 16) |
                    (SceneChannel(color_.y) << 8) | SceneChannel(color_.z);
  text_.Render();
}

void HOMItemText::SetCustomData(const std::string& text) {
  customData_ = text;
  // The UTF-8 text is converted for the block; SetWideText changes the block but leaves
  // customData_ as it was.
  text_.SetText(util::Utf8ToWide(text));
}

void HOMItemText::SetWideText(const std::u16string& text) {
  text_.SetText(text);
}

// --- Puzzle item ---------------------------------------------------------------------------

HOMItemPuzzle::HOMItemPuzzle(HOMRoom* room) : HOMItem(room) {}

HOMItemPuzzle::~HOMItemPuzzle() = default;

void HOMItemPuzzle::Init(const std::string& name, const std::string& customData, int32_t x,
                         int32_t y, int32_t width, int32_t height, int32_t layer,
                         const std::string& extra) {
  // Unlike the cutscene and video kinds, the base Init runs before the puzzle loads.
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  if (!ItemScanOnly) SetCustomData(SceneContentName(extra, customData, name));
}

void HOMItemPuzzle::Update(float dt) {
  HOMItem::Update(dt);
  // A hidden item or one without a puzzle neither moves nor ticks.
  if (!puzzle_ || !IsShown()) return;
  const input::MouseDevice& mouse = input::MouseDevice::Instance();
  const Vec2 at = mouse.position;
  if (!active_) {
    // An inactive puzzle gets the release of a press it saw, then no input at all.
    if (buttonPassed_) PassRelease(at, true);
    lastMouse_ = at;
  } else if (mouse.buttons[0].down == buttonPassed_) {
    // Moves while the button is up, and drags of the puzzle's own press.
    const Vec2 d = at - lastMouse_;
    // Moves are sent only when the pointer actually moved, and lastMouse_ follows only those sent
    // moves.
    if (d.x * d.x + d.y * d.y > 0.0f) {
      puzzle_->OnMouseMove(lastMouse_, at);
      lastMouse_ = at;
    }
  }
  // Pausing freezes the puzzle's time, not its mouse handling.
  if (!paused_) puzzle_->Tick(dt);
}

void HOMItemPuzzle::OnRoomPress(const Vec2& point) {
  // A second press while one is passed is ignored until its release.
  if (!puzzle_ || !IsShown() || !active_ || buttonPassed_) return;
  input::ButtonRecord button;
  button.button = 0;
  button.changed = true;
  button.down = true;
  HOMRoom* room = GetRoom();
  // Recorded at the press, because the thing under it may be gone by the release.
  pressOnItem_ = room && !room->IsMissAt(point);
  puzzle_->PickObject(button, point);
  buttonPassed_ = true;
  lastMouse_ = point;
}

void HOMItemPuzzle::PassRelease(const Vec2& at, bool sound) {
  // The pass state is cleared before the puzzle check, so it resets even without a puzzle.
  buttonPassed_ = false;
  lastMouse_ = at;
  if (!puzzle_) return;
  input::ButtonRecord button;
  button.button = 0;
  button.changed = true;
  button.down = false;
  puzzle_->OnMouseUp(button, at);
  if (sound) {
    // The sound is chosen after the release reaches the puzzle, so a release that solves it sounds
    // correct.
    HOMAudioManager::Instance().FireItemEvent(this, IsSolved() ? kEventOnCorrect : kEventOnWrong);
  }
}

void HOMItemPuzzle::ReleaseListener::OnButtonUp(const input::ButtonRecord& button,
                                                const Vec2& position) {
  // Only the left button, and only while the puzzle holds a passed press.
  if (button.button != 0 || !owner_.buttonPassed_) return;
  // A release that something else takes (a find, a button, the held item's return) still
  // ends the puzzle's press, but the click was not a miss.
  HOMRoom* room = owner_.GetRoom();
  // Sounds only when neither the press nor the release landed on something the room offers.
  owner_.PassRelease(position, !owner_.pressOnItem_ && room && room->IsMissAt(position));
}

void HOMItemPuzzle::Draw(const Vec2&, const Vec2& viewOrigin, float zoom) {
  if (puzzle_) puzzle_->Render(viewOrigin, zoom);
}

void HOMItemPuzzle::GetInfoText(const Vec2& screenPos, float, bool) {
  if (puzzle_) puzzle_->RenderDebug(screenPos, 1.0f);
}

bool HOMItemPuzzle::HitTest(const Vec2& point) {
  if (!puzzle_) return false;
  // While dragging, every point hits, so the drag keeps the pointer wherever it goes.
  if (IsDragging()) return true;
  return ObjectAt(point) != nullptr;
}

// Clicks reach the puzzle through OnRoomPress and the release listener instead.
void HOMItemPuzzle::OnClick(const Vec2&) {}

void HOMItemPuzzle::SetCustomData(const std::string& text) {
  // The puzzle is made once and reloaded on each call; any passed press is dropped so no stale
  // release reaches the new puzzle.
  if (!puzzle_) puzzle_ = std::make_unique<PuzzleSystem>();
  puzzle_->Load("puzzle/" + text + ".lua");
  buttonPassed_ = false;
}

void* HOMItemPuzzle::GetVisual() {
  return puzzle_.get();
}

void HOMItemPuzzle::ResetPuzzle() {
  if (puzzle_) puzzle_->Reset();
  buttonPassed_ = false;
}

bool HOMItemPuzzle::IsSolved() const {
  return puzzle_ && puzzle_->IsSolved();
}

bool HOMItemPuzzle::IsDragging() const {
  return puzzle_ && puzzle_->IsHolding();
}

bool HOMItemPuzzle::OnEditorKey(const input::KeyRecord& key, const Vec2& mouse) {
  if (!puzzle_ || !IsShown()) return false;
  if (!puzzle_->HasEditor()) {
    // Without an open editor, only the editor key over a pickable object opens one.
    if (key.code != PuzzleSystem::kEditorKey || !ObjectAt(mouse)) return false;
    // The press that may be held goes to the editor's start, not to a dragged object.
    buttonPassed_ = false;
  }
  puzzle_->OnKeyDown(key);
  return true;
}

bool HOMItemVideo::OnEditorKey(const input::KeyRecord& key, const Vec2& mouse) {
  if (!video_ || !IsShown()) return false;
  if (!video_->GetEditor()) {
    // The item's box, not the video's clickable objects: most videos have none.
    const Vec2 at = GetPosition(true);
    const Vec2 extent = GetSize();
    // Edges count: at (100, 50) with size (200, 100), the mouse at (300, 150) is over.
    const bool over = at.x <= mouse.x && mouse.x <= at.x + extent.x && at.y <= mouse.y &&
                      mouse.y <= at.y + extent.y;
    if (key.code != cutscene::Video::kKeyF4 || !over) return false;
  }
  video_->OnKeyDown(key);
  return true;
}

bool HOMItemPuzzle::OnEditorKeyHeld(const input::KeyRecord& key) {
  if (!puzzle_ || !IsShown() || !puzzle_->HasEditor()) return false;
  puzzle_->OnKeyHeld(key);
  return true;
}

bool HOMItemVideo::OnEditorKeyHeld(const input::KeyRecord& key) {
  if (!video_ || !IsShown() || !video_->GetEditor()) return false;
  video_->OnKeyHeld(key);
  return true;
}

bool HOMItemPuzzle::HasEditor() const {
  return puzzle_ && puzzle_->HasEditor();
}

PuzObjectBase* HOMItemPuzzle::ObjectAt(const Vec2& point) const {
  if (!puzzle_ || !puzzle_->Objects().IsEnabled()) return nullptr;
  const std::vector<PuzObjectBase*>& objects = puzzle_->Objects().Items();
  // Scans from the end, so where objects overlap the later one in the list wins.
  for (size_t i = objects.size(); i > 0; --i) {
    PuzObjectBase* object = objects[i - 1];
    if (object->IsPickable() && object->HitTest(point)) return object;
  }
  return nullptr;
}

// --- Zoom item -----------------------------------------------------------------------------

HOMItemZoom::HOMItemZoom(HOMRoom* room) : HOMItem(room) {}

HOMItemZoom::~HOMItemZoom() {
  frame_.Release();
}

void HOMItemZoom::Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
                       int32_t width, int32_t height, int32_t layer, const std::string& extra) {
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  // Without a room, neither the frame nor the lens is set up.
  if (!room_) return;
  if (!customData.empty()) {
    // A custom-data frame image is relative to the room's base path and takes priority over the
    // record's image.
    frame_.SetImage(room_->BasePath + "/" + customData, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  }
  if (extra.empty()) return;
  // The lens exists only when the extra text names a zoom record.
  zoomRecord_ = ZoomData::Instance().Find(extra);
  if (!zoomRecord_) return;
  // The lens output is the item size times the record's scale: 100×80 at scale 2 gives 200×160.
  const Vec2 zoomed(size_.x * zoomRecord_->ScaleX, size_.y * zoomRecord_->ScaleY);
  lens_ = std::make_unique<vfx::VFXZoom>();
  lens_->Setup(Vec2(0.0f, 0.0f), size_, position_, zoomed, zoomRecord_->Mask);
  if (!frame_.HasImage() && !zoomRecord_->Image.empty()) {
    frame_.SetImage(zoomRecord_->Image, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  }
}

void HOMItemZoom::Update(float dt) {
  HOMItem::Update(dt);
  if (!room_ || !lens_ || !zoomRecord_) return;
  ImageCache* target = lens_->GetSourceTarget();
  // A non-positive scale would divide by zero or flip the source below.
  if (!target || zoomRecord_->ScaleX <= 0.0f || zoomRecord_->ScaleY <= 0.0f) return;
  if (target->BeginRender()) {
    // Each frame's capture starts clear: what the room does not cover would keep an older
    // frame's pixels.
    target->Clear(0);
    // capturing_ makes this item's Draw skip, so the lens never draws into its own capture;
    // CaptureAlpha is on only for this room draw.
    capturing_ = true;
    room_->CaptureAlpha = true;
    // The source is the item size divided by the scale and centred on the item: size 200 at scale
    // 2 gives 100, offset by 50.
    const Vec2 source(size_.x / zoomRecord_->ScaleX, size_.y / zoomRecord_->ScaleY);
    room_->Draw(GetPosition(true) + (size_ - source) * 0.5f, 1.0f);
    room_->CaptureAlpha = false;
    capturing_ = false;
    target->EndRender();
  }
  // The lens follows the item's position every frame.
  lens_->SetTargetPosition(GetPosition(true));
  lens_->Update(dt);
}

void HOMItemZoom::Draw(const Vec2&, const Vec2& viewOrigin, float zoom) {
  if (capturing_ || !lens_) return;
  lens_->Render(viewOrigin, zoom);
  if (!frame_.HasImage()) return;
  frame_.position = GetPosition(true);
  frame_.Render();
}

void* HOMItemZoom::GetVisual() {
  return lens_.get();
}

void HOMItemZoom::CentreOn(const Vec2& point) {
  // Does nothing before Init has made a lens.
  if (lens_) lens_->SetCenter(point);
}

// --- Registration --------------------------------------------------------------------------

void RegisterSceneItemKinds(HOMItemTypeFactory& factory) {
  factory.Register("cutscene", &SceneKindMake<HOMItemCutscene>);
  factory.Register("video", &SceneKindMake<HOMItemVideo>);
  // The "font" key makes a text item, though its type name reports "text".
  factory.Register("font", &SceneKindMake<HOMItemText>);
  factory.Register("puzzle", &SceneKindMake<HOMItemPuzzle>);
  factory.Register("zoom", &SceneKindMake<HOMItemZoom>);
  // Registered without replace, so an existing "roomitem" creator is kept.
  HOMCutsceneActorTypes::Instance().Register("roomitem", &HOMCutsceneRoomItem::Create, false);
}

}  // namespace hom
