/*
 * Keeps a list widget's content as a vector of owned rows. Each row is also its first cell, and in
 * table lists it owns one extra cell for each further column. Grid lists instead treat the rows as
 * a flat run of items wrapped by columnCount. An optional header row sits at index 0, and public
 * row numbers count from below it. Most edits mark the widget dirty, and several queries call
 * Relayout(false) before answering. Load builds the flags and columns from a panel table,
 * SaveTypeKeys writes the same keys back, and Clone rebuilds every row for a copy.
 */
#include "ui/ui_list.h"

#include <algorithm>
#include <cctype>

#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/quad_builder.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget_clone.h"

namespace ui {

namespace {

// Index i names the key for itemBackgrounds[i], and Load and SaveTypeKeys both walk this order.
constexpr const char* kListBackgroundKeys[4] = {"ItemBgOff", "ItemBgOver", "ItemBgSelected",
                                                "ItemBgDisabled"};
// A name's position is the value stored in the widget, so reordering these tables changes what
// saved panels mean.
constexpr const char* kListTextAlignNames[4] = {"right", "left", "bottom", "top"};
constexpr const char* kListHAlignNames[3] = {"center", "left", "right"};
constexpr const char* kListVAlignNames[3] = {"center", "top", "bottom"};

std::string ListLower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Matches case-insensitively against the lower-case names, so "Left" in the horizontal table gives
// 1. An unknown name gives the fallback.
int32_t ListNameIndex(const std::string& name, const char* const* names, int32_t count,
                      int32_t fallback) {
  const std::string lower = ListLower(name);
  for (int32_t i = 0; i < count; ++i) {
    if (lower == names[i]) return i;
  }
  return fallback;
}

uint32_t ListColorFrom(const math::Vec4& c) {
  return PackColorARGB(c.x, c.y, c.z, c.w);
}

math::Vec4 ListColorOf(uint32_t argb) {
  // Reads alpha from the top byte, then red, green and blue, so 0x80FF0000 becomes (1, 0, 0, about
  // 0.5).
  return math::Vec4(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                    static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                    static_cast<float>(argb & 0xFF) / 255.0f,
                    static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
}

// "ui/pics/button.png" -> "button".
std::string ListBareName(const std::string& path) {
  size_t start = path.find_last_of("/\\");
  start = start == std::string::npos ? 0 : start + 1;
  size_t dot = path.find_last_of('.');
  // A dot before the last separator is not an extension, so "a.b/name" gives "name".
  if (dot == std::string::npos || dot < start) dot = path.size();
  return path.substr(start, dot - start);
}

}  // namespace

UIListWidget::UIListWidget(UIWidget* parentWidget, const std::string& widgetName, int32_t type,
                           uint32_t initialFlags)
    : UIWidget(parentWidget, widgetName), listType(type), flags(initialFlags) {
  typeId = kTypeList;
  ColumnFont = text.fontName;
  DataFont = text.fontName;
  columns.push_back(UIListColumn{});
  ColumnSpacing = 5.0f / static_cast<float>(ScreenMetrics.width);
  RowSpacing = 5.0f / static_cast<float>(ScreenMetrics.height);
  // The callback clears scroll bar pointers whose widgets are destroyed, and the destructor
  // unregisters it.
  if (manager) manager->widgetDestroyed.Register(this, &UIListWidget::OnWidgetGone, this);
}

UIListWidget::~UIListWidget() {
  if (manager) manager->widgetDestroyed.Unregister(this);
  hover = nullptr;
  rows.clear();
  columns.clear();
}

void UIListWidget::OnWidgetGone(UIWidget* widget, void* user) {
  auto* self = static_cast<UIListWidget*>(user);
  // user is the list passed at registration. Once a pointer is cleared, SaveTypeKeys falls back to
  // the stored bar name.
  if (widget == self->horzBar) self->horzBar = nullptr;
  if (widget == self->vertBar) self->vertBar = nullptr;
}

bool UIListWidget::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  Clear();
  Relayout(true);
  return true;
}

// --- Cells ---------------------------------------------------------------------------------

UIListCell* UIListWidget::GetCell(int32_t row, int32_t column, bool raw) const {
  if (listType == kGrid) {
    // Grid rows are one flat run of items, so with columnCount 3, row 2 column 1 is item 7. A
    // negative column takes row as the item index itself.
    const int32_t item = column >= 0 ? row * columnCount + column : row;
    if (item < 0 || static_cast<size_t>(item) >= rows.size()) return nullptr;
    return rows[static_cast<size_t>(item)].get();
  }
  // Table rows are shifted by HeaderOffset() unless raw is set. Column 0 gives the row, which is
  // its own first cell, and column c above 0 gives cells[c - 1].
  const int32_t index = row + (raw ? 0 : HeaderOffset());
  if (row < 0 || index < 0 || static_cast<size_t>(index) >= rows.size()) return nullptr;
  UIListRow* r = rows[static_cast<size_t>(index)].get();
  if (column > 0 && static_cast<size_t>(column - 1) < r->cells.size()) {
    return r->cells[static_cast<size_t>(column - 1)].get();
  }
  return r;
}

void UIListWidget::ApplyCellStyle(UIListCell& cell, int32_t column, bool header) {
  cell.textBlock.owner = this;
  cell.textBlock.SetFont(header ? ColumnFont : DataFont);
  // Grid cells use column record 0. A table column past the last record uses the last one, and
  // with no records a default-constructed column supplies the alignment.
  size_t record = listType == kGrid ? 0 : static_cast<size_t>(std::max(column, 0));
  if (record >= columns.size()) record = columns.empty() ? 0 : columns.size() - 1;
  const UIListColumn fallback;
  const UIListColumn& col = columns.empty() ? fallback : columns[record];
  cell.textBlock.hJust = cell.hAlign >= 0 ? cell.hAlign : col.hAlign;
  cell.textBlock.vJust = cell.vAlign >= 0 ? cell.vAlign : col.vAlign;
}

std::unique_ptr<UIListRow> UIListWidget::MakeRow(const std::u16string& rowText,
                                                 const std::string& imageName, bool header) {
  auto row = std::make_unique<UIListRow>();
  row->text = rowText;
  row->imageName = imageName;
  row->header = header;
  row->textColor = header ? ColumnColor : DataColor;
  ApplyCellStyle(*row, 0, header);
  // Only tables get extra cells, one for each column after the first, and each points back to its
  // row.
  if (listType == kTable) {
    for (size_t c = 1; c < columns.size(); ++c) {
      auto cell = std::make_unique<UIListCell>();
      cell->row = row.get();
      cell->textColor = header ? ColumnColor : DataColor;
      ApplyCellStyle(*cell, static_cast<int32_t>(c), header);
      row->cells.push_back(std::move(cell));
    }
  }
  return row;
}

bool UIListWidget::CompareRowText(const UIListRow& a, const UIListRow& b) {
  // True when a sorts after b in UTF-16 code unit order.
  return a.text > b.text;
}

void UIListWidget::InsertSorted(std::unique_ptr<UIListRow> row, size_t from) {
  size_t at = from;
  while (at < rows.size() && !CompareRowText(*rows[at], *row)) ++at;
  rows.insert(rows.begin() + static_cast<long>(at), std::move(row));
}

int32_t UIListWidget::AddRow(const std::string& utf8, int32_t position) {
  return InsertRow(util::Utf8ToWide(utf8), std::string(), Vec2(0.0f, 0.0f), position);
}

int32_t UIListWidget::AddRowW(const std::u16string& rowText, int32_t position) {
  return InsertRow(rowText, std::string(), Vec2(0.0f, 0.0f), position);
}

int32_t UIListWidget::InsertRow(const std::u16string& rowText, const std::string& imageName,
                                const Vec2& imageSize, int32_t position) {
  // h is 1 when a table shows headers; it converts between data row numbers and indices in rows.
  const size_t h = listType == kTable && HasFlag(kColumnHeaders) ? 1 : 0;
  // Data rows are counted under the header, so it must be in place before the first one.
  if (h && !HasHeaderRow())
    rows.insert(rows.begin(), MakeRow(std::u16string(), std::string(), true));
  // The row starts empty and gets its text below through SetCellText, except for a sorted insert,
  // which needs the text before comparing.
  std::unique_ptr<UIListRow> row = MakeRow(std::u16string(), imageName, false);
  UIListRow* raw = row.get();
  if (position < 0) {
    if (HasFlag(kCanSort)) {
      raw->text = rowText;
      InsertSorted(std::move(row), std::min(h, rows.size()));
    } else if (rows.size() <= h) {
      rows.push_back(std::move(row));
    } else {
      rows.insert(rows.begin() + static_cast<long>(h), std::move(row));
    }
  } else {
    // An explicit position counts data rows, and any position past the end appends. Example: a
    // header plus two rows and position 5 give at 6, so the row is appended and 2 is returned.
    const size_t at = static_cast<size_t>(position) + h;
    if (at >= rows.size()) {
      rows.push_back(std::move(row));
    } else {
      rows.insert(rows.begin() + static_cast<long>(at), std::move(row));
    }
  }
  // The final index is found by pointer because a sorted insert does not report where it placed
  // the row.
  size_t index = 0;
  while (index < rows.size() && rows[index].get() != raw) ++index;
  const auto result = static_cast<int32_t>(index) - static_cast<int32_t>(h);
  if (!rowText.empty()) {
    if (listType == kGrid) {
      // Grid text goes through the flat item index (column -1); table text goes into column 0.
      SetCellText(rowText, result, -1);
    } else {
      SetCellText(rowText, result, 0);
    }
  }
  if (!imageName.empty()) {
    SetCellImage(imageName, imageSize, result, listType == kGrid ? -1 : 0);
  }
  vertBarValue = -1.0f;
  dirty = true;
  return result;
}

void UIListWidget::SetCellText(const std::u16string& cellText, int32_t row, int32_t column) {
  UIListCell* cell = GetCell(row, column);
  if (!cell) return;
  cell->text = cellText;
  cell->textBlock.owner = this;
  // A cell with no row pointer is itself a row. Variable-height lists use that row's height, and
  // all other lists use RowHeight.
  const UIListRow* owner = cell->row ? cell->row : static_cast<UIListRow*>(cell);
  const float h = HasFlag(kVariableHeight) ? owner->height : RowHeight;
  // The text block keeps its position and takes the cell's width and the row height.
  cell->textBlock.SetRect(cell->textBlock.textPos, Vec2(cell->width, h));
  cell->textBlock.SetText(cellText);
}

void UIListWidget::SetCellTextUtf8(const std::string& utf8, int32_t row, int32_t column) {
  SetCellText(util::Utf8ToWide(utf8), row, column);
}

void UIListWidget::SetCellImage(const std::string& imageName, const Vec2& imageSize, int32_t row,
                                int32_t column) {
  dirty = true;
  UIListCell* cell = GetCell(row, column);
  if (!cell) return;
  cell->imageName = imageName;
  if (imageName.empty()) {
    cell->image.Release();
    cell->image.name.clear();
    return;
  }
  cell->image.SetImage(imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  // A size is applied only when both sides are positive; otherwise the size SetImage gave stays.
  if (imageSize.x > 0.0f && imageSize.y > 0.0f) cell->image.size = imageSize;
}

UISprite* UIListWidget::GetCellSprite(int32_t row, int32_t column) const {
  UIListCell* cell = GetCell(row, column);
  // The pointer lives inside a row owned by rows and goes stale when that row is deleted or the
  // list is cleared.
  return cell ? &cell->image : nullptr;
}

void UIListWidget::SetCellData(uint32_t word, int32_t row, int32_t column) {
  if (UIListCell* cell = GetCell(row, column)) cell->userData = word;
}

uint32_t UIListWidget::GetCellData(int32_t row, int32_t column) const {
  const UIListCell* cell = GetCell(row, column);
  return cell ? cell->userData : 0;
}

void UIListWidget::SetCellTextColor(uint32_t colour, int32_t row, int32_t column, bool raw) {
  // raw skips the header offset, so row 0 then reaches the header row.
  if (UIListCell* cell = GetCell(row, column, raw)) cell->textColor = colour;
}

// --- Columns -------------------------------------------------------------------------------

bool UIListWidget::AddColumn(const std::string& utf8Title) {
  return AddColumnW(util::Utf8ToWide(utf8Title));
}

bool UIListWidget::AddColumnW(const std::u16string& title) {
  if (listType == kTable) {
    columns.push_back(UIListColumn{});
    const auto column = static_cast<int32_t>(columns.size() - 1);
    // Every existing row, the header included, gains a cell, so each row keeps one cell for each
    // column.
    for (auto& row : rows) {
      auto cell = std::make_unique<UIListCell>();
      cell->row = row.get();
      cell->textColor = DataColor;
      ApplyCellStyle(*cell, column, row->header);
      row->cells.push_back(std::move(cell));
    }
    if (HasHeaderRow() && !title.empty()) SetColumnTitle(column, title);
  }
  // Grid lists only raise columnCount, which GetCell uses as the number of items per line.
  ++columnCount;
  horzBarValue = -1.0f;
  dirty = true;
  return true;
}

void UIListWidget::SetColumnTitle(int32_t column, const std::u16string& title) {
  if (!HasFlag(kColumnHeaders) || !HasHeaderRow()) return;
  UIListRow* header = rows.front().get();
  UIListCell* cell = header;
  // Column 0 is the header row itself, and a column with no cell is ignored.
  if (column > 0) {
    if (static_cast<size_t>(column - 1) >= header->cells.size()) return;
    cell = header->cells[static_cast<size_t>(column - 1)].get();
  }
  cell->text = title;
  cell->textBlock.owner = this;
  const float h = HasFlag(kVariableHeight) ? header->height : RowHeight;
  // Before the first layout the cell has no size, so a 1 by 1 placeholder is used and the widget
  // is marked dirty.
  if (cell->width > 0.0f && h > 0.0f) {
    cell->textBlock.SetRect(cell->textBlock.textPos, Vec2(cell->width, h));
  } else {
    cell->textBlock.SetRect(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    dirty = true;
  }
  cell->textBlock.SetText(title);
}

std::string UIListWidget::GetColumnTitle(int32_t column) const {
  // Grid lists, lists without a header row and negative columns give an empty string, as does a
  // column past the last cell.
  if (listType == kGrid || !HasHeaderRow() || column < 0) return std::string();
  const UIListRow* header = rows.front().get();
  if (column == 0) return util::WideToUtf8(header->text);
  if (static_cast<size_t>(column - 1) >= header->cells.size()) return std::string();
  return util::WideToUtf8(header->cells[static_cast<size_t>(column - 1)]->text);
}

// --- Whole list ----------------------------------------------------------------------------

void UIListWidget::DeleteRowAt(size_t index) {
  // hover must not keep pointing at the freed row.
  if (hover == rows[index].get()) hover = nullptr;
  rows.erase(rows.begin() + static_cast<long>(index));
}

void UIListWidget::ClearRows() {
  if (rows.empty()) return;
  const size_t keep = HasHeaderRow() ? 1 : 0;
  // Deleting from the back down to keep leaves the header in place and keeps the indices below i
  // valid.
  for (size_t i = rows.size(); i-- > keep;) DeleteRowAt(i);
  vertBarValue = -1.0f;
  dirty = true;
}

void UIListWidget::Clear() {
  hover = nullptr;
  // Removes the header row too and resets scrolling; the column records and fonts are kept.
  rows.clear();
  columnCount = 1;
  lineCount = 0;
  firstVisible = 0;
  firstVisibleColumn = 0;
  dirty = true;
}

void UIListWidget::SetFlags(uint32_t newFlags) {
  flags = newFlags;
  Relayout(true);
}

void UIListWidget::SetRowHeight(float height) {
  if (HasFlag(kFixedRowHeight) && !HasFlag(kVariableHeight)) RowHeight = height;
}

float UIListWidget::GetRowHeight(int32_t row, bool raw) {
  // Layout runs first so variable heights are current; uniform lists always report RowHeight.
  Relayout(false);
  if (!HasFlag(kVariableHeight)) return RowHeight;
  const int32_t index = row + (raw ? 0 : HeaderOffset());
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) return 0.0f;
  return rows[static_cast<size_t>(index)]->height;
}

float UIListWidget::GetColumnWidth(int32_t column) {
  // Fixed widths come from the column records by 0-based index, without a layout. Otherwise the
  // laid-out width comes from the first row, which is the header when one is present.
  if (HasFlag(kFixedColumnWidth)) {
    if (column < 0 || static_cast<size_t>(column) >= columns.size()) return 0.0f;
    return columns[static_cast<size_t>(column)].width;
  }
  Relayout(false);
  if (rows.empty() || column < 0) return 0.0f;
  const UIListRow& first = *rows.front();
  if (column == 0) return first.width;
  if (static_cast<size_t>(column - 1) >= first.cells.size()) return 0.0f;
  return first.cells[static_cast<size_t>(column - 1)]->width;
}

int32_t UIListWidget::GetRowCount() {
  Relayout(false);
  return lineCount;
}

int32_t UIListWidget::GetColumnCount() {
  Relayout(false);
  return columnCount;
}

void UIListWidget::SetSelected(int32_t row, int32_t column, bool selected) {
  UIListCell* cell = GetCell(row, column);
  if (!cell) return;
  UIListRow* owner = cell->row ? cell->row : static_cast<UIListRow*>(cell);
  // Selection lives on the row as the selected column, or -1 for none. A request that matches the
  // row's current state does nothing, so a selected row keeps its stored column.
  if ((owner->selection >= 0) == selected) return;
  if (selected) {
    // Without multi-select, every row is cleared first.
    if (!HasFlag(kEnableMultiSelect)) DeselectAll();
    owner->selection = column < 0 ? 0 : column;
  } else {
    owner->selection = -1;
  }
}

void UIListWidget::DeselectAll() {
  for (auto& row : rows) row->selection = -1;
}

void UIListWidget::SetDataFont(const std::string& fontName) {
  DataFont = fontName;
  for (auto& row : rows) {
    if (row->header) continue;
    ApplyCellStyle(*row, 0, false);
    for (size_t c = 0; c < row->cells.size(); ++c) {
      ApplyCellStyle(*row->cells[c], static_cast<int32_t>(c + 1), false);
    }
  }
  dirty = true;
}

void UIListWidget::SetDataColor(uint32_t colour, bool force) {
  if (!force && colour == DataColor) return;
  const uint32_t old = DataColor;
  DataColor = colour;
  auto recolour = [&](UIListCell& cell) {
    // Only cells still showing the old data colour follow, unless force is set. A cell set to red
    // while the data colour was white stays red.
    if (force || cell.textColor == old) cell.textColor = colour;
  };
  for (auto& row : rows) {
    if (row->header) continue;
    recolour(*row);
    for (auto& cell : row->cells) recolour(*cell);
  }
}

void UIListWidget::Sort(bool markDirty) {
  const size_t h = HasHeaderRow() ? 1 : 0;
  // Sorting needs the sort flag and at least two data rows below any header.
  if (!HasFlag(kCanSort) || rows.size() < 2 + h) return;
  std::vector<std::unique_ptr<UIListRow>> old;
  old.swap(rows);
  // The header goes back first, then each row is reinserted below it. This is an insertion sort
  // that keeps equal texts in their former order.
  if (h) rows.push_back(std::move(old.front()));
  for (size_t i = h; i < old.size(); ++i) InsertSorted(std::move(old[i]), h);
  dirty = dirty || markDirty;
}

// --- Panel keys ----------------------------------------------------------------------------

bool UIListWidget::Load(const LuaPlus::LuaObject& table) {
  using script::ReadBool;
  using script::ReadString;
  if (!UIWidget::Load(table)) return false;
  const math::Vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
  // Flags are rebuilt from the keys, so any flags set before Load are dropped.
  flags = 0;
  // Any ListType other than "grid", in any letter case, gives a table.
  listType = ListLower(ReadString(table, "ListType", "table")) == "grid" ? kGrid : kTable;
  textAlignment = ListNameIndex(ReadString(table, "TextAlignmentType", "bottom"),
                                kListTextAlignNames, 4, kTextBottom);
  for (int32_t i = 0; i < 4; ++i) {
    const std::string picture = ReadString(table, kListBackgroundKeys[i], std::string());
    if (!picture.empty()) {
      itemBackgrounds[i].SetImage(picture, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    }
  }
  RowSpacing =
      script::ReadFloat(table, "RowSpacing", 5.0f / static_cast<float>(ScreenMetrics.width));
  ColumnSpacing =
      script::ReadFloat(table, "ColumnSpacing", 5.0f / static_cast<float>(ScreenMetrics.height));
  DataFont = ReadString(table, "DataFont", text.fontName);
  DataColor = ListColorFrom(script::ReadColor(table, "DataColor", white));
  if (ReadBool(table, "CanScrollVert", true)) flags |= kCanScrollVert;
  if (ReadBool(table, "CanSort", true)) flags |= kCanSort;
  // The Auto keys set their flag when false, because these flags mean fixed sizes.
  if (!ReadBool(table, "AutoRowHeight", true)) flags |= kFixedRowHeight;
  if (!ReadBool(table, "AutoColumnWidth", true)) flags |= kFixedColumnWidth;
  if (ReadBool(table, "EnableMultiSelect", false)) flags |= kEnableMultiSelect;
  if (listType == kTable) {
    ColumnFont = ReadString(table, "ColumnFont", text.fontName);
    ColumnColor = ListColorFrom(script::ReadColor(table, "ColumnColor", white));
    if (ReadBool(table, "ColumnHeaders", false)) flags |= kColumnHeaders;
    if (ReadBool(table, "CanScrollHorz", false)) flags |= kCanScrollHorz;
    if (ReadBool(table, "VariableHeight", false)) flags |= kVariableHeight;
    if (ReadBool(table, "AllowReduceWidth", false)) flags |= kAllowReduceWidth;
    // ColumnC counts the column already present, so 3 adds two more.
    const int32_t count = script::ReadInt(table, "ColumnC", 1);
    for (int32_t i = 1; i < count; ++i) AddColumnW(std::u16string());
  } else {
    if (ReadBool(table, "DisableText", false)) flags |= kDisableText;
    // A grid with fixed column widths ignores ColumnC.
    if (!HasFlag(kFixedColumnWidth)) {
      const int32_t count = script::ReadInt(table, "ColumnC", 1);
      for (int32_t i = 1; i < count; ++i) AddColumnW(std::u16string());
    }
  }
  if (HasFlag(kCanScrollVert)) {
    VertScrollBar = ReadString(table, "VertScrollBar", std::string());
    // A named bar only sets bindScrollBars here. Each name is read only when that direction can
    // scroll.
    if (!VertScrollBar.empty()) bindScrollBars = true;
  }
  if (HasFlag(kCanScrollHorz)) {
    HorzScrollBar = ReadString(table, "HorzScrollBar", std::string());
    if (!HorzScrollBar.empty()) bindScrollBars = true;
  }
  if (HasFlag(kFixedRowHeight)) RowHeight = script::ReadFloat(table, "RowHeight", 0.0f);
  // Per-column keys take a 1-based suffix in tables, so column 0 reads "ColumnAlignH1", and no
  // suffix in grids. An unknown alignment name gives 0.
  auto readColumn = [&](UIListColumn& col, const std::string& suffix) {
    if (HasFlag(kFixedColumnWidth))
      col.width = script::ReadFloat(table, "ColumnWidth" + suffix, 0.0f);
    const std::string h = ReadString(table, "ColumnAlignH" + suffix, std::string());
    const std::string v = ReadString(table, "ColumnAlignV" + suffix, std::string());
    if (!h.empty()) col.hAlign = ListNameIndex(h, kListHAlignNames, 3, 0);
    if (!v.empty()) col.vAlign = ListNameIndex(v, kListVAlignNames, 3, 0);
  };
  if (listType == kTable) {
    for (size_t c = 0; c < columns.size(); ++c) readColumn(columns[c], std::to_string(c + 1));
  } else if (!columns.empty()) {
    readColumn(columns[0], std::string());
  }
  // Layout runs before the titles so SetColumnTitle can size them from real widths instead of the
  // placeholder.
  Relayout(true);
  if (listType == kTable && HasFlag(kColumnHeaders)) {
    for (size_t c = 0; c < columns.size(); ++c) {
      const std::string title =
          ReadString(table, "ColumnTitle" + std::to_string(c + 1), std::string());
      if (!title.empty()) SetColumnTitle(static_cast<int32_t>(c), util::Utf8ToWide(title));
    }
  }
  return true;
}

bool UIListWidget::SaveTypeKeys(WriteLua& writer) {
  writer.WriteString("ListType", listType == kGrid ? "grid" : "table");
  // Stored indices are clamped into each table before lookup, so an out-of-range value saves as a
  // listed name.
  writer.WriteString("TextAlignmentType", kListTextAlignNames[std::clamp(textAlignment, 0, 3)]);
  for (int32_t i = 0; i < 4; ++i) {
    writer.WriteString(kListBackgroundKeys[i], ListBareName(itemBackgrounds[i].name));
  }
  writer.WriteFloat("RowSpacing", RowSpacing);
  writer.WriteFloat("ColumnSpacing", ColumnSpacing);
  writer.WriteString("DataFont", DataFont);
  writer.WriteColor("DataColor", ListColorOf(DataColor));
  writer.WriteInt("CanScrollVert", HasFlag(kCanScrollVert) ? 1 : 0);
  writer.WriteInt("CanSort", HasFlag(kCanSort) ? 1 : 0);
  // Boolean keys are written as 0 or 1, inverted for the Auto keys as in Load.
  writer.WriteInt("AutoRowHeight", HasFlag(kFixedRowHeight) ? 0 : 1);
  writer.WriteInt("EnableMultiSelect", HasFlag(kEnableMultiSelect) ? 1 : 0);
  if (listType == kTable) {
    writer.WriteString("ColumnFont", ColumnFont);
    writer.WriteColor("ColumnColor", ListColorOf(ColumnColor));
    writer.WriteInt("ColumnHeaders", HasFlag(kColumnHeaders) ? 1 : 0);
    writer.WriteInt("CanScrollHorz", HasFlag(kCanScrollHorz) ? 1 : 0);
    writer.WriteInt("AutoColumnWidth", HasFlag(kFixedColumnWidth) ? 0 : 1);
    writer.WriteInt("VariableHeight", HasFlag(kVariableHeight) ? 1 : 0);
    writer.WriteInt("AllowReduceWidth", HasFlag(kAllowReduceWidth) ? 1 : 0);
    writer.WriteInt("ColumnC", GetColumnCount());
  } else {
    writer.WriteInt("DisableText", HasFlag(kDisableText) ? 1 : 0);
  }
  if (HasFlag(kCanScrollVert)) {
    // A live bound bar's name wins over the name read at load.
    writer.WriteString("VertScrollBar", vertBar ? vertBar->name : VertScrollBar);
  }
  if (HasFlag(kCanScrollHorz)) {
    writer.WriteString("HorzScrollBar", horzBar ? horzBar->name : HorzScrollBar);
  }
  if (HasFlag(kFixedRowHeight)) writer.WriteFloat("RowHeight", RowHeight);
  auto writeColumn = [&](size_t c, const std::string& suffix) {
    const UIListColumn& col = columns[c];
    if (listType == kTable && HasFlag(kColumnHeaders)) {
      writer.WriteString("ColumnTitle" + suffix, GetColumnTitle(static_cast<int32_t>(c)));
    }
    if (HasFlag(kFixedColumnWidth)) writer.WriteFloat("ColumnWidth" + suffix, col.width);
    writer.WriteString("ColumnAlignH" + suffix, kListHAlignNames[std::clamp(col.hAlign, 0, 2)]);
    writer.WriteString("ColumnAlignV" + suffix, kListVAlignNames[std::clamp(col.vAlign, 0, 2)]);
  };
  if (listType == kTable) {
    for (size_t c = 0; c < columns.size(); ++c) writeColumn(c, std::to_string(c + 1));
  } else if (!columns.empty()) {
    writeColumn(0, std::string());
  }
  return true;
}

// --- Copies and reloads --------------------------------------------------------------------

UIWidget* UIListWidget::Clone() {
  // The copy gets the same parent, type and flags and a new name; settings and column records are
  // copied by value.
  auto* copy = new UIListWidget(parent, NextCloneName(), listType, flags);
  CopyWidgetBase(*this, *copy);
  copy->ColumnFont = ColumnFont;
  copy->DataFont = DataFont;
  copy->ColumnColor = ColumnColor;
  copy->DataColor = DataColor;
  copy->textAlignment = textAlignment;
  copy->ColumnSpacing = ColumnSpacing;
  copy->RowSpacing = RowSpacing;
  copy->RowHeight = RowHeight;
  copy->HorzScrollBar = HorzScrollBar;
  copy->VertScrollBar = VertScrollBar;
  copy->bindScrollBars = bindScrollBars;
  copy->horzBarValue = horzBarValue;
  copy->vertBarValue = vertBarValue;
  copy->clickHandler = clickHandler;
  copy->clickWord = clickWord;
  copy->columnCount = columnCount;
  copy->columns = columns;
  for (int32_t i = 0; i < 4; ++i) {
    if (!itemBackgrounds[i].name.empty()) {
      // Background pictures are loaded again by name instead of sharing sprites.
      copy->itemBackgrounds[i].SetImage(itemBackgrounds[i].name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f),
                                        false);
    }
  }
  // Each cell is rebuilt with its own sprite and a text block styled by the copy. Hover, selection
  // and scroll bar pointers are not carried over.
  auto copyCell = [&](const UIListCell& from, UIListCell& to, int32_t column, bool header) {
    to.text = from.text;
    to.imageName = from.imageName;
    if (!from.imageName.empty()) {
      to.image.SetImage(from.imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
      // The size is set after SetImage so the source's size wins.
      to.image.size = from.image.size;
    }
    to.userData = from.userData;
    to.hAlign = from.hAlign;
    to.vAlign = from.vAlign;
    to.textColor = from.textColor;
    to.enabled = from.enabled;
    copy->ApplyCellStyle(to, column, header);
    to.textBlock.SetText(from.text);
  };
  for (const auto& row : rows) {
    auto r = std::make_unique<UIListRow>();
    r->header = row->header;
    r->height = row->height;
    copyCell(*row, *r, 0, row->header);
    for (size_t c = 0; c < row->cells.size(); ++c) {
      auto cell = std::make_unique<UIListCell>();
      cell->row = r.get();
      copyCell(*row->cells[c], *cell, static_cast<int32_t>(c + 1), row->header);
      r->cells.push_back(std::move(cell));
    }
    copy->rows.push_back(std::move(r));
  }
  // The copy starts scrolled to the top and is laid out at once.
  copy->firstVisible = 0;
  copy->firstVisibleColumn = 0;
  copy->Relayout(true);
  return copy;
}

void UIListWidget::RefreshText() {
  UIWidget::RefreshText();
  for (auto& row : rows) {
    row->textBlock.Relayout();
    for (auto& cell : row->cells) cell->textBlock.Relayout();
  }
}

void UIListWidget::ReloadImages() {
  UIWidget::ReloadImages();
  for (UISprite& bg : itemBackgrounds) bg.ReloadIfLocalized();
  for (auto& row : rows) {
    row->image.ReloadIfLocalized();
    for (auto& cell : row->cells) cell->image.ReloadIfLocalized();
  }
  dirty = true;
}

void UIListWidget::ReloadFonts() {
  UIWidget::ReloadFonts();
  for (auto& row : rows) {
    // Fonts are chosen again by the header flag, as ApplyCellStyle does.
    row->textBlock.SetFont(row->header ? ColumnFont : DataFont);
    for (auto& cell : row->cells) cell->textBlock.SetFont(row->header ? ColumnFont : DataFont);
  }
  dirty = true;
}

}  // namespace ui
