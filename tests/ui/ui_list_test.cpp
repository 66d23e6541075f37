/*
 * Tests for UIListWidget in table and grid form. Some lists are built directly through Table, and
 * others from descriptions through the panel fixture. Row insertion depends on the position passed
 * and on kCanSort. An optional header row sits at rows[0] and is left out of GetRowCount and of
 * row addressing. The tests also cover cell addressing, column measuring, grid line counts,
 * scrolled drawing, click selection reported through a static handler, a linked vertical slider,
 * loaded defaults, fonts and colours, UTF-8 text, and cloning.
 */
#include "ui/ui_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/string_util.h"
#include "panel_table_fixture.h"
#include "ui/ui_slider.h"

namespace {

using ui::UIListRow;
using ui::UIListWidget;

struct Clicked {
  // A plain static function, because the list stores a function pointer. The log is static so the
  // handler can write to it without capture, and tests clear it before use.
  static void Handler(UIListRow* row, bool selected, UIListWidget*, uint32_t word) {
    // Each entry reads "text on|off word", for example "row0 on 3" when row0 is selected with
    // clickWord 3.
    log.push_back(util::WideToUtf8(row->text) + (selected ? " on " : " off ") +
                  std::to_string(word));
  }
  static inline std::vector<std::string> log;
};

class ListWidgetTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    for (const char* n : {"r0.png", "r1.png", "r2.png", "r3.png", "r4.png", "hd.png"}) {
      gfx_.AddImage(n, 10, 10);
    }
  }
  // Every table sits at (0.1, 0.1) and is 0.8 by 0.5 unless a size is given. The flags go to the
  // constructor and are also set again after Init.
  static std::unique_ptr<UIListWidget> Table(uint32_t flags, Vec2 sz = Vec2(0.8f, 0.5f)) {
    auto list = std::make_unique<UIListWidget>(nullptr, "List", UIListWidget::kTable, flags);
    list->Init("List", Vec2(0.1f, 0.1f), sz);
    list->SetFlags(flags);
    return list;
  }
  // Reads column 0 of every data row. The header is not among them, because GetRowCount leaves it
  // out.
  static std::vector<std::string> Texts(UIListWidget& list) {
    std::vector<std::string> out;
    for (int32_t r = 0; r < list.GetRowCount(); ++r) {
      out.push_back(util::WideToUtf8(list.GetCell(r, 0)->text));
    }
    return out;
  }
};

TEST_F(ListWidgetTest, RowsGoWherePositionAndSortingSay) {
  auto sorted = Table(UIListWidget::kCanSort);
  // Position -1 on a sortable list inserts each row in sorted order. "B" comes before the
  // lowercase rows, as the expectation shows.
  for (const char* t : {"b", "a", "B", "a"}) sorted->AddRow(t, -1);
  sorted->SetCellData(7, 2, 0);  // the first "a" added
  EXPECT_EQ((std::vector<std::string>{"B", "a", "a", "b"}), Texts(*sorted));
  // Equal texts keep their insertion order, also through Sort.
  EXPECT_EQ(0u, sorted->GetCellData(1, 0));
  EXPECT_EQ(7u, sorted->GetCellData(2, 0));
  // Sort keeps the row holding data 7 at index 2.
  sorted->Sort(true);
  EXPECT_EQ(7u, sorted->GetCellData(2, 0));

  auto plain = Table(UIListWidget::kColumnHeaders);
  plain->AddRow("x", -1);
  // Without sorting, -1 puts the new row at index 0, pushing "x" down.
  EXPECT_EQ(0, plain->AddRow("y", -1));  // on top, under the header
  // A position past the end appends, and the returned index is the row's real place.
  EXPECT_EQ(2, plain->AddRow("z", 5));   // beyond the end: appended
  EXPECT_EQ((std::vector<std::string>{"y", "x", "z"}), Texts(*plain));
}

TEST_F(ListWidgetTest, CellsAreAddressedByRowAndColumn) {
  auto table = Table(0);
  table->AddColumn("b");
  table->AddColumn("c");
  table->AddRow("r0", 0);
  table->SetCellData(5, 0, 7);  // beyond the last column: the row's own cell
  EXPECT_EQ(5u, table->GetCellData(0, 0));
  table->SetCellData(6, 0, 2);
  EXPECT_EQ(6u, table->GetCellData(0, 2));
  // A missing row gives a null cell. Its data reads as 0 rather than failing.
  EXPECT_EQ(nullptr, table->GetCell(1, 0));
  EXPECT_EQ(0u, table->GetCellData(3, 0));

  UIListWidget grid(nullptr, "Grid", UIListWidget::kGrid, 0);
  grid.Init("Grid", Vec2(0, 0), Vec2(1, 1));
  for (int i = 0; i < 3; ++i) grid.AddColumn("");  // 4 items per line
  for (int i = 0; i < 12; ++i) grid.AddRow("i", i);
  grid.SetCellData(99, 9, -1);
  EXPECT_EQ(99u, grid.GetCellData(2, 1));
  EXPECT_EQ(nullptr, grid.GetCell(3, 0));
}

TEST_F(ListWidgetTest, AHeaderRowStaysWhenDataRowsGo) {
  auto list = Table(UIListWidget::kColumnHeaders);
  // The header exists from the start as rows[0], yet counts as zero data rows.
  EXPECT_EQ(0, list->GetRowCount());
  ASSERT_EQ(1u, list->rows.size());
  EXPECT_TRUE(list->rows[0]->header);
  list->SetColumnTitle(0, u"Name");
  EXPECT_EQ("Name", list->GetColumnTitle(0));
  list->AddRow("a", -1);
  // ClearRows drops only the data rows and keeps the header with its titles. Clear removes the
  // header too.
  list->ClearRows();
  EXPECT_EQ(1u, list->rows.size());
  EXPECT_EQ("Name", list->GetColumnTitle(0));
  list->Clear();
  EXPECT_TRUE(list->rows.empty());
  // The first row after a clear still goes under a header.
  EXPECT_EQ(0, list->AddRow("b", 3));
  EXPECT_TRUE(list->rows[0]->header);
  EXPECT_EQ("b", Texts(*list).front());
}

TEST_F(ListWidgetTest, MeasuredColumnsFillTheWidthUnlessWider) {
  // Case 1: the images add to 0.4, and the 0.8 width less two 0.01 gaps leaves 0.78. Each column
  // is scaled by 0.78 / 0.4 = 1.95, giving 0.195, 0.39 and 0.195. Case 2: 1.2 is wider than 0.78,
  // so the widths stay. Case 3: kAllowReduceWidth shares 0.78 equally, 0.26 each.
  struct Case {
    float widths[3];
    uint32_t flags;
    float expected[3];
  } cases[] = {
      {{0.1f, 0.2f, 0.1f}, 0, {0.195f, 0.39f, 0.195f}},
      {{0.4f, 0.4f, 0.4f}, 0, {0.4f, 0.4f, 0.4f}},
      {{0.4f, 0.4f, 0.4f}, UIListWidget::kAllowReduceWidth, {0.26f, 0.26f, 0.26f}},
  };
  for (const Case& c : cases) {
    auto list = Table(c.flags);
    list->ColumnSpacing = 0.01f;
    list->AddColumn("");
    list->AddColumn("");
    list->AddRow("", 0);
    for (int32_t col = 0; col < 3; ++col) {
      list->SetCellImage("r0.png", Vec2(c.widths[col], 0.05f), 0, col);
    }
    for (int32_t col = 0; col < 3; ++col) {
      EXPECT_NEAR(c.expected[col], list->GetColumnWidth(col), 1e-5f) << col;
    }
    // The row takes the height of its tallest cell image.
    EXPECT_NEAR(0.05f, list->GetRowHeight(0, false), 1e-6f);
  }
}

TEST_F(ListWidgetTest, GridCountsItemsPerLineFromAFixedWidth) {
  UIListWidget grid(nullptr, "Grid", UIListWidget::kGrid, 0);
  grid.Init("Grid", Vec2(0, 0), Vec2(1.0f, 1.0f));
  grid.ColumnSpacing = 0.05f;
  grid.columns[0].width = 0.3f;
  grid.SetFlags(UIListWidget::kFixedColumnWidth);
  for (int i = 0; i < 5; ++i) grid.AddRow("", i);
  EXPECT_EQ(2, grid.GetColumnCount());  // a third would fill the width exactly
  // Five items at two per line need three lines.
  EXPECT_EQ(3, grid.GetRowCount());
}

TEST_F(ListWidgetTest, TheHeaderIsDrawnOnTopWhenScrolledAndRowsStopAtTheBottom) {
  // Rows 0.1 high with 0.01 between: four fit in 0.45.
  auto list = Table(UIListWidget::kColumnHeaders | UIListWidget::kCanScrollVert, Vec2(0.8f, 0.45f));
  list->RowSpacing = 0.01f;
  for (int i = 0; i < 5; ++i) {
    list->AddRow("", i);
    list->SetCellImage("r" + std::to_string(i) + ".png", Vec2(0.1f, 0.1f), i, 0);
  }
  // The header row has no image of its own, so one is set directly. It is drawn first, ahead of
  // the data rows.
  list->rows[0]->imageName = "hd.png";
  list->rows[0]->image.SetImage("hd.png", Vec2(0, 0), Vec2(1, 1), false);
  list->rows[0]->image.size = Vec2(0.1f, 0.1f);
  list->Render(false);
  EXPECT_EQ((std::vector<std::string>{"hd.png", "r0.png", "r1.png", "r2.png"}), DrawnNames());
  gfx_.draws.clear();
  // After scrolling by one row, the header is still drawn on top, followed by rows 1 to 3.
  list->ScrollRows(1, true);
  list->Render(false);
  EXPECT_EQ((std::vector<std::string>{"hd.png", "r1.png", "r2.png", "r3.png"}), DrawnNames());
  EXPECT_EQ(4, list->VisibleRowsFrom(0));
  EXPECT_EQ(3, list->ScrollToEnd());
}

TEST_F(ListWidgetTest, ClicksSelectRowsAndReportThem) {
  Clicked::log.clear();
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi);
    auto list =
        Table(UIListWidget::kColumnHeaders | (multi ? UIListWidget::kEnableMultiSelect : 0u));
    list->clickHandler = &Clicked::Handler;
    // clickWord is passed through unchanged as the handler's last argument, the "3" in each entry.
    list->clickWord = 3;
    for (int i = 0; i < 3; ++i) {
      list->AddRow("row" + std::to_string(i), i);
      list->SetCellImage("r0.png", Vec2(0.1f, 0.1f), i, 0);
    }
    // Set after the rows are added, so the rows stack without gaps. The header spans 0.1 to 0.2,
    // row0 0.2 to 0.3, row1 0.3 to 0.4 and row2 0.4 to 0.5. rows[] counts the header, so rows[1]
    // is row0 and rows[3] is row2.
    list->RowSpacing = 0.0f;
    // Header 0.1..0.2, then rows of 0.1.
    list->OnButtonUp(Vec2(0.2f, 0.15f), 0);  // the header: nothing
    EXPECT_TRUE(Clicked::log.empty());
    list->OnButtonUp(Vec2(0.2f, 0.25f), 0);
    // In single select, choosing row2 clears row0 (selection -1). In multi-select, row0 keeps its
    // selection.
    list->OnButtonUp(Vec2(0.2f, 0.45f), 1);  // the right button too
    EXPECT_EQ(multi ? 0 : -1, list->rows[1]->selection);
    EXPECT_EQ(0, list->rows[3]->selection);
    // A second click on the same row turns it off in multi-select. In single select it stays on
    // and is reported "on" again.
    list->OnButtonUp(Vec2(0.2f, 0.45f), 0);  // again on the same row
    EXPECT_EQ(multi ? -1 : 0, list->rows[3]->selection);
    EXPECT_EQ(
        (std::vector<std::string>{"row0 on 3", "row2 on 3", multi ? "row2 off 3" : "row2 on 3"}),
        Clicked::log);
    Clicked::log.clear();
    // SetSelected takes data-row indices, so 2 and 0 here are row2 and row0 in rows[3] and
    // rows[1].
    list->SetSelected(2, 0, true);
    list->SetSelected(0, 0, true);
    EXPECT_EQ(multi ? 0 : -1, list->rows[3]->selection);
    EXPECT_EQ(0, list->rows[1]->selection);
  }
}

TEST_F(ListWidgetTest, TheVerticalBarFollowsTheListAndMovesIt) {
  // Built from a description so that the VertScrollBar name can be resolved to the sibling slider,
  // which a Tick then links.
  auto root = Build(
      "{ Name = 'Root', Size = {1, 1}, Children = {"
      "  { Type = 'list', Name = 'L', Size = {0.8, 0.3}, RowSpacing = 0, CanSort = false, "
      "    AutoRowHeight = false, RowHeight = 0.1, VertScrollBar = 'Bar' },"
      "  { Type = 'verslider', Name = 'Bar', Pos = {0.9, 0}, Size = {0.05, 0.3} } } }");
  ASSERT_NE(nullptr, root);
  auto* list = dynamic_cast<UIListWidget*>(root->FindByName("L"));
  auto* bar = dynamic_cast<ui::UIVerSlider*>(root->FindByName("Bar"));
  ASSERT_NE(nullptr, list);
  for (int i = 0; i < 7; ++i) list->AddRow("r", i);
  list->ScrollRows(2, true);
  list->Tick(0.0f);
  EXPECT_EQ(bar, list->vertBar);
  // Scrolled to row 2, the bar reads 2 / (7 - 3) = 0.5.
  EXPECT_NEAR(0.5f, bar->value, 1e-6f);  // row 2 of a range of 7 - 3
  bar->SetValue(1.0f);
  list->Tick(0.0f);
  // The bar at 1.0 moves the list to its last start, 7 - 3 = 4.
  EXPECT_EQ(4, list->firstVisible);
  list->ClearRows();
  list->Tick(0.0f);
  // With no rows left, the bar is set back to 0.
  EXPECT_EQ(0.0f, bar->value);
  // A destroyed bar is forgotten.
  ASSERT_TRUE(root->RemoveChild(bar, true));
  EXPECT_EQ(nullptr, list->vertBar);
  // A Tick after the bar is gone must not reach the freed slider.
  list->Tick(0.0f);
}

TEST_F(ListWidgetTest, LoadedSpacingAndColourRules) {
  auto list = Build<UIListWidget>("{ Type = 'list', Name = 'L', DataColor = {1, 1, 1, 1} }");
  ASSERT_NE(nullptr, list);
  // Loaded: rows 5 / width apart, columns 5 / height (code-made lists the other way).
  EXPECT_NEAR(5.0f / 1000.0f, list->RowSpacing, 1e-7f);
  EXPECT_NEAR(5.0f / 500.0f, list->ColumnSpacing, 1e-7f);
  // A loaded list comes with vertical scrolling and sorting switched on.
  EXPECT_TRUE(list->HasFlag(UIListWidget::kCanScrollVert | UIListWidget::kCanSort));
  list->AddRow("a", -1);
  list->AddRow("b", -1);
  // Only row 1 gets its own colour here. With false, SetDataColor leaves that colour and recolours
  // only row 0; with true it overrides every cell.
  list->SetCellTextColor(0xFF00FF00u, 1, 0, false);
  list->SetDataColor(0xFFFF0000u, false);
  EXPECT_EQ(0xFFFF0000u, list->GetCell(0, 0)->textColor);
  EXPECT_EQ(0xFF00FF00u, list->GetCell(1, 0)->textColor);
  list->SetDataColor(0xFF0000FFu, true);
  EXPECT_EQ(0xFF0000FFu, list->GetCell(1, 0)->textColor);
  const std::string text = Saved(*list);
  // The list type and the column count are written as keys of the saved description.
  EXPECT_NE(std::string::npos, text.find("ListType = \"table\""));
  EXPECT_NE(std::string::npos, text.find("ColumnC = 1"));
}

TEST_F(ListWidgetTest, UtfTextAndTheDataFontReachTheCells) {
  auto list = Table(UIListWidget::kColumnHeaders);
  list->ColumnFont = "HeadFont";
  list->AddColumn("b");
  list->AddRow("a", 0);
  list->AddRow("c", 1);
  // The UTF-8 bytes arrive as the 16-bit string in both the cell text and its text block, and the
  // block's owner is the list.
  list->SetCellTextUtf8("Zo\xC3\xAB \xE2\x82\xAC", 1, 1);
  EXPECT_EQ(u"Zo\u00EB \u20AC", list->GetCell(1, 1)->text);
  EXPECT_EQ(u"Zo\u00EB \u20AC", list->GetCell(1, 1)->textBlock.displayText);
  EXPECT_EQ(list.get(), list->GetCell(1, 1)->textBlock.owner);
  // A row that does not exist is ignored; no row is added for it.
  list->SetCellTextUtf8("x", 5, 0);  // no such row: nothing
  EXPECT_EQ(2, list->GetRowCount());

  ASSERT_TRUE(list->rows[0]->header);
  const std::string headFont = list->rows[0]->textBlock.fontName;
  // Cleared first so the test can see SetDataFont mark the list dirty.
  list->dirty = false;
  list->SetDataFont("BodyFont");
  EXPECT_EQ("BodyFont", list->DataFont);
  EXPECT_TRUE(list->dirty);
  for (int32_t r = 0; r < 2; ++r) {
    for (int32_t c = 0; c < 2; ++c) {
      EXPECT_EQ("BodyFont", list->GetCell(r, c)->textBlock.fontName) << r << " " << c;
    }
  }
  // The header row keeps its fonts.
  EXPECT_EQ(headFont, list->rows[0]->textBlock.fontName);
  // The header cells keep ColumnFont while every data cell takes the new data font.
  EXPECT_EQ("HeadFont", list->rows[0]->cells[0]->textBlock.fontName);
}

TEST_F(ListWidgetTest, ACloneCopiesRowsCellsAndStylesButSharesNothing) {
  auto list = Table(UIListWidget::kColumnHeaders);
  list->ColumnFont = "HeadFont";
  list->DataFont = "BodyFont";
  list->AddColumn("b");
  list->SetColumnTitle(1, u"Price");
  list->AddRow("apple", 0);
  list->AddRow("pear", 1);
  list->SetCellData(42, 1, 1);
  list->SetCellImage("r1.png", Vec2(0.1f, 0.05f), 0, 1);
  list->SetCellTextColor(0xFF00FF00u, 1, 0, false);
  list->GetCell(1, 1)->hAlign = ui::UITextBlock::kJustRight;
  list->SetCellTextUtf8("3", 1, 1);

  // The clone gets a different name, and its own rows, cells and header, with the data, colours,
  // alignment, fonts and images copied.
  std::unique_ptr<ui::UIWidget> copied(list->Clone());
  auto* copy = dynamic_cast<UIListWidget*>(copied.get());
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(list->name, copy->name);
  ASSERT_EQ(list->rows.size(), copy->rows.size());
  EXPECT_TRUE(copy->rows[0]->header);
  EXPECT_EQ("Price", copy->GetColumnTitle(1));
  EXPECT_EQ((std::vector<std::string>{"apple", "pear"}), Texts(*copy));
  EXPECT_EQ(42u, copy->GetCellData(1, 1));
  EXPECT_EQ(u"3", copy->GetCell(1, 1)->textBlock.displayText);
  EXPECT_EQ(0xFF00FF00u, copy->GetCell(1, 0)->textColor);
  EXPECT_EQ(ui::UITextBlock::kJustRight, copy->GetCell(1, 1)->textBlock.hJust);
  EXPECT_EQ("BodyFont", copy->GetCell(1, 1)->textBlock.fontName);
  EXPECT_EQ("HeadFont", copy->rows[0]->cells[0]->textBlock.fontName);
  ASSERT_TRUE(copy->GetCell(0, 1)->image.HasImage());
  EXPECT_EQ("r1.png", copy->GetCell(0, 1)->image.name);
  EXPECT_NEAR(0.1f, copy->GetCell(0, 1)->image.size.x, 1e-6f);
  // The copy's cells are its own.
  EXPECT_NE(list->GetCell(1, 1), copy->GetCell(1, 1));
  // The copied text blocks point to the copy as owner, not to the original list.
  EXPECT_EQ(copy, copy->GetCell(1, 1)->textBlock.owner);
  // Changing or clearing the copy leaves the original's text and row count as they were.
  copy->SetCellTextUtf8("9", 1, 1);
  EXPECT_EQ(u"3", list->GetCell(1, 1)->text);
  copy->ClearRows();
  EXPECT_EQ(2, list->GetRowCount());
}

TEST_F(ListWidgetTest, VisibleColumnsCountTheFixedWidthsThatFit) {
  auto list = Table(UIListWidget::kFixedColumnWidth | UIListWidget::kCanScrollHorz);
  list->ColumnSpacing = 0.01f;
  list->AddColumn("");
  list->AddColumn("");
  list->columns[0].width = 0.3f;
  list->columns[1].width = 0.2f;
  list->columns[2].width = 0.4f;
  list->AddRow("a", 0);
  // The list is 0.8 wide: 0.31 + 0.21 fit, 0.41 more would not.
  const int32_t expected[] = {2, 2, 1, 0};
  // From column 1: 0.21 + 0.41 = 0.62 fits. From column 2: only its own 0.41. From column 3 there
  // is no column, so 0.
  for (int32_t first = 0; first < 4; ++first) {
    EXPECT_EQ(expected[first], list->VisibleColumnsFrom(first)) << first;
  }
  // A negative start is counted from column 0.
  EXPECT_EQ(2, list->VisibleColumnsFrom(-3));  // from the first column
}

}  // namespace
