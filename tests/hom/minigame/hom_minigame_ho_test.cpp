// The hidden-object minigame: how its item list becomes entries, how clicks find them, hints,
// the list lines its panel gets, the reset on Begin and the developer reveal.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/random_gen.h"
#include "core/file_system.h"
#include "core/str_man.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_groups.h"
#include "hom/minigame/hom_cheat_minigame_ho.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "ui/debug_menu.h"
#include "ui/keyboard_device.h"
#include "ui/ui_list.h"
#include "ui/ui_widget.h"
#include "hom_minigame_ho_fixture.h"
#include "support/archive_builder.h"

// Its own namespace: test files are compiled in batches.
namespace hom_minigame_ho_test {

namespace {

using ho_test::FixedRandoms;
using ho_test::HOTest;

// Items: p1..p8 without groups (p1..p3 easy, p4..p6 medium, p7 p8 hard), kitchen, sea and
// metal things, a ropes item, an item with OnUse, a twin record shared by two room items and
// an item that is only ever listed externally.
constexpr const char* kItems =
    "{ Name = 'p1', IsVisible = true, IsActive = true, Difficulty = 0 },"
    "{ Name = 'p2', IsVisible = true, IsActive = true, Difficulty = 0 },"
    "{ Name = 'p3', IsVisible = true, IsActive = true, Difficulty = 0 },"
    "{ Name = 'p4', IsVisible = true, IsActive = true, Difficulty = 1 },"
    "{ Name = 'p5', IsVisible = true, IsActive = true, Difficulty = 1 },"
    "{ Name = 'p6', IsVisible = true, IsActive = true, Difficulty = 1 },"
    "{ Name = 'p7', IsVisible = true, IsActive = true, Difficulty = 2 },"
    "{ Name = 'p8', IsVisible = true, IsActive = true, Difficulty = 2 },"
    "{ Name = 'cup', IsVisible = true, IsActive = true, Group = 'kitchen' },"
    "{ Name = 'pan', IsVisible = true, IsActive = true, Group = 'kitchen' },"
    "{ Name = 'shell', IsVisible = true, IsActive = true, Group = 'sea' },"
    "{ Name = 'anchor', IsVisible = true, IsActive = true, Group = 'sea|metal' },"
    "{ Name = 'coin', IsVisible = true, IsActive = true, Group = 'metal' },"
    "{ Name = 'rope', IsVisible = true, IsActive = true, Group = 'ropes' },"
    "{ Name = 'lever', IsVisible = true, IsActive = true, OnUse = 'ROOMTEST_MARK[lever]' },"
    "{ Name = 'twin', IsVisible = true, IsActive = true },"
    "{ Name = 'ext', IsVisible = true },"
    "{ Name = 'ext2', IsVisible = true },"
    "{ Name = 'ext3', IsVisible = true },"
    "{ Name = 'ghost', IsActive = true }";

constexpr const char* kGroups =
    "{ Name = 'kitchen' },"
    "{ Name = 'sea', Singular = 'SEA_ONE', Plural = 'SEA_MANY', Zero = 'SEA_NONE' },"
    "{ Name = 'metal' },"
    "{ Name = 'ropes' },"
    "{ Name = 'eg' }";

class HOMinigameTest : public HOTest {
 protected:
  HOMinigameTest() {
    Items(kItems);
    Groups(kGroups);
  }

  void PutAll(std::initializer_list<const char*> names) {
    for (const char* name : names) Put(name);
  }
};

// Found items leave at once: the found transition names no transition kind.
constexpr const char* kQuick = "Parameters = 'FoundTransition[none]', EndDelayFX = ''";

TEST_F(HOMinigameTest, FixedLinesLeaveTheRestOfItemCToTheDifficultyPick) {
  PutAll({"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "twin"});
  ItemLists(
      "{ Name = 'l', Item = 'twin', IsStatic = true },"
      "{ Name = 'l', Item = 'ext', IsExternal = true },"
      "{ Name = 'l', Item = 'eg', IsExternal = true, IsGroup = true, GroupC = 3 },"
      "{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2' }, { Name = 'l', Item = 'p3' },"
      "{ Name = 'l', Item = 'p4' }, { Name = 'l', Item = 'p5' }, { Name = 'l', Item = 'p6' },"
      "{ Name = 'l', Item = 'p7' }, { Name = 'l', Item = 'p8' }");
  Minigames("{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 10 }");
  hom::HOMMinigameHO* ho = Load("g");
  // 10 - one static - one external - the external group's 3: five picked.
  ASSERT_EQ(ho->items.size(), 7u);
  EXPECT_EQ(ho->externalCount, 1);
  EXPECT_EQ(ho->items[5]->info->Name, "twin");
  EXPECT_EQ(ho->items[6]->item, nullptr);
  EXPECT_EQ(ho->items[6]->info->Name, "ext");
  ASSERT_EQ(ho->groups.size(), 1u);
  EXPECT_EQ(ho->groups[0]->required, 3);
  EXPECT_EQ(ho->groups[0]->total, 3);
  EXPECT_EQ(ho->groupCount, 1);
  EXPECT_EQ(ho->groupLineCount, 1);
}

TEST_F(HOMinigameTest, FixedLinesBeyondItemCAreStillListed) {
  PutAll({"p1", "p2", "p3"});
  ItemLists(
      "{ Name = 'l', Item = 'p1', IsStatic = true }, { Name = 'l', Item = 'p2', IsStatic = true },"
      "{ Name = 'l', Item = 'p3' }");
  Minigames("{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 1 }");
  hom::HOMMinigameHO* ho = Load("g");
  EXPECT_TRUE(Logged("Warning: minigame g has more items to find than specified ItemC!"));
  EXPECT_EQ(EntryNames(ho), (std::vector<std::string>{"p1", "p2"}));
}

TEST_F(HOMinigameTest, PickedItemsOfAListedGroupFormTemporaryGroups) {
  PutAll({"cup", "pan", "rope", "shell", "coin"});
  ItemLists(
      "{ Name = 'l', Item = 'cup' }, { Name = 'l', Item = 'pan' }, { Name = 'l', Item = 'rope' },"
      "{ Name = 'l', Item = 'coin' }, { Name = 'l', Item = 'sea', IsGroup = true }");
  Minigames("{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 6 }");
  hom::HOMMinigameHO* ho = Load("g");
  // cup and pan share kitchen; rope and coin are alone in their groups, which no line names,
  // so they stay items.
  EXPECT_EQ(EntryNames(ho).size(), 2u);
  EXPECT_NE(std::find(EntryNames(ho).begin(), EntryNames(ho).end(), "rope"), EntryNames(ho).end());
  ASSERT_EQ(ho->groups.size(), 2u);
  EXPECT_EQ(ho->groups[0]->group->Name, "kitchen");
  EXPECT_EQ(ho->groups[0]->required, 2);
  EXPECT_EQ(ho->groups[0]->members.size(), 2u);
  // The plain group line gets what ItemC leaves after the two item entries: its one item.
  EXPECT_EQ(ho->groups[1]->group->Name, "sea");
  EXPECT_EQ(ho->groups[1]->required, 1);
  EXPECT_TRUE(ho->groups[1]->members.empty());
}

TEST_F(HOMinigameTest, PlainGroupsOnlyGetWhatItemCLeaves) {
  PutAll({"p1", "p2", "shell", "anchor"});
  struct Case {
    int itemC;
    size_t groups;
    int required;
  } cases[] = {{2, 0, 0}, {3, 1, 1}, {9, 1, 2}};
  ItemLists(
      "{ Name = 'l', Item = 'p1', IsStatic = true }, { Name = 'l', Item = 'p2', IsStatic = true },"
      "{ Name = 'l', Item = 'sea', IsGroup = true }");
  std::string records;
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.itemC);
    records += "{ Name = 'g" + n + "', Type = 'ho_normal', ItemList = 'l', ItemC = " + n + " },";
  }
  Minigames(records);
  for (const Case& c : cases) {
    hom::HOMMinigameHO* ho = Load("g" + std::to_string(c.itemC));
    ASSERT_EQ(ho->groups.size(), c.groups) << c.itemC;
    if (c.groups) {
      EXPECT_EQ(ho->groups[0]->required, c.required) << c.itemC;
    }
  }
}

TEST_F(HOMinigameTest, AnItemListedTwiceIsKeptOnce) {
  PutAll({"p1"});
  ItemLists("{ Name = 'l', Item = 'p1', IsStatic = true }, { Name = 'l', Item = 'p1' }");
  Minigames("{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 2 }");
  hom::HOMMinigameHO* ho = Load("g");
  EXPECT_TRUE(Logged("More than one p1 found in g ItemList! Redundant items will be ignored."));
  EXPECT_EQ(EntryNames(ho), (std::vector<std::string>{"p1"}));
}

TEST_F(HOMinigameTest, RandomExternalListsOneToAllOfItsLines) {
  ItemLists(
      "{ Name = 'l', Item = 'ext', IsExternal = true }, { Name = 'l', Item = 'ext2', IsExternal = true },"
      "{ Name = 'l', Item = 'ext3', IsExternal = true }");
  Minigames(
      "{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 3, Parameters = 'RandomExternal' },"
      "{ Name = 'off', Type = 'ho_normal', ItemList = 'l', ItemC = 3 }");
  std::vector<size_t> seen;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    RandomGen::Instance().Seed(seed);
    const size_t n = Load("g")->items.size();
    EXPECT_GE(n, 1u);
    EXPECT_LE(n, 3u);
    seen.push_back(n);
  }
  EXPECT_NE(std::count(seen.begin(), seen.end(), seen.front()), 12) << "always the same count";
  EXPECT_EQ(Load("off")->items.size(), 3u);
}

TEST_F(HOMinigameTest, UnusableItemsAreRefusedWithAReason) {
  PutAll({"ghost", "lever"});
  hom::HOMItem* stranger = Put("stranger");
  ItemLists("{ Name = 'l', Item = 'ghost', IsStatic = true }, { Name = 'l', Item = 'lever', IsStatic = true }");
  Minigames("{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 2 }");
  hom::HOMMinigameHO* ho = Load("g");
  EXPECT_FALSE(ho->IsItemUsable(stranger));
  EXPECT_TRUE(Logged("Item stranger does not have data and will be ignored!!!"));
  EXPECT_TRUE(Logged("Item ghost is not visible and won't become visible via keyword"));
  EXPECT_TRUE(Logged("Item lever has OnUse script and will be ignored!!!"));
  EXPECT_TRUE(Logged("Warning: No valid items or groups found for minigame g !!!"));
}

TEST_F(HOMinigameTest, AMissingListIsWonAtOnce) {
  Minigames("{ Name = 'g', Type = 'ho_normal', ItemList = 'nolist', EndDelayFX = '' }");
  hom::HOMMinigameHO* ho = Load("g");
  EXPECT_TRUE(Logged("Warning! Could not find itemlist nolist for minigame g !!!"));
  EXPECT_TRUE(ho->items.empty());
  EXPECT_TRUE(ho->IsAllFound());
  EXPECT_TRUE(ho->IsWon());
}

TEST_F(HOMinigameTest, AlwaysResetIsAFlagThatZeroLeavesOff) {
  struct Case {
    const char* params;
    bool on;
  } cases[] = {{"none", false}, {"AlwaysReset", true}, {"AlwaysReset[0]", false},
               {"AlwaysReset[1],Multigroup", true}};
  std::string records;
  for (const Case& c : cases) {
    records += std::string("{ Name = '") + c.params + "', Type = 'ho_normal', Parameters = '" +
               c.params + "' },";
  }
  Minigames(records);
  for (const Case& c : cases) EXPECT_EQ(Load(c.params)->alwaysReset, c.on) << c.params;
}

class HOClickTest : public HOMinigameTest {
 protected:
  HOClickTest() {
    PutAll({"p1", "p2", "shell", "anchor", "coin", "lever", "p3"});
    twinA_ = Put("twin");
    twinB_ = Put("twin");
    ItemLists(
        "{ Name = 'l', Item = 'p1', IsStatic = true }, { Name = 'l', Item = 'p2', IsStatic = true },"
        "{ Name = 'l', Item = 'twin', IsStatic = true },"
        "{ Name = 'l', Item = 'sea', IsGroup = true }, { Name = 'l', Item = 'metal', IsGroup = true }");
    Minigames(std::string("{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 9, ") +
              kQuick + " },"
              "{ Name = 'multi', Type = 'ho_normal', ItemList = 'l', ItemC = 9, "
              "Parameters = 'FoundTransition[none],Multigroup', EndDelayFX = '' }");
  }
  hom::HOMItem* Room(const std::string& name) { return parent_->Items.FindByName(name); }

  hom::HOMItem* twinA_ = nullptr;
  hom::HOMItem* twinB_ = nullptr;
};

TEST_F(HOClickTest, AListedItemIsFoundAndLeavesTheRoomAndTheList) {
  hom::HOMMinigameHO* ho = Load("g");
  ho->Begin();
  ASSERT_NE(panel_.Line("p1"), nullptr);
  EXPECT_FALSE(panel_.Line("p1")->done);
  EXPECT_EQ(Click(ho, Room("p1")), hom::kClickTaken);
  EXPECT_TRUE(ho->items[0]->found);
  EXPECT_FALSE(Room("p1")->IsVisible());
  EXPECT_TRUE(panel_.Line("p1")->done);
  // Found already: no longer listed, so the click goes on to the room.
  EXPECT_EQ(Click(ho, Room("p1")), hom::kClickNotTaken);
}

TEST_F(HOClickTest, RoomItemsSharingARecordStandForOneEntry) {
  hom::HOMMinigameHO* ho = Load("g");
  ho->Begin();
  // The list names twin once: the room's last twin is listed, either one finds it.
  EXPECT_EQ(ho->items[2]->item, twinB_);
  EXPECT_EQ(Click(ho, twinA_), hom::kClickTaken);
  EXPECT_TRUE(ho->items[2]->found);
  EXPECT_EQ(Click(ho, twinB_), hom::kClickNotTaken);
  EXPECT_FALSE(ho->IsItemListed(twinB_, true));
  EXPECT_TRUE(ho->IsItemListed(twinB_, false));
}

TEST_F(HOClickTest, AnItemCountsForItsFirstGroupUnlessMultigroup) {
  hom::HOMMinigameHO* ho = Load("g");
  ho->Begin();
  ASSERT_EQ(ho->groups.size(), 2u);
  // First groups only: sea holds shell and anchor, metal only coin.
  EXPECT_EQ(ho->groups[0]->required, 2);
  EXPECT_EQ(ho->groups[1]->required, 1);
  EXPECT_EQ(Click(ho, Room("anchor")), hom::kClickTaken);
  EXPECT_EQ(ho->groups[0]->found, 1);
  EXPECT_EQ(ho->groups[1]->found, 0);

  int correct = 0;
  hom::HOMOpenMinigames::Instance().onItemCorrect.RegisterItem(
      7, [](void*, void*, uint64_t, uintptr_t user) { ++*reinterpret_cast<int*>(user); },
      reinterpret_cast<uintptr_t>(&correct));
  hom::HOMMinigameHO* multi = Load("multi");
  multi->Begin();
  ASSERT_EQ(multi->groups.size(), 2u);
  EXPECT_EQ(multi->groups[1]->required, 2);
  EXPECT_EQ(Click(multi, Room("anchor")), hom::kClickTaken);
  EXPECT_EQ(multi->groups[0]->found, 1);
  EXPECT_EQ(multi->groups[1]->found, 1);
  EXPECT_EQ(correct, 2);
  hom::HOMOpenMinigames::Instance().onItemCorrect.RemoveListener(7);
}

TEST_F(HOClickTest, GroupLinesShowTheirCountTexts) {
  std::string table = testing_support::LocBuilder()
                          .Add(u"SEA_MANY", u"%PARAM% sea things")
                          .Add(u"SEA_ONE", u"one sea thing")
                          .Build();
  vfs::FileData file;
  file.data = reinterpret_cast<uint8_t*>(table.data());
  file.size = static_cast<uint32_t>(table.size());
  file.ownsData = false;
  ASSERT_TRUE(lang::StrMan::Instance().LoadFromData(file, "ho.bin"));
  hom::HOMMinigameHO* ho = Load("g");
  ho->Begin();
  ASSERT_NE(panel_.Line("sea"), nullptr);
  EXPECT_EQ(panel_.Line("sea")->text, "2 sea things");
  EXPECT_EQ(panel_.Line("sea")->kind, 2);
  EXPECT_EQ(panel_.Line("sea")->left, 2);
  Click(ho, Room("shell"));
  // The singular and zero texts are shown as written, not looked up.
  EXPECT_EQ(panel_.Line("sea")->text, "SEA_ONE");
  Click(ho, Room("anchor"));
  EXPECT_EQ(panel_.Line("sea")->text, "SEA_NONE");
  EXPECT_TRUE(panel_.Line("sea")->done);
}

TEST_F(HOClickTest, EntriesMissingFromTheRoomAreListedInTheThirdColour) {
  hom::HOMMinigameHO* ho = Load("g");
  ho->Begin();
  EXPECT_EQ(hom::PackColorARGB(panel_.Line("p1")->colour), 0xFFFFFFFFu);
  Room("p2")->SetVisible(false);
  ho->AddExternalItems({{"ext", nullptr}});
  ho->SetupItems();
  EXPECT_EQ(hom::PackColorARGB(panel_.Line("p2")->colour), 0xFFBFBF00u);
  EXPECT_EQ(hom::PackColorARGB(panel_.Line("ext")->colour), 0xFFBFBF00u);
  // The records are made for the entries of each fill: the external one is listed too.
  EXPECT_EQ(panel_.lines.size(), ho->items.size() + ho->groups.size());
}

class NamingHO : public hom::HOMMinigameHO {
 public:
  using HOMMinigameHO::HOMMinigameHO;
  bool NamesWrongItem() override { return true; }
  bool CanBeFound(hom::HOMItem* item) override { return item != blocked; }
  hom::HOMItem* blocked = nullptr;
};

TEST_F(HOClickTest, UnlistedBlockedAndRefusedClicks) {
  NamingHO* ho = Load<NamingHO>("g");
  ho->Begin();
  // Not listed and not usable: a wrong click, left to the room.
  EXPECT_EQ(Click(ho, Room("p3")), hom::kClickNotTaken);
  EXPECT_EQ(panel_.wrong, (std::vector<hom::HOMItem*>{Room("p3")}));
  // Not listed but with an OnUse list: no wrong notice.
  EXPECT_EQ(Click(ho, Room("lever")), hom::kClickNotTaken);
  EXPECT_EQ(panel_.wrong.size(), 1u);
  // Listed, but its actions block, or the panel refuses it: swallowed, nothing found.
  ho->blocked = Room("p1");
  EXPECT_EQ(Click(ho, Room("p1")), hom::kClickSwallowed);
  panel_.refused = ho->items[1]->info;
  EXPECT_EQ(Click(ho, Room("p2")), hom::kClickSwallowed);
  EXPECT_FALSE(ho->items[0]->found);
  EXPECT_FALSE(ho->items[1]->found);
  // An item without a record is always wrong.
  hom::HOMItem* stray = Put("stray");
  EXPECT_EQ(Click(ho, stray), hom::kClickSwallowed);
  EXPECT_EQ(panel_.wrong.back(), stray);
}

class BusyAnim : public hom::HOMMinigameItemAnim {
 public:
  using HOMMinigameItemAnim::HOMMinigameItemAnim;
  void Start() override {}
  void Stop() override {}
  bool IsBusy() override { return false; }
  bool IsItemBusy(hom::HOMItem*, int32_t) override { return true; }
};

TEST_F(HOClickTest, ABusyItemIsSwallowed) {
  hom::HOMItemAnimFactory::Instance().Add(
      "busy", [](hom::HOMMinigameBase* m) -> hom::HOMMinigameItemAnim* { return new BusyAnim(m); },
      false);
  Minigames(std::string("{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 9, ItemAnim = 'busy', ") +
            kQuick + " }");
  hom::HOMMinigameHO* ho = Load("g");
  ho->Begin();
  EXPECT_EQ(Click(ho, Room("p1")), hom::kClickSwallowed);
  EXPECT_FALSE(ho->items[0]->found);
}

TEST_F(HOClickTest, TheGameIsWonWhenEveryEntryIsComplete) {
  hom::HOMMinigameHO* ho = Load("g");
  ho->Begin();
  EXPECT_FALSE(ho->IsWon());
  for (const char* name : {"p1", "p2", "twin", "shell", "anchor", "coin"}) {
    EXPECT_EQ(Click(ho, Room(name)), hom::kClickTaken) << name;
  }
  EXPECT_TRUE(ho->IsAllFound());
  EXPECT_TRUE(ho->IsWon());
  EXPECT_TRUE(ho->solved);
  // Solved: clicks are no longer taken.
  EXPECT_EQ(Click(ho, Room("p3")), hom::kClickNotTaken);
}

TEST_F(HOClickTest, AClickOutsideThePlayAreaAsksToCloseAndStopsFurtherClicks) {
  hom::HOMMinigameHO* ho = Load("g");
  ho->Begin();
  EXPECT_FALSE(ho->closeRequested);
  EXPECT_TRUE(ho->CanClick(false));
  ho->RequestClose();
  EXPECT_TRUE(ho->closeRequested);
  // The holder asks CanClick before it hands a click on.
  EXPECT_FALSE(ho->CanClick(false));
  EXPECT_FALSE(ho->solved);
}

TEST_F(HOClickTest, HintsPickAmongOpenEntriesAndNameThem) {
  hom::HOMMinigameHO* ho = Load("g");
  ho->Begin();
  // Candidates in order: p1, p2, twin, then the sea members shell and anchor, then coin.
  FixedRandoms() = {4, 1};
  hom::HOMItem* hinted = nullptr;
  EXPECT_EQ(ho->HintItem(&hinted), hom::kHintGiven);
  EXPECT_EQ(hinted, Room("anchor"));
  EXPECT_EQ(ho->HintItem(&hinted), hom::kHintGiven);
  EXPECT_EQ(hinted, Room("p2"));
  EXPECT_EQ(panel_.hinted, (std::vector<std::string>{"sea", "p2"}));
  ho->AutoSolve();
  EXPECT_TRUE(ho->IsAllFound());
  EXPECT_EQ(ho->HintItem(&hinted), hom::kHintNone);
}

TEST_F(HOClickTest, BeginResetsTheEntriesAndHidesUnusedLines) {
  ItemLists(
      "{ Name = 'l', Item = 'p1', IsStatic = true },"
      "{ Name = 'l', Item = 'p2', HideIfUnused = true }, { Name = 'l', Item = 'p3' }");
  Minigames(std::string("{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 1, ") + kQuick +
            " }");
  hom::HOMMinigameHO* ho = Load("g");
  ho->Begin();
  // ItemC leaves nothing for the pool: p2 is not in play and leaves the room; p3 stays.
  EXPECT_TRUE(Room("p2")->IsRemoved());
  EXPECT_FALSE(Room("p3")->IsRemoved());
  Click(ho, Room("p1"));
  EXPECT_FALSE(Room("p1")->IsVisible());
  // The base reset plays the same list again: p1 comes back.
  ho->Restart();
  EXPECT_FALSE(ho->items[0]->found);
  EXPECT_TRUE(Room("p1")->IsVisible());
  // The developer reveal brings the unused item back.
  ho->Reveal(true);
  EXPECT_FALSE(Room("p2")->IsRemoved());
}

TEST_F(HOClickTest, DeveloperMenuRevealsWhatIsInPlayThenTheWholeList) {
  ItemLists(
      "{ Name = 'l', Item = 'p1', IsStatic = true },"
      "{ Name = 'l', Item = 'p2', HideIfUnused = true }, { Name = 'l', Item = 'p3' }");
  Minigames(std::string("{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 1, ") + kQuick +
            " }");
  hom::HOMMinigameHO* ho = Load("g");
  ho->Begin();
  ASSERT_TRUE(Room("p2")->IsRemoved());  // not in play
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  ho->AddDeveloperMenu();
  auto run = [&menu](const char* label) {
    const dd::DebugMenu::Item* entry = menu.FindItem(label, "g");
    ASSERT_NE(entry, nullptr) << label;
    ASSERT_NE(entry->action, nullptr) << label;
    EXPECT_TRUE(entry->close) << label;
    entry->action(entry->actionArg1, entry->actionArg2);
  };
  EXPECT_NE(menu.FindItem("Skip Game", "g"), nullptr);

  // The item still to find glows; the one out of play stays away.
  run("Reveal Items");
  EXPECT_TRUE(Room("p1")->IsGlowForced());
  EXPECT_TRUE(Room("p2")->IsRemoved());
  EXPECT_FALSE(Room("p2")->IsGlowForced());
  EXPECT_FALSE(Room("p3")->IsGlowForced());
  // Every entry of the list comes back and glows.
  run("Reveal Everything");
  EXPECT_FALSE(Room("p2")->IsRemoved());
  EXPECT_TRUE(Room("p2")->IsGlowForced());
  EXPECT_TRUE(Room("p3")->IsGlowForced());

  // The timer entry's text: nothing without a minigame, 0 without achievements.
  const dd::DebugMenu::Item blank;
  EXPECT_EQ(hom::HOMMinigameBase::TimerText(blank, 0), "");
  EXPECT_EQ(hom::HOMMinigameBase::TimerText(blank, reinterpret_cast<uintptr_t>(ho)), "0");
  ho->RemoveDeveloperMenu();
  EXPECT_EQ(menu.FindItem("Reveal Items", "g"), nullptr);
}

TEST_F(HOClickTest, TheCheatCopyReplacesTheGameWithAListOfEverythingInItsOwnPanel) {
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  auto* overlay = new hom::HOMMinigameOverlay(parent_, false);
  ASSERT_TRUE(overlay->OpenMinigame("g", false));
  popups.AddOverlay(overlay, true, "", "", "");
  popups.Update(0.1f);
  hom::HOMMinigameBase* game = overlay->holder->minigame;
  ASSERT_NE(game, nullptr);
  hom::CheatCopyState& cheat = hom::GetCheatCopyState();
  hom::OpenCheatCopy(game);
  EXPECT_TRUE(game->closeRequested);
  ASSERT_NE(cheat.cheatRecord, nullptr);
  EXPECT_EQ(cheat.cheatRecord->Name, "CHEAT_g");
  auto* panel = static_cast<ui::UIWidget*>(cheat.panel);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->Visible);
  hom::OpenCheatCopy(game);  // asked again while it is on its way: nothing more

  // Once the game has closed its copy opens in the copy's panel.
  for (int i = 0; i < 50 && !cheat.cheatMinigame; ++i) popups.Update(0.1f);
  ASSERT_NE(cheat.cheatMinigame, nullptr);
  EXPECT_EQ(cheat.cheatMinigame->GetDataName(), "CHEAT_g");
  EXPECT_EQ(cheat.cheatRecord, nullptr);
  for (int i = 0; i < 5; ++i) popups.Update(0.1f);
  EXPECT_TRUE(panel->Visible);
  // Its list names every line of the item list: p1, p2, twin and the two groups.
  auto* list = dynamic_cast<ui::UIListWidget*>(panel->FindByName("ho_list"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetRowCount(), 5);

  // Closing the copy hides its panel and leaves the cheat idle.
  cheat.cheatMinigame->closeRequested = true;
  for (int i = 0; i < 50 && cheat.cheatMinigame; ++i) popups.Update(0.1f);
  EXPECT_EQ(cheat.cheatMinigame, nullptr);
  EXPECT_FALSE(panel->Visible);
  cheat.panel = nullptr;  // the UI manager's, gone with it
}

TEST_F(HOMinigameTest, TheDeveloperCopyListsEverythingButStaysOutOfReach) {
  Minigames("{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 4, UIType = 'ui_ho' }");
  const hom::MinigameInfo* copy = hom::CheatCopyRecord("g");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name, "CHEAT_g");
  EXPECT_EQ(copy->ItemC, 999);
  EXPECT_EQ(copy->UIType, "cheat_ho");
  EXPECT_EQ(copy->ItemList, "l");
  EXPECT_EQ(hom::CheatCopyRecord("g"), copy);
  EXPECT_EQ(hom::CheatCopyRecord("nothing"), nullptr);
  // Nothing turns the cheat switch on, so Ctrl+A is never the trigger.
  input::KeyRecord key;
  key.code = 65;
  key.down = true;
  EXPECT_FALSE(hom::CheatCopySwitch());
  EXPECT_FALSE(hom::IsCheatKey(key));
  EXPECT_FALSE(Load("g")->OnKey(key));
  // Without a minigame the request is refused and nothing waits.
  hom::OpenCheatCopy(nullptr);
  EXPECT_EQ(hom::GetCheatCopyState().cheatRecord, nullptr);
}

}  // namespace

}  // namespace hom_minigame_ho_test
