/*
 * Checks the scroll list on a panel table that names a sample cell, scroll bars and previous and
 * next buttons as siblings of the list. The list clones the sample into a grid of slots, hands
 * each visible clone and its item to the fill callback, and moves by whole rows or columns through
 * the buttons, the Scroll calls or the bars. Items are pointers into a 40-int array whose values
 * equal their indices; a Tick with zero dt applies pending changes, a positive dt advances smooth
 * steps. Tests then read slots, scroll position, control visibility and the select and deselect
 * calls.
 */
#include "ui/ui_scroll_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "panel_table_fixture.h"
#include "ui/ui_slider.h"

namespace {

using ui::UIScrollList;

// A panel with a list 0.5 x 0.35 at the origin, a 0.2 x 0.1 sample, a vertical bar and
// previous and next buttons.
std::string ScrollPanel(const std::string& listKeys) {
  // The sample, bars and buttons are linked by name, so each test builds the whole Root panel
  // around the list.
  return "{ Name = 'Root', Size = {1, 1}, Children = {"
         "  { Type = 'scrolllist', Name = 'List', Pos = {0, 0}, Size = {0.5, 0.35}, "
         "    Sample = 'Cell', VertScrollBar = 'VBar', VertPrevBtn = 'Up', VertNextBtn = 'Down', "
         "    HorzScrollBar = 'HBar', " +
         listKeys +
         " },"
         "  { Name = 'Cell', Pos = {0.6, 0}, Size = {0.2, 0.1} },"
         "  { Type = 'verslider', Name = 'VBar', Pos = {0.9, 0}, Size = {0.05, 0.5} },"
         "  { Type = 'slider', Name = 'HBar', Pos = {0, 0.9}, Size = {0.5, 0.05} },"
         "  { Name = 'Up', Pos = {0.9, 0.6}, Size = {0.05, 0.05} },"
         "  { Name = 'Down', Pos = {0.9, 0.7}, Size = {0.05, 0.05} },"
         "} }";
}

struct FillLog {
  std::map<ui::UIWidget*, int> shown;  // clone -> item value
  int calls = 0;
};

// Fill callback: records the value each clone last showed and counts calls, so tests can tell a
// refill from no change.
void ScrollFill(UIScrollList*, ui::UIWidget* row, void* item, void* user) {
  auto* log = static_cast<FillLog*>(user);
  log->shown[row] = *static_cast<int*>(item);
  ++log->calls;
}

// Compares by value; with it set, the list orders 4, 3, 2, 1, 0.
bool ScrollDescending(void* a, void* b, void*) {
  return *static_cast<int*>(a) < *static_cast<int*>(b);
}

class ScrollListTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    // Each value equals its index, so a shown value names its item.
    for (int i = 0; i < 40; ++i) values_[i] = i;
  }
  UIScrollList* Load(const std::string& keys) {
    root_ = Build(ScrollPanel(keys));
    if (!root_) return nullptr;
    auto* list = dynamic_cast<UIScrollList*>(root_->FindByName("List"));
    if (list) {
      // Set before the first Tick, which builds the slots and calls fill.
      list->fill = &ScrollFill;
      list->fillUser = &log_;
    }
    return list;
  }
  void Add(UIScrollList* list, int count) {
    // -1 appends; other tests pass 0 to insert at the front.
    for (int i = 0; i < count; ++i) list->AddItem(&values_[i], -1);
  }
  // Item values of the visible clones, by their position in reading order.
  std::vector<int> Shown(UIScrollList* list) {
    // Keyed by (y, x), so sorting gives reading order: top row first, left to right.
    std::vector<std::pair<std::pair<float, float>, int>> cells;
    for (auto* row : list->rows) {
      if (row->inUse) {
        cells.push_back({{row->widget->position.y, row->widget->position.x},
                         *static_cast<int*>(row->entry->item)});
      }
    }
    std::sort(cells.begin(), cells.end());
    std::vector<int> out;
    for (auto& c : cells) out.push_back(c.second);
    return out;
  }

  std::unique_ptr<ui::UIWidget> root_;
  int values_[40] = {};
  FillLog log_;
};

TEST_F(ScrollListTest, SlotCountsFollowTheScrollAxes) {
  struct Case {
    const char* keys;
    uint32_t columns, rows;
  } cases[] = {
      {"CanScrollVert = false", 2, 3},
      {"CanScrollVert = true", 2, 4},
      {"CanScrollVert = true, CanScrollHorz = true", 3, 4},
      {"VisColC = 1, VisRowC = 2", 1, 2},
  };
  // A 0.5 x 0.35 list over a 0.2 x 0.1 sample holds two whole columns and three rows; a scrollable
  // axis gets one slot more for a partly shown cell, and VisColC and VisRowC set the counts
  // outright.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    UIScrollList* list = Load(c.keys);
    ASSERT_NE(nullptr, list);
    Add(list, 10);
    list->Tick(0.0f);
    EXPECT_EQ(c.columns, list->slotColumns);
    EXPECT_EQ(c.rows, list->slotRows);
    EXPECT_EQ(c.columns * c.rows, list->rows.size());
    EXPECT_FALSE(root_->FindByName("Cell")->Visible);  // the sample is hidden
  }
}

TEST_F(ScrollListTest, ItemsFillTheGridRowByRowAndDuplicatesAreIgnored) {
  UIScrollList* list = Load("CanScrollVert = true, CanSort = false");
  ASSERT_NE(nullptr, list);
  Add(list, 5);
  // An item already in the list is ignored, even at another index.
  list->AddItem(&values_[2], 0);
  EXPECT_EQ(5u, list->EntryCount());
  EXPECT_EQ(-1, list->FindItem(&values_[30]));
  list->Tick(0.0f);
  // Five items in two columns need three grid rows.
  EXPECT_EQ(2u, list->gridColumns);
  EXPECT_EQ(3u, list->gridRows);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Shown(list));
  EXPECT_EQ(5, log_.calls);
  // Nothing changed: no slot is filled again.
  list->Tick(0.0f);
  EXPECT_EQ(5, log_.calls);
  // Spacing spreads the two columns over 0.5: (0.5 - 0.4) / 3.
  EXPECT_NEAR(0.1f / 3.0f, list->spacing.x, 1e-6f);
}

TEST_F(ScrollListTest, SortingUsesTheComparisonOnlyWhenGiven) {
  UIScrollList* list = Load("CanScrollVert = true");
  ASSERT_NE(nullptr, list);
  Add(list, 4);
  list->Tick(0.0f);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Shown(list));
  // Set after the first Tick; adding item 4 makes the next Tick sort with it.
  list->compare = &ScrollDescending;
  list->AddItem(&values_[4], -1);
  list->Tick(0.0f);
  EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 0}), Shown(list));
}

TEST_F(ScrollListTest, StepsMoveByWholeRowsAndBarsFollow) {
  UIScrollList* list = Load("CanScrollVert = true, SmoothScroll = false, CanSort = false");
  ASSERT_NE(nullptr, list);
  Add(list, 20);  // 10 rows of 0.1 with the spacing between
  list->Tick(0.0f);
  auto* bar = dynamic_cast<ui::UIVerSlider*>(root_->FindByName("VBar"));
  // The list resolved VBar by name into its vertical bar link.
  ASSERT_EQ(bar, list->links[UIScrollList::kVertBar]);
  // The next button calls ScrollDown through its release delegate.
  root_->FindByName("Down")->FireEvent(ui::kEventLmbRelease);
  list->Tick(0.0f);
  int32_t column = -1;
  int32_t row = -1;
  // One step moved exactly one row: the first visible row is 1, whose first item is 2.
  list->FirstVisibleCell(&column, &row);
  EXPECT_EQ(1, row);
  // The bar's value mirrors scrollPos.y, a fraction of the scroll range.
  EXPECT_NEAR(list->scrollPos.y, bar->value, 1e-6f);
  EXPECT_GT(bar->value, 0.0f);
  EXPECT_EQ(2, Shown(list).front());
  // A step to a cell outside the grid scrolls back to the offset (0, 0).
  list->ScrollUp();
  list->ScrollUp();
  list->Tick(0.0f);
  EXPECT_EQ(0.0f, list->scrollPos.y);
  // The bar drives the list while no request is queued.
  bar->SetValue(1.0f);
  list->Tick(0.0f);
  EXPECT_EQ(1.0f, list->scrollPos.y);
  EXPECT_EQ(18, Shown(list).back() - 1);
}

TEST_F(ScrollListTest, SmoothStepsRunAtScrollSpeedAndHoldTheBarsMeanwhile) {
  UIScrollList* list = Load("CanScrollVert = true, ScrollSpeed = 0.1, CanSort = false");
  ASSERT_NE(nullptr, list);
  Add(list, 20);
  list->Tick(0.0f);
  auto* bar = static_cast<ui::UIVerSlider*>(list->links[UIScrollList::kVertBar]);
  list->ScrollDown();
  bar->SetValue(0.9f);  // ignored while the request runs
  list->Tick(0.1f);
  const float range = list->ScrollRange().y;
  // ScrollSpeed 0.1 over one 0.1 s tick covers 0.01 of distance, which as a fraction of the range
  // is 0.01 / range.
  EXPECT_NEAR(0.01f / range, list->scrollPos.y, 1e-5f);
  EXPECT_NEAR(list->scrollPos.y, bar->value, 1e-6f);
  // Twenty more ticks finish the step; it stops on exactly one row pitch, sample height plus
  // spacing, and the queue empties.
  for (int i = 0; i < 20; ++i) list->Tick(0.1f);
  EXPECT_TRUE(list->requests.empty());
  const float rowPitch = 0.1f + list->spacing.y;
  EXPECT_NEAR(rowPitch / range, list->scrollPos.y, 1e-5f);
}

TEST_F(ScrollListTest, AddingBeforeTheViewKeepsTheSameItemsInView) {
  UIScrollList* list = Load("CanScrollVert = true, SmoothScroll = false, CanSort = false");
  ASSERT_NE(nullptr, list);
  Add(list, 20);
  list->Tick(0.0f);
  for (int i = 0; i < 3; ++i) list->ScrollDown();
  list->Tick(0.0f);
  // ScrollOffset is in panel units, unlike the fractional scrollPos.
  const float offsetBefore = list->ScrollOffset().y;
  list->AddItem(&values_[30], 0);
  list->Tick(0.0f);
  // One row more above: the offset grows by one sample height in one jump.
  EXPECT_NEAR(offsetBefore + 0.1f, list->ScrollOffset().y, 1e-5f);
  // The jump is immediate: no smooth request is queued for it.
  EXPECT_TRUE(list->requests.empty());
  // Added after the view: the offset stays.
  list->AddItem(&values_[31], -1);
  list->Tick(0.0f);
  EXPECT_NEAR(offsetBefore + 0.1f, list->ScrollOffset().y, 1e-5f);
}

TEST_F(ScrollListTest, ControlsHideOrDisableWhenTheyCannotBeUsed) {
  UIScrollList* list = Load("CanScrollVert = true, SmoothScroll = false, CanSort = false");
  ASSERT_NE(nullptr, list);
  ui::UIWidget* up = root_->FindByName("Up");
  ui::UIWidget* down = root_->FindByName("Down");
  ui::UIWidget* bar = root_->FindByName("VBar");
  Add(list, 4);  // fits
  list->Tick(0.0f);
  // Four items fill two rows and fit, so the bar and both buttons are hidden.
  EXPECT_FALSE(bar->Visible);
  EXPECT_FALSE(up->Visible);
  EXPECT_FALSE(down->Visible);
  // Items 0 to 3 are already in and ignored, so this makes 20 items, too many to fit: bar and next
  // button show, the previous one stays hidden at the top.
  Add(list, 20);
  list->Tick(0.0f);
  EXPECT_TRUE(bar->Visible);
  EXPECT_FALSE(up->Visible);
  EXPECT_TRUE(down->Visible);
  // At the end the two buttons swap.
  static_cast<ui::UIVerSlider*>(bar)->SetValue(1.0f);
  list->Tick(0.0f);
  EXPECT_TRUE(up->Visible);
  EXPECT_FALSE(down->Visible);

  // Load replaces root_, so the first panel and its list are gone from here on; with HideControls
  // false a useless button stays visible but inactive.
  UIScrollList* disabling = Load("CanScrollVert = true, HideControls = false, CanSort = false");
  ASSERT_NE(nullptr, disabling);
  Add(disabling, 4);
  disabling->Tick(0.0f);
  EXPECT_TRUE(root_->FindByName("Down")->Visible);
  EXPECT_FALSE(root_->FindByName("Down")->Active);
}

// The workshop's cargo list: stepping down to the last row must land exactly on the end, so
// the down button hides with the step that got there, not one press later.
TEST_F(ScrollListTest, SteppingToTheEndHidesTheNextButton) {
  // One column with four visible rows, each press run to the end of its smooth step; the counts 6,
  // 10, 11 and 12 make count - 4 presses end at different scroll positions.
  const std::string panel =
      "{ Name = 'Root', Size = {1, 1}, Children = {"
      "  { Type = 'scrolllist', Name = 'List', Pos = {0.02, 0.13}, Size = {0.2, 0.27}, ColC = 1,"
      "    VisRowC = 4, CanScrollVert = true, CanSort = false, SmoothScroll = true,"
      "    ScrollSpeed = 0.6, VertNextBtn = 'Down', VertPrevBtn = 'Up', Sample = 'Row' },"
      "  { Name = 'Row', Pos = {0.02, 0.13}, Size = {0.18, 0.05} },"
      "  { Name = 'Up', Pos = {0.23, 0.13}, Size = {0.08, 0.05} },"
      "  { Name = 'Down', Pos = {0.23, 0.35}, Size = {0.08, 0.05} },"
      "} }";
  for (int count : {6, 10, 11, 12}) {
    SCOPED_TRACE(count);
    root_ = Build(panel);
    ASSERT_NE(nullptr, root_);
    auto* list = dynamic_cast<UIScrollList*>(root_->FindByName("List"));
    ASSERT_NE(nullptr, list);
    Add(list, count);
    list->Tick(0.0f);
    ui::UIWidget* down = root_->FindByName("Down");
    ASSERT_TRUE(down->Visible);
    for (int press = 0; press < count - 4; ++press) {
      EXPECT_TRUE(down->Visible) << "press " << press;
      down->FireEvent(ui::kEventLmbRelease);
      // Up to two seconds at 60 frames per second for each smooth step to finish.
      for (int frame = 0; frame < 120 && !list->requests.empty(); ++frame) list->Tick(1.0f / 60);
      ASSERT_TRUE(list->requests.empty());
    }
    // One frame after the last step; by then scrollPos must be exactly 1 and the last item in
    // view.
    list->Tick(1.0f / 60);
    EXPECT_EQ(1.0f, list->scrollPos.y);
    EXPECT_FALSE(down->Visible);
    EXPECT_TRUE(root_->FindByName("Up")->Visible);
    EXPECT_EQ(count - 1, Shown(list).back());
  }
}

TEST_F(ScrollListTest, AHiddenListDoesNothingAndContinuesWhenShown) {
  UIScrollList* list = Load("CanScrollVert = true");
  ASSERT_NE(nullptr, list);
  Add(list, 6);
  list->Visible = false;
  // Hidden, the list builds no slots and calls fill for nothing; shown again, it fills all six.
  list->Tick(0.0f);
  EXPECT_TRUE(list->rows.empty());
  EXPECT_EQ(0, log_.calls);
  list->Visible = true;
  list->Tick(0.0f);
  EXPECT_EQ(6, log_.calls);
}

TEST_F(ScrollListTest, DestroyedLinksAreForgottenAndSavesHoldNoClones) {
  UIScrollList* list = Load("CanScrollVert = true");
  ASSERT_NE(nullptr, list);
  Add(list, 6);
  list->Tick(0.0f);
  ASSERT_FALSE(list->rows.empty());
  const std::string text = Saved(*list);
  // The saved text names the sample and bar but holds no clones, and the clones are children of
  // the list again afterwards.
  EXPECT_EQ(std::string::npos, text.find("Clone_"));
  EXPECT_NE(std::string::npos, text.find("Sample = \"Cell\""));
  EXPECT_NE(std::string::npos, text.find("VertScrollBar = \"VBar\""));
  EXPECT_EQ(list->rows.size(), list->Size());  // the clones came back
  // A copy of the panel gets no cell clones either: its list makes its own.
  std::unique_ptr<ui::UIWidget> copy(list->CloneTree());
  EXPECT_EQ(0u, copy->Size());
  EXPECT_EQ(list->rows.size(), list->Size());

  // Removing a linked sibling clears its link, so the ScrollDown and Tick below run without the
  // bar and the next button.
  ASSERT_TRUE(root_->RemoveChild(root_->FindByName("VBar"), true));
  ASSERT_TRUE(root_->RemoveChild(root_->FindByName("Down"), true));
  EXPECT_EQ(nullptr, list->links[UIScrollList::kVertBar]);
  EXPECT_EQ(nullptr, list->links[UIScrollList::kVertNext]);
  list->ScrollDown();
  list->Tick(0.1f);  // no bar or button to touch
  // A list destroyed before its buttons leaves them no delegate into it.
  ui::UIWidget* up = root_->FindByName("Up");
  // Removing the list clears the release delegate it set on Up; firing the event afterwards must
  // do nothing.
  ASSERT_TRUE(root_->RemoveChild(list, true));
  EXPECT_FALSE(up->delegates[ui::kEventLmbRelease].IsSet());
  up->FireEvent(ui::kEventLmbRelease);
}

TEST_F(ScrollListTest, ClippingGivesTheVisiblePartOfACell) {
  // Built directly, without a panel, to test ClipRow on a single row.
  UIScrollList list(nullptr, "L", 0);
  list.Init("L", Vec2(0.1f, 0.1f), Vec2(0.5f, 0.3f));
  ui::UIWidget clone(nullptr, "C");
  UIScrollList::Row row;
  row.widget = &clone;
  clone.Init("C", Vec2(0.2f, 0.15f), Vec2(0.2f, 0.1f));
  EXPECT_FALSE(list.ClipRow(row));  // inside
  // The clone spans y 0.35 to 0.45 and the list ends at 0.4, so the top half shows: visibleMin.y 0
  // and visibleMax.y 0.5, as fractions of the clone.
  clone.SetPos(Vec2(0.2f, 0.35f));  // the bottom edge cuts half of it
  EXPECT_TRUE(list.ClipRow(row));
  EXPECT_NEAR(0.0f, row.visibleMin.y, 1e-5f);
  EXPECT_NEAR(0.5f, row.visibleMax.y, 1e-5f);
  // Wholly below the list, the visible extent collapses to 0.
  clone.SetPos(Vec2(0.2f, 0.7f));  // outside: nothing visible
  EXPECT_TRUE(list.ClipRow(row));
  EXPECT_NEAR(0.0f, row.visibleMax.y, 1e-5f);
}

TEST_F(ScrollListTest, SideStepsMoveByWholeColumnsThroughTheButtonsToo) {
  // Horizontal only, with UseMaxRowCount, so the 20 items spread over more columns than fit; Up
  // and Down serve as the horizontal previous and next buttons here.
  UIScrollList* list =
      Load("CanScrollVert = false, CanScrollHorz = true, UseMaxRowCount = true, "
           "SmoothScroll = false, CanSort = false, HorzPrevBtn = 'Up', HorzNextBtn = 'Down'");
  ASSERT_NE(nullptr, list);
  Add(list, 20);
  list->Tick(0.0f);
  ASSERT_GT(list->gridColumns, 3u);
  auto firstColumn = [&] {
    int32_t column = -1;
    int32_t row = -1;
    list->FirstVisibleCell(&column, &row);
    return column;
  };
  EXPECT_EQ(0, firstColumn());
  root_->FindByName("Down")->FireEvent(ui::kEventLmbRelease);  // the next button
  list->Tick(0.0f);
  EXPECT_EQ(1, firstColumn());
  auto* bar = dynamic_cast<ui::UISlider*>(list->links[UIScrollList::kHorzBar]);
  ASSERT_NE(nullptr, bar);
  EXPECT_GT(list->scrollPos.x, 0.0f);
  EXPECT_NEAR(list->scrollPos.x, bar->value, 1e-6f);
  // A sideways step leaves the vertical position at 0.
  EXPECT_EQ(0.0f, list->scrollPos.y);
  list->ScrollRight();
  list->Tick(0.0f);
  EXPECT_EQ(2, firstColumn());
  root_->FindByName("Up")->FireEvent(ui::kEventLmbRelease);  // the previous button
  list->Tick(0.0f);
  EXPECT_EQ(1, firstColumn());
  list->ScrollLeft();
  list->Tick(0.0f);
  EXPECT_EQ(0, firstColumn());
  EXPECT_EQ(0.0f, list->scrollPos.x);
}

// Select and deselect calls, each with the item and the item shown by the clone handed over
// (-1 for no clone).
struct SelectLog {
  // Lets the select callbacks look up which item a clone was filled with.
  FillLog* fill = nullptr;
  std::vector<std::string> events;
};

void NoteSelection(const char* what, ui::UIWidget* row, void* item, void* user) {
  auto* log = static_cast<SelectLog*>(user);
  // A null row means the item was handed over without a clone.
  const int shown = row ? log->fill->shown[row] : -1;
  log->events.push_back(std::string(what) + " " + std::to_string(*static_cast<int*>(item)) + " " +
                        std::to_string(shown));
}
void NoteSelect(UIScrollList*, ui::UIWidget* row, void* item, void* user) {
  NoteSelection("select", row, item, user);
}
void NoteDeselect(UIScrollList*, ui::UIWidget* row, void* item, void* user) {
  NoteSelection("deselect", row, item, user);
}

TEST_F(ScrollListTest, AClickSelectsTheItemUnderItAndDeselectsTheOldOne) {
  UIScrollList* list = Load("CanScrollVert = true, SmoothScroll = false, CanSort = false");
  ASSERT_NE(nullptr, list);
  SelectLog selections;
  selections.fill = &log_;
  list->select = &NoteSelect;
  list->deselect = &NoteDeselect;
  list->selectUser = list->deselectUser = &selections;
  // A cell with a picture: only a clickable clone takes the click.
  gfx_.AddImage("cell.png", 20, 10);
  root_->FindByName("Cell")->SetSpriteImage(0, "cell.png");
  Add(list, 20);
  list->Tick(0.0f);
  list->Render(false);  // a frame shows the clones
  auto centreOf = [&](int value) {
    for (auto* row : list->rows) {
      if (row->inUse && *static_cast<int*>(row->entry->item) == value) {
        // Centre of the clone showing that item, in the screen fractions OnButtonUp takes.
        return row->widget->position + row->widget->size * 0.5f;
      }
    }
    ADD_FAILURE() << "item " << value << " is not shown";
    return Vec2(-1.0f, -1.0f);
  };
  list->OnButtonUp(centreOf(3), 0);
  list->OnButtonUp(centreOf(3), 0);  // already selected: no calls
  // A click given 1 as its second argument still moves the selection to item 0.
  list->OnButtonUp(centreOf(0), 1);
  list->OnButtonUp(Vec2(0.7f, 0.05f), 0);  // the hidden sample, outside the list
  EXPECT_EQ((std::vector<std::string>{"select 3 3", "deselect 3 3", "select 0 0"}),
            selections.events);
  ASSERT_NE(nullptr, list->selected);
  EXPECT_EQ(&values_[0], list->selected->item);

  // Scrolled out of view, the old item is deselected without a clone.
  selections.events.clear();
  // Three row steps move items 0 to 5 out of view, so item 0 is deselected with no clone (-1) and
  // item 9 is shown.
  for (int i = 0; i < 3; ++i) list->ScrollDown();
  list->Tick(0.0f);
  list->Render(false);
  list->OnButtonUp(centreOf(9), 0);
  EXPECT_EQ((std::vector<std::string>{"deselect 0 -1", "select 9 9"}), selections.events);
}

}  // namespace
