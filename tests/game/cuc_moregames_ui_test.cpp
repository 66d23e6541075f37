// The more-games popup: reading the links file into the buttons, and opening only web
// addresses, as one argument of the desktop's opener.
#include "game/shop/cuc_moregames_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "platform/win32/shell.h"
#include "script/script_runtime.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_widget.h"

namespace {

// The fixture makes a temp directory the working folder and builds a root "moregames" widget with
// two buttons. It also installs a program starter that records each argument list instead of
// launching anything.
class MoregamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Load writes the links file under distro relative to the working folder, so that folder is
    // made first.
    std::filesystem::create_directories(dir_.File("distro"));
    // With a 1024x768 screen, pixel Pos and Size become fractions of the screen: Pos {512, 384}
    // gives 0.5, 0.5 and Size {256, 192} gives 0.25, 0.25.
    SetScreenMetrics(1024, 768);
    root_ = std::make_unique<ui::UIWidget>(nullptr, "moregames");
    // Only these two buttons take links, so a file with three usable links keeps just two entries.
    for (const char* name : {"moregame1", "moregame2"}) {
      auto* button = new ui::UIWidget(root_.get(), name);
      root_->AddChild(button);
    }
    // started_ is static and outlives each test, so it is cleared here before the new starter
    // appends to it.
    static std::vector<std::vector<std::string>>* started = &started_;
    started->clear();
    platform::SetProgramStarter([](const std::vector<std::string>& args) {
      started->push_back(args);
      // Answering true reports the program as started; the last test swaps in a starter that
      // answers false.
      return true;
    });
  }
  // Each call rewrites the file and reruns SetupPanel on the same popup, so the loop tests reload
  // one popup per case.
  void Load(const std::string& script) {
    dir_.Write("distro/moregames.lua", script);
    popup_.SetupPanel(root_.get());
  }

  testing_support::TempDir dir_;
  // Declared after dir_, so the directory exists before it becomes the working folder; members are
  // destroyed in reverse, so the working folder is restored before dir_ goes.
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  std::unique_ptr<ui::UIWidget> root_;
  CucMoregamesUI popup_;
  static inline std::vector<std::vector<std::string>> started_;
};

// The string entry takes no button, pic2 fills the second button without an address, and pic3 is
// left over.
TEST_F(MoregamesTest, LinksFillTheButtonsInOrderSkippingNonTables) {
  Load("URLs = { 'not a table',"
       " { Image = 'pic1', URL = 'https://a.example/', Pos = { 512, 384 }, Size = { 256, 192 } },"
       " { Image = 'pic2' },"
       " { Image = 'pic3', URL = 'https://c.example/' } }");
  const std::vector<CucMoregamesUI::Entry>& entries = popup_.GetEntries();
  ASSERT_EQ(entries.size(), 2u);  // a third link finds no button
  EXPECT_EQ(entries[0].Image, "pic1");
  EXPECT_FLOAT_EQ(entries[0].Pos.x, 0.5f);
  EXPECT_FLOAT_EQ(entries[0].Pos.y, 0.5f);
  EXPECT_FLOAT_EQ(entries[0].Size.x, 0.25f);
  EXPECT_FLOAT_EQ(entries[0].Size.y, 0.25f);
  EXPECT_EQ(entries[1].Image, "pic2");
  EXPECT_TRUE(entries[1].URL.empty());
  EXPECT_TRUE(MoreGamesAvailable);
  // A button without an address stays hidden.
  popup_.Prepare(false, false);
  EXPECT_TRUE(entries[0].widget->Visible);
  EXPECT_FALSE(entries[1].widget->Visible);
  EXPECT_FALSE(entries[1].widget->Active);
}

// The scripts are a broken script, a non-table URLs and a table whose only link has no address.
// The flag is set to true before each so that a false left over from the last case cannot pass.
TEST_F(MoregamesTest, AMissingOrBrokenFileLeavesNoLinks) {
  for (const char* script : {"URLs = ", "URLs = 3", "URLs = { { Image = 'p' } }"}) {
    MoreGamesAvailable = true;
    Load(script);
    EXPECT_FALSE(MoreGamesAvailable) << script;
  }
}

// Only an http or https scheme, in any letter case, with a host is opened. Other schemes, a
// leading dash, a space or a newline inside, and a bare scheme are refused.
TEST_F(MoregamesTest, OnlyWebAddressesAreOpenedAsOneArgument) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://a.example/x?y=1&z=2", true},
      {"HTTP://a.example/", true},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"https://a.example/ --x", false},
      {"https://a.example/\nrm", false},
      {"javascript:alert(1)", false},
      {"https://", false},
  };
  for (const Case& c : cases) {
    started_.clear();
    // Lua long brackets keep the address as written, newline included, with no quoting.
    Load(std::string("URLs = { { Image = 'p', URL = [[") + c.url + "]] } }");
    popup_.Prepare(false, false);  // as each showing does
    // Event code 14 is the one that follows the link; code 5 at the end opens nothing.
    popup_.OnLink(14, popup_.GetEntries()[0].widget);
    EXPECT_EQ(!started_.empty(), c.opened) << c.url;
    // IsLinkOpened must agree with whether the starter was reached.
    EXPECT_EQ(popup_.IsLinkOpened(), c.opened) << c.url;
    if (c.opened) {
      // The address is the opener's second argument on its own, never split or joined into a
      // command line.
      EXPECT_EQ(started_[0], (std::vector<std::string>{"xdg-open", c.url}));
    }
  }
  // Other events open nothing.
  started_.clear();
  popup_.OnLink(5, popup_.GetEntries()[0].widget);
  EXPECT_TRUE(started_.empty());
}

// A starter that answers false means the link does not count as opened, though the address passed
// every check.
TEST_F(MoregamesTest, AnAddressNoProgramTookIsNotReportedAsOpened) {
  platform::SetProgramStarter([](const std::vector<std::string>&) { return false; });
  Load("URLs = { { Image = 'p', URL = 'https://a.example/' } }");
  popup_.Prepare(false, false);
  popup_.OnLink(14, popup_.GetEntries()[0].widget);
  EXPECT_FALSE(popup_.IsLinkOpened());
}

}  // namespace
