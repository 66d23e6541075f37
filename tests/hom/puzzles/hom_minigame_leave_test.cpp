// What the puzzle families do with a press outside the play rectangle (the leave request) and
// with a press that found no item, with and without a running end delay, and when the tutorial
// blocks navigation.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "doubles/fake_content.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "hom/puzzles/hom_layer_minigame.h"
#include "hom/puzzles/hom_match3_demo.h"
#include "hom/puzzles/hom_minigame_colordropper.h"
#include "hom/puzzles/hom_minigame_combi.h"
#include "hom/puzzles/hom_minigame_linkmatch.h"
#include "hom/puzzles/hom_minigame_links.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"
#include "hom/puzzles/hom_minigame_tanagram.h"
#include "hom/puzzles/hom_slider.h"
#include "hom/puzzles/hom_tripeaks.h"

namespace {

using Maker = std::function<hom::HOMMinigameBase*(hom::HOMRoom*)>;

template <typename Kind>
Maker MakeKind() {
  return [](hom::HOMRoom* room) -> hom::HOMMinigameBase* { return new Kind(room); };
}

struct Family {
  const char* name;
  Maker make;
  bool outsideForces;    // an outside press ends even a timed end delay
  bool emptySkips;       // a press on no item ends a click-to-continue end delay
  bool emptyForces;      // and even a timed one
  bool tutorialBlocks;   // a tutorial that blocks navigation keeps the minigame open
};

const std::vector<Family>& Families() {
  static const std::vector<Family> families = {
      {"layergroup", MakeKind<hom::HOMMinigameLayerGroup>(), true, false, false, true},
      {"combi", MakeKind<hom::HOMMinigameCombi>(), true, true, false, true},
      {"colordrop", MakeKind<hom::HOMMinigameColorDropper>(), true, true, false, true},
      {"linkmatch", MakeKind<hom::HOMMinigameLinkMatch>(), true, false, false, true},
      {"pictureswap", MakeKind<hom::HOMMinigamePictureSwap>(), true, true, true, true},
      {"tangram", MakeKind<hom::HOMMinigameTanagram>(), true, true, false, false},
      {"pictureslide", MakeKind<hom::HOMMinigamePictureSlide>(), true, true, false, false},
      {"tripeaks", MakeKind<hom::HOMMinigameTripeaks>(), true, true, false, false},
      {"match3", MakeKind<hom::DemoMatch3Minigame>(), true, true, false, false},
  };
  return families;
}

class LeaveTest : public minigame_test::MinigameTest {
 protected:
  LeaveTest() {
    Minigames("{ Name = 'timed', Type = 'fake', WinDelay = 5 },"
              "{ Name = 'click', Type = 'fake', WinDelay = 5, ClickContinue = true }");
  }

  std::unique_ptr<hom::HOMMinigameBase> Open(const Family& family, const std::string& record,
                                             bool delay) {
    std::unique_ptr<hom::HOMMinigameBase> game(family.make(parent_));
    game->data = hom::MinigameData::Instance().Find(record);
    EXPECT_NE(game->data, nullptr) << record;
    if (delay) {
      game->StartEndDelay(false);
      game->endDelay->Start();
    }
    return game;
  }
  static bool DelaySkipped(const hom::HOMMinigameBase& game) {
    return game.endDelay->timer.remaining < 0.0f;
  }
};

TEST_F(LeaveTest, OutsideAndEmptyPressesPerFamily) {
  for (const Family& family : Families()) {
    SCOPED_TRACE(family.name);
    {  // no end delay: an outside press asks to leave, a press on nothing does nothing
      auto game = Open(family, "timed", false);
      game->OnClickRefused();
      EXPECT_FALSE(game->closeRequested);
      game->RequestClose();
      EXPECT_TRUE(game->closeRequested);
    }
    {  // a timed end delay: the outside press skips it instead of leaving
      auto game = Open(family, "timed", true);
      game->RequestClose();
      EXPECT_EQ(DelaySkipped(*game), family.outsideForces);
      EXPECT_FALSE(game->closeRequested);
      auto other = Open(family, "timed", true);
      other->OnClickRefused();
      EXPECT_EQ(DelaySkipped(*other), family.emptyForces);
      EXPECT_FALSE(other->closeRequested);
    }
    {  // a click-to-continue end delay ends at a press on nothing, where the family asks
      auto game = Open(family, "click", true);
      game->OnClickRefused();
      EXPECT_EQ(DelaySkipped(*game), family.emptySkips);
      EXPECT_FALSE(game->closeRequested);
    }
    {
      test_doubles::FakeContent content;
      content.navigationBlocked = [] { return true; };
      auto game = Open(family, "timed", false);
      game->RequestClose();
      EXPECT_EQ(game->closeRequested, !family.tutorialBlocks);
    }
  }
}

// A drag in progress keeps the link and slider minigames open and their end delay running.
TEST_F(LeaveTest, DraggingIgnoresTheOutsidePress) {
  hom::LinkNode node;
  hom::SliderPiece piece;
  const Family links{"linkmatch", MakeKind<hom::HOMMinigameLinkMatch>(), true, false, false, true};
  const Family slider{"pictureslide", MakeKind<hom::HOMMinigamePictureSlide>(), true, true, false,
                      false};
  for (bool delay : {false, true}) {
    auto link = Open(links, "timed", delay);
    static_cast<hom::HOMMinigameLinks*>(link.get())->dragged = &node;
    link->RequestClose();
    EXPECT_FALSE(link->closeRequested);
    auto slide = Open(slider, "timed", delay);
    static_cast<hom::HOMMinigameSliderBase*>(slide.get())->dragged = &piece;
    slide->RequestClose();
    EXPECT_FALSE(slide->closeRequested);
    if (delay) {
      EXPECT_FALSE(DelaySkipped(*link));
      EXPECT_FALSE(DelaySkipped(*slide));
    }
    static_cast<hom::HOMMinigameLinks*>(link.get())->dragged = nullptr;
    static_cast<hom::HOMMinigameSliderBase*>(slide.get())->dragged = nullptr;
  }
}

}  // namespace
