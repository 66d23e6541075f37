// The game's guide location: the open minigame's data name in place of the room's, the first
// opened one with the outermost flag, and the room's answer once no minigame is open.
#include "game/screens/cuc_strategy_guide.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "support/scoped_rooms.h"

namespace {

class GuideMinigame : public hom::HOMMinigameBase {
 public:
  explicit GuideMinigame(const std::string& name) : HOMMinigameBase(nullptr) {
    record_.Name = name;
    if (!name.empty()) data = &record_;
  }
  ~GuideMinigame() override { data = nullptr; }
  bool IsWon() override { return false; }
  void SetupItems() override {}
  void AutoSolve() override {}

 private:
  hom::MinigameInfo record_;
};

TEST(CucStrategyGuideTest, OpenMinigamesNameTheLocation) {
  const testing_support::ScopedRooms rooms("harbour_cellar", "harbour");
  CucStrategyGuide& guide = CucStrategyGuide::Instance();
  EXPECT_EQ(guide.GetCurrentLocation(false), "harbour_cellar");
  EXPECT_EQ(guide.GetCurrentLocation(true), "harbour");
  {
    GuideMinigame first("cellar_ho");
    EXPECT_EQ(guide.GetCurrentLocation(false), "cellar_ho");
    {
      GuideMinigame second("cellar_lock");
      struct Case {
        bool outermost;
        const char* location;
      } cases[] = {{false, "cellar_lock"}, {true, "cellar_ho"}};
      for (const Case& c : cases) {
        EXPECT_EQ(guide.GetCurrentLocation(c.outermost), c.location) << c.outermost;
      }
    }
    // A minigame without a data record leaves the room's answer.
    GuideMinigame unnamed("");
    EXPECT_EQ(guide.GetCurrentLocation(false), "harbour_cellar");
    EXPECT_EQ(guide.GetCurrentLocation(true), "cellar_ho");
  }
  EXPECT_EQ(guide.GetCurrentLocation(false), "harbour_cellar");
}

}  // namespace
