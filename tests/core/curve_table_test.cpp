/*
 * Tests CurveTable. AddPoint takes a value and a key (the key is clamped below at 0), points may
 * come in any order, and Build samples them into a table. Lookup interpolates between neighbouring
 * points and clamps keys outside 0..1 to the end samples; 1.0 returns the last sample.
 */
#include "core/curve_table.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveTableTest, SamplesAndLookup) {
  math::CurveTable curve;
  curve.AddPoint(0.0f, -1.0f);  // key clamped to 0
  curve.AddPoint(255.0f, 1.0f);
  curve.AddPoint(100.0f, 0.5f);
  curve.Build();
  EXPECT_EQ(curve.Lookup(0.0f), 0.0f);
  EXPECT_EQ(curve.Lookup(-0.5f), 0.0f);
  EXPECT_NEAR(curve.Lookup(0.25f), 50.0f, 1e-4f);
  EXPECT_EQ(curve.Lookup(0.5f), 100.0f);  // the later pair owns the shared sample
  EXPECT_NEAR(curve.Lookup(0.75f), 100.0f + 155.0f * 64 / 127, 1e-3f);
  EXPECT_EQ(curve.Lookup(1.0f), curve.Lookup(255.0f / 256));
  EXPECT_EQ(curve.Lookup(2.0f), 255.0f);

  math::CurveTable single;
  single.AddPoint(5.0f, 0.3f);
  single.Build();
  for (float t : {-1.0f, 0.0f, 0.3f, 0.99f, 3.0f}) EXPECT_EQ(single.Lookup(t), 5.0f);

  // When keys are equal the later point wins. After Clear, building an empty table makes every
  // lookup 0.
  math::CurveTable sameKey;
  sameKey.AddPoint(1.0f, 0.4f);
  sameKey.AddPoint(7.0f, 0.4f);
  sameKey.Build();
  EXPECT_EQ(sameKey.Lookup(0.0f), 7.0f);
  EXPECT_EQ(sameKey.Lookup(1.0f), 7.0f);

  sameKey.Clear();
  sameKey.Build();
  EXPECT_EQ(sameKey.Lookup(0.5f), 0.0f);
}

}  // namespace
