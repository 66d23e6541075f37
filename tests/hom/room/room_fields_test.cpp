// The room's size and scroll answers, its background list, and the item list that defers
// changes made while it is walked and owns its items.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "item_fixture.h"

namespace {

using item_test::ItemTest;
using item_test::TestItem;

// The room starts at 1024 by 768, and its inverse width and aspect are derived from those numbers.
TEST_F(ItemTest, RoomTakesTheScreenSizeAndAnswersScrollingFromItsRecord) {
  hom::HOMRoom room;
  EXPECT_EQ(room.Width, 1024);
  EXPECT_EQ(room.Height, 768);
  EXPECT_FLOAT_EQ(room.InvWidth, 1.0f / 1024.0f);
  EXPECT_FLOAT_EQ(room.Aspect, 1024.0f / 768.0f);
  // A zero height leaves the earlier 768 in place, while the width takes 800.
  room.SetSize(800, 0);
  EXPECT_EQ(room.Width, 800);
  EXPECT_EQ(room.Height, 768);
  // With no Info record, scrolling is off and the threshold and speed fall back to 0.1 and 1.5.
  EXPECT_FALSE(room.IsScrollEnabled());
  EXPECT_FALSE(room.CanMouseScroll());
  EXPECT_FLOAT_EQ(room.GetScrollThreshold(), 0.1f);
  EXPECT_FLOAT_EQ(room.GetScrollSpeed(), 1.5f);

  hom::RoomInfo info;
  info.CanScroll = true;
  info.CanMouseScroll = true;
  info.ScrollSpeed = 3.0f;
  info.ScrollThreshold = 0.2f;
  // Once Info points at the record, each of the four answers comes from its fields.
  room.Info = &info;
  EXPECT_TRUE(room.IsScrollEnabled());
  EXPECT_TRUE(room.CanMouseScroll());
  EXPECT_FLOAT_EQ(room.GetScrollThreshold(), 0.2f);
  EXPECT_FLOAT_EQ(room.GetScrollSpeed(), 3.0f);
  Vec2 lower;
  Vec2 upper;
  room.GetScrollBounds(lower, upper);
  EXPECT_EQ(upper.x, 1.0f);
}

TEST_F(ItemTest, RoomBackgroundsAreChosenModuloTheirCount) {
  hom::HOMRoom room;
  EXPECT_EQ(room.GetSelectedBackground(), nullptr);
  int a = 0;
  int b = 0;
  auto* sa = reinterpret_cast<background::BGScene*>(&a);
  auto* sb = reinterpret_cast<background::BGScene*>(&b);
  room.Backgrounds = {sa, sb, sa};
  // The index is taken modulo the count: 4 mod 3 = 1, which picks sb.
  room.SelectedBackground = 4;
  EXPECT_EQ(room.GetSelectedBackground(), sb);
  // Every occurrence of sa goes, the first and the third entry, and only sb is left.
  room.RemoveBackground(sa);
  EXPECT_EQ(room.Backgrounds, std::vector<background::BGScene*>{sb});
}

TEST_F(ItemTest, ItemListDefersChangesWhileWalked) {
  hom::HOMRoom room;
  auto& reg = hom::HOMItemRegistry::Instance();
  hom::HOMItemList& list = room.Items;
  auto* first = new TestItem(&room);
  auto* second = new TestItem(&room);
  list.AddToItemList(first);
  list.AddToItemList(second);

  // Between BeginIteration and EndIteration, adds and removals are queued rather than applied.
  list.BeginIteration();
  auto* added = new TestItem(&room);
  list.AddToItemList(added);
  EXPECT_TRUE(list.Remove(first, true));
  EXPECT_EQ(list.Size(), 2u);  // both wait for the end of the walk
  EXPECT_TRUE(reg.IsLive(first));
  // EndIteration applies the queue in order: first is dropped and, removed with delete, no longer
  // live, and added follows second.
  list.EndIteration();
  EXPECT_EQ(list.Items(), (std::vector<hom::HOMItem*>{second, added}));
  EXPECT_FALSE(reg.IsLive(first));

  // Removing without delete hands the item back; unknown items are refused.
  EXPECT_TRUE(list.Remove(second, false));
  EXPECT_FALSE(list.Remove(second, false));
  EXPECT_FALSE(list.Remove(nullptr, true));
  size_t index = 9;
  // Contains writes the position it found; added is the only entry left, at index 0.
  EXPECT_TRUE(list.Contains(added, &index));
  EXPECT_EQ(index, 0u);
  delete second;

  // The room deletes what its lists hold.
  room.SetAside.AddToItemList(new TestItem(&room));
  // Two items are live: added in Items and the new one in SetAside.
  EXPECT_EQ(reg.GetLiveItems().size(), 2u);
}

TEST_F(ItemTest, DestroyedRoomLeavesNoLiveItemsAndForgetsTheHoveredOne) {
  auto& reg = hom::HOMItemRegistry::Instance();
  {
    hom::HOMRoom room;
    auto* item = new TestItem(&room);
    room.Items.AddToItemList(item);
    // Removing the hovered item also clears HoveredItem, so the room keeps no pointer to a deleted
    // item.
    room.HoveredItem = item;
    room.Items.Remove(item, true);
    EXPECT_EQ(room.HoveredItem, nullptr);
    room.Items.AddToItemList(new TestItem(&room));
  }
  // Leaving the scope destroys the room, and the item still in its list is gone from the registry.
  EXPECT_TRUE(reg.GetLiveItems().empty());
}

}  // namespace
