/*
 * Shows a hidden-object minigame's find list in a list widget, as text cells or, in the sprite
 * variant, as one row of small icons. Load finds the list and the leave button in the panel. Open
 * sets the columns, visibility and leave handler and subscribes to item transitions; Close undoes
 * those. Each rebuild clears the rows and the listed vector, then stores each shown record in
 * listed with its 1-based position as cell data. CellRecord turns that data back into the record
 * for name and position lookups. A record shows as found only once it is done and no transition
 * toward it is still in flight.
 */
#include "hom/minigame/hom_minigame_ho_ui.h"

#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_records.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item_transition.h"
#include "ui/mouse_device.h"
#include "ui/ui_list.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// The list's flags while it shows item records: uniform rows among them.
constexpr uint32_t kItemListFlags = 0x29;
// The list flag of a header row.
constexpr uint32_t kHeaderRowFlag = 4;

bool IsClosable(HOMMinigameBase* minigame) {
  // Closable means leavable and clickable, with false passed to CanClick.
  return minigame && minigame->leavable && minigame->CanClick(false);
}

std::string RecordName(const MinigameListRecord* record) {
  if (!record || !record->record) return std::string();
  // Kind 1 holds an item record and kind 2 a group record; any other kind gives an empty name.
  if (record->kind == 1) return static_cast<const ItemInfo*>(record->record)->Name;
  if (record->kind == 2) return static_cast<const GroupInfo*>(record->record)->Name;
  return std::string();
}

}  // namespace

HOMMinigameUIBase* CreateHOListPanel(HOMRoom* room, ui::UIWidget* panel) {
  return new HOMMinigameHOListUI(room, panel);
}

HOMMinigameUIBase* CreateHOSpriteListPanel(HOMRoom* room, ui::UIWidget* panel) {
  return new HOMMinigameHOSpriteListUI(room, panel);
}

HOMMinigameHOListUI::~HOMMinigameHOListUI() {
  ListenToTransitions(false);
}

bool HOMMinigameHOListUI::ShownFound(const MinigameListRecord* record) {
  if (!record || !record->done) return false;
  HOMTransitTarget target;
  target.Name = record->key;
  target.Kind = record->kind;
  target.Target = record->record;
  // A record that is done but is still the target of a transition in flight does not show as found
  // yet.
  return !HOMTransitionManager::IsTargetInTransit(&target, true);
}

void HOMMinigameHOListUI::ListenToTransitions(bool on) {
  // Keeps registration and unregistration from happening twice.
  if (on == listening_) return;
  HOMTransitionManager& manager = HOMTransitionManager::Instance();
  if (on) {
    manager.OnStarted.Register(this, &HOMMinigameHOListUI::OnTransitionStarted, this);
    manager.OnUpdated.Register(this, &HOMMinigameHOListUI::OnTransitionUpdated, this);
  } else {
    manager.OnStarted.Unregister(this);
    manager.OnUpdated.Unregister(this);
  }
  listening_ = on;
}

void HOMMinigameHOListUI::OnTransitionStarted(HOMItemTransition*, void* user) {
  static_cast<HOMMinigameHOListUI*>(user)->Relist();
}

void HOMMinigameHOListUI::OnTransitionUpdated(HOMItemTransition* transition, void* user) {
  // Only a landing changes what the list shows.
  if (transition && transition->Done) static_cast<HOMMinigameHOListUI*>(user)->Relist();
}

void HOMMinigameHOListUI::Relist() {
  // Rebuilds from the minigame's records in stored order, using the sort flag from the last
  // SetItemList.
  if (!minigame || !list || minigame->itemRecords.empty()) return;
  std::vector<MinigameListRecord*> records;
  records.reserve(minigame->itemRecords.size());
  for (const auto& line : minigame->itemRecords) records.push_back(line.get());
  SetItemList(records.data(), static_cast<int32_t>(records.size()), sorted_);
}

void HOMMinigameHOListUI::Load() {
  HOMGenUI::Load();
  list = nullptr;
  leaveButton = nullptr;
  if (!panel) return;
  HOMSysOpt* options = HOMSysOpt::Instance();
  // Falls back to the names ho_list and ho_leave when no options object exists.
  list = dynamic_cast<ui::UIListWidget*>(
      panel->FindList(options ? options->GetHOListName() : std::string("ho_list")));
  leaveButton = panel->FindByName(options ? options->GetHOLeaveName() : std::string("ho_leave"));
  // The leave button stays hidden until Open decides the minigame can be left.
  if (leaveButton) leaveButton->SetVisible(false);
}

void HOMMinigameHOListUI::Open() {
  HOMGenUI::Open();
  // The list is what the player searches by: it is on screen while its search is open (the
  // holder loads the panel hidden).
  if (panel) panel->SetVisible(true);
  if (panel && leaveButton) {
    // The handler is attached only while the minigame can be left; otherwise it is replaced by an
    // empty delegate and the button is hidden.
    if (IsClosable(minigame)) {
      leaveButton->SetEventDelegate(
          ui::kEventLmbRelease, ui::EventDelegate::Make<&HOMMinigameHOListUI::OnLeave>(this));
      leaveButton->SetVisible(true);
    } else {
      leaveButton->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
      leaveButton->SetVisible(false);
    }
  }
  if (minigame && list) {
    // ColumnC defaults to -1, which keeps the widget's columns. A larger value adds empty columns,
    // and a smaller positive value clears the list and adds wanted - 1 columns back.
    const int32_t wanted = static_cast<int32_t>(minigame->GetParam("ColumnC", -1.0f));
    const int32_t have = list->GetColumnCount();
    if (wanted > have) {
      for (int32_t i = have; i < wanted; ++i) list->AddColumnW(std::u16string());
    } else if (wanted >= 1 && wanted < have) {
      list->Clear();
      for (int32_t i = 1; i < wanted; ++i) list->AddColumnW(std::u16string());
    }
    if (list->GetColumnCount() < 1) {
      VLOG(MSG_ERROR, "Error!! List widget for minigame UI does not have any valid columns!!");
    }
    // The row height is recomputed on the next SetItemList.
    layoutPending = true;
  }
  // Found records stay listed only when ShowFound is at least 1.
  if (minigame) showFound = static_cast<int32_t>(minigame->GetParam("ShowFound", -1.0f)) >= 1;
  ListenToTransitions(true);
}

void HOMMinigameHOListUI::Close() {
  // Stops listening before closing, so no relist runs on a closed panel.
  ListenToTransitions(false);
  HOMGenUI::Close();
  if (panel) panel->SetVisible(false);
  if (panel && leaveButton) {
    leaveButton->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
    leaveButton->SetVisible(false);
  }
}

void HOMMinigameHOListUI::Update(float dt) {
  HOMGenUI::Update(dt);
  if (!leaveButton) return;
  HOMCursorManager& cursors = HOMCursorManager::Instance();
  // Sets cursor 4 over the leave button unless the cursor manager is dirty.
  if (leaveButton->HitTest(input::MouseDevice::Instance().position) && !cursors.IsDirty()) {
    cursors.SetCursor(4, false, false);
  }
}

void HOMMinigameHOListUI::OnLeave(int32_t, ui::UIWidget*) {
  if (TutorialBlocksNavigation()) return;
  // When another minigame follows this one in the open list, the button asks only that one to
  // close, and only if it is a closable hidden-object game.
  HOMMinigameBase* next = minigame ? HOMOpenMinigames::Instance().Next(minigame) : nullptr;
  if (next) {
    if (IsClosable(next) && next->familyCode == kFamilyHiddenObject) next->closeRequested = true;
    return;
  }
  // Otherwise this game closes itself, but not once everything is found or while its end delay is
  // running.
  if (minigame && minigame->leavable && !minigame->IsAllFound() && !minigame->IsEndDelayRunning()) {
    minigame->closeRequested = true;
  }
}

uint32_t HOMMinigameHOListUI::ListRecord(MinigameListRecord* record) {
  listed.push_back(record);
  // Returns the 1-based position, so cell data 0 means no record.
  return static_cast<uint32_t>(listed.size());
}

uint32_t HOMMinigameHOListUI::CellColour(const MinigameListRecord* record) const {
  const uint32_t own = PackColorARGB(record->colour);
  // A record's own colour wins unless it packs to 0xFFFFFFFF. Otherwise found records get the dim
  // colour and the rest get the normal one.
  if (own != 0xFFFFFFFFu) return own;
  const bool found = ShownFound(record);
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!options) return found ? 0xFF7F7F7Fu : 0xFFFFFFFFu;
  return PackColorARGB(found ? options->GetDimColor() : options->GetNormalColor());
}

void HOMMinigameHOListUI::AddCell(MinigameListRecord* record, int32_t row, int32_t column) {
  if (!list || !record) return;
  std::string shown = record->text;
  // A group whose last find is still flying to the list keeps its count of one until the find
  // lands (the entry then leaves), instead of reading "none left" meanwhile.
  if (record->kind == 2 && record->done && record->record && !ShownFound(record)) {
    shown = static_cast<const GroupInfo*>(record->record)->Singular;
  }
  const std::u16string text = util::Utf8ToWide(shown);
  if (column == 0) {
    // Column 0 adds the row, and AddRowW returns the row actually used; other columns write into
    // an existing row.
    row = list->AddRowW(text, row);
  } else {
    list->SetCellText(text, row, column);
  }
  if (row < 0 || !list->GetCell(row, column)) return;
  list->SetCellData(ListRecord(record), row, column);
  list->SetCellTextColor(CellColour(record), row, column, false);
}

const MinigameListRecord* HOMMinigameHOListUI::CellRecord(int32_t row, int32_t column) const {
  if (!list || !list->GetCell(row, column)) return nullptr;
  const uint32_t data = list->GetCellData(row, column);
  // Data of 0, or a position beyond the current listed vector, yields null.
  if (data == 0 || data > listed.size()) return nullptr;
  return listed[data - 1];
}

void HOMMinigameHOListUI::SetItemList(MinigameListRecord** records, int32_t count, bool sort) {
  if (!list || list->GetColumnCount() < 1) return;
  sorted_ = sort;
  const int32_t columns = list->GetColumnCount();
  if (layoutPending) {
    int32_t rows = minigame ? static_cast<int32_t>(minigame->GetParam("RowC", -1.0f)) : -1;
    // RowC -1 derives the rows from count and columns, rounding up: 7 records in 3 columns give 2,
    // then 3. An explicit RowC also gains a row whenever count is not a multiple of columns.
    if (rows == -1) rows = count / columns;
    if (count % columns != 0) ++rows;
    if (rows > 0) {
      list->SetFlags(kItemListFlags);
      // The rows share the list height left after one spacing per gap and edge: height 300,
      // spacing 10 and 3 rows give (300 - 40) / 3, about 86.7.
      list->SetRowHeight((list->size.y - static_cast<float>(rows + 1) * list->RowSpacing) /
                         static_cast<float>(rows));
    }
    layoutPending = false;
  }
  list->ClearRows();
  listed.clear();
  if (columns == 1) {
    for (int32_t i = 0; i < count; ++i) {
      MinigameListRecord* record = records[i];
      // With one column each record keeps its own index as its row. Records marked extra are shown
      // even when found.
      if (record && (record->extra || !ShownFound(record) || showFound)) AddCell(record, i, 0);
    }
    if (sort) list->Sort(true);
    return;
  }
  int32_t row = 0;
  int32_t column = 0;
  for (int32_t i = 0; i < count; ++i) {
    MinigameListRecord* record = records[i];
    // With several columns, records fill rows left to right, and found records are skipped unless
    // ShowFound is on.
    if (!record || (ShownFound(record) && !showFound)) continue;
    AddCell(record, row, column);
    if (++column >= columns) {
      column = 0;
      ++row;
    }
  }
}

bool HOMMinigameHOListUI::HasItem(const std::string& name) const {
  // With no list, every name counts as present.
  if (!list) return true;
  const int32_t rows = list->GetRowCount();
  const int32_t columns = list->GetColumnCount();
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const MinigameListRecord* record = CellRecord(r, c);
      if (record && util::EqualsNoCase(record->key, name)) return true;
    }
  }
  return false;
}

bool HOMMinigameHOListUI::GetEntryPosition(const std::string& name, Vec2& position) {
  if (!list || list->size.x <= 0.0f || list->size.y <= 0.0f) return false;
  const int32_t rows = list->GetRowCount();
  const int32_t columns = list->GetColumnCount();
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const MinigameListRecord* record = CellRecord(r, c);
      if (!record) continue;
      // A cell matches by its record's item or group name or by its key, compared without case.
      const bool byRecord = (record->kind == 1 || record->kind == 2) &&
                            util::EqualsNoCase(RecordName(record), name);
      if (!byRecord && !util::EqualsNoCase(record->key, name)) continue;
      Vec2 p(0.0f, 0.0f);
      // The cell centre is the widths plus spacing of the columns before it, plus half its own
      // width. With columns of 100 and spacing 10, column 2 centres at 220 + 50 = 270.
      for (int32_t k = 0; k < c; ++k) p.x += list->GetColumnWidth(k) + list->ColumnSpacing;
      p.x += list->GetColumnWidth(c) * 0.5f;
      for (int32_t k = 0; k < r; ++k) p.y += list->GetRowHeight(k, false) + list->RowSpacing;
      p.y += list->GetRowHeight(r, false) * 0.5f;
      // A header row pushes every entry down by one row height plus spacing.
      if (list->HasFlag(kHeaderRowFlag)) p.y += list->RowHeight + list->RowSpacing;
      position = list->position + p;
      return true;
    }
  }
  return false;
}

// ---- icon row ----

void HOMMinigameHOSpriteListUI::SetItemList(MinigameListRecord** records, int32_t count, bool) {
  if (!list || list->GetColumnCount() < 1) return;
  if (layoutPending) {
    list->SetFlags(kItemListFlags);
    // One row filling the list height.
    list->SetRowHeight(list->size.y - list->RowSpacing);
    layoutPending = false;
  }
  list->ClearRows();
  listed.clear();
  const int32_t row = list->AddRowW(std::u16string(), 0);
  if (row < 0) return;
  // Icons may take at most 99% of the list height minus spacing, with the width scaled by the
  // screen's height/width ratio. With height 100, spacing 10 and a ratio of 0.75, that is 89 by
  // 66.75.
  const float maxHeight = 0.99f * list->size.y - list->RowSpacing;
  const float ratio = ScreenMetrics.width > 0 ? static_cast<float>(ScreenMetrics.height) /
                                                    static_cast<float>(ScreenMetrics.width)
                                              : 0.75f;
  const Vec2 maxSize(maxHeight * ratio, maxHeight);
  HOMSysOpt* options = HOMSysOpt::Instance();
  const int32_t columns = list->GetColumnCount();
  int32_t column = 0;
  // Each shown record takes the next column; records past the last column are dropped.
  for (int32_t i = 0; i < count && column < columns; ++i) {
    MinigameListRecord* record = records[i];
    if (!record || (ShownFound(record) && !showFound)) continue;
    const std::string icon =
        options ? options->GetSmallIconName(record->key) : "icon_" + record->key + "_sm";
    list->SetCellImage(icon, Vec2(0.0f, 0.0f), row, column);
    list->SetCellData(ListRecord(record), row, column);
    if (ui::UISprite* sprite = list->GetCellSprite(row, column)) {
      Vec2 own(0.0f, 0.0f);
      sprite->GetImageSize(own);
      // An image that reaches the limit in either dimension is set to the full limit size; smaller
      // images keep their own size.
      if (!(own.x < maxSize.x && own.y < maxSize.y)) sprite->size = maxSize;
      sprite->color = CellColour(record);
    }
    ++column;
  }
}

}  // namespace hom
