// The engine's pseudo-random generator: a Mersenne Twister (MT19937) with a multiplicative
// seeding of its own, plus ranged helpers, and a weighted index picker over the shared one.
#pragma once

#include <cstdint>
#include <memory>

#include "core/math_vector.h"

class RandomGen {
 public:
  static constexpr int kStateSize = 624;

  // The shared generator, created and seeded from the time on first use.
  static RandomGen& Instance();

  // Seeded with the calendar time in whole seconds: two generators made within the same
  // second produce the same sequence.
  RandomGen();

  // x = seed | 1, then each following state word is x *= 69069 (not the reference seeding).
  void Seed(uint32_t seed);
  uint32_t Next();

  // In the closed range between a and b (either order); a == b returns a without drawing.
  int32_t RangeInt(int32_t a, int32_t b);
  float RangeFloat(float a, float b);
  // Both components from RangeFloat; y is drawn before x.
  Vec2 RandomVec2(float a, float b);
  Vec2 RandomVec2Between(const Vec2& min, const Vec2& max);

 private:
  void Regenerate();

  uint32_t state_[kStateSize];
  int next_ = 0;
  int left_ = 0;
};

namespace num {

// Picks an index with probability proportional to its weight, drawing from the shared
// generator.
class WeightedRandom {
 public:
  explicit WeightedRandom(uint32_t count);

  // count entries of weight 0; the total stays as it was until the next SetWeight/UpdateTotal.
  void Resize(uint32_t count);
  // A negative weight is stored as 0; an index out of range stores nothing. The total is
  // recomputed in every case.
  void SetWeight(int index, float weight);
  void UpdateTotal();
  // The first index at which the draw minus the weights so far is no longer positive; 0
  // without weights, count - 1 when the draw outlasts them.
  int Pick();
  // Frees the weights; the count stays and Pick returns 0.
  void Free();

  float GetTotal() const { return total_; }
  uint32_t GetCount() const { return count_; }

 private:
  float total_ = 0.0f;
  std::unique_ptr<float[]> weights_;
  uint32_t count_ = 0;
  RandomGen* generator_;
};

}  // namespace num
