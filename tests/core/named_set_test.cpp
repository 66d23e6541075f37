/*
 * Tests NamedTSet with signed 64-bit keys. Iteration runs in ascending signed order, with the
 * minimum key first. Remove deletes an owned value only when its flag is set; otherwise it lets go
 * of the value. A kBorrowed set never deletes, and a second Insert with the same key returns
 * false.
 */
#include "core/named_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Counts its own destruction through a shared counter, so the test can tell which Remove calls
// deleted the value.
struct Tracked {
  explicit Tracked(int* d) : deaths(d) {}
  ~Tracked() { ++*deaths; }
  int* deaths;
};

}  // namespace

TEST(NamedTSetTest, SignedKeysOrderAndRemove) {
  int deaths = 0;
  num::NamedTSet<int64_t, Tracked*> owned;
  const int64_t keys[] = {7, std::numeric_limits<int64_t>::min(), -1, 0};
  for (int64_t k : keys) EXPECT_TRUE(owned.Insert(k, std::make_unique<Tracked>(&deaths)));
  std::vector<int64_t> order;
  for (const auto& kv : owned) order.push_back(kv.first);
  EXPECT_EQ(order, (std::vector<int64_t>{std::numeric_limits<int64_t>::min(), -1, 0, 7}));

  owned.Remove(42, true);  // absent: nothing
  EXPECT_EQ(owned.Size(), 4u);
  owned.Remove(-1, true);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(owned.Find(-1), nullptr);

  // Without the delete flag the value is let go, not deleted.
  Tracked* kept = owned.Find(7);
  owned.Remove(7, false);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(owned.Find(7), nullptr);
  // Removal without the flag left the object to the caller, so the test frees it itself.
  delete kept;
  EXPECT_EQ(deaths, 2);

  // A borrowing set never deletes, whatever the flag.
  Tracked outside(&deaths);
  num::NamedTSet<int64_t, Tracked*, num::Holding::kBorrowed> borrowed;
  EXPECT_TRUE(borrowed.Insert(3, &outside));
  EXPECT_FALSE(borrowed.Insert(3, &outside));
  borrowed.Remove(3, true);
  EXPECT_EQ(borrowed.Size(), 0u);
  EXPECT_EQ(deaths, 2);
}
