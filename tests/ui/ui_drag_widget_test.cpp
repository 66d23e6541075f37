#include "ui/ui_drag_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "panel_table_fixture.h"
#include "ui/mouse_device.h"

namespace {

using ui::UIDragWidget;

ui::UIWidget* DragAdd(ui::UIWidget* parent, ui::UIWidget* child, const Vec2& relPos,
                      const Vec2& size) {
  child->Init(child->name, Vec2(0.0f, 0.0f), size);
  child->parent = parent;
  child->SetPos(relPos);
  parent->AddChild(child);
  return child;
}

// Root panel at (0.1, 0.1); a handle right under it, and a 0.3-wide sub-panel with a
// handle of its own.
class DragWidgetTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    root_ = std::make_unique<ui::UIWidget>(nullptr, "Root");
    root_->Init("Root", Vec2(0.1f, 0.1f), Vec2(0.8f, 0.8f));
    top_ = static_cast<UIDragWidget*>(DragAdd(root_.get(), new UIDragWidget(root_.get(), "Top"),
                                              Vec2(0.0f, 0.0f), Vec2(0.1f, 0.05f)));
    sub_ = DragAdd(root_.get(), new ui::UIWidget(root_.get(), "Sub"), Vec2(0.2f, 0.2f),
                   Vec2(0.3f, 0.2f));
    inner_ = static_cast<UIDragWidget*>(
        DragAdd(sub_, new UIDragWidget(sub_, "Inner"), Vec2(0.0f, 0.0f), Vec2(0.3f, 0.05f)));
    top_->Tick(0.0f);
    inner_->Tick(0.0f);
  }
  static void Mouse(const Vec2& at, bool down) {
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    mouse.position = at;
    mouse.buttons[0].down = down;
  }
  std::unique_ptr<ui::UIWidget> root_;
  UIDragWidget* top_ = nullptr;
  ui::UIWidget* sub_ = nullptr;
  UIDragWidget* inner_ = nullptr;
};

TEST_F(DragWidgetTest, AHandleUnderTheRootMovesItselfADeeperOneItsParent) {
  EXPECT_EQ(root_.get(), top_->root);
  EXPECT_EQ(top_, top_->target);
  EXPECT_EQ(root_.get(), inner_->root);
  EXPECT_EQ(sub_, inner_->target);

  inner_->OnButtonDown(Vec2(0.35f, 0.32f), 0);
  ASSERT_EQ(sub_, UIDragWidget::GetDragged());
  EXPECT_NEAR(0.05f, UIDragWidget::GetGrabOffset().x, 1e-6f);
  Mouse(Vec2(0.45f, 0.42f), true);
  inner_->Tick(0.1f);
  EXPECT_NEAR(0.4f, sub_->position.x, 1e-6f);
  EXPECT_NEAR(0.4f, sub_->position.y, 1e-6f);
  EXPECT_NEAR(0.4f, inner_->position.x, 1e-6f);  // the handle went along

  // Clamped to the screen: a 0.3-wide panel stops at x = 0.7.
  Mouse(Vec2(0.99f, -0.5f), true);
  inner_->Tick(0.1f);
  EXPECT_NEAR(0.7f, sub_->position.x, 1e-6f);
  EXPECT_FLOAT_EQ(0.0f, sub_->position.y);

  // A second handle cannot start a drag while this one runs.
  top_->OnButtonDown(Vec2(0.12f, 0.12f), 0);
  EXPECT_EQ(sub_, UIDragWidget::GetDragged());

  // Released anywhere: the next tick of any handle ends the drag.
  Mouse(Vec2(0.5f, 0.5f), false);
  top_->Tick(0.1f);
  EXPECT_EQ(nullptr, UIDragWidget::GetDragged());
  top_->OnButtonDown(Vec2(0.12f, 0.12f), 0);
  EXPECT_EQ(top_, UIDragWidget::GetDragged());
  top_->OnButtonDown(Vec2(0.12f, 0.12f), 1);  // other buttons never start one
  EXPECT_EQ(top_, UIDragWidget::GetDragged());
}

// A touchpad's tap on a handle (its press and release in one frame) drags for that frame, as
// a held click does, and ends the drag in the next: the press is not lost to the tick that
// reads the button once a frame.
TEST_F(DragWidgetTest, ATapDragsForItsFrameAndEndsInTheNext) {
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  mouse.Update(0.02f);
  Mouse(Vec2(0.35f, 0.32f), false);
  mouse.OnButtonDown(0);
  inner_->OnButtonDown(Vec2(0.35f, 0.32f), 0);
  mouse.OnButtonUp(0);
  inner_->Tick(0.02f);
  EXPECT_EQ(sub_, UIDragWidget::GetDragged()) << "the tap's frame: still dragged";
  EXPECT_NEAR(0.3f, sub_->position.x, 1e-6f);
  mouse.Update(0.02f);
  inner_->Tick(0.02f);
  EXPECT_EQ(nullptr, UIDragWidget::GetDragged()) << "the next frame: let go";
  EXPECT_NEAR(0.3f, sub_->position.x, 1e-6f);
}

TEST_F(DragWidgetTest, DestroyingTheDraggedHandleOrItsTargetEndsTheDrag) {
  inner_->OnButtonDown(Vec2(0.35f, 0.32f), 0);
  ASSERT_EQ(sub_, UIDragWidget::GetDragged());
  root_->RemoveChild(sub_, true);
  EXPECT_EQ(nullptr, UIDragWidget::GetDragged());

  top_->OnButtonDown(Vec2(0.12f, 0.12f), 0);
  ASSERT_EQ(top_, UIDragWidget::GetDragged());
  root_.reset();
  EXPECT_EQ(nullptr, UIDragWidget::GetDragged());
}

TEST_F(DragWidgetTest, KeysTurnTheBaseDragOffAndSurviveSaveAndClone) {
  auto w = Build<UIDragWidget>(
      "{ Type = 'drag', Name = 'H', Pos = {0, 0}, Size = {0.1, 0.1}, CanDrag = true, "
      "EndDragScript = 'done()', DoNotPushToFront = true }");
  ASSERT_NE(nullptr, w);
  EXPECT_FALSE(w->CanDrag);
  const std::string saved = Saved(*w);
  EXPECT_NE(std::string::npos, saved.find("EndDragScript = \"done()\""));
  EXPECT_NE(std::string::npos, saved.find("DoNotPushToFront = 1"));
  EXPECT_EQ(std::string::npos, saved.find("StartDragScript"));
  std::unique_ptr<ui::UIWidget> copy(w->Clone());
  auto* clone = dynamic_cast<UIDragWidget*>(copy.get());
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ("done()", clone->EndDragScript);
  EXPECT_TRUE(clone->DoNotPushToFront);
}

}  // namespace
