// The image-change kinds: which class each name makes, changes made at once before the
// minigame begins, one change record per item, stop and release, and the scale mode of a
// single call.
#include "hom/minigame/hom_item_anim_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hom_minigame_fixture.h"

namespace {

// The fixture has one item, "door", whose picture name is kept as custom data and starts as
// "door_closed".
class ImageAnimTest : public minigame_test::MinigameTest {
 protected:
  ImageAnimTest() {
    item_ = static_cast<item_test::TestItem*>(AddItem(parent_, "door", 100, 100));
    item_->SetCustomData("door_closed");
  }
  // Makes a kind by name with no minigame. The default active=true stands for the time after
  // Begin, and false stands for the time before it. The cast assumes the name makes an
  // image-change kind, and a null result is returned as null.
  std::unique_ptr<hom::HOMItemAnimImage> Make(const char* kind, bool active = true) {
    auto anim = std::unique_ptr<hom::HOMItemAnimImage>(static_cast<hom::HOMItemAnimImage*>(
        hom::HOMItemAnimFactory::Instance().Create(kind, nullptr)));
    if (anim) anim->SetActive(active);
    return anim;
  }

  item_test::TestItem* item_ = nullptr;
};

// Kind names match in any case, as "FadeImage" shows. Of the kinds checked, only the vertical flip
// has mode set; the horizontal flip and a freshly made scaleimage have it false.
TEST_F(ImageAnimTest, EachNameMakesItsKind) {
  EXPECT_NE(dynamic_cast<hom::HOMItemAnimSwapImage*>(Make("swapimage").get()), nullptr);
  EXPECT_NE(dynamic_cast<hom::HOMItemAnimFadeImage*>(Make("FadeImage").get()), nullptr);
  EXPECT_NE(dynamic_cast<hom::HOMItemAnimScaleImage*>(Make("scaleimage").get()), nullptr);
  auto vertical = Make("flipimage_v");
  auto horizontal = Make("flipimage_h");
  ASSERT_NE(dynamic_cast<hom::HOMItemAnimFlipImage*>(vertical.get()), nullptr);
  ASSERT_NE(dynamic_cast<hom::HOMItemAnimFlipImage*>(horizontal.get()), nullptr);
  EXPECT_TRUE(vertical->mode);
  EXPECT_FALSE(horizontal->mode);
  EXPECT_FALSE(Make("scaleimage")->mode);
}

// The new name equals the current one apart from case. So custom data is not written (the call
// count is unchanged), no record is made and the item stays in the room. A null item is also
// answered with true.
TEST_F(ImageAnimTest, TheSameNameInAnyCaseDoesNothing) {
  auto anim = Make("fadeimage");
  const int calls = item_->customDataCalls;
  EXPECT_TRUE(anim->SetItemImage(item_, "DOOR_Closed", 0, 0));
  EXPECT_EQ(item_->customDataCalls, calls);
  EXPECT_TRUE(anim->changes.empty());
  EXPECT_FALSE(item_->IsRemoved());
  EXPECT_TRUE(anim->SetItemImage(nullptr, "x", 0, 0));
}

// An inactive animation writes the new name at once and keeps no record, so the item is never
// busy.
TEST_F(ImageAnimTest, BeforeBeginTheImageChangesAtOnce) {
  auto anim = Make("swapimage", false);
  EXPECT_TRUE(anim->SetItemImage(item_, "door_open", 1, 0));
  EXPECT_EQ(item_->GetCustomData(), "door_open");
  EXPECT_TRUE(anim->changes.empty());
  EXPECT_FALSE(item_->IsRemoved());
  EXPECT_FALSE(anim->IsItemBusy(item_, 0));
}

// While active, the new name is still written at once. The item is also hidden from the room, and
// a record draws the change instead; that record holds the item's position and a 0.3 s fadeimage
// timer. The item counts as busy, yet the animation as a whole does not.
TEST_F(ImageAnimTest, AChangeHidesTheItemForItsTimeAndKeepsItsFirstPictures) {
  auto anim = Make("fadeimage");
  const Vec2 at = item_->GetPosition(true);
  EXPECT_TRUE(anim->SetItemImage(item_, "door_open", 0, 0));
  EXPECT_EQ(item_->GetCustomData(), "door_open");
  ASSERT_EQ(anim->changes.size(), 1u);
  EXPECT_TRUE(item_->IsRemoved());
  EXPECT_TRUE(anim->IsItemBusy(item_, 0));
  EXPECT_FALSE(anim->IsBusy());
  EXPECT_FLOAT_EQ(anim->changes[0]->position.x, at.x);
  EXPECT_FLOAT_EQ(anim->changes[0]->timer.duration, 0.3f);
  // A second change while the first runs: the name changes, no second record.
  EXPECT_TRUE(anim->SetItemImage(item_, "door_broken", 0, 0));
  EXPECT_EQ(item_->GetCustomData(), "door_broken");
  EXPECT_EQ(anim->changes.size(), 1u);
  anim->DrawTop(Vec2(0.0f, 0.0f), 1.0f);  // no pictures loaded: draws nothing, no crash
  // 0.29 s is short of the 0.3 s duration. The next 0.02 s passes it, which ends the change and
  // puts the item back in the room.
  anim->Update(0.29f);
  EXPECT_TRUE(anim->IsItemBusy(item_, 0));
  anim->Update(0.02f);
  EXPECT_FALSE(anim->IsItemBusy(item_, 0));
  EXPECT_FALSE(item_->IsRemoved());
}

// Stop puts every changing item back in the room but keeps their records. ReleaseItem drops the
// item's record and leaves the item hidden.
TEST_F(ImageAnimTest, StopShowsTheItemsAndReleaseLeavesThemHidden) {
  auto anim = Make("flipimage_h");
  hom::HOMItem* other = AddItem(parent_, "lid", 300, 100);
  ASSERT_TRUE(anim->SetItemImage(item_, "door_open", 0, 0));
  ASSERT_TRUE(anim->SetItemImage(other, "lid_open", 0, 0));
  anim->Stop();
  EXPECT_FALSE(item_->IsRemoved());
  EXPECT_FALSE(other->IsRemoved());
  EXPECT_EQ(anim->changes.size(), 2u);  // the records stay

  auto released = Make("flipimage_h");
  // The first animation left "door_open" on the item, so "door_closed" is a real change and makes
  // a record.
  ASSERT_TRUE(released->SetItemImage(item_, "door_closed", 0, 0));
  released->ReleaseItem(item_, 0);
  EXPECT_TRUE(released->changes.empty());
  EXPECT_TRUE(item_->IsRemoved());
}

// For scaleimage the flag sets the mode of that one record only. The next plain call and the
// animation's own mode stay false.
TEST_F(ImageAnimTest, ScaleImageTakesTheFlagForOneCall) {
  auto anim = Make("scaleimage");
  hom::HOMItem* other = AddItem(parent_, "lid", 300, 100);
  EXPECT_TRUE(anim->SetItemImageFlagged(item_, "door_open", true, 0, 0));
  EXPECT_TRUE(anim->SetItemImage(other, "lid_open", 0, 0));
  ASSERT_EQ(anim->changes.size(), 2u);
  EXPECT_TRUE(anim->changes[0]->mode);
  EXPECT_FALSE(anim->changes[1]->mode);
  EXPECT_FALSE(anim->mode);
  // The other kinds keep the base behaviour: the flag is not a mode.
  auto fade = Make("fadeimage");
  EXPECT_TRUE(fade->SetItemImageFlagged(other, "lid_closed", true, 0, 0));
  ASSERT_EQ(fade->changes.size(), 1u);
  EXPECT_FALSE(fade->changes[0]->mode);
}

}  // namespace
