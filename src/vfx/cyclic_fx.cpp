/*
 * Runs a fixed pool of particles that an owner's callback relaunches round-robin at a steady rate.
 * Spawn turns elapsed time into launches and hands each particle to the callback. Update ages and
 * moves only live particles, that is those whose life remaining is not negative. Render batches
 * the live particles as rotated quads in the scratch vertex buffer. Colour comes from four curve
 * tables indexed by life fraction, and they must be rebuilt after their keys change.
 */
#include "vfx/cyclic_fx.h"

#include <algorithm>
#include <cmath>

#include "graphics/graphics.h"
#include "graphics/quad_builder.h"
#include "ui/sprite_set.h"

namespace vfx {

namespace {

uint32_t CyclicChannel(float value) {
  // Truncated like a plain cast, without the undefined cast of values out of range.
  const float v = value * 255.0f;
  // NaN and non-positive values give 0; 0.5 gives 127.5, which truncates to 127.
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint32_t>(v);
}

}  // namespace

// --- Effect ----------------------------------------------------------------------------------

CyclicFX::CyclicFX(int32_t count) : count_(std::max(count, 0)) {
  // A negative count is clamped to 0 and then nothing is allocated, so the loops in Spawn, Update
  // and Render do nothing.
  if (count_ > 0) particles_ = std::make_unique<CyclicParticle[]>(static_cast<size_t>(count_));
  // Two white keys at life 0 and 1 make ColourAt give opaque white until other keys replace them.
  AddColourKey(1.0f, 1.0f, 1.0f, 1.0f, 0.0f);
  AddColourKey(1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  BuildColours();
}

CyclicFX::~CyclicFX() = default;

void CyclicFX::SetImage(const std::string& name) {
  image_.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  image_.GetSize(imageSize_, 1.0f);
}

void CyclicFX::Spawn(float dt) {
  spawnClock_ += dt;
  if (count_ <= 0) {
    spawnClock_ = 0.0f;
    return;
  }
  // One launch is due per period: a cycle time of 1 with 4 particles gives 0.25 s, so dt = 0.6
  // launches two and leaves 0.1 on the clock.
  const float period = cycleTime_ / static_cast<float>(count_);
  // A cycle time of 0 (or nonsense) relaunches the whole pool once per call instead of
  // looping for ever; a huge frame relaunches each particle at most once and drops the rest.
  const bool degenerate = !(period > 0.0f) || !std::isfinite(period);
  int32_t launched = 0;
  // The test is strict, so a clock exactly equal to the period waits for the next call.
  while ((degenerate || spawnClock_ > period) && launched < count_) {
    CyclicParticle* p = &particles_[next_];
    next_ = (next_ + 1) % count_;
    // With no callback the slot and the clock still advance, but the particle is left as it was.
    if (callback_) callback_(p, context_);
    if (!degenerate) spawnClock_ -= period;
    ++launched;
  }
  // After a full pool of launches the clock can still exceed the period. fmod keeps only the
  // remainder: a period of 0.25 with dt = 5 launches four and leaves 4.0, which becomes 0.
  if (degenerate || !std::isfinite(spawnClock_)) {
    spawnClock_ = 0.0f;
  } else if (spawnClock_ > period) {
    spawnClock_ = std::fmod(spawnClock_, period);
  }
}

void CyclicFX::Update(float dt) {
  // live_ counts the particles that were alive before this step, even if they die during it.
  live_ = 0;
  for (int32_t i = 0; i < count_; ++i) {
    CyclicParticle& p = particles_[i];
    if (!p.IsAlive()) continue;
    // A particle whose life runs out here is still moved in this step.
    p.life.Advance(dt);
    ++live_;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
  }
}

void CyclicFX::Render(const Vec2& camera, float zoom) {
  Graphics* g = Graphics::Instance();
  ScreenVertex* vertices = GetScratchVertices();
  constexpr int32_t kLimit = static_cast<int32_t>(kScratchVertexCapacity);
  const ui::SpriteInstance* entry = image_.spriteEntry;
  auto draw = [&](int32_t n) {
    if (!g) return;
    g->SetTexture(0, image_.CurrentImage());
    g->DrawArray(vertices, static_cast<uint32_t>(n), GPT_TRIANGLELIST);
  };
  int32_t n = 0;
  for (int32_t i = 0; i < count_; ++i) {
    const CyclicParticle& p = particles_[i];
    if (!p.IsAlive()) continue;
    const float t = p.life.GetProgress();
    const uint32_t colour = ColourAt(t);
    const Vec2 pos = (origin_ + p.position - camera) * zoom;
    const Vec2 size = imageSize_ * (zoom * p.sizeScale);
    Vec2 uv1 = image_.uv1;
    Vec2 uv2 = image_.uv2;
    if (entry) {
      // The frame index is life fraction × frameSpeed × |frames per second|: t = 0.5, speed 2 and
      // 10 fps give index 10. A non-finite or huge value falls back to frame 0.
      const float frame = t * p.frameSpeed * static_cast<float>(std::abs(entry->framesPerSecond));
      const int32_t index =
          std::isfinite(frame) && std::fabs(frame) < 2.0e9f ? static_cast<int32_t>(frame) : 0;
      entry->GetFrameUVByIndex(index, uv1, uv2);
    }
    n += BuildRotatedQuad(pos, size, p.angle, uv1, uv2, colour, vertices + n);
    // The batch is flushed while at least twelve vertex slots remain, so the next quad always
    // fits.
    if (n + 12 >= kLimit) {
      draw(n);
      n = 0;
    }
  }
  draw(n);
}

void CyclicFX::AddColourKey(float r, float g, float b, float a, float life) {
  red_.AddPoint(r, life);
  green_.AddPoint(g, life);
  blue_.AddPoint(b, life);
  alpha_.AddPoint(a, life);
}

void CyclicFX::BuildColours() {
  red_.Build();
  green_.Build();
  blue_.Build();
  alpha_.Build();
}

void CyclicFX::ClearColours() {
  red_.Clear();
  green_.Clear();
  blue_.Clear();
  alpha_.Clear();
}

// Fades from white through half-blue at 0.75 of the life to pure blue, with alpha falling to 0 at
// the end.
void CyclicFX::SetSnowColours() {
  ClearColours();
  AddColourKey(1.0f, 1.0f, 1.0f, 1.0f, 0.0f);
  AddColourKey(0.5f, 0.5f, 1.0f, 1.0f, 0.75f);
  AddColourKey(0.0f, 0.0f, 1.0f, 0.0f, 1.0f);
  BuildColours();
}

uint32_t CyclicFX::ColourAt(float t) const {
  // Each channel is packed into one byte of the ARGB word, with alpha in the top byte.
  return CyclicChannel(alpha_.Lookup(t)) << 24 | CyclicChannel(red_.Lookup(t)) << 16 |
         CyclicChannel(green_.Lookup(t)) << 8 | CyclicChannel(blue_.Lookup(t));
}

}  // namespace vfx
