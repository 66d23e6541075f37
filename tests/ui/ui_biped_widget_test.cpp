#include "ui/ui_biped_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "panel_table_fixture.h"
#include "ui/biped_file.h"

namespace {

using ui::UIBipedWidget;

// An animation 100 pixels wide and 50 high above its anchor, bones without pictures.
class BipedWidgetTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    if (!bones::BipedAnimSet::Instance().Find(kBipedWidgetAnim)) {
      auto anim = std::make_unique<bones::BipedAnimation>();
      anim->name = kBipedWidgetAnim;
      anim->extentsMin = Vec2(-50.0f, -50.0f);
      anim->extentsMax = Vec2(50.0f, 0.0f);
      anim->frameCount = 1;
      anim->duration = 1.0f / 30.0f;
      bones::BipedAnimSet::Instance().Add(kBipedWidgetAnim, std::move(anim));
    }
  }
  static constexpr const char* kBipedWidgetAnim = "biped_widget_stand";
};

TEST_F(BipedWidgetTest, LayoutFollowsTheWidgetAtTheNextDraw) {
  auto parent = std::make_unique<ui::UIWidget>(nullptr, "P");
  parent->Init("P", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  auto* b = new UIBipedWidget(parent.get(), "B");
  b->Init("B", Vec2(0.2f, 0.2f), Vec2(0.4f, 0.2f));
  parent->AddChild(b);
  b->Render(false);
  EXPECT_FALSE(b->layoutPending);
  // Feet on the middle of the bottom edge.
  EXPECT_FLOAT_EQ(0.4f, b->biped->position.x);
  EXPECT_FLOAT_EQ(0.4f, b->biped->position.y);

  parent->SetPos(Vec2(0.1f, 0.0f));
  b->Tick(0.0f);
  EXPECT_TRUE(b->layoutPending);
  b->CenterBiped = true;
  b->Render(false);
  // An empty biped measures 0 high: centred, it stands on the middle line.
  EXPECT_FLOAT_EQ(0.5f, b->biped->position.x);
  EXPECT_FLOAT_EQ(0.3f, b->biped->position.y);

  b->BipedScale = 0.0f;
  b->layoutPending = true;
  b->Render(false);
  EXPECT_FLOAT_EQ(1.0f, b->biped->scale);  // nothing to fit
}

TEST_F(BipedWidgetTest, KeysLoadSaveAndClone) {
  auto b = Build<UIBipedWidget>(
      "{ Type = 'biped', Name = 'B', Pos = {0, 0}, Size = {0.2, 0.2}, BipedOffset = {0.01, 0.02},"
      " BipedScale = 0.5, CenterBiped = 1 }");
  ASSERT_NE(nullptr, b);
  EXPECT_TRUE(b->CenterBiped);
  EXPECT_FLOAT_EQ(0.02f, b->BipedOffset.y);
  const std::string saved = Saved(*b);
  EXPECT_NE(std::string::npos, saved.find("CenterBiped = 1"));
  EXPECT_NE(std::string::npos, saved.find("BipedScale = 0.5"));
  std::unique_ptr<ui::UIWidget> copy(b->Clone());
  auto* clone = dynamic_cast<UIBipedWidget*>(copy.get());
  ASSERT_NE(nullptr, clone);
  EXPECT_FLOAT_EQ(0.5f, clone->BipedScale);
  EXPECT_TRUE(clone->CenterBiped);
}

TEST_F(BipedWidgetTest, AShortBipedIsCentredOrStoodOnTheBottomAndFittedWhenAsked) {
  UIBipedWidget b(nullptr, "B");
  b.Init("B", Vec2(0.2f, 0.2f), Vec2(0.4f, 0.2f));
  b.SetBiped(kBipedWidgetAnim);
  ASSERT_EQ(kBipedWidgetAnim, b.biped->GetAnimationName());
  b.Render(false);
  EXPECT_FLOAT_EQ(0.4f, b.biped->position.y);  // feet on the bottom edge

  // 0.1 high in a 0.2-high widget: the anchor sits 0.05 below the middle line.
  b.CenterBiped = true;
  b.layoutPending = true;
  b.Render(false);
  EXPECT_FLOAT_EQ(0.4f, b.biped->position.x);
  EXPECT_FLOAT_EQ(0.35f, b.biped->position.y);

  // Fitted: 0.1 by 0.1 into 0.4 by 0.2 is a scale of 2, then it fills the height.
  b.BipedScale = 0.0f;
  b.layoutPending = true;
  b.Render(false);
  EXPECT_FLOAT_EQ(2.0f, b.biped->scale);

  b.SetBiped("");
  EXPECT_EQ(nullptr, b.biped->GetAnimation());
}

}  // namespace
