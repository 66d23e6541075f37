// "rotate": turns set at once before the minigame begins, queued quarter turns with one
// `rotated` event, the short way through 0 degrees, turning about a pivot, busy answers, and
// forgetting a released item.
#include "hom/minigame/hom_item_anim_rotate.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/screen_metrics.h"
#include "hom_minigame_fixture.h"

namespace {

std::vector<hom::HOMItem*>& RotatedItems() {
  static std::vector<hom::HOMItem*> items;
  return items;
}

void NoteRotated(hom::HOMItem* item, num::ListenerKey, void*) {
  RotatedItems().push_back(item);
}

class RotateAnimTest : public minigame_test::MinigameTest {
 protected:
  RotateAnimTest() {
    item_ = AddItem(parent_, "dial", 400, 300);
    anim_.reset(static_cast<hom::HOMItemAnimRotate*>(
        hom::HOMItemAnimFactory::Instance().Create("rotate", nullptr)));
    anim_->Start();
    anim_->SetActive(true);
    auto* event = static_cast<num::NotifyEvent<hom::HOMItem*>*>(anim_->GetExtension(1));
    event->Register(num::ListenerKey(1), &NoteRotated);
    RotatedItems().clear();
    center_ = item_->GetCenter(true);
  }
  // Turns about the item's own centre.
  bool Turn(float from, float to) {
    return anim_->RotateItem(item_, from, to, center_.x, center_.y, false, 0);
  }
  // Updates in steps of dt for the seconds; the item's rotation after each step.
  std::vector<float> Run(float seconds, float dt) {
    std::vector<float> angles;
    for (float t = 0.0f; t < seconds - 1e-6f; t += dt) {
      anim_->Update(dt);
      angles.push_back(item_->GetRotation());
    }
    return angles;
  }

  hom::HOMItem* item_ = nullptr;
  std::unique_ptr<hom::HOMItemAnimRotate> anim_;
  Vec2 center_;
};

TEST_F(RotateAnimTest, BeforeBeginTheItemTakesTheAngleAtOnce) {
  anim_->SetActive(false);
  EXPECT_TRUE(Turn(0.0f, 90.0f));
  EXPECT_FLOAT_EQ(item_->GetRotation(), 90.0f);
  EXPECT_FALSE(anim_->IsBusy());
  EXPECT_FALSE(anim_->RotateItem(nullptr, 0.0f, 90.0f, 0.0f, 0.0f, false, 0));
  EXPECT_EQ(anim_->GetExtension(0), nullptr);
  const Vec2 at(0.1f, 0.1f);
  EXPECT_FALSE(anim_->SwapItems(item_, item_, false, false, &at, &at, 0, 0));
}

TEST_F(RotateAnimTest, QueuedQuarterTurnsRunInTurnAndFireOnce) {
  ASSERT_TRUE(Turn(0.0f, 90.0f));
  ASSERT_TRUE(Turn(90.0f, 180.0f));
  EXPECT_TRUE(anim_->IsBusy());
  struct Busy {
    int32_t extra;
    bool busy;
  };
  for (const Busy& b : {Busy{0, false}, Busy{2, false}, Busy{1, true}, Busy{3, true}}) {
    EXPECT_EQ(anim_->IsItemBusy(item_, b.extra), b.busy) << b.extra;
  }
  Run(0.2f, 0.01f);
  EXPECT_NEAR(item_->GetRotation(), 72.0f, 0.5f);  // 360 degrees per second
  Run(0.1f, 0.01f);
  EXPECT_GT(item_->GetRotation(), 90.0f);  // the second turn has started
  EXPECT_LT(item_->GetRotation(), 120.0f);
  EXPECT_TRUE(RotatedItems().empty());
  Run(0.15f, 0.01f);
  EXPECT_TRUE(RotatedItems().empty());
  Run(0.1f, 0.01f);
  EXPECT_EQ(RotatedItems(), std::vector<hom::HOMItem*>{item_});
  EXPECT_FLOAT_EQ(item_->GetRotation(), 180.0f);
  EXPECT_FALSE(anim_->IsBusy());
  EXPECT_FALSE(anim_->IsItemBusy(item_, 1));
  // Turning about its own centre, the item stays where it was.
  EXPECT_NEAR(item_->GetCenter(true).x, center_.x, 1e-4f);
  EXPECT_NEAR(item_->GetCenter(true).y, center_.y, 1e-4f);
}

TEST_F(RotateAnimTest, From350To10TheTurnGoesThroughZero) {
  item_->SetRotation(350.0f);
  ASSERT_TRUE(Turn(350.0f, 10.0f));
  const std::vector<float> angles = Run(20.0f / 360.0f + 0.005f, 0.005f);
  for (float a : angles) EXPECT_TRUE(a >= 350.0f || a <= 10.0f) << a;
  EXPECT_FLOAT_EQ(item_->GetRotation(), 10.0f);
  EXPECT_EQ(RotatedItems().size(), 1u);
}

TEST_F(RotateAnimTest, AnItemTurnsAboutThePivot) {
  // The pivot lies 0.1 of the screen's width to the left of the item's centre.
  const Vec2 pivot(center_.x - 0.1f, center_.y);
  ASSERT_TRUE(anim_->RotateItem(item_, 0.0f, 90.0f, pivot.x, pivot.y, false, 0));
  Run(0.3f, 0.01f);
  ASSERT_FALSE(anim_->IsBusy());
  // A quarter turn on the screen: the same distance in pixels, now along y.
  const float aspect = static_cast<float>(ScreenMetrics.width) / ScreenMetrics.height;
  const Vec2 c = item_->GetCenter(true);
  EXPECT_NEAR(std::abs(c.y - pivot.y), 0.1f * aspect, 1e-3f);
  EXPECT_NEAR(c.x, pivot.x, 1e-3f);
}

TEST_F(RotateAnimTest, ReleaseAndStopForgetTurnsWithoutTheEvent) {
  ASSERT_TRUE(Turn(0.0f, 90.0f));
  anim_->ReleaseItem(item_, 0);
  EXPECT_FALSE(anim_->IsBusy());
  ASSERT_TRUE(Turn(0.0f, 90.0f));
  anim_->Stop();
  EXPECT_FALSE(anim_->IsBusy());
  Run(0.5f, 0.05f);
  EXPECT_TRUE(RotatedItems().empty());
}

}  // namespace
