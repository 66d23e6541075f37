#include "app/window_cursor.h"

#include <memory>
#include <utility>

#include "core/directory.h"
#include "core/log.h"
#include "platform/win32/cursor.h"

WindowCursor& WindowCursor::Instance() {
  static WindowCursor instance;
  return instance;
}

WindowCursor::WindowCursor() {
  Load();
}

WindowCursor::~WindowCursor() {
  Unload();
}

void WindowCursor::Load() {
  DirectoryList list;
  list.Scan("cursors/*.ani");
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    if (list.GetEntryRecord(i)->flags & DIR_FLAG_DIRECTORY) continue;
    const std::string path = list.GetEntry(i);
    HCURSOR handle = LoadCursorFromFileA(path.c_str());
    // A file that is no cursor gets no record: selecting it would only hide the pointer.
    if (!handle) {
      VLOG(MSG_WARNING, "Unable to load cursor " << path);
      continue;
    }
    auto data = std::make_unique<CursorData>(CursorData{list.GetEntryTitle(i), handle});
    CursorData* record = data.get();
    // A title that differs from a listed one only in case keeps the first file's cursor.
    // The first record made always goes in (the set is empty then), so it is the current.
    if (!cursors.Add(record->name, std::move(data))) {
      DestroyCursor(handle);
      continue;
    }
    if (!currentCursor) currentCursor = record;
  }
  if (currentCursor) {
    ::SetCursor(currentCursor->cursor);
  } else {
    VLOG(MSG_WARNING, "No cursor loaded from cursors/*.ani ("
                          << (list.GetCount() == 0 ? "no such file" : "none of the files reads")
                          << "): the system pointer stays");
  }
}

void WindowCursor::Unload() {
  currentCursor = nullptr;
  for (auto& entry : cursors) DestroyCursor(entry.second->cursor);
  cursors.Clear();
}

void WindowCursor::Reload() {
  Unload();
  enabled = true;
  visible = true;
  Load();
}

void WindowCursor::SetCursor(const std::string& name, bool force) {
  if (!enabled) return;
  CursorData* data = cursors.Find(name);
  if (!data || (data == currentCursor && !force)) return;
  currentCursor = data;
  if (visible) ::SetCursor(data->cursor);
}

void WindowCursor::Update(uint32_t /*unused*/) {
  if (enabled && visible && currentCursor) ::SetCursor(currentCursor->cursor);
}

void WindowCursor::ShowSystemCursor(bool show, bool force) {
  if (show == visible) return;
  visible = ::ShowCursor(show ? TRUE : FALSE) >= 0;
  // The system counts shows and hides: one call may leave the pointer as it was.
  while (force && visible != show) visible = ::ShowCursor(show ? TRUE : FALSE) >= 0;
}
