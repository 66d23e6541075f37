// The tutorial message overlay: the panel placed for each step and its layout restored in
// between, the step's text and picture, forgetting widgets that go away, the room running
// under it, and which clicks mark the message done.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/fake_graphics.h"
#include "hom/story/hom_tutorial_message_overlay.h"
#include "hom/story/tutorial_step_file.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class TutorialOverlayTest : public ::testing::Test {
 protected:
  TutorialOverlayTest() {
    gfx_.SetBackBufferSize(1000, 500);
    panel_ = ui::UIManager::Instance().CreatePanel("tutorial");
    panel_->position = Vec2(0.0f, 0.0f);
    panel_->size = Vec2(1.0f, 1.0f);
    main_ = Child(panel_, "main_panel", Vec2(0.1f, 0.1f), Vec2(0.3f, 0.2f));
    main_->BlockAll = true;  // the message box takes the clicks over it
    gfx_.AddImage("box.png", 8, 8);
    main_->SetStateImage(0, "box.png");
    portrait_ = Child(main_, "portrait", Vec2(0.1f, 0.1f), Vec2(0.05f, 0.05f));
    bubble_ = Child(main_, "TextBubble", Vec2(0.15f, 0.1f), Vec2(0.2f, 0.1f));
    panel_->SetVisible(false);
  }
  ~TutorialOverlayTest() override { ui::UIManager::Instance().RemovePanel(panel_, true); }

  static ui::UIWidget* Child(ui::UIWidget* parent, const std::string& name, const Vec2& pos,
                             const Vec2& size) {
    auto* w = new ui::UIWidget(parent, name);
    w->position = pos;
    w->size = size;
    parent->AddChild(w);
    return w;
  }
  static tutorial::TutorialInfo Step(const std::string& message, float x, float y) {
    tutorial::TutorialInfo step;
    step.Name = "step";
    step.Message = message;
    step.Image = "portrait_guide";
    step.MessageX = x;
    step.MessageY = y;
    return step;
  }

  graphics_test::FakeGraphics gfx_;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* main_ = nullptr;
  ui::UIWidget* portrait_ = nullptr;
  ui::UIWidget* bubble_ = nullptr;
};

TEST_F(TutorialOverlayTest, EachOpeningPlacesThePanelAndClosingRestoresItsLayout) {
  const tutorial::TutorialInfo first = Step("First", 500.0f, 100.0f);
  const tutorial::TutorialInfo second = Step("Second", -1.0f, 300.0f);
  hom::HOMTutorialMessageOverlay a(&first, "tutorial");
  hom::HOMTutorialMessageOverlay b(&second, "tutorial");
  EXPECT_EQ(a.type, hom::HOMOverlay::kTutorial);
  EXPECT_FALSE(a.PausesPlay());
  EXPECT_TRUE(a.LetsBelowRun());
  EXPECT_TRUE(a.ReservedFlag());

  a.Open("", "");
  EXPECT_TRUE(panel_->Visible);
  EXPECT_NEAR(main_->position.x, 0.5f, 1e-5f);
  EXPECT_NEAR(main_->position.y, 0.2f, 1e-5f);
  EXPECT_EQ(bubble_->GetText(), "First");
  EXPECT_EQ(a.bubble, bubble_);
  main_->SetSize(Vec2(0.6f, 0.4f));  // as a text fit would
  bubble_->SetSize(Vec2(0.5f, 0.3f));
  a.Close("");
  EXPECT_FALSE(panel_->Visible);
  EXPECT_NEAR(main_->position.x, 0.1f, 1e-5f);
  EXPECT_NEAR(main_->size.x, 0.3f, 1e-5f);
  EXPECT_NEAR(bubble_->size.y, 0.1f, 1e-5f);
  EXPECT_EQ(a.mainPanel, nullptr);  // forgotten until the next opening

  b.Open("", "");  // a negative coordinate keeps the laid-out place
  EXPECT_NEAR(main_->position.x, 0.1f, 1e-5f);
  EXPECT_NEAR(main_->position.y, 0.1f, 1e-5f);
  EXPECT_EQ(bubble_->GetText(), "Second");
  b.Close("");
}

TEST_F(TutorialOverlayTest, AWidgetDestroyedWhileOpenIsForgotten) {
  const tutorial::TutorialInfo step = Step("Hi", 10.0f, 10.0f);
  hom::HOMTutorialMessageOverlay overlay(&step, "tutorial");
  overlay.Open("", "");
  ASSERT_EQ(overlay.bubble, bubble_);
  main_->RemoveChild(bubble_, true);
  EXPECT_EQ(overlay.bubble, nullptr);
  EXPECT_EQ(overlay.mainPanel, main_);
  overlay.Close("");  // restores what is left
  EXPECT_NEAR(main_->position.x, 0.1f, 1e-5f);
}

TEST_F(TutorialOverlayTest, ClicksMarkTheMessageDoneByItsWhiteList) {
  tutorial::TutorialInfo open = Step("Hi", -1.0f, -1.0f);
  hom::HOMTutorialMessageOverlay plain(&open, "tutorial");
  plain.Open("", "");
  EXPECT_TRUE(plain.TakeRoomClick(Vec2(0.2f, 0.15f)));  // over the panel
  EXPECT_TRUE(plain.done);
  plain.done = false;
  EXPECT_FALSE(plain.TakePanelClick(Vec2(5.0f, 5.0f)));  // off the panel
  EXPECT_FALSE(plain.done);
  EXPECT_TRUE(plain.TakePanelClick(Vec2(0.2f, 0.15f)));
  EXPECT_TRUE(plain.done);
  // A release over the interface is a click on the panel.
  plain.done = false;
  EXPECT_FALSE(plain.OnMouseUpOverUI(Vec2(5.0f, 5.0f), false));
  EXPECT_FALSE(plain.done);
  EXPECT_TRUE(plain.OnMouseUpOverUI(Vec2(0.2f, 0.15f), false));
  EXPECT_TRUE(plain.done);
  plain.Close("");

  tutorial::TutorialInfo listed = Step("Click the key", -1.0f, -1.0f);
  listed.WhiteList = {"key"};
  hom::HOMTutorialMessageOverlay guarded(&listed, "tutorial");
  guarded.Open("", "");
  EXPECT_FALSE(guarded.TakeRoomClick(Vec2(0.2f, 0.15f)));  // no room item there
  EXPECT_FALSE(guarded.done);
  // A click on the panel but on no listed inventory entry is taken and changes nothing.
  EXPECT_TRUE(guarded.TakePanelClick(Vec2(0.2f, 0.15f)));
  EXPECT_FALSE(guarded.done);
  guarded.Close("");
}

}  // namespace
