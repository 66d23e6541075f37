// "combo": requests offered to the last part first, finished parts dropped, calls spread to
// every part, and no parts for names that make none.
#include "hom/minigame/hom_item_anim_combo.h"

#include <gtest/gtest.h>

#include <functional>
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


// A part that notes every request it is offered as "<param>:<request>" and takes it when its
// parameter starts with "take"; it has an event when its parameter ends with "ev", and holds
// items of kind 3.
std::vector<std::string>& ProbeOffers() {
  static std::vector<std::string> offers;
  return offers;
}

class ProbePart : public hom::HOMMinigameItemAnim {
 public:
  using hom::HOMMinigameItemAnim::HOMMinigameItemAnim;
  void Start() override {}
  void Stop() override {}
  bool IsBusy() override { return false; }
  bool HideItem(hom::HOMItem*, int32_t, int32_t) override { return Note("hide"); }
  bool MoveItem(hom::HOMItem*, float, float, hom::HOMItem*, hom::HOMWaypoint*) override {
    return Note("move");
  }
  bool OnItemCorrect(hom::HOMItem*, int32_t) override { return Note("correct"); }
  bool OnItemWrong(hom::HOMItem*, int32_t) override { return Note("wrong"); }
  bool SwapItems(hom::HOMItem*, hom::HOMItem*, bool, bool, const Vec2*, const Vec2*, int32_t,
                 int32_t) override {
    return Note("swap");
  }
  bool SetItemImage(hom::HOMItem*, const std::string&, int32_t, int32_t) override {
    return Note("image");
  }
  ItemEvent* GetEvent(int32_t index) override {
    return index == 0 && param.ends_with("ev") ? &event : nullptr;
  }
  bool HoldsItem(hom::HOMItem*, int32_t kind) override {
    Note("holds");
    return kind == 3;
  }

  ItemEvent event;

 private:
  bool Note(const char* request) {
    ProbeOffers().push_back(param + ":" + request);
    return param.starts_with("take");
  }
};

hom::HOMMinigameItemAnim* MakeProbePart(hom::HOMMinigameBase* minigame) {
  return new ProbePart(minigame);
}

class ComboAnimTest : public minigame_test::MinigameTest {
 protected:
  ComboAnimTest() {
    for (const char* name : {"SHOW_ITEM", "HIDE_ITEM"}) {
      hom::HOMActionRegistry::Instance().Register(name, &MakeNoteShowHide, true);
    }
    item_ = AddItem(parent_, "cup");
    hom::HOMItemAnimFactory::Instance().Add("probe", &MakeProbePart, true);
    ProbeOffers().clear();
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

TEST_F(ComboAnimTest, EveryHandledRequestGoesFromTheLastPartUntilOneTakesIt) {
  const Vec2 at(0.2f, 0.3f);
  using Request = std::function<bool(hom::HOMItemAnimCombo&)>;
  struct Case {
    const char* name;
    Request request;
  } cases[] = {
      {"hide", [&](auto& a) { return a.HideItem(item_, 1, 0); }},
      {"move", [&](auto& a) { return a.MoveItem(item_, 0.5f, 0.5f, nullptr, nullptr); }},
      {"correct", [&](auto& a) { return a.OnItemCorrect(item_, 0); }},
      {"wrong", [&](auto& a) { return a.OnItemWrong(item_, 0); }},
      {"swap", [&](auto& a) { return a.SwapItems(item_, item_, true, true, &at, &at, 0, 0); }},
      {"image", [&](auto& a) { return a.SetItemImage(item_, "cup_b", 0, 0); }},
  };
  for (const Case& c : cases) {
    const std::string r = c.name;
    // The last part passes, the one before takes it, the first never sees it.
    auto anim = Make("probe[pass0]+probe[take1]+probe[pass2]");
    ProbeOffers().clear();
    EXPECT_TRUE(c.request(*anim)) << r;
    EXPECT_EQ(ProbeOffers(), (Runs{"pass2:" + r, "take1:" + r})) << r;
    // Nobody takes it: every part was asked, and the answer is no.
    auto passing = Make("probe[pass0]+probe[pass1]");
    ProbeOffers().clear();
    EXPECT_FALSE(c.request(*passing)) << r;
    EXPECT_EQ(ProbeOffers(), (Runs{"pass1:" + r, "pass0:" + r})) << r;
  }
}

TEST_F(ComboAnimTest, EventsComeFromTheFirstPartThatHasOneAndAnyPartMayHoldTheItem) {
  auto anim = Make("probe[pass]+probe[a_ev]+probe[b_ev]");
  ASSERT_EQ(anim->parts.size(), 3u);
  EXPECT_EQ(anim->GetEvent(0), &static_cast<ProbePart*>(anim->parts[1].get())->event);
  EXPECT_EQ(anim->GetEvent(1), nullptr);
  EXPECT_TRUE(anim->HoldsItem(item_, 3));
  EXPECT_EQ(ProbeOffers(), Runs{"pass:holds"});  // the first part's yes ends the search
  ProbeOffers().clear();
  EXPECT_FALSE(anim->HoldsItem(item_, 1));
  EXPECT_EQ(ProbeOffers().size(), 3u);
  EXPECT_EQ(Make("probe[pass]")->GetEvent(0), nullptr);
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
