// The journal popup: the "journal" panel with a journal page that shows the journal's
// entries page by page and, when the options object asks for it, a goals page with the
// goal tracker's groups. Tab buttons switch pages at the next frame; entry pages may use named
// page layouts, panels of their own placed inside the journal panel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"

namespace ui {
class UIWidget;
class UIListWidget;
}  // namespace ui

namespace hom {

struct GoalGroup;
class HOMJournalPopup;

class HOMJournalPage {
 public:
  explicit HOMJournalPage(HOMJournalPopup* popup, ui::UIWidget* panel);
  virtual ~HOMJournalPage();
  HOMJournalPage(const HOMJournalPage&) = delete;
  HOMJournalPage& operator=(const HOMJournalPage&) = delete;

  virtual void Show(const std::string& text, int32_t page);
  virtual void Hide();
  virtual void Update(float /*dt*/) {}
  virtual void InputA(uint32_t /*a*/, uint32_t /*b*/) {}
  virtual void InputB(uint32_t /*a*/, uint32_t /*b*/) {}
  virtual void Init();
  // Whether the popup must wait before leaving the page.
  virtual bool IsBusy() { return false; }
  virtual std::string GetPanelName() { return "journal"; }
  virtual std::string GetTabButtonName() = 0;
  virtual std::string GetCloseButtonName() = 0;
  virtual std::string GetBackgroundName() = 0;
  virtual void OnTabReleased(int32_t eventId, ui::UIWidget* widget);
  virtual void OnCloseReleased(int32_t eventId, ui::UIWidget* widget);

  ui::UIWidget* GetBackground() const { return background_; }
  ui::UIWidget* GetTabButton() const { return tabButton_; }

 protected:
  HOMJournalPopup* popup_;
  ui::UIWidget* panel_;
  ui::UIWidget* background_ = nullptr;
  ui::UIWidget* tabButton_ = nullptr;
  ui::UIWidget* closeButton_ = nullptr;
};

class HOMJournalEntriesPage : public HOMJournalPage {
 public:
  using HOMJournalPage::HOMJournalPage;

  void Show(const std::string& text, int32_t page) override;
  void Hide() override;
  void Update(float dt) override;
  void InputA(uint32_t a, uint32_t b) override;
  void InputB(uint32_t a, uint32_t b) override;
  void Init() override;
  std::string GetTabButtonName() override { return "show_journal"; }
  std::string GetCloseButtonName() override { return "close_btn"; }
  std::string GetBackgroundName() override { return "flip_bg"; }
  virtual void NextPage(int32_t eventId, ui::UIWidget* widget);
  virtual void PrevPage(int32_t eventId, ui::UIWidget* widget);
  virtual void UpdatePageNumber();
  virtual std::string GetRightArrowName() { return "right_arrow"; }
  virtual std::string GetLeftArrowName() { return "left_arrow"; }
  virtual std::string GetPageNumberName() { return "page_number"; }

 protected:
  ui::UIWidget* rightArrow_ = nullptr;
  ui::UIWidget* leftArrow_ = nullptr;
  ui::UIWidget* pageNumber_ = nullptr;
};

// The goals page: one goal group (title, its listed goals, picture, complete marker) and a
// history list of the latest groups begun; selecting a history row shows its group. List
// cells carry indices: a goal's within its group, a group's in the tracker's group table.
class HOMGoalsPage : public HOMJournalPage {
 public:
  using HOMJournalPage::HOMJournalPage;

  void Show(const std::string& text, int32_t page) override;
  void Init() override;
  std::string GetTabButtonName() override { return "show_goals"; }
  std::string GetCloseButtonName() override { return "close_btn2"; }
  std::string GetBackgroundName() override { return "goals_bg"; }
  virtual void ShowGroup(const GoalGroup* group);
  virtual void FillHistory();
  virtual bool FillsHistoryOnShow() { return true; }
  virtual bool ListsDoneGoalsOfOpenGroups() { return true; }
  virtual uint32_t GetDoneGoalColor() { return 0xFFFFFFFF; }
  virtual bool AddsDoneSuffix() { return false; }
  virtual std::string GetGoalListName() { return "goal_list"; }
  virtual std::string GetHistoryListName() { return "goal_history_list"; }
  virtual std::string GetGoalTitleName() { return "goal_title"; }
  virtual std::string GetGoalImageName() { return "goal_image"; }
  virtual std::string GetDoneRowName() { return "btn_goal_complete"; }
  virtual std::string GetOpenRowName() { return "btn_goal_incomplete"; }
  virtual std::string GetDoneMarkerName() { return "goal_complete"; }
  virtual int32_t GetHistoryGroupCount() { return 5; }

  const GoalGroup* GetShownGroup() const { return shownGroup_; }
  ui::UIListWidget* GetGoalList() const { return goalList_; }
  ui::UIListWidget* GetHistoryList() const { return historyList_; }

 protected:
  void OnHistoryRelease(int32_t eventId, ui::UIWidget* widget);

  ui::UIListWidget* goalList_ = nullptr;
  ui::UIListWidget* historyList_ = nullptr;
  ui::UIWidget* goalTitle_ = nullptr;
  ui::UIWidget* goalImage_ = nullptr;
  ui::UIWidget* doneMarker_ = nullptr;
  const GoalGroup* shownGroup_ = nullptr;
};

class HOMJournalPopup {
 public:
  HOMJournalPopup();
  HOMJournalPopup(const HOMJournalPopup&) = delete;
  HOMJournalPopup& operator=(const HOMJournalPopup&) = delete;

  // Opens the journal on its first page at the entry ID and page (empty and -1: where the
  // journal stands).
  virtual void Show(const std::string& text, int32_t page);
  virtual void Hide();
  virtual void Update(float dt);
  virtual void InputA(uint32_t a, uint32_t b);
  virtual void InputB(uint32_t a, uint32_t b);
  // Switches to the page at the next update; null and the current page are ignored.
  virtual void SetPendingPage(HOMJournalPage* page);
  virtual ~HOMJournalPopup();
  virtual std::string GetPanelName() { return "journal"; }
  virtual bool CloseOnPanelRelease() { return true; }
  virtual void Init();
  virtual void CreatePages();
  virtual bool OpenOnFirstPage() { return true; }
  // The game state's two drawing layers over the room (0 below the popups, 1 above them), with
  // its scroll position and zoom; the journal's own panel is drawn by the interface.
  virtual void RenderLayer(int32_t /*layer*/, const Vec2& /*scroll*/, float /*zoom*/) {}

  void OnPanelRelease(int32_t eventId, ui::UIWidget* widget);

  ui::UIWidget* GetPanel() const { return panel_; }
  HOMJournalPage* GetCurrentPage() const { return currentPage_; }
  HOMJournalPage* GetPendingPage() const { return pendingPage_; }
  const std::vector<std::unique_ptr<HOMJournalPage>>& GetPages() const { return pages_; }

 protected:
  ui::UIWidget* panel_ = nullptr;  // the popup manager's
  HOMJournalPage* currentPage_ = nullptr;
  HOMJournalPage* pendingPage_ = nullptr;
  std::vector<std::unique_ptr<HOMJournalPage>> pages_;
};

// A page layout: a panel hung inside the journal panel with the slots name_title,
// name_body, name_caption and name_image (0 to 3).
class HOMJournalLayout {
 public:
  static constexpr int32_t kSlotCount = 4;

  HOMJournalLayout(const std::string& name, ui::UIWidget* panel);
  // Slots 0 to 2 take the text, slot 3 the picture; a missing widget is skipped.
  void SetSlot(int32_t slot, const std::string& text);

  const std::string& GetName() const { return name_; }
  ui::UIWidget* GetPanel() const { return panel_; }
  ui::UIWidget* GetSlot(int32_t slot) const;

 private:
  std::string name_;
  ui::UIWidget* panel_;  // owned by its container in the journal panel
  ui::UIWidget* slots_[kSlotCount] = {};
};

class HOMJournalLayouts {
 public:
  static HOMJournalLayouts& Instance();
  // Forgets every layout (for tests).
  static void ResetInstance();

  // Once: a layout for each layout name of the journal table whose panel loads.
  void Build(ui::UIWidget* journalPanel);
  // Exactly the given layout is shown (none: all hidden).
  void SetCurrent(HOMJournalLayout* layout);
  HOMJournalLayout* Find(const std::string& name) const { return set_.Find(name); }
  const std::vector<HOMJournalLayout*>& GetList() const { return list_; }
  bool IsBuilt() const { return built_; }

 private:
  num::NamedSet<HOMJournalLayout*> set_{true};
  std::vector<HOMJournalLayout*> list_;
  bool built_ = false;
};

// The journal popup while the journal switch is on: made through the options object on the
// first call that gets one and initialised at once. Null while the switch is off.
HOMJournalPopup* GetJournalPopup();
// The popup made so far, without making one.
HOMJournalPopup* ExistingJournalPopup();
// Deletes it (for tests; the program keeps it to the end).
void ResetJournalPopup();

// Gives game records their journal and registers ADD_JOURNAL and SHOW_JOURNAL.
void InstallJournalHooks();

}  // namespace hom
