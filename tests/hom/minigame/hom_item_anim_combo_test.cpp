// "combo": requests offered to the last part first, finished parts dropped, calls spread to
// every part, and no parts for names that make none.
#include "hom/minigame/hom_item_anim_combo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/room/hom_action.h"
#include "hom/minigame/hom_item_anim_rotate.h"
#include "hom_minigame_fixture.h"

namespace {

class NoteShowHide : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  void Execute() override {
    room_test::MarkedRuns().push_back(record_->Action);
    done_ = true;
  }
};

std::unique_ptr<hom::HOMAction> MakeNoteShowHide(hom::HOMItem* item, hom::ActionInfo* record,
                                                 hom::HOMRoom* room) {
  return std::make_unique<NoteShowHide>(item, record, room);
}

class ComboAnimTest : public minigame_test::MinigameTest {
 protected:
  ComboAnimTest() {
    for (const char* name : {"SHOW_ITEM", "HIDE_ITEM"}) {
      hom::HOMActionRegistry::Instance().Register(name, &MakeNoteShowHide, true);
    }
    item_ = AddItem(parent_, "cup");
  }
  std::unique_ptr<hom::HOMItemAnimCombo> Make(const std::string& param) {
    auto anim = std::unique_ptr<hom::HOMItemAnimCombo>(static_cast<hom::HOMItemAnimCombo*>(
        hom::HOMItemAnimFactory::Instance().Create("combo[" + param + "]", nullptr)));
    anim->Start();
    return anim;
  }

  hom::HOMItem* item_ = nullptr;
};

using Runs = std::vector<std::string>;

TEST_F(ComboAnimTest, TheLastPartIsAskedFirst) {
  auto anim = Make("fade+popanim[nostart,time[0.4]]");
  ASSERT_EQ(anim->parts.size(), 2u);
  EXPECT_EQ(anim->parts[1]->param, "nostart,time[0.4]");
  // While starting the pop declines, so the fade shows the item.
  room_test::MarkedRuns().clear();
  EXPECT_TRUE(anim->ShowItem(item_, 0, 0));
  EXPECT_EQ(room_test::MarkedRuns(), Runs{"SHOW_ITEM"});
  EXPECT_FALSE(anim->IsBusy());
  // The pop takes the item out; the fade never sees it, nor the next show.
  EXPECT_TRUE(anim->TakeItem(item_, 0));
  EXPECT_TRUE(anim->ShowItem(item_, 0, 0));
  EXPECT_EQ(room_test::MarkedRuns(), Runs{"SHOW_ITEM"});
  EXPECT_TRUE(anim->IsBusy());
  EXPECT_TRUE(anim->IsItemBusy(item_, 0));
  anim->SetActive(true);
  EXPECT_TRUE(anim->parts[0]->active);
  EXPECT_TRUE(anim->parts[1]->active);
  anim->ReleaseItem(item_, 0);
  EXPECT_FALSE(anim->IsBusy());
}

TEST_F(ComboAnimTest, FinishedPartsAreDroppedAndExtensionsFound) {
  // Without a room the video part ends itself at its start.
  auto anim = Make("video[tv]+rotate+nosuchkind");
  ASSERT_EQ(anim->parts.size(), 2u);
  EXPECT_TRUE(anim->parts[0]->finished);
  anim->Update(0.02f);
  ASSERT_EQ(anim->parts.size(), 1u);
  EXPECT_FALSE(anim->finished);
  auto* rotate = dynamic_cast<hom::HOMItemAnimRotate*>(anim->parts[0].get());
  ASSERT_NE(rotate, nullptr);
  EXPECT_EQ(anim->GetExtension(1), &rotate->rotated);
  EXPECT_EQ(anim->GetExtension(0), nullptr);
  EXPECT_TRUE(anim->RotateItem(item_, 0.0f, 90.0f, 0.5f, 0.5f, false, 0));
  EXPECT_TRUE(anim->WantsRelease());
}

TEST_F(ComboAnimTest, NoKnownKindMeansNoParts) {
  auto anim = Make("wobble+jiggle[2]");
  EXPECT_TRUE(anim->parts.empty());
  const Vec2 at(0.1f, 0.1f);
  EXPECT_FALSE(anim->ShowItem(item_, 0, 0));
  EXPECT_FALSE(anim->TakeItem(item_, 0));
  EXPECT_FALSE(anim->SwapItems(item_, item_, false, false, &at, &at, 0, 0));
  EXPECT_FALSE(anim->SetItemImage(item_, "x", 0, 0));
  EXPECT_FALSE(anim->IsBusy());
  EXPECT_FALSE(anim->IsItemBusy(item_, 1));
  EXPECT_EQ(anim->GetExtension(1), nullptr);
}

}  // namespace
