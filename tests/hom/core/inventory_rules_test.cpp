// Adding, using, temporary removal, pieces in flight and the bar display of the inventory.
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_sys_opt.h"
#include "hom_save_bytes.h"
#include "inventory_fixture.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_video_widget.h"

namespace {

using inventory_test::InventoryTest;
using inventory_test::Traits;

TEST_F(InventoryTest, AddingRefusesFullAndUnknownItems) {
  Record("key", Traits(1));
  EXPECT_TRUE(inventory.Add("key", true, 1));
  EXPECT_FALSE(inventory.Add("key", true, 1));
  EXPECT_TRUE(Logged("Unable to add new Item key. Already full!"));
  EXPECT_FALSE(inventory.Add("ghost", true, 1));
  EXPECT_TRUE(Logged("Unable to add new Item ghost. Does not exist in data!"));
  ASSERT_EQ(inventory.GetEntryCount(), 1);
  EXPECT_EQ(inventory.GetEntry(0)->quantity, 1);
  // Found without letter case; room for more only below the maximum.
  EXPECT_NE(inventory.Find("KEY"), nullptr);
  EXPECT_FALSE(inventory.HasRoomFor("key"));
  EXPECT_TRUE(inventory.HasRoomFor("ghost"));
}

TEST_F(InventoryTest, CompleteSets) {
  Record("coin", Traits(5, 1, true));
  Record("map", Traits(3));
  Record("key", Traits(1));
  const struct {
    const char* name;
    int32_t quantity;
    bool needPiece;
    bool needComplete;
    bool has;
  } cases[] = {
      {"coin", 3, true, true, true},  // a multi-item is complete at any quantity
      {"map", 2, true, true, false},  // a set of 3 pieces is not complete at 2
      {"map", 2, true, false, true},  {"map", 3, true, true, true},
      {"key", 1, true, true, true},   {"key", 0, true, false, false},  // no piece left
      {"key", 0, false, false, true},
  };
  for (const auto& c : cases) {
    hom::HOMInventory inv;
    inv.AddEntry({inventory_test::FakeItemLookup(c.name), c.quantity, 0, false});
    EXPECT_EQ(inv.HasItem(c.name, c.needPiece, c.needComplete), c.has)
        << c.name << " x" << c.quantity << " piece " << c.needPiece << " complete "
        << c.needComplete;
  }
  EXPECT_FALSE(inventory.HasItem("coin", false, false));
}

TEST_F(InventoryTest, UsingUpPiecesAndReuse) {
  Record("rope", Traits(1, 3));
  Record("coin", Traits(5, 1, true));
  int used = 0;
  inventory.UsedEvent().Register(
      &used, [](const hom::ItemRecordView*, void* user) { ++*static_cast<int*>(user); }, &used);
  inventory.Add("rope", true, 1);
  EXPECT_FALSE(inventory.Remove("rope", false));
  EXPECT_FALSE(inventory.Remove("rope", false));
  EXPECT_EQ(inventory.Find("rope")->quantity, 1);
  EXPECT_EQ(inventory.Find("rope")->uses, 2);
  EXPECT_TRUE(inventory.Remove("rope", false));
  EXPECT_EQ(inventory.Find("rope")->quantity, 0);
  EXPECT_EQ(inventory.Find("rope")->uses, 0);
  EXPECT_EQ(used, 1);
  // An emptied entry stays in the list.
  EXPECT_TRUE(inventory.Remove("rope", false));
  EXPECT_EQ(inventory.GetEntryCount(), 1);

  inventory.Add("coin", true, 2);
  EXPECT_FALSE(inventory.Remove("coin", false));
  EXPECT_EQ(inventory.Find("coin")->quantity, 1);
  inventory.Find("coin")->quantity = 2;
  EXPECT_TRUE(inventory.Remove("coin", true));
  EXPECT_EQ(inventory.Find("coin")->quantity, 0);
  EXPECT_FALSE(inventory.Remove("ghost", false));
  EXPECT_TRUE(inventory.IsDisplayDirty());
}

class CountingStore : public hom::HOMGameRMS {
 public:
  bool Save() override {
    ++saves;
    return true;
  }
  int saves = 0;
};

TEST_F(InventoryTest, UsingAPieceSavesFromLevelFour) {
  Record("key", Traits(1));
  CountingStore store;
  GameRMS::SetInstance(&store);
  for (int32_t level : {3, 4}) {
    hom::SaveLevel = level;
    inventory.AddEntry({inventory_test::FakeItemLookup("key"), 1, 0, false});
    inventory.Remove("key", false);
    inventory.Clear(false);
  }
  GameRMS::SetInstance(nullptr);
  EXPECT_EQ(store.saves, 1);
}

TEST_F(InventoryTest, TemporaryRemoval) {
  Record("coin", Traits(5, 1, true));
  Record("rope", Traits(1, 3));
  inventory.Add("coin", true, 3);
  inventory.Add("rope", true, 1);
  EXPECT_FALSE(inventory.RemoveTemporarily("coin", false));
  EXPECT_FALSE(inventory.RemoveTemporarily("rope", false));
  EXPECT_EQ(inventory.Find("coin")->quantity, 2);
  EXPECT_EQ(inventory.Find("rope")->uses, 1);
  // Saving gives the pieces and uses back first.
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  ASSERT_TRUE(inventory.Save(out));
  EXPECT_EQ(inventory.Find("coin")->quantity, 3);
  EXPECT_EQ(inventory.Find("rope")->uses, 0);
  EXPECT_FALSE(inventory.Find("coin")->removal.has_value());

  // A removal after a temporary one makes it final.
  inventory.RemoveTemporarily("coin", true);
  EXPECT_EQ(inventory.Find("coin")->quantity, 0);
  EXPECT_TRUE(inventory.Remove("coin", false));
  inventory.RestoreTemporaryRemovals();
  EXPECT_EQ(inventory.Find("coin")->quantity, 0);
  EXPECT_FALSE(inventory.RemoveTemporarily("ghost", false));
}

TEST_F(InventoryTest, PiecesInFlightAndHeldPiecesAreNotShown) {
  inventory.SetupPanel(MakePanel(7), 7);
  Record("key", Traits(1));
  Record("coin", Traits(5, 1, true));
  Record("map", Traits(3));
  ASSERT_TRUE(inventory.Add("key", false, 1));
  EXPECT_EQ(Shown(), "key - - - - - -");
  // Still flying: the slot has no icon to take.
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(1)), nullptr);
  EXPECT_TRUE(inventory.GetSlot(0)->iconWidget->sprites[0].name.empty());
  inventory.SetInFlight("key", true, false);
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(1)), inventory.Find("key"));
  // Landing when nothing flies and taking off when something flies change nothing.
  inventory.SetInFlight("key", true, false);
  EXPECT_EQ(inventory.Find("key")->inFlight, 0);

  inventory.Add("coin", true, 3);
  inventory.Add("map", true, 1);
  inventory.Add("map", false, 1);
  EXPECT_EQ(QuantityText(2), "3");    // a multi-item shows its count only
  EXPECT_EQ(QuantityText(3), "1/3");  // one of the two pieces still flies
  EXPECT_EQ(QuantityText(1), "");     // single items show no count
  inventory.SetInFlight("map", true, true);
  EXPECT_EQ(QuantityText(3), "2/3");
  inventory.SetInFlight("map", false, false);
  EXPECT_EQ(inventory.Find("map")->inFlight, 1);
  inventory.SetInFlight("map", true, false);

  inventory.Find("coin")->held = true;
  inventory.Find("map")->held = true;
  inventory.Refresh(false, true);
  EXPECT_EQ(QuantityText(2), "2");
  EXPECT_EQ(QuantityText(3), "");  // a held single piece leaves nothing shown
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(2)), nullptr);
  EXPECT_TRUE(inventory.ClearHeld("coin"));
  EXPECT_EQ(QuantityText(2), "3");
  // A bar that is not on screen keeps its slots' places but gives nothing to a click there.
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(2)), inventory.Find("coin"));
  ui::UIWidget* bar = inventory.GetSlot(1)->iconWidget;
  while (bar->parent) bar = bar->parent;
  bar->Visible = false;
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(2)), nullptr);
  bar->Visible = true;
  EXPECT_FALSE(inventory.ClearHeld("ghost"));

  // The bar's slot of a record, of an entry, and of a widget.
  Vec2 pos, size;
  ASSERT_TRUE(inventory.GetRecordSlotPosition(pos, inventory.Find("coin")->record, true, &size));
  EXPECT_FLOAT_EQ(pos.x, 0.24f);
  EXPECT_FLOAT_EQ(size.y, 0.08f);
  EXPECT_FALSE(inventory.GetRecordSlotPosition(pos, nullptr, true, &size));
  hom::HOMInventorySlot* slot3 = inventory.GetSlot(2);
  EXPECT_EQ(inventory.GetEntryOfWidget(slot3->quantityWidget), inventory.Find("map"));
  EXPECT_EQ(inventory.GetEntryWidget(inventory.Find("map")), slot3->slotWidget);
  EXPECT_TRUE(inventory.IsEntryReady(0));
  EXPECT_FALSE(inventory.IsEntryReady(2));  // 2 of 3 pieces
}

// A panel drawn over the bar (a counter laid over its slots) hides the slots under it from
// clicks and hovers; a bare holder of other widgets over them, or a hidden panel, does not.
TEST_F(InventoryTest, ASlotUnderAPictureDrawnLaterGivesNothing) {
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("counter.png", 8, 8);
  ui::UIWidget* bar = MakePanel(3);
  inventory.SetupPanel(bar, 3);
  Record("key", Traits(1));
  Record("map", Traits(1));
  ASSERT_TRUE(inventory.Add("key", true, 1));
  ASSERT_TRUE(inventory.Add("map", true, 1));
  auto* counter = new ui::UIWidget(bar, "counter");
  counter->position = Vec2(0.18f, 0.88f);
  counter->size = Vec2(0.2f, 0.12f);  // over slot 2 only
  ASSERT_TRUE(bar->AddChild(counter));
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(2)), inventory.Find("map"));  // paints nothing
  ASSERT_TRUE(counter->sprites[0].SetImage("counter.png", Vec2(0, 0), Vec2(1, 1), false));
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(2)), nullptr);
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(1)), inventory.Find("key"));
  counter->Visible = false;
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(2)), inventory.Find("map"));
}

// What lies over a slot hides its entry only where it draws a pixel that is not transparent:
// a later panel faded out, or transparent over the slot, does not; nor does the slot's own
// quantity badge drawn over its icon.
TEST_F(InventoryTest, ASlotIsHiddenOnlyWherePixelsAreDrawnOverIt) {
  graphics_test::FakeGraphics graphics;
  // 0.2 of the screen wide from x = 0.18: transparent over slot 2 (x 0.2..0.28), solid
  // over slot 3 (x 0.3..0.38).
  graphics.AddImage("counter.png", 20, 12, [](int x, int) { return x >= 11; });
  graphics.AddImage("badge.png", 8, 8);
  ui::UIWidget* bar = MakePanel(3);
  inventory.SetupPanel(bar, 3);
  Record("key", Traits(1));
  Record("map", Traits(1));
  Record("rope", Traits(1));
  ASSERT_TRUE(inventory.Add("key", true, 1));
  ASSERT_TRUE(inventory.Add("map", true, 1));
  ASSERT_TRUE(inventory.Add("rope", true, 1));
  auto* counter = new ui::UIWidget(bar, "counter");
  counter->position = Vec2(0.18f, 0.88f);
  counter->size = Vec2(0.2f, 0.12f);
  ASSERT_TRUE(bar->AddChild(counter));
  ASSERT_TRUE(counter->sprites[0].SetImage("counter.png", Vec2(0, 0), Vec2(1, 1), false));
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(2)), inventory.Find("map"));
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(3)), nullptr);
  counter->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(3)), inventory.Find("rope")) << "faded out";
  // The badge, drawn after the icon as a bar lays it out, with a picture of its own.
  hom::HOMInventorySlot* slot = inventory.GetSlot(0);
  ui::UIWidget* badge = slot->quantityWidget;
  ASSERT_TRUE(badge->parent->RemoveChild(badge, false));
  ASSERT_TRUE(slot->slotWidget->AddChild(badge));
  ASSERT_TRUE(badge->sprites[0].SetImage("badge.png", Vec2(0, 0), Vec2(1, 1), false));
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(1)), inventory.Find("key"));
}

TEST_F(InventoryTest, CountsAreClampedByTheOptionsObject) {
  hom::HOMSysOpt options;
  inventory.SetupPanel(MakePanel(2), 0);
  Record("coin", Traits(500, 1, true));
  Record("map", Traits(150));
  inventory.Add("coin", true, 120);
  inventory.Add("map", true, 7);
  EXPECT_EQ(QuantityText(1), "99");
  EXPECT_EQ(QuantityText(2), "7/99");
}

TEST_F(InventoryTest, NineEntriesInSevenSlots) {
  inventory.SetupPanel(MakePanel(7), 0);
  ASSERT_EQ(inventory.GetSlotCount(), 7);
  for (int i = 1; i <= 9; ++i) {
    const std::string name = "i" + std::to_string(i);
    Record(name, Traits(1));
    inventory.AddEntry({inventory_test::FakeItemLookup(name), 1, 0, false});
  }
  inventory.Refresh(false, true);
  EXPECT_EQ(Shown(), "i1 i2 i3 i4 i5 i6 i7");
  EXPECT_FALSE(inventory.GetLeftArrow()->Visible);
  EXPECT_TRUE(inventory.GetRightArrow()->Visible);
  // The arrows scroll through their click events.
  inventory.GetRightArrow()->FireEvent(ui::kEventLmbClick);
  inventory.ScrollRight();
  EXPECT_EQ(Shown(), "i3 i4 i5 i6 i7 i8 i9");
  EXPECT_FALSE(inventory.GetRightArrow()->Visible);
  EXPECT_TRUE(inventory.GetLeftArrow()->Visible);
  inventory.ScrollRight();
  EXPECT_EQ(inventory.GetFirstShown(), 2);
  inventory.ScrollTo("i1");
  EXPECT_EQ(Shown(), "i1 i2 i3 i4 i5 i6 i7");
  EXPECT_FALSE(inventory.GetLeftArrow()->Visible);
  inventory.ScrollTo("i9");
  EXPECT_EQ(inventory.GetFirstShown(), 2);
  inventory.GetLeftArrow()->FireEvent(ui::kEventLmbClick);
  EXPECT_EQ(inventory.GetFirstShown(), 1);
  // Emptied entries leave the bar and the scroll position follows.
  for (int i = 1; i <= 4; ++i) inventory.Find("i" + std::to_string(i))->quantity = 0;
  inventory.Refresh(false, true);
  EXPECT_EQ(Shown(), "i5 i6 i7 i8 i9 - -");
  EXPECT_FALSE(inventory.GetLeftArrow()->Visible);
  // A new item is scrolled into view and the shown event lists every slot.
  std::vector<std::string> fired;
  inventory.ShownEvent().Register(
      &fired,
      [](const hom::ItemRecordView* r, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(r ? r->GetName() : "-");
      },
      &fired);
  Record("j", Traits(1));
  inventory.Add("j", true, 1);
  EXPECT_EQ(fired.size(), 7u);
  EXPECT_EQ(fired[5], "j");
}

TEST_F(InventoryTest, TheFirstSlotCountStaysForTheRun) {
  hom::HOMInventory::SetCountedSlots(-1);
  EXPECT_EQ(hom::HOMInventory::CountSlots(nullptr), 0);
  EXPECT_TRUE(Logged("PROGRAMMER ASSERT"));
  EXPECT_EQ(hom::HOMInventory::CountSlots(MakePanel(5)), 5);
  inventory.SetupPanel(MakePanel(3), 0);
  EXPECT_EQ(inventory.GetSlotCount(), 5);
  // The slots beyond the panel find no widgets and show nothing.
  EXPECT_EQ(inventory.GetSlot(4)->slotWidget, nullptr);
  Record("key", Traits(1));
  inventory.Add("key", true, 1);
  EXPECT_EQ(inventory.GetSlot(0)->entry, inventory.Find("key"));
  // Without a panel the inventory has no slots.
  inventory.SetupPanel(nullptr, 0);
  EXPECT_EQ(inventory.GetSlotCount(), 0);
  EXPECT_EQ(inventory.GetEntryAt(SlotPoint(1)), nullptr);
}

TEST_F(InventoryTest, CurrentIsTheProfilesOrTheFallback) {
  hom::HOMProfileData& data = hom::HOMProfileData::Instance();
  ASSERT_NE(data.GetCurrent(), nullptr);
  EXPECT_EQ(hom::HOMInventory::Current(), data.GetCurrent()->GetCurrentSubgame()->GetInventory());
  data.Clear();
  EXPECT_EQ(hom::HOMInventory::Current(), &hom::HOMInventory::Fallback());
}

}  // namespace

TEST_F(InventoryTest, TheDemoBarBindsSevenSlotsAndBothArrows) {
  std::string source =
      testing_support::TempDir::Read(std::string(VANTOR_TEST_DATA) + "/../../data/ui/inventory.ui");
  vfs::FileData file;
  file.name = "ui/inventory.ui";
  hom_test::FileOver(file, source);
  ui::UIManager& manager = ui::UIManager::Instance();
  ui::UIWidget* panel = manager.LoadPanel(file);
  ASSERT_NE(panel, nullptr);
  inventory.SetupPanel(panel, 0);
  ASSERT_EQ(inventory.GetSlotCount(), 7);
  for (int32_t i = 0; i < 7; ++i) {
    const hom::HOMInventorySlot* slot = inventory.GetSlot(i);
    EXPECT_NE(slot->slotWidget, nullptr) << i;
    EXPECT_NE(slot->quantityWidget, nullptr) << i;
    EXPECT_NE(slot->iconWidget, nullptr) << i;
  }
  EXPECT_NE(inventory.GetLeftArrow(), nullptr);
  EXPECT_NE(inventory.GetRightArrow(), nullptr);
  inventory.SetupPanel(nullptr, 0);
  manager.Reset();
}

class IconClip : public ui::UIVideoClip {
 public:
  void Tick(float) override {}
  void Render(const Vec2&, float) override {}
  bool IsFinished() const override { return false; }
  bool GetLooping() const override { return true; }
  void SetLooping(bool) override {}
};

class IconVideoCache : public ui::UIVideoCache {
 public:
  ui::UIVideoClip* Acquire(const std::string& path) override {
    acquired.push_back(path);
    return &clip;
  }
  void Release(ui::UIVideoClip*) override { ++released; }
  IconClip clip;
  std::vector<std::string> acquired;
  int released = 0;
};

TEST_F(InventoryTest, IconsGoToVideoWidgetsOnlyForVideoIcons) {
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("icons/tv.png", 8, 8);
  IconVideoCache cache;
  ui::UIVideoCache* before = ui::UIVideoCache::Register(&cache);
  ui::UIVideoWidget video(nullptr, "icon");
  hom::InventoryItemTraits videoTraits = Traits(1);
  videoTraits.iconType = 2;
  Record("tv", videoTraits);
  Record("cup", Traits(1));
  hom::HOMInventoryEntry tv{inventory_test::FakeItemLookup("tv"), 1, 0, false};
  hom::HOMInventoryEntry cup{inventory_test::FakeItemLookup("cup"), 1, 0, false};

  hom::SetInventoryIcon(&video, &tv, "icons/tv");
  hom::SetInventoryIcon(&video, &tv, "icons/tv");  // already playing: not taken again
  ASSERT_EQ(cache.acquired.size(), 1u);
  EXPECT_EQ(cache.acquired[0], "cutscenes/icons/tv.lua");
  EXPECT_FALSE(video.sprites[0].HasImage());
  // A picture icon on a video widget: the picture shows and the video goes.
  hom::SetInventoryIcon(&video, &cup, "icons/tv.png");
  EXPECT_TRUE(video.sprites[0].HasImage());
  EXPECT_EQ(video.GetVideo(), nullptr);
  EXPECT_EQ(cache.released, 1);
  // No entry: the video widget is emptied through its video.
  hom::SetInventoryIcon(&video, nullptr, "");
  EXPECT_FALSE(video.sprites[0].HasImage());
  EXPECT_EQ(cache.acquired.size(), 1u);
  // Any other widget shows the icon as its picture.
  ui::UIWidget plain(nullptr, "plain");
  hom::SetInventoryIcon(&plain, &tv, "icons/tv.png");
  EXPECT_TRUE(plain.sprites[0].HasImage());
  ui::UIVideoCache::Register(before);
}

// The bar's screen deleted before the inventory is read back (the program's end deletes every
// panel, then saves): the slots let go of its widgets and the bar's slots go with the last.
TEST_F(InventoryTest, TheBarDeletedUnderTheSlotsLeavesNoWidgetBehind) {
  inventory.SetupPanel(MakePanel(3), 3);
  Record("key", Traits(1));
  ASSERT_TRUE(inventory.Add("key", true, 1));
  ASSERT_EQ(inventory.GetSlotCount(), 3);
  hom::HOMInventorySlot* first = inventory.GetSlot(0);
  ui::UIWidget* icon = first->iconWidget;
  ASSERT_TRUE(icon->parent->RemoveChild(icon, true));
  EXPECT_EQ(first->iconWidget, nullptr) << "one widget gone: its slot forgets it";
  EXPECT_EQ(inventory.GetSlotCount(), 3) << "the bar itself stays";
  DeletePanel();
  EXPECT_EQ(inventory.GetSlotCount(), 0);
  EXPECT_EQ(inventory.GetLeftArrow(), nullptr);
  inventory.Clear(false);
  EXPECT_EQ(inventory.Find("key"), nullptr);
}
