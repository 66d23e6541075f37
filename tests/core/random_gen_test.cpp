/*
 * Checks RandomGen's raw output against an independent MT19937 with the same seeding, then checks
 * the draws built on it: integer and float ranges, the vector helpers and WeightedRandom picks.
 * Each test builds a generator through Seeded and replays the same seed through ReferenceMT, so
 * every expected value is worked out from reference outputs in the same order. Bounds that are
 * equal return without drawing, and the following draw is compared to confirm that. The
 * WeightedRandom test seeds the shared Instance before picking.
 */
#include "core/random_gen.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <vector>

namespace {

// A separate, textbook-shaped MT19937 (block generation with the mag01 table) with the engine's
// seeding: x = seed | 1, then x *= 69069 for each following word.
class ReferenceMT {
 public:
  // Forcing bit 0 makes seeds that differ only in that bit produce the same state, for example
  // 1000 and 1001. Each following word is the previous one times 69069, wrapping modulo 2^32.
  // Setting mti_ to 624 makes the first Next regenerate the block.
  explicit ReferenceMT(uint32_t seed) {
    uint32_t x = seed | 1u;
    for (int i = 0; i < 624; ++i) {
      mt_[i] = x;
      x *= 69069u;
    }
    mti_ = 624;
  }

  // Once all 624 words have been used, all of them are rebuilt in one pass, and each call then
  // tempers the next word.
  uint32_t Next() {
    // Indexing by y's low bit XORs in the twist constant only when that bit is 1.
    static const uint32_t mag01[2] = {0x0u, 0x9908B0DFu};
    if (mti_ >= 624) {
      int kk;
      uint32_t y;
      // The first loop reads mt_[kk + 397] inside the array. The second loop wraps back by 624,
      // and the last word pairs with mt_[0] and mt_[396].
      for (kk = 0; kk < 624 - 397; kk++) {
        // Joins the top bit of word kk with the low 31 bits of the word after it.
        y = (mt_[kk] & 0x80000000u) | (mt_[kk + 1] & 0x7FFFFFFFu);
        mt_[kk] = mt_[kk + 397] ^ (y >> 1) ^ mag01[y & 0x1u];
      }
      for (; kk < 623; kk++) {
        y = (mt_[kk] & 0x80000000u) | (mt_[kk + 1] & 0x7FFFFFFFu);
        mt_[kk] = mt_[kk + (397 - 624)] ^ (y >> 1) ^ mag01[y & 0x1u];
      }
      y = (mt_[623] & 0x80000000u) | (mt_[0] & 0x7FFFFFFFu);
      mt_[623] = mt_[396] ^ (y >> 1) ^ mag01[y & 0x1u];
      mti_ = 0;
    }
    uint32_t y = mt_[mti_++];
    // The standard tempering shifts and masks, applied to each word that is handed out.
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= (y >> 18);
    return y;
  }

 private:
  // The 624-word state, rebuilt in place on each regeneration.
  uint32_t mt_[624];
  // Index of the next word to hand out; 624 means the block must be rebuilt first.
  int mti_;
};

RandomGen Seeded(uint32_t seed) {
  RandomGen g;
  g.Seed(seed);
  return g;
}

// 2000 outputs cross the block boundaries at 624, 1248 and 1872, so three regenerations are
// compared. Seeds 0 and all-ones cover the edges of the low-bit forcing.
TEST(RandomGenTest, MatchesReferenceAcrossRegenerations) {
  for (uint32_t seed : {4357u, 0u, 1u, 12345u, 0xFFFFFFFFu}) {
    RandomGen g = Seeded(seed);
    ReferenceMT ref(seed);
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(g.Next(), ref.Next()) << "seed " << seed << " output " << i;
    }
  }
}

// 1000 and 1001 give the same stream, while 1002 differs in more than the low bit and gives a
// different first output.
TEST(RandomGenTest, LowSeedBitIsForced) {
  RandomGen even = Seeded(1000);
  RandomGen odd = Seeded(1001);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(even.Next(), odd.Next());
  RandomGen other = Seeded(1002);
  EXPECT_NE(Seeded(1000).Next(), other.Next());
}

// The default constructor is expected to seed from time(nullptr). If the second changes between
// the two reads, the seed is unknown and the test skips. Instance returns the same object on every
// call.
TEST(RandomGenTest, ConstructorSeedsFromTheClock) {
  time_t before = std::time(nullptr);
  RandomGen g;
  time_t after = std::time(nullptr);
  if (before != after) GTEST_SKIP() << "the second changed while constructing";
  RandomGen expected = Seeded(static_cast<uint32_t>(before));
  EXPECT_EQ(g.Next(), expected.Next());
  EXPECT_EQ(&RandomGen::Instance(), &RandomGen::Instance());
}

TEST(RandomGenTest, RangeInt) {
  // Equal bounds return without drawing.
  RandomGen g = Seeded(77);
  // Equal bounds return at once, so the next raw draw still matches the first reference output.
  EXPECT_EQ(g.RangeInt(5, 5), 5);
  ReferenceMT ref(77);
  EXPECT_EQ(g.Next(), ref.Next());

  struct Case {
    int32_t a, b;
  } cases[] = {{3, 9}, {9, 3}, {-10, 20}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 1, INT_MAX}, {-1, 0}};
  for (const Case& c : cases) {
    RandomGen r = Seeded(99);
    ReferenceMT rr(99);
    // RangeInt accepts its bounds in either order, so the expected value is built from the smaller
    // and larger bound.
    int32_t lo = c.a < c.b ? c.a : c.b;
    int32_t hi = c.a < c.b ? c.b : c.a;
    // The span is worked out in unsigned arithmetic so hi - lo + 1 cannot overflow: 3..9 gives 7,
    // INT_MIN..INT_MIN+2 gives 3, and -1..0 gives 2.
    uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
    for (int i = 0; i < 200; ++i) {
      int32_t v = r.RangeInt(c.a, c.b);
      // Expected value is lo plus the draw modulo span, wrapped back to signed. For 3..9 that is 3
      // plus 0..6.
      int32_t want = static_cast<int32_t>(static_cast<uint32_t>(lo) + rr.Next() % span);
      ASSERT_EQ(v, want) << c.a << ".." << c.b;
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }

  // The whole 32-bit range: every output is in range, so the draw is used as it is.
  RandomGen full = Seeded(5);
  ReferenceMT fullRef(5);
  for (int i = 0; i < 100; ++i) {
    // For the full range the span would be 2^32, which is 0 in 32 bits. The draw is instead offset
    // by 0x80000000, so a draw of 0 maps to INT_MIN.
    int32_t want = static_cast<int32_t>(0x80000000u + fullRef.Next());
    ASSERT_EQ(full.RangeInt(INT_MIN, INT_MAX), want);
  }

  RandomGen coin = Seeded(2024);
  int ones = 0;
  // A rough balance check: 10000 coin flips must land within 300 of 5000.
  for (int i = 0; i < 10000; ++i) ones += coin.RangeInt(0, 1);
  EXPECT_GT(ones, 4700);
  EXPECT_LT(ones, 5300);
}

TEST(RandomGenTest, RangeFloat) {
  RandomGen g = Seeded(31);
  // As with RangeInt, equal bounds draw nothing.
  EXPECT_EQ(g.RangeFloat(1.0f, 1.0f), 1.0f);
  ReferenceMT ref(31);
  EXPECT_EQ(g.Next(), ref.Next());  // nothing was drawn

  RandomGen r = Seeded(8);
  ReferenceMT rr(8);
  for (int i = 0; i < 1000; ++i) {
    // Reversed bounds are swapped. The value is lo + unit * (hi - lo), where unit is the draw
    // divided by 2^32, in [0, 1), worked out in double and then rounded to float.
    float v = r.RangeFloat(2.0f, 1.0f);
    double unit = rr.Next() * (1.0 / 4294967296.0);
    ASSERT_EQ(v, static_cast<float>(1.0 + unit * 1.0));
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 2.0f);
  }
  // Rounding up to hi is allowed but never beyond it.
  RandomGen tight = Seeded(3);
  // The span here is only a float step or so wide, so the rounding to float can land on hi.
  for (int i = 0; i < 1000; ++i) {
    float v = tight.RangeFloat(1.0f, 1.0000001f);
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 1.0000001f);
  }
}

// RandomVec2 draws y before x. A second generator with the same seed replays the two RangeFloat
// calls in that order.
TEST(RandomGenTest, VectorsDrawYFirst) {
  RandomGen a = Seeded(11);
  RandomGen b = Seeded(11);
  Vec2 v = a.RandomVec2(-1.0f, 1.0f);
  float y = b.RangeFloat(-1.0f, 1.0f);
  float x = b.RangeFloat(-1.0f, 1.0f);
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);

  // RandomVec2Between uses per-axis bounds: y from 10..20 and x from 0..1, again y first.
  Vec2 w = a.RandomVec2Between(Vec2(0.0f, 10.0f), Vec2(1.0f, 20.0f));
  float wy = b.RangeFloat(10.0f, 20.0f);
  float wx = b.RangeFloat(0.0f, 1.0f);
  EXPECT_EQ(w.x, wx);
  EXPECT_EQ(w.y, wy);
}

TEST(WeightedRandomTest, Picks) {
  RandomGen::Instance().Seed(42);

  // Weights that are never set count as zero, so only index 2 can be picked.
  num::WeightedRandom zeroFirst(3);
  zeroFirst.SetWeight(2, 5.0f);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(zeroFirst.Pick(), 2);

  num::WeightedRandom even(2);
  even.SetWeight(0, 1.0f);
  even.SetWeight(1, 1.0f);
  int counts[2] = {0, 0};
  for (int i = 0; i < 10000; ++i) ++counts[even.Pick()];
  EXPECT_GT(counts[0], 4700);
  EXPECT_GT(counts[1], 4700);

  // Negative weights count as 0; out-of-range indices store nothing.
  num::WeightedRandom neg(2);
  neg.SetWeight(0, -3.0f);
  neg.SetWeight(1, 2.0f);
  neg.SetWeight(7, 100.0f);
  neg.SetWeight(-1, 100.0f);
  // Only index 1 counts toward the total: the negative weight becomes 0, and indices 7 and -1 were
  // dropped.
  EXPECT_FLOAT_EQ(neg.GetTotal(), 2.0f);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(neg.Pick(), 1);

  num::WeightedRandom allZero(4);
  // With every weight zero, Pick returns 0, both before and after Free.
  EXPECT_EQ(allZero.Pick(), 0);
  allZero.Free();
  EXPECT_EQ(allZero.Pick(), 0);

  num::WeightedRandom empty(2);
  empty.SetWeight(0, 1.0f);
  empty.Resize(0);
  empty.UpdateTotal();
  // After Resize(0) and UpdateTotal there is nothing to pick, and Pick returns -1.
  EXPECT_EQ(empty.Pick(), -1);
}

}  // namespace
