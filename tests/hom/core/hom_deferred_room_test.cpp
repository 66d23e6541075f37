// Action lists stored for rooms that are not loaded.
#include "hom/core/hom_deferred_room.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/core/hom_action.h"

namespace {

using hom::HOMRoomChanges;

std::vector<std::string>* g_deferredRuns = nullptr;

void RecordRoomRun(hom::HOMRoom*, const std::string& list, bool defer, const std::string& item) {
  g_deferredRuns->push_back(list + "|" + item + (defer ? "|deferred" : "|now"));
}

class RoomChangesTest : public ::testing::Test {
 protected:
  RoomChangesTest() {
    g_deferredRuns = &runs_;
    hom::ActionLookups lookups;
    lookups.runRoomActions = &RecordRoomRun;
    hom::SetActionLookups(lookups);
  }
  ~RoomChangesTest() override { g_deferredRuns = nullptr; }

  std::vector<std::string> runs_;
  hom::HOMRoom* const room_ = reinterpret_cast<hom::HOMRoom*>(0x3000);
};

TEST_F(RoomChangesTest, EntriesRunDeferredInOrderOnceMatchedWithoutCase) {
  HOMRoomChanges& changes = HOMRoomChanges::Instance();
  changes.Add("Attic", "SHOW_ITEM", "box", true);
  changes.Add("Attic", "HIDE_ITEM", "", true);
  changes.Add("", "X", "", true);       // ignored
  changes.Add("Cellar", "", "", true);  // ignored
  EXPECT_EQ(changes.RoomCount(), 1u);
  EXPECT_TRUE(changes.RunForRoom("ATTIC", room_, true));
  EXPECT_EQ(runs_, (std::vector<std::string>{"SHOW_ITEM|box|deferred", "HIDE_ITEM||deferred"}));
  // Consumed: a second load runs nothing.
  EXPECT_FALSE(changes.RunForRoom("attic", room_, true));
  EXPECT_EQ(runs_.size(), 2u);
}

TEST_F(RoomChangesTest, WithoutAppendTheNewEntryReplacesAndKeepingLeavesThem) {
  HOMRoomChanges& changes = HOMRoomChanges::Instance();
  changes.Add("Hall", "A", "", true);
  changes.Add("Hall", "B", "", false);
  EXPECT_TRUE(changes.RunForRoom("hall", room_, false));
  EXPECT_EQ(runs_, (std::vector<std::string>{"B||deferred"}));
  ASSERT_NE(changes.Find("HALL"), nullptr);
  // Without a room nothing runs, but the entry is still taken when asked.
  EXPECT_TRUE(changes.RunForRoom("hall", nullptr, true));
  EXPECT_EQ(runs_.size(), 1u);
  EXPECT_EQ(changes.Find("hall"), nullptr);
}

}  // namespace
