// Dialog panel presenters: which kind a name makes, what the default one shows and hides, and
// how "slide_down" holds the text back and moves the panel in and out.
#include "cutscene/dialog_presenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

#include "cutscene/dialog_data.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_widget.h"

namespace {

using cutscene::DialogDataSet;
using cutscene::DialogPresenter;
using cutscene::DialogPresenterFactory;
using cutscene::DialogPresenterSlideDown;

// Fixture that builds a panel widget tree (panel, then bubble and options, then option1 inside
// options, then label inside option1) inside a temporary working folder. dir_ is declared before
// cwd_, so the folder exists before the working folder switches to it.
class DialogPresenterTest : public ::testing::Test {
 protected:
  DialogPresenterTest() : cwd_(dir_.path()), panel_(nullptr, "panel") {
    std::filesystem::create_directories(dir_.File("dialog"));
    dir_.Write("dialog/dialog_data.lua", "DialogData = {}");
    dir_.Write("dialog/dialog_scene.lua", "DialogScene = {}");
    // The dialog data singleton is reset here, so flags such as DisableUIHide or HideOptions that
    // an earlier test set on the singleton do not leak into this test.
    DialogDataSet::ResetInstance();
    text_ = Child(&panel_, "bubble");
    options_ = Child(&panel_, "options");
    option_ = Child(options_, "option1");
    label_ = Child(option_, "label");
  }

  static ui::UIWidget* Child(ui::UIWidget* parent, const std::string& name) {
    auto* child = new ui::UIWidget(parent, name);
    parent->AddChild(child);
    return child;
  }
  // Create is given a null second argument and its result is used without a check. The
  // unknown-name test depends on the factory returning a presenter for every name.
  std::unique_ptr<DialogPresenter> Make(const std::string& kind) {
    std::unique_ptr<DialogPresenter> presenter =
        DialogPresenterFactory::Instance().Create(kind, nullptr);
    presenter->Init(&panel_, text_, options_);
    return presenter;
  }
  // Runs the panel's queued moves to their end.
  void RunMoves() {
    // The 100-tick cap (5 seconds at 0.05 per tick) keeps a mover that never finishes from hanging
    // the test.
    for (int i = 0; i < 100 && panel_.HasMovers(); ++i) panel_.Tick(0.05f);
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  ui::UIWidget panel_;
  ui::UIWidget* text_ = nullptr;
  ui::UIWidget* options_ = nullptr;
  ui::UIWidget* option_ = nullptr;
  ui::UIWidget* label_ = nullptr;
};

TEST_F(DialogPresenterTest, UnknownOrEmptyNamesGiveTheDefaultKind) {
  for (const char* name : {"", "no_such_kind", "DEFAULT"}) {
    std::unique_ptr<DialogPresenter> presenter = Make(name);
    // typeid on a reference to a polymorphic object yields its dynamic type, so the check fails if
    // any subclass comes back.
    const DialogPresenter& made = *presenter;
    EXPECT_EQ(typeid(made), typeid(DialogPresenter)) << name;
  }
  // "Slide_Down" still gives the slide-down kind, so that name matches regardless of case.
  // "DEFAULT" also gives the base kind, just as an unknown name would.
  EXPECT_NE(dynamic_cast<DialogPresenterSlideDown*>(Make("Slide_Down").get()), nullptr);
}

// Each row is DisableUIHide, ready, then the expected visibility of the panel and of both bubbles.
// Not ready hides the whole panel normally, but only the bubbles when DisableUIHide is set.
TEST_F(DialogPresenterTest, DefaultHidesThePanelOrOnlyTheBubblesWhileCharactersMove) {
  struct Case {
    bool disableHide;
    bool ready;
    bool panel, bubbles;
  };
  for (const Case& c : {Case{false, false, false, true}, Case{false, true, true, true},
                        Case{true, false, true, false}, Case{true, true, true, true}}) {
    DialogDataSet::Instance().DisableUIHide = c.disableHide;
    // The panel starts at the opposite of the expected state, so the check proves that SetReady
    // set it.
    panel_.SetVisible(!c.panel);
    text_->SetVisible(true);
    options_->SetVisible(true);
    std::unique_ptr<DialogPresenter> presenter = Make("default");
    presenter->SetReady(c.ready);
    EXPECT_EQ(panel_.Visible, c.panel) << c.disableHide << c.ready;
    EXPECT_EQ(text_->Visible, c.bubbles) << c.disableHide << c.ready;
    EXPECT_EQ(options_->Visible, c.bubbles) << c.disableHide << c.ready;
    presenter->OnDialogEnd();
    EXPECT_FALSE(panel_.Visible);
  }
}

TEST_F(DialogPresenterTest, DefaultPutsTextsIntoTheirWidgetsAndKeepsUnusedOptions) {
  std::unique_ptr<DialogPresenter> presenter = Make("default");
  // A null target widget sends the text to the bubble. A non-null target gets the text itself.
  presenter->SetText("bubble words", nullptr);
  EXPECT_EQ(text_->GetText(), "bubble words");
  presenter->SetText("inner", label_);
  EXPECT_EQ(label_->GetText(), "inner");

  option_->SetVisible(false);
  // A used option is shown and its text goes into the label, or into the option widget itself when
  // the label is null.
  presenter->SetOption(option_, true, label_, "Yes");
  EXPECT_TRUE(option_->Visible);
  EXPECT_EQ(label_->GetText(), "Yes");
  presenter->SetOption(option_, true, nullptr, "Bare");
  EXPECT_EQ(option_->GetText(), "Bare");
  // Unused without HideOptions: still shown with its old text.
  presenter->SetOption(option_, false, label_, "");
  EXPECT_TRUE(option_->Visible);
  EXPECT_EQ(label_->GetText(), "Yes");
  // HideOptions lives on the singleton, so it stays set until the next fixture resets it.
  DialogDataSet::Instance().HideOptions = true;
  presenter->SetOption(option_, false, label_, "");
  EXPECT_FALSE(option_->Visible);
}

TEST_F(DialogPresenterTest, SlideDownShowsTheTextAsThePanelSlidesIn) {
  std::unique_ptr<DialogPresenter> presenter = Make("slide_down");
  // Make alone places the slide-down panel at y 1.0, before any text or Refresh.
  EXPECT_FLOAT_EQ(panel_.position.y, 1.0f);  // waits below the screen
  presenter->SetText("Hello", nullptr);
  EXPECT_EQ(text_->GetText(), "");
  // Not refreshed yet: no slide, but the panel is kept shown.
  presenter->SetReady(false);
  EXPECT_FALSE(panel_.HasMovers());
  EXPECT_TRUE(panel_.Visible);

  presenter->Refresh();
  // Refresh must come before SetReady(true). Only then are the slide moves queued and the held
  // text released into the bubble.
  presenter->SetReady(true);
  EXPECT_TRUE(panel_.HasMovers());
  EXPECT_EQ(text_->GetText(), "Hello");
  // Past the rest by 0.01 after the first move, then settled.
  for (int i = 0; i < 100 && panel_.movers.size() == 2; ++i) panel_.Tick(0.05f);
  EXPECT_NEAR(panel_.position.y, -0.01f, 1e-4f);
  RunMoves();
  EXPECT_NEAR(panel_.position.y, 0.0f, 1e-5f);

  // Chosen: out the same way, back below the screen.
  presenter->OnOptionChosen(option_, label_);
  RunMoves();
  EXPECT_NEAR(panel_.position.y, 1.0f, 1e-5f);
}

TEST_F(DialogPresenterTest, SlideDownWaitsForRunningMovesBeforeSlidingIn) {
  std::unique_ptr<DialogPresenter> presenter = Make("slide_down");
  presenter->Refresh();
  presenter->SetReady(true);
  // Choosing an option queues the slide out, which is still running during the following calls.
  presenter->OnOptionChosen(nullptr, nullptr);  // sliding out
  presenter->SetText("Next", nullptr);
  presenter->Refresh();
  presenter->SetReady(true);
  EXPECT_EQ(text_->GetText(), "");  // still moving out
  RunMoves();
  EXPECT_NEAR(panel_.position.y, 1.0f, 1e-5f);
  // A second SetReady(true), after the outgoing moves are done, is what finally shows the text and
  // starts the slide in.
  presenter->SetReady(true);
  EXPECT_EQ(text_->GetText(), "Next");
  RunMoves();
  EXPECT_NEAR(panel_.position.y, 0.0f, 1e-5f);
}

}  // namespace
