// Dialog stage animations: where each kind takes a character, and how it ends.
#include "cutscene/ui_panel_anim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cutscene/cutscene_object.h"
#include "cutscene/dialog_data.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

using cutscene::DialogActor;
using cutscene::UIPanelAnimation;

// A drawn character of a fixed extent.
class StageFigure : public cutscene::CutsceneObject {
 public:
  // Width 0.2 and height 0.4 are the only things the animations read. The other overrides do
  // nothing.
  StageFigure() : CutsceneObject(nullptr) { size = Vec2(0.2f, 0.4f); }
  void Update(float) override {}
  void Render(const Vec2&, float) override {}
  void Init(const std::string&) override {}
  void SetAnimation(const std::string&) override {}
};

class PanelAnimTest : public ::testing::Test {
 protected:
  // Each slot gives the character's bottom centre. Slot (0.25, 0.9) puts the 0.2 × 0.4 figure's
  // position at (0.15, 0.5), and slot (0.75, 0.8) puts it at (0.65, 0.4).
  PanelAnimTest() : cwd_(dir_.path()) {
    cutscene::DialogDataSet& data = cutscene::DialogDataSet::Instance();
    data.SlotC = 3;
    data.Slots[0] = Vec2(0.25f, 0.9f);
    data.Slots[1] = Vec2(0.5f, 0.9f);
    data.Slots[2] = Vec2(0.75f, 0.8f);
    // The actor needs both a visual and a scene, or every kind ends as soon as it starts.
    actor_.visual = std::make_unique<StageFigure>();
    actor_.scene = &scene_;
    actor_.slotIndex = 0;
  }

  std::unique_ptr<UIPanelAnimation> Make(const std::string& kind) {
    std::unique_ptr<UIPanelAnimation> anim = UIPanelAnimation::Factory().Create(kind, &actor_);
    // The factory gives null for unknown kinds, so Start is only called on a real animation.
    if (anim) anim->Start();
    return anim;
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  cutscene::DialogScene scene_;
  DialogActor actor_;
};

void ExpectAt(const Vec2& got, float x, float y) {
  EXPECT_NEAR(got.x, x, 1e-5f);
  EXPECT_NEAR(got.y, y, 1e-5f);
}

TEST_F(PanelAnimTest, EnterWalksInFromTheNearerEdgeToTheSlot) {
  // Slot 1 (x 0.25): from the left, its right side at x = 0.
  auto anim = Make("enter");
  ASSERT_NE(anim, nullptr);
  ExpectAt(actor_.position, -0.2f, 0.5f);
  EXPECT_EQ(actor_.flipped, 0);
  anim->Update(0.25f);
  EXPECT_FALSE(anim->IsDone());
  // The walk is linear over 0.5 seconds: after 0.25 the character is halfway from -0.2 to 0.15.
  ExpectAt(actor_.position, (-0.2f + 0.15f) / 2.0f, 0.5f);
  anim->Update(0.3f);  // run out: only reports done
  EXPECT_TRUE(anim->IsDone());
  ExpectAt(actor_.position, (-0.2f + 0.15f) / 2.0f, 0.5f);
  anim->Finish();
  ExpectAt(actor_.position, 0.15f, 0.5f);

  // The middle slot counts as the right half: in from x = 1, mirrored.
  actor_.slotIndex = 1;
  // The name matches regardless of case. A right-half slot starts at x 1.0, just off the right
  // edge, with flipped set.
  anim = Make("ENTER");
  ExpectAt(actor_.position, 1.0f, 0.5f);
  EXPECT_EQ(actor_.flipped, 1);
}

TEST_F(PanelAnimTest, OneLongFrameOnlyReportsDoneAndFinishPlacesTheCharacter) {
  actor_.slotIndex = 2;
  auto anim = Make("enter");
  ExpectAt(actor_.position, 1.0f, 0.4f);
  // A single 0.6-second step overruns the 0.5-second walk. It only marks the animation done and
  // leaves the character at its start.
  anim->Update(0.6f);
  EXPECT_TRUE(anim->IsDone());
  ExpectAt(actor_.position, 1.0f, 0.4f);
  anim->Finish();
  ExpectAt(actor_.position, 0.65f, 0.4f);
}

TEST_F(PanelAnimTest, ExitWalksOutToTheNearerEdgeAndLeavesTheStage) {
  struct Case {
    float x;
    float endX;
  };
  // The character's centre decides: 0.39 + 0.1 is left of the middle, 0.4 + 0.1 not.
  for (const Case& c : {Case{0.39f, -0.2f}, Case{0.4f, 1.0f}}) {
    // gone is cleared each round, since the previous exit set it at Finish.
    actor_.gone = 0;
    actor_.position = Vec2(c.x, 0.3f);
    auto anim = Make("exit");
    anim->Update(0.25f);
    ExpectAt(actor_.position, (c.x + c.endX) / 2.0f, 0.3f);
    // gone stays 0 while walking and is set only by Finish.
    EXPECT_EQ(actor_.gone, 0);
    anim->Update(0.6f);
    ASSERT_TRUE(anim->IsDone());
    anim->Finish();
    EXPECT_EQ(actor_.gone, 1);
  }
}

TEST_F(PanelAnimTest, SlideMovesToTheNewSlotAndKeepsItsLastStep) {
  actor_.position = Vec2(0.15f, 0.5f);
  actor_.flipped = 1;
  // The target x is slot x 0.5 minus half the width, 0.4.
  actor_.slotIndex = 1;  // x 0.5 is not above the middle: not mirrored
  auto anim = Make("slide");
  EXPECT_EQ(actor_.flipped, 0);
  anim->Update(0.4f);
  // 0.4 of a 0.5-second slide puts the character 0.8 of the way from 0.15 to 0.4, at 0.35.
  ExpectAt(actor_.position, 0.15f + (0.4f - 0.15f) * 0.8f, 0.5f);
  anim->Update(0.2f);
  ASSERT_TRUE(anim->IsDone());
  // Finish does not snap to 0.4: the character stays at 0.35, and slide never sets gone.
  anim->Finish();
  ExpectAt(actor_.position, 0.15f + (0.4f - 0.15f) * 0.8f, 0.5f);
  EXPECT_EQ(actor_.gone, 0);

  actor_.slotIndex = 2;
  anim = Make("slide");
  // Each Start sets flipped again from the target slot: x 0.75 is past the middle.
  EXPECT_EQ(actor_.flipped, 1);
}

TEST_F(PanelAnimTest, FadesStayOnTheSlotAndEndOpaqueOrGone) {
  actor_.position = Vec2(0.9f, 0.9f);
  auto in = Make("FadeIn");
  // Fading in first moves the character from (0.9, 0.9) onto its slot and sets alpha to 0.
  ExpectAt(actor_.position, 0.15f, 0.5f);
  EXPECT_FLOAT_EQ(actor_.colour.w, 0.0f);
  in->Update(0.125f);
  // Fades are also 0.5 seconds long: 0.125 seconds reaches 0.25 alpha.
  EXPECT_NEAR(actor_.colour.w, 0.25f, 1e-5f);
  in->Update(0.6f);
  ASSERT_TRUE(in->IsDone());
  in->Finish();
  EXPECT_FLOAT_EQ(actor_.colour.w, 1.0f);
  ExpectAt(actor_.position, 0.15f, 0.5f);
  EXPECT_EQ(actor_.gone, 0);

  // Fading out starts from the alpha that Finish left at 1 and ends with alpha 0 and gone set.
  auto out = Make("fadeout");
  EXPECT_FLOAT_EQ(actor_.colour.w, 1.0f);
  out->Update(0.125f);
  EXPECT_NEAR(actor_.colour.w, 0.75f, 1e-5f);
  out->Update(0.6f);
  ASSERT_TRUE(out->IsDone());
  out->Finish();
  EXPECT_FLOAT_EQ(actor_.colour.w, 0.0f);
  EXPECT_EQ(actor_.gone, 1);
}

TEST_F(PanelAnimTest, WithoutVisualOrSceneEveryKindIsDoneAtOnce) {
  struct Case {
    const char* kind;
    bool goneAtStart;
  };
  const Case cases[] = {
      {"enter", false}, {"exit", true}, {"slide", true}, {"fadein", false}, {"fadeout", false}};
  for (bool noVisual : {true, false}) {
    for (const Case& c : cases) {
      DialogActor bare;
      // This case has a visual but no scene, which still ends every kind at once.
      if (!noVisual) bare.visual = std::make_unique<StageFigure>();  // but no scene
      auto anim = UIPanelAnimation::Factory().Create(c.kind, &bare);
      ASSERT_NE(anim, nullptr) << c.kind;
      anim->Start();
      EXPECT_TRUE(anim->IsDone()) << c.kind;
      // Of the kinds started this way, only exit and slide mark the actor gone.
      EXPECT_EQ(bare.gone != 0, c.goneAtStart) << c.kind << " " << noVisual;
    }
  }
}

TEST_F(PanelAnimTest, UnregisteredKindMakesNothing) {
  // Unlike the presenter factory, which falls back to a default kind, an unregistered or empty
  // name gives null here.
  EXPECT_EQ(UIPanelAnimation::Factory().Create("walk", &actor_), nullptr);
  EXPECT_EQ(UIPanelAnimation::Factory().Create("", &actor_), nullptr);
}

}  // namespace
