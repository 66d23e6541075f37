// The dialog scene player: who enters, slides and leaves between scenes, when options may be
// chosen and what they do, the panel's widgets, and the bubble growing with its text.
#include "cutscene/dialog_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "cutscene/cutscene_object.h"
#include "cutscene/dialog_data.h"
#include "cutscene/dialog_presenter.h"
#include "cutscene/ui_panel_anim.h"
#include "graphics/font.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/font_manager.h"
#include "ui/ui_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using cutscene::DialogActor;
using cutscene::DialogDataSet;
using cutscene::DialogScenePlayer;

// Every glyph 10 by 20 pixels, so a text's wrapped height is easy to count.
class DialogTestFont : public Font {
 public:
  DialogTestFont() : Font("DialogTestFont") {
    height_ = 20;
    for (char16_t c = u' '; c < 0x7F; ++c) {
      auto glyph = std::make_unique<GlyphData>();
      glyph->code = c;
      glyph->width = 10;
      glyph->height = 20;
      glyphs_.AddKey(c, std::move(glyph));
    }
  }
  void DrawTextW(const std::u16string&, const Vec2&, const Vec2&, uint32_t, uint32_t,
                 uint32_t) override {}
  void BindAtlas(bool) override {}
};

// The bubble (which also holds the options) stands inside a frame, so a widget put back
// relative to its parent instead of on the screen lands in the wrong place.
const char* const kDialogPanel = R"(Panel = { Name = "dlg", Size = { 1, 1 }, Children = {
  { Name = "frame", Pos = { 0.1, 0.5 }, Size = { 0.8, 0.4 }, Children = {
    { Name = "bubble", Pos = { 0.1, 0.05 }, Size = { 0.2, 0.05 }, Children = {
      { Name = "bubble_text", Pos = { 0, 0 }, Size = { 0.2, 0.05 }, Font = "DialogTestFont" },
      { Name = "opt1", Pos = { 0, 0.1 }, Size = { 0.2, 0.04 },
        Children = { { Name = "opt1_label", Size = { 0.2, 0.04 } } } },
      { Name = "opt2", Pos = { 0, 0.15 }, Size = { 0.2, 0.04 } },
      { Name = "opt3", Pos = { 0, 0.2 }, Size = { 0.2, 0.04 } } } },
    { Name = "choices", Type = "List", Pos = { 0.4, 0 }, Size = { 0.3, 0.3 } } } } } })";

const char* const kDialogSettings = R"(DialogData = {
  Panel = "dlg", TextBubble = "bubble", OptionWidget = "opt", OptionC = 3, SlotC = 3,
  Slot1 = { 0.2, 0.9 }, Slot2 = { 0.5, 0.9 }, Slot3 = { 0.8, 0.9 }, HideOptions = true })";

const char* const kDialogScenes = R"(DialogScene = {
  { Name = "Meet", Slot1 = "ann", Slot2 = "bob", TextBubble = "Hello",
    OptionText1 = "on", OptionAction1 = "Swap",
    OptionText2 = "coin", OptionAction2 = "GIVE[action], Swap, x[sound], LOG[action]",
    OptionText3 = "bye", OptionAction3 = "_END" },
  { Name = "Swap", Slot1 = "ann", Slot2 = "cat", Slot3 = "bob", Priority2 = -1,
    TextBubble = "Moved" },
  { Name = "Alone", Slot2 = "ann", TextBubble = "Only ann",
    OptionText1 = "both", OptionAction1 = "Meet, Swap", OptionText2 = "nowhere",
    OptionAction2 = "Nowhere, GIVE[action]", OptionText3 = "second",
    OptionAction3 = "Nowhere, Swap" },
  { Name = "Empty", TextBubble = "nobody" },
})";

// bob leaves Swap by fading; ann's leave kind does not exist.
const char* const kDialogAnims = R"(DialogAnim = {
  { Name = "bob", Scene = "Alone", Leave = "fadeout" },
  { Name = "cat", Enter = "fadein" },
  { Name = "dan", Leave = "vanish" },
})";

std::vector<std::string>* g_dialogActions = nullptr;

void RecordDialogAction(const std::string& action, void* user) {
  if (g_dialogActions && user == g_dialogActions) g_dialogActions->push_back(action);
}

class DialogPlayerTest : public ::testing::Test {
 protected:
  DialogPlayerTest() : cwd_(dir_.path()) {
    SetScreenMetrics(1000, 500);
    FontManager::Instance().Add("DialogTestFont", std::make_unique<DialogTestFont>());
    std::filesystem::create_directories(dir_.File("dialog"));
    std::filesystem::create_directories(dir_.File("ui"));
    dir_.Write("ui/dlg.ui", kDialogPanel);
    dir_.Write("dialog/dialog_data.lua", kDialogSettings);
    dir_.Write("dialog/dialog_scene.lua", kDialogScenes);
    dir_.Write("dialog/dialog_anim.lua", kDialogAnims);
    DialogDataSet::ResetInstance();
    cutscene::DialogAnimSet::ResetInstance();
    g_dialogActions = &actions_;
  }
  ~DialogPlayerTest() override {
    g_dialogActions = nullptr;
    player_.reset();
    FontManager::Instance().Remove("DialogTestFont");
    SetScreenMetrics(800, 600);
  }

  // The previous player goes first: it gives the widgets back before the next takes them.
  DialogScenePlayer& Make() {
    player_.reset();
    player_ = std::make_unique<DialogScenePlayer>();
    player_->actionCallback = &RecordDialogAction;
    player_->actionUser = &actions_;
    return *player_;
  }
  ui::UIWidget* Widget(const std::string& name) {
    return ui::UIManager::Instance().FindWidget(name);
  }
  DialogActor* Actor(const std::string& name) {
    for (const auto& actor : player_->GetActors()) {
      if (actor->name == name) return actor.get();
    }
    return nullptr;
  }
  template <typename Kind>
  bool Runs(const std::string& name) {
    DialogActor* actor = Actor(name);
    return actor && dynamic_cast<Kind*>(actor->animation.get()) != nullptr;
  }
  // Long enough for every stage animation to end.
  void Settle() {
    for (int i = 0; i < 4; ++i) player_->Update(0.6f);
  }
  void Click(const std::string& widget) { Widget(widget)->FireEvent(ui::kEventLmbRelease); }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  std::vector<std::string> actions_;
  std::unique_ptr<DialogScenePlayer> player_;
};

TEST_F(DialogPlayerTest, NextSceneKeepsSlidesLeavesAndEntersCharacters) {
  DialogScenePlayer& player = Make();
  ASSERT_NE(player.panel, nullptr);
  EXPECT_FALSE(player.panel->Visible);
  player.StartScene("meet", false);
  EXPECT_TRUE(Runs<cutscene::UIPanelAnimationEnter>("ann"));
  EXPECT_TRUE(Runs<cutscene::UIPanelAnimationEnter>("bob"));
  // The panel shows only once nobody moves.
  player.Update(0.1f);
  EXPECT_FALSE(player.panel->Visible);
  Settle();
  EXPECT_TRUE(player.panel->Visible);
  EXPECT_EQ(Actor("ann")->animation, nullptr);
  // A frame time above the animation's length ends it in one step, on the slot.
  EXPECT_NEAR(Actor("bob")->position.x + Actor("bob")->visual->size.x / 2.0f, 0.5f, 1e-5f);
  EXPECT_EQ(Actor("bob")->flipped, 1);  // came in from the right

  Click("opt1");
  // ann keeps her slot and gets nothing; bob moves to slot 3; cat is new with her own kind.
  EXPECT_EQ(Actor("ann")->animation, nullptr);
  EXPECT_TRUE(Runs<cutscene::UIPanelAnimationSlide>("bob"));
  EXPECT_TRUE(Runs<cutscene::UIPanelAnimationFade>("cat"));
  EXPECT_EQ(Actor("bob")->slotIndex, 2);
  // Drawn by priority: cat (-1) first.
  EXPECT_EQ(player.GetActors().front()->name, "cat");
  EXPECT_EQ(Widget("bubble_text")->GetText(), "Moved");
  player.Update(0.1f);
  EXPECT_FALSE(player.panel->Visible);

  // A scene started while one plays waits for the stage to empty.
  Settle();
  player.StartScene("Alone", false);
  EXPECT_EQ(player.pendingScene, DialogDataSet::Instance().Find("Alone"));
  EXPECT_EQ(Widget("bubble_text")->GetText(), "Moved");
  player.EndScene();
  EXPECT_TRUE(Runs<cutscene::UIPanelAnimationExit>("bob"));  // the default entry, not Alone's
  Settle();
  EXPECT_EQ(player.currentScene, DialogDataSet::Instance().Find("Alone"));
  EXPECT_EQ(player.pendingScene, nullptr);
  ASSERT_EQ(player.GetActors().size(), 1u);
  EXPECT_EQ(Actor("ann")->slotIndex, 1);

  // Immediate: ann stays on stage (sliding back), bob comes in, nothing is pending.
  player.StartScene("Meet", true);
  EXPECT_TRUE(Runs<cutscene::UIPanelAnimationSlide>("ann"));
  EXPECT_TRUE(Runs<cutscene::UIPanelAnimationEnter>("bob"));
}

TEST_F(DialogPlayerTest, LeavingUsesTheKindForTheNextSceneAndAlwaysEnds) {
  DialogScenePlayer& player = Make();
  player.StartScene("Meet", false);
  Settle();
  player.StartScene("Alone", true);
  // bob is missing from Alone and leaves with Alone's kind for him.
  auto* fade = dynamic_cast<cutscene::UIPanelAnimationFade*>(Actor("bob")->animation.get());
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->IsFadeOut());
  Settle();
  EXPECT_EQ(Actor("bob"), nullptr);

  // A leave kind that cannot be made: the actor is gone at once and the dialog still ends.
  Actor("ann")->name = "dan";
  player.EndScene();
  EXPECT_EQ(player.GetActors().front()->gone, 1);
  player.Update(0.01f);
  EXPECT_TRUE(player.IsEmpty());
  EXPECT_TRUE(player.IsIdle());
  EXPECT_FALSE(player.panel->Visible);

  // A scene without characters ends at the next update.
  player.StartScene("Empty", false);
  EXPECT_FALSE(player.IsIdle());
  player.Update(0.01f);
  EXPECT_TRUE(player.IsIdle());

  testing_support::DebugCapture log;
  player.StartScene("missing", false);
  EXPECT_NE(log.text().find("Unable to start dialog scene missing !!!"), std::string::npos);
  EXPECT_TRUE(player.IsIdle());
}

// Escape's dismissal: nothing while characters still walk in; then everyone walks out (a
// scene waiting for the stage is dropped) and the dialog ends; a second call while they
// leave starts nothing again, and an idle player has nothing to dismiss.
TEST_F(DialogPlayerTest, DismissWaitsForTheStageThenEndsTheDialog) {
  DialogScenePlayer& player = Make();
  EXPECT_FALSE(player.Dismiss());
  player.StartScene("Meet", false);
  EXPECT_TRUE(player.Dismiss());
  EXPECT_TRUE(Runs<cutscene::UIPanelAnimationEnter>("ann"));
  Settle();
  player.StartScene("Alone", false);
  ASSERT_NE(player.pendingScene, nullptr);
  EXPECT_TRUE(player.Dismiss());
  EXPECT_EQ(player.pendingScene, nullptr);
  EXPECT_TRUE(Runs<cutscene::UIPanelAnimationExit>("bob"));
  const cutscene::UIPanelAnimation* leaving = Actor("bob")->animation.get();
  player.Update(0.1f);
  EXPECT_TRUE(player.Dismiss());
  EXPECT_EQ(Actor("bob")->animation.get(), leaving);
  Settle();
  EXPECT_TRUE(player.IsIdle());
  EXPECT_TRUE(player.IsEmpty());
  EXPECT_FALSE(player.panel->Visible);
  EXPECT_FALSE(player.Dismiss());
}

TEST_F(DialogPlayerTest, OptionsWaitForTheStageAndRunTheirTokens) {
  DialogScenePlayer& player = Make();
  player.StartScene("Meet", false);
  EXPECT_EQ(Widget("opt1_label")->GetText(), "on");
  EXPECT_EQ(Widget("opt2")->GetText(), "coin");
  // Clicked while the characters walk in: nothing happens.
  Click("opt2");
  EXPECT_TRUE(actions_.empty());
  EXPECT_EQ(player.currentScene->Name, "Meet");
  Settle();

  // Action tokens go to the callback in order; other kinds are ignored; the scene follows.
  Click("opt2");
  EXPECT_EQ(actions_, (std::vector<std::string>{"GIVE", "LOG"}));
  EXPECT_EQ(player.currentScene->Name, "Swap");
  // Swap has no options: option 1 says CLOSE, the others hide.
  EXPECT_EQ(Widget("opt1_label")->GetText(), "CLOSE");
  EXPECT_TRUE(Widget("opt1")->Visible);
  EXPECT_FALSE(Widget("opt2")->Visible);
  EXPECT_FALSE(Widget("opt3")->Visible);
  Settle();
  Click("opt2");  // hidden and without a handler
  Click("opt1");
  for (const auto& actor : player.GetActors()) {
    EXPECT_NE(dynamic_cast<cutscene::UIPanelAnimationExit*>(actor->animation.get()), nullptr)
        << actor->name;
  }
  Settle();
  EXPECT_TRUE(player.IsIdle() && player.IsEmpty());
}

TEST_F(DialogPlayerTest, OptionActionsFindOneSceneAndWarnOtherwise) {
  struct Case {
    int32_t option;
    const char* scene;  // where the dialog is afterwards
    bool multiple;      // the second-scene warning
    bool none;          // the no-scene warning
    size_t actions;     // handed to the callback
  };
  for (const Case& c : {Case{0, "Meet", true, false, 0}, Case{1, "Alone", false, true, 1},
                        Case{2, "Swap", false, false, 0}}) {
    DialogScenePlayer& player = Make();
    player.StartScene("Alone", false);
    Settle();
    actions_.clear();
    testing_support::DebugCapture log;
    player.ChooseOption(c.option);
    EXPECT_EQ(player.currentScene->Name, c.scene) << c.option;
    EXPECT_EQ(log.text().find("Multiple instances of 'scene'") != std::string::npos, c.multiple);
    EXPECT_EQ(log.text().find("did not result in any new scene") != std::string::npos, c.none);
    EXPECT_EQ(actions_.size(), c.actions);
  }
}

TEST_F(DialogPlayerTest, ClickAnywhereChoosesOnlyASingleOption) {
  DialogDataSet::Instance().ClickAnywhere = true;
  DialogScenePlayer& player = Make();
  player.StartScene("Meet", false);
  Settle();
  Click("dlg");  // three options
  EXPECT_EQ(player.currentScene->Name, "Meet");
  player.StartScene("Swap", true);
  Settle();
  Click("dlg");  // none, so option 1: the end
  Settle();
  EXPECT_TRUE(player.IsIdle() && player.IsEmpty());

  // Without the setting the panel takes no clicks, even after a player that set it.
  DialogDataSet::Instance().ClickAnywhere = false;
  Make().StartScene("Swap", false);
  Settle();
  Click("dlg");
  EXPECT_FALSE(player_->IsIdle());
}

TEST_F(DialogPlayerTest, BubbleGrowsWithItsTextAndEverythingGoesBackAfterwards) {
  DialogDataSet::Instance().ResizeBubble = true;
  DialogScenePlayer& player = Make();
  ui::UIWidget* option = nullptr;
  {
    ui::UIWidget* bubble = player.textBubble;
    option = player.optionWidgets[1];
    ASSERT_NE(option, nullptr);
    // One line of 20 pixels fits the bubble: nothing grows.
    player.StartScene("Meet", false);
    EXPECT_NEAR(bubble->size.y, 0.05f, 1e-5f);
    EXPECT_NEAR(option->position.y, 0.7f, 1e-5f);
    // Three lines of two 70-pixel words: 0.12 + 0.01 high, 0.08 more than the bubble.
    std::string text = "wwwwwww";
    for (int i = 0; i < 5; ++i) text += " wwwwwww";
    const_cast<cutscene::DialogScene*>(DialogDataSet::Instance().Find("Swap"))->TextBubble = text;
    player.StartScene("Swap", true);
    EXPECT_NEAR(player.bubbleText->size.y, 0.13f, 1e-4f);
    EXPECT_NEAR(bubble->size.y, 0.13f, 1e-4f);
    EXPECT_NEAR(bubble->size.x, 0.2f, 1e-5f);
    EXPECT_NEAR(option->position.y, 0.78f, 1e-4f);
    EXPECT_NEAR(option->position.x, 0.2f, 1e-5f);
    // A shorter text takes the bubble back, never below its own size.
    player.StartScene("Meet", true);
    EXPECT_NEAR(bubble->size.y, 0.05f, 1e-5f);
    EXPECT_NEAR(option->position.y, 0.7f, 1e-5f);
    player.StartScene("Swap", true);
  }
  player_.reset();
  // The player gave the widgets back their screen places.
  EXPECT_NEAR(option->position.x, 0.2f, 1e-5f);
  EXPECT_NEAR(option->position.y, 0.7f, 1e-5f);
  EXPECT_NEAR(Widget("bubble")->size.y, 0.05f, 1e-5f);
  // And its handlers are off the widgets.
  option->FireEvent(ui::kEventLmbRelease);
}

TEST_F(DialogPlayerTest, ListOptionsAreTheScenesOptionTexts) {
  DialogDataSet& data = DialogDataSet::Instance();
  data.OptionType = "LIST";
  data.OptionWidget = "choices";
  DialogScenePlayer& player = Make();
  ASSERT_NE(player.optionList, nullptr);
  EXPECT_EQ(player.optionWidgets[0], nullptr);
  player.StartScene("Meet", false);
  ui::UIListWidget& list = *player.optionList;
  ASSERT_EQ(list.GetRowCount(), 3);
  EXPECT_EQ(list.GetCell(2, 0)->text, u"bye");
  Settle();
  list.hover = list.rows[1].get();
  list.FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(actions_, (std::vector<std::string>{"GIVE", "LOG"}));
  EXPECT_EQ(player.currentScene->Name, "Swap");
  ASSERT_EQ(list.GetRowCount(), 1);
  EXPECT_EQ(list.GetCell(0, 0)->text, u"CLOSE");
  Settle();
  list.hover = list.rows[0].get();
  list.FireEvent(ui::kEventLmbRelease);
  Settle();
  EXPECT_TRUE(player.IsIdle() && player.IsEmpty());
}

TEST_F(DialogPlayerTest, WithoutAPanelScenesStillPlay) {
  DialogDataSet::Instance().Panel = "absent";
  DialogScenePlayer& player = Make();
  EXPECT_EQ(player.panel, nullptr);
  EXPECT_EQ(player.presenter, nullptr);
  player.StartScene("Meet", false);
  Settle();
  player.ChooseOption(1);
  EXPECT_EQ(player.currentScene->Name, "Swap");
  player.ChooseOption(0);
  Settle();
  EXPECT_TRUE(player.IsIdle() && player.IsEmpty());
}

}  // namespace
