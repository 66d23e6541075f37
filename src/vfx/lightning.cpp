/*
 * Builds, animates and draws lightning bolts. CreateBolt shapes a bolt at once: Subdivide splits
 * the line recursively, moving each midpoint sideways and queueing random side branches, which
 * BuildShape then subdivides in turn. The result is a flat list of rays with their normals. Update
 * counts down each bolt's start delay and then its flash, reshapes the bolt for every further
 * flash, reports ended flashes through the callback and erases the bolt after its last one. Render
 * turns every ray of the bolts past their delay into a fading quad and sends the quads in batches
 * from the scratch vertex buffer.
 */
#include "vfx/lightning.h"

#include <algorithm>
#include <cmath>

#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"

namespace vfx {

namespace {

// Render flushes before a batch could reach this many vertices.
constexpr uint32_t kLightningBatchLimit = 20000;

// Maps 0..1 to a byte by truncation: 0.5 gives 127.5 and so 127. The negated test also sends NaN
// and negatives to 0, and anything from 1 up gives 255.
uint32_t LightningChannel(float value) {
  const float v = value * 255.0f;
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint32_t>(v);
}

// Two triangles over four corners (pixels from screen fractions); nothing when the quad lies
// wholly beyond one edge of the screen. Returns the vertices written.
int LightningQuad(const Vec2* corners, const Vec2* uvs, uint32_t colour, ScreenVertex* out) {
  // Corners arrive in screen fractions and are scaled to pixels here, then moved by ScreenOffset
  // and by half a pixel.
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  // A flag stays true only if all four corners are past that same edge, so a quad that crosses the
  // screen or straddles one of its corners is kept.
  bool left = true, right = true, top = true, bottom = true;
  for (int k = 0; k < 4; ++k) {
    left &= corners[k].x < 0.0f;
    right &= corners[k].x > 1.0f;
    top &= corners[k].y < 0.0f;
    bottom &= corners[k].y > 1.0f;
  }
  if (left || right || top || bottom) return 0;
  // Corners come as side-by-side pairs at each end (a-, a+, b-, b+), so the triangles 0,1,2 and
  // 2,1,3 cover the strip between the two ends.
  static constexpr int kLightningOrder[6] = {0, 1, 2, 2, 1, 3};
  for (int i = 0; i < 6; ++i) {
    const int k = kLightningOrder[i];
    out[i] = ScreenVertex{corners[k].x * w - 0.5f + static_cast<float>(ScreenOffset.x),
                          corners[k].y * h - 0.5f + static_cast<float>(ScreenOffset.y),
                          0.0f,
                          1.0f,
                          colour,
                          uvs[k].x,
                          uvs[k].y};
  }
  return 6;
}

}  // namespace

// Every lightning set starts with the default ray texture, using the full image from 0,0 to 1,1.
Lightning::Lightning(void* owner) : SFXSet(owner) {
  ray_.SetImage("effects/lightning.png", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

Lightning::~Lightning() = default;

void Lightning::SetImage(const std::string& name) {
  ray_.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

// l is measured in the units of the end points. For example, a bolt 0.15 long gets 4 levels, so
// its main path is split into 2^4 = 16 rays.
int32_t Lightning::LevelsForLength(const Vec2& start, const Vec2& end) {
  const float l = (end - start).Length();
  if (l < 0.1f) return 3;
  if (l < 0.2f) return 4;
  if (l < 0.4f) return 5;
  return 6;
}

// The first bolt's delay is set below zero, which Update and Render treat as already over, so it
// flashes at once. The second keeps the half-Duration delay from CreateBolt. Only the first has
// notify set, so the callback sees each flash once rather than twice.
void Lightning::Strike(const Vec2& start, const Vec2& end, LightningCallback callback, void* user) {
  LightningBolt* first = CreateBolt(start, end);
  LightningBolt* second = CreateBolt(start, end);
  first->callback = second->callback = callback;
  first->user = second->user = user;
  first->notify = true;
  first->delay.remaining = -1.0f;
  second->notify = false;
}

// The bolt stays owned by bolts_. The returned pointer is valid until Update erases the bolt after
// its last flash.
LightningBolt* Lightning::CreateBolt(const Vec2& start, const Vec2& end) {
  auto bolt = std::make_unique<LightningBolt>();
  // The start delay is half a flash and every flash lasts Duration. flashes sets how many times
  // Update shows the bolt, with a new shape each time.
  bolt->delay.duration = bolt->delay.remaining = Duration * 0.5f;
  bolt->flash.duration = bolt->flash.remaining = Duration;
  bolt->start = start;
  bolt->end = end;
  bolt->flashes = RepeatC;
  bolt->flashesDone = 0;
  bolt->notify = true;
  BuildShape(*bolt);
  bolts_.push_back(std::move(bolt));
  return bolts_.back().get();
}

void Lightning::BuildShape(LightningBolt& bolt) {
  Subdivide(bolt, bolt.start, bolt.end, Jitter, LevelsForLength(bolt.start, bolt.end), 1.0f);
  // Branches append more branches behind them; each is taken from the front.
  size_t next = 0;
  // The loop indexes and copies the branch rather than iterating, because Subdivide may push_back
  // into pending and move its storage. Each branch has one level fewer than the segment it left,
  // and level 0 queues none, so the queue always runs dry.
  while (next < bolt.pending.size()) {
    const LightningBranch b = bolt.pending[next++];
    Subdivide(bolt, b.start, b.end, b.jitter, b.levels, b.weight);
  }
  // Cleared so that the next flash's BuildShape starts with an empty queue.
  bolt.pending.clear();
}

void Lightning::Subdivide(LightningBolt& bolt, const Vec2& a, const Vec2& b, float jitter,
                          int32_t levels, float weight) {
  // A leaf keeps its segment as one ray with the unit normal (-dy, dx). A zero-length segment
  // divides by 1 and keeps a zero normal. Leaves are pushed depth first, so the rays of one path
  // sit in order from a to b.
  if (levels <= 0) {
    Vec2 n(-(b.y - a.y), b.x - a.x);
    const float length = n.Length();
    n = n / (length > 0.0f ? length : 1.0f);
    bolt.rays.push_back(LightningRay{a, b, n, weight, jitter});
    return;
  }
  RandomGen& rng = RandomGen::Instance();
  const Vec2 d = b - a;
  // p is d turned a quarter turn and is not normalised, so the sideways offset grows with the
  // segment. For example, a=(0,0), b=(0.4,0) and jitter 0.14 give p=(0,0.4) and a midpoint up to
  // 0.056 off the line.
  const Vec2 p(-d.y, d.x);
  const float r = rng.RangeFloat(-jitter, jitter);
  const Vec2 mid = a + d * 0.5f + p * r;
  // Each level narrows the jitter by JitterReduction: with 0.3, a jitter of 0.14 becomes 0.042 and
  // then 0.0126.
  const float j = jitter * JitterReduction;
  Subdivide(bolt, a, mid, j, levels - 1, weight);
  Subdivide(bolt, mid, b, j, levels - 1, weight);
  // With BranchProb 30, about 30 in 100 split points queue a branch. It starts at the midpoint and
  // carries on along the first half's direction for BranchLength of that half. It is pushed
  // sideways by BranchDeviation on a random side and is dimmed by BranchAlpha.
  if (static_cast<int32_t>(rng.Next() % 100u) < BranchProb) {
    float s = BranchDeviation;
    if (rng.Next() & 1u) s = -s;
    const Vec2 branchEnd = mid + (mid - a) * BranchLength + p * s;
    bolt.pending.push_back(LightningBranch{mid, branchEnd, j, weight * BranchAlpha, levels - 1});
  }
}

// Both passes run from the back. The first counts a flash as done once both counters have run out,
// and fires the callback for a notifying bolt. The second advances the delay, else the flash, else
// reshapes the bolt or erases it; going backwards lets erase remove index i without skipping the
// rest.
void Lightning::Update(float dt) {
  for (size_t i = bolts_.size(); i-- > 0;) {
    LightningBolt& b = *bolts_[i];
    if (b.delay.remaining < 0.0f && b.flash.remaining < 0.0f) {
      ++b.flashesDone;
      if (b.notify && b.callback) b.callback(&b.start, &b.end, b.flashesDone, b.user);
    }
  }
  for (size_t i = bolts_.size(); i-- > 0;) {
    LightningBolt& b = *bolts_[i];
    if (b.delay.remaining >= 0.0f) {
      b.delay.Advance(dt);
    } else if (b.flash.remaining >= 0.0f) {
      b.flash.Advance(dt);
    } else if (b.flashes > b.flashesDone) {
      b.rays.clear();
      // Only the flash restarts; the delay stays spent, so later flashes follow one another with
      // no gap. With RepeatC 3 the callback sees 1, 2 and 3, and the bolt is erased once
      // flashesDone reaches 3.
      b.flash.remaining = b.flash.duration;
      BuildShape(b);
    } else {
      bolts_.erase(bolts_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void Lightning::Render(const Vec2& origin, float scale) {
  Graphics* g = Graphics::Instance();
  if (bolts_.empty() || !g) return;
  // One random shake is drawn for the whole frame, with bounds of 2 pixels times scale expressed
  // in screen fractions, and every ray moves by it together.
  const Vec2 shake = RandomGen::Instance().RandomVec2(2.0f * scale * ScreenMetrics.invWidth,
                                                      2.0f * scale * ScreenMetrics.invHeight);
  g->SetTexture(0, ray_.CurrentImage());
  const Vec2 uvs[4] = {Vec2(ray_.uv1.x, ray_.uv1.y), Vec2(ray_.uv2.x, ray_.uv1.y),
                       Vec2(ray_.uv1.x, ray_.uv2.y), Vec2(ray_.uv2.x, ray_.uv2.y)};
  ScreenVertex* vertices = GetScratchVertices();
  uint32_t count = 0;
  // Half the strip width is RayWidth pixels measured across the screen width, the same for every
  // ray.
  const float w = ScreenMetrics.invWidth * RayWidth;
  for (const auto& bolt : bolts_) {
    // Bolts still waiting out their delay are not drawn.
    if (bolt->delay.remaining >= 0.0f) continue;
    const float t = bolt->flash.GetProgress();
    const std::vector<LightningRay>& rays = bolt->rays;
    for (size_t i = 0; i < rays.size(); ++i) {
      const LightningRay& ray = rays[i];
      const Vec2 a = (ray.start + shake - origin) * scale;
      const Vec2 b = (ray.end + shake - origin) * scale;
      // Alpha is (1 - t) * weight * Color.w, so it is greatest where the flash progress t is 0.
      // Branch rays are dimmer through their weight.
      const uint32_t colour = LightningChannel((1.0f - t) * ray.weight * Color.w) << 24 |
                              LightningChannel(Color.x) << 16 | LightningChannel(Color.y) << 8 |
                              LightningChannel(Color.z);
      Vec2 na = ray.normal * w;
      Vec2 nb = ray.normal * w;
      // Mitred joins: each end leans half way towards its neighbour's normal.
      if (i > 0) na = (rays[i - 1].normal + ray.normal) * (0.5f * w);
      if (i + 1 < rays.size()) nb = (rays[i + 1].normal + ray.normal) * (0.5f * w);
      const Vec2 corners[4] = {a - na, a + na, b - nb, b + nb};
      // Flushes before the next quad could overrun the batch limit. The count > 0 test avoids
      // drawing an empty batch.
      if (count > 0 && count + 12 >= kLightningBatchLimit) {
        g->DrawArray(vertices, count, GPT_TRIANGLELIST);
        count = 0;
      }
      count += static_cast<uint32_t>(LightningQuad(corners, uvs, colour, vertices + count));
    }
  }
  if (count > 0) g->DrawArray(vertices, count, GPT_TRIANGLELIST);
}

}  // namespace vfx
