// "simple_move": slides at 0.7 screen fractions a second, restarted slides, swaps that pass
// each other, and the arrival event.
#include <gtest/gtest.h>

#include <vector>

#include "hom/minigame/hom_item_anim_simple_move.h"
#include "hom_item_anim_motion_fixture.h"

namespace {

using hom::HOMItemAnimSimpleMove;
using minigame_test::ExpectNear;
using minigame_test::MotionAnimTest;

// Collects, in order, every item the arrival event reports. It is static so that the
// plain-function listener can reach it, and the fixture clears it for each test.
std::vector<hom::HOMItem*>& Arrivals() {
  static std::vector<hom::HOMItem*> arrivals;
  return arrivals;
}

void NoteArrival(hom::HOMItem* item, void*) {
  Arrivals().push_back(item);
}

class SimpleMoveAnimTest : public MotionAnimTest {
 protected:
  SimpleMoveAnimTest() { Arrivals().clear(); }
  // Makes the animation, checks that extension 0 is its `arrived` event and that there is no
  // extension 1, then registers NoteArrival under key 1.
  HOMItemAnimSimpleMove* Listened() {
    auto* slide = Make<HOMItemAnimSimpleMove>("simple_move");
    auto* event = static_cast<num::NotifyEvent<hom::HOMItem*>*>(slide->GetExtension(0));
    EXPECT_EQ(event, &slide->arrived);
    EXPECT_EQ(slide->GetExtension(1), nullptr);
    event->Register(1, &NoteArrival);
    return slide;
  }
};

// At 0.7 per second, the 0.7 from x 0.1 to 0.8 takes 1 s, so 0.5 s lands at 0.45. A slide keeps
// the item busy without making the animation busy. Resent 0.35 away, the item needs 0.5 s: there
// is no arrival after 0.45 s and one after 0.55 s.
TEST_F(SimpleMoveAnimTest, AnItemSevenTenthsAwayArrivesInOneSecond) {
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  auto* slide = Listened();
  EXPECT_FALSE(slide->MoveItem(nullptr, 0.8f, 0.1f, nullptr, nullptr));
  ASSERT_TRUE(slide->MoveItem(a, 0.8f, 0.1f, nullptr, nullptr));
  EXPECT_TRUE(slide->IsItemBusy(a, 0));
  EXPECT_FALSE(slide->IsBusy());
  Run(0.5f, 0.05f);
  ExpectNear(a->GetPosition(true), Vec2(0.45f, 0.1f), 1e-4f);
  // Sent again while sliding: from where it is now.
  ASSERT_TRUE(slide->MoveItem(a, 0.45f, 0.45f, nullptr, nullptr));
  EXPECT_EQ(slide->entries.size(), 1u);
  ExpectNear(slide->entries[0]->start, Vec2(0.45f, 0.1f), 1e-4f);
  Run(0.45f, 0.05f);
  EXPECT_TRUE(Arrivals().empty());
  Run(0.1f, 0.05f);
  ExpectNear(a->GetPosition(true), Vec2(0.45f, 0.45f), 1e-6f);
  EXPECT_EQ(Arrivals(), std::vector<hom::HOMItem*>{a});
  EXPECT_FALSE(slide->IsItemBusy(a, 0));
}

// a and b are 0.7 apart, so each needs 1 s, done within 1.1 s. Taking c drops its slide, so c
// stays at 0.5, 0.5 with no arrival, leaving two arrivals.
TEST_F(SimpleMoveAnimTest, SwappedItemsPassEachOtherAndTakingDropsTheSlide) {
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  hom::HOMItem* b = Item("b", 0.1f, 0.8f);
  hom::HOMItem* c = Item("c", 0.5f, 0.5f);
  auto* slide = Listened();
  ASSERT_TRUE(slide->SwapItems(a, b, false, false, nullptr, nullptr, 0, 0));
  ASSERT_TRUE(slide->MoveItem(c, 0.9f, 0.5f, nullptr, nullptr));
  EXPECT_FALSE(slide->TakeItem(c, 0));  // the minigame does its own change as well
  EXPECT_FALSE(slide->IsItemBusy(c, 0));
  Run(1.1f, 0.05f);
  ExpectNear(a->GetPosition(true), Vec2(0.1f, 0.8f), 1e-6f);
  ExpectNear(b->GetPosition(true), Vec2(0.1f, 0.1f), 1e-6f);
  ExpectNear(c->GetPosition(true), Vec2(0.5f, 0.5f), 1e-6f);
  EXPECT_EQ(Arrivals().size(), 2u);
}

TEST_F(SimpleMoveAnimTest, BeforeTheBeginItemsArePlacedAtOnce) {
  hom::HOMItem* a = Item("a", 0.1f, 0.1f);
  // Made straight from the factory with the fixture's game and never started, the animation places
  // the item at its target at once and tracks nothing.
  anim_.reset(hom::HOMItemAnimFactory::Instance().Create("simple_move", &game_));
  EXPECT_TRUE(anim_->MoveItem(a, 0.6f, 0.2f, nullptr, nullptr));
  ExpectNear(a->GetPosition(true), Vec2(0.6f, 0.2f), 1e-6f);
  EXPECT_FALSE(anim_->IsItemBusy(a, 0));
}

}  // namespace
