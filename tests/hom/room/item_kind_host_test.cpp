// The demo room host makes items from custom-data texts and keeps them in layer order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/demo_room_state.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/item_fixture.h"

namespace {

class ItemKindHostTest : public item_test::ItemTest {
 protected:
  ItemKindHostTest() {
    Items("{ Name = 'lamp', IsVisible = true, IsActive = true, IsGlowing = true }");
    std::filesystem::create_directories(dir_.File("rooms"));
  }
};

TEST_F(ItemKindHostTest, ItemsComeInLayerOrder) {
  dir_.Write(CucDemoRoomState::kItemFile,
             "HostItems = {\n"
             "  { Data = 'cup[sprite:cup.png]', X = 0, Y = 0, W = 64, H = 64, Layer = 4 },\n"
             "  { Data = 'table.png', X = 0, Y = 0, W = 512, H = 128, Layer = 2 },\n"
             "  { Data = 'lamp[sprite:lamp.png]', X = 100, Y = 100, W = 128, H = 128,\n"
             "    Layer = 5 },\n"
             "  { Data = 'bell.png', X = 0, Y = 0, W = 64, H = 64, Layer = 2 },\n"
             "  'not a table',\n"
             "}\n");
  CucDemoRoomState host(nullptr);
  ASSERT_TRUE(host.BuildRoom());
  const std::vector<hom::HOMItem*>& items = host.GetRoom()->Items.Items();
  std::vector<std::string> names;
  for (const hom::HOMItem* item : items) names.push_back(item->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"table.png", "bell.png", "cup", "lamp"}));
  EXPECT_EQ(items[3]->GetExtra(), "lamp.png");
  EXPECT_TRUE(items[3]->IsGlowOnHover());  // from its record
  host.ClearRoom();
  EXPECT_EQ(host.GetRoom(), nullptr);
}

TEST_F(ItemKindHostTest, AMissingItemFileGivesAnEmptyRoom) {
  CucDemoRoomState host(nullptr);
  EXPECT_FALSE(host.BuildRoom());
  ASSERT_NE(host.GetRoom(), nullptr);
  EXPECT_EQ(host.GetRoom()->Items.Size(), 0u);
}

}  // namespace
