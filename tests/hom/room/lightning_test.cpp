// Lightning: interval and burst clamps, burst sizes, the flash item, and files that did not
// load.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hom/room/hom_lightning.h"
#include "hom/room/hom_room.h"
#include "room_fixture.h"
#include "vfx/lightning.h"

namespace {

using room_test::RoomTest;

// The fixture adds an effects folder under the test directory so File can write effect scripts
// into it before any HOMLightning loads one.
class LightningTest : public RoomTest {
 protected:
  LightningTest() { std::filesystem::create_directories(dir_.File("effects")); }

  // Writes effects/<name>.lua holding one Lua table named Lightning, with body as its
  // comma-separated fields; writing the same name again overwrites the file.
  void File(const std::string& name, const std::string& body) {
    dir_.Write("effects/" + name + ".lua", "Lightning = {" + body + "}");
  }

  // Updates until one more strike has been made; false when none came.
  static bool NextStrike(hom::HOMLightning& l) {
    const int before = l.GetStrikeCount();
    // The bound is 2000 steps of 0.05 s, about 100 s of simulated time, so a lightning that never
    // strikes ends the loop instead of hanging the test.
    for (int i = 0; i < 2000; ++i) {
      l.Update(0.05f);
      if (l.GetStrikeCount() > before) return true;
    }
    return false;
  }

  // One room serves every HOMLightning a test makes.
  hom::HOMRoom room_;
};

// The interval and burst fields written into the file, followed by the values Load is expected to
// leave.
struct ClampCase {
  float minInterval;
  float maxInterval;
  int minTrigger;
  int maxTrigger;
  float wantMinInterval;
  float wantMaxInterval;
  int wantMinTrigger;
  int wantMaxTrigger;
};

TEST_F(LightningTest, IntervalsAndBurstSizesAreClamped) {
  // Traced per row: a MinInterval of 0 is raised to 0.01; a MaxInterval of 0.5 below a MinInterval
  // of 2 becomes 2.01; MinTrigger 0 and MaxTrigger -2 both become 1; a MaxTrigger of 2 below a
  // MinTrigger of 3 is raised to 3.
  const ClampCase cases[] = {
      {0.0f, 3.0f, 1, 1, 0.01f, 3.0f, 1, 1},
      {2.0f, 0.5f, 1, 1, 2.0f, 2.01f, 1, 1},
      {1.0f, 2.0f, 0, -2, 1.0f, 2.0f, 1, 1},
      {1.0f, 2.0f, 3, 2, 1.0f, 2.0f, 3, 3},
  };
  for (const ClampCase& c : cases) {
    File("c", "MinInterval = " + std::to_string(c.minInterval) +
                  ", MaxInterval = " + std::to_string(c.maxInterval) +
                  ", MinTrigger = " + std::to_string(c.minTrigger) +
                  ", MaxTrigger = " + std::to_string(c.maxTrigger));
    hom::HOMLightning l(&room_);
    l.Load("effects/c.lua");
    EXPECT_FLOAT_EQ(l.MinInterval, c.wantMinInterval);
    EXPECT_FLOAT_EQ(l.MaxInterval, c.wantMaxInterval);
    EXPECT_EQ(l.MinTrigger, c.wantMinTrigger);
    EXPECT_EQ(l.MaxTrigger, c.wantMaxTrigger);
    // The first wait drawn on load must fall inside the clamped interval range.
    EXPECT_GE(l.GetIntervalClock().remaining, c.wantMinInterval);
    EXPECT_LE(l.GetIntervalClock().remaining, c.wantMaxInterval);
  }
}

TEST_F(LightningTest, BurstsHoldMinTriggerToMaxTriggerStrikes) {
  const char* bolts = "Bolts = {{From = {0.1, 0}, To = {0.2, 0.5}}, {From = {0.8, 0}, To = {0.7, 0.6}}}";
  File("burst", std::string("MinInterval = 0.2, MaxInterval = 0.3, MinTrigger = 2, MaxTrigger = 4,"
                            "Duration = 0.01, RepeatC = 1, ") + bolts);
  hom::HOMLightning l(&room_);
  l.Load("effects/burst.lua");
  std::set<int> sizes;
  // Forty bursts drawn from sizes 2 to 4 should hit both ends at least once.
  for (int burst = 0; burst < 40; ++burst) {
    ASSERT_TRUE(NextStrike(l));
    // Right after a burst's first strike, GetStrikesLeft counts the strikes still to come, so the
    // burst size is that count plus one.
    int size = 1 + l.GetStrikesLeft();
    sizes.insert(size);
    // The rest of the burst is drained so that the next NextStrike call opens a new burst.
    for (int left = l.GetStrikesLeft(); left > 0; --left) ASSERT_TRUE(NextStrike(l));
    EXPECT_EQ(l.GetStrikesLeft(), 0);
  }
  EXPECT_EQ(*sizes.begin(), 2);
  EXPECT_EQ(*sizes.rbegin(), 4);

  // Only MinTrigger is given here, and the expected MaxTrigger of 3 is the MinTrigger value.
  File("single", std::string("MinInterval = 0.2, MaxInterval = 0.3, MinTrigger = 3, "
                             "Duration = 0.01, RepeatC = 1, ") + bolts);
  hom::HOMLightning single(&room_);
  single.Load("effects/single.lua");
  EXPECT_EQ(single.MaxTrigger, 3);
  ASSERT_TRUE(NextStrike(single));
  // MaxTrigger 3 draws again: the lower bound is the floor.
  EXPECT_GE(single.GetStrikesLeft(), 2);

  // With neither trigger field, every burst is a single strike, so nothing is ever left after it.
  File("one", std::string("MinInterval = 0.2, MaxInterval = 0.3, Duration = 0.01, RepeatC = 1, ") +
                  bolts);
  hom::HOMLightning one(&room_);
  one.Load("effects/one.lua");
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(NextStrike(one));
    EXPECT_EQ(one.GetStrikesLeft(), 0);
  }
}

TEST_F(LightningTest, TheFlashItemShowsOnlyWhileABoltIsVisible) {
  // Ownership moves to the room's item list through release, while the raw pointer is kept for the
  // checks.
  auto flash = Make("flash", &room_);
  hom::HOMItem* flashItem = flash.get();
  room_.Items.AddToItemList(flash.release());
  File("storm", "MinInterval = 0.5, MaxInterval = 0.5, FlashLayer = 'flash', Duration = 0.1,"
                "RepeatC = 2, Bolts = {{From = {0.5, 0}, To = {0.5, 1}}}");
  hom::HOMLightning l(&room_);
  l.Load("effects/storm.lua");
  l.Update(0.0f);
  EXPECT_EQ(l.GetFlashItem(), nullptr);  // looked up only once time passes
  l.Update(0.01f);
  ASSERT_EQ(l.GetFlashItem(), flashItem);
  // Once found, the flash item is inactive, records no changes and stays removed until a bolt is
  // on screen.
  EXPECT_FALSE(flashItem->IsActive());
  EXPECT_FALSE(flashItem->GetRecordChanges());
  EXPECT_TRUE(flashItem->IsRemoved());
  ASSERT_TRUE(NextStrike(l));
  // One more short update after the strike is needed before the flash shows.
  l.Update(0.01f);
  EXPECT_FALSE(flashItem->IsRemoved());
  // Runs until every bolt has faded, with a cap of 100 steps (5 s) in case they never clear.
  for (int i = 0; i < 100 && !l.GetEffect()->GetBolts().empty(); ++i) l.Update(0.05f);
  // The flash is hidden again only on the update after the last bolt is gone.
  l.Update(0.01f);
  EXPECT_TRUE(flashItem->IsRemoved());

  // A flash item that is destroyed is forgotten.
  room_.Items.Remove(flashItem, true);
  // Lightning goes on striking with no flash item.
  EXPECT_EQ(l.GetFlashItem(), nullptr);
  EXPECT_TRUE(NextStrike(l));
}

TEST_F(LightningTest, WithoutBoltsOrWithoutAFileNothingStrikes) {
  auto flash = Make("flash", &room_);
  hom::HOMItem* flashItem = flash.get();
  room_.Items.AddToItemList(flash.release());
  // No Bolts field, so even short intervals produce no strike.
  File("calm", "MinInterval = 0.01, MaxInterval = 0.02, FlashLayer = 'flash'");
  hom::HOMLightning calm(&room_);
  calm.Load("effects/calm.lua");
  EXPECT_FALSE(NextStrike(calm));
  EXPECT_FALSE(flashItem->IsRemoved());  // shown by the lookup, never flashed

  hom::HOMLightning missing(&room_);
  missing.Load("effects/nothing.lua");
  EXPECT_EQ(missing.GetEffect(), nullptr);
  EXPECT_FALSE(NextStrike(missing));

  hom::HOMItemLightning item(&room_);
  // The item is given a script name that has no file; it still creates its lightning, and Update,
  // Draw and HitTest have to run without a loaded effect, never reporting a hit.
  item.Init("sky", "", 0, 0, 10, 10, 0, "nothing");
  ASSERT_NE(item.GetLightning(), nullptr);
  item.Update(0.1f);
  item.Draw(Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_FALSE(item.HitTest(Vec2(0.0f, 0.0f)));
}

TEST_F(LightningTest, TheItemRunsTheTriggerEventAtEachStrike) {
  // Each strike should run the TriggerEvent once, and the room fixture records every ROOMTEST_MARK
  // run.
  File("storm", "MinInterval = 0.1, MaxInterval = 0.1, TriggerEvent = 'ROOMTEST_MARK[boom]', Duration = 0.01,"
                "RepeatC = 1, Bolts = {{From = {0.5, 0}, To = {0.5, 1}}}");
  // Created raw because the room's item list takes ownership of it.
  auto* item = new hom::HOMItemLightning(&room_);
  room_.Items.AddToItemList(item);
  item->Init("sky", "", 0, 0, 10, 10, 0, "storm");
  // Forty room updates of 0.05 s give 2 s, which is room for several strikes at the 0.1 s
  // interval.
  for (int i = 0; i < 40; ++i) room_.Update(0.05f);
  EXPECT_GE(item->GetLightning()->GetStrikeCount(), 2);
  // Every strike is matched by exactly one recorded mark run.
  EXPECT_EQ(room_test::MarkedRuns().size(),
            static_cast<size_t>(item->GetLightning()->GetStrikeCount()));
}

}  // namespace
