/*
 * Drives the list panels that editor brushes open. A shared UI widget is found or loaded by name,
 * and its arrow, exit and numbered entry buttons are pointed at this object. Refresh writes the
 * window of entries_ that starts at first_ into those buttons, as text for EditorSelection and as
 * sprite images for EditorPanel. An entry click hands the entry to the receiver brush and sets
 * selected_, and the following Tick closes the panel. The UI manager's visibility is saved at
 * construction and restored by Close and the destructor.
 */
#include "editor/editor_side_panel.h"

#include <algorithm>

#include "core/directory.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "editor/editor_main.h"
#include "script/script_runtime.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace editor {

// A non-empty title marks the panel as shown. The UI visibility read here is what Close,
// SetUIVisible(false) and the destructor restore.
EditorSidePanel::EditorSidePanel(EditorBrush* receiver, const std::string& title)
    : receiver_(receiver),
      shown_(!title.empty()),
      title_(title),
      savedUIVisible_(ui::UIManager::Instance().visible) {}

EditorSidePanel::~EditorSidePanel() {
  // Restored before the panel check, so it also happens when the panel file never loaded.
  ui::UIManager::Instance().visible = savedUIVisible_;
  if (!panel_) return;
  panel_->Visible = false;
  // The widget outlives this panel: its buttons must not call back into it.
  for (const char* button : {"ArrowUp", "ArrowDown", "Exit"}) {
    if (ui::UIWidget* w = panel_->FindByName(button)) {
      w->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
    }
  }
  // Slots are null where the panel has no widget of that name; those were never wired.
  for (ui::UIWidget* w : entryWidgets_) {
    if (w) w->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
  }
}

// A panel already registered under the name is reused, so all panels of one kind share one widget
// and the file is read only the first time. A file that cannot be opened is logged and gives null,
// which the constructors check through panel_.
ui::UIWidget* EditorSidePanel::FindOrLoad(const std::string& panelName, const std::string& file) {
  ui::UIManager& manager = ui::UIManager::Instance();
  if (ui::UIWidget* found = manager.FindPanel(panelName)) return found;
  vfs::FileData data;
  if (!vfs::FileSystem::Instance().Open(file, data)) {
    VLOG(MSG_ERROR, "Cannot open the editor panel " << file);
    return nullptr;
  }
  return manager.LoadPanel(data);
}

void EditorSidePanel::Tick(float /*dt*/) {
  // Only an entry click sets selected_. Clearing it here makes the close happen once per choice.
  if (!selected_) return;
  selected_ = false;
  Close();
}

// Moves the first visible entry by one step and keeps it within 0 to entries minus visible. With
// 25 text entries (19 shown, step 1), first_ stays in 0..6. With 48 sprites (36 shown, step 6),
// first_ 12 scrolled down becomes 18 and is clamped back to 12. A list no longer than a page keeps
// first_ at 0 through the max with 0.
void EditorSidePanel::Scroll(int direction) {
  first_ += direction < 0 ? -ScrollStep() : ScrollStep();
  const int32_t last = std::max(static_cast<int32_t>(entries_.size()) - VisibleCount(), 0);
  first_ = std::clamp(first_, 0, last);
  Refresh();
}

// Hides the widget but leaves its button delegates pointing here; only the destructor unhooks
// them.
void EditorSidePanel::Close() {
  ui::UIManager::Instance().visible = savedUIVisible_;
  if (panel_) panel_->Visible = false;
}

void EditorSidePanel::SetUIVisible(bool force) {
  ui::UIManager::Instance().visible = force ? true : savedUIVisible_;
}

// Showing the panel forces the UI on; hiding it returns the UI to the visibility saved at
// construction.
void EditorSidePanel::ToggleVisible() {
  if (!panel_) return;
  panel_->Visible = !panel_->Visible;
  SetUIVisible(panel_->Visible);
}

// The vector gets VisibleCount slots even without a panel, so Refresh can loop over it. Widget
// names start at Entry1, so slot i holds Entry(i+1), and a missing name leaves a null slot that
// Refresh skips. It is called from derived constructors and Show, where the virtual VisibleCount
// already gives the derived count.
void EditorSidePanel::FindEntryWidgets() {
  entryWidgets_.assign(static_cast<size_t>(VisibleCount()), nullptr);
  if (!panel_) return;
  for (int32_t i = 0; i < VisibleCount(); ++i) {
    entryWidgets_[static_cast<size_t>(i)] = panel_->FindByNameF("Entry%i", static_cast<int>(i + 1));
  }
}

void EditorSidePanel::OnArrowUp(int32_t, ui::UIWidget*) {
  Scroll(-1);
}
void EditorSidePanel::OnArrowDown(int32_t, ui::UIWidget*) {
  Scroll(1);
}
void EditorSidePanel::OnCloseClicked(int32_t, ui::UIWidget*) {
  Close();
}

// Points the shared up, down and exit buttons at this instance. With exitCloses false the object
// is cast to EditorSelection, so only EditorSelection passes false; EditorPanel passes true and
// its exit only closes.
void EditorSidePanel::WireArrows(bool exitCloses) {
  if (!panel_) return;
  if (ui::UIWidget* up = panel_->FindByName("ArrowUp")) {
    up->SetEventDelegate(ui::kEventLmbRelease,
                         ui::EventDelegate::Make<&EditorSidePanel::OnArrowUp>(this));
  }
  if (ui::UIWidget* down = panel_->FindByName("ArrowDown")) {
    down->SetEventDelegate(ui::kEventLmbRelease,
                           ui::EventDelegate::Make<&EditorSidePanel::OnArrowDown>(this));
  }
  if (ui::UIWidget* exit = panel_->FindByName("Exit")) {
    if (exitCloses) {
      exit->SetEventDelegate(ui::kEventLmbRelease,
                             ui::EventDelegate::Make<&EditorSidePanel::OnCloseClicked>(this));
    } else {
      auto* self = static_cast<EditorSelection*>(this);
      exit->SetEventDelegate(ui::kEventLmbRelease,
                             ui::EventDelegate::Make<&EditorSelection::OnExitClicked>(self));
    }
  }
}

// --- EditorSelection --------------------------------------------------------------------

EditorSelection::EditorSelection(EditorBrush* receiver, const std::string& title)
    : EditorSidePanel(receiver, title) {
  // The title is written into the shared widget; Show then wires that widget to this instance.
  panel_ = FindOrLoad(kPanelName, kPanelFile);
  if (panel_) panel_->SetText(title);
  Show(shown_);
}

void EditorSelection::Show(bool flag) {
  shown_ = flag;
  if (!panel_) return;
  panel_->Visible = true;
  // The widget is shared, so each Show rewires the buttons, finds the entry widgets again and
  // refreshes, taking them over from any earlier selection panel.
  ui::UIManager::Instance().BringToFront(panel_);
  WireArrows(false);
  FindEntryWidgets();
  Refresh();
  SetUIVisible(true);
}

// Entries are appended after Clear, so the list is replaced; first_ keeps its value.
void EditorSelection::SetEntries(const std::vector<std::string>& entries) {
  Clear();
  entries_.insert(entries_.end(), entries.begin(), entries.end());
  Refresh();
}

void EditorSelection::FillFromFiles(const std::string& pattern, bool bareNames) {
  Clear();
  DirectoryList list;
  list.Scan(pattern);
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    // With bareNames, GetFileBaseName shortens each scanned path, and the receiver later gets
    // exactly the text shown.
    entries_.push_back(bareNames ? util::GetFileBaseName(list.GetEntry(i)) : list.GetEntry(i));
  }
  Refresh();
}

// Button i shows entries_[first_ + i]. Buttons past the end are blanked and act as an exit: with 5
// entries and first_ 0, Entry1..Entry5 pick entries and Entry6..Entry19 close the panel and finish
// the receiver.
void EditorSelection::Refresh() {
  for (size_t i = 0; i < entryWidgets_.size(); ++i) {
    ui::UIWidget* w = entryWidgets_[i];
    if (!w) continue;
    const size_t index = static_cast<size_t>(first_) + i;
    if (index < entries_.size()) {
      w->SetText(entries_[index]);
      w->SetEventDelegate(ui::kEventLmbRelease,
                          ui::EventDelegate::Make<&EditorSelection::OnEntryClicked>(this));
    } else {
      w->SetText("");
      w->SetEventDelegate(ui::kEventLmbRelease,
                          ui::EventDelegate::Make<&EditorSelection::OnExitClicked>(this));
    }
  }
}

void EditorSelection::OnEntryClicked(int32_t, ui::UIWidget* widget) {
  if (!receiver_ || !widget) return;
  // The widget text is what Refresh wrote, so the receiver gets the entry itself, as a bare name
  // if FillFromFiles was asked for one.
  receiver_->OnPanelSelect(widget->GetText());
  selected_ = true;
}

void EditorSelection::OnExitClicked(int32_t, ui::UIWidget*) {
  Close();
  // Marking the receiver finished is what sets this apart from a plain Close.
  if (receiver_) receiver_->finished = true;
}

// --- EditorPanel ------------------------------------------------------------------------

EditorPanel::EditorPanel(EditorBrush* receiver, const std::string& title)
    : EditorSidePanel(receiver, title) {
  // Unlike EditorSelection, the panel is wired and shown right away whatever the title, and its
  // exit only closes.
  panel_ = FindOrLoad(kPanelName, kPanelFile);
  if (panel_) {
    ui::UIManager::Instance().BringToFront(panel_);
    WireArrows(true);
    FindEntryWidgets();
    panel_->Visible = true;
    ui::UIManager::Instance().BringToFront(panel_);
    SetUIVisible(true);
  } else {
    // Without a panel, FindEntryWidgets still sizes the slot vector with nulls for Refresh.
    FindEntryWidgets();
  }
}

void EditorPanel::Show(bool flag) {
  shown_ = flag;
  if (!panel_) return;
  // No rewiring or refresh here; the constructor already did that.
  panel_->Visible = true;
  ui::UIManager::Instance().BringToFront(panel_);
  SetUIVisible(true);
}

void EditorPanel::SetEntries(const std::vector<std::string>& entries, bool clearFirst) {
  if (clearFirst) Clear();
  entries_ = entries;
  Refresh();
}

void EditorPanel::FillFromSpriteSet() {
  Clear();
  ui::SpriteSet& set = ui::SpriteSet::Instance();
  for (int32_t i = 0; i < set.GetCount(); ++i) {
    // Null sprite slots are skipped, so the list can be shorter than GetCount.
    if (const ui::SpriteInstance* s = set.GetByIndex(i)) entries_.emplace_back(s->name);
  }
  Refresh();
}

// The Sprites table is read as a 1-based Lua array of tables with a Name field. A name is listed
// only if the sprite set already holds it, it has not failed, and its picture is loaded or loads
// now. If the script fails to load, the state is destroyed and the list is refreshed with whatever
// it still holds.
void EditorPanel::LoadSpriteSet(const std::string& file, bool clearFirst) {
  if (clearFirst) Clear();
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, file)) {
    VLOG(MSG_ERROR, "Unable to load Script from " << file << "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    Refresh();
    return;
  }
  {
    LuaPlus::LuaObject sprites = script::GetGlobal(state, "Sprites");
    const int count = sprites.IsTable() ? sprites.GetLength() : 0;
    ui::SpriteSet& set = ui::SpriteSet::Instance();
    for (int i = 1; i <= count; ++i) {
      const std::string spriteName =
          script::ReadString(sprites.RawGetByIndex(i), "Name", std::string());
      ui::SpriteInstance* entry = set.Peek(spriteName);
      if (!entry || entry->HasFailed()) continue;
      if (!entry->IsLoaded()) {
        entry->LoadImage();
        if (entry->HasFailed() || !entry->IsLoaded()) continue;
      }
      entries_.push_back(spriteName);
    }
  }
  LuaPlus::LuaState::Destroy(state);
  Refresh();
}

void EditorPanel::FillFromFiles(const std::string& pattern, bool clearFirst) {
  if (clearFirst) Clear();
  DirectoryList list;
  list.Scan(pattern);
  // Full paths are kept, unlike the bareNames option of EditorSelection.
  for (int32_t i = 0; i < list.GetCount(); ++i) entries_.push_back(list.GetEntry(i));
  Refresh();
}

// Each grid cell gets the sprite named by its entry in image slot 0, which OnEntryClicked reads
// back. Cells past the end get a blank sprite name and no click handler, so clicking them does
// nothing.
void EditorPanel::Refresh() {
  for (size_t i = 0; i < entryWidgets_.size(); ++i) {
    ui::UIWidget* w = entryWidgets_[i];
    if (!w) continue;
    const size_t index = static_cast<size_t>(first_) + i;
    if (index < entries_.size()) {
      w->SetSpriteImage(0, entries_[index]);
      w->SetEventDelegate(ui::kEventLmbRelease,
                          ui::EventDelegate::Make<&EditorPanel::OnEntryClicked>(this));
    } else {
      w->SetSpriteImage(0, " ");
      w->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
    }
  }
}

void EditorPanel::OnEntryClicked(int32_t, ui::UIWidget* widget) {
  if (!receiver_ || !widget) return;
  // Refresh set this sprite name from the entry, so the receiver gets the chosen name.
  receiver_->OnPanelSelect(widget->sprites[0].name);
  selected_ = true;
}

}  // namespace editor
