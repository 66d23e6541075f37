/*
 * Particle effects run a system acquired from the particle cache by the record's File and give it
 * back in their destructors. A trigger effect bursts MaxC particles from every emitter at
 * activation, is untimed, and ends once no particle is alive. A continuous effect emits on every
 * Update while its remaining time is above MaxLife, the longest particle lifespan. After that it
 * keeps ticking until a Stop or the countdown ends it. HOMEffectPart emits over the rectangle, at
 * its centre, or along the path since its last emission. HOMEffectEdge emits from points laid
 * along an item's outline or the rectangle.
 */
#include "hom/room/hom_effect_particles.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/param_set.h"
#include "core/random_gen.h"
#include "core/string_util.h"
#include "hom/data/hom_data_effects.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_sprite_point_set.h"
#include "particles/effect_store.h"
#include "particles/emitter_group.h"

namespace hom {

namespace {

part2d::Part2DSystem* AcquireEffectSystem(const EffectInfo& record) {
  part2d::Part2DSystem* system = part2d::Part2DCache::Instance().Acquire(record.File, 0, false);
  // A failed load is only logged here; callers then set Done.
  if (!system) LogEffectWarning("Unable to load part2d effect " + record.File + " !!!");
  return system;
}

void ReleaseEffectSystem(part2d::Part2DSystem*& system) {
  // The pointer is taken by reference and cleared, so a second call does nothing.
  if (system) part2d::Part2DCache::Instance().Release(system);
  system = nullptr;
}

// Emitter i takes the i-th name of the record's list; empty names keep the file's image.
void ApplyEffectItemImages(part2d::Part2DSystem& system, const EffectInfo& record) {
  // Only the first min(emitters, items) entries are applied: with 3 emitters and 5 items, the last
  // two items are ignored.
  const int32_t count =
      std::min(system.GetEmitterCount(), static_cast<int32_t>(record.Items.size()));
  for (int32_t i = 0; i < count; ++i) {
    if (!record.Items[i].empty()) system.GetEmitter(i)->SetImage(record.Items[i]);
  }
}

// Drawn with the record's offset added to every particle.
void RenderEffectSystem(part2d::Part2DSystem* system, const Vec2& origin, const Vec2& offset,
                        float scale) {
  // Taking the offset from the origin shifts everything drawn by +Offset.
  if (system) system->Render(origin - offset, scale, Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f));
}

}  // namespace

float LongestParticleLife(const part2d::Part2DSystem& system) {
  float longest = 0.0f;
  for (int32_t i = 0; i < system.GetEmitterCount(); ++i) {
    // With Lifespan upper bounds of 1.5 and 2.0 the result is 2.0. A system with no emitters gives
    // 0.
    longest = std::max(longest, system.GetEmitter(i)->Lifespan.y);
  }
  return longest;
}

bool HasLiveParticles(const part2d::Part2DSystem& system) {
  for (int32_t i = 0; i < system.GetEmitterCount(); ++i) {
    if (system.GetEmitter(i)->GetLiveCount() > 0) return true;
  }
  return false;
}

// --- HOMEffectPart --------------------------------------------------------------------------

HOMEffectPart::HOMEffectPart(const EffectInfo* record, bool trigger, bool atCentre, bool trail)
    : HOMEffect(record), Trigger(trigger), AtCentre(atCentre), Trail(trail) {}

HOMEffectPart::~HOMEffectPart() {
  ReleaseEffectSystem(System);
}

bool HOMEffectPart::StartSystem() {
  if (!Record) {
    Done = true;
    return false;
  }
  System = AcquireEffectSystem(*Record);
  if (!System) {
    Done = true;
    return false;
  }
  ApplyEffectItemImages(*System, *Record);
  if (!Trigger) {
    // A negative Duration leaves the base timer as it is, and IsUntimed then keeps the countdown
    // from running. A Duration of exactly 0 is set.
    if (Record->Duration >= 0.0f) SetDuration(Record->Duration);
    // MaxLife is the tail kept for dying out: emission stops once the remaining time falls to it.
    MaxLife = LongestParticleLife(*System);
  } else {
    RandomGen& random = RandomGen::Instance();
    for (int32_t i = 0; i < System->GetEmitterCount(); ++i) {
      part2d::Part2DEmitter* emitter = System->GetEmitter(i);
      // The burst puts every particle either at the centre or at random points inside the
      // rectangle.
      for (int32_t n = 0; n < emitter->MaxC; ++n) {
        emitter->SpawnParticle(AtCentre ? Position + Size * 0.5f
                                        : random.RandomVec2Between(Position, Position + Size));
      }
    }
  }
  // Trail emission measures the path from here.
  TrailFrom = Position;
  return true;
}

void HOMEffectPart::OnActivate() {
  // The sound events are sent only when the system started.
  if (StartSystem()) SendActivateEvents();
}

void HOMEffectPart::Stop() {
  Stopping = true;
  // With 5 s remaining and MaxLife 2, the remaining time becomes 2; with 1 s remaining it stays at
  // 1.
  if (Timer.remaining > MaxLife) Timer.remaining = MaxLife;
}

void HOMEffectPart::Kill() {
  if (System) {
    // After the reset, the next Update finds no live particle and ends the effect.
    for (int32_t i = 0; i < System->GetEmitterCount(); ++i) System->GetEmitter(i)->Reset();
  }
  Stop();
}

bool HOMEffectPart::IsUntimed() const {
  return Trigger || (Record && Record->Duration < 0.0f);
}

bool HOMEffectPart::HasActiveLoop() const {
  // A burst has no loop sound.
  return !Trigger;
}

void HOMEffectPart::Update(float dt) {
  RunCountdown(dt);
  if (Done || !System) return;
  // Continuous emission only, and only while the remaining time exceeds MaxLife; untimed effects
  // emit until stopped.
  if (!Trigger && !Stopping && (IsUntimed() || Timer.remaining > MaxLife)) {
    if (Trail) {
      const float r = RandomGen::Instance().RangeFloat(0.0f, 1.0f);
      // A random point on the segment from TrailFrom to the current Position, moved to the
      // rectangle's centre. TrailFrom (0, 0), Position (0.2, 0) and r 0.5 give (0.1, 0) plus half
      // of Size.
      const Vec2 corner = TrailFrom + (Position - TrailFrom) * r + Size * 0.5f;
      // TrailFrom moves up only when something was emitted, so the span grows over frames until an
      // emission happens.
      if (System->EmitAlong(dt, corner, Vec2(0.0f, 0.0f))) TrailFrom = Position;
    } else if (AtCentre) {
      System->EmitAlong(dt, Position + Size * 0.5f, Vec2(0.0f, 0.0f));
    } else {
      // The whole rectangle is passed as the area to emit over.
      System->EmitAlong(dt, Position, Size);
    }
  }
  System->Tick(dt);
  // Only stopped or trigger effects end here, once every particle is dead. A running continuous
  // effect ends through its countdown.
  if ((Stopping || Trigger) && !HasLiveParticles(*System)) {
    OnDeactivate();
    Done = true;
  }
}

void HOMEffectPart::Render(const Vec2& origin, float scale) {
  RenderEffectSystem(System, origin, Offset, scale);
}

// --- HOMEffectEdge --------------------------------------------------------------------------

HOMEffectEdge::HOMEffectEdge(const EffectInfo* record, bool trigger)
    : HOMEffect(record), Points(std::make_unique<SpritePointSet>()), Trigger(trigger) {}

HOMEffectEdge::~HOMEffectEdge() {
  ReleaseEffectSystem(System);
}

void HOMEffectEdge::BuildPoints() {
  // The target is used only while the registry still holds it as live; otherwise the outline comes
  // from the rectangle.
  HOMItem* live = HOMItemRegistry::Instance().IsLive(Target) ? Target : nullptr;
  // Empty Params means line mode with interpolation: the item's outline at granularity 4, or the
  // rectangle at granularity 2.
  if (Params.empty()) {
    if (live) {
      Points->BuildFromItem(*live, 4.0f, 0.0f, true, SpritePointSet::kModeLine);
    } else {
      Points->BuildFromRect(Position, Size, 2.0f, 0.0f, true, SpritePointSet::kModeLine);
    }
    return;
  }
  float granularity = 4.0f;
  float offset = 0.0f;
  bool interpolate = true;
  std::string type = "line";
  // Params such as "Offset[3];interpolate[0]" split on commas, semicolons or bars. Keys ignore
  // case. Pieces without a name or bracketed value are skipped, as are unknown keys. The type
  // value goes to ModeFromName as written.
  for (const std::string& piece : util::Tokenize(Params, ",;|", true, "")) {
    std::string name;
    std::string value;
    util::SplitEnclosed(piece, '[', ']', name, value);
    if (name.empty() || value.empty()) continue;
    const std::string key = util::ToLower(name);
    if (key == "granularity") {
      granularity = static_cast<float>(num::ParamSet::ReadFloat(value));
    } else if (key == "offset") {
      offset = static_cast<float>(num::ParamSet::ReadFloat(value));
    } else if (key == "interpolate") {
      interpolate = num::ParamSet::ReadInt(value) != 0;
    } else if (key == "type") {
      type = value;
    }
  }
  const int32_t mode = SpritePointSet::ModeFromName(type);
  if (live) {
    Points->BuildFromItem(*live, granularity, offset, interpolate, mode);
  } else {
    Points->BuildFromRect(Position, Size, granularity, offset, interpolate, mode);
  }
}

void HOMEffectEdge::OnActivate() {
  if (!Record) {
    Done = true;
    return;
  }
  // The points are built before the system is loaded, because the trigger burst below places
  // particles on them.
  BuildPoints();
  System = AcquireEffectSystem(*Record);
  if (!System) {
    Done = true;
    return;
  }
  if (!Trigger) {
    // Unlike HOMEffectPart, a zero Duration keeps the default timer here.
    if (Record->Duration > 0.0f) SetDuration(Record->Duration);
    MaxLife = LongestParticleLife(*System);
  } else {
    for (int32_t i = 0; i < System->GetEmitterCount(); ++i) {
      part2d::Part2DEmitter* emitter = System->GetEmitter(i);
      for (int32_t n = 0; n < emitter->MaxC; ++n) {
        // The points are relative to Position.
        emitter->SpawnParticle(Position + Points->RandomPoint());
      }
    }
  }
  SendActivateEvents();
}

void HOMEffectEdge::Stop() {
  Stopping = true;
  if (Timer.remaining > MaxLife) Timer.remaining = MaxLife;
}

void HOMEffectEdge::Update(float dt) {
  RunCountdown(dt);
  if (Done || !System) return;
  System->Tick(dt);
  // A continuous edge that is not stopping emits one random outline point per update while its
  // remaining time is above MaxLife. In every other case the effect ends once no particle is
  // alive.
  if (!Trigger && !Stopping) {
    if (Timer.remaining > MaxLife) {
      System->EmitAlong(dt, Position + Points->RandomPoint(), Vec2(0.0f, 0.0f));
    }
  } else if (!HasLiveParticles(*System)) {
    OnDeactivate();
    Done = true;
  }
}

void HOMEffectEdge::Render(const Vec2& origin, float scale) {
  RenderEffectSystem(System, origin, Offset, scale);
}

}  // namespace hom
