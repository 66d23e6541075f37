/*
 * Generates 32-bit pseudo-random words from a 624-word state that is refilled in one pass whenever
 * it is used up, and maps them onto integer and float ranges. Next hands out the tempered words in
 * order; RangeInt, RangeFloat and the vector helpers build on it. WeightedRandom keeps a weight
 * array and its total, and walks the weights with a float drawn from the shared generator.
 */
#include "core/random_gen.h"

#include <ctime>

namespace {

constexpr int kN = RandomGen::kStateSize;
constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

uint32_t Temper(uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

uint32_t Twist(uint32_t a, uint32_t b, uint32_t m) {
  uint32_t y = (a & kUpperMask) | (b & kLowerMask);
  return m ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

}  // namespace

RandomGen& RandomGen::Instance() {
  static RandomGen gen;
  return gen;
}

RandomGen::RandomGen() {
  Seed(static_cast<uint32_t>(std::time(nullptr)));
}

void RandomGen::Seed(uint32_t seed) {
  // Or-ing in 1 makes x odd, and an odd x times the odd 69069 stays odd, so no state word is zero.
  uint32_t x = seed | 1u;
  state_[0] = x;
  for (int i = 1; i < kN; ++i) {
    x *= 69069u;
    state_[i] = x;
  }
  next_ = 0;
  // left_ = 0 makes the first Next call regenerate before reading.
  left_ = 0;
}

void RandomGen::Regenerate() {
  int k = 0;
  for (; k < kN - kM; ++k) state_[k] = Twist(state_[k], state_[k + 1], state_[k + kM]);
  // Here k + kM passes the end, so kM - kN wraps the index back to the start of the array.
  for (; k < kN - 1; ++k) state_[k] = Twist(state_[k], state_[k + 1], state_[k + kM - kN]);
  state_[kN - 1] = Twist(state_[kN - 1], state_[0], state_[kM - 1]);
}

uint32_t RandomGen::Next() {
  // After a refill, word 0 is returned at once and 623 remain, read through next_ from index 1.
  if (--left_ < 0) {
    Regenerate();
    next_ = 1;
    left_ = kN - 1;
    return Temper(state_[0]);
  }
  return Temper(state_[next_++]);
}

int32_t RandomGen::RangeInt(int32_t a, int32_t b) {
  if (a == b) return a;
  uint32_t lo = static_cast<uint32_t>(a < b ? a : b);
  uint32_t hi = static_cast<uint32_t>(a < b ? b : a);
  // Unsigned arithmetic avoids signed overflow: for a = -1, b = 1, lo = 0xFFFFFFFF and hi = 1, so
  // span = 3 and lo + r wraps to -1, 0 or 1.
  uint32_t span = hi - lo + 1u;
  // The whole 32-bit range wraps the span to 0: every output is then already in range.
  uint32_t r = span == 0u ? Next() : Next() % span;
  return static_cast<int32_t>(lo + r);
}

float RandomGen::RangeFloat(float a, float b) {
  if (a == b) return a;
  float lo = a < b ? a : b;
  float hi = a < b ? b : a;
  // unit is in [0, 1) since Next is at most 2^32 - 1.
  double unit = static_cast<double>(Next()) * (1.0 / 4294967296.0);
  float v = static_cast<float>(lo + unit * (static_cast<double>(hi) - lo));
  // Rounding to float can land just outside the range, so the result is clamped.
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

Vec2 RandomGen::RandomVec2(float a, float b) {
  float y = RangeFloat(a, b);
  float x = RangeFloat(a, b);
  return Vec2(x, y);
}

Vec2 RandomGen::RandomVec2Between(const Vec2& min, const Vec2& max) {
  float y = RangeFloat(min.y, max.y);
  float x = RangeFloat(min.x, max.x);
  return Vec2(x, y);
}

namespace num {

WeightedRandom::WeightedRandom(uint32_t count)
    : weights_(new float[count]()), count_(count), generator_(&RandomGen::Instance()) {}

void WeightedRandom::Resize(uint32_t count) {
  weights_.reset(new float[count]());
  count_ = count;
}

void WeightedRandom::SetWeight(int index, float weight) {
  if (weights_ && index >= 0 && static_cast<uint32_t>(index) < count_) {
    weights_[index] = weight < 0.0f ? 0.0f : weight;
  }
  UpdateTotal();
}

void WeightedRandom::UpdateTotal() {
  total_ = 0.0f;
  if (!weights_) return;
  for (uint32_t i = 0; i < count_; ++i) total_ += weights_[i];
}

int WeightedRandom::Pick() {
  if (!weights_) return 0;
  // Example: weights {1, 3}, total 4, draw 2.5: 2.5 - 1 = 1.5 stays positive, 1.5 - 3 = -1.5 does
  // not, so index 1. With a total of 0 the draw is 0 and index 0 is chosen.
  float r = generator_->RangeFloat(0.0f, total_);
  for (uint32_t i = 0; i < count_; ++i) {
    r -= weights_[i];
    if (r <= 0.0f) return static_cast<int>(i);
  }
  return static_cast<int>(count_) - 1;
}

void WeightedRandom::Free() {
  weights_.reset();
}

}  // namespace num
