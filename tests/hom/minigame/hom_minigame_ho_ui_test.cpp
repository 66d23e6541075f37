// The hidden-object list panels: row layout and columns from the minigame's options, which
// records are listed and in what colour, the name queries, the icon row and the leave button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_ho_ui.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_item_transition.h"
#include "hom_minigame_fixture.h"
#include "ui/ui_list.h"
#include "ui/ui_widget.h"

namespace {

using minigame_test::FakeMinigame;
using minigame_test::MinigameTest;

// Fixture for the list panels. Members are destroyed in reverse order: first the records, then the
// UI, then the fake minigame and last the panel widget, so the UI never outlives the minigame or
// the widgets it was given.
class HOListUITest : public MinigameTest {
 protected:
  // The panel widget has no parent. Tests that open a second UI replace it and build a fresh list
  // first, so each UI meets only the list made for it.
  HOListUITest() : panel_(new ui::UIWidget(nullptr, "minigame_ho")) {}

  // A list of the columns under the panel, 0.5 high with row spacing 0.01.
  ui::UIListWidget* AddList(int columns) {
    auto* list = new ui::UIListWidget(panel_.get(), "ho_list", 0, 0);
    list->typeId = ui::kTypeList;
    list->size = Vec2(0.4f, 0.5f);
    list->position = Vec2(0.1f, 0.2f);
    list->RowSpacing = 0.01f;
    // The list starts with one column and the loop adds columns - 1 more, so AddList(3) yields the
    // three columns that the column test counts.
    for (int i = 1; i < columns; ++i) list->AddColumnW(u"");
    panel_->AddChild(list);
    return list;
  }
  // Writes a single record 'm' of the fake type with the given Parameters and reloads the data. It
  // then builds a new fake minigame from that record before the factory makes a UI of the named
  // kind. Returns nullptr when that UI is not a hidden-object list panel.
  hom::HOMMinigameHOListUI* Panel(const std::string& kind, const std::string& params) {
    Minigames("{ Name = 'm', Type = 'fake', Parameters = '" + params + "' }");
    hom::MinigameData::Instance().Load();
    game_ = std::make_unique<FakeMinigame>(parent_);
    game_->LoadData(hom::MinigameData::Instance().Find("m"));
    // Resetting ui_ deletes any UI from an earlier call before the new one takes its place.
    ui_.reset(hom::HOMMinigameUIFactory::Instance().Create(kind, parent_, panel_.get()));
    auto* panel = dynamic_cast<hom::HOMMinigameHOListUI*>(ui_.get());
    if (!panel) return nullptr;
    // The minigame is set before Open because the columns from Parameters already show on the list
    // when Panel returns, before any record is sent.
    panel->minigame = game_.get();
    panel->Open();
    return panel;
  }
  // Makes count records "item i" with key "keyi" and marks the found indices done. Each found
  // index must be below count, since it indexes records_ without a check.
  void Records(int count, std::vector<int> found = {}) {
    records_.clear();
    for (int i = 0; i < count; ++i) {
      auto r = std::make_unique<hom::MinigameListRecord>();
      r->text = "item " + std::to_string(i);
      r->key = "key" + std::to_string(i);
      records_.push_back(std::move(r));
    }
    for (int i : found) records_[static_cast<size_t>(i)]->done = true;
  }
  // records_ keeps ownership; the UI receives only raw pointers into it.
  void Send(bool sort = false) {
    std::vector<hom::MinigameListRecord*> list;
    for (auto& r : records_) list.push_back(r.get());
    ui_->SetItemList(list.data(), static_cast<int32_t>(list.size()), sort);
  }

  hom::HOMSysOpt options_;
  std::unique_ptr<ui::UIWidget> panel_;
  std::unique_ptr<FakeMinigame> game_;
  std::unique_ptr<hom::HOMMinigameUIBase> ui_;
  std::vector<std::unique_ptr<hom::MinigameListRecord>> records_;
};

TEST_F(HOListUITest, RowsFillColumnByColumnAndTheHeightIsSharedByTheRowCount) {
  struct Case {
    const char* params;
    int records;
    int rows;         // listed rows
    int layoutRows;   // rows the height is divided into
  };
  // Two columns hold 10 records in 5 rows and 11 in 6, the count divided by the columns and
  // rounded up. RowC[4] lists the same 6 rows but shares the height among 5. With no parameters,
  // each of 3 records gets its own row.
  for (const Case& c : {Case{"ColumnC[2]", 10, 5, 5}, Case{"ColumnC[2]", 11, 6, 6},
                        Case{"ColumnC[2],RowC[4]", 11, 6, 5}, Case{"", 3, 3, 3}}) {
    // Each case builds a new panel and list. The UI of the case before was reset at the end of its
    // iteration, before its widgets went.
    panel_ = std::make_unique<ui::UIWidget>(nullptr, "minigame_ho");
    ui::UIListWidget* list = AddList(1);
    auto* panel = Panel("ui_ho", c.params);
    ASSERT_NE(panel, nullptr);
    Records(c.records);
    Send();
    EXPECT_EQ(list->GetRowCount(), c.rows) << c.params << " " << c.records;
    EXPECT_TRUE(list->HasFlag(ui::UIListWidget::kFixedRowHeight));
    const float n = static_cast<float>(c.layoutRows);
    // The height keeps one spacing above every row and one more below the last. For n = 5 that
    // gives (0.5 - 6 * 0.01) / 5 = 0.088.
    EXPECT_NEAR(list->RowHeight, (0.5f - (n + 1.0f) * 0.01f) / n, 1e-5f) << c.params;
    EXPECT_FALSE(panel->IsLayoutPending());
    ui_.reset();
  }
}

TEST_F(HOListUITest, ColumnCAddsEmptyColumnsOrClearsTheListToOne) {
  ui::UIListWidget* list = AddList(1);
  Panel("ui_ho", "ColumnC[3]");
  EXPECT_EQ(list->GetColumnCount(), 3);
  ui_.reset();
  panel_ = std::make_unique<ui::UIWidget>(nullptr, "minigame_ho");
  list = AddList(3);
  ASSERT_EQ(list->GetColumnCount(), 3);
  Panel("ui_ho", "ColumnC[1]");
  EXPECT_EQ(list->GetColumnCount(), 1);
}

TEST_F(HOListUITest, FoundRecordsLeaveTheListUnlessShownFoundInGreyOrAlwaysShown) {
  ui::UIListWidget* list = AddList(1);
  auto* panel = Panel("ui_ho", "");
  // Of four records, 1 and 2 are found. Record 2 stays listed in the dim colour while record 1
  // drops, which leaves three rows. HasItem matches keys without regard to case, so "KEY2" finds
  // key2.
  Records(4, {1, 2});
  records_[2]->extra = true;  // always shown in a one-column list
  Send();
  ASSERT_EQ(list->GetRowCount(), 3);
  EXPECT_TRUE(panel->HasItem("KEY2"));
  EXPECT_FALSE(panel->HasItem("key1"));
  EXPECT_EQ(list->GetCell(1, 0)->textColor, hom::PackColorARGB(options_.GetDimColor()));

  ui_.reset();
  panel_ = std::make_unique<ui::UIWidget>(nullptr, "minigame_ho");
  list = AddList(1);
  // ShowFound[1] keeps found records in the list, so four records in two columns fill two rows.
  // The found record 1 is dim and the unfound record 0 uses the normal colour. Record 3 shows its
  // own red (1, 0, 0, 1), packed as ARGB 0xFFFF0000.
  panel = Panel("ui_ho", "ColumnC[2],ShowFound[1]");
  Records(4, {1});
  records_[3]->colour = math::Vec4(1.0f, 0.0f, 0.0f, 1.0f);
  Send();
  EXPECT_EQ(list->GetRowCount(), 2);
  EXPECT_EQ(list->GetCell(0, 1)->textColor, hom::PackColorARGB(options_.GetDimColor()));
  EXPECT_EQ(list->GetCell(0, 0)->textColor, hom::PackColorARGB(options_.GetNormalColor()));
  EXPECT_EQ(list->GetCell(1, 1)->textColor, 0xFFFF0000u);

  // Several columns ignore the always-show flag.
  ui_.reset();
  panel_ = std::make_unique<ui::UIWidget>(nullptr, "minigame_ho");
  list = AddList(1);
  Panel("ui_ho", "ColumnC[2]");
  Records(4, {0});
  records_[0]->extra = true;
  Send();
  // Record 0 is found and its extra flag is ignored here, so the first listed cell holds item 1.
  EXPECT_EQ(list->GetCell(0, 0)->text, u"item 1");
}

// A found entry whose item still flies is not struck out before the flight lands; the
// panel hears the landing from the transitions and lists again.
TEST_F(HOListUITest, AFoundEntryStaysListedWhileItsItemFlies) {
  ui::UIListWidget* list = AddList(1);
  auto* panel = Panel("ui_ho", "");
  hom::HOMItem* key1 = AddItem(parent_, "key1");
  for (int i = 0; i < 2; ++i) {
    auto r = std::make_unique<hom::MinigameListRecord>();
    r->text = "item " + std::to_string(i);
    r->key = "key" + std::to_string(i);
    game_->itemRecords.push_back(std::move(r));
  }
  hom::ItemInfo record;
  record.Name = "key1";
  // Record 1 is of kind 1 and points at an item record named key1, the same name as the flying
  // item. The ItemInfo is a local that lives through the whole test.
  game_->itemRecords[1]->kind = 1;
  game_->itemRecords[1]->record = &record;
  hom::HOMItemTransition* flight = hom::HOMTransitionManager::Start("found_item", key1, parent_, 0);
  ASSERT_NE(flight, nullptr);
  game_->itemRecords[1]->done = true;
  game_->ui = panel;
  game_->PublishItemList();
  ASSERT_EQ(list->GetRowCount(), 2);
  EXPECT_TRUE(panel->HasItem("key1"));
  EXPECT_EQ(list->GetCell(1, 0)->textColor, hom::PackColorARGB(options_.GetNormalColor()));
  // Updates of 0.1 repeat until the transitions are idle. The bound of 100 makes a flight that
  // never lands fail the ASSERT instead of looping forever.
  for (int i = 0; i < 100 && hom::HOMTransitionManager::IsBusy(); ++i) {
    hom::HOMTransitionManager::Update(0.1f);
  }
  ASSERT_FALSE(hom::HOMTransitionManager::IsBusy());
  EXPECT_EQ(list->GetRowCount(), 1);
  EXPECT_FALSE(panel->HasItem("key1"));
  // A closed panel no longer listens.
  panel->Close();
  // The record is unmarked and a new flight starts. A panel that listed again would now show two
  // rows, so a count that stays at 1 shows the closed panel did not relist.
  game_->itemRecords[1]->done = false;
  ASSERT_NE(hom::HOMTransitionManager::Start("found_item", key1, parent_, 0), nullptr);
  EXPECT_EQ(list->GetRowCount(), 1);
  // Unhooks the panel from the minigame before the fixture tears down.
  game_->ui = nullptr;
}

TEST_F(HOListUITest, NameQueriesFindTheListedCellOrAnswerTrueWithoutAList) {
  auto* bare = Panel("ui_ho", "");
  // Without a list, every name counts as present, yet no position can be given.
  EXPECT_TRUE(bare->HasItem("anything"));
  Vec2 p(0.0f, 0.0f);
  EXPECT_FALSE(bare->GetEntryPosition("key0", p));
  ui_.reset();

  panel_ = std::make_unique<ui::UIWidget>(nullptr, "minigame_ho");
  AddList(1);
  auto* panel = Panel("ui_ho", "ColumnC[2]");
  Records(4);
  hom::ItemInfo info;
  info.Name = "Lantern";
  records_[3]->kind = 1;
  records_[3]->record = &info;
  Send();
  Vec2 first(0.0f, 0.0f);
  Vec2 last(0.0f, 0.0f);
  // A record of kind 1 also answers to its item record's name, so "lantern" finds Lantern.
  // Positions lie within the list, which starts at (0.1, 0.2), and the last entry has larger x and
  // y than the first.
  ASSERT_TRUE(panel->GetEntryPosition("KEY0", first));
  ASSERT_TRUE(panel->GetEntryPosition("lantern", last));  // by its item record
  EXPECT_GT(last.x, first.x);
  EXPECT_GT(last.y, first.y);
  EXPECT_GE(first.x, 0.1f);
  EXPECT_GE(first.y, 0.2f);
  EXPECT_FALSE(panel->GetEntryPosition("key9", p));
}

TEST_F(HOListUITest, TheIconRowShowsAtMostOneIconPerColumn) {
  ui::UIListWidget* list = AddList(3);
  auto* panel = Panel("ui_hosprite", "");
  ASSERT_NE(dynamic_cast<hom::HOMMinigameHOSpriteListUI*>(panel), nullptr);
  Records(5, {0});
  Send();
  // Records 1 to 3 fill the three icon cells, each named icon_<key>_sm. The found record 0 drops,
  // and record 4 has no column left, so HasItem denies key4.
  ASSERT_EQ(list->GetRowCount(), 1);
  EXPECT_EQ(list->GetCell(0, 0)->imageName, "icon_key1_sm");
  EXPECT_EQ(list->GetCell(0, 2)->imageName, "icon_key3_sm");
  EXPECT_FALSE(panel->HasItem("key4"));
  EXPECT_TRUE(panel->HasItem("key3"));
}

TEST_F(HOListUITest, TheLeaveButtonShowsForALeavableMinigameAndRequestsItsClose) {
  auto* leave = new ui::UIWidget(panel_.get(), "ho_leave");
  panel_->AddChild(leave);
  auto* panel = Panel("ui_ho", "");
  // A widget named ho_leave under the panel is shown on Open for the leavable fake. OnLeave with a
  // left-button release asks the minigame to close, and Close hides the widget again.
  EXPECT_TRUE(leave->Visible);
  panel->OnLeave(ui::kEventLmbRelease, leave);
  EXPECT_TRUE(game_->closeRequested);
  panel->Close();
  EXPECT_FALSE(leave->Visible);
}

// A level's own search: nothing could open it again once left.
TEST_F(HOListUITest, AnUnleavableSearchOffersNoLeaveAndIgnoresOne) {
  auto* leave = new ui::UIWidget(panel_.get(), "ho_leave");
  panel_->AddChild(leave);
  auto* panel = Panel("ui_ho", "");
  // leavable is turned off after the first Open, so Open runs again to set the button's visibility
  // anew.
  game_->leavable = false;
  panel->Open();
  EXPECT_FALSE(leave->Visible);
  panel->OnLeave(ui::kEventLmbRelease, leave);
  EXPECT_FALSE(game_->closeRequested);
}

}  // namespace
