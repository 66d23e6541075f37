/*
 * Implements the effect types that draw something other than a plain emitter. Each OnActivate
 * reads its record, and for most types its Params, then loads what it draws and sets the timer,
 * and only then sends the activation sound events. When an input is missing it sets Done and
 * returns before sending them. Most Update methods run the base countdown first and advance their
 * own drawing object only while not Done. Render turns the effect's screen-fraction rectangle into
 * view space with the room's origin and zoom. The hint ring reuses the particle effect's system
 * and does its own emission each frame.
 */
#include "hom/room/hom_effect_kinds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/string_util.h"
#include "cutscene/video.h"
#include "graphics/quad_builder.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_effects.h"
#include "hom/room/hom_item.h"
#include "particles/emitter_group.h"
#include "vfx/shatter.h"
#include "vfx/text_effect.h"

namespace hom {

namespace {

// Lower bound for the hint ring's target radius, in the same units as Size, so a very small
// rectangle still gets a ring that can be seen.
constexpr float kHintLeastRadius = 0.09f;

// The record's positive Duration, else one second.
float EffectRecordDuration(const EffectInfo& record) {
  // Zero and negative values, including the negative value some types treat as untimed, fall back
  // to one second here: a Duration of -1 gives 1.0.
  return record.Duration > 0.0f ? record.Duration : 1.0f;
}

// "image" of the options, else the record's File; else the target item's picture. False
// (with the warning) when there is neither.
bool LoadEffectPicture(HOMEffect& effect, const num::ParamSet& options, ui::UISprite& sprite) {
  // Without an "image" option the record's File is used, so the target item's picture is only the
  // last resort.
  const std::string image = options.GetString("image", effect.Record->File);
  if (!image.empty()) {
    // The whole image is used (uv 0,0 to 1,1).
    sprite.SetImage(image, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    return true;
  }
  // The target's own picture, as LoadItemSprite sets it up.
  if (effect.Target) {
    LoadItemSprite(sprite, *effect.Target);
    return true;
  }
  LogEffectWarning("Effect " + effect.Record->Name + " needs to have valid image or target item!!");
  return false;
}

// The record's duration overridden by "duration", at least 0.01 s.
float EffectOptionDuration(const EffectInfo& record, const num::ParamSet& options) {
  // The floor keeps the duration positive: "duration[0]" gives 0.01 s.
  return std::max(0.01f, options.GetFloat("duration", EffectRecordDuration(record)));
}

}  // namespace

// --- HOMEffectHint --------------------------------------------------------------------------

HOMEffectHint::HOMEffectHint(const EffectInfo* record, bool disableEnterLeave)
    : HOMEffectPart(record, false, true, false), DisableEnterLeave(disableEnterLeave) {}

// Only a negative Duration makes the ring untimed; a zero Duration or a missing record counts as
// timed.
bool HOMEffectHint::IsUntimed() const {
  return Record && Record->Duration < 0.0f;
}

void HOMEffectHint::OnActivate() {
  // The base loads the particle system and, because the hint is built as a non-trigger part, sets
  // the duration and MaxLife before sending the sound events.
  HOMEffectPart::OnActivate();
  // 60% of the rectangle's shorter side, never below the floor. A 0.4 by 0.3 rectangle gives 0.18;
  // a 0.3 by 0.1 rectangle gives 0.06, raised to 0.09.
  TargetRadius = std::max(0.6f * std::min(Size.x, Size.y), kHintLeastRadius);
  // Without this the ring would start at Radius 1.0 and close in on the rectangle.
  if (DisableEnterLeave) Radius = TargetRadius;
  if (Params.empty()) return;
  // Read after the radius is set: a "DisableEnterLeave" here keeps the closing-in.
  num::ParamSet params(Params);
  SpeedFactor = params.GetFloat("SpeedFactor", SpeedFactor);
  RadiusFactor = params.GetFloat("RadiusFactor", RadiusFactor);
  DisableEnterLeave = params.GetFlag("DisableEnterLeave", DisableEnterLeave);
}

void HOMEffectHint::Update(float dt) {
  // The countdown runs first, so an effect whose time has run out ends before it emits again.
  RunCountdown(dt);
  if (Done || !System) return;
  System->Tick(dt);
  // Once the remaining time drops under the longest particle life, emission ends, so the last
  // particles die about when the countdown does.
  if (!Stopping && Timer.remaining < MaxLife) Stop();
  if (!Stopping) {
    // Before stopping, the radius moves toward its target at RadiusFactor per second. With Radius
    // 1.0, a target of 0.18 and factor 1, closing in takes 0.82 s. The fast spin ends on arrival
    // unless enter and leave are disabled.
    if (Radius > TargetRadius) {
      Radius -= dt * RadiusFactor;
      if (Radius <= TargetRadius) {
        Radius = TargetRadius;
        if (!DisableEnterLeave) FastSpin = false;
      }
    } else if (Radius < TargetRadius) {
      Radius = std::min(TargetRadius, Radius + dt * RadiusFactor);
    }
  } else {
    // A ring that does not leave stops emitting here. Its system was already ticked above, so the
    // live particles keep moving.
    if (DisableEnterLeave) return;
    // Otherwise the ring widens while its last particles fly off.
    Radius += dt * RadiusFactor;
  }
  // Angle is in radians: 4 per second while spinning fast, 2.5 after that, both scaled by
  // SpeedFactor.
  Angle += (FastSpin ? 4.0f : 2.5f) * SpeedFactor * dt;
  Wobble += 3.0f * SpeedFactor * dt;
  // The offset from the centre at Angle, with a radius that wobbles by at most 0.01.
  Vec2 v = Vec2(std::sin(Angle), std::cos(Angle)) * (Radius + 0.01f * std::sin(Wobble));
  const HOMSysOpt* options = HOMSysOpt::Instance();
  // The half-rate option halves the step handed to each stream, giving fewer particles per frame.
  const float step = (options && options->m_halfRateHintParticles) ? dt * 0.5f : dt;
  const Vec2 centre = Position + Size * 0.5f;
  // Six streams 60° apart. After the sixth turn v is back where it started, a full 360°.
  for (int i = 0; i < 6; ++i) {
    System->EmitAlong(step, centre + v, Vec2(0.0f, 0.0f));
    v.RotateDeg(60.0f);
  }
}

// --- HOMEffectSprite ------------------------------------------------------------------------

bool HOMEffectSprite::IsUntimed() const {
  // Any Duration under a millionth, so zero or negative, makes the sprite untimed, as does having
  // no record.
  return !Record || Record->Duration < 0.000001f;
}

void HOMEffectSprite::OnActivate() {
  if (!Record) {
    Done = true;
    return;
  }
  // The record's File is always the first picture; if it fails to load, the effect ends without
  // sending the sound events.
  Sprite.SetImage(Record->File, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (!Sprite.HasImage()) {
    Done = true;
    return;
  }
  // A timed sprite lasts its record's Duration.
  if (!IsUntimed()) SetDuration(Record->Duration);
  SendActivateEvents();
}

void HOMEffectSprite::Update(float dt) {
  RunCountdown(dt);
  // The sprite moves on to the next picture only when Animate returns false.
  if (Done || !Record || Sprite.Animate(dt)) return;
  const std::vector<std::string>& items = Record->Items;
  // With no Items, an untimed sprite ends after its one picture. A timed one keeps animating that
  // picture until the countdown ends.
  if (items.empty()) {
    if (IsUntimed()) Done = true;
    return;
  }
  // -1 stands for the File, so the first step shows Items[0].
  ++ItemIndex;
  if (ItemIndex < static_cast<int32_t>(items.size())) {
    Sprite.SetImage(items[ItemIndex], Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    return;
  }
  // Past the last item, an untimed sprite ends. A timed one wraps back to the File, so with two
  // items it shows File, A, B, File, A and so on until the timer runs out.
  if (IsUntimed()) {
    Done = true;
    return;
  }
  Sprite.SetImage(Record->File, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  ItemIndex = -1;
}

void HOMEffectSprite::Render(const Vec2& origin, float scale) {
  const Vec2 centre = Position + Offset + Size * 0.5f;
  Vec2 own(0.0f, 0.0f);
  // The picture is drawn at its own size times the zoom, not stretched to Size; Size only places
  // the centre.
  Sprite.GetSize(own, 1.0f);
  Sprite.size = own * scale;
  // With centre (0.5, 0.5), origin (0.2, 0.2) and scale 2, the picture is centred at (0.6, 0.6).
  Sprite.position = (centre - origin) * scale - own * scale * 0.5f;
  Sprite.Render();
}

// --- HOMEffectVideo -------------------------------------------------------------------------

HOMEffectVideo::~HOMEffectVideo() {
  cutscene::VideoCache::Instance().Release(Video);
}

void HOMEffectVideo::OnActivate() {
  if (!Record) {
    Done = true;
    return;
  }
  Options.Parse(Params, true);
  std::string file = Options.GetString("file", Record->File);
  if (file.empty()) {
    LogEffectWarning("Error!! Effect " + Record->Name + " requires a valid video file!!");
    Done = true;
    return;
  }
  // A bare name gets the cutscene folder and a name with no dot gets ".lua": "door" becomes
  // "cutscenes/door.lua", and "fx/door" becomes "fx/door.lua".
  if (file.find('/') == std::string::npos) file = "cutscenes/" + file;
  if (file.find('.') == std::string::npos) file += ".lua";
  // If the cache gives nothing, the sound events are still sent and the first Update ends the
  // effect.
  Video = cutscene::VideoCache::Instance().Acquire(file);
  // The presence of "noloop" alone turns off looping, whatever its value.
  if (Video && Options.Values().Find("noloop")) Video->SetLooping(false);
  SendActivateEvents();
}

void HOMEffectVideo::Restart() {
  // The video is rewound rather than the timer reset, because the video effect never runs its
  // countdown.
  if (Video) Video->Rewind();
}

void HOMEffectVideo::Update(float dt) {
  if (!Video) {
    Done = true;
    return;
  }
  Video->Tick(dt);
  // The frame count alone, or Stop, decides the end, since no countdown runs.
  if (Video->GetFrame() >= Video->frameCount) Done = true;
}

void HOMEffectVideo::Render(const Vec2& origin, float scale) {
  if (Video) Video->Render(origin, scale);
}

// --- HOMEffectText --------------------------------------------------------------------------

HOMEffectText::HOMEffectText(const EffectInfo* record) : HOMEffect(record) {}

HOMEffectText::~HOMEffectText() = default;

void HOMEffectText::OnActivate() {
  if (!Record) {
    Done = true;
    return;
  }
  // The record's File is the font.
  if (Record->File.empty()) {
    LogEffectWarning("Effect " + Record->Name + " needs to have valid font!!");
    Done = true;
    return;
  }
  // Params is the text key to show; an empty key is refused.
  if (Params.empty()) {
    LogEffectWarning("Effect " + Record->Name + " does not have any text to show!!");
    Done = true;
    return;
  }
  // The timer and the text object get the same duration, so they finish together.
  const float duration = EffectRecordDuration(*Record);
  SetDuration(duration);
  // One slot per byte of the key and one more.
  Text = std::make_unique<vfx::SimpleTextSFX>(nullptr, Record->File, duration,
                                              static_cast<int32_t>(Params.size()) + 1, Rises);
  // The text is centred on the rectangle, in Colour.
  Text->ShowTextKey(Params, Position + Size * 0.5f, Colour);
  SendActivateEvents();
}

void HOMEffectText::Update(float dt) {
  RunCountdown(dt);
  if (!Done && Text) Text->Update(dt);
}

void HOMEffectText::Render(const Vec2& origin, float scale) {
  if (Text) Text->Render(origin, scale);
}

// --- HOMEffectFadeImage ---------------------------------------------------------------------

void HOMEffectFadeImage::OnActivate() {
  if (!Record) {
    Done = true;
    return;
  }
  Options.Parse(Params, true);
  if (!LoadEffectPicture(*this, Options, Sprite)) {
    Done = true;
    return;
  }
  // The record's duration, replaced by the "duration" option when there is one, is the length of
  // the whole fade.
  SetDuration(EffectOptionDuration(*Record, Options));
  SendActivateEvents();
}

void HOMEffectFadeImage::Update(float dt) {
  RunCountdown(dt);
  if (!Done) Sprite.Animate(dt);
}

void HOMEffectFadeImage::Render(const Vec2& origin, float scale) {
  // t is the fraction of time used up: 0 at the start, 1 at the end. A duration of zero counts as
  // finished.
  float t = Timer.duration > 0.0f ? 1.0f - Timer.remaining / Timer.duration : 1.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  // The scale grows in a straight line from 1 to EndScale. At t = 0.5 with EndScale 1.5, k is
  // 1.25: a 0.2 width is drawn at 0.25 and the corner moves back by 0.025, so the centre stays
  // fixed.
  const float k = 1.0f + (EndScale - 1.0f) * t;
  const Vec2 drawn = Size * k;
  const Vec2 corner = Position + (Size - drawn) * 0.5f;
  Sprite.position = (corner - origin) * scale;
  Sprite.size = drawn * scale;
  // Alpha falls from 1 to 0 as t rises, so the picture is gone when the timer ends.
  Sprite.color = ::PackColorARGB(1.0f, 1.0f, 1.0f, 1.0f - t);
  Sprite.Render();
}

// --- HOMEffectShatter -----------------------------------------------------------------------

HOMEffectShatter::HOMEffectShatter(const EffectInfo* record) : HOMEffect(record) {}

HOMEffectShatter::~HOMEffectShatter() = default;

void HOMEffectShatter::OnActivate() {
  if (!Record) {
    Done = true;
    return;
  }
  Options.Parse(Params, true);
  if (!LoadEffectPicture(*this, Options, Sprite)) {
    Done = true;
    return;
  }
  const float duration = EffectOptionDuration(*Record, Options);
  SetDuration(duration);
  // LoadEffectPicture also reports success when an image name was set but nothing loaded. In that
  // case no pieces are made, and the effect still runs its timer, drawing nothing.
  if (Sprite.HasImage()) {
    const std::string type = Options.GetString("type", "");
    // The grid is at least 2 by 2 pieces and 4 by 4 by default.
    const int32_t across = std::max(2, Options.GetInt("width", 4));
    const int32_t down = std::max(2, Options.GetInt("height", 4));
    const float maxSpeed = Options.GetFloat("maxspeed", 0.5f);
    // Each minimum is capped at its maximum: minspeed 0.8 with maxspeed 0.5 becomes 0.5.
    const float minSpeed = std::min(Options.GetFloat("minspeed", 0.25f), maxSpeed);
    const float maxRot = Options.GetFloat("maxrot", 180.0f);
    const float minRot = std::min(Options.GetFloat("minrot", 30.0f), maxRot);
    const bool fade = !Options.GetFlag("nofade", false);
    // Only "rect", in any letter case, gives square pieces; any other type, an empty one included,
    // gives triangles.
    if (util::EqualsNoCase(type, "rect")) {
      Shatter = std::make_unique<vfx::VFXShatterQuads>(fade);
    } else {
      Shatter = std::make_unique<vfx::VFXShatterTriangles>(fade);
    }
    Shatter->SetSprite(Sprite, across, down);
    Shatter->position = Position;
    // The second pair spans half of the duration up to all of it.
    Shatter->Explode(Vec2(minSpeed, maxSpeed), Vec2(duration * 0.5f, duration),
                     Vec2(minRot, maxRot), Vec2(0.0f, 0.0f));
  }
  SendActivateEvents();
}

void HOMEffectShatter::Update(float dt) {
  RunCountdown(dt);
  if (!Done && Shatter) Shatter->Update(dt);
}

void HOMEffectShatter::Render(const Vec2& origin, float scale) {
  if (Shatter) Shatter->Render(origin, scale);
}

}  // namespace hom
