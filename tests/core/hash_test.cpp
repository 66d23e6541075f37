#include <gtest/gtest.h>

#include "core/hash.h"

TEST(HashTest, KnownValues) {
  EXPECT_EQ(HashName(""), 17u);
  EXPECT_EQ(HashName("", true), 17u);
  EXPECT_EQ(HashName("abc"), 0x2655C4D3u);
  EXPECT_EQ(HashName("abc", true), 0x3637BCF3u);
  EXPECT_EQ(HashName("ABC"), 0x3637BCF3u);
  EXPECT_EQ(HashName("ABC", true), 0x3637BCF3u);
  EXPECT_EQ(HashBytes("abc", 3), 0x2655C4D3u);
}
