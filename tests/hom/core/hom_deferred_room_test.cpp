// Action lists stored for rooms that are not loaded.
#include "hom/core/hom_deferred_room.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hom_deferred_room_test {

using hom::HOMRoomChanges;

// Joins each entry's actions and item name with "|", so one vector comparison checks the order and
// both fields, and an entry without an item reads as "HIDE_ITEM|".
std::vector<std::string> Texts(const std::vector<HOMRoomChanges::Entry>& entries) {
  std::vector<std::string> out;
  for (const HOMRoomChanges::Entry& e : entries) out.push_back(e.actions + "|" + e.itemName);
  return out;
}

TEST(RoomChangesTest, EntriesAreTakenInOrderOnceMatchedWithoutCase) {
  HOMRoomChanges& changes = HOMRoomChanges::Instance();
  changes.Add("Attic", "SHOW_ITEM", "box", true);
  changes.Add("Attic", "HIDE_ITEM", "", true);
  changes.Add("", "X", "", true);       // ignored
  changes.Add("Cellar", "", "", true);  // ignored
  // Only Attic is counted, because the adds with an empty room name or empty actions leave no room
  // behind.
  EXPECT_EQ(changes.RoomCount(), 1u);
  EXPECT_EQ(Texts(changes.TakeForRoom("ATTIC", true)),
            (std::vector<std::string>{"SHOW_ITEM|box", "HIDE_ITEM|"}));
  // Consumed: a second load finds nothing.
  EXPECT_TRUE(changes.TakeForRoom("attic", true).empty());
  // Taking with true removes the room itself, so the count falls from 1 to 0.
  EXPECT_EQ(changes.RoomCount(), 0u);
}

TEST(RoomChangesTest, WithoutAppendTheNewEntryReplacesAndKeepingLeavesThem) {
  HOMRoomChanges& changes = HOMRoomChanges::Instance();
  changes.Add("Hall", "A", "", true);
  // With append false, B replaces A instead of joining it.
  changes.Add("Hall", "B", "", false);
  // Taking with false hands out B but keeps the room stored, and Find still reaches it in another
  // case.
  EXPECT_EQ(Texts(changes.TakeForRoom("hall", false)), (std::vector<std::string>{"B|"}));
  ASSERT_NE(changes.Find("HALL"), nullptr);
  EXPECT_EQ(Texts(changes.TakeForRoom("hall", true)), (std::vector<std::string>{"B|"}));
  // The second take, with true, drops the room, so Find answers null.
  EXPECT_EQ(changes.Find("hall"), nullptr);
}

}  // namespace hom_deferred_room_test
