// The asset list: one look per room at its items' records, missing pictures and cutscene
// files, and item names that do not carry the room's file name.
#include "hom/room/hom_asset_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data.h"
#include "hom/data/hom_data_items.h"
#include "room_fixture.h"

namespace {

using hom::HOMAssetList;

// Reports the type name it was built with, so a test item can pass as a sprite, video or cutscene
// item for the list.
class KindItem : public item_test::TestItem {
 public:
  KindItem(hom::HOMRoom* room, std::string kind) : TestItem(room), kind_(std::move(kind)) {}
  std::string GetTypeName() const override { return kind_; }

 private:
  std::string kind_;
};

class AssetListTest : public room_test::RoomTest {
 protected:
  // Items and rooms are written, then the data tables are reset so they read these files. The list
  // is a singleton and is cleared so it starts empty.
  AssetListTest() {
    std::filesystem::create_directories(dir_.File("cutscenes"));
    std::filesystem::create_directories(dir_.File("img"));
    Items(
        "{ Name = 'hall_cup', AddInventory = 'cup' }, { Name = 'stray' },"
        "{ Name = 'hall_tv' }, { Name = 'hall_radio' }, { Name = 'hall_lamp' }");
    Rooms("{ Name = 'hall', File = 'rooms/hall.lua' }");
    hom::ResetDataTables();
    HOMAssetList::Instance().Clear();
  }
  // The items go first, then the singleton list and the tables are emptied again, so the next test
  // starts clean.
  ~AssetListTest() override {
    items_.clear();
    HOMAssetList::Instance().Clear();
    hom::ResetDataTables();
  }
  hom::HOMItem* Add(const std::string& name, const std::string& kind,
                    const std::string& customData) {
    // The item has no room; its custom data is the picture path or cutscene name the list checks.
    items_.push_back(std::make_unique<KindItem>(nullptr, kind));
    items_.back()->Init(name, customData, 0, 0, 10, 10, 0, "");
    return items_.back().get();
  }
  std::vector<hom::HOMItem*> List() const {
    std::vector<hom::HOMItem*> out;
    for (const auto& i : items_) out.push_back(i.get());
    return out;
  }
  std::vector<std::pair<int32_t, std::string>> Entries() const {
    std::vector<std::pair<int32_t, std::string>> out;
    for (const auto& e : HOMAssetList::Instance().Entries()) out.emplace_back(e->kind, e->text);
    return out;
  }

  std::vector<std::unique_ptr<KindItem>> items_;
};

TEST_F(AssetListTest, RoomIsCollectedOnceWithKindsTwoThreeAndSix) {
  dir_.Write("img/cup.png", "x");
  dir_.Write("cutscenes/tv_show.lua", "");
  // hall_cup's picture exists and its name carries "hall", so it adds no entry. stray adds two:
  // kind 2 for the missing picture and kind 6 for the name.
  Add("hall_cup", "sprite", "img/cup.png");     // picture there, name carries "hall"
  Add("stray", "sprite", "img/stray.png");      // picture missing, name lacks "hall"
  Add("hall_tv", "video", "tv_show");           // file there
  // The upper-case type still counts as video: radio_show is looked up as
  // cutscenes/radio_show.lua, and because it is missing it is a kind 3 entry.
  Add("hall_radio", "VIDEO", "radio_show");     // file missing
  Add("hall_lamp", "cutscene", "");             // the name stands in for the custom data
  Add("no_record", "sprite", "img/none.png");   // no record: skipped
  const hom::RoomInfo* hall = hom::RoomData::Instance().Find("hall");
  ASSERT_NE(hall, nullptr);
  HOMAssetList& list = HOMAssetList::Instance();
  EXPECT_TRUE(list.CollectRoomAssets(hall, List()));
  const std::vector<std::pair<int32_t, std::string>> want = {
      {2, "Item: stray Sprite: img/stray.png"},
      {6, "Item stray in the room hall"},
      {3, "Item: hall_radio FileName: cutscenes/radio_show.lua"},
      {3, "Item: hall_lamp FileName: cutscenes/hall_lamp.lua"},
  };
  EXPECT_EQ(Entries(), want);
  // Only hall_cup's record sets AddInventory, so "cup" is the one inventory name.
  EXPECT_EQ(list.InventoryNames(), std::vector<std::string>{"cup"});
  EXPECT_TRUE(list.HasItemRecord("HALL_CUP")) << "records are kept by name, any case";
  EXPECT_FALSE(list.HasItemRecord("no_record"));

  // A room already collected returns true but adds nothing; a null room also returns true.
  EXPECT_TRUE(list.CollectRoomAssets(hall, List()));
  EXPECT_EQ(Entries().size(), want.size()) << "a room is collected once a run";
  EXPECT_TRUE(list.CollectRoomAssets(nullptr, List()));
}

TEST_F(AssetListTest, AddIsAKindFourNote) {
  HOMAssetList::Instance().Add("demo has no valid tripeaks layout in custom data");
  EXPECT_EQ(Entries(), (std::vector<std::pair<int32_t, std::string>>{
                           {4, "demo has no valid tripeaks layout in custom data"}}));
}

TEST_F(AssetListTest, RoomLoadCollectsOnlyWithTheSwitchOn) {
  dir_.Write("rooms/hall.lua", "Info = { Width = 1024, Height = 768 } Layers = {}");
  {
    hom::HOMRoom room;
    // Without the switch, loading the room collects nothing.
    ASSERT_TRUE(room.Load("hall"));
  }
  EXPECT_FALSE(HOMAssetList::Instance().HasRoom("hall"));
  hom::AssetCheckSwitch() = true;
  {
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("hall"));
  }
  // The switch is turned off again so later tests load rooms without collecting.
  hom::AssetCheckSwitch() = false;
  EXPECT_TRUE(HOMAssetList::Instance().HasRoom("hall"));
}

// The room's own picture items, made by the item factory, are the sprite kind the list
// looks at.
TEST_F(AssetListTest, ALoadedRoomsPictureItemsAreChecked) {
  dir_.Write("img/cup.png", "x");
  dir_.Write("rooms/hall.lua",
             "Info = { Width = 1024, Height = 768 } Layers = {"
             " { Name = 'hall_cup', Image = 'img/cup.png' },"
             " { Name = 'stray', Image = 'img/stray.png' } }");
  hom::AssetCheckSwitch() = true;
  {
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("hall"));
    ASSERT_NE(room.FindItem("stray"), nullptr);
    EXPECT_EQ(room.FindItem("stray")->GetTypeName(), "sprite");
  }
  hom::AssetCheckSwitch() = false;
  const std::vector<std::pair<int32_t, std::string>> want = {
      {2, "Item: stray Sprite: img/stray.png"},
      {6, "Item stray in the room hall"},
  };
  // Loaded from its layers, hall_cup has its picture and carries the room name, so only stray's
  // two entries appear.
  EXPECT_EQ(Entries(), want);
}

}  // namespace
