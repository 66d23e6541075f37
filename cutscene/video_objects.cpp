/*
 * Builds, draws, plays, saves and loads the objects of a keyframed video, and registers the five
 * object types with their factory. Each object delegates drawing, ticking, hit tests and target
 * release to its one visual when it has one. SetTime asks the timeline which keyframe became
 * current since the last time and copies that keyframe's image and flags onto the object.
 * CaptureKeyframe goes the other way and copies the object's state into a keyframe for the editor.
 * Load converts native positions and sizes to screen space through the owning video and hands out
 * a free ID when the file has none.
 */
#include "cutscene/video_objects.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "audio/audio.h"
#include "core/log.h"
#include "cutscene/video.h"
#include "cutscene/video_visuals.h"
#include "graphics/debug_draw.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"

namespace cutscene {

namespace {

// Each instantiation is its own function with the factory's one signature, so one template serves
// every visual name.
template <const char* kVisual>
std::unique_ptr<VideoObject> MakeVideoObjectWith(Video* video) {
  auto object = std::make_unique<VideoObject>(video);
  object->SetVisual(kVisual);
  return object;
}

constexpr char kVisBiped[] = "biped";
constexpr char kVisSprite[] = "sprite";
// The "partsys" object type is made with this visual, so object and visual type names differ here.
constexpr char kVisParticles[] = "p2d";
constexpr char kVisAlphaBiped[] = "alpha_biped";
constexpr char kVisSoftbody[] = "softbody";

// Thirty seconds of frames.
constexpr int64_t kVideoPathFrames = 900;

// Reads one 8-bit channel of a packed color as 0..1; for example shift 16 of 0x80FF0000 gives
// 0xFF, which is 1.0.
float ObjectChannel(uint32_t color, int shift) {
  return static_cast<float>((color >> shift) & 0xFFu) / 255.0f;
}

}  // namespace

VideoObject::VideoObject(Video* video) : owner(video), timeline(video) {}

VideoObject::~VideoObject() = default;

void VideoObject::Render(const Vec2& origin, float drawScale) {
  if (visual && visible) visual->Render(origin, drawScale);
}

void VideoObject::RenderDebug(const Vec2& origin, float drawScale) {
  dd::DebugDraw& debug = dd::DebugDraw::Instance();
  debug.AddBox2D(drawnMin, drawnMax, 0xFFFFFFFFu);
  if (visual) visual->RenderMaskPreview(origin, drawScale);
  const auto& keys = timeline.Keyframes();
  if (keys.empty()) return;
  // The path runs from the first keyframe's frame, one line per frame, each colored by the
  // timeline at that time.
  const int64_t first = keys.front()->frame;
  // The clock stops at 30 seconds: frames past that are never shown, so the path ends there.
  const int64_t last = std::min<int64_t>(keys.back()->frame, first + kVideoPathFrames);
  Vec2 previous = timeline.GetPosition(static_cast<float>(first) * kVideoFrameTime);
  for (int64_t f = first; f <= last; ++f) {
    const float t = static_cast<float>(f) * kVideoFrameTime;
    const Vec2 point = timeline.GetPosition(t);
    debug.AddLine2D(previous, point, timeline.GetColor(t));
    previous = point;
  }
}

void VideoObject::Tick(float dt) {
  if (visual) visual->Tick(dt);
}

void VideoObject::SetTime(float time) {
  // Evaluate looks at the span from lastTime to time, so a keyframe applies once when it is
  // crossed, not on every call at that time.
  if (VideoKeyframe* key = timeline.Evaluate(lastTime, time, this)) {
    SetImage(key->image);
    visible = key->visible;
    flipped = key->flipped;
    additive = key->additive;
    // The sound plays each time the keyframe is crossed, including again after a rewind or a loop.
    if (!key->sound.empty()) audio::Audio::Instance().PlaySample(key->sound, 1.0f);
    if (!key->event.empty() && owner) owner->OnKeyframeEvent(this, key);
  }
  lastTime = time;
}

void VideoObject::Save(WriteLua& writer) {
  writer.BeginTable("");
  writer.WriteString("Type", type);
  writer.WriteString("Name", name);
  writer.WriteInt("ID", id);
  writer.WriteVec2("Pos", position);
  writer.WriteVec2("Size", size);
  writer.WriteInt("CanClick", canClick ? 1 : 0);
  writer.WriteInt("CanMask", canMask ? 1 : 0);
  if (visual) {
    writer.WriteString("Vis", visual->typeName);
    writer.WriteString("VisImage", visual->imageName);
    writer.WriteInt("Mask", visual->mask ? 1 : 0);
  }
  timeline.Save(writer);
  writer.WriteInt("UseSpline", timeline.useSpline ? 1 : 0);
  SaveExtra(writer);
  writer.EndTable(true);
}

void VideoObject::Load(const LuaPlus::LuaObject& entry) {
  if (!entry.IsTable()) return;
  // A missing or negative ID gets the smallest free one among the objects already in the owner's
  // list.
  id = script::ReadInt(entry, "ID", -1);
  if (id < 0) AssignNewId();
  name = script::ReadString(entry, "Name", "");
  const Vec2 zero(0.0f, 0.0f);
  position = script::ReadVec2(entry, "Pos", zero);
  size = script::ReadVec2(entry, "Size", zero);
  // The file stores native coordinates; without an owner they stay as read.
  if (owner) {
    position = owner->NativeToScreen(position);
    size = owner->NativeToScreen(size);
  }
  canClick = script::ReadBool(entry, "CanClick", false);
  canMask = script::ReadBool(entry, "CanMask", true);
  if (VideoVis* vis = SetVisual(script::ReadString(entry, "Vis", ""))) {
    vis->SetImage(script::ReadString(entry, "VisImage", ""));
    // Mask is only ever turned on here, never cleared.
    if (script::ReadBool(entry, "Mask", false)) vis->mask = true;
  }
  timeline.Load(entry);
  timeline.useSpline = script::ReadBool(entry, "UseSpline", false);
  LoadExtra(entry);
}

void VideoObject::SetImage(const std::string& imageName) {
  if (visual && imageName != visual->imageName) visual->SetImage(imageName);
}

void VideoObject::ReleaseTargets() {
  if (visual) visual->ReleaseTargets();
}

void VideoObject::Reset() {
  if (visual) visual->Reset();
}

bool VideoObject::HitTest(const Vec2& point) {
  if (visual) return visual->HitTest(point);
  // Without a visual the box is centred on position: size (0.2, 0.1), scale 2, position (0.5, 0.5)
  // gives x 0.3..0.7 and y 0.4..0.6.
  const float hx = size.x * scale * 0.5f;
  const float hy = size.y * scale * 0.5f;
  return position.x - hx <= point.x && point.x <= position.x + hx && position.y - hy <= point.y &&
         point.y <= position.y + hy;
}

void VideoObject::Rewind() {
  if (visual) visual->Rewind();
}

VideoVis* VideoObject::SetVisual(const std::string& typeName) {
  visual.reset();
  visual = VideoVisFactory::Create(typeName, this);
  return visual.get();
}

void VideoObject::AssignNewId() {
  // Clearing the ID first keeps this object's own old ID from counting as taken when it is already
  // in the list.
  id = -1;
  if (!owner) {
    id = 0;
    return;
  }
  const auto& objects = owner->Objects().Items();
  // Among 0 to the list length one value is always free.
  std::vector<bool> taken(objects.size() + 1, false);
  for (const VideoObject* o : objects) {
    if (o->id >= 0 && static_cast<size_t>(o->id) < taken.size()) {
      taken[static_cast<size_t>(o->id)] = true;
    }
  }
  for (size_t n = 0; n < taken.size(); ++n) {
    if (!taken[n]) {
      id = static_cast<int32_t>(n);
      return;
    }
  }
}

VideoKeyframe* VideoObject::FindKeyframeAtVideoFrame() const {
  if (!owner) return nullptr;
  const int32_t frame = owner->GetFrame();
  for (VideoKeyframe* k : timeline.Keyframes()) {
    if (k->frame == frame) return k;
  }
  return nullptr;
}

void VideoObject::SetKeyframe(int32_t frame) {
  for (VideoKeyframe* k : timeline.Keyframes()) {
    // A keyframe already at this frame is overwritten in place, and the timeline is rebuilt
    // because its values changed.
    if (k->frame == frame) {
      CaptureKeyframe(k);
      timeline.Rebuild();
      return;
    }
  }
  auto* key = new VideoKeyframe();
  key->frame = frame;
  key->color = math::Vec4(0.0f, 0.0f, 0.0f, 0.0f);
  key->sort = 1;
  CaptureKeyframe(key);
  timeline.AddKeyframe(key);
}

void VideoObject::CaptureKeyframe(VideoKeyframe* keyframe) const {
  keyframe->position = position;
  keyframe->scale = scale;
  // The packed color's channels at shifts 16, 8 and 0 become the first three components, and the
  // top byte becomes the fourth.
  keyframe->color = math::Vec4(ObjectChannel(color, 16), ObjectChannel(color, 8),
                               ObjectChannel(color, 0), ObjectChannel(color, 24));
  keyframe->visible = visible;
  keyframe->flipped = flipped;
  keyframe->additive = additive;
  keyframe->rotation = rotation;
  if (visual) keyframe->image = visual->imageName;
}

VideoObjectFactory& VideoObjectFactory::Instance() {
  static VideoObjectFactory factory;
  return factory;
}

VideoObjectFactory::VideoObjectFactory() {
  Register("biped", &MakeVideoObjectWith<kVisBiped>);
  Register("sprite", &MakeVideoObjectWith<kVisSprite>);
  Register("partsys", &MakeVideoObjectWith<kVisParticles>);
  Register("alpha_biped", &MakeVideoObjectWith<kVisAlphaBiped>);
  Register("softbody", &MakeVideoObjectWith<kVisSoftbody>);
}

std::unique_ptr<VideoObject> VideoObjectFactory::Create(const std::string& typeName, Video* video) {
  // The qualified call reaches the base factory's lookup, which this class's static Create hides.
  std::unique_ptr<VideoObject> object =
      Instance().num::MetaFactory1<VideoObject, Video*>::Create(typeName, video);
  if (!object) {
    VLOG(MSG_ERROR, "unable to create physics object " << typeName);
    return nullptr;
  }
  // The stored type is the registered name, so Save writes back the name the object was made with.
  object->type = typeName;
  return object;
}

void VideoObjectFactory::ListTypes(std::vector<std::string>& out) {
  for (const auto& entry : Instance().Entries()) out.push_back(entry.second->name);
}

}  // namespace cutscene
