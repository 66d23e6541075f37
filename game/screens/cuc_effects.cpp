/*
 * Carries out the game's particle-and-sprite effects and registers their creators by name with the
 * effect factory. CucEffect holds one cached particle system, taken on activation and released on
 * deletion; each subclass ticks and renders it alongside its own sprite or item motion. Timed
 * effects use the base Timer. The untimed ones (heart, banner, reveals) run their own phases in
 * Update and set Done themselves, usually once their particles die. Every touch of a target or
 * listed item goes through the item registry's liveness check, because items may be deleted while
 * an effect is still running.
 */
#include "game/screens/cuc_effects.h"

#include <algorithm>

#include "core/log.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "gameflow/game_flow_manager.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_sprite_point_set.h"
#include "particles/effect_store.h"
#include "particles/emitter.h"
#include "particles/emitter_group.h"

namespace {

template <typename T>
std::unique_ptr<hom::HOMEffect> MakeCucEffect(const hom::EffectInfo* record) {
  return std::make_unique<T>(record);
}

float FxClamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// A duration of 0 or less counts as finished and is never divided by.
float FxProgress(const math::Counter& timer) {
  if (!(timer.duration > 0.0f)) return 1.0f;
  // With duration 2 and remaining 0.5 the progress is 0.75; a negative remaining gives more than
  // 1, which is clamped to 1.
  return FxClamp01(1.0f - timer.remaining / timer.duration);
}

bool FxLive(const hom::HOMItem* item) {
  return item && hom::HOMItemRegistry::Instance().IsLive(item);
}

void FxSetRemoved(hom::HOMItem* item, bool removed) {
  // Acts only on a real change, so OnVisibilityChanged is not called again for an item already in
  // the requested state.
  if (!FxLive(item) || item->IsRemoved() == removed) return;
  item->SetRemoved(removed);
  item->OnVisibilityChanged();
}

uint32_t FxWhite(float alpha) {
  // Alpha goes in the top byte and the colour channels stay at full; alpha 0.5 gives 127 (the
  // fraction is truncated), that is 0x7FFFFFFF.
  const auto a = static_cast<uint32_t>(FxClamp01(alpha) * 255.0f);
  return (a << 24) | 0x00FFFFFFu;
}

Vec2 FxPictureSize(const ui::UISprite& sprite) {
  Vec2 size(0.0f, 0.0f);
  sprite.GetSize(size, 1.0f);
  return size;
}

bool FxTransitionRunning() {
  return gameflow::GameFlowManager::Instance().GetTransitions().IsRunning();
}

}  // namespace

void RegisterCucEffects() {
  hom::HOMEffectFactory::Registry& r = hom::HOMEffectFactory::TypeRegistry();
  r.Register("quickfind", &MakeCucEffect<CucQuickFindFX>, true);
  r.Register("subgame_fx", &MakeCucEffect<CucSubgameWinFX>, true);
  r.Register("heart_flyout", &MakeCucEffect<CucHeartFlyOutFX>, true);
  r.Register("mapbanner_fx", &MakeCucEffect<CucMapBannerFX>, true);
  r.Register("reveal_mapnode", &MakeCucEffect<CucRevealMapNodeFX>, true);
  r.Register("reveal_mapcontinent", &MakeCucEffect<CucRevealMapContinentFx>, true);
}

// --- CucEffect --------------------------------------------------------------------------------

CucEffect::CucEffect(const hom::EffectInfo* record) : hom::HOMEffect(record) {}

CucEffect::~CucEffect() {
  // Released only if it was acquired; system_ stays null when the record had no file.
  if (system_) part2d::Part2DCache::Instance().Release(system_);
}

void CucEffect::AcquireSystem() {
  // Acquires at most once per effect, and only when the record names a file.
  if (system_ || !Record || Record->File.empty()) return;
  system_ = part2d::Part2DCache::Instance().Acquire(Record->File, 0, false);
}

void CucEffect::BurstBetween(const Vec2& a, const Vec2& b) {
  if (!system_) return;
  RandomGen& random = RandomGen::Instance();
  for (int32_t i = 0; i < system_->GetEmitterCount(); ++i) {
    part2d::Part2DEmitter* emitter = system_->GetEmitter(i);
    for (int32_t n = 0; n < emitter->MaxC; ++n) emitter->SpawnParticle(random.RandomVec2Between(a, b));
  }
}

void CucEffect::TickSystem(float dt) {
  if (system_) system_->Tick(dt);
}

void CucEffect::RenderSystem(const Vec2& origin, float scale) {
  if (system_) system_->Render(origin, scale, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
}

bool CucEffect::SystemAlive() const {
  return system_ && system_->IsAlive();
}

bool CucEffect::TargetLive() const {
  return FxLive(Target);
}

// --- CucQuickFindFX ---------------------------------------------------------------------------

CucQuickFindFX::CucQuickFindFX(const hom::EffectInfo* record) : CucEffect(record) {
  // A missing record asserts; a record whose duration is not positive keeps the base duration.
  if (!record) {
    PROGRAMMER_ASSERT();
  } else if (record->Duration > 0.0f) {
    SetDuration(record->Duration);
  }
}

void CucQuickFindFX::OnActivate() {
  icon.SetImage("ui_quickfind_001", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  // The centre is fixed at activation; the icon later rises from it regardless of any change in
  // Position.
  centre = Position + Size * 0.5f;
  AcquireSystem();
  BurstBetween(Position, Position + Size);
  hom::HOMEffect::OnActivate();
}

void CucQuickFindFX::Update(float dt) {
  hom::HOMEffect::Update(dt);
  TickSystem(dt);
}

CucQuickFindFX::Pose CucQuickFindFX::PoseAt(float p) {
  p = FxClamp01(p);
  Pose pose;
  pose.size = std::min(1.0f, 4.0f * p);
  // At p 0.1: size 0.4, alpha 1, rotation 144. From p 0.25 the icon is full size, stops turning
  // (1440 × 0.25 is a whole number of turns, so there is no jump) and fades linearly to alpha 0 at
  // p 1.
  pose.alpha = p < 0.25f ? 1.0f : 1.0f - (p - 0.25f) * 1.3333334f;
  pose.rotation = p < 0.25f ? 1440.0f * p : 0.0f;
  return pose;
}

void CucQuickFindFX::Render(const Vec2& origin, float scale) {
  RenderSystem(origin, scale);
  if (!icon.HasImage()) return;
  const float p = FxProgress(Timer);
  const Pose pose = PoseAt(p);
  const Vec2 picture = FxPictureSize(icon);
  icon.size = picture * pose.size * scale;
  // Over the whole run the icon rises by one picture height above the centre.
  const Vec2 raised = centre - Vec2(0.0f, p * picture.y);
  icon.position = (raised - origin) * scale;
  icon.rotation = pose.rotation;
  icon.color = FxWhite(pose.alpha);
  icon.RenderRotated();
}

// --- CucSubgameWinFX --------------------------------------------------------------------------

CucSubgameWinFX::CucSubgameWinFX(const hom::EffectInfo* record) : CucEffect(record) {}

void CucSubgameWinFX::OnActivate() {
  // Without a live target the effect logs a warning and ends at once, before anything is taken or
  // hidden.
  if (!TargetLive()) {
    VLOG(MSG_WARNING, "Warning!!! SubgameWinFX requires target item!!!");
    Done = true;
    return;
  }
  AcquireSystem();
  if (Record && Record->Duration > 0.0f) SetDuration(Record->Duration);
  hom::HOMRoom* room = Target->GetRoom();
  if (room && !Params.empty()) {
    size_t start = 0;
    // Params is split on commas and each piece trimmed: "a, b" names a and b. Empty pieces and
    // names the room does not know are skipped. When no comma is left, find gives npos, min turns
    // it into the size, and start goes past the end, which stops the loop.
    while (start <= Params.size()) {
      const size_t comma = std::min(Params.find(',', start), Params.size());
      const std::string name = util::Trim(Params.substr(start, comma - start));
      if (!name.empty()) {
        if (hom::HOMItem* item = room->FindItem(name)) itemsToHide.push_back(item);
      }
      start = comma + 1;
    }
  }
  // Runs shorter than the first phase are stretched to 0.6 s. The second phase takes half of what
  // remains after the first: 0.6 s gives (0.6 − 0.5) × 0.5 = 0.05 s.
  if (Timer.duration < kFirstSeconds) SetDuration(kShortest);
  first = math::Counter(kFirstSeconds, kFirstSeconds);
  const float rest = (Timer.duration - kFirstSeconds) * 0.5f;
  second = math::Counter(rest, rest);
  std::string path;
  bool bare = true;
  Target->GetImagePath(path, bare);
  copy.SetImage(path, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  // The target is hidden while its copy is drawn in its place; OnDeactivate shows it again.
  FxSetRemoved(Target, true);
  hom::HOMEffect::OnActivate();
}

void CucSubgameWinFX::Update(float dt) {
  hom::HOMEffect::Update(dt);
  if (Done) return;
  TickSystem(dt);
  first.Advance(dt);
  // Nothing more happens until the first phase has run out. The burst then fires once, on the
  // first update after, even if the target is gone by then.
  if (first.remaining >= 0.0f) return;
  second.Advance(dt);
  if (!burstDone) {
    if (TargetLive()) {
      const Vec2 at = Target->GetPosition(true);
      BurstBetween(at, at + Target->GetSize());
    }
    burstDone = true;
  }
}

void CucSubgameWinFX::Render(const Vec2& origin, float scale) {
  RenderSystem(origin, scale);
  if (!copy.HasImage() || !TargetLive()) return;
  const Vec2 centre = Target->GetPosition(true) + Target->GetSize() * 0.5f;
  const Vec2 picture = FxPictureSize(copy);
  // The copy takes the item's size when the picture has one.
  const Vec2 size = (picture.x > 0.0f && picture.y > 0.0f) ? Target->GetSize() : picture;
  copy.position = (centre - origin) * scale;
  copy.size = size * scale;
  copy.rotation = 0.0f;
  // The copy's alpha follows the overall progress, so it fades in over the run.
  copy.color = FxWhite(FxProgress(Timer));
  copy.RenderRotated();
  // The enlarged, fading second copy is drawn only during the second phase, scaling from 1 to 1.2
  // while its alpha goes from 0.5 to 0.
  if (first.remaining < 0.0f && second.remaining >= 0.0f) {
    const float q = FxProgress(second);
    copy.size = size * scale * (pulseStartScale + (pulseEndScale - pulseStartScale) * q);
    copy.color = FxWhite(pulseStartAlpha + (pulseEndAlpha - pulseStartAlpha) * q);
    copy.RenderRotated();
  }
}

void CucSubgameWinFX::OnDeactivate() {
  FxSetRemoved(Target, false);
  // When the effect ends, the target is shown again and the items listed in Params are hidden.
  for (hom::HOMItem* item : itemsToHide) FxSetRemoved(item, true);
  hom::HOMEffect::OnDeactivate();
}

// --- CucHeartFlyOutFX -------------------------------------------------------------------------

CucHeartFlyOutFX::CucHeartFlyOutFX(const hom::EffectInfo* record) : CucEffect(record) {}

void CucHeartFlyOutFX::OnActivate() {
  AcquireSystem();
  from = Position + Size * 0.5f;
  // One screen pixel in height-relative units; with a height of 600, the first move is 8/600 ≈
  // 0.013 in y. A zero height makes the move zero.
  const float pixel = ScreenMetrics.height > 0 ? 1.0f / static_cast<float>(ScreenMetrics.height) : 0.0f;
  to = from + Vec2(0.0f, 8.0f * pixel);
  SetDuration(0.15f);
  heart.SetImage("ui_heart_001", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  hom::HOMEffect::OnActivate();
}

void CucHeartFlyOutFX::Update(float dt) {
  Timer.Advance(dt);
  TickSystem(dt);
  // Two phases: a 0.15 s move from `from` to `to`, then a 1 s flight of 0.15 back up in y. After
  // the flight the effect ends only when the particle system is dead, and it ends at once when
  // there is no system.
  if (Timer.remaining < 0.0f) {
    if (flying) {
      if (!SystemAlive()) {
        OnDeactivate();
        Done = true;
      }
    } else {
      from = to;
      to = from - Vec2(0.0f, 0.15f);
      SetDuration(1.0f);
      flying = true;
    }
    return;
  }
  if (flying && system_) {
    const float p = FxProgress(Timer);
    const Vec2 size = FxPictureSize(heart) * (1.0f + 0.5f * p);
    const Vec2 centre = from + (to - from) * p;
    // The emission amount shrinks as the flight goes on: the factor goes from dt at the start down
    // to 0 at the end.
    system_->EmitAlong((1.0f - p) * dt, centre - size * 0.5f, size);
  }
}

void CucHeartFlyOutFX::Render(const Vec2& origin, float scale) {
  RenderSystem(origin, scale);
  const float p = FxProgress(Timer);
  // Progress 0 (the first frame of each phase) draws no heart.
  if (!heart.HasImage() || !(p > 0.0f && p <= 1.0f)) return;
  const float factor = flying ? 1.0f + 0.5f * p : 1.0f;
  heart.position = (from + (to - from) * p - origin) * scale;
  heart.size = FxPictureSize(heart) * factor * scale;
  heart.rotation = 0.0f;
  // The heart is opaque during the short move and fades out over the flight.
  heart.color = flying ? FxWhite(1.0f - p) : 0xFFFFFFFFu;
  heart.RenderRotated();
}

// --- CucMapBannerFX ---------------------------------------------------------------------------

CucMapBannerFX::CucMapBannerFX(const hom::EffectInfo* record) : CucEffect(record) {}

void CucMapBannerFX::OnActivate() {
  if (!TargetLive()) {
    VLOG(MSG_WARNING, "Warning!!! Map banner fx requires target item!!!");
    Done = true;
    return;
  }
  AcquireSystem();
  to = Target->GetStartPosition();
  // The banner starts one target height above the top edge, at its final x, and slides to its
  // start position over 1 s.
  from = Vec2(to.x, -Target->GetSize().y);
  SetDuration(1.0f);
  Target->SetPosition(from, true);
  hom::HOMEffect::OnActivate();
}

void CucMapBannerFX::Update(float dt) {
  Timer.Advance(dt);
  TickSystem(dt);
  // After arriving, the effect waits for the burst's particles to die before it ends.
  if (arrived) {
    if (!SystemAlive()) {
      OnDeactivate();
      Done = true;
    }
    return;
  }
  // A target that vanishes mid-slide ends the effect at once.
  if (!TargetLive()) {
    OnDeactivate();
    Done = true;
    return;
  }
  if (Timer.remaining < 0.0f) {
    Target->SetPosition(to, true);
    if (system_) system_->BurstInRect(to, to + Target->GetSize());
    arrived = true;
  } else {
    Target->SetPosition(from + (to - from) * FxProgress(Timer), true);
  }
}

void CucMapBannerFX::Render(const Vec2& origin, float scale) {
  RenderSystem(origin, scale);
}

// --- CucRevealMapNodeFX -----------------------------------------------------------------------

CucRevealMapNodeFX::CucRevealMapNodeFX(const hom::EffectInfo* record) : CucEffect(record) {}

CucRevealMapNodeFX::~CucRevealMapNodeFX() = default;

void CucRevealMapNodeFX::OnActivate() {
  if (!TargetLive()) {
    VLOG(MSG_WARNING, "Warning! Reveal Map Node fx needs target!!!");
    Done = true;
    return;
  }
  hasParameter = !Params.empty();
  AcquireSystem();
  if (system_) {
    // The target is briefly set to its start position, full scale, visible and active, so the
    // point set is built from its full-size look; its active flag is then put back.
    const bool active = Target->IsActive();
    Target->SetPosition(Target->GetStartPosition(), true);
    Target->SetScale(1.0f);
    FxSetRemoved(Target, false);
    Target->SetActiveFlag(true);
    Target->Update(0.0f);
    points = std::make_unique<hom::SpritePointSet>();
    points->BuildFromItem(*Target, 2.0f, 0.0f, true, hom::SpritePointSet::kModeRadial);
    Target->SetActiveFlag(active);
  }
  SetDuration(kGrowSeconds);
  // Scale 0 also hides the target (anything under 0.001 counts as hidden), so the node grows in
  // from nothing.
  ApplyProgress(Target, 0.0f);
  hom::HOMEffect::OnActivate();
}

void CucRevealMapNodeFX::ApplyProgress(hom::HOMItem* item, float value) {
  if (!FxLive(item)) return;
  item->SetScale(value);
  FxSetRemoved(item, value < 0.001f);
}

void CucRevealMapNodeFX::Update(float dt) {
  // While a transition runs, the effect stands still, and neither the timer nor the particles
  // advance.
  if (FxTransitionRunning()) return;
  TickSystem(dt);
  Timer.Advance(dt);
  // At the first expiry the grow phase ends. The pulse gets a quarter of the current duration,
  // particles spawn at random points of the set around the start position, and the duration
  // becomes the longest emitter lifespan (at least 0.01 s). The second expiry ends the effect.
  if (Timer.remaining < 0.0f) {
    if (bursting) {
      OnDeactivate();
      Done = true;
      return;
    }
    bursting = true;
    const float pulseSeconds = Timer.duration * 0.25f;
    pulse = math::Counter(pulseSeconds, pulseSeconds);
    float longest = 0.01f;
    if (system_) {
      for (int32_t i = 0; i < system_->GetEmitterCount(); ++i) {
        longest = std::max(longest, system_->GetEmitter(i)->Lifespan.y);
      }
      const Vec2 home = TargetLive() ? Target->GetStartPosition() : Position;
      for (int32_t i = 0; i < system_->GetEmitterCount(); ++i) {
        part2d::Part2DEmitter* emitter = system_->GetEmitter(i);
        for (int32_t n = 0; n < emitter->MaxC; ++n) {
          emitter->SpawnParticle((points ? points->RandomPoint() : Vec2(0.0f, 0.0f)) + home);
        }
      }
    }
    SetDuration(longest);
  }
  // Without a live target the timers still run, so the effect still ends.
  if (!TargetLive()) return;
  if (bursting) {
    pulse.Advance(dt);
    if (hasParameter && pulse.remaining >= 0.0f) {
      const float q = FxProgress(pulse);
      // The scale rises from 1 to 1.2 over the first half of the pulse and falls back to 1.0 by
      // its end; at q 0.25 it is 1.1.
      ApplyProgress(Target, q < 0.5f ? 1.0f + 0.4f * q : 1.2f - 0.4f * (q - 0.5f));
    } else {
      ApplyProgress(Target, 1.0f);
    }
  } else {
    ApplyProgress(Target, FxProgress(Timer));
  }
}

void CucRevealMapNodeFX::Render(const Vec2& origin, float scale) {
  RenderSystem(origin, scale);
}

void CucRevealMapNodeFX::OnDeactivate() {
  if (TargetLive()) {
    // The target is left at its start position and full size whatever phase the effect ended in.
    Target->SetPosition(Target->GetStartPosition(), true);
    Target->SetScale(1.0f);
  }
  hom::HOMEffect::OnDeactivate();
}

// --- CucRevealMapContinentFx ------------------------------------------------------------------

CucRevealMapContinentFx::CucRevealMapContinentFx(const hom::EffectInfo* record)
    : CucRevealMapNodeFX(record) {}

void CucRevealMapContinentFx::OnActivate() {
  // The base activation already calls this class's ApplyProgress while from and to are still zero;
  // the SetPosition below places the target again.
  CucRevealMapNodeFX::OnActivate();
  if (!TargetLive()) return;
  to = Target->GetStartPosition();
  from = to;
  hom::HOMRoom* room = Target->GetRoom();
  if (room && !Params.empty()) {
    if (hom::HOMItem* source = room->FindItem(Params); FxLive(source)) {
      // The target is centred on the source item: a source 100 wide at x 40 and a target 20 wide
      // give x 40 + 40 = 80.
      from = source->GetPosition(true) + (source->GetSize() - Target->GetSize()) * 0.5f;
    }
  }
  Target->SetPosition(from, true);
  // This class's 0.2 s replaces the 0.1 s the base activation set.
  SetDuration(kGrowSeconds);
}

void CucRevealMapContinentFx::ApplyProgress(hom::HOMItem* item, float value) {
  if (!FxLive(item)) return;
  // Below 1 the value is squared: at 0.5 the scale is 0.25 and the target is a quarter of the way
  // along. At 1 and above (the pulse reaches 1.2) the raw value drives both scale and position, so
  // 1.2 puts the target 20% past `to` along the path.
  const float eased = value < 1.0f ? value * value : value;
  item->SetScale(eased);
  FxSetRemoved(item, eased < 0.001f);
  item->SetPosition(from + (to - from) * (value < 1.0f ? eased : value), true);
}
