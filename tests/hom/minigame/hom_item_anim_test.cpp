// The item animation base and factory: kind texts, the "scale" and "fade" action texts, the
// base's plain answers, and how a minigame replaces its animation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/room/hom_action.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom_minigame_fixture.h"

namespace {

using minigame_test::FakeMinigame;
using minigame_test::MinigameTest;

// Notes "ACTION[param]" of every run of the four item actions.
class NoteItemAction : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  // Records the action name with its parameter in brackets and sets done_ at once, so "scale[1.5]"
  // growing an item leaves "GROW_ITEM[1.5]" and the animation is expected not to be busy
  // afterwards.
  void Execute() override {
    room_test::MarkedRuns().push_back(record_->Action + "[" + record_->Var1 + "]");
    done_ = true;
  }
};

// Creator with the registry's signature; all four item action names map to it, so the marked text
// alone tells which action an animation asked for.
std::unique_ptr<hom::HOMAction> MakeNoteItemAction(hom::HOMItem* item, hom::ActionInfo* record,
                                                   hom::HOMRoom* room) {
  return std::make_unique<NoteItemAction>(item, record, room);
}

class ItemAnimTest : public MinigameTest {
 protected:
  ItemAnimTest() {
    // Points the four item action names at the noting action, so an animation's operations leave
    // marks instead of changing the items.
    for (const char* name : {"GROW_ITEM", "SHRINK_ITEM", "SHOW_ITEM", "HIDE_ITEM"}) {
      hom::HOMActionRegistry::Instance().Register(name, &MakeNoteItemAction, true);
    }
    Items("{ Name = 'a', IsVisible = true }, { Name = 'b', IsVisible = true }");
    item_ = AddItem(parent_, "a", 10, 20);
    other_ = AddItem(parent_, "b", 30, 40);
  }

  // The factory hands back a raw pointer that the unique_ptr takes over; a kind it does not know
  // comes back null, which the tests compare against nullptr.
  std::unique_ptr<hom::HOMMinigameItemAnim> Make(const std::string& text) {
    return std::unique_ptr<hom::HOMMinigameItemAnim>(
        hom::HOMItemAnimFactory::Instance().Create(text, nullptr));
  }
  // The actions the four operations run, in the order show, hide, restore, take.
  std::vector<std::string> RunAll(hom::HOMMinigameItemAnim& anim) {
    // Cleared first so the returned list holds only these four operations' runs, in call order.
    room_test::MarkedRuns().clear();
    EXPECT_TRUE(anim.ShowItem(item_, 0, 0));
    EXPECT_TRUE(anim.HideItem(item_, 1, 0));
    EXPECT_TRUE(anim.RestoreItem(item_, 0));
    EXPECT_TRUE(anim.TakeItem(item_, 0));
    return room_test::MarkedRuns();
  }

  hom::HOMItem* item_ = nullptr;
  hom::HOMItem* other_ = nullptr;
};

// Kind names match in any letter case, and the bracket text becomes the parameter, empty when the
// bracket is missing or empty. Scale grows on show and restore and shrinks on hide and take; fade
// shows and hides in the same places.
TEST_F(ItemAnimTest, KindTextsMakeScaleAndFadeWithTheirParameter) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;
  } cases[] = {
      {"Scale", {"GROW_ITEM[]", "SHRINK_ITEM[]", "GROW_ITEM[]", "SHRINK_ITEM[]"}},
      {"scale[1.5]", {"GROW_ITEM[1.5]", "SHRINK_ITEM[1.5]", "GROW_ITEM[1.5]", "SHRINK_ITEM[1.5]"}},
      {"fade[]", {"SHOW_ITEM[]", "HIDE_ITEM[]", "SHOW_ITEM[]", "HIDE_ITEM[]"}},
      {"FADE[x]", {"SHOW_ITEM[x]", "HIDE_ITEM[x]", "SHOW_ITEM[x]", "HIDE_ITEM[x]"}},
  };
  for (const Case& c : cases) {
    auto anim = Make(c.text);
    ASSERT_NE(anim, nullptr) << c.text;
    EXPECT_EQ(RunAll(*anim), c.runs) << c.text;
    EXPECT_FALSE(anim->IsBusy());
  }
  auto scale = Make("scale[1.5]");
  // param keeps the bracket text without brackets, and ActionText appends it in brackets to an
  // action name: "GROW_ITEM" with "1.5" gives "GROW_ITEM[1.5]".
  EXPECT_EQ(scale->param, "1.5");
  EXPECT_EQ(static_cast<hom::HOMItemAnimScale*>(scale.get())->ActionText("GROW_ITEM"),
            "GROW_ITEM[1.5]");
  // A null item runs nothing and is still handled.
  room_test::MarkedRuns().clear();
  EXPECT_TRUE(scale->ShowItem(nullptr, 0, 0));
  EXPECT_TRUE(room_test::MarkedRuns().empty());
  // An unknown kind and an empty text both give no animation.
  EXPECT_EQ(Make("wobble[2]"), nullptr);
  EXPECT_EQ(Make(""), nullptr);
}

TEST_F(ItemAnimTest, TheBaseAnswersLeaveMovesToTheMinigame) {
  auto anim = Make("scale");
  // The base answers false to moves, correct-item handling and rotation, which leaves them to the
  // minigame.
  EXPECT_FALSE(anim->MoveItem(item_, 0.5f, 0.5f, nullptr, nullptr));
  EXPECT_FALSE(anim->OnItemCorrect(item_, 0));
  EXPECT_FALSE(anim->RotateItem(item_, 0.0f, 90.0f, 0.0f, 0.0f, false, 0));
  EXPECT_TRUE(anim->WantsRelease());
  EXPECT_EQ(anim->GetExtension(0), nullptr);
  // Made with a null minigame, the animation has minigameFlag set; the last test shows it cleared
  // when a minigame makes it.
  EXPECT_TRUE(anim->minigameFlag);
  EXPECT_FALSE(anim->active);
  const Vec2 posA(0.1f, 0.2f);
  const Vec2 posB(0.3f, 0.4f);
  // A swap places each item at its given position at once: item_ goes to x 0.1 and other_ to y
  // 0.4.
  EXPECT_TRUE(anim->SwapItems(item_, other_, false, false, &posA, &posB, 0, 0));
  EXPECT_FLOAT_EQ(item_->GetPosition(true).x, 0.1f);
  EXPECT_FLOAT_EQ(other_->GetPosition(true).y, 0.4f);
  // With a null first item the call still answers true but moves nothing: other_ keeps y 0.4
  // rather than posA's 0.2.
  EXPECT_TRUE(anim->SwapItems(nullptr, other_, false, false, &posB, &posA, 0, 0));
  EXPECT_FLOAT_EQ(other_->GetPosition(true).y, 0.4f);
  EXPECT_TRUE(anim->SetItemImageFlagged(item_, "b_open", true, 0, 0));
  EXPECT_EQ(item_->GetCustomData(), "b_open");
  EXPECT_TRUE(anim->SetItemImage(item_, "", 0, 0));
  EXPECT_EQ(item_->GetCustomData(), "b_open");
}

TEST_F(ItemAnimTest, AMinigameKeepsItsAnimationUntilANamedOneReplacesIt) {
  FakeMinigame minigame(parent_);
  minigame.SetItemAnim("fade");
  hom::HOMMinigameItemAnim* fade = minigame.itemAnim;
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->minigame, &minigame);
  EXPECT_FALSE(fade->minigameFlag);
  // An empty kind keeps the current animation, while a named kind replaces it even when that kind
  // is unknown, which leaves the minigame with none.
  minigame.SetItemAnim("");
  EXPECT_EQ(minigame.itemAnim, fade);
  minigame.SetItemAnim("scale[2]");
  ASSERT_NE(minigame.itemAnim, nullptr);
  EXPECT_EQ(minigame.itemAnim->param, "2");
  minigame.SetItemAnim("nosuchkind");
  EXPECT_EQ(minigame.itemAnim, nullptr);
  EXPECT_FALSE(minigame.IsBusy());
}

}  // namespace
