/*
 * Shows a grid of opaque item pointers by cloning a sample widget into a pool of slot widgets,
 * called rows, and filling each slot through the fill callback as the view moves. Tick runs the
 * pipeline in a fixed order: resolve linked widgets by name, sort, lay out the grid, rebuild the
 * slots, advance queued scroll requests, reassign slots to entries, and render partly visible
 * slots into image caches. Render then draws whole slots directly and cut slots from their caches,
 * trimmed to the list's rectangle. The scroll position is a 0..1 fraction of the scroll range on
 * each axis. It is kept in step with the linked sliders, and the prev/next buttons are hidden or
 * disabled at the ends. The slot clones are children of the list but are taken out while the panel
 * is saved or its tree cloned.
 */
#include "ui/ui_scroll_list.h"

#include <algorithm>
#include <cmath>

#include "core/profiler.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget_clone.h"

namespace ui {

namespace {

// Maps a flag bit to its Lua key and to the value Load assumes when the key is absent;
// SaveTypeKeys writes every one as 0 or 1.
struct ScrollFlagKey {
  uint32_t bit;
  const char* key;
  bool loadDefault;
};

constexpr ScrollFlagKey kScrollFlagKeys[9] = {
    {UIScrollList::kCanScrollVert, "CanScrollVert", false},
    {UIScrollList::kCanScrollHorz, "CanScrollHorz", false},
    {UIScrollList::kCanSort, "CanSort", true},
    {UIScrollList::kUseMaxRowCount, "UseMaxRowCount", false},
    {UIScrollList::kSmoothScroll, "SmoothScroll", true},
    {UIScrollList::kHideControls, "HideControls", true},
    {UIScrollList::kDisableControls, "DisableControls", true},
    {UIScrollList::kAutoVisColC, "AutoVisColC", false},
    {UIScrollList::kAutoVisRowC, "AutoVisRowC", false},
};

// Indexed by the link constants, so the order here must follow their values.
constexpr const char* kScrollLinkKeys[UIScrollList::kLinkCount] = {
    "Sample",      "HorzScrollBar", "VertScrollBar", "HorzNextBtn",
    "HorzPrevBtn", "VertNextBtn",   "VertPrevBtn"};

// Smallest power of two not below v, capped at 2^30; 0 and 1 give 1, 300 gives 512.
uint32_t ScrollNextPowerOfTwo(uint32_t v) {
  uint32_t p = 1;
  while (p < v && p < (1u << 30)) p <<= 1;
  return p;
}

uint32_t ScrollReadCount(const LuaPlus::LuaObject& table, const char* key) {
  // A negative count in the table reads as 0, which Layout treats as "derive from the visible
  // count".
  return static_cast<uint32_t>(std::max(script::ReadInt(table, key, 0), 0));
}

// Moves a toward b by at most step; true when it arrived.
// The last row's offset divided by the range it was summed into misses 1 by a rounding step;
// a fraction that close is the end, so the next button hides with the step that got there.
float SnapToEnds(float fraction) {
  // For example, 0.99995 becomes 1 and 0.00005 becomes 0; anything between is kept.
  constexpr float kEndTolerance = 1e-4f;
  if (fraction > 1.0f - kEndTolerance) return 1.0f;
  if (fraction < kEndTolerance) return 0.0f;
  return fraction;
}

// Example: a 0.2, b 0.5, step 0.1 gives a = 0.3 and false; once the distance is below the step, a
// lands exactly on b.
bool ScrollApproach(float& a, float b, float step) {
  const float distance = b - a;
  if (std::fabs(distance) < step) {
    a = b;
    return true;
  }
  a += distance > 0.0f ? step : -step;
  return false;
}

}  // namespace

UIScrollList::UIScrollList(UIWidget* parentWidget, const std::string& widgetName,
                           uint32_t initialFlags)
    : UIWidget(parentWidget, widgetName), flags(initialFlags) {
  typeId = kTypeScrollList;
  // The list is told when any widget dies, so links and slot widgets never point at a destroyed
  // widget; the destructor unregisters.
  if (manager) manager->widgetDestroyed.Register(this, &UIScrollList::OnWidgetGone, this);
}

UIScrollList::~UIScrollList() {
  if (manager) manager->widgetDestroyed.Unregister(this);
  UnbindButtons();
  // Only after the buttons are unbound are the entries and slots freed.
  for (Entry* e : entries) delete e;
  entries.clear();
  for (Row* row : rows) {
    // ReleaseCache moves each slot's cache into freeCaches, so the loop below hands every cache
    // back to Graphics.
    ReleaseCache(*row);
    delete row;
  }
  rows.clear();
  for (ImageCache* cache : freeCaches) Graphics::ReleaseRenderTarget(cache);
  freeCaches.clear();
  for (Request* r : requests) delete r;
  requests.clear();
}

void UIScrollList::OnWidgetGone(UIWidget* widget, void* user) {
  // Static callback: user is the list. A link name is kept, so SaveTypeKeys still writes the name
  // after the widget is gone.
  auto* self = static_cast<UIScrollList*>(user);
  for (UIWidget*& link : self->links) {
    if (link == widget) link = nullptr;
  }
  for (Row* row : self->rows) {
    if (row->widget == widget) {
      row->widget = nullptr;
      // A slot without a widget is skipped by Tick, Render and OnButtonUp from now on.
      row->inUse = false;
    }
  }
}

void UIScrollList::UnbindButtons() {
  // The buttons may outlive the list; their delegates must not call into it then.
  for (int32_t i : {kHorzNext, kHorzPrev, kVertNext, kVertPrev}) {
    // An empty delegate replaces the release handler that LinkWidgets bound to this list.
    if (links[i]) links[i]->delegates[kEventLmbRelease] = EventDelegate();
  }
}

bool UIScrollList::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  // Items are cleared only when the base Init succeeds, but Init reports success either way.
  if (UIWidget::Init(widgetName, pos, sz)) Clear();
  return true;
}

bool UIScrollList::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  spacing = script::ReadVec2(table, "Spacing", Vec2(0.01f, 0.01f));
  ColC = ScrollReadCount(table, "ColC");
  RowC = ScrollReadCount(table, "RowC");
  VisColC = ScrollReadCount(table, "VisColC");
  VisRowC = ScrollReadCount(table, "VisRowC");
  ScrollSpeed = script::ReadFloat(table, "ScrollSpeed", 0.5f);
  // Every flag is reset and rebuilt from the table, each with its own default.
  flags = 0;
  for (const ScrollFlagKey& f : kScrollFlagKeys) {
    if (script::ReadBool(table, f.key, f.loadDefault)) flags |= f.bit;
  }
  auto readLink = [&](int32_t link) {
    linkNames[link] = script::ReadString(table, kScrollLinkKeys[link], std::string());
  };
  // Scroll-bar and button names are read only for the axes that can scroll; the names are resolved
  // against the tree on the next Tick because linkPending is set.
  if (HasFlag(kCanScrollVert)) {
    readLink(kVertBar);
    readLink(kVertNext);
    readLink(kVertPrev);
  }
  if (HasFlag(kCanScrollHorz)) {
    readLink(kHorzBar);
    readLink(kHorzNext);
    readLink(kHorzPrev);
  }
  readLink(kSample);
  linkPending = true;
  return true;
}

bool UIScrollList::SaveTypeKeys(WriteLua& writer) {
  auto writeLink = [&](int32_t link) {
    // A live link writes its widget's current name, so a renamed target stays linked after reload;
    // otherwise the loaded name is kept.
    writer.WriteString(kScrollLinkKeys[link], links[link] ? links[link]->name : linkNames[link]);
  };
  writer.WriteVec2("Spacing", spacing);
  writer.WriteInt("RowC", static_cast<int32_t>(RowC));
  writer.WriteInt("ColC", static_cast<int32_t>(ColC));
  writer.WriteInt("VisRowC", static_cast<int32_t>(VisRowC));
  writer.WriteInt("VisColC", static_cast<int32_t>(VisColC));
  writer.WriteFloat("ScrollSpeed", ScrollSpeed);
  writeLink(kSample);
  if (HasFlag(kCanScrollVert)) {
    writeLink(kVertBar);
    writeLink(kVertNext);
    writeLink(kVertPrev);
  }
  if (HasFlag(kCanScrollHorz)) {
    writeLink(kHorzBar);
    writeLink(kHorzNext);
    writeLink(kHorzPrev);
  }
  for (const ScrollFlagKey& f : kScrollFlagKeys) writer.WriteInt(f.key, HasFlag(f.bit) ? 1 : 0);
  return true;
}

std::vector<UIWidget*> UIScrollList::TakeClonesOut() {
  std::vector<UIWidget*> clones;
  for (Row* row : rows) {
    // Only slot widgets still held as children are taken out; the rows keep pointing at them.
    if (row->widget && RemoveChild(row->widget, false)) clones.push_back(row->widget);
  }
  return clones;
}

void UIScrollList::PutClonesBack(const std::vector<UIWidget*>& clones) {
  for (UIWidget* clone : clones) {
    // A clone that cannot be re-added is deleted, and its row is cleared first so no row points at
    // freed memory.
    if (AddChild(clone)) continue;
    for (Row* row : rows) {
      if (row->widget == clone) row->widget = nullptr;
    }
    delete clone;
  }
}

bool UIScrollList::Save(WriteLua& writer) {
  // The clones are the list's own working widgets, never part of a saved panel.
  const std::vector<UIWidget*> clones = TakeClonesOut();
  const bool result = UIWidget::Save(writer);
  PutClonesBack(clones);
  return result;
}

UIWidget* UIScrollList::CloneTree() {
  const std::vector<UIWidget*> clones = TakeClonesOut();
  // The copied tree gets no slot clones; a copied list builds its own through Clone and BuildRows.
  UIWidget* copy = UIWidget::CloneTree();
  PutClonesBack(clones);
  return copy;
}

// --- Items ---------------------------------------------------------------------------------

void UIScrollList::Clear() {
  // Slots stay allocated but are detached from entries; they are reassigned on the next
  // UpdateRows.
  for (Row* row : rows) {
    row->entry = nullptr;
    row->inUse = false;
  }
  for (Entry* e : entries) delete e;
  entries.clear();
  scrollPos = Vec2(0.0f, 0.0f);
  for (Request* r : requests) delete r;
  requests.clear();
  // The selection is dropped without calling deselect.
  selected = nullptr;
  layout = true;
}

int32_t UIScrollList::FindItem(void* item) const {
  // Matched by pointer equality, so the same pointer can be added only once.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i]->item == item) return static_cast<int32_t>(i);
  }
  return -1;
}

void UIScrollList::AddItem(void* item, int32_t index) {
  // Duplicates are ignored.
  if (FindItem(item) != -1) return;
  // The offset and first visible cell are read before the insert, so the view can be held on the
  // same items afterwards.
  Vec2 offset = ScrollOffset();
  int32_t firstColumn = 0;
  int32_t firstRow = 0;
  FirstVisibleCell(&firstColumn, &firstRow);
  const auto n = static_cast<int32_t>(entries.size());
  auto* entry = new Entry{item, true};
  int32_t at = n;
  // An out-of-range or negative index appends.
  if (index >= 0 && index < n) {
    entries.insert(entries.begin() + index, entry);
    at = index;
  } else {
    entries.push_back(entry);
  }
  updateRows = true;
  layout = true;
  if (HasFlag(kCanSort)) sort = true;
  if (SampleUsable()) {
    const Vec2 cell = links[kSample]->size;
    int32_t column = 0;
    int32_t row = 0;
    // CellOfIndex still uses the grid from the last Layout, because the new layout runs on the
    // next Tick.
    CellOfIndex(at, &column, &row);
    // An item inserted before the first visible column or row pushes the content by one cell. The
    // queued immediate request moves the offset by the same amount: with the first visible row at
    // 3 and the item landing in row 1, offset.y grows by one cell height.
    if (column < firstColumn) offset.x += cell.x;
    if (row < firstRow) offset.y += cell.y;
    auto* request = new Request;
    request->targetOffset = offset;
    request->immediate = true;
    requests.push_back(request);
  }
}

void UIScrollList::Sort() {
  sort = false;
  if (!compare) return;
  const size_t n = entries.size();
  // Bubble sort that swaps when compare(a, b) is true, so compare answers "a goes after b". Pairs
  // it answers false for keep their order, and with fewer than two entries nothing runs.
  for (size_t p = 0; p + 1 < n; ++p) {
    for (size_t i = 0; i + 1 < n - p; ++i) {
      if (compare(entries[i]->item, entries[i + 1]->item, compareUser)) {
        std::swap(entries[i], entries[i + 1]);
      }
    }
  }
  updateRows = true;
}

void UIScrollList::Select(Entry* entry) {
  // Reselecting the current entry does nothing, and Select(nullptr) only deselects.
  if (entry == selected) return;
  // The widget passed to the callbacks is null when the entry has no slot on screen.
  auto widgetOf = [&](Entry* e) -> UIWidget* {
    for (Row* row : rows) {
      if (row->inUse && row->entry == e) return row->widget;
    }
    return nullptr;
  };
  // deselect for the old entry always runs before select for the new one.
  if (selected && deselect) deselect(this, widgetOf(selected), selected->item, deselectUser);
  selected = entry;
  if (selected && select) select(this, widgetOf(selected), selected->item, selectUser);
}

// --- Geometry ------------------------------------------------------------------------------

uint32_t UIScrollList::WholeCount(float unit, float length) {
  // Counts whole units in length, and a quotient just under an integer counts as that integer. For
  // example, 0.3 / 0.1 evaluating to 2.9999998 gives 3 rather than 2. A near-zero unit gives 0,
  // and negative results clamp to 0.
  if (std::fabs(unit) <= 1e-6f) return 0;
  const float q = length / unit;
  const float up = std::ceil(q);
  if (std::fabs(up - q) <= 1e-6f) return static_cast<uint32_t>(std::max(up, 0.0f));
  return static_cast<uint32_t>(std::max(std::trunc(q), 0.0f));
}

bool UIScrollList::SampleUsable() const {
  const UIWidget* s = links[kSample];
  return s && s->size.x > 0.0f && s->size.y > 0.0f;
}

void UIScrollList::CellOfIndex(int32_t index, int32_t* column, int32_t* row) const {
  *column = 0;
  *row = 0;
  if (gridRows == 0 || gridColumns == 0 || index < 0) return;
  const auto i = static_cast<uint32_t>(index);
  // With kUseMaxRowCount items fill column by column: gridRows 3 puts index 7 at column 2, row 1.
  // Otherwise they fill row by row: gridColumns 4 puts index 7 at row 1, column 3.
  if (HasFlag(kUseMaxRowCount)) {
    *column = static_cast<int32_t>(i / gridRows);
    *row = static_cast<int32_t>(i % gridRows);
  } else {
    *row = static_cast<int32_t>(i / gridColumns);
    *column = static_cast<int32_t>(i % gridColumns);
  }
}

int32_t UIScrollList::IndexOfCell(int32_t column, int32_t row) const {
  // A cell outside the current grid gives -1.
  if (column < 0 || row < 0) return -1;
  if (static_cast<uint32_t>(column) >= gridColumns || static_cast<uint32_t>(row) >= gridRows) {
    return -1;
  }
  if (HasFlag(kUseMaxRowCount)) return static_cast<int32_t>(gridRows) * column + row;
  return static_cast<int32_t>(gridColumns) * row + column;
}

Vec2 UIScrollList::ContentSize() const {
  const auto n = static_cast<uint32_t>(entries.size());
  uint32_t c = 0;
  uint32_t r = 0;
  if (HasFlag(kUseMaxRowCount)) {
    c = gridRows == 0 ? 0 : (n + gridRows - 1) / gridRows;
    r = gridRows;
  } else {
    c = gridColumns;
    r = gridColumns == 0 ? 0 : (n + gridColumns - 1) / gridColumns;
  }
  const Vec2 cell = links[kSample] ? links[kSample]->size : Vec2(0.0f, 0.0f);
  const auto fc = static_cast<float>(c);
  const auto fr = static_cast<float>(r);
  // Spacing comes before, between and after the cells. Example: 10 items in 3 columns make 4 rows,
  // and with a cell height of 0.1 and a spacing of 0.01 the height is 5 × 0.01 + 4 × 0.1 = 0.45.
  return Vec2((fc + 1.0f) * spacing.x + fc * cell.x, (fr + 1.0f) * spacing.y + fr * cell.y);
}

Vec2 UIScrollList::ScrollRange() const {
  const Vec2 content = ContentSize();
  // Content smaller than the widget gives 0 on that axis, which disables scrolling there.
  return Vec2(std::max(content.x - size.x, 0.0f), std::max(content.y - size.y, 0.0f));
}

Vec2 UIScrollList::ScrollOffset() const {
  const Vec2 range = ScrollRange();
  return Vec2(std::max(scrollPos.x * range.x, 0.0f), std::max(scrollPos.y * range.y, 0.0f));
}

void UIScrollList::FirstVisibleCell(int32_t* column, int32_t* row) const {
  *column = 0;
  *row = 0;
  if (!SampleUsable()) return;
  const Vec2 offset = ScrollOffset();
  const Vec2 cell = links[kSample]->size;
  *column = static_cast<int32_t>(WholeCount(cell.x + spacing.x, offset.x));
  *row = static_cast<int32_t>(WholeCount(cell.y + spacing.y, offset.y));
}

Vec2 UIScrollList::CellOffset(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= entries.size() || !links[kSample]) {
    return Vec2(0.0f, 0.0f);
  }
  int32_t column = 0;
  int32_t row = 0;
  CellOfIndex(index, &column, &row);
  const Vec2 cell = links[kSample]->size;
  // The cell's offset without the leading spacing, on the same scale as ScrollOffset. Scrolling to
  // it leaves the cell one spacing from the edge.
  return Vec2(static_cast<float>(column) * (cell.x + spacing.x),
              static_cast<float>(row) * (cell.y + spacing.y));
}

// --- Layout and rows -----------------------------------------------------------------------

void UIScrollList::Layout() {
  if (!SampleUsable()) return;
  const float w = links[kSample]->size.x;
  const float h = links[kSample]->size.y;
  const auto n = static_cast<uint32_t>(entries.size());
  // Without VisColC, as many whole cells as fit: a width of 0.5 with cell 0.1 and spacing 0.01
  // gives WholeCount(0.11, 0.5) = 4. At least one cell is kept.
  uint32_t visCols = VisColC > 0 ? VisColC : std::max(WholeCount(w + spacing.x, size.x), 1u);
  uint32_t visRows = VisRowC > 0 ? VisRowC : std::max(WholeCount(h + spacing.y, size.y), 1u);
  if (HasFlag(kUseMaxRowCount)) {
    const uint32_t r = RowC > 0 ? RowC : visRows;
    // The grid is the item count spread over RowC rows, or over ColC columns in the other mode,
    // falling back to the visible count. 10 items over 3 columns give 4 grid rows and 3 grid
    // columns, and no items give a 0 by 0 grid.
    gridColumns = (r + n - 1) / r;
    gridRows = std::min(r, n);
  } else {
    const uint32_t c = ColC > 0 ? ColC : visCols;
    gridRows = (c + n - 1) / c;
    gridColumns = std::min(c, n);
  }
  if (HasFlag(kAutoVisColC)) {
    visCols = VisColC > 0 ? std::min(VisColC, gridColumns) : gridColumns;
  }
  if (HasFlag(kAutoVisRowC)) {
    visRows = VisRowC > 0 ? std::min(VisRowC, gridRows) : gridRows;
  }
  // With fewer items than visible columns, the visible count shrinks to the item count, so the
  // spacing below spreads the items across the whole width.
  if (HasFlag(kAutoVisColC) && !HasFlag(kUseMaxRowCount) && n < visCols) {
    visCols = n;
    gridColumns = n;
  }
  if (HasFlag(kAutoVisRowC) && HasFlag(kUseMaxRowCount) && n < visRows) {
    visRows = n;
    gridRows = n;
  }
  const auto fc = static_cast<float>(visCols);
  const auto fr = static_cast<float>(visRows);
  // Spacing is recomputed to spread the visible cells evenly, so the loaded Spacing only lasts
  // until the first layout. With 4 cells of 0.1 in 0.5 it becomes (0.5 - 0.4) / 5 = 0.02.
  spacing.x = (size.x - fc * w) / (fc + 1.0f);
  spacing.y = (size.y - fr * h) / (fr + 1.0f);
  // A scrolling axis gets one extra slot, since partly shown cells can appear at both edges at
  // once.
  const uint32_t newColumns = visCols + (HasFlag(kCanScrollHorz) ? 1 : 0);
  const uint32_t newRows = visRows + (HasFlag(kCanScrollVert) ? 1 : 0);
  // Only a change in the slot count rebuilds the slot widgets; otherwise the existing slots are
  // just reassigned.
  if (newColumns != slotColumns || newRows != slotRows) rebuildRows = true;
  slotColumns = newColumns;
  slotRows = newRows;
  layout = false;
  updateRows = true;
}

void UIScrollList::BuildRows() {
  for (Row* row : rows) {
    ReleaseCache(*row);
    if (row->widget) RemoveChild(row->widget, true);
    delete row;
  }
  rows.clear();
  if (UIWidget* sample = links[kSample]) {
    // The sample is only a template and is never shown itself.
    sample->Visible = false;
    for (uint32_t i = 0; i < slotRows * slotColumns; ++i) {
      UIWidget* clone = sample->CloneTree();
      // A failed clone leaves fewer rows than slots, and UpdateRows stops when it runs out of
      // rows.
      if (!clone) continue;
      if (!AddChild(clone)) {
        delete clone;
        continue;
      }
      clone->Visible = false;
      auto* row = new Row;
      row->widget = clone;
      rows.push_back(row);
    }
  }
  // New rows have no entry, so the next UpdateRows fills every one.
  rebuildRows = false;
}

void UIScrollList::UpdateRows() {
  if (!SampleUsable() || rows.empty()) return;
  const float w = links[kSample]->size.x;
  const float h = links[kSample]->size.y;
  const Vec2 offset = ScrollOffset();
  int32_t firstColumn = 0;
  int32_t firstRow = 0;
  FirstVisibleCell(&firstColumn, &firstRow);
  // Where the first visible cell sits relative to the list. Example: pitch 0.11, spacing 0.01 and
  // offset 0.25 give first row 2 and origin.y = 0.22 + 0.01 - 0.25 = -0.02, so the top slot starts
  // above the list and is cut by ClipRow.
  const Vec2 origin = Vec2(static_cast<float>(firstColumn) * (w + spacing.x) + spacing.x,
                           static_cast<float>(firstRow) * (h + spacing.y) + spacing.y) -
                      offset;
  size_t next = 0;
  // Slots are walked column by column; the slot at (i, j) shows the cell (firstColumn + i,
  // firstRow + j).
  for (uint32_t i = 0; i < slotColumns; ++i) {
    for (uint32_t j = 0; j < slotRows && next < rows.size(); ++j) {
      Row& row = *rows[next++];
      const int32_t index =
          IndexOfCell(firstColumn + static_cast<int32_t>(i), firstRow + static_cast<int32_t>(j));
      Entry* entry = (index >= 0 && static_cast<size_t>(index) < entries.size())
                         ? entries[static_cast<size_t>(index)]
                         : nullptr;
      const bool differs = row.entry != entry;
      row.entry = entry;
      row.inUse = entry != nullptr;
      if (!row.widget) continue;
      row.widget->Visible = row.inUse;
      row.widget->SetPos(origin + Vec2(static_cast<float>(i) * (w + spacing.x),
                                       static_cast<float>(j) * (h + spacing.y)));
      // fill runs only when a slot gets a different entry or its entry was flagged changed. redraw
      // makes Tick refresh the slot's cache.
      if (differs || (entry && entry->changed)) {
        if (entry && fill) fill(this, row.widget, entry->item, fillUser);
        row.redraw = true;
        if (entry) entry->changed = false;
      }
    }
  }
  updateRows = false;
}

// --- Scrolling -----------------------------------------------------------------------------

void UIScrollList::QueueStep(int32_t columnStep, int32_t rowStep) {
  auto* request = new Request;
  request->columnStep = columnStep;
  request->rowStep = rowStep;
  // Without SmoothScroll every step jumps at once.
  request->immediate = !HasFlag(kSmoothScroll);
  requests.push_back(request);
}

void UIScrollList::ScrollDown() {
  QueueStep(0, 1);
}
void UIScrollList::ScrollUp() {
  QueueStep(0, -1);
}
void UIScrollList::ScrollRight() {
  QueueStep(1, 0);
}
void UIScrollList::ScrollLeft() {
  QueueStep(-1, 0);
}

void UIScrollList::PrepareRequest(Request& request) {
  // Requests are prepared only when they reach the front of the queue, so a step is measured from
  // where the earlier requests left the view.
  request.targetFraction = scrollPos;
  // Without slots the request keeps the current position.
  if (rows.empty()) return;
  Vec2 target = request.targetOffset;
  if (request.columnStep != 0 || request.rowStep != 0) {
    int32_t firstColumn = 0;
    int32_t firstRow = 0;
    FirstVisibleCell(&firstColumn, &firstRow);
    // A step targets the offset of the first visible cell moved by whole columns or rows.
    target = CellOffset(IndexOfCell(firstColumn + request.columnStep, firstRow + request.rowStep));
  }
  const Vec2 range = ScrollRange();
  // The target offset becomes a fraction of the range, so 0.22 in a range of 0.44 gives 0.5. An
  // axis that cannot scroll keeps its current fraction.
  request.targetFraction.x = range.x > 0.0f ? target.x / range.x : scrollPos.x;
  request.targetFraction.y = range.y > 0.0f ? target.y / range.y : scrollPos.y;
  request.targetFraction.x = SnapToEnds(request.targetFraction.x);
  request.targetFraction.y = SnapToEnds(request.targetFraction.y);
  request.prepared = true;
}

void UIScrollList::UpdateScroll(float dt) {
  scrollPos.x = std::clamp(scrollPos.x, 0.0f, 1.0f);
  scrollPos.y = std::clamp(scrollPos.y, 0.0f, 1.0f);
  // LinkWidgets only accepts a vertical slider for the vertical bar and takes the horizontal one
  // through FindSlider, which these casts rely on.
  auto* vertBar = static_cast<UIVerSlider*>(links[kVertBar]);
  auto* horzBar = static_cast<UISlider*>(links[kHorzBar]);
  // With nothing queued, a slider moved by the user drives the position instead.
  if (requests.empty()) {
    if (vertBar && HasFlag(kCanScrollVert) && std::fabs(vertBar->value - scrollPos.y) > 1e-6f) {
      scrollPos.y = vertBar->value;
      updateRows = true;
    }
    if (horzBar && HasFlag(kCanScrollHorz) && std::fabs(horzBar->value - scrollPos.x) > 1e-6f) {
      scrollPos.x = horzBar->value;
      updateRows = true;
    }
  } else {
    const Vec2 range = ScrollRange();
    // ScrollSpeed is in offset units per second and becomes a fraction per second. Speed 0.5 over
    // a range of 0.25 moves 2 per second, about 0.032 in a 0.016 s tick.
    const Vec2 speed(range.x > 0.0f ? ScrollSpeed / range.x : 1e-6f,
                     range.y > 0.0f ? ScrollSpeed / range.y : 1e-6f);
    // Immediate requests all apply in the same tick. A smooth one advances one step and ends the
    // loop, so later requests wait for it to arrive.
    while (!requests.empty()) {
      Request* request = requests.front();
      if (!request->prepared) PrepareRequest(*request);
      bool finished = false;
      if (request->immediate) {
        scrollPos = request->targetFraction;
        finished = true;
      } else {
        const bool xDone = ScrollApproach(scrollPos.x, request->targetFraction.x, speed.x * dt);
        const bool yDone = ScrollApproach(scrollPos.y, request->targetFraction.y, speed.y * dt);
        finished = xDone && yDone;
      }
      const bool immediate = request->immediate;
      if (finished) {
        requests.pop_front();
        delete request;
      }
      // The sliders follow every move, so the slider check on a later tick sees no difference and
      // does not pull the position back.
      if (horzBar) horzBar->SetValue(scrollPos.x);
      if (vertBar) vertBar->SetValue(scrollPos.y);
      updateRows = true;
      if (!immediate) break;
    }
  }
  scrollPos.x = std::clamp(scrollPos.x, 0.0f, 1.0f);
  scrollPos.y = std::clamp(scrollPos.y, 0.0f, 1.0f);
  const Vec2 range = ScrollRange();
  const bool hide = HasFlag(kHideControls);
  // Without HideControls or DisableControls the controls are left as they are.
  if (!hide && !HasFlag(kDisableControls)) return;
  auto apply = [&](UIWidget* w, bool usable) {
    if (!w) return;
    // HideControls takes precedence: it toggles Visible, and DisableControls alone toggles Active.
    if (hide) {
      w->Visible = usable;
    } else {
      w->Active = usable;
    }
  };
  apply(links[kVertBar], range.y > 0.0f);
  // A prev control is usable unless the list is at the start; a next control is usable unless it
  // is at the end. Both are unusable when the axis cannot scroll.
  apply(links[kVertPrev], range.y > 0.0f && scrollPos.y > 0.0f);
  apply(links[kVertNext], range.y > 0.0f && scrollPos.y < 1.0f);
  apply(links[kHorzBar], range.x > 0.0f);
  apply(links[kHorzPrev], range.x > 0.0f && scrollPos.x > 0.0f);
  apply(links[kHorzNext], range.x > 0.0f && scrollPos.x < 1.0f);
}

// --- Frame ---------------------------------------------------------------------------------

void UIScrollList::LinkWidgets() {
  UIWidget* root = GetRoot();
  auto find = [&](int32_t link) -> UIWidget* {
    // Names are looked up from the root of the tree, so links may point outside the list.
    return linkNames[link].empty() ? nullptr : root->FindByName(linkNames[link]);
  };
  // A sample that is not found leaves the previous link as it was; a found one forces a new
  // layout.
  if (UIWidget* sample = find(kSample)) {
    links[kSample] = sample;
    layout = true;
  }
  if (HasFlag(kCanScrollHorz)) {
    if (!linkNames[kHorzBar].empty()) links[kHorzBar] = root->FindSlider(linkNames[kHorzBar]);
    if (UIWidget* b = find(kHorzPrev)) {
      links[kHorzPrev] = b;
      // The button's left-release now steps this list; UnbindButtons clears the handler when the
      // list dies.
      b->delegates[kEventLmbRelease] = EventDelegate::Make<&UIScrollList::OnHorzPrev>(this);
    }
    if (UIWidget* b = find(kHorzNext)) {
      links[kHorzNext] = b;
      b->delegates[kEventLmbRelease] = EventDelegate::Make<&UIScrollList::OnHorzNext>(this);
    }
  }
  if (HasFlag(kCanScrollVert)) {
    UIWidget* bar = find(kVertBar);
    // A widget of another type is not linked as the vertical bar.
    links[kVertBar] = bar && bar->GetType() == kTypeVerSlider ? bar : nullptr;
    if (UIWidget* b = find(kVertPrev)) {
      links[kVertPrev] = b;
      b->delegates[kEventLmbRelease] = EventDelegate::Make<&UIScrollList::OnVertPrev>(this);
    }
    if (UIWidget* b = find(kVertNext)) {
      links[kVertNext] = b;
      b->delegates[kEventLmbRelease] = EventDelegate::Make<&UIScrollList::OnVertNext>(this);
    }
  }
  linkPending = false;
}

bool UIScrollList::ClipRow(Row& row) const {
  // The slot's shown part as fractions of its own size, 0..1 on each axis. The function returns
  // true when any side reaches outside the list.
  row.visibleMin = Vec2(0.0f, 0.0f);
  row.visibleMax = Vec2(1.0f, 1.0f);
  if (!row.widget) return false;
  const Vec2 p = row.widget->position;
  const Vec2 s = row.widget->size;
  const Vec2 e = p + s;
  const Vec2 L = position;
  const Vec2 E = position + size;
  bool cut = false;
  if (s.x > 0.0f) {
    if (L.x > p.x || p.x > E.x) {
      // Example: list top 0.5, slot top 0.48 and height 0.1 give visibleMin.y = 0.2. A slot wholly
      // outside clamps to an empty window, which DrawCutRow skips.
      row.visibleMin.x = std::clamp((L.x - p.x) / s.x, 0.0f, 1.0f);
      cut = true;
    }
    if (L.x > e.x || e.x > E.x) {
      row.visibleMax.x = std::clamp(1.0f - (e.x - E.x) / s.x, 0.0f, 1.0f);
      cut = true;
    }
  }
  if (s.y > 0.0f) {
    if (L.y > p.y || p.y > E.y) {
      row.visibleMin.y = std::clamp((L.y - p.y) / s.y, 0.0f, 1.0f);
      cut = true;
    }
    if (L.y > e.y || e.y > E.y) {
      // Example: list bottom 0.8 and slot bottom 0.85 with height 0.1 give visibleMax.y = 1 - 0.05
      // / 0.1 = 0.5.
      row.visibleMax.y = std::clamp(1.0f - (e.y - E.y) / s.y, 0.0f, 1.0f);
      cut = true;
    }
  }
  return cut;
}

void UIScrollList::ReleaseCache(Row& row) {
  // Caches are recycled rather than freed; only the destructor returns them to Graphics.
  if (row.cache) freeCaches.push_back(row.cache);
  row.cache = nullptr;
}

ImageCache* UIScrollList::GetCache() {
  if (!SampleUsable()) return nullptr;
  if (!freeCaches.empty()) {
    // A recycled cache keeps the size it was made with; DrawCutRow reads the size from the cache
    // itself.
    ImageCache* cache = freeCaches.front();
    freeCaches.erase(freeCaches.begin());
    return cache;
  }
  const Vec2 cell = links[kSample]->size;
  // New caches are the cell's pixel size rounded up to a power of two: 0.2 of 1280 gives 256, 0.25
  // gives 320 and so 512.
  cacheWidth = static_cast<int32_t>(ScrollNextPowerOfTwo(
      static_cast<uint32_t>(static_cast<float>(ScreenMetrics.width) * cell.x)));
  cacheHeight = static_cast<int32_t>(ScrollNextPowerOfTwo(
      static_cast<uint32_t>(static_cast<float>(ScreenMetrics.height) * cell.y)));
  return Graphics::AcquireRenderTarget(static_cast<uint32_t>(cacheWidth),
                                       static_cast<uint32_t>(cacheHeight), 32, __FILE__,
                                       "ui::UIScrollList::GetCache", __LINE__);
}

bool UIScrollList::Tick(float dt) {
  util::ProfilingScope scope("UIScrollList_Tick");
  if (linkPending) LinkWidgets();
  // A hidden list still resolves its links but does nothing else.
  if (!Visible) return true;
  if (sort) Sort();
  if (layout) Layout();
  // Slots are only rebuilt once there are entries to show.
  if (rebuildRows && !entries.empty()) BuildRows();
  UpdateScroll(dt);
  if (updateRows) UpdateRows();
  const bool result = UIWidget::Tick(dt);
  for (Row* rowPtr : rows) {
    Row& row = *rowPtr;
    // Only partly visible slots need a cache; a slot fully inside, or no longer in use, gives its
    // cache back.
    if (row.inUse && row.widget && ClipRow(row)) {
      if (!row.cache) {
        row.cache = GetCache();
        row.redraw = true;
      }
      if (row.redraw && row.cache) {
        ImageCache* cache = row.cache;
        cache->BeginRender();
        // The cache is cleared to fully transparent before the slot is drawn into it.
        cache->Clear(PackColorARGB(1.0f, 1.0f, 1.0f, 0.0f));
        const Vec2 home = row.widget->position - position;
        // Moving the slot to (0, 0) minus the list's position puts it at the screen origin, which
        // is the cache's top-left while it renders; home is restored right after.
        row.widget->SetPos(Vec2(0.0f, 0.0f) - position);
        row.widget->Render(false);
        row.widget->SetPos(home);
        cache->EndRender();
        row.redraw = false;
      }
    } else if (row.cache) {
      ReleaseCache(row);
    }
  }
  return result;
}

void UIScrollList::DrawCutRow(Row& row) {
  const Vec2 mn = row.visibleMin;
  const Vec2 mx = row.visibleMax;
  // An empty or degenerate window draws nothing.
  if (!(mn.x < mx.x && mn.y < mx.y && mx.x > 1e-6f && mx.y > 1e-6f && mn.x < 0.999999f &&
        mn.y < 0.999999f)) {
    return;
  }
  Graphics* graphics = Graphics::Instance();
  if (!row.cache || !graphics || row.cache->width <= 0 || row.cache->height <= 0) {
    // Without a cache the slot is drawn whole, uncut.
    row.widget->Render(false);
    return;
  }
  const Vec2 p = row.widget->position;
  const Vec2 s = row.widget->size;
  // The part of the cache the slot covers: 256 pixels in a 256 cache gives 1, and 320 in a 512
  // cache gives 0.625. The visible fractions are scaled by it before mapping to texture
  // coordinates.
  const Vec2 scale(
      s.x * static_cast<float>(ScreenMetrics.width) / static_cast<float>(row.cache->width),
      s.y * static_cast<float>(ScreenMetrics.height) / static_cast<float>(row.cache->height));
  const Vec2 uv1(row.cache->MapUV(mn.x * scale.x), row.cache->MapUV(mn.y * scale.y));
  const Vec2 uv2(row.cache->MapUV(mx.x * scale.x), row.cache->MapUV(mx.y * scale.y));
  ScreenVertex quad[6];
  BuildQuad(p + Vec2(mn.x * s.x, mn.y * s.y), Vec2((mx.x - mn.x) * s.x, (mx.y - mn.y) * s.y), uv1,
            uv2, 0xFFFFFFFF, quad);
  row.cache->Bind(0);
  graphics->DrawArray(quad, 6, 3);
}

bool UIScrollList::Render(bool force) {
  for (Row* row : rows) {
    // Slots are hidden while the base renders the other children, so they are not drawn twice or
    // uncut.
    if (row->widget) row->widget->Visible = false;
  }
  const bool result = UIWidget::Render(force);
  for (Row* row : rows) {
    if (row->widget) row->widget->Visible = row->inUse;
  }
  // When the base refuses to draw, for instance because the list is hidden, no slot is drawn
  // either.
  if (!result) return result;
  for (Row* row : rows) {
    if (!row->inUse || !row->widget) continue;
    if (ClipRow(*row)) {
      DrawCutRow(*row);
    } else {
      row->widget->Render(false);
    }
  }
  return result;
}

bool UIScrollList::OnButtonUp(const Vec2& point, int32_t button) {
  const bool result = UIWidget::OnButtonUp(point, button);
  // A release inside the list selects the first in-use shown slot containing the point; the base's
  // result is returned regardless.
  if (HitTest(point)) {
    for (Row* row : rows) {
      if (row->inUse && row->widget && row->widget->IsShown() &&
          row->widget->ContainsPoint(point)) {
        Select(row->entry);
        break;
      }
    }
  }
  return result;
}

UIWidget* UIScrollList::Clone() {
  auto* copy = new UIScrollList(parent, NextCloneName(), flags);
  CopyWidgetBase(*this, *copy);
  copy->spacing = spacing;
  copy->VisRowC = VisRowC;
  copy->VisColC = VisColC;
  copy->ColC = ColC;
  copy->RowC = RowC;
  copy->ScrollSpeed = ScrollSpeed;
  // The copy starts scrolled to the top and links to the same widgets as the original.
  copy->scrollPos = Vec2(0.0f, 0.0f);
  copy->rebuildRows = true;
  copy->linkPending = true;
  for (int32_t i = 0; i < kLinkCount; ++i) {
    copy->linkNames[i] = linkNames[i];
    copy->links[i] = links[i];
    // The link names are refreshed from the linked widgets, so the copy re-links by their current
    // names.
    if (links[i]) copy->linkNames[i] = links[i]->name;
  }
  // Slots are built at once from the shared sample; entries and callbacks are not copied here.
  copy->BuildRows();
  return copy;
}

}  // namespace ui
