/*
 * Runs the journal popup: Init registers the popup panel with the popup manager, builds the shared
 * journal layouts inside it and creates its pages, the entries page always and a goals page when
 * the system options ask for one. Each page binds its own background, tab and close widgets. A tab
 * click only records a pending page, and the popup's Update makes the switch once the current page
 * is not busy. The entries page forwards showing, paging and input to the profile journal, and the
 * goals page fills two lists from the goal tracker. GetJournalPopup creates the popup lazily and
 * only while JournalEnabled is on.
 */
#include "hom/story/hom_journal_popup.h"

#include <algorithm>

#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/string_util.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_recipes.h"
#include "hom/story/hom_goal_tracker.h"
#include "hom/story/hom_help_popup.h"
#include "hom/story/hom_journal.h"
#include "hom/story/hom_touch_scroll.h"
#include "ui/ui_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// Function-local static shared by GetJournalPopup, ExistingJournalPopup and ResetJournalPopup, so
// all three see the same popup pointer.
HOMJournalPopup*& JournalPopupSlot() {
  static HOMJournalPopup* popup = nullptr;
  return popup;
}

// Holds the layouts singleton; ResetInstance deletes it and nulls the slot so the next Instance
// call builds a fresh, unbuilt set.
HOMJournalLayouts*& JournalLayoutsSlot() {
  static HOMJournalLayouts* layouts = nullptr;
  return layouts;
}

// Registered in Init with the popup pointer cast to uintptr_t as the user value; it casts back and
// passes the frame time to the popup's Update.
void JournalPopupOnUpdate(gameflow::UIPopup*, uintptr_t user) {
  reinterpret_cast<HOMJournalPopup*>(user)->Update(GameClock::Instance().frameTime);
}

ui::UIWidget* JournalFindWidget(ui::UIWidget* root, const std::string& name) {
  return root ? root->FindByName(name) : nullptr;
}

// Rows under the header, without laying the list out.
int32_t JournalListRows(const ui::UIListWidget* list) {
  // Header rows are subtracted, so the result used as an insert position appends after the last
  // data row.
  return static_cast<int32_t>(list->rows.size()) - list->HeaderOffset();
}

// The touch scroll, only where the game uses one.
HOMTouchScroll* JournalTouchScroll() {
  // Null when there is no options instance or touch scroll is off, so Show and Hide skip the lock.
  HOMSysOpt* options = HOMSysOpt::Instance();
  return options && options->UseTouchScroll() ? GetTouchScroll() : nullptr;
}

}  // namespace

// --- Pages ----------------------------------------------------------------------------------

HOMJournalPage::HOMJournalPage(HOMJournalPopup* popup, ui::UIWidget* panel)
    : popup_(popup), panel_(panel) {}

HOMJournalPage::~HOMJournalPage() = default;

// Widgets not found stay null; Show, Hide and the delegate binding each check for null before use.
void HOMJournalPage::Init() {
  background_ = JournalFindWidget(panel_, GetBackgroundName());
  tabButton_ = JournalFindWidget(panel_, GetTabButtonName());
  closeButton_ = JournalFindWidget(panel_, GetCloseButtonName());
  if (tabButton_) {
    tabButton_->SetEventDelegate(ui::kEventLmbRelease,
                                 ui::EventDelegate::Make<&HOMJournalPage::OnTabReleased>(this));
  }
  if (closeButton_) {
    closeButton_->SetEventDelegate(ui::kEventLmbRelease,
                                   ui::EventDelegate::Make<&HOMJournalPage::OnCloseReleased>(this));
  }
}

// The page being shown hides its own tab and shows its background; Hide does the reverse, so the
// tab stays clickable only on pages not shown.
void HOMJournalPage::Show(const std::string&, int32_t) {
  if (background_) background_->SetVisible(true);
  if (tabButton_) tabButton_->SetVisible(false);
}

void HOMJournalPage::Hide() {
  if (background_) background_->SetVisible(false);
  if (tabButton_) tabButton_->SetVisible(true);
}

// Only asks for a switch; HOMJournalPopup::Update performs it.
void HOMJournalPage::OnTabReleased(int32_t, ui::UIWidget*) {
  if (popup_) popup_->SetPendingPage(this);
}

void HOMJournalPage::OnCloseReleased(int32_t, ui::UIWidget*) {
  if (popup_) popup_->Hide();
}

void HOMJournalEntriesPage::Init() {
  HOMJournalPage::Init();
  rightArrow_ = JournalFindWidget(panel_, GetRightArrowName());
  leftArrow_ = JournalFindWidget(panel_, GetLeftArrowName());
  pageNumber_ = JournalFindWidget(panel_, GetPageNumberName());
  if (rightArrow_) {
    rightArrow_->SetEventDelegate(ui::kEventLmbRelease,
                                  ui::EventDelegate::Make<&HOMJournalEntriesPage::NextPage>(this));
  }
  if (leftArrow_) {
    leftArrow_->SetEventDelegate(ui::kEventLmbRelease,
                                 ui::EventDelegate::Make<&HOMJournalEntriesPage::PrevPage>(this));
  }
}

// The text is passed as the entry ID and the page as its page; a switch made from Update passes ""
// and -1. The number label is refreshed only after Open has chosen the current entry.
void HOMJournalEntriesPage::Show(const std::string& text, int32_t page) {
  HOMJournalPage::Show(text, page);
  if (HOMJournal* journal = GetProfileJournal()) {
    journal->Open(text, page);
    UpdatePageNumber();
  }
}

void HOMJournalEntriesPage::Hide() {
  HOMJournalPage::Hide();
  HOMJournal* journal = GetProfileJournal();
  // Leaving the entries page turns the new pages of all entries into seen, but only when the page
  // has a panel.
  if (journal && panel_) journal->MarkAllSeen();
}

void HOMJournalEntriesPage::Update(float dt) {
  if (HOMJournal* journal = GetProfileJournal()) journal->UpdateEntry(dt);
}

void HOMJournalEntriesPage::InputA(uint32_t a, uint32_t b) {
  if (HOMJournal* journal = GetProfileJournal()) journal->EntryInputA(a, b);
}

void HOMJournalEntriesPage::InputB(uint32_t a, uint32_t b) {
  if (HOMJournal* journal = GetProfileJournal()) journal->EntryInputB(a, b);
}

// UpdatePageNumber runs even with no journal; it returns early itself in that case.
void HOMJournalEntriesPage::NextPage(int32_t, ui::UIWidget*) {
  if (HOMJournal* journal = GetProfileJournal()) journal->NextPage();
  UpdatePageNumber();
}

void HOMJournalEntriesPage::PrevPage(int32_t, ui::UIWidget*) {
  if (HOMJournal* journal = GetProfileJournal()) journal->PrevPage();
  UpdatePageNumber();
}

void HOMJournalEntriesPage::UpdatePageNumber() {
  HOMJournal* journal = GetProfileJournal();
  if (!journal || !pageNumber_) return;
  int32_t current = 0;
  int32_t total = 0;
  journal->GetPageNumbers(&current, &total);
  // Only the current number is written to the label.
  pageNumber_->SetText(util::IntToString(current, false));
}

// --- Goals page -----------------------------------------------------------------------------

void HOMGoalsPage::Init() {
  HOMJournalPage::Init();
  if (!panel_) return;
  goalList_ = static_cast<ui::UIListWidget*>(panel_->FindList(GetGoalListName()));
  historyList_ = static_cast<ui::UIListWidget*>(panel_->FindList(GetHistoryListName()));
  goalTitle_ = panel_->FindByName(GetGoalTitleName());
  goalImage_ = panel_->FindByName(GetGoalImageName());
  doneMarker_ = panel_->FindByName(GetDoneMarkerName());
  if (historyList_) {
    historyList_->SetEventDelegate(ui::kEventLmbRelease,
                                   ui::EventDelegate::Make<&HOMGoalsPage::OnHistoryRelease>(this));
  }
}

// With active groups, the one shown is the last in the list whose State is kActive; if none has
// that state, the previously shown group stays. With no active groups, the last of the begun
// groups collected up to GetHistoryGroupCount is shown.
void HOMGoalsPage::Show(const std::string& text, int32_t page) {
  HOMJournalPage::Show(text, page);
  HOMGoalTracker* tracker = GetGoalTracker();
  const std::vector<GoalGroup*>& active = tracker->GetActiveGroups();
  if (!active.empty()) {
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
      if ((*it)->State == HOMGoalTracker::kActive) {
        ShowGroup(*it);
        break;
      }
    }
  } else {
    std::vector<GoalGroup*> begun;
    tracker->CollectGroups(begun, false, GetHistoryGroupCount());
    if (!begun.empty()) ShowGroup(begun.back());
  }
  if (FillsHistoryOnShow()) FillHistory();
}

void HOMGoalsPage::ShowGroup(const GoalGroup* group) {
  if (!group) return;
  shownGroup_ = group;
  if (goalTitle_) goalTitle_->SetText(group->Name);
  if (goalList_) goalList_->ClearRows();
  // A goal is listed when it is active, when the whole group is complete, or when it is done and
  // ListsDoneGoalsOfOpenGroups allows it. Example: in an open group with goals done, active and
  // locked, only the active goal is listed unless that option is on.
  const bool groupDone = group->State == HOMGoalTracker::kComplete;
  for (size_t i = 0; i < group->Goals.size(); ++i) {
    const GoalInfo* goal = group->Goals[i].get();
    const bool done = goal->State == HOMGoalTracker::kComplete;
    const bool listed = goal->State == HOMGoalTracker::kActive || groupDone ||
                        (done && ListsDoneGoalsOfOpenGroups());
    if (!listed) continue;
    if (goalList_) {
      const int32_t row = goalList_->AddRow(goal->Name + "_longdesc", JournalListRows(goalList_));
      // Stores the goal's index in group->Goals, not the row number; they differ as soon as an
      // earlier goal is skipped.
      goalList_->SetCellData(static_cast<uint32_t>(i), row, 0);
      if (done) goalList_->SetCellTextColor(GetDoneGoalColor(), row, 0, false);
    }
    // The image comes only from goal 0, and only when that goal was listed, since unlisted goals
    // reach the continue first.
    if (i == 0 && goalImage_ && !goal->Image.empty()) goalImage_->SetStateImage(0, goal->Image);
  }
  // The marker follows the tracker's IsGroupComplete rather than the group's State field.
  if (doneMarker_) doneMarker_->SetVisible(GetGoalTracker()->IsGroupComplete(group));
}

void HOMGoalsPage::FillHistory() {
  if (!historyList_) return;
  historyList_->Clear();
  // Clear leaves the list without columns, so one untitled column is added before any row.
  historyList_->AddColumn("");
  HOMGoalTracker* tracker = GetGoalTracker();
  std::vector<GoalGroup*> begun;
  tracker->CollectGroups(begun, false, GetHistoryGroupCount());
  const std::vector<GoalGroup*>& table = tracker->GetGroups();
  for (GoalGroup* group : begun) {
    ui::UIWidget* pattern =
        panel_ ? panel_->FindByName(tracker->IsGroupComplete(group) ? GetDoneRowName()
                                                                    : GetOpenRowName())
               : nullptr;
    // The row takes the pattern widget's picture at its size.
    std::string picture;
    Vec2 size(0.0f, 0.0f);
    if (pattern) {
      // The picture is the sprite in the pattern's image slot 0.
      picture = pattern->sprites[pattern->GetImageSlot(0)].name;
      size = pattern->size;
    }
    const int32_t row = historyList_->InsertRow(util::Utf8ToWide(group->Name), picture, size,
                                                JournalListRows(historyList_));
    const auto at = std::find(table.begin(), table.end(), group);
    // Stores the group's index in the tracker's full table for OnHistoryRelease; a group absent
    // from the table gets the table size, which that handler's bounds check rejects.
    historyList_->SetCellData(static_cast<uint32_t>(at - table.begin()), row, 0);
  }
  if (!begun.empty()) historyList_->SetSelected(0, 0, true);
}

void HOMGoalsPage::OnHistoryRelease(int32_t, ui::UIWidget*) {
  if (!historyList_) return;
  const std::vector<GoalGroup*>& table = GetGoalTracker()->GetGroups();
  // Acts on the first row whose selection is not negative and stops there, even when its stored
  // index fails the bounds check.
  for (int32_t row = 0; row < JournalListRows(historyList_); ++row) {
    const ui::UIListCell* cell = historyList_->GetCell(row, 0);
    const auto* line = cell ? static_cast<const ui::UIListRow*>(cell) : nullptr;
    if (!line || line->selection < 0) continue;
    if (cell->userData < table.size()) ShowGroup(table[cell->userData]);
    return;
  }
}

// --- Popup ----------------------------------------------------------------------------------

HOMJournalPopup::HOMJournalPopup() = default;
HOMJournalPopup::~HOMJournalPopup() = default;

void HOMJournalPopup::Init() {
  // The panel is loaded from "ui/<panel name>.ui"; this popup's pointer is the user value handed
  // to JournalPopupOnUpdate.
  gameflow::UIPopup* popup = HOMPopupManager::Instance().RegisterPopup(
      "ui/" + GetPanelName() + ".ui", &JournalPopupOnUpdate, nullptr, nullptr,
      reinterpret_cast<uintptr_t>(this));
  panel_ = popup ? popup->panel : nullptr;
  if (panel_) {
    // Layouts are built into the panel before the pages are created; without a panel no pages
    // exist and the Init loop below does nothing.
    HOMJournalLayouts::Instance().Build(panel_);
    CreatePages();
    // A click on the panel itself closes through the current page, or hides the popup when there
    // is none.
    panel_->SetEventDelegate(ui::kEventLmbRelease,
                             ui::EventDelegate::Make<&HOMJournalPopup::OnPanelRelease>(this));
  }
  for (auto& page : pages_) page->Init();
}

void HOMJournalPopup::CreatePages() {
  pages_.push_back(std::make_unique<HOMJournalEntriesPage>(this, panel_));
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (options && options->HasGoalsPage()) {
    pages_.push_back(std::make_unique<HOMGoalsPage>(this, panel_));
  }
}

void HOMJournalPopup::Show(const std::string& text, int32_t page) {
  // All entries' new pages are marked seen before opening, even if the popup then fails to open.
  if (HOMJournal* journal = GetProfileJournal()) journal->MarkAllSeen();
  if (panel_ && HOMPopupManager::Instance().OpenPopup(GetPanelName(), false, false)) {
    // Without OpenOnFirstPage, the page shown last time is shown again.
    if (OpenOnFirstPage() && !pages_.empty()) currentPage_ = pages_.front().get();
    if (currentPage_) currentPage_->Show(text, page);
    // Every other page is hidden so its tab reappears and its background disappears.
    for (auto& other : pages_) {
      if (other.get() != currentPage_) other->Hide();
    }
  }
  // The touch scroll is locked whether or not the popup opened; Hide unlocks it.
  if (HOMTouchScroll* scroll = JournalTouchScroll()) scroll->SetLocked(true);
}

void HOMJournalPopup::Hide() {
  HOMPopupManager::Instance().ClosePopup(GetPanelName(), false);
  if (HOMTouchScroll* scroll = JournalTouchScroll()) scroll->SetLocked(false);
}

void HOMJournalPopup::Update(float dt) {
  if (!panel_ || !panel_->Visible || !currentPage_) return;
  // A requested switch waits while the current page reports IsBusy; the new page is shown with ""
  // and -1, which the entries page passes on to the journal's Open.
  if (pendingPage_ && !currentPage_->IsBusy()) {
    currentPage_->Hide();
    currentPage_ = pendingPage_;
    pendingPage_ = nullptr;
    currentPage_->Show("", -1);
  }
  currentPage_->Update(dt);
}

void HOMJournalPopup::InputA(uint32_t a, uint32_t b) {
  if (panel_ && panel_->Visible && currentPage_) currentPage_->InputA(a, b);
}

void HOMJournalPopup::InputB(uint32_t a, uint32_t b) {
  if (panel_ && panel_->Visible && currentPage_) currentPage_->InputB(a, b);
}

void HOMJournalPopup::SetPendingPage(HOMJournalPage* page) {
  // The tab of the page shown must not cancel a switch asked for by another tab.
  if (!page || page == currentPage_) return;
  pendingPage_ = page;
}

void HOMJournalPopup::OnPanelRelease(int32_t eventId, ui::UIWidget* widget) {
  // Releases are ignored while anything on the panel is still moving.
  if (!panel_ || panel_->HasMovers()) return;
  if (currentPage_) {
    currentPage_->OnCloseReleased(eventId, widget);
  } else {
    Hide();
  }
}

// --- Layouts --------------------------------------------------------------------------------

HOMJournalLayout::HOMJournalLayout(const std::string& name, ui::UIWidget* panel)
    : name_(name), panel_(panel) {
  // Slot order is title, body, caption, image, so indices 0 to 2 hold text and 3 the image, which
  // is how SetSlot splits them.
  const char* suffixes[kSlotCount] = {"_title", "_body", "_caption", "_image"};
  for (int32_t i = 0; i < kSlotCount; ++i) {
    slots_[i] = JournalFindWidget(panel, name + suffixes[i]);
  }
}

ui::UIWidget* HOMJournalLayout::GetSlot(int32_t slot) const {
  return slot >= 0 && slot < kSlotCount ? slots_[slot] : nullptr;
}

void HOMJournalLayout::SetSlot(int32_t slot, const std::string& text) {
  ui::UIWidget* widget = GetSlot(slot);
  if (!widget) return;
  // Example: slot 2 (caption) gets text; slot 3 gets the state image followed by a zero-time tick.
  if (slot < 3) {
    widget->SetText(text);
    return;
  }
  widget->SetStateImage(0, text);
  widget->Tick(0.0f);
}

HOMJournalLayouts& HOMJournalLayouts::Instance() {
  HOMJournalLayouts*& slot = JournalLayoutsSlot();
  if (!slot) slot = new HOMJournalLayouts();
  return *slot;
}

void HOMJournalLayouts::ResetInstance() {
  delete JournalLayoutsSlot();
  JournalLayoutsSlot() = nullptr;
}

void HOMJournalLayouts::Build(ui::UIWidget* journalPanel) {
  // built_ is set before the loop, so Build runs once per instance even when some layouts fail to
  // load.
  if (built_ || !journalPanel) return;
  built_ = true;
  ui::UIManager& manager = ui::UIManager::Instance();
  ui::UIWidget* container = journalPanel->FindByName("layouts");
  if (!container) container = journalPanel;
  for (const std::string& name : JournalData::Instance().Layouts()) {
    ui::UIWidget* panel = manager.FindPanel(name);
    // A layout panel already known to the manager is reused; otherwise it is loaded from
    // "ui/<name>.ui", and a name yielding neither is skipped.
    if (!panel) {
      vfs::FileData file;
      if (vfs::FileSystem::Instance().Open("ui/" + name + ".ui", file)) {
        panel = manager.LoadPanel(file);
      }
    }
    if (!panel) continue;
    auto layout = std::make_unique<HOMJournalLayout>(name, panel);
    HOMJournalLayout* raw = layout.get();
    // A duplicate name is rejected by the set, and its panel is then neither listed nor moved.
    if (!set_.Add(name, std::move(layout))) continue;
    list_.push_back(raw);
    // Taken out of the manager's panels and placed under the "layouts" container (or the journal
    // panel itself), hidden until SetCurrent shows it.
    manager.RemovePanel(panel, false);
    container->AddChild(panel);
    panel->SetVisible(false);
  }
}

void HOMJournalLayouts::SetCurrent(HOMJournalLayout* layout) {
  // Exactly the given layout is made visible; passing null hides them all.
  for (HOMJournalLayout* l : list_) {
    if (l->GetPanel()) l->GetPanel()->SetVisible(l == layout);
  }
}

// --- Instance -------------------------------------------------------------------------------

HOMJournalPopup* GetJournalPopup() {
  if (!JournalEnabled) return nullptr;
  HOMJournalPopup*& slot = JournalPopupSlot();
  if (slot) return slot;
  HOMSysOpt* options = HOMSysOpt::Instance();
  // The options object decides the concrete popup class; a null result leaves the slot empty, so
  // the next call tries again.
  slot = options ? options->CreateJournalPopup() : nullptr;
  if (slot) slot->Init();
  return slot;
}

HOMJournalPopup* ExistingJournalPopup() {
  // Never creates the popup, unlike GetJournalPopup.
  return JournalEnabled ? JournalPopupSlot() : nullptr;
}

void ResetJournalPopup() {
  // After this, GetJournalPopup builds and initializes a new popup.
  delete JournalPopupSlot();
  JournalPopupSlot() = nullptr;
}

void InstallJournalHooks() {
  RegisterJournalActions();
}

}  // namespace hom
