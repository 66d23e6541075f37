// The room picture cache's ageing and the water table and water surface without a device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random_gen.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_cache.h"
#include "hom/room/hom_room_pool.h"
#include "hom/room/hom_room_water.h"
#include "room_fixture.h"

namespace {

using room_test::RoomTest;

// Collects each picture name the asset cache hands to its unload function, in the order they come.
std::vector<std::string>& Unloaded() {
  static std::vector<std::string> names;
  return names;
}

void KeepUnloaded(const std::string& picture) {
  Unloaded().push_back(picture);
}

// Fixture with five managed rooms and one marked UnmanagedAssets, all loading the same empty room
// file. The cache's unload function is replaced by the recorder above.
class RoomCacheTest : public RoomTest {
 protected:
  RoomCacheTest() {
    Unloaded().clear();
    hom::HOMRoomAssets::Instance().SetUnloadFunction(&KeepUnloaded);
    Rooms(R"({Name = 'a', File = 'rooms/x.lua'}, {Name = 'b', File = 'rooms/x.lua'},
             {Name = 'c', File = 'rooms/x.lua'}, {Name = 'd', File = 'rooms/x.lua'},
             {Name = 'e', File = 'rooms/x.lua'},
             {Name = 'u', File = 'rooms/x.lua', UnmanagedAssets = true})");
    dir_.Write("rooms/x.lua", "");
  }

  // Loads the room in a pooled object, lists its pictures and gives it back.
  void Visit(const std::string& name, const std::vector<std::string>& pictures) {
    hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
    hom::HOMRoom* room = pool.Allocate(nullptr);
    hom::HOMRoomAssets& assets = hom::HOMRoomAssets::Instance();
    // Pictures are listed while the room loads; the load's collection runs last.
    assets.OnRoomLoad(&Named(name));
    // Only "keep.png" is passed as kept, so it outlives its room's ageing.
    for (const std::string& p : pictures) assets.AddAsset(p, &Named(name), p == "keep.png");
    ASSERT_TRUE(room->Load(name));
    pool.Free(room);
  }
  // Reuses one probe room for every name and unloads it first. A reference returned earlier then
  // refers to the newest name.
  hom::HOMRoom& Named(const std::string& name) {
    probe_.Unload();
    probe_.Info = hom::RoomData::Instance().Find(name);
    probe_.Name = name;
    return probe_;
  }

  hom::HOMRoom probe_;
};

// Age counts later loads of other rooms: after b, c and d, room a is at 3. Loading e brings it to
// 4, the age limit, so a's entry goes and a.png is unloaded. shared.png, listed again by e, and
// keep.png both stay.
TEST_F(RoomCacheTest, PicturesOfARoomLeftFourLoadsAgoAreFreedUnlessSharedOrKept) {
  hom::HOMRoomAssets& assets = hom::HOMRoomAssets::Instance();
  Visit("a", {"a.png", "shared.png", "keep.png"});
  Visit("b", {});
  Visit("c", {});
  Visit("d", {});
  EXPECT_TRUE(Unloaded().empty());
  EXPECT_EQ(assets.Find("a")->age, 3u);
  Visit("e", {"shared.png"});
  EXPECT_EQ(Unloaded(), std::vector<std::string>{"a.png"});
  EXPECT_EQ(assets.Find("a"), nullptr);
  EXPECT_EQ(assets.Find("e")->age, 0u);

  // Loading a room again renews its age.
  Visit("b", {});
  EXPECT_EQ(assets.Find("b")->age, 0u);
}

TEST_F(RoomCacheTest, UnmanagedRoomsGetNoEntryAndCollectAllFreesAtOnce) {
  hom::HOMRoomAssets& assets = hom::HOMRoomAssets::Instance();
  Visit("u", {"u.png"});
  EXPECT_EQ(assets.Find("u"), nullptr);
  Visit("a", {"a.png"});
  // An empty picture name is not added, so a's list still holds one picture.
  assets.AddAsset("", &Named("a"), 0);
  EXPECT_EQ(assets.Find("a")->pictures.Size(), 1u);

  // CollectAll frees every managed picture at once and leaves the age limit unchanged.
  assets.CollectAll(&Named("b"));
  EXPECT_EQ(Unloaded(), std::vector<std::string>{"a.png"});
  EXPECT_EQ(assets.AgeLimit, 4);

  // While ItemScanOnly is set, a room load makes no cache entry.
  hom::ItemScanOnly = true;
  assets.OnRoomLoad(&Named("c"));
  hom::ItemScanOnly = false;
  EXPECT_EQ(assets.Find("c"), nullptr);
}

TEST_F(RoomTest, WaterRecordsReadTheirDefaultsAndTheRandomWaveRule) {
  dir_.Write("infos/water.lua", R"(Water = {
    {Name = 'plain'},
    {Name = 'calm', RandomWave = true, IntervalMin = -1.0, IntervalMax = -2.0},
    {Name = 'busy', RandomWave = true},
    {Name = 'swapped', RandomWave = true, IntervalMin = 0.5, IntervalMax = 0.2,
     ColorR = 2.0, ColorG = -1.0, ColorB = 0.2},
    {Name = ''},
    {Name = 'PLAIN', Width = 5},
  })");
  hom::WaterData& table = hom::WaterData::Instance();
  // Of six records four remain. The empty name is dropped, and "PLAIN" counts as a duplicate of
  // "plain" without letter case. The first one is kept, so Width stays at the default 60.
  EXPECT_EQ(table.Count(), 4u);
  const hom::WaterInfo* plain = table.Find("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Width, 60);
  EXPECT_FLOAT_EQ(plain->ColorR, 127.5f);
  EXPECT_FLOAT_EQ(plain->WavePowerPressed, 100.0f);
  EXPECT_FLOAT_EQ(plain->WavePowerIdle, 10.0f);
  EXPECT_FLOAT_EQ(plain->WaveTime, 0.25f);
  // RandomWave is switched off for "calm", whose intervals are both negative, but stays on for
  // "swapped" even though its minimum is above its maximum.
  EXPECT_FALSE(table.Find("calm")->RandomWave);
  EXPECT_TRUE(table.Find("busy")->RandomWave);
  const hom::WaterInfo* swapped = table.Find("swapped");
  EXPECT_TRUE(swapped->RandomWave);
  // Colours are given from 0 to 1 and stored clamped and scaled by 255. The default comes out as
  // 127.5, 2.0 gives 255, -1.0 gives 0 and 0.2 gives 51.
  EXPECT_FLOAT_EQ(swapped->ColorR, 255.0f);
  EXPECT_FLOAT_EQ(swapped->ColorG, 0.0f);
  EXPECT_FLOAT_EQ(swapped->ColorB, 51.0f);
}

TEST_F(RoomTest, WaterWithoutARecordOrAGridDoesNothing) {
  dir_.Write("infos/water.lua", "Water = {{Name = 'old_style', Surface = 'none.png'}}");
  hom::HOMRoom room;
  hom::HOMWater missing(&room, "nosuch");
  // Falls back to "old_style"; without a device the grid cannot be built.
  EXPECT_EQ(missing.GetRecord(), hom::WaterData::Instance().Find("old_style"));
  EXPECT_FALSE(missing.IsReady());
  EXPECT_EQ(missing.GetWater(), nullptr);
  // With no grid every call must be harmless: capture reports false and updating, waving and
  // rendering do nothing.
  EXPECT_FALSE(missing.BeginCapture());
  missing.EndCapture();
  missing.Update(0.1f);
  missing.MakeWave(true, Vec2(0.5f, 0.5f), true);
  missing.Render();
  EXPECT_FALSE(missing.IsCapturing());
}

}  // namespace
