/*
 * Keeps one lazily created manager in a static slot. During a frame, callers request cursors by
 * index or name; each request marks a state for that index and sets the dirty flag. Update then
 * picks the highest index with a priority request, or failing that the highest with a plain
 * request, shows it and clears all requests. Showing uses the animated window cursor by file name
 * unless the save record asks for the system cursor. The busy counters are separate: any counter
 * reaching 1 or 0 refreshes input, but only counter 0 decides whether the UI takes input.
 */
#include "hom/core/hom_cursor_manager.h"

#include <memory>

#include "app/window_cursor.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "platform/win32/cursor.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

std::unique_ptr<HOMCursorManager>& CursorManagerSlot() {
  static std::unique_ptr<HOMCursorManager> manager;
  return manager;
}

bool PrefersSystemCursor() {
  const GameRMS* rms = GameRMS::Instance();
  // Any nonzero systemCursor field selects the system cursor; without a store the animated cursors
  // are used.
  return rms && rms->GetRecord().systemCursor != 0;
}

}  // namespace

HOMCursorManager& HOMCursorManager::Instance() {
  auto& slot = CursorManagerSlot();
  if (!slot) slot = std::make_unique<HOMCursorManager>();
  return *slot;
}

void HOMCursorManager::ResetInstance() {
  CursorManagerSlot().reset();
}

void HOMCursorManager::InitCursors() {
  // The indices do not follow the listing order ("text" is 2, "up" is 3); these pairs fix the
  // index each name maps to.
  AddCursor("normal", "cursor_01", 0);
  AddCursor("magnify", "cursor_02", 1);
  AddCursor("up", "cursor_05", 3);
  AddCursor("down", "cursor_03", 4);
  AddCursor("left", "cursor_06", 5);
  AddCursor("right", "cursor_07", 6);
  AddCursor("text", "cursor_12", 2);
  AddCursor("hand", "cursor_04", 7);
}

HOMCursorManager::CursorRecord* HOMCursorManager::AddCursor(const std::string& name,
                                                            const std::string& fileName,
                                                            int32_t index) {
  if (name.empty() || fileName.empty()) return nullptr;
  // A known name or a known index returns the existing record unchanged, so a second registration
  // with another file name is ignored.
  if (CursorRecord* known = byName_.Find(name)) return known;
  if (CursorRecord* known = FindCursor(index)) return known;
  // The request table has one state per index.
  if (index < 0 || index >= kMaxCursors) {
    VLOG(MSG_BADDATA,
         "Cursor " << name << " has index " << index << " outside 0.." << kMaxCursors - 1);
    return nullptr;
  }
  auto record = std::make_unique<CursorRecord>(CursorRecord{name, fileName, index});
  CursorRecord* added = record.get();
  byName_.Add(name, std::move(record));
  byIndex_[index] = added;
  // count_ is one past the highest index, not the number of records: adding only index 7 makes it
  // 8, and Pick scans down from there.
  if (index + 1 > count_) count_ = index + 1;
  return added;
}

HOMCursorManager::CursorRecord* HOMCursorManager::FindCursor(int32_t index) const {
  auto it = byIndex_.find(index);
  return it == byIndex_.end() ? nullptr : it->second;
}

int32_t HOMCursorManager::IndexOfName(const std::string& name) const {
  const CursorRecord* record = byName_.Find(name);
  // An unknown name maps to index 0, which SetCursor treats as a request for cursor 0 and Show
  // turns into the default cursor.
  return record ? record->index : 0;
}

int32_t HOMCursorManager::GetBusy(int32_t counter) const {
  return counter >= 0 && counter < kBusyCounters ? busy_[counter] : 0;
}

int32_t HOMCursorManager::GetRequest(int32_t index) const {
  return index >= 0 && index < kMaxCursors ? requests_[index] : 0;
}

int32_t HOMCursorManager::Pick() const {
  int32_t requested = -1;
  // Scans from the highest index down. A priority request returns at once, while the first plain
  // request seen, which is the highest, is remembered. Example: a priority request at 1 and a
  // plain one at 5 picks 1; plain requests at 3 and 5 pick 5.
  for (int32_t i = count_ - 1; i >= 0; --i) {
    if (requests_[i] == kPriority) return i;
    if (requests_[i] == kRequested && requested < 0) requested = i;
  }
  // -1 when nothing was requested.
  return requested;
}

void HOMCursorManager::MakeCurrent(int32_t picked) {
  // Without a pick the current cursor stays; only before any cursor was made current (kNoCursor)
  // does it fall back to 0.
  if (picked >= 0) {
    current_ = picked;
  } else if (current_ == kNoCursor) {
    current_ = 0;
  }
}

void HOMCursorManager::Show(int32_t index) {
  // Index 0 stands for the default cursor, so a request for 0 shows whatever SetDefaultCursor
  // chose.
  if (index == 0) index = default_;
  const CursorRecord* record = FindCursor(index);
  // An index with no record shows nothing, and the cursor on screen stays as it was.
  if (!record) return;
  if (PrefersSystemCursor()) {
    ApplySystemCursor(record->index);
  } else {
    WindowCursor::Instance().SetCursor(record->fileName, false);
  }
}

void HOMCursorManager::SetCursor(int32_t index, bool priority, bool apply) {
  if (count_ == 0) return;
  if (index < 0 || index >= kMaxCursors) {
    VLOG(MSG_BADDATA, "Cursor index " << index << " outside 0.." << kMaxCursors - 1);
    return;
  }
  // apply counts as priority, so an applied request beats a plain request at a higher index.
  requests_[index] = priority || apply ? kPriority : kRequested;
  dirty_ = true;
  // Without apply the request waits for Update.
  if (!apply) return;
  const int32_t picked = Pick();
  // Shows only on a change, so requesting the same cursor every frame does not reload it.
  if (picked != current_) {
    MakeCurrent(picked);
    Show(current_);
  }
}

void HOMCursorManager::SetCursorByName(const std::string& name, bool priority, bool apply) {
  if (count_ == 0) return;
  SetCursor(IndexOfName(name), priority, apply);
}

void HOMCursorManager::SetDefaultCursor(int32_t index) {
  // The equality test comes before the range check, so setting the current default again does
  // nothing and logs nothing.
  if (count_ == 0 || index == default_) return;
  if (index < 0 || index >= kMaxCursors) {
    VLOG(MSG_BADDATA, "Cursor index " << index << " outside 0.." << kMaxCursors - 1);
    return;
  }
  default_ = index;
  dirty_ = true;
}

void HOMCursorManager::SetDefaultCursorByName(const std::string& name) {
  SetDefaultCursor(IndexOfName(name));
}

void HOMCursorManager::Update(bool force) {
  // force shows the cursor even when the pick did not change; with no requests at all, the current
  // cursor is shown again.
  if (count_ == 0 || (!dirty_ && !force)) return;
  const int32_t picked = Pick();
  if (force || picked != current_) {
    MakeCurrent(picked);
    Show(current_);
  }
  // Requests last for one update, so callers must request again each frame; otherwise MakeCurrent
  // keeps the current cursor.
  for (int32_t& state : requests_) state = kNotRequested;
  dirty_ = false;
}

uintptr_t HOMCursorManager::SystemCursorIdFor(int32_t index) {
  switch (index) {
    case 1:
    case 2:
      return 32651;  // help
    case 3:
      return 32516;  // up arrow
    case 4:
      return 32645;  // north-south
    case 5:
    case 6:
      return 32644;  // west-east
    case 7:
      return 32649;  // hand
    default:
      return 32512;  // arrow
  }
}

// LoadCursorA with a null instance loads a predefined system cursor by its resource id, and
// ::SetCursor shows it at once.
void HOMCursorManager::ApplySystemCursor(int32_t index) {
  ::SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(SystemCursorIdFor(index))));
}

void HOMCursorManager::ShowSystemCursor(bool show) {
  WindowCursor::Instance().ShowSystemCursor(show, false);
}

void HOMCursorManager::RefreshInput() {
  // Only counter 0 decides input; the other counters are tracked but never switch input off.
  ui::UIManager::Instance().EnableInput(busy_[0] == 0);
}

void HOMCursorManager::PushBusy(int32_t counter) {
  if (counter < 0 || counter >= kBusyCounters) {
    VLOG(MSG_BADDATA, "Busy counter " << counter << " outside 0.." << kBusyCounters - 1);
    return;
  }
  // Only the step from 0 to 1 refreshes input, so nested pushes cost one call.
  if (++busy_[counter] == 1) RefreshInput();
}

void HOMCursorManager::PopBusy(int32_t counter) {
  if (counter < 0 || counter >= kBusyCounters) {
    VLOG(MSG_BADDATA, "Busy counter " << counter << " outside 0.." << kBusyCounters - 1);
    return;
  }
  // A pop at 0 is ignored, so an extra pop cannot drive the counter negative or refresh input.
  if (busy_[counter] > 0 && --busy_[counter] == 0) RefreshInput();
}

}  // namespace hom
