/*
 * Simulates snow in three parts. A wind picks a new gust each time its timer runs out and eases
 * between a calm strength and the gust strength over that gust. Layers spawn, move and retire
 * flakes in a 0..1 screen space. A snow object owns the one wind that all its layers read, and
 * steps it before the layers so every flake in a frame sees the same wind. A flake is dead while
 * its remaining life is negative. Each layer counts its live flakes on every update, and
 * IsFinished reads those counts once emission stops.
 */
#include "vfx/snow.h"

#include <algorithm>
#include <cmath>

#include "core/game_clock.h"
#include "core/random_gen.h"

namespace vfx {

// --- Wind ------------------------------------------------------------------------------------

void VFXSnowWind::SetDirection(float x, float y) {
  // Example: (3, 4) gives strength 5, direction (0.6, 0.8), calm strength 2.5 and variance 1. A
  // zero vector is divided by 1, so the direction stays zero instead of becoming NaN.
  const float length = std::sqrt(x * x + y * y);
  baseStrength = length;
  calmStrength = 0.5f * length;
  const float d = length != 0.0f ? length : 1.0f;
  baseDirection = Vec2(x / d, y / d);
  strengthVariance = 0.2f * length;
}

void VFXSnowWind::Update(float dt) {
  gustTimer.Advance(dt);
  RandomGen& rng = RandomGen::Instance();
  if (gustTimer.remaining < 0.0f) {
    // A new gust lasts between half and twice gustPeriod, with a strength of the base plus or
    // minus the variance.
    gustTimer.duration = gustTimer.remaining = rng.RangeFloat(0.5f * gustPeriod, 2.0f * gustPeriod);
    gustStrength = rng.RangeFloat(-strengthVariance, strengthVariance) + baseStrength;
    spread = std::clamp(spread, 0.0f, 1.0f);
    // spread is a fraction of half a turn: 0.2 allows up to ±36 degrees about the base direction,
    // converted to radians.
    const float a = rng.RangeFloat(-spread, spread) * 180.0f * 0.0174532925f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    gustDirection =
        Vec2(baseDirection.x * c - baseDirection.y * s, baseDirection.x * s + baseDirection.y * c);
    gustDirection.Normalize();
    // The frame that starts a gust leaves the wind as it was.
    return;
  }
  const float t = gustTimer.GetProgress();
  // Envelope over the gust: it rises from 0 to 1 over the first tenth of progress, holds, then
  // falls over the last tenth. For example t = 0.05 gives 0.5 and t = 0.3 gives 1, so the strength
  // goes calm, gust, calm.
  const float e = std::clamp((0.5f - std::fabs(t - 0.5f)) * 10.0f, 0.0f, 1.0f);
  const float strength = (1.0f - e) * calmStrength + e * gustStrength;
  wind_ = gustDirection * strength;
}

// --- Layer -----------------------------------------------------------------------------------

VFXSnowPart::VFXSnowPart(int32_t flakes) : CyclicFX(flakes) {
  // The layer passes itself as the callback's user pointer, which SpawnFlake casts back.
  SetCallback(&VFXSnowPart::SpawnFlake, this);
  CyclicFX::SetImage("img/snow.png");
  SetCycleTime(kCycleTime);
  SetSnowColours();
  // A standalone layer follows a wind it owns until SetWind hands it another.
  ownWind_ = std::make_unique<VFXSnowWind>();
  wind_ = ownWind_.get();
  // Every flake starts dead, so Update skips it until it is spawned.
  for (int32_t i = 0; i < count_; ++i) particles_[i].life.remaining = -1.0f;
}

VFXSnowPart::~VFXSnowPart() = default;

void VFXSnowPart::SetWind(VFXSnowWind* wind) {
  wind_ = wind;
  // The owned wind is dropped after the switch. A null wind leaves the layer windless, and it is
  // then read as zero.
  ownWind_.reset();
}

void VFXSnowPart::SpawnFlake(CyclicParticle* flake, void* layer) {
  auto* self = static_cast<VFXSnowPart*>(layer);
  if (!flake || !self) return;
  RandomGen& rng = RandomGen::Instance();
  const Vec2 wind = self->wind_ ? self->wind_->GetWind() : Vec2(0.0f, 0.0f);
  const float w = std::fabs(wind.x);
  // The stronger the sideways wind, the more flakes blow in from the side it comes from.
  if (w > 0.001f && rng.RangeFloat(0.0f, 1.0f) < w * 0.6f + 0.2f) {
    // With a sideways wind of 0.5, the chance is 0.5 × 0.6 + 0.2 = 0.5.
    flake->position.y = rng.RangeFloat(0.0f, 1.0f);
    // A positive x wind blows rightwards, so these flakes start on the left edge at a random
    // height.
    flake->position.x = wind.x > 0.0f ? 0.0f : 1.0f;
  } else {
    // Otherwise the flake starts at a random spot on the top edge.
    flake->position.x = rng.RangeFloat(0.0f, 1.0f);
    flake->position.y = 0.0f;
  }
  const float s = rng.RangeFloat(0.2f, 1.0f);
  // Smaller flakes live longer: s = 1 gives 40 seconds and s = 0.2 gives 200.
  const float life = kCycleTime / s;
  flake->sizeScale = s;
  flake->spin = s * 90.0f;
  if ((rng.Next() & 1u) == 0) flake->spin = -flake->spin;
  // The fall speed is 4 to 6 divided by the life, so each flake covers 4 to 6 units over its life
  // and small flakes fall slower.
  flake->velocity = Vec2(0.0f, rng.RangeFloat(4.0f, 6.0f) / life);
  flake->user = GameClock::Instance().totalTime;  // spawn time
  flake->life.duration = flake->life.remaining = life;
}

void VFXSnowPart::Update(float dt) {
  // No time, no change: not even the off-screen test.
  if (!(dt >= 0.00001f)) return;
  // live_ is recounted from zero on each update that runs.
  live_ = 0;
  const Vec2 wind = wind_ ? wind_->GetWind() : Vec2(0.0f, 0.0f);
  for (int32_t i = 0; i < count_; ++i) {
    CyclicParticle& p = particles_[i];
    if (p.life.remaining < 0.0f) continue;
    p.life.Advance(dt);
    const float s = p.sizeScale;
    const Vec2 half = imageSize_ * (s * 0.5f);
    // A flake dies once it is half its size past the downwind edge or the bottom. The upwind edge
    // is never tested, since side-blown flakes start there.
    if ((wind.x > 0.0f && p.position.x - half.x > 1.0f) ||
        (wind.x < 0.0f && p.position.x + half.x < 0.0f) || p.position.y - half.y > 1.0f) {
      p.life.remaining = -1.0f;
      continue;
    }
    ++live_;
    const float t = p.life.GetProgress();
    p.position += p.velocity * dt;
    // The sideways sway grows in both frequency and amplitude with flake size.
    p.position.x += std::sin(t * s * 40.0f) * s * 0.00015f;
    // Wind drift also scales with size, so small flakes drift less.
    if (wind_) p.position += wind * (s * dt);
    p.angle += dt * p.spin;
  }
}

// --- Snow ------------------------------------------------------------------------------------

VFXSnow::VFXSnow() : wind_(std::make_unique<VFXSnowWind>()) {}

VFXSnow::~VFXSnow() = default;

void VFXSnow::AddLayer(const std::string& imageName) {
  if (imageName.empty()) return;
  // Each layer follows the shared wind, so SetWind below steers them all.
  auto layer = std::make_unique<VFXSnowPart>(flakesPerLayer);
  layer->SetWind(wind_.get());
  // Replaces the default picture that the layer constructor set.
  layer->SetImage(imageName);
  layers_.push_back(std::move(layer));
}

void VFXSnow::SetWind(const Vec2& vector) {
  if (wind_) wind_->SetDirection(vector.x, vector.y);
}

bool VFXSnow::IsFinished() const {
  if (emitting) return false;
  for (const auto& layer : layers_) {
    // The counts come from each layer's last Update, not from the present state.
    if (layer->GetLiveCount() != 0) return false;
  }
  return true;
}

void VFXSnow::Update(float dt) {
  // The wind is stepped first so the layers move with this frame's wind.
  if (wind_) wind_->Update(dt);
  for (auto& layer : layers_) {
    layer->Update(dt);
    // Existing flakes move before new ones are spawned.
    if (emitting) layer->Spawn(dt);
  }
}

void VFXSnow::Render(const Vec2& origin, float scale) {
  for (auto& layer : layers_) layer->Render(origin, scale);
}

}  // namespace vfx
