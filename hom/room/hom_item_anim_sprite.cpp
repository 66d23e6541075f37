/*
 * An item that holds a crowd of moving sprites or bipeds, set up from a Lua table named after its
 * custom data. SetCustomData reads the settings, loads an optional layout and puts up to
 * ObjectCount objects on distinct random waypoints. Each object rests for a random time, asks its
 * owner for a target through ChooseTarget, travels there at MoveSpeed, and draws a new rest on
 * arrival. A registered behaviour can take over the resting, and while travelling an object can
 * leave a fading trail of snapshots.
 */
#include "hom/room/hom_item_anim_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "hom/room/hom_layout.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_water.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "script/state_cache.h"

namespace hom {

namespace {

// Objects without an owner read this default-built config, so their defaults come from the
// struct's initialisers, not from ReadConfig's defaults.
const HOMAnimSpriteConfig& AnimDefaultConfig() {
  static const HOMAnimSpriteConfig config;
  return config;
}

// A uniform pick among n entries, as every random choice of the crowd.
size_t AnimPickIndex(size_t n) {
  // Every caller checks that its list is not empty first, so n is never zero here.
  return static_cast<size_t>(std::rand()) % n;
}

}  // namespace

// --- HOMBehaviourRegistry ------------------------------------------------------------------

HOMBehaviourRegistry& HOMBehaviourRegistry::Instance() {
  static HOMBehaviourRegistry registry;
  return registry;
}

// An existing name keeps its creator unless replace is set, so without it the first registration
// wins.
void HOMBehaviourRegistry::Register(const std::string& name, Creator creator, bool replace) {
  if (Record* record = records_.Find(name)) {
    if (replace) record->creator = creator;
    return;
  }
  records_.Add(name, std::make_unique<Record>(Record{name, creator}));
}

std::unique_ptr<HOMBehaviour> HOMBehaviourRegistry::Create(const std::string& name,
                                                           HOMAnimObject* object) const {
  const Record* record = records_.Find(name);
  // An unknown name or a record without a creator yields null, and the object then has no
  // behaviour.
  return (record && record->creator) ? record->creator(object) : nullptr;
}

// --- HOMAnimObject -------------------------------------------------------------------------

HOMAnimObject::HOMAnimObject(HOMItemAnimSprite* owner) : owner_(owner) {
  const HOMAnimSpriteConfig& config = GetConfig();
  // Each object draws its own rest, so a freshly placed crowd does not all set off in the same
  // frame.
  RestCountdown = DrawRestTime();
  // Only a positive RotateSpeed overrides the angle's own speed.
  if (config.RotateSpeed > 0.0f) Angle.speed = config.RotateSpeed;
  if (!config.Behaviour.empty()) {
    Behaviour = HOMBehaviourRegistry::Instance().Create(config.Behaviour, this);
  }
}

HOMAnimObject::~HOMAnimObject() = default;

const HOMAnimSpriteConfig& HOMAnimObject::GetConfig() const {
  return owner_ ? owner_->GetConfig() : AnimDefaultConfig();
}

float HOMAnimObject::DrawRestTime() const {
  const float idle = GetConfig().IdleTime;
  // The rest lies between 10% and 100% of IdleTime: IdleTime 2 gives 0.2 to 2 seconds. IdleTime 0
  // gives 0, and UpdateRest never counts a zero down, so only a behaviour can then start a
  // journey.
  return idle > 0.0f ? RandomGen::Instance().RangeFloat(0.1f * idle, idle) : 0.0f;
}

void HOMAnimObject::PickImageName() {
  const std::vector<std::string>& images = GetConfig().Images;
  // An empty list leaves the current image name as it was.
  if (!images.empty()) ImageName = images[AnimPickIndex(images.size())];
}

void HOMAnimObject::Update(float dt) {
  const HOMAnimSpriteConfig& config = GetConfig();
  Travelling = false;
  const Vec2 d = Target - Position;
  if (d.LengthSq() > 0.0f) {
    Vec2 step = d;
    step.Normalize();
    // MoveSpeed is in pixels per second; dividing by the screen width turns it into screen
    // fractions. MoveSpeed 5, dt 0.1 and width 1000 give a step 0.0005 long.
    step *= config.MoveSpeed * dt / static_cast<float>(ScreenMetrics.width);
    // A step that would pass the target snaps to it instead: arrival draws a new rest, makes a
    // weak wave and switches to the resting pose.
    if (step.LengthSq() <= d.LengthSq()) {
      Position += step;
      Travelling = true;
    } else {
      Position = Target;
      RestCountdown = DrawRestTime();
      if (config.DisturbWater) DisturbWater(Position, false);
      SetPose(false);
    }
  }
  if (config.CanRotate) Angle.Update(dt);
  if (config.BobSpeed > 0.0f) {
    // The phase is kept in degrees and wrapped at 360; 0.01745 turns it into radians. Dividing the
    // pixel amplitude by the screen height gives the offset in screen fractions.
    BobPhase = std::fmod(BobPhase + dt * config.BobSpeed, 360.0f);
    BobOffset = config.BobAmplitude / static_cast<float>(ScreenMetrics.height) *
                std::sin(BobPhase * 0.01745f);
  }
  // Walks backwards so an erase does not skip the next entry.
  for (size_t i = Trail.size(); i-- > 0;) {
    Trail[i].life.Advance(dt);
    if (Trail[i].life.remaining < 0.0f) Trail.erase(Trail.begin() + static_cast<ptrdiff_t>(i));
  }
  // Snapshots are taken only while travelling, with both trail times positive and fewer than
  // TrailCount alive. Every TrailTime seconds one is pushed with a full life of TrailDuration.
  if (Travelling && config.TrailTime > 0.0f && config.TrailDuration > 0.0f &&
      static_cast<int32_t>(Trail.size()) < config.TrailCount) {
    TrailClock.Advance(dt);
    if (TrailClock.remaining < 0.0f) {
      Trail.push_back(TrailRecord{Position,
                                  math::Counter(config.TrailDuration, config.TrailDuration),
                                  GetAnimTime(), Mirrored});
      TrailClock.remaining = TrailClock.duration;
    }
  }
  UpdateRest(dt);
}

void HOMAnimObject::UpdateRest(float dt) {
  // A behaviour that returns true handles the rest itself, and the countdown is left alone.
  if (Behaviour && Behaviour->OnRest(dt, RestCountdown)) return;
  // After departure the countdown stays negative until arrival redraws it, so no new target is
  // picked mid-journey.
  if (RestCountdown <= 0.0f) return;
  RestCountdown -= dt;
  if (RestCountdown >= 0.0f) return;
  const HOMAnimSpriteConfig& config = GetConfig();
  // Facing follows the target: it is mirrored when the target lies to the left. Departure makes a
  // strong wave and switches to the travelling pose.
  Target = owner_ ? owner_->ChooseTarget(*this) : Position;
  Mirrored = Target.x < Position.x;
  if (config.CanRotate) Angle.target = math::AngleBetween(Position, Target);
  if (config.DisturbWater) DisturbWater(Position, true);
  SetPose(true);
}

// Stirs the room's water effect, if it runs one, wherever items lie.
void HOMAnimObject::DisturbWater(const Vec2& position, bool strong) {
  HOMRoom* room = owner_ ? owner_->GetRoom() : nullptr;
  // No room, no water effect or no effect object makes this a no-op.
  HOMRoomFx* fx = room ? room->FindRoomEffect("water", nullptr) : nullptr;
  auto* water = fx ? static_cast<HOMWater*>(fx->GetEffectObject()) : nullptr;
  if (water) water->MakeWave(strong, position, false);
}

void HOMAnimObject::Draw(const Vec2& offset, float scale) {
  const HOMAnimSpriteConfig& config = GetConfig();
  if (!Trail.empty()) {
    // Trails reuse the live sprite: each draw sets the snapshot's animation time, and the saved
    // time is put back afterwards so the live frame is unaffected.
    const float saved = GetAnimTime();
    for (const TrailRecord& record : Trail) {
      const Vec2 screenPos = (record.position - offset) * scale;
      // t is the share of life used; alpha is (1 - t) * TrailTransparency * 255. At transparency
      // 0.1 and half life this gives 12, packed into the top byte over white.
      const float t = std::clamp(1.0f - record.life.remaining / record.life.duration, 0.0f, 1.0f);
      // Opacities above 1 would spill into the colour bits.
      const int32_t alpha =
          std::clamp(static_cast<int32_t>((1.0f - t) * config.TrailTransparency * 255.0f), 0, 255);
      SetAnimTime(record.animTime);
      // Trails are always additive and keep the mirroring they had when taken, flipped when
      // ReverseFlip is set.
      DrawAt(screenPos, scale, config.ReverseFlip != record.mirrored, true,
             static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu);
    }
    SetAnimTime(saved);
  }
  // Only the live draw bobs; trail snapshots hold the unbobbed position.
  const Vec2 screenPos = (Position + Vec2(0.0f, BobOffset) - offset) * scale;
  // Rotating objects turn towards their target instead of mirroring.
  const bool mirrored = config.CanRotate ? false : (config.ReverseFlip != Mirrored);
  DrawAt(screenPos, scale, mirrored, config.IsAdditive, 0xFFFFFFFFu);
}

// --- HOMAnimSpriteObject -------------------------------------------------------------------

void HOMAnimSpriteObject::Place(const Vec2& position) {
  const HOMAnimSpriteConfig& config = GetConfig();
  if (!config.Images.empty()) {
    PickImageName();
    SetPose(false);
  }
  // Rotating objects start at a random angle.
  if (config.CanRotate) Angle.SetAngle(RandomGen::Instance().RangeFloat(0.0f, 360.0f));
  Target = position;
  Position = position;
  // The size is read at scale 1 after the image is set; Position is the centre, as HitTest
  // assumes.
  Sprite.GetSize(Size, 1.0f);
  // The trail clock starts full, so the first snapshot comes after TrailTime seconds of travel.
  TrailClock.duration = config.TrailTime;
  TrailClock.remaining = config.TrailTime;
}

void HOMAnimSpriteObject::Update(float dt) {
  Sprite.Animate(dt);
  HOMAnimObject::Update(dt);
}

bool HOMAnimSpriteObject::HitTest(const Vec2& point) {
  // Edges count as hits.
  const Vec2 half = Size * 0.5f;
  return point.x >= Position.x - half.x && point.x <= Position.x + half.x &&
         point.y >= Position.y - half.y && point.y <= Position.y + half.y;
}

void HOMAnimSpriteObject::DrawAt(const Vec2& screenPos, float scale, bool mirrored, bool additive,
                                 uint32_t colour) {
  Sprite.size = Size * scale;
  Sprite.rotation = Angle.current;
  Sprite.color = colour;
  Sprite.additive = additive;
  // The u-range is put in order before it is set, so repeated draws never flip twice: uv 0..1
  // drawn mirrored gives uv1.x 1 and uv2.x 0.
  const float low = std::min(Sprite.uv1.x, Sprite.uv2.x);
  const float high = std::max(Sprite.uv1.x, Sprite.uv2.x);
  Sprite.uv1.x = mirrored ? high : low;
  Sprite.uv2.x = mirrored ? low : high;
  // Rotated sprites are placed by their centre, others by their top-left corner, hence the
  // half-size shift.
  if (Sprite.IsRotated()) {
    Sprite.position = screenPos;
    Sprite.RenderRotated();
  } else {
    Sprite.position = screenPos - Sprite.size * 0.5f;
    Sprite.Render();
  }
}

void HOMAnimSpriteObject::SetPose(bool travelling) {
  const HOMAnimSpriteConfig& config = GetConfig();
  const std::string& postcat = travelling ? config.IdlePostcat : config.MovePostcat;
  // The pose image is ImageName plus the postcat, over the full texture range.
  Sprite.SetImage(ImageName + postcat, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

// --- HOMAnimBipedObject --------------------------------------------------------------------

void HOMAnimBipedObject::Place(const Vec2& position) {
  const HOMAnimSpriteConfig& config = GetConfig();
  // Unlike sprites, bipeds get no random start angle, and the rest is drawn again after placing.
  if (!config.Images.empty()) {
    PickImageName();
    SetPose(false);
  }
  Target = position;
  Position = position;
  Vec2 low(0.0f, 0.0f);
  Vec2 high(0.0f, 0.0f);
  // The size comes from the biped's extents; HitTest takes Position as the bottom centre, with
  // Size.y reaching upwards.
  Biped.GetExtents(low, high);
  Size = high - low;
  TrailClock.duration = config.TrailTime;
  TrailClock.remaining = config.TrailTime;
  RestCountdown = DrawRestTime();
}

void HOMAnimBipedObject::Update(float dt) {
  Biped.Update(dt);
  HOMAnimObject::Update(dt);
}

bool HOMAnimBipedObject::HitTest(const Vec2& point) {
  const float halfWidth = Size.x * 0.5f;
  return point.x >= Position.x - halfWidth && point.x <= Position.x + halfWidth &&
         point.y >= Position.y - Size.y && point.y <= Position.y;
}

// The biped keeps its playback time to itself: it is wound back and played forward to the
// time, without the loop callback and without moving the bones' own sprite animations.
void HOMAnimBipedObject::SetAnimTime(float time) {
  // A zero or NaN rate, or a non-finite time, leaves the biped untouched.
  if (!(Biped.rate != 0.0f) || !std::isfinite(time)) return;
  std::vector<float> boneTimes;
  // Bone sprite times are saved in slot order (0 for empty slots) and put back in the same order
  // afterwards.
  for (const auto& slot : Biped.Slots()) boneTimes.push_back(slot ? slot->sprite.animationTime : 0);
  const bones::BipedLoopCallback callback = Biped.loopCallback;
  // The callback is detached so the replay fires no loop events, then restored.
  Biped.loopCallback = nullptr;
  Biped.Rewind();
  // Playback time is divided by the rate: time 1 at rate 2 replays 0.5 seconds.
  if (time != 0.0f) Biped.Update(time / Biped.rate);
  Biped.loopCallback = callback;
  size_t i = 0;
  for (const auto& slot : Biped.Slots()) {
    if (slot) slot->sprite.animationTime = boneTimes[i];
    ++i;
  }
}

void HOMAnimBipedObject::DrawAt(const Vec2& screenPos, float scale, bool mirrored, bool additive,
                                uint32_t colour) {
  Biped.scale = scale;
  Biped.additive = additive;
  Biped.color = colour;
  Biped.position = screenPos;
  Biped.SetMirrored(mirrored);
  Biped.Render(Vec2(0.0f, 0.0f));
}

void HOMAnimBipedObject::SetPose(bool travelling) {
  const HOMAnimSpriteConfig& config = GetConfig();
  const std::string& postcat = travelling ? config.IdlePostcat : config.MovePostcat;
  Biped.SetAnimation(ImageName + postcat, false);
  // Images load once, on the first pose; later poses only switch the animation.
  if (FirstPose) {
    Biped.LoadImages();
    FirstPose = false;
  }
}

// --- HOMItemAnimSprite ---------------------------------------------------------------------

HOMItemAnimSprite::HOMItemAnimSprite(HOMRoom* room) : HOMItem(room) {}

HOMItemAnimSprite::~HOMItemAnimSprite() {
  // The objects are cleared here because they hold a pointer back to this item.
  ClearObjects();
}

void HOMItemAnimSprite::Init(const std::string& name, const std::string& customData, int32_t x,
                             int32_t y, int32_t width, int32_t height, int32_t layer,
                             const std::string& extra) {
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  // A scan-only load skips the script and builds no objects.
  if (ItemScanOnly) return;
  // Extra wins, then custom data, then the name: an empty extra and custom data "fish" give
  // "fish".
  SetCustomData(!extra.empty() ? extra : !customData.empty() ? customData : name);
}

void HOMItemAnimSprite::Update(float dt) {
  HOMItem::Update(dt);
  // The base update runs first, then each object.
  for (const auto& object : objects_) object->Update(dt);
}

void HOMItemAnimSprite::Draw(const Vec2& /*position*/, const Vec2& viewOrigin, float zoom) {
  // The item's position is unused; each object draws relative to the view origin and zoom.
  for (const auto& object : objects_) object->Draw(viewOrigin, zoom);
}

bool HOMItemAnimSprite::HitTest(const Vec2& point) {
  // ClickThru, inactive or hidden items never hit; otherwise any object that hits is enough.
  if (config_.ClickThru || !active_ || !IsShown()) return false;
  for (const auto& object : objects_) {
    if (object->HitTest(point)) return true;
  }
  return false;
}

void HOMItemAnimSprite::ClearObjects() {
  // The objects are cleared before the layout, since ChooseTarget reads the layout.
  objects_.clear();
  layout_.reset();
}

void HOMItemAnimSprite::ReadConfig(const LuaPlus::LuaObject& table) {
  HOMAnimSpriteConfig c;
  c.Layout = script::ReadString(table, "Layout", "");
  c.IdlePostcat = script::ReadString(table, "IdlePostcat", "");
  c.MovePostcat = script::ReadString(table, "MovePostcat", "");
  c.Type = script::ReadString(table, "Type", "sprite");
  c.Behaviour = script::ReadString(table, "Behaviour", "");
  c.MoveSpeed = script::ReadFloat(table, "MoveSpeed", 5.0f);
  c.BobSpeed = script::ReadFloat(table, "BobSpeed", 0.0f);
  c.BobAmplitude = script::ReadFloat(table, "BobAmplitude", 0.0f);
  c.RotateSpeed = script::ReadFloat(table, "RotateSpeed", 360.0f);
  c.IdleTime = script::ReadFloat(table, "IdleTime", 1.0f);
  c.TrailTime = script::ReadFloat(table, "TrailTime", 0.0f);
  c.TrailDuration = script::ReadFloat(table, "TrailDuration", 0.0f);
  c.TrailTransparency = script::ReadFloat(table, "TrailTransparency", 0.1f);
  c.TrailCount = script::ReadInt(table, "TrailCount", 0);
  c.ObjectCount = script::ReadInt(table, "ObjectCount", 0);
  c.IsAdditive = script::ReadBool(table, "IsAdditive", false);
  c.ReverseFlip = script::ReadBool(table, "ReverseFlip", false);
  c.ClickThru = script::ReadBool(table, "ClickThru", false);
  c.CanRotate = script::ReadBool(table, "CanRotate", false);
  c.AvoidVolumes = script::ReadBool(table, "AvoidVolumes", false);
  c.DisturbWater = script::ReadBool(table, "DisturbWater", false);
  // The image list is split at , ; / and |: "fish_a,fish_b" gives two names.
  c.Images = util::Tokenize(script::ReadString(table, "Image", ""), ",;/|", true, "");
  // The config is replaced whole, so a key the table lacks takes the default above, not its former
  // value.
  config_ = std::move(c);
}

void HOMItemAnimSprite::SetCustomData(const std::string& name) {
  HOMItem::SetCustomData(name);
  // Any new custom data drops the old crowd, even when the script below fails to load.
  ClearObjects();
  script::StateCache& cache = script::StateCache::Instance();
  // The script is "anim/<name>.lua", and its global table carries the name's base name; each path
  // after a successful Get releases the state.
  LuaPlus::LuaState* state = cache.Get("anim/" + name + ".lua");
  if (!state) return;
  const LuaPlus::LuaObject table = script::GetGlobal(state, util::GetFileBaseName(name));
  if (!table.IsTable()) {
    cache.Release(state);
    return;
  }
  ReadConfig(table);

  std::vector<HOMWaypoint*> waypoints;
  // Without a layout there are no waypoints and so no objects.
  if (!config_.Layout.empty()) {
    layout_ = std::make_unique<HOMLayout>(room_, false);
    layout_->Load("layouts/" + config_.Layout + ".lua");
    layout_->GetWaypoints(waypoints, -1);
  }
  // Type is compared case-insensitively; anything but "biped" gives sprites.
  const bool bipeds = util::ToLower(config_.Type) == "biped";
  // Each used waypoint is removed, so every object takes a distinct one: 5 waypoints and
  // ObjectCount 8 give 5 objects.
  while (!waypoints.empty() && static_cast<int32_t>(objects_.size()) < config_.ObjectCount) {
    std::unique_ptr<HOMAnimObject> object;
    if (bipeds) {
      object = std::make_unique<HOMAnimBipedObject>(this);
    } else {
      object = std::make_unique<HOMAnimSpriteObject>(this);
    }
    const size_t pick = AnimPickIndex(waypoints.size());
    object->Place(waypoints[pick]->Pos);
    objects_.push_back(std::move(object));
    waypoints.erase(waypoints.begin() + static_cast<ptrdiff_t>(pick));
  }
  cache.Release(state);
}

Vec2 HOMItemAnimSprite::ChooseTarget(const HOMAnimObject& object) const {
  if (!layout_) return object.Position;
  // Waypoints closer than the shorter side are skipped so the object does not pick where it
  // stands: size (0.1, 0.05) gives 0.0025, that is a distance of 0.05.
  const float nearest = std::min(object.Size.x * object.Size.x, object.Size.y * object.Size.y);
  std::vector<HOMWaypoint*> waypoints;
  layout_->GetWaypoints(waypoints, -1);
  std::vector<HOMVolume*> volumes;
  // Volumes are read only with AvoidVolumes; a waypoint whose path from the object crosses any
  // volume's segment is dropped.
  if (config_.AvoidVolumes) layout_->GetVolumes(volumes, -1);
  const Vec2 centre = object.Position + object.Size * 0.5f;
  std::vector<Vec2> candidates;
  for (const HOMWaypoint* waypoint : waypoints) {
    const Vec2 p = waypoint->GetAlignedPosition(object.Size);
    if ((object.Position - p).LengthSq() <= nearest) continue;
    bool blocked = false;
    for (const HOMVolume* volume : volumes) {
      Vec2 crossing;
      if (math::SegmentsCross(centre, waypoint->Pos, volume->From, volume->To, crossing)) {
        blocked = true;
        break;
      }
    }
    if (!blocked) candidates.push_back(p);
  }
  // With no candidate the object stays where it is.
  if (candidates.empty()) return object.Position;
  return candidates[AnimPickIndex(candidates.size())];
}

}  // namespace hom
