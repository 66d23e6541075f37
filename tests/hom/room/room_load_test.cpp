// Loading a room from its record, its room script and its layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/fake_graphics.h"
#include "hom/room/hom_layout.h"
#include "hom/room/hom_item_kinds.h"
#include "hom/room/hom_room_pool.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "room_fixture.h"
#include "ui/ui_manager.h"

namespace {

using room_test::MarkedRuns;
using room_test::RoomTest;

std::vector<std::string> ItemNames(const hom::HOMRoom& room) {
  std::vector<std::string> names;
  for (const hom::HOMItem* item : room.Items.Items()) names.push_back(item->GetName());
  return names;
}

// Each case is loaded with the same record and a rewritten script. When Info is missing or is not
// a table, the size falls back to the 1024x768 screen. A negative Width also falls back to the
// screen. Width = 0 keeps the screen width 1024 but still takes Height = 600. InvWidth and Aspect
// follow from the final size: for example, 800x1200 gives an Aspect of about 0.667.
TEST_F(RoomTest, RoomSizeComesFromTheScriptsInfoOrTheScreen) {
  struct Case {
    const char* info;
    int32_t width;
    int32_t height;
  };
  const Case cases[] = {
      {"", 1024, 768},
      {"Info = {Width = 0, Height = 600}", 1024, 600},
      {"Info = {Width = 800, Height = 1200}", 800, 1200},
      {"Info = {Width = -5}", 1024, 768},
      {"Info = 3", 1024, 768},
  };
  // A single record serves every case. Only the script file behind it changes between loads.
  Rooms("{Name = 'sized', File = 'rooms/sized.lua'}");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    dir_.Write("rooms/sized.lua", c.info);
    // A fresh room per case ensures that no size from the previous script carries over.
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("sized"));
    EXPECT_EQ(room.Width, c.width);
    EXPECT_EQ(room.Height, c.height);
    EXPECT_FLOAT_EQ(room.InvWidth, 1.0f / static_cast<float>(c.width));
    EXPECT_FLOAT_EQ(room.Aspect, static_cast<float>(c.width) / static_cast<float>(c.height));
    // BasePath is the folder part of the record's File, which is "rooms/sized.lua" here.
    EXPECT_EQ(room.BasePath, "rooms");
    EXPECT_FALSE(room.Loading);
  }
}

// The empty name, the bare number 7 and the excluded 'gone' layer yield no item. The remaining
// items are ordered by LayerID from high to low (10, 5, 2), giving back, odd, cup. The bracketed
// suffix is dropped from 'odd[nosuchkind]'.
TEST_F(RoomTest, LayersBecomeItemsSortedBackToFront) {
  Rooms("{Name = 'hall', File = 'rooms/hall.lua'}");
  dir_.Write("infos/itemlist.lua", "ItemList = {{Name = 'nolist', Item = 'gone'}}");
  dir_.Write("rooms/hall.lua", R"(Layers = {
    {Name = 'cup', X = 100, Y = 50, Width = 200, ImageWidth = 100, Height = 10,
     ImageHeight = 20, LayerID = 2, BlendMode = 'BlendMode.MULTIPLY', Localized = true},
    {Name = ''},
    7,
    {Name = 'gone', LayerID = 1},
    {Name = 'odd[nosuchkind]', LayerID = 5, Width = 10, Height = 40, ImageWidth = 10,
     ImageHeight = 20},
    {Name = 'back', Image = 'back.png', LayerID = 10},
  })");
  hom::HOMRoom room;
  room.SetExcludedItems("nolist");
  ASSERT_TRUE(room.Load("hall"));
  EXPECT_EQ(ItemNames(room), (std::vector<std::string>{"back", "odd", "cup"}));
  hom::HOMItem* cup = room.FindItem("cup");
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(cup->GetBlendMode(), hom::kItemBlendMultiply);
  EXPECT_TRUE(cup->IsLocalized());
  // X = 100 over the 1024 screen width gives a normalised x of about 0.0977.
  EXPECT_FLOAT_EQ(cup->GetPosition(true).x, 100.0f / 1024.0f);
  // The layer's Image value ends up as the item's custom data.
  EXPECT_EQ(room.FindItem("back")->GetCustomData(), "back.png");
  // An unregistered kind still gives a picture item.
  EXPECT_EQ(room.FindItem("odd")->GetTypeName(), room.FindItem("back")->GetTypeName());
  // A warning is logged only when a size exceeds its image size. Width 200 > 100 warns, Height 10
  // < 20 does not, and Height 40 > 20 warns.
  EXPECT_TRUE(Logged("Width = 200 is greater than ImageWidth = 100. Is this correct?"));
  EXPECT_FALSE(Logged("Height = 10"));
  EXPECT_TRUE(Logged("Height = 40 is greater than ImageHeight = 20. Is this correct?"));
  EXPECT_TRUE(room.IsExcluded("gone"));
  // An empty name never counts as excluded.
  EXPECT_FALSE(room.IsExcluded(""));
}

TEST_F(RoomTest, RoomFilePathsAndFailures) {
  Rooms(R"({Name = 'flat', File = 'flat.lua'},
           {Name = 'noscript', File = 'rooms/missing.lua'},
           {Name = 'loc', File = 'rooms/loc.lua', Localized = true})");
  dir_.Write("flat.lua", "Layers = {{Name = 'a'}}");
  dir_.Write("rooms/loc.lua", "Layers = {{Name = 'plain'}}");

  hom::HOMRoom flat;
  EXPECT_TRUE(flat.Load("flat"));
  // A File with no folder leaves BasePath empty.
  EXPECT_EQ(flat.BasePath, "");
  EXPECT_EQ(ItemNames(flat), std::vector<std::string>{"a"});

  hom::HOMRoom none;
  // An unknown room name fails before any record is attached, so Info stays null.
  EXPECT_FALSE(none.Load("nosuch"));
  EXPECT_TRUE(Logged("Unable to load room nosuch"));
  EXPECT_EQ(none.Info, nullptr);
  EXPECT_FALSE(none.Loading);

  hom::HOMRoom missing;
  // A missing script still fails the load, but Name and Info from the record are kept. Because the
  // record is not Localized, no language fallback is attempted.
  EXPECT_FALSE(missing.Load("noscript"));
  ASSERT_NE(missing.Info, nullptr);
  EXPECT_EQ(missing.Name, "noscript");
  EXPECT_EQ(missing.Items.Size(), 0u);
  EXPECT_FALSE(Logged("Failed to load localized room"));

  // The language folder lacks the script: back to the record's folder.
  ui::UIManager& ui = ui::UIManager::Instance();
  const std::string language = ui.GetLanguageName();
  // With "Deutsch", a Localized room first looks in the 'deutsch' folder. No deutsch/loc.lua
  // exists yet, so the room falls back to 'rooms'.
  ui.SetLanguageName("Deutsch");
  hom::HOMRoom fallback;
  EXPECT_TRUE(fallback.Load("loc"));
  EXPECT_TRUE(
      Logged("Failed to load localized room, falling back to original base path 'rooms'..."));
  EXPECT_EQ(fallback.BasePath, "rooms");
  EXPECT_EQ(ItemNames(fallback), std::vector<std::string>{"plain"});

  // With the folder present the room reads its localized script.
  dir_.Write("deutsch/loc.lua", "Layers = {{Name = 'lokal'}}");
  hom::HOMRoom localized;
  EXPECT_TRUE(localized.Load("loc"));
  EXPECT_EQ(localized.BasePath, "deutsch");
  EXPECT_EQ(ItemNames(localized), std::vector<std::string>{"lokal"});
  ui.SetLanguageName(language);
}

// Refreshing reloads only the Localized rooms allocated by the given owner, using the current
// language's folder for both scripts and images.
TEST_F(RoomTest, ALanguageSwitchReloadsTheLocalisedRoomsOfOneOwner) {
  graphics_test::FakeGraphics graphics;
  for (const char* name : {"english/sign.png", "deutsch/sign.png", "english/back.png",
                           "deutsch/back.png", "rooms/back.png"}) {
    graphics.AddImage(name, 10, 10);
  }
  Rooms(R"({Name = 'loc', File = 'rooms/loc.lua', Localized = true},
           {Name = 'plain', File = 'rooms/plain.lua'})");
  // The %d fills the sign's X, so the two language scripts differ only in position: 100 in English
  // and 300 in German.
  const char* layers = R"(Layers = {
    {Name = 'sign', Image = 'sign.png', X = %d, Y = 100, Width = 50, Height = 50,
     ImageWidth = 50, ImageHeight = 50, Localized = true},
    {Name = 'back', Image = 'back.png', ImageWidth = 1024, ImageHeight = 768}})";
  char text[512];
  std::snprintf(text, sizeof(text), layers, 100);
  dir_.Write("english/loc.lua", text);
  std::snprintf(text, sizeof(text), layers, 300);
  dir_.Write("deutsch/loc.lua", text);
  dir_.Write("rooms/plain.lua", "Layers = {{Name = 'back', Image = 'back.png'}}");

  ui::UIManager& ui = ui::UIManager::Instance();
  const std::string language = ui.GetLanguageName();
  ui.SetLanguageName("English");
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  // Owners are told apart by address only; the values of these ints are never read.
  int mine = 0;
  int other = 0;
  hom::HOMRoom* loc = pool.Allocate(&mine);
  hom::HOMRoom* plain = pool.Allocate(&mine);
  hom::HOMRoom* foreign = pool.Allocate(&other);
  ASSERT_TRUE(loc->Load("loc"));
  ASSERT_TRUE(plain->Load("plain"));
  ASSERT_TRUE(foreign->Load("loc"));
  // A failed cast returns a marker string instead of dereferencing null, so a wrong item kind
  // shows up in the assertion message.
  auto picture = [](hom::HOMRoom* room, const char* item) {
    auto* sprite = dynamic_cast<hom::HOMItemSprite*>(room->FindItem(item));
    return sprite ? sprite->GetSprite().name : std::string("(not a picture)");
  };
  ASSERT_EQ(picture(loc, "sign"), "english/sign.png");
  ASSERT_EQ(picture(loc, "back"), "english/back.png");

  ui.SetLanguageName("Deutsch");
  // 'foreign' was also loaded from 'loc', but it belongs to &other and is left untouched.
  pool.RefreshLocalizedLayers(&mine);
  EXPECT_EQ(loc->BasePath, "deutsch");
  EXPECT_EQ(picture(loc, "sign"), "deutsch/sign.png");
  EXPECT_EQ(picture(loc, "back"), "deutsch/back.png");
  // The rectangles of the language's script.
  EXPECT_FLOAT_EQ(loc->FindItem("sign")->GetPosition(true).x, 300.0f / 1024.0f);
  EXPECT_FLOAT_EQ(loc->FindItem("sign")->GetPosition(true).y, 100.0f / 768.0f);
  // A room without localisation, and the rooms of another owner, stay as they were.
  EXPECT_EQ(plain->BasePath, "rooms");
  EXPECT_EQ(picture(plain, "back"), "rooms/back.png");
  EXPECT_EQ(foreign->BasePath, "english");
  EXPECT_EQ(picture(foreign, "sign"), "english/sign.png");
  EXPECT_FLOAT_EQ(foreign->FindItem("sign")->GetPosition(true).x, 100.0f / 1024.0f);

  // The pool is a process-wide singleton. Freeing every room here keeps later tests from seeing
  // leftover rooms.
  for (hom::HOMRoom* room : {loc, plain, foreign}) pool.Free(room);
  ui.SetLanguageName(language);
}

// A folder prefix 'layouts/' is added unless the name has a '/' after its first character. '.lua'
// is added unless there is an extension after the first character. So "/plan" gains both the
// prefix and the extension, and ".plan" gains both as well.
TEST_F(RoomTest, LayoutNamesGetFolderAndExtensionWhenTheyLackThem) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"plan", "layouts/plan.lua"},     {"extra/plan", "extra/plan.lua"},
      {"plan.lua", "layouts/plan.lua"}, {"extra/plan.txt", "extra/plan.txt"},
      {"/plan", "layouts//plan.lua"},   {".plan", "layouts/.plan.lua"},
  };
  hom::HOMRoom room;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is cleared per case so that Logged matches only this case's message. No layout files
    // exist, so each load fails and Layout stays null.
    room_test::RoomLogLines().clear();
    room.LoadLayout(c.name);
    EXPECT_EQ(room.Layout, nullptr);
    EXPECT_TRUE(
        Logged(std::string("Room could not load layout ") + c.name + " from " + c.path + " !!"));
  }
  room_test::RoomLogLines().clear();
  // An empty layout name attempts nothing and logs nothing.
  room.LoadLayout("");
  EXPECT_TRUE(room_test::RoomLogLines().empty());
}

TEST_F(RoomTest, ScrollBoundsCoverTheItemsOrTheScreenWhenThereAreNone) {
  Rooms("{Name = 'empty', File = 'rooms/empty.lua'}, {Name = 'one', File = 'rooms/one.lua'}");
  dir_.Write("rooms/empty.lua", "");
  dir_.Write("rooms/one.lua",
             "Layers = {{Name = 'wide', X = 512, Y = 384, Width = 1024, Height = 384}}");
  hom::HOMRoom empty;
  ASSERT_TRUE(empty.Load("empty"));
  EXPECT_EQ(empty.ScrollMin.x, 0.0f);
  EXPECT_EQ(empty.ScrollMax.y, 1.0f);
  hom::HOMRoom one;
  ASSERT_TRUE(one.Load("one"));
  EXPECT_FLOAT_EQ(one.ScrollMin.x, 0.5f);
  EXPECT_FLOAT_EQ(one.ScrollMin.y, 0.5f);
  EXPECT_FLOAT_EQ(one.ScrollMax.x, 1.5f);
  EXPECT_FLOAT_EQ(one.ScrollMax.y, 1.0f);
}

TEST_F(RoomTest, OnLoadRunsAtOnceAndOnEnterAtTheFirstUpdateWithTimePassing) {
  Rooms(R"({Name = 'lively', File = 'rooms/lively.lua', OnLoad = 'ROOMTEST_MARK[load]',
            OnEnter = 'ROOMTEST_MARK[enter]'})");
  dir_.Write("rooms/lively.lua", "");
  hom::HOMRoom room;
  ASSERT_TRUE(room.Load("lively"));
  // OnLoad runs inside Load itself.
  EXPECT_EQ(MarkedRuns(), std::vector<std::string>{"load"});
  // A zero time step does not count as entering the room, so OnEnter waits for the next update.
  room.Update(0.0f);
  EXPECT_EQ(MarkedRuns().size(), 1u);
  room.Update(0.1f);
  EXPECT_EQ(MarkedRuns(), (std::vector<std::string>{"load", "enter"}));
  // OnEnter fires only once per load, so a further update adds no run.
  room.Update(0.1f);
  EXPECT_EQ(MarkedRuns().size(), 2u);

  MarkedRuns().clear();
  hom::HOMRoom quiet;
  // Quiet must be set before Load to suppress both OnLoad and OnEnter. Unload clears Quiet again.
  quiet.Quiet = true;
  ASSERT_TRUE(quiet.Load("lively"));
  quiet.Update(0.1f);
  EXPECT_TRUE(MarkedRuns().empty());
  quiet.Unload();
  EXPECT_FALSE(quiet.Quiet);
}

TEST_F(RoomTest, ResetBringsSetAsideItemsBackAndUnloadDropsEverything) {
  Rooms("{Name = 'r', File = 'rooms/r.lua'}");
  dir_.Write("rooms/r.lua", "Layers = {{Name = 'a', LayerID = 1}, {Name = 'b', LayerID = 2}}");
  hom::HOMRoom room;
  ASSERT_TRUE(room.Load("r"));
  room.FindItem("a")->SetKilledFlag(true);
  // The update moves killed items out of Items into SetAside.
  room.Update(0.1f);
  EXPECT_EQ(ItemNames(room), std::vector<std::string>{"b"});
  EXPECT_EQ(room.SetAside.Size(), 1u);
  // Reset appends the set-aside items after the remaining ones, which gives b, a rather than the
  // original order.
  room.Reset();
  EXPECT_EQ(ItemNames(room), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(room.SetAside.Size(), 0u);

  hom::HOMRoom over;
  // SetSubRoom links both rooms. Unloading the sub room clears its hovered item and both links.
  over.SetSubRoom(&room);
  EXPECT_EQ(room.OverRoom, &over);
  room.HoveredItem = room.FindItem("b");
  room.Unload();
  EXPECT_EQ(room.Items.Size(), 0u);
  EXPECT_EQ(room.HoveredItem, nullptr);
  EXPECT_EQ(over.SubRoom, nullptr);
  EXPECT_EQ(room.OverRoom, nullptr);
}

}  // namespace
