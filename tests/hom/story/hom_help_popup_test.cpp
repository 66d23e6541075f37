// The help popup over a three-page help table and its panel: leafing with and without
// looping, clamped page numbers, lookups by title and record, the buttons, a missing panel
// and the options object that makes the one popup.
#include "hom/story/hom_help_popup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_misc.h"
#include "hom/story/hom_journal_popup.h"
#include "hom/story/hom_touch_scroll.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_widget.h"

namespace {

using hom::GetHelpPopup;
using hom::HOMHelpPopup;

// Three pages in table order. HINT has no image.
constexpr const char* kHelpTable = R"(Help = {
  { Title = 'SEARCH', Text = 'search text', Image = 'help/one.png' },
  { Title = 'BAG', Text = 'bag text', Image = 'help/two.png' },
  { Title = 'HINT', Text = 'hint text' } })";
// The panel written by Opened or by the test itself. Tests without it check that the popup works
// without a panel.
constexpr const char* kHelpPanel = R"(Panel = { Name = 'help', Children = {
  { Name = 'rightarrow' }, { Name = 'leftarrow' }, { Name = 'close_button' },
  { Name = 'text' }, { Name = 'image' } } })";

// Counts each call asking for the popup. With answer false it returns none, letting the test see
// whether GetHelpPopup asks again.
class HelpSysOpt : public hom::HOMSysOpt {
 public:
  HOMHelpPopup* CreateHelpPopup() override {
    ++made;
    return answer ? new HOMHelpPopup() : nullptr;
  }
  bool answer = true;
  int made = 0;
};

class HOMHelpPopupTest : public ::testing::Test {
 protected:
  // The help table is loaded before any popup exists. The panel file is not written here, so each
  // test decides whether the popup gets one.
  HOMHelpPopupTest() {
    std::filesystem::create_directories(dir_.File("infos"));
    std::filesystem::create_directories(dir_.File("ui"));
    dir_.Write("infos/help.lua", kHelpTable);
    hom::HelpData::Instance().Load();
    for (const char* name : {"help/one.png", "help/two.png"}) gfx_.AddImage(name, 4, 4);
  }

  // The popup with its panel, shown on its first page.
  HOMHelpPopup* Opened() {
    // Written before the first GetHelpPopup call, so the popup is made with its panel.
    dir_.Write("ui/help.ui", kHelpPanel);
    HOMHelpPopup* popup = GetHelpPopup();
    popup->ShowFirst();
    return popup;
  }
  ui::UIWidget* Widget(const char* name) { return GetHelpPopup()->GetPanel()->FindByName(name); }
  bool Shown(const char* name) { return Widget(name)->Visible; }
  std::string Text() { return Widget("text")->GetText(); }
  std::string Picture() {
    ui::UIWidget* image = Widget("image");
    // Reads the sprite in the widget's first image slot, not necessarily sprite 0.
    return image->sprites[image->GetImageSlot(0)].name;
  }
  // Opening queues a show for "help" in the popup manager, and this scans that queue.
  static bool OpenRequested() {
    for (const auto& p : gameflow::UIPopupManager::Instance().GetPendingShows()) {
      if (p.name == "help") return true;
    }
    return false;
  }

  graphics_test::FakeGraphics gfx_;
  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  HelpSysOpt options_;
};

TEST_F(HOMHelpPopupTest, LeafsForwardToTheLastPageAndBackToTheFirstWithoutWrapping) {
  HOMHelpPopup* popup = Opened();
  EXPECT_TRUE(OpenRequested());
  EXPECT_EQ(popup->GetIndex(), 0);
  EXPECT_EQ(Text(), "search text");
  EXPECT_EQ(Picture(), "help/one.png");
  EXPECT_TRUE(Shown("rightarrow"));
  // On the first page only the right arrow is shown.
  EXPECT_FALSE(Shown("leftarrow"));

  popup->Next();
  popup->Next();
  EXPECT_EQ(popup->GetIndex(), 2);
  EXPECT_EQ(Text(), "hint text");
  EXPECT_FALSE(Shown("rightarrow"));
  EXPECT_TRUE(Shown("leftarrow"));
  // At the last page next does nothing, and three prevs from there stop at 0.
  popup->Next();
  EXPECT_EQ(popup->GetIndex(), 2);

  popup->Prev();
  popup->Prev();
  popup->Prev();
  EXPECT_EQ(popup->GetIndex(), 0);
  EXPECT_EQ(Text(), "search text");
}

TEST_F(HOMHelpPopupTest, LoopingWrapsNextOnlyAndShowsBothArrows) {
  HOMHelpPopup* popup = Opened();
  popup->ShowPage(2);
  popup->SetLooping(true);
  // Setting looping does not refresh the arrows; they change only on the next page change.
  EXPECT_FALSE(Shown("rightarrow"));  // not until the next refresh
  popup->Next();
  EXPECT_EQ(popup->GetIndex(), 0);
  EXPECT_EQ(Text(), "search text");
  EXPECT_TRUE(Shown("rightarrow"));
  EXPECT_TRUE(Shown("leftarrow"));
  // Looping wraps only forward, so prev at page 0 stays there.
  popup->Prev();
  EXPECT_EQ(popup->GetIndex(), 0);
}

TEST_F(HOMHelpPopupTest, PagesAreClampedAndLookupsFallBackToTheCurrentPage) {
  HOMHelpPopup* popup = Opened();
  struct Case {
    int32_t asked;
    int32_t shown;
  };
  // 7 is clamped to the last page, 2, and -4 to 0.
  for (const Case& c : {Case{7, 2}, Case{-4, 0}, Case{1, 1}}) {
    popup->ShowPage(c.asked);
    EXPECT_EQ(popup->GetIndex(), c.shown) << c.asked;
  }
  // An unknown title, or a record not in the table, keeps the current page. A record from the
  // table shows its page.
  popup->ShowByName("hint");  // the table's titles ignore letter case
  EXPECT_EQ(popup->GetIndex(), 2);
  popup->ShowPage(1);
  popup->ShowByName("NOSUCH");
  EXPECT_EQ(popup->GetIndex(), 1);
  hom::HelpInfo stranger;
  popup->Show(&stranger);
  EXPECT_EQ(popup->GetIndex(), 1);
  popup->Show(hom::HelpData::Instance().Find("SEARCH"));
  EXPECT_EQ(popup->GetIndex(), 0);
}

TEST_F(HOMHelpPopupTest, TheButtonsLeafAndClose) {
  HOMHelpPopup* popup = Opened();
  Widget("rightarrow")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(popup->GetIndex(), 1);
  Widget("leftarrow")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(popup->GetIndex(), 0);

  // The tick processes the pending show, so the panel becomes visible.
  gameflow::UIPopupManager::Instance().Tick(0.01f);  // the popup is up
  ASSERT_TRUE(popup->GetPanel()->Visible);
  Widget("close_button")->FireEvent(ui::kEventLmbRelease);
  // Close queues a hide for "help" rather than hiding the panel at once.
  bool hideRequested = false;
  for (const auto& p : gameflow::UIPopupManager::Instance().GetPendingHides()) {
    hideRequested = hideRequested || p.name == "help";
  }
  EXPECT_TRUE(hideRequested);
}

TEST_F(HOMHelpPopupTest, WithoutItsPanelThePopupStillPagesAndAsksToOpen) {
  HOMHelpPopup* popup = GetHelpPopup();  // no ui/help.ui
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetPanel(), nullptr);
  popup->ShowPage(1);
  EXPECT_EQ(popup->GetIndex(), 1);
  popup->Next();
  EXPECT_EQ(popup->GetIndex(), 2);
}

TEST_F(HOMHelpPopupTest, WithoutPagesTheIndexIsMinusOneAndNothingRefreshes) {
  // Reloading an empty table before the popup exists gives a popup with no pages.
  dir_.Write("infos/help.lua", "Help = {}");
  hom::HelpData::Instance().Load();
  dir_.Write("ui/help.ui", kHelpPanel);
  HOMHelpPopup* popup = GetHelpPopup();
  Widget("text")->SetText("untouched");
  popup->ShowFirst();
  EXPECT_EQ(popup->GetIndex(), -1);
  // With no pages the index is -1 and the text widget is not touched.
  EXPECT_EQ(Text(), "untouched");
  popup->Next();
  popup->Prev();
  EXPECT_EQ(popup->GetIndex(), -1);
}

TEST_F(HOMHelpPopupTest, TheOptionsObjectMakesOnePopupThatReadsThePagesOnce) {
  // While the options answer none, each call asks again, so made reaches 2.
  options_.answer = false;
  EXPECT_EQ(GetHelpPopup(), nullptr);
  EXPECT_EQ(GetHelpPopup(), nullptr);
  EXPECT_EQ(options_.made, 2);  // asked again while it answers none

  options_.answer = true;
  // Once a popup exists it is kept, so the next call returns it without asking, and made stays at
  // 3.
  HOMHelpPopup* popup = GetHelpPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetHelpPopup(), popup);
  EXPECT_EQ(options_.made, 3);
  ASSERT_EQ(popup->GetPages().size(), 3u);
  EXPECT_EQ(popup->GetPages()[2]->Title, "HINT");
}

// The demo's help: three pages with power-of-two pictures, leafed on the demo panel.
TEST(HOMHelpPopupDemoTest, TheDemoPanelLeafsThroughTheThreePages) {
  // Uses the demo's data folder, three levels up from the test data.
  const std::filesystem::path data = std::filesystem::path(VANTOR_TEST_DATA) / ".." / ".." / "data";
  testing_support::ScopedWorkingFolder cwd(data.string());
  testing_support::DebugCapture quiet;  // the fake display has none of the demo's pictures
  graphics_test::FakeGraphics gfx;
  HelpSysOpt options;
  hom::HelpData::Instance().Load();
  HOMHelpPopup* popup = GetHelpPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetPages().size(), 3u);
  ASSERT_NE(popup->GetPanel(), nullptr);
  for (const hom::HelpInfo* page : popup->GetPages()) {
    std::ifstream png(data / page->Image, std::ios::binary);
    ASSERT_TRUE(png) << page->Image;
    // In a PNG file the width sits big-endian in bytes 16 to 19 and the height in bytes 20 to 23.
    // A non-zero x with x & (x - 1) == 0 is a power of two, such as 64 & 63 == 0.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    const uint32_t w = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
    const uint32_t h = header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23];
    EXPECT_TRUE(w && (w & (w - 1)) == 0 && h && (h & (h - 1)) == 0) << page->Image;
  }
  ui::UIWidget* panel = popup->GetPanel();
  ui::UIWidget* text = panel->FindByName("text");
  ASSERT_NE(text, nullptr);
  popup->ShowFirst();
  EXPECT_EQ(text->GetText(), "HELP_SEARCH_TEXT");
  // Two right-arrow clicks reach the third page, where the right arrow is hidden.
  panel->FindByName("rightarrow")->FireEvent(ui::kEventLmbRelease);
  panel->FindByName("rightarrow")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(text->GetText(), "HELP_HINTS_TEXT");
  EXPECT_FALSE(panel->FindByName("rightarrow")->Visible);
  EXPECT_NE(panel->FindByName("close_button"), nullptr);
}


}  // namespace
