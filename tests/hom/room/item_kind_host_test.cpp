// The demo room host runs the demo room from the room pool, its items in layer order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/demo_room_state.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "hom/room/item_fixture.h"

namespace {

class ItemKindHostTest : public item_test::ItemTest {
 protected:
  // The record makes "lamp" glow on hover. The empty rooms folder receives each test's room
  // layout.
  ItemKindHostTest() {
    Items("{ Name = 'lamp', IsVisible = true, IsActive = true, IsGlowing = true }");
    std::filesystem::create_directories(dir_.File("rooms"));
  }
};

// room.lua names the room and its layout file. The layout holds three item records and one
// non-table entry, which gives no item.
TEST_F(ItemKindHostTest, ItemsComeInLayerOrder) {
  dir_.Write("infos/room.lua", "Room = {{ Name = 'demo_room', File = 'rooms/demo_room.lua' }}");
  dir_.Write("rooms/demo_room.lua",
             "Layers = {\n"
             "  { Name = 'cup[sprite:cup.png]', Width = 64, Height = 64, LayerID = 4 },\n"
             "  { Name = 'table.png', Width = 512, Height = 128, LayerID = 6 },\n"
             "  { Name = 'lamp[sprite:lamp.png]', X = 100, Y = 100, Width = 128,\n"
             "    Height = 128, LayerID = 2 },\n"
             "  'not a table',\n"
             "}\n");
  CucDemoRoomState host(nullptr);
  ASSERT_TRUE(host.BuildRoom());
  hom::HOMRoom* room = host.GetRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(hom::HOMRoomPool::Instance().HasRoom(room));
  const std::vector<hom::HOMItem*>& items = room->Items.Items();
  std::vector<std::string> names;
  for (const hom::HOMItem* item : items) names.push_back(item->GetName());
  // The greatest layer lies furthest back and comes first.
  EXPECT_EQ(names, (std::vector<std::string>{"table.png", "cup", "lamp"}));
  EXPECT_EQ(items[2]->GetExtra(), "lamp.png");
  EXPECT_TRUE(items[2]->IsGlowOnHover());  // from its record
  // ClearRoom gives the room back to the pool and drops the host's pointer to it.
  host.ClearRoom();
  EXPECT_EQ(host.GetRoom(), nullptr);
  EXPECT_FALSE(hom::HOMRoomPool::Instance().HasRoom(room));
}

// No room.lua is written, so BuildRoom fails and leaves the pool with no entries.
TEST_F(ItemKindHostTest, AMissingRoomGivesTheRoomBack) {
  CucDemoRoomState host(nullptr);
  EXPECT_FALSE(host.BuildRoom());
  EXPECT_EQ(host.GetRoom(), nullptr);
  EXPECT_TRUE(hom::HOMRoomPool::Instance().GetEntries().empty());
}

}  // namespace
