// The journal popup with the switch on: made through the options object, its page layouts
// hung inside the panel (a missing one skipped), entries shown in layouts or in the panel's
// own widgets, arrows and page numbers, page switching through the pending page, closing
// by a release on the panel, and the touch scroll locked while it is open.
#include "hom/state/hom_framework_content.h"
#include "hom/story/hom_journal_popup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_rms.h"
#include "core/string_util.h"
#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_recipes.h"
#include "hom/story/hom_goal_tracker.h"
#include "hom/story/hom_journal.h"
#include "hom/story/hom_touch_scroll.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"
#include "ui/ui_widget.h"

namespace {

using hom::GetJournalPopup;
using hom::HOMJournalPage;
using hom::HOMJournalPopup;

// Entry a gets two pages from its two rows, and only its second page names layout 'jl', whose
// panel file the fixture writes. Entry b names layout 'gone', which has no ui file. Fake images
// exist only for a1.png and a2.png.
constexpr const char* kPopupJournal = R"(Journal = {
  { ID = 'a', Title = 'A one', Body = 'first body', Image = 'a1.png', Caption = 'cap a' },
  { ID = 'a', Title = 'A two', Body = 'second body', Image = 'a2.png', Caption = 'cap two',
    Layout = 'jl' },
  { ID = 'b', Title = 'B one', Body = 'b body', Layout = 'gone' } })";
// The popup and its pages look up these children by name: each page's background and tab, the
// arrows and page number, the entry widgets, 'layouts' as the parent for layout panels, and the
// two List widgets used by the goals page.
constexpr const char* kJournalPanel = R"(Panel = { Name = 'journal', Children = {
  { Name = 'flip_bg' }, { Name = 'show_journal' }, { Name = 'close_btn' },
  { Name = 'right_arrow' }, { Name = 'left_arrow' }, { Name = 'page_number' },
  { Name = 'title' }, { Name = 'body' }, { Name = 'image' }, { Name = 'caption' },
  { Name = 'notes_bg' }, { Name = 'show_notes' }, { Name = 'layouts' },
  { Name = 'goals_bg' }, { Name = 'show_goals' }, { Name = 'close_btn2' },
  { Name = 'goal_title' }, { Name = 'goal_image' }, { Name = 'goal_complete' },
  { Name = 'btn_goal_complete' }, { Name = 'btn_goal_incomplete' },
  { Name = 'goal_list', Type = 'List', Pos = { 0.1, 0.2 }, Size = { 0.5, 0.5 },
    CanSort = false, RowHeight = 0.05 },
  { Name = 'goal_history_list', Type = 'List', Pos = { 0.6, 0.2 }, Size = { 0.3, 0.5 },
    CanSort = false, RowHeight = 0.05 } } })";
// Group g1 holds A, which has an image and an exclude keyword, and B; group g2 holds C. The
// keywords held by the store decide which goals count as begun or done in the goals tests.
constexpr const char* kPopupGoals = R"(Goals = {
  { GroupName = 'g1', Name = 'A', Image = 'ga.png', IncludeKeywords = 'ka', ExcludeKeywords = 'kx' },
  { GroupName = 'g1', Name = 'B', IncludeKeywords = 'kb' },
  { GroupName = 'g2', Name = 'C', IncludeKeywords = 'kc' } })";
// The four children become the layout's slots in this order, which the entry test reads back as 0
// title, 1 body, 2 caption and 3 image.
constexpr const char* kLayoutPanel = R"(Panel = { Name = 'jl', Children = {
  { Name = 'jl_title' }, { Name = 'jl_body' }, { Name = 'jl_caption' }, { Name = 'jl_image' } } })";

// A second page, reached by its own tab.
class NotesPage : public HOMJournalPage {
 public:
  using HOMJournalPage::HOMJournalPage;
  // These names bind the page to widgets of the shared panel; while another page is shown, this
  // tab stays visible and this background stays hidden.
  std::string GetTabButtonName() override { return "show_notes"; }
  std::string GetCloseButtonName() override { return "close_notes"; }
  std::string GetBackgroundName() override { return "notes_bg"; }
  // Counts calls so the tab test can check that the page got exactly one update in the frame it
  // became current.
  void Update(float) override { ++updates; }
  // While this returns true, a pending page switch is held back and the popup stays on this page.
  bool IsBusy() override { return busy; }
  int updates = 0;
  bool busy = false;
};

// Appends the notes page after the base pages, so the entries page stays at index 0 and notes
// follows the base list.
class TwoPagePopup : public HOMJournalPopup {
 public:
  void CreatePages() override {
    HOMJournalPopup::CreatePages();
    // The page is handed the popup's own panel, so its tab and background are found there; the tab
    // test checks that every page reports "journal" as its panel name.
    pages_.push_back(std::make_unique<NotesPage>(this, panel_));
  }
};

// The popup and the touch scroll are made through this options object, so GetJournalPopup yields a
// TwoPagePopup, as the cast to NotesPage in the tab test relies on.
class JournalSysOpt : public hom::HOMSysOpt {
 public:
  HOMJournalPopup* CreateJournalPopup() override { return new TwoPagePopup(); }
  hom::HOMTouchScroll* CreateTouchScroll() override { return new hom::HOMTouchScroll(); }
  // With touch scroll on, Show locks the scroll and Hide unlocks it.
  bool UseTouchScroll() override { return true; }
  // The goals fixture sets this before the popup is first made, so the page list is built with a
  // goals page.
  bool HasGoalsPage() override { return goals; }
  bool goals = false;
};

class HOMJournalPopupTest : public ::testing::Test {
 protected:
  // The base directories are created before the data and panel files are written into them. dir_
  // and cwd_ are members, so the working folder is already switched before this body runs, and the
  // relative paths resolve inside the temp folder.
  HOMJournalPopupTest() {
    std::filesystem::create_directories(dir_.File("infos"));
    std::filesystem::create_directories(dir_.File("ui"));
    dir_.Write("infos/journal.lua", kPopupJournal);
    dir_.Write("ui/journal.ui", kJournalPanel);
    dir_.Write("ui/jl.ui", kLayoutPanel);
    // Loads after the file is written, because it reads infos/journal.lua from the working folder.
    hom::JournalData::Instance().Load();
    for (const char* name : {"a1.png", "a2.png"}) gfx_.AddImage(name, 4, 4);
    // The switch must be on before the first GetJournalPopup call, because with it off that call
    // yields null.
    hom::JournalEnabled = true;
    hom::HOMContent::Register(&hom::FrameworkContent());
    hom::HOMProfileData& data = hom::HOMProfileData::Instance();
    data.Clear();
    // A profile has to exist before GetProfileJournal can return a journal for the tests to fill.
    data.SetProfile(new hom::HOMProfile("p"), -1);
  }

  // The first call makes the popup; later calls return the same pointer, as the first test checks.
  HOMJournalPopup* Popup() { return GetJournalPopup(); }
  // Goes through Popup, so naming a widget also creates the popup if it does not exist yet.
  ui::UIWidget* W(const char* name) { return Popup()->GetPanel()->FindByName(name); }
  static hom::HOMJournal* Journal() { return hom::GetProfileJournal(); }
  // Lets the engine popup manager apply the queued show or hide.
  static void Tick() { gameflow::UIPopupManager::Instance().Tick(0.01f); }
  // Show and Hide only queue requests, so this scans a pending list for the "journal" panel to see
  // the request before Tick applies it.
  static bool Pending(const std::vector<gameflow::UIPopupManager::PopupData>& list) {
    for (const auto& p : list) {
      if (p.name == "journal") return true;
    }
    return false;
  }

  // Members are built in declaration order: fake graphics first, then the temp folder, then the
  // working-folder switch that needs it, then the options.
  graphics_test::FakeGraphics gfx_;
  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  JournalSysOpt options_;
};

// Covers lazy creation, page count, and which layouts survive loading.
TEST_F(HOMJournalPopupTest, MadeOnlyWithTheSwitchOnAndBuildsTheLayoutsItFinds) {
  hom::JournalEnabled = false;
  // With the switch off, nothing is made; the non-null result that follows proves no popup was
  // kept from this call.
  EXPECT_EQ(GetJournalPopup(), nullptr);
  hom::JournalEnabled = true;
  HOMJournalPopup* popup = GetJournalPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetJournalPopup(), popup);
  ASSERT_NE(popup->GetPanel(), nullptr);
  // Two pages: the base entries page plus notes, because the goals switch is off here.
  EXPECT_EQ(popup->GetPages().size(), 2u);

  hom::HOMJournalLayouts& layouts = hom::HOMJournalLayouts::Instance();
  ASSERT_EQ(layouts.GetList().size(), 1u);  // "gone" has no panel file
  EXPECT_EQ(layouts.Find("gone"), nullptr);
  hom::HOMJournalLayout* jl = layouts.Find("jl");
  ASSERT_NE(jl, nullptr);
  // The layout panel hangs under the journal panel's 'layouts' widget, starts hidden, and is not
  // registered with UIManager as a panel of its own.
  EXPECT_EQ(jl->GetPanel()->parent, W("layouts"));
  EXPECT_FALSE(jl->GetPanel()->Visible);
  EXPECT_EQ(ui::UIManager::Instance().FindPanel("jl"), nullptr);
}

TEST_F(HOMJournalPopupTest, ShowingOpensTheEntryPageInPanelWidgetsOrInItsLayout) {
  // Only a is selected, so the popup opens on a's first page; b is held without becoming current.
  Journal()->AddEntry("a", "", true);
  Journal()->AddEntry("b", "", false);
  HOMJournalPopup* popup = Popup();
  popup->Show("", -1);
  EXPECT_TRUE(Pending(gameflow::UIPopupManager::Instance().GetPendingShows()));
  // Entry a was added with an empty list, so both pages were unlocked as new until Show marked
  // them seen.
  EXPECT_EQ(Journal()->GetEntry(0)->CountNewPages(), 0);  // opening marks them seen
  ASSERT_EQ(popup->GetCurrentPage(), popup->GetPages()[0].get());
  EXPECT_TRUE(W("flip_bg")->Visible);
  EXPECT_FALSE(W("show_journal")->Visible);
  EXPECT_FALSE(W("notes_bg")->Visible);
  EXPECT_TRUE(W("show_notes")->Visible);
  EXPECT_EQ(W("title")->GetText(), "A one");
  EXPECT_EQ(W("caption")->GetText(), "cap a");
  // The image widget shows the sprite in its first image slot, here the page's a1.png.
  EXPECT_EQ(W("image")->sprites[W("image")->GetImageSlot(0)].name, "a1.png");
  EXPECT_EQ(W("page_number")->GetText(), "1");
  // Show locks the scroll at once, without waiting for Tick.
  EXPECT_TRUE(hom::GetTouchScroll()->IsLocked());

  // The second page names the layout: the slots take it and the panel's widgets empty.
  W("right_arrow")->FireEvent(ui::kEventLmbRelease);
  // The right arrow moved to a's second page, which is the one that names jl.
  hom::HOMJournalLayout* jl = hom::HOMJournalLayouts::Instance().Find("jl");
  EXPECT_TRUE(jl->GetPanel()->Visible);
  EXPECT_EQ(jl->GetSlot(0)->GetText(), "A two");
  EXPECT_EQ(jl->GetSlot(1)->GetText(), "second body");
  EXPECT_EQ(jl->GetSlot(2)->GetText(), "cap two");
  EXPECT_EQ(jl->GetSlot(3)->sprites[jl->GetSlot(3)->GetImageSlot(0)].name, "a2.png");
  // The content moved into the layout's slots, so the panel's own title widget is emptied.
  EXPECT_EQ(W("title")->GetText(), "");
  EXPECT_EQ(W("page_number")->GetText(), "2");

  // A layout without a panel file: back in the panel's own widgets, every layout hidden.
  W("right_arrow")->FireEvent(ui::kEventLmbRelease);
  // Layout 'gone' was never built, so b's page falls back to the panel widgets and jl is hidden.
  EXPECT_FALSE(jl->GetPanel()->Visible);
  EXPECT_EQ(W("title")->GetText(), "B one");
  EXPECT_EQ(W("body")->GetText(), "b body");
  EXPECT_EQ(W("page_number")->GetText(), "3");
  // Stepping back from b's page 3 lands on a's second page, numbered 2.
  W("left_arrow")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(W("page_number")->GetText(), "2");

  // Hide unlocks the scroll immediately, again without a Tick.
  popup->Hide();
  EXPECT_FALSE(hom::GetTouchScroll()->IsLocked());
}

TEST_F(HOMJournalPopupTest, TabsSwitchPagesAtTheNextUpdateAndShowReturnsToTheFirst) {
  // The list "1" unlocks only page 1 of a.
  Journal()->AddEntry("a", "1", true);
  HOMJournalPopup* popup = Popup();
  popup->Show("", -1);
  // Tick applies the queued show so the panel is visible before its tabs are released.
  Tick();
  ASSERT_TRUE(popup->GetPanel()->Visible);
  HOMJournalPage* entries = popup->GetPages()[0].get();
  auto* notes = static_cast<NotesPage*>(popup->GetPages()[1].get());
  // Every page lives in the popup's own panel.
  for (const auto& page : popup->GetPages()) EXPECT_EQ(page->GetPanelName(), "journal");
  EXPECT_EQ(popup->GetPanelName(), "journal");

  // The shown page's tab released in the same frame does not cancel the switch.
  W("show_notes")->FireEvent(ui::kEventLmbRelease);
  // Releasing the current page's own tab in the same frame leaves the pending notes switch in
  // place.
  W("show_journal")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(popup->GetPendingPage(), notes);
  EXPECT_EQ(popup->GetCurrentPage(), entries);
  // Update applies the pending page, clears it, and updates the new page once.
  popup->Update(0.1f);
  EXPECT_EQ(popup->GetCurrentPage(), notes);
  EXPECT_EQ(popup->GetPendingPage(), nullptr);
  EXPECT_EQ(notes->updates, 1);
  EXPECT_TRUE(W("notes_bg")->Visible);
  EXPECT_FALSE(W("flip_bg")->Visible);

  // A busy page keeps the popup on it until it is done.
  notes->busy = true;
  // Asks to switch back to entries while notes is busy; the following Update leaves notes current.
  W("show_journal")->FireEvent(ui::kEventLmbRelease);
  popup->Update(0.1f);
  EXPECT_EQ(popup->GetCurrentPage(), notes);
  // Cleared so that the later Show can switch pages.
  notes->busy = false;

  // Show returns to the first page at once, without an Update.
  popup->Show("", -1);
  EXPECT_EQ(popup->GetCurrentPage(), entries);
  EXPECT_TRUE(W("flip_bg")->Visible);
  EXPECT_FALSE(W("notes_bg")->Visible);
}

TEST_F(HOMJournalPopupTest, AReleaseOnThePanelClosesItUnlessItIsMoving) {
  Journal()->AddEntry("a", "", true);
  HOMJournalPopup* popup = Popup();
  popup->Show("", -1);
  Tick();
  ui::UIWidget* panel = popup->GetPanel();
  ASSERT_TRUE(panel->Visible);
  // Removes any movers already on the panel, so the only mover present is the one added next.
  panel->ClearMovers();
  // With a fade mover attached, the panel counts as moving, so a release on it queues no hide.
  ui::UIMover::AddXFade(panel, 0.0f, 1.0f, Vec2(1.0f, 0.5f));
  panel->FireEvent(ui::kEventLmbRelease);
  EXPECT_FALSE(Pending(gameflow::UIPopupManager::Instance().GetPendingHides()));
  panel->ClearMovers();
  // With no movers left, the same release queues the hide.
  panel->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(Pending(gameflow::UIPopupManager::Instance().GetPendingHides()));
}

TEST_F(HOMJournalPopupTest, AnEntryAddedWhileTheJournalIsOpenIsShownAtOnce) {
  Journal()->AddEntry("a", "1", true);
  HOMJournalPopup* popup = Popup();
  popup->Show("", -1);
  Tick();
  ASSERT_TRUE(popup->GetPanel()->Visible);
  // Adding a selected entry while the journal is open refreshes the open page to that entry right
  // away.
  Journal()->AddEntry("b", "", true);
  EXPECT_EQ(W("title")->GetText(), "B one");
  // SHOW_JOURNAL opens the journal only for an entry with new pages.
  hom::RegisterJournalActions();
  // Hidden and ticked so the actions below start from a closed journal.
  popup->Hide();
  Tick();
  ASSERT_FALSE(popup->GetPanel()->Visible);
  // The fifth field is the entry and the sixth its page list, as the states after ADD_JOURNAL in
  // the journal tests show. Page 1 of a is already held and seen, so no show is queued.
  hom::ActionInfo again{"again", "SHOW_JOURNAL", "", -1.0f, "a", "1", ""};
  // The unique_ptr owns the created action and destroys it at the end of the statement, after Run.
  std::unique_ptr<hom::HOMAction>(
      hom::HOMActionRegistry::Instance().FindCreator("SHOW_JOURNAL")(nullptr, &again, nullptr))
      ->Run();
  EXPECT_FALSE(Pending(gameflow::UIPopupManager::Instance().GetPendingShows()));
  // Page 2 of a is newly unlocked, so SHOW_JOURNAL queues the show.
  hom::ActionInfo more{"more", "SHOW_JOURNAL", "", -1.0f, "a", "2", ""};
  std::unique_ptr<hom::HOMAction>(
      hom::HOMActionRegistry::Instance().FindCreator("SHOW_JOURNAL")(nullptr, &more, nullptr))
      ->Run();
  EXPECT_TRUE(Pending(gameflow::UIPopupManager::Instance().GetPendingShows()));
}

class HOMGoalsPageTest : public HOMJournalPopupTest {
 protected:
  HOMGoalsPageTest() {
    // Goals data is written and loaded after the base fixture, and before Popup first makes the
    // popup.
    dir_.Write("infos/goals.lua", kPopupGoals);
    hom::GoalData::Instance().Load();
    gfx_.AddImage("ga.png", 4, 4);
    // Set before the popup exists, so CreatePages adds the goals page.
    options_.goals = true;
    store_ = std::make_unique<hom::HOMGameRMS>();
    // SetKeywords in Goals writes to this store, which is installed as the GameRMS instance.
    GameRMS::SetInstance(store_.get());
  }
  // Runs before store_ is destroyed, so the global instance never points at a freed store.
  ~HOMGoalsPageTest() override { GameRMS::SetInstance(nullptr); }

  // The goals page shown through its tab, with the keywords held.
  hom::HOMGoalsPage* Goals(const std::string& keywords) {
    // Keywords are set and the tracker reset before Show, so the goals page is built from these
    // keywords.
    store_->SetKeywords(keywords, false, 0, false);
    hom::GetGoalTracker()->Reset();
    HOMJournalPopup* popup = Popup();
    popup->Show("", -1);
    Tick();
    W("show_goals")->FireEvent(ui::kEventLmbRelease);
    popup->Update(0.1f);
    // The dynamic_cast gives null if the tab release did not make the goals page current, which
    // each test asserts against.
    return dynamic_cast<hom::HOMGoalsPage*>(popup->GetCurrentPage());
  }
  // Skips header rows and converts each row's wide text to UTF-8.
  static std::vector<std::string> Rows(ui::UIListWidget* list) {
    std::vector<std::string> out;
    for (const auto& row : list->rows) {
      if (!row->header) out.push_back(util::WideToUtf8(row->text));
    }
    return out;
  }

  std::unique_ptr<hom::HOMGameRMS> store_;
};

TEST_F(HOMGoalsPageTest, ShowsTheActiveGroupWithItsListedGoalsAndTheHistory) {
  // ka begins A without the excluding kx, and kb completes B; no keyword of g2 is held.
  hom::HOMGoalsPage* page = Goals("ka,kb");
  ASSERT_NE(page, nullptr);
  // Three pages: entries, goals, and the appended notes page.
  EXPECT_EQ(Popup()->GetPages().size(), 3u);
  EXPECT_TRUE(W("goals_bg")->Visible);
  EXPECT_FALSE(W("flip_bg")->Visible);
  ASSERT_NE(page->GetShownGroup(), nullptr);
  EXPECT_EQ(page->GetShownGroup()->Name, "g1");
  EXPECT_EQ(W("goal_title")->GetText(), "g1");
  // A is under way, B done (white); C of the unbegun group is not listed.
  ui::UIListWidget* goals = page->GetGoalList();
  EXPECT_EQ(Rows(goals), (std::vector<std::string>{"A_longdesc", "B_longdesc"}));
  // Row 1 is B, the done goal.
  EXPECT_EQ(goals->GetCell(1, 0)->userData, 1u);
  EXPECT_EQ(goals->GetCell(1, 0)->textColor, 0xFFFFFFFFu);
  // ga.png is the only image among g1's goals.
  EXPECT_EQ(W("goal_image")->sprites[W("goal_image")->GetImageSlot(0)].name, "ga.png");
  // A is not complete, so the group's completion marker stays hidden.
  EXPECT_FALSE(W("goal_complete")->Visible);
  EXPECT_EQ(Rows(page->GetHistoryList()), std::vector<std::string>{"g1"});
  // Only one history row exists, so a non-negative selection on the last row means the first row
  // is selected.
  EXPECT_GE(page->GetHistoryList()->rows.back()->selection, 0);  // the first row is selected
}

TEST_F(HOMGoalsPageTest, ACompleteGroupShowsItsMarkerAndHistoryRowsSelectGroups) {
  // Adding kx and kc to ka and kb settles A and begins g2's C, so both groups appear in the
  // history.
  hom::HOMGoalsPage* page = Goals("ka,kb,kx,kc");
  ASSERT_NE(page, nullptr);
  // Both groups begun; g2 is the last collected and is shown complete.
  EXPECT_EQ(Rows(page->GetHistoryList()), (std::vector<std::string>{"g1", "g2"}));
  // Shows g1 directly; with every goal settled its marker becomes visible.
  page->ShowGroup(hom::GoalData::Instance().Find("g1"));
  EXPECT_TRUE(W("goal_complete")->Visible);

  ui::UIListWidget* history = page->GetHistoryList();
  history->DeselectAll();
  // Selects row 1, g2; the release then makes the page show the selected group.
  history->SetSelected(1, 0, true);
  history->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(page->GetShownGroup()->Name, "g2");
  // g2's list holds only C.
  EXPECT_EQ(Rows(page->GetGoalList()), std::vector<std::string>{"C_longdesc"});
}

}  // namespace
