// The list widget: data in rows, either a table (rows of cells under an optional header
// row, scrolled by whole rows and columns) or a grid (items flowing left to right into
// lines). Each cell has a text, an optional image, a user word and a text colour; rows are
// selected by clicking and may be kept sorted by their first cell's text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ui_widget.h"

namespace ui {

class UISlider;
class UIVerSlider;
struct UIListRow;

struct UIListCell {
  UIListCell() = default;
  virtual ~UIListCell() = default;
  UIListCell(const UIListCell&) = delete;
  UIListCell& operator=(const UIListCell&) = delete;

  std::u16string text;
  std::string imageName;
  uint32_t userData = 0;
  int32_t hAlign = -1;  // -1: the column's
  int32_t vAlign = -1;
  uint32_t textColor = 0xFFFFFFFF;
  bool enabled = true;
  UIListRow* row = nullptr;  // none for a row's own cell
  UISprite image;
  UITextBlock textBlock;
  float width = 0.0f;
  int32_t state = 0;  // off, over, selected, disabled
};

struct UIListRow : UIListCell {
  bool header = false;
  int32_t selection = -1;                          // -1 not selected, else the selected column
  std::vector<std::unique_ptr<UIListCell>> cells;  // table columns after the first
  float height = 0.0f;
};

struct UIListColumn {
  float width = 0.0f;
  int32_t hAlign = 0;  // center, left, right
  int32_t vAlign = 0;  // center, top, bottom
};

class UIListWidget : public UIWidget {
 public:
  enum ListType : int32_t { kTable = 0, kGrid = 1 };
  enum Flag : uint32_t {
    kCanScrollVert = 0x1,
    kCanScrollHorz = 0x2,
    kColumnHeaders = 0x4,
    kCanSort = 0x8,
    kFixedColumnWidth = 0x10,
    kFixedRowHeight = 0x20,
    kDisableText = 0x100,
    kEnableMultiSelect = 0x200,
    kVariableHeight = 0x400,
    kAllowReduceWidth = 0x800,
  };
  enum TextAlignment : int32_t { kTextRight = 0, kTextLeft = 1, kTextBottom = 2, kTextTop = 3 };
  enum CellState : int32_t { kCellOff = 0, kCellOver = 1, kCellSelected = 2, kCellDisabled = 3 };

  using ClickHandler = void (*)(UIListRow* record, bool selected, UIListWidget* list,
                                uint32_t word);

  UIListWidget(UIWidget* parentWidget, const std::string& widgetName, int32_t type,
               uint32_t initialFlags);
  ~UIListWidget() override;

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnMouseMove(const Vec2& from, const Vec2& to) override;
  bool OnButtonDown(const Vec2& point, int32_t button) override;
  bool OnButtonUp(const Vec2& point, int32_t button) override;
  void RefreshText() override;
  UIWidget* Clone() override;
  void ReloadImages() override;
  void ReloadFonts() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  // Rows and cells.
  UIListCell* GetCell(int32_t row, int32_t column, bool raw = false) const;
  int32_t AddRow(const std::string& utf8, int32_t position);
  int32_t AddRowW(const std::u16string& text, int32_t position);
  int32_t InsertRow(const std::u16string& text, const std::string& imageName, const Vec2& imageSize,
                    int32_t position);
  void SetCellText(const std::u16string& text, int32_t row, int32_t column);
  void SetCellTextUtf8(const std::string& utf8, int32_t row, int32_t column);
  void SetCellImage(const std::string& imageName, const Vec2& imageSize, int32_t row,
                    int32_t column);
  UISprite* GetCellSprite(int32_t row, int32_t column) const;
  void SetCellData(uint32_t word, int32_t row, int32_t column);
  uint32_t GetCellData(int32_t row, int32_t column) const;
  void SetCellTextColor(uint32_t colour, int32_t row, int32_t column, bool raw);
  bool AddColumn(const std::string& utf8Title);
  bool AddColumnW(const std::u16string& title);
  void SetColumnTitle(int32_t column, const std::u16string& text);
  std::string GetColumnTitle(int32_t column) const;
  void ClearRows();
  void Clear();
  void SetFlags(uint32_t newFlags);
  bool HasFlag(uint32_t bits) const { return (flags & bits) != 0; }
  void SetRowHeight(float height);
  float GetRowHeight(int32_t row, bool raw);
  float GetColumnWidth(int32_t column);
  int32_t GetRowCount();
  int32_t GetColumnCount();
  void SetSelected(int32_t row, int32_t column, bool selected);
  void DeselectAll();
  void SetDataFont(const std::string& fontName);
  void SetDataColor(uint32_t colour, bool force);
  void Sort(bool markDirty);
  // First cells' texts by UTF-16 code units: true when a sorts after b.
  static bool CompareRowText(const UIListRow& a, const UIListRow& b);
  void ApplyCellStyle(UIListCell& cell, int32_t column, bool header);

  // Layout, view and input.
  void Relayout(bool forced);
  void MeasureCell(UIListCell& cell, float& widthTarget, float& heightTarget);
  void DrawCell(UIListCell& cell, int32_t column, const Vec2& cursor, const Vec2& cellSize);
  void UpdateCellStates();
  using UIWidget::HitTest;
  UIListRow* HitTest(const Vec2& point, bool includeHeader);
  int32_t VisibleRowsFrom(int32_t first);
  int32_t VisibleColumnsFrom(int32_t firstColumn);
  void ScrollRows(int32_t amount, bool absolute);
  int32_t ScrollToEnd();

  bool HasHeaderRow() const { return !rows.empty() && rows.front()->header; }
  int32_t HeaderOffset() const {
    return listType == kTable && HasFlag(kColumnHeaders) && HasHeaderRow() ? 1 : 0;
  }

  int32_t listType = kTable;
  std::string ColumnFont;
  std::string DataFont;
  uint32_t ColumnColor = 0xFFFFFFFF;
  uint32_t DataColor = 0xFFFFFFFF;
  UISprite itemBackgrounds[4];
  int32_t textAlignment = kTextBottom;
  std::vector<UIListColumn> columns;
  float ColumnSpacing = 0.0f;
  float RowSpacing = 0.0f;
  float RowHeight = 0.0f;
  uint32_t flags = 0;
  int32_t columnCount = 1;
  int32_t lineCount = 0;
  int32_t firstVisible = 0;
  int32_t firstVisibleColumn = 0;
  std::vector<std::unique_ptr<UIListRow>> rows;
  UIListRow* hover = nullptr;
  UISlider* horzBar = nullptr;     // not owned; forgotten when destroyed
  UIVerSlider* vertBar = nullptr;  // likewise
  ClickHandler clickHandler = nullptr;
  uint32_t clickWord = 0;
  bool dirty = true;
  float horzBarValue = -1.0f;
  float vertBarValue = -1.0f;
  bool bindScrollBars = false;
  std::string HorzScrollBar;
  std::string VertScrollBar;

 private:
  static void OnWidgetGone(UIWidget* widget, void* user);
  std::unique_ptr<UIListRow> MakeRow(const std::u16string& text, const std::string& imageName,
                                     bool header);
  void InsertSorted(std::unique_ptr<UIListRow> row, size_t from);
  void DeleteRowAt(size_t index);
  // The record drawn at display slot i from first visible on (the header stays on top).
  UIListRow* DisplayedRecord(int32_t i) const;
  float RecordHeight(const UIListRow& row) const;
};

}  // namespace ui
