// The list widget's layout, drawing, scrolling and mouse input.
#include <algorithm>
#include <cmath>

#include "core/profiler.h"
#include "ui/ui_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"
#include "ui/ui_text_block.h"

namespace ui {

namespace {

// Lets a row or cell that ends exactly on the widget's bottom or right edge still be drawn,
// despite float rounding in the summed positions.
constexpr float kListEdgeSlack = 1e-6f;

}  // namespace

// Rows have their own height only in tables with kVariableHeight. Grids and fixed-height tables
// share RowHeight, which Relayout sets from the tallest measured cell unless kFixedRowHeight is
// on.
float UIListWidget::RecordHeight(const UIListRow& row) const {
  return listType == kTable && HasFlag(kVariableHeight) ? row.height : RowHeight;
}

// Recomputes all sizes only when dirty or forced. The steps run in order: keep the header row in
// sync, reset the free sizes, measure every cell, scale the column widths, copy the widths into
// the cells, count grid items per line, then count lines and clamp the scroll positions. Render,
// HitTest and the scroll helpers call it with false, so layout happens lazily.
void UIListWidget::Relayout(bool forced) {
  if (!forced && !dirty) return;
  dirty = false;
  // A header row sits at rows[0] only for tables with kColumnHeaders. It is created empty here and
  // removed when the type or flags no longer ask for it.
  if (listType == kTable && HasFlag(kColumnHeaders)) {
    if (!HasHeaderRow()) rows.insert(rows.begin(), MakeRow(std::u16string(), std::string(), true));
  } else if (HasHeaderRow()) {
    DeleteRowAt(0);
  }
  // Free sizes restart at zero because MeasureCell only ever grows its targets with max.
  if (!HasFlag(kFixedRowHeight)) RowHeight = 0.0f;
  if (!HasFlag(kFixedColumnWidth)) {
    for (UIListColumn& col : columns) col.width = 0.0f;
  }
  // Guarantees that columns[0] exists for the measuring and the width passes below.
  if (columns.empty()) columns.push_back(UIListColumn{});
  for (auto& row : rows) {
    float* heightTarget = &RowHeight;
    // With kVariableHeight each row measures into its own height instead of the shared RowHeight.
    if (HasFlag(kVariableHeight)) {
      row->height = 0.0f;
      heightTarget = &row->height;
    }
    MeasureCell(*row, columns[0].width, *heightTarget);
    if (listType == kTable) {
      // cells[j] belongs to column j+1. Cells beyond the column list are neither measured nor
      // given a width.
      for (size_t j = 0; j < row->cells.size() && j + 1 < columns.size(); ++j) {
        MeasureCell(*row->cells[j], columns[j + 1].width, *heightTarget);
      }
    }
  }
  if (!HasFlag(kFixedColumnWidth)) {
    if (listType == kTable) {
      float total = 0.0f;
      for (const UIListColumn& col : columns) total += col.width;
      // Widths are stretched only when the content is narrower than the widget, unless
      // kAllowReduceWidth also lets them shrink. Example: columns 100 and 50, spacing 10, size.x
      // 310 give factor (310-10)/150 = 2, so the widths become 200 and 100.
      if (total > 0.0f && (HasFlag(kAllowReduceWidth) || total < size.x)) {
        const float factor =
            (size.x - static_cast<float>(columns.size() - 1) * ColumnSpacing) / total;
        for (UIListColumn& col : columns) col.width *= factor;
      }
    } else if (columnCount != 0) {
      // Without a fixed width, grid items share the width evenly. Example: size.x 300, columnCount
      // 3, spacing 15 gives (300-30)/3 = 90 each.
      columns[0].width = (size.x - static_cast<float>(columnCount - 1) * ColumnSpacing) /
                         static_cast<float>(columnCount);
    }
  }
  for (auto& row : rows) {
    row->width = columns[0].width;
    for (size_t j = 0; j < row->cells.size() && j + 1 < columns.size(); ++j) {
      row->cells[j]->width = columns[j + 1].width;
    }
  }
  // A fixed item width determines how many items fit on a line. Example: size.x 320, w 90, spacing
  // 15. remaining starts at 230, then drops to 125, 20 and -85, so count ends at 3. The cap and
  // the break bound the loop.
  if (listType == kGrid && HasFlag(kFixedColumnWidth)) {
    const float w = columns[0].width;
    int32_t count = 0;
    float remaining = size.x - w;
    // A zero width would never use up the line: it counts as one item per line.
    while ((remaining > 0.0f || count == 0) && count < 100000) {
      ++count;
      remaining -= w + ColumnSpacing;
      if (w + ColumnSpacing <= 0.0f) break;
    }
    columnCount = count;
  }
  // Grid lines round up, so 7 items at 3 per line make 3 lines. Table lines are the data rows
  // without the header.
  if (listType == kGrid) {
    const auto items = static_cast<int32_t>(rows.size());
    lineCount = columnCount > 0 ? (items + columnCount - 1) / columnCount : 0;
  } else {
    lineCount = static_cast<int32_t>(rows.size()) - HeaderOffset();
  }
  int32_t last = 0;
  // In a grid, firstVisible is the item index that starts a line. With 3 lines of 3 items, the
  // largest start is 6.
  if (lineCount > 0) last = listType == kGrid ? (lineCount - 1) * columnCount : lineCount - 1;
  firstVisible = std::clamp(firstVisible, 0, std::max(last, 0));
  firstVisibleColumn = std::clamp(firstVisibleColumn, 0, std::max(columnCount - 1, 0));
}

void UIListWidget::MeasureCell(UIListCell& cell, float& widthTarget, float& heightTarget) {
  // A "fixed" size that is still zero gets measured like a free one, so the first cell measured
  // sets it.
  const bool widthFixed = widthTarget > 0.0f && HasFlag(kFixedColumnWidth);
  const bool heightFixed = heightTarget > 0.0f && HasFlag(kFixedRowHeight);
  if (widthFixed && heightFixed) return;
  Vec2 measured(0.0f, 0.0f);
  if (cell.image.HasImage()) measured = cell.image.size;
  const bool withText = !cell.text.empty() && (listType == kTable || !HasFlag(kDisableText));
  if (withText) {
    UITextBlock& block = cell.textBlock;
    const float line = block.font ? block.font->GetLineHeight() : 0.0f;
    block.SetRect(Vec2(0.0f, 0.0f),
                  Vec2(widthFixed ? widthTarget : size.x, heightFixed ? heightTarget : size.y));
    block.SetText(cell.text);
    const float tw = block.textSize.x + 2.0f * block.borderSize.x;
    const float th = block.textSize.y + 2.0f * block.borderSize.y;
    // Example: a 32x32 image, 50x14 text and a 16-pixel line give 82x32 with the text beside the
    // image. Stacked, the same cell measures 50x48.
    if (textAlignment == kTextRight || textAlignment == kTextLeft) {
      measured.x = std::max(measured.x, tw) + measured.x;
      measured.y = std::max({measured.y, th, line});
    } else {
      measured.x = std::max(measured.x, tw);
      measured.y = measured.y + std::max(th, line);
    }
  }
  if (!widthFixed) widthTarget = std::max(widthTarget, measured.x);
  if (!heightFixed) heightTarget = std::max(heightTarget, measured.y);
}

// With firstVisible 3 in a headed table, slot 3 returns rows[0] and slot 4 returns rows[4], so the
// row at index 3 is not shown. Past the end, the result is null.
UIListRow* UIListWidget::DisplayedRecord(int32_t i) const {
  const auto count = static_cast<int32_t>(rows.size());
  if (listType == kTable && HasFlag(kColumnHeaders) && HasHeaderRow() && firstVisible > 0) {
    if (i == firstVisible) return rows.front().get();
  }
  return i < count ? rows[static_cast<size_t>(i)].get() : nullptr;
}

// Draws rows from firstVisible downward until the next one would cross the bottom edge. Each table
// row draws its cells left to right from firstVisibleColumn. Grid items advance across the line
// and wrap when the next item would not fit.
bool UIListWidget::Render(bool force) {
  util::ProfilingScope scope("UIListWidget_Render");
  if (!UIWidget::Render(force)) return false;
  Relayout(false);
  Vec2 cursor = position;
  float h = RowHeight;
  const auto count = static_cast<int32_t>(rows.size());
  firstVisible = std::min(firstVisible, count);
  const float right = position.x + size.x;
  const float bottom = position.y + size.y;
  for (int32_t i = firstVisible; i < count; ++i) {
    UIListRow* record = DisplayedRecord(i);
    if (!record) break;
    const float width = record->width;
    if (listType == kTable && HasFlag(kVariableHeight)) h = record->height;
    // The first row that would overflow the bottom ends drawing entirely.
    if (cursor.y + h > bottom + kListEdgeSlack) break;
    if (listType == kTable) {
      // The column scroll is clamped to this row's cell count, and the clamped value is stored
      // back into the member.
      firstVisibleColumn = std::min(firstVisibleColumn, static_cast<int32_t>(record->cells.size()));
      bool drewAny = false;
      float previousWidth = 0.0f;
      // Column 0 is the row's own cell, so it is drawn only when the list is not scrolled
      // horizontally.
      if (firstVisibleColumn == 0) {
        DrawCell(*record, 0, cursor, Vec2(width, h));
        drewAny = true;
        previousWidth = width;
      }
      for (int32_t c = std::max(firstVisibleColumn, 1);
           c - 1 < static_cast<int32_t>(record->cells.size()); ++c) {
        UIListCell& cell = *record->cells[static_cast<size_t>(c - 1)];
        // The cursor advances by the previously drawn width, so after a horizontal scroll the
        // first visible cell starts at position.x.
        if (drewAny) cursor.x += ColumnSpacing + previousWidth;
        if (cursor.x < 0.0f || cursor.x > right - cell.width + kListEdgeSlack) break;
        DrawCell(cell, c, cursor, Vec2(cell.width, h));
        drewAny = true;
        previousWidth = cell.width;
      }
      cursor.x = position.x;
      cursor.y += RowSpacing + h;
    } else {
      DrawCell(*record, 0, cursor, Vec2(width, h));
      cursor.x += ColumnSpacing + width;
      // Wrapping is checked after the cursor advances, assuming the next item has this item's
      // width.
      if (cursor.x < 0.0f || cursor.x > right - width + kListEdgeSlack) {
        cursor.x = position.x;
        cursor.y += RowSpacing + h;
      }
    }
  }
  return true;
}

// The column number picks the alignment: grids always use column 0, and an index past the end uses
// the last column. The image is placed by hAlign (1 left, 2 right, else centred) and vAlign (1
// top, 2 bottom, else centred), leaving one font line for top or bottom text. The text is then
// laid out beside, above or below the image.
void UIListWidget::DrawCell(UIListCell& cell, int32_t column, const Vec2& cursor,
                            const Vec2& cellSize) {
  size_t record = listType == kGrid ? 0 : static_cast<size_t>(std::max(column, 0));
  // Needs at least one column, which Relayout guarantees before Render calls this.
  if (record >= columns.size()) record = columns.size() - 1;
  const int32_t ah = columns[record].hAlign;
  const int32_t av = columns[record].vAlign;
  const float width = cellSize.x;
  const float h = cellSize.y;
  UITextBlock& block = cell.textBlock;
  bool drawText =
      !cell.text.empty() && (listType == kTable || !HasFlag(kDisableText)) && block.font != nullptr;
  const float line = drawText ? block.font->GetLineHeight() : 0.0f;
  const bool top = textAlignment == kTextTop;
  const bool bottomText = textAlignment == kTextBottom;
  Vec2 imagePos = cursor;
  Vec2 imageSize(0.0f, 0.0f);
  const bool hasImage = cell.image.HasImage();
  if (hasImage) {
    imageSize = cell.image.size;
    if (ah == 1) {
      imagePos.x = cursor.x;
    } else if (ah == 2) {
      imagePos.x = cursor.x + width - imageSize.x;
    } else {
      imagePos.x = cursor.x + (width - imageSize.x) * 0.5f;
      // A centred image shifts by half the text width plus the border, so the image and text
      // centre as a pair. Example: text 40 wide with border 2 moves the image 22.
      const float s = drawText ? block.textSize.x * 0.5f + block.borderSize.x : 0.0f;
      if (textAlignment == kTextLeft) imagePos.x += s;
      if (textAlignment == kTextRight) imagePos.x -= s;
    }
    if (av == 1) {
      imagePos.y = cursor.y + (top ? line : 0.0f);
    } else if (av == 2) {
      imagePos.y = cursor.y + h - imageSize.y - (bottomText ? line : 0.0f);
    } else {
      // Example: h 48, a 32-high image and a 16-pixel bottom line give (48-32-16)*0.5 = 0, so the
      // image sits at the top with the text below it.
      imagePos.y =
          (h - imageSize.y - (bottomText ? line : 0.0f)) * 0.5f + cursor.y + (top ? line : 0.0f);
    }
    cell.image.SetRect(imagePos, imageSize, 0.0f, cell.image.color);
    cell.image.Render();
  }
  if (!drawText) return;
  block.textColor = cell.textColor;
  if (!hasImage) {
    block.SetRect(cursor, Vec2(width, h));
  } else if (textAlignment == kTextRight) {
    const float x = imagePos.x + imageSize.x;
    block.vJust = UITextBlock::kJustCenter;
    block.hJust = UITextBlock::kJustLeft;
    block.SetRect(Vec2(x, cursor.y),
                  Vec2(std::max(cursor.x + width - x, 0.01f), std::max(h, line)));
  } else if (textAlignment == kTextLeft) {
    block.vJust = UITextBlock::kJustCenter;
    block.hJust = UITextBlock::kJustRight;
    block.SetRect(cursor, Vec2(std::max(imagePos.x - cursor.x, 0.01f), std::max(h, line)));
  } else if (top) {
    block.hJust = UITextBlock::kJustCenter;
    block.vJust = UITextBlock::kJustBottom;
    block.SetRect(cursor, Vec2(width, std::max(line, imagePos.y - cursor.y)));
  } else {
    block.vJust = UITextBlock::kJustTop;
    // Bottom text sits directly under the image, one line tall.
    block.SetRect(Vec2(cursor.x, cursor.y + imageSize.y), Vec2(width, line));
  }
  // The state background reads textPos and textSize, so it must come after the SetRect above. It
  // renders before the text so the text lies on top; it spans the text plus its borders and the
  // full cell height.
  UISprite& background = itemBackgrounds[std::clamp(cell.state, 0, 3)];
  if (background.HasImage()) {
    background.SetRect(block.textPos, Vec2(block.textSize.x + 2.0f * block.borderSize.x, h), 0.0f,
                       background.color);
    background.Render();
  }
  block.Render();
}

// Precedence is disabled, then selected, then hover, then off. Selection and hover are per row, so
// every cell in a row shares them, while enabled is per cell.
void UIListWidget::UpdateCellStates() {
  for (auto& row : rows) {
    auto stateOf = [&](const UIListCell& cell) {
      if (!cell.enabled) return kCellDisabled;
      if (row->selection >= 0) return kCellSelected;
      if (row.get() == hover) return kCellOver;
      return kCellOff;
    };
    row->state = stateOf(*row);
    for (auto& cell : row->cells) cell->state = stateOf(*cell);
  }
}

// Returns the record under the point, or null. A table walks the displayed slots, summing heights;
// any row whose bottom reaches the widget's bottom stops the search, so partly shown rows are not
// hit. A grid tests each item's rectangle line by line. Headers are returned only when
// includeHeader is set.
UIListRow* UIListWidget::HitTest(const Vec2& point, bool includeHeader) {
  const Vec2 end = position + size;
  if (point.x < position.x || point.y < position.y || point.x > end.x || point.y > end.y) {
    return nullptr;
  }
  Relayout(false);
  const auto count = static_cast<int32_t>(rows.size());
  if (listType == kTable) {
    float y = position.y;
    for (int32_t i = firstVisible; i < count; ++i) {
      UIListRow* record = DisplayedRecord(i);
      if (!record) break;
      const float h = RecordHeight(*record);
      if (y + h >= end.y) return nullptr;
      if (point.y >= y && point.y <= y + h) {
        return record->header && !includeHeader ? nullptr : record;
      }
      y += h + RowSpacing;
    }
    return nullptr;
  }
  const int32_t perLine = std::max(columnCount, 1);
  for (int32_t r = 0; r < lineCount; ++r) {
    // Grid lines are spaced by RowHeight plus RowSpacing even when kVariableHeight is set.
    const float y = position.y + (RowHeight + RowSpacing) * static_cast<float>(r);
    if (y + RowHeight >= end.y) return nullptr;
    for (int32_t c = 0; c < perLine; ++c) {
      const int32_t index = firstVisible + r * perLine + c;
      // Reaching an index past the last item ends the search.
      if (index < 0 || index >= count) return nullptr;
      UIListRow* item = rows[static_cast<size_t>(index)].get();
      const float x = position.x + (ColumnSpacing + item->width) * static_cast<float>(c);
      if (point.x >= x && point.x <= x + item->width && point.y >= y && point.y <= y + RowHeight) {
        return item->header && !includeHeader ? nullptr : item;
      }
    }
  }
  return nullptr;
}

// Counts the rows that fit fully. With variable heights, firstVisible is set to first only for the
// loop, so DisplayedRecord substitutes the header as it does when drawing. Each row uses its
// height plus spacing, including after the last row. The fixed case ignores first.
int32_t UIListWidget::VisibleRowsFrom(int32_t first) {
  Relayout(false);
  if (HasFlag(kVariableHeight)) {
    float rest = size.y;
    int32_t taken = 0;
    const int32_t saved = firstVisible;
    firstVisible = first;
    for (int32_t i = first; i < static_cast<int32_t>(rows.size()); ++i) {
      UIListRow* record = DisplayedRecord(i);
      if (!record) break;
      rest -= record->height + RowSpacing;
      if (rest < 0.0f) break;
      ++taken;
    }
    firstVisible = saved;
    return taken;
  }
  // Example: 100/(20+5) = 4 gives 4. 99.99/25 = 3.9996 is more than 1e-6 short of 4, so it gives
  // 3.
  if (RowHeight <= 0.0f) return 0;
  const float q = size.y / (RowHeight + RowSpacing);
  const float up = std::ceil(q);
  if (up - q <= 1e-6f) return static_cast<int32_t>(up);
  return static_cast<int32_t>(q);
}

// Example: widths 100, 100, 100 with spacing 10 and size.x 230 give sums of 110, 220 and then 330,
// so 2 columns fit.
int32_t UIListWidget::VisibleColumnsFrom(int32_t firstColumn) {
  Relayout(false);
  float sum = 0.0f;
  int32_t count = 0;
  for (size_t c = static_cast<size_t>(std::max(firstColumn, 0)); c < columns.size(); ++c) {
    sum += columns[c].width + ColumnSpacing;
    if (sum > size.x) break;
    ++count;
  }
  return count;
}

void UIListWidget::ScrollRows(int32_t amount, bool absolute) {
  if (!HasFlag(kCanScrollVert)) return;
  // Only the lower bound is enforced here. The next Relayout clamps the upper bound.
  firstVisible = std::max(absolute ? amount : firstVisible + amount, 0);
}

// Walks candidate start rows back from the last, needing one more row each step (the header counts
// as one when headers are on). It returns the start just after the first candidate that no longer
// fits. Example: 10 rows with 4 visible returns 6. It returns 0 when everything fits and does not
// scroll by itself.
int32_t UIListWidget::ScrollToEnd() {
  if (!HasFlag(kCanScrollVert) || rows.empty()) return 0;
  Relayout(false);
  int32_t n = HasFlag(kColumnHeaders) ? 1 : 0;
  int32_t candidate = static_cast<int32_t>(rows.size()) - 1;
  while (candidate > 0) {
    ++n;
    if (VisibleRowsFrom(candidate) < n) return candidate + 1;
    --candidate;
  }
  return candidate;
}

bool UIListWidget::Tick(float dt) {
  util::ProfilingScope scope("UIListWidget_Tick");
  // Named bars are looked up only once per request. The cached values are then reset to -1 so the
  // next sync writes the list's position into the bars instead of reading them.
  if (bindScrollBars) {
    UIWidget* root = GetRoot();
    if (HasFlag(kCanScrollHorz) && !HorzScrollBar.empty()) {
      horzBar = static_cast<UISlider*>(root->FindSlider(HorzScrollBar));
    }
    if (HasFlag(kCanScrollVert) && !VertScrollBar.empty()) {
      UIWidget* bar = root->FindByName(VertScrollBar);
      vertBar = bar && bar->GetType() == kTypeVerSlider ? static_cast<UIVerSlider*>(bar) : nullptr;
    }
    bindScrollBars = false;
    horzBarValue = -1.0f;
    vertBarValue = -1.0f;
  }
  if (!UIWidget::Tick(dt)) return false;
  UpdateCellStates();
  for (UISprite& bg : itemBackgrounds) bg.Animate(dt);
  for (auto& row : rows) {
    row->image.Animate(dt);
    for (auto& cell : row->cells) cell->image.Animate(dt);
  }
  // A bar syncs only when its value differs from the cache. After a reset it shows the list
  // position; later changes scroll the list. Example: 20 table rows with 5 visible give range 15,
  // and a bar at 0.5 gives floor(7.5+0.5) = 8 as the first row. Grids multiply by the items per
  // line.
  if (vertBar && HasFlag(kCanScrollVert) && vertBar->value != vertBarValue) {
    Relayout(false);
    const int32_t perLine = std::max(columnCount, 1);
    const int32_t total =
        listType == kGrid ? lineCount : static_cast<int32_t>(rows.size()) - HeaderOffset();
    int32_t range = total - VisibleRowsFrom(firstVisible);
    if (listType == kTable && HasFlag(kColumnHeaders)) ++range;
    if (vertBarValue >= 0.0f) {
      int32_t line =
          static_cast<int32_t>(std::floor(static_cast<float>(range) * vertBar->value + 0.5f));
      if (listType == kGrid) line *= perLine;
      ScrollRows(line, true);
      vertBarValue = vertBar->value;
    } else {
      const int32_t shown = listType == kGrid ? firstVisible / perLine : firstVisible;
      // A range below 1 puts the bar at 0 and avoids dividing by zero.
      vertBar->SetValue(range < 1 ? 0.0f : static_cast<float>(shown) / static_cast<float>(range));
      vertBarValue = vertBar->value;
    }
  }
  if (horzBar && HasFlag(kCanScrollHorz) && listType == kTable && horzBar->value != horzBarValue) {
    const int32_t range = columnCount - VisibleColumnsFrom(firstVisibleColumn);
    if (horzBarValue >= 0.0f) {
      firstVisibleColumn = std::max(
          static_cast<int32_t>(std::floor(static_cast<float>(range) * horzBar->value + 0.5f)), 0);
    } else {
      horzBar->SetValue(
          range < 1 ? 0.0f : static_cast<float>(firstVisibleColumn) / static_cast<float>(range));
    }
    // The cache is updated in both directions, so an unchanged bar value does not trigger another
    // sync.
    horzBarValue = horzBar->value;
  }
  return true;
}

bool UIListWidget::OnMouseMove(const Vec2& from, const Vec2& to) {
  const bool result = UIWidget::OnMouseMove(from, to);
  // Hover feeds UpdateCellStates on the next Tick. Headers never get hover.
  hover = HitTest(to, false);
  return result;
}

bool UIListWidget::OnButtonDown(const Vec2& point, int32_t button) {
  const bool result = UIWidget::OnButtonDown(point, button);
  if (button == 0) hover = HitTest(point, false);
  return result;
}

bool UIListWidget::OnButtonUp(const Vec2& point, int32_t button) {
  const bool result = UIWidget::OnButtonUp(point, button);
  // Selection changes when any button is released, since the button is not checked here.
  UIListRow* hit = HitTest(point, false);
  if (!hit) return result;
  // A disabled row does nothing and returns false, whatever the base class returned.
  if (!hit->enabled) return false;
  // Single select: the click always selects (the row was just deselected).
  if (!HasFlag(kEnableMultiSelect)) DeselectAll();
  // Toggles between -1 and column 0. With multi-select, clicking a selected row deselects it.
  hit->selection = hit->selection >= 0 ? -1 : 0;
  if (clickHandler) {
    // The sound and the callback happen only when a handler is set. The handler learns whether the
    // row is now selected.
    PlayUISound("button_press", 1.0f);
    clickHandler(hit, hit->selection >= 0, this, clickWord);
  }
  return result;
}

}  // namespace ui
