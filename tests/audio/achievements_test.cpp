// Achievements: triggers over keywords, counters and timers, awards and their queue, the
// saved block, and the award popup and the list of rows.
#include "gameflow/achievements.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/sprite_set.h"
#include "ui/ui_widget.h"

namespace {

using testing_support::DebugCapture;
using testing_support::TempDir;

// Fixture that points the GameRMS singleton at its own record with profile 0 and runs each test
// inside a temporary working folder holding the infos and ui folders that table and panel files
// are written to. cwd_ is declared after dir_ because its initialiser reads dir_.path(), and
// members are built in declaration order.
class AchievementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The previous instance is kept so TearDown can put it back; otherwise later tests would still
    // reach this fixture's rms_ after it is destroyed.
    saved_ = GameRMS::Instance();
    GameRMS::SetInstance(&rms_);
    rms_.GetRecord().currentProfile = 0;
    std::filesystem::create_directories(dir_.path() + "/infos");
    std::filesystem::create_directories(dir_.path() + "/ui");
  }
  void TearDown() override {
    // Both table singletons are dropped so the next test reads its own freshly written Lua files
    // instead of this test's tables.
    AchievementData::ResetInstance();
    AchievementTriggerData::ResetInstance();
    GameRMS::SetInstance(saved_);
  }
  // Each argument is the body of a Lua table: rows separated by commas, each ending in a comma, or
  // empty. The tests call this before building an Achievements object.
  void Tables(const std::string& achievements, const std::string& triggers) {
    dir_.Write("infos/achievements.lua", "Achievements = {\n" + achievements + "}\n");
    dir_.Write("infos/achievementtriggers.lua", "AchievementTriggers = {\n" + triggers + "}\n");
  }
  // Sprite-set entries for icon names, so that widgets keep the names they were given.
  void Icons(std::initializer_list<const char*> names) {
    // One 8 by 8 image is shared by every named sprite.
    graphics_.AddImage("icon.png", 8, 8);
    for (const char* n : names) {
      ui::SpriteSet::Instance().CreateInstance(n, "icon.png", 1, 0, false, false, 0, 0, false, -1,
                                               false);
    }
  }
  // Names of the awards, in the order the event reported them.
  void Watch(Achievements& a) {
    // The fixture is both the owner and the user pointer; the callback casts the pointer back to
    // reach awarded_.
    a.OnAward.Register(
        this,
        [](AchievementInfo* record, void* user) {
          static_cast<AchievementsTest*>(user)->awarded_.push_back(record->Name);
        },
        this);
  }

  graphics_test::FakeGraphics graphics_;
  TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  GameRMS rms_;
  GameRMS* saved_ = nullptr;
  std::vector<std::string> awarded_;
};

// Collector[1] opens at 5 coins and Collector[2] at 10. Setting 9 passes only the first bound, so
// there is one award; the increment to 10 meets the second bound, which shows counter bounds are
// inclusive. The event reports the base name without a level, and achievement and counter names
// match whatever their case.
TEST_F(AchievementsTest, ACounterReachingItsBoundAwardsAndCoversLowerLevels) {
  Tables("{ Name = 'Collector', Levels = 2 },\n",
         "{ Name = 'Collector[2]', CounterAbove = 'coins[10]' },\n"
         "{ Name = 'Collector[1]', CounterAbove = 'coins[5]' },\n");
  Achievements a;
  Watch(a);
  a.SetCounter("coins", 9);
  EXPECT_EQ(awarded_, std::vector<std::string>{"Collector"});
  EXPECT_TRUE(a.HasAchievement("collector", 1));
  EXPECT_FALSE(a.HasAchievement("collector", 2));
  a.IncCounter("coins");
  EXPECT_EQ(awarded_, (std::vector<std::string>{"Collector", "Collector"}));
  EXPECT_TRUE(a.HasAchievement("collector", 2));
  // Level 2 covers level 1: its trigger is no longer open.
  a.SetCounter("coins", 6);
  a.IncCounter("coins");
  EXPECT_EQ(awarded_.size(), 2u);
  EXPECT_EQ(a.GetCounter("COINS"), 7);
}

// Timers: StartTimer gives 1, and Update(1.5f) brings it to 2, so Slow (above 0) fires. The 58
// frames of just over a second each add one whole second, and 2 + 58 = 60 fails Quick's strict
// bound of 60. After a stop, starting with true resets to 1, and 1 + 58 = 59 passes. Instant
// (below 1) never fires, because a started timer begins at 1.
TEST_F(AchievementsTest, BoundsAreInclusiveForCountersAndStrictForTimers) {
  Tables("{ Name = 'Calm' }, { Name = 'Quick' }, { Name = 'Slow' }, { Name = 'Instant' },\n",
         "{ Name = 'Calm', CounterBelow = 'mistakes[0]', KeywordsInc = 'done' },\n"
         "{ Name = 'Quick', TimerBelow = 'level[60]', KeywordsInc = 'finished' },\n"
         "{ Name = 'Slow', TimerAbove = 'level[0]' },\n"
         "{ Name = 'Instant', TimerBelow = 'level[1]', KeywordsInc = 'finished' },\n");
  Achievements a;
  Watch(a);
  a.SetKeyword("done");  // the counter at 0 passes a bound of 0
  EXPECT_EQ(awarded_, std::vector<std::string>{"Calm"});

  // A started timer holds 1: above 0 at once, never below 1.
  a.StartTimer("level", false);
  EXPECT_FLOAT_EQ(a.GetTimer("level"), 1.0f);
  a.Update(1.5f);
  EXPECT_EQ(awarded_, (std::vector<std::string>{"Calm", "Slow"}));
  for (int i = 0; i < 58; ++i) a.Update(1.0001f);
  EXPECT_FLOAT_EQ(a.GetTimer("level"), 60.0f);
  a.SetKeyword("finished");
  EXPECT_EQ(awarded_.size(), 2u);  // 60 is not below 60
  a.ClearKeyword("finished");
  a.StopTimer("level", false);
  // With true, starting a stopped timer begins again at 1 instead of resuming.
  a.StartTimer("level", true);
  EXPECT_FLOAT_EQ(a.GetTimer("level"), 1.0f);
  for (int i = 0; i < 58; ++i) a.Update(1.0001f);
  EXPECT_FLOAT_EQ(a.GetTimer("level"), 59.0f);
  a.SetKeyword("finished");
  EXPECT_EQ(awarded_, (std::vector<std::string>{"Calm", "Slow", "Quick"}));
}

// Each Update adds at most one second. With 2.5 s, the first frame gives 1 + 1 = 2, the carried
// second makes 3 on the next frame, and the remaining half second never completes one. Stopping
// with false freezes the value, starting with false resumes from it, and stopping with true clears
// it to 0.
TEST_F(AchievementsTest, TimersStopResumeAndCountOneSecondAFrame) {
  Tables("", "");
  Achievements a;
  a.StartTimer("t", false);
  a.Update(2.5f);  // one second this frame, the rest in the next ones
  EXPECT_FLOAT_EQ(a.GetTimer("t"), 2.0f);
  a.Update(0.0f);
  EXPECT_FLOAT_EQ(a.GetTimer("t"), 3.0f);
  a.Update(0.0f);
  EXPECT_FLOAT_EQ(a.GetTimer("t"), 3.0f);
  a.StopTimer("t", false);
  EXPECT_FLOAT_EQ(a.GetTimer("t"), 3.0f);
  a.Update(1.5f);
  EXPECT_FLOAT_EQ(a.GetTimer("t"), 3.0f);
  a.StartTimer("t", false);
  EXPECT_FLOAT_EQ(a.GetTimer("t"), 3.0f);
  a.StartTimer("t", true);  // running: left alone
  EXPECT_FLOAT_EQ(a.GetTimer("t"), 3.0f);
  a.StopTimer("t", true);
  EXPECT_FLOAT_EQ(a.GetTimer("t"), 0.0f);
}

// First fires on 'a', increments 'steps' and sets 'b'. In the same call, 'b' fires Second and the
// 'secret[2]' trigger. 'secret' has no row in the achievements table, so its award does not reach
// OnAward, though HasAchievement sees its level.
TEST_F(AchievementsTest, ChainsHiddenTriggersAndKeywordText) {
  Tables("{ Name = 'First' }, { Name = 'Second' }, { Name = 'Bang' },\n",
         "{ Name = 'First', KeywordsInc = 'a', TriggerIncCounter = 'steps',"
         "  TriggerSetKeyword = 'b' },\n"
         "{ Name = 'Second', Achievement = 'First[9]', KeywordsInc = 'b' },\n"
         "{ Name = 'secret[2]', KeywordsInc = 'b', TriggerIncCounter = 'secrets' },\n"
         "{ Name = 'Bang', KeywordsInc = '!quiet' },\n");
  Achievements a;
  Watch(a);
  a.SetKeyword("a");
  EXPECT_EQ(awarded_, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(a.GetCounter("steps"), 1);
  // The hidden trigger fired once and holds its level; it does not fire again.
  EXPECT_TRUE(a.HasAchievement("secret", 2));
  EXPECT_EQ(a.GetCounter("secrets"), 1);
  a.SetKeyword("b");
  EXPECT_EQ(a.GetCounter("secrets"), 1);
  // "!quiet" is matched as listed: setting or clearing "quiet" re-checks nothing.
  a.SetKeyword("quiet");
  a.ClearKeyword("quiet");
  EXPECT_EQ(awarded_.size(), 2u);
  a.SetKeyword("!quiet");
  EXPECT_EQ(awarded_.back(), "Bang");
}

// With profile -1, every write is dropped and every read returns its empty default, including the
// award that keyword 'k' would otherwise trigger.
TEST_F(AchievementsTest, NothingIsStoredWithoutAProfile) {
  Tables("{ Name = 'A' },\n", "{ Name = 'A', KeywordsInc = 'k' },\n");
  Achievements a;
  rms_.GetRecord().currentProfile = -1;
  a.SetKeyword("k");
  a.IncCounter("c");
  a.StartTimer("t", false);
  EXPECT_FALSE(a.HasKeyword("k"));
  EXPECT_EQ(a.GetCounter("c"), 0);
  EXPECT_FLOAT_EQ(a.GetTimer("t"), 0.0f);
  EXPECT_FALSE(a.HasAchievement("A", 1));
}

// Keyword, counter, running timer (loaded as 1) and award survive the round trip, while the
// stopped timer is not restored and reads 0. Each of three damages (a flipped bit in the first
// byte, a flipped bit in the fifth byte, a missing last byte) makes Load return false.
TEST_F(AchievementsTest, TheBlockRoundTripsWithoutStoppedTimersAndFailsWhenDamaged) {
  Tables("{ Name = 'A' },\n", "{ Name = 'A', KeywordsInc = 'k' },\n");
  Achievements a;
  a.SetKeyword("k");
  a.SetCounter("c", 4);
  a.StartTimer("run", false);
  a.StartTimer("stop", false);
  a.StopTimer("stop", false);
  util::MemoryFile out;
  // Opens an in-memory file. After Save, the bytes from the buffer start up to GetPosition are
  // exactly what was written.
  out.Open("", 0);
  ASSERT_TRUE(a.Save(out));
  std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
  auto load = [](Achievements& into, std::vector<uint8_t>& b) {
    vfs::FileData file;
    file.data = b.data();
    file.size = static_cast<uint32_t>(b.size());
    // The vector keeps the bytes, and the flag marks this FileData as not owning them.
    file.ownsData = false;
    return into.Load(file);
  };
  Achievements b;
  ASSERT_TRUE(load(b, bytes));
  EXPECT_TRUE(b.HasKeyword("k"));
  EXPECT_EQ(b.GetCounter("c"), 4);
  EXPECT_FLOAT_EQ(b.GetTimer("run"), 1.0f);
  EXPECT_FLOAT_EQ(b.GetTimer("stop"), 0.0f);
  EXPECT_TRUE(b.HasAchievement("A", 1));

  std::vector<uint8_t> bad = bytes;
  bad[0] ^= 1;
  Achievements c;
  EXPECT_FALSE(load(c, bad));
  bad = bytes;
  bad[4] ^= 1;  // the first keyword block
  EXPECT_FALSE(load(c, bad));
  bad.assign(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(load(c, bad));
}

// Only two of the section headers are looked for in the captured debug output.
TEST_F(AchievementsTest, DumpNamesEachStore) {
  Tables("", "");
  Achievements a;
  DebugCapture log;
  a.Dump();
  for (const char* header :
       {"========================== ACHIEVEMENT KEYWORDS ===========================",
        "======================= HIDDEN ACHIEVEMENTS TRIGGERED ====================="}) {
    EXPECT_NE(log.text().find(header), std::string::npos);
  }
}

// --- Display ----------------------------------------------------------------------------

const char* const kAwardPanelText =
    "Panel = { Name = 'achievement', Size = { 0.5, 0.3 }, Children = {\n"
    "  { Name = 'achievement_header', Size = { 0.4, 0.05 } },\n"
    "  { Name = 'achievement_body', Size = { 0.4, 0.05 } },\n"
    "  { Name = 'achievement_icon', Size = { 0.1, 0.1 } },\n"
    "  { Name = 'achievement_close', Size = { 0.1, 0.05 } },\n"
    "} }\n";

// One keyword earns two awards: High at level 3 with priority 5, and Low with priority 1. While
// hold is set, Update queues both but the popup stays hidden. Once released, High shows first,
// with "_3" added to its header, body and icon names, and it leaves the queue on the following
// Update. Hiding the popup lets Low follow with its plain header, since it has no levels.
TEST_F(AchievementsTest, AwardsShowOneAtATimeHighestPriorityFirst) {
  Tables("{ Name = 'Low', Header = 'low', Priority = 1 },\n"
         "{ Name = 'High', Header = 'high', Body = 'b', Icon = 'ico', Priority = 5 },\n",
         "{ Name = 'Low', KeywordsInc = 'go' }, { Name = 'High[3]', KeywordsInc = 'go' },\n");
  dir_.Write("ui/achievement.ui", kAwardPanelText);
  // The ico_3 sprite must exist so the icon widget keeps that name.
  Icons({"ico_3"});
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  Achievements a;
  a.hold = true;
  a.SetKeyword("go");
  a.Update(0.0f);
  gameflow::UIPopup* popup = a.GetAwardPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->panel, nullptr);
  popups.Tick(0.0f);
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_EQ(a.GetAwardQueue().size(), 2u);

  a.hold = false;
  a.Update(0.0f);
  popups.Tick(0.0f);
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_EQ(popup->FindWidget("achievement_header")->GetText(), "high_3");
  EXPECT_EQ(popup->FindWidget("achievement_body")->GetText(), "b_3");
  EXPECT_EQ(popup->FindWidget("achievement_icon")->sprites[0].name, "ico_3");
  a.Update(0.0f);
  EXPECT_EQ(a.GetAwardQueue().size(), 1u);

  popups.HidePopup(popup->GetName(), {}, true);
  popups.Tick(0.0f);
  a.Update(0.0f);
  popups.Tick(0.0f);
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_EQ(popup->FindWidget("achievement_header")->GetText(), "low");
  EXPECT_TRUE(a.GetAwardQueue().empty());
  // The popup manager is a singleton; resetting it keeps this popup out of the next test.
  popups.Reset();
}

// A list panel with five numbered rows and the two scroll buttons.
std::string ListPanel(int rows) {
  std::string text = "Panel = { Name = 'show_achievement', Size = { 0.8, 0.8 }, Children = {\n";
  // Each row's text stays well under 400 bytes, and %02d yields names such as
  // achievement_header01.
  char row[400];
  for (int i = 1; i <= rows; ++i) {
    std::snprintf(row, sizeof(row),
                  "  { Name = 'achievement_header%02d' }, { Name = 'achievement_body%02d' },\n"
                  "  { Name = 'achievement_progress%02d' }, { Name = 'achievement_icon%02d' },\n",
                  i, i, i, i);
    text += row;
  }
  return text +
         "  { Name = 'achievement_scrollup' }, { Name = 'achievement_scrolldown' },\n"
         "  { Name = 'achievement_close' },\n} }\n";
}

// The game's flavour: locked icons.
class LockedIcons : public Achievements {
  // Returning true makes rows of unawarded achievements show their icon's "_locked" sprite, as the
  // list test expects.
  bool ShowLockedIcons() override { return true; }
};

// Twelve records are shown in five rows. a1 is awarded at level 3, so it shows i1_3. a0 is not
// awarded yet, so it shows i0_locked, and its progress lists each counter trigger as value/bound:
// "4/10 4/20 ". Nine clicks on scroll down stop at 12 - 5 = 7, where the rows show h7 to h11 and
// only scroll up stays visible.
TEST_F(AchievementsTest, TheListPagesThroughFixedRows) {
  std::string records;
  for (int i = 0; i < 12; ++i) {
    records += "{ Name = 'a" + std::to_string(i) + "', Header = 'h" + std::to_string(i) +
               "', Icon = 'i" + std::to_string(i) + "' },\n";
  }
  Tables(records, "{ Name = 'a1[3]', KeywordsInc = 'x' },\n"
                  "{ Name = 'a0', CounterAbove = 'coins[10]' },\n"
                  "{ Name = 'a0[2]', CounterAbove = 'coins[20]' },\n");
  dir_.Write("ui/show_achievement.ui", ListPanel(5));
  Icons({"i0_locked", "i1_3"});
  LockedIcons a;
  a.SetKeyword("x");
  a.SetCounter("coins", 4);
  a.ShowList(0, nullptr);
  ASSERT_NE(a.GetListPopup(), nullptr);
  ASSERT_EQ(a.GetRows().size(), 5u);
  const AchievementRow& first = a.GetRows()[0];
  const AchievementRow& second = a.GetRows()[1];
  ui::UIWidget* up = a.GetListPopup()->FindWidget("achievement_scrollup");
  ui::UIWidget* down = a.GetListPopup()->FindWidget("achievement_scrolldown");
  EXPECT_FALSE(up->Visible);
  EXPECT_TRUE(down->Visible);
  EXPECT_EQ(first.header->GetText(), "h0");
  EXPECT_EQ(first.progress->GetText(), "4/10 4/20 ");
  EXPECT_EQ(first.icon->sprites[0].name, "i0_locked");
  EXPECT_EQ(second.icon->sprites[0].name, "i1_3");

  for (int i = 0; i < 9; ++i) down->FireEvent(ui::kEventLmbClick);
  EXPECT_EQ(a.GetScrollOffset(), 7);
  EXPECT_EQ(first.header->GetText(), "h7");
  EXPECT_EQ(a.GetRows()[4].header->GetText(), "h11");
  EXPECT_FALSE(down->Visible);
  EXPECT_TRUE(up->Visible);
  up->FireEvent(ui::kEventLmbClick);
  EXPECT_EQ(a.GetScrollOffset(), 6);
  // Showing the list again starts at the top.
  a.ShowList(0, nullptr);
  EXPECT_EQ(a.GetScrollOffset(), 0);
  gameflow::UIPopupManager::Instance().Reset();
}

// Without a panel file, calling ShowList twice leaves no rows and no active popup. With a
// three-row panel and one record, the spare rows get empty header text and an empty sprite name,
// and scroll down stays hidden because everything fits.
TEST_F(AchievementsTest, ShortListsEmptyTheirSpareRowsAndMissingPanelsShowNothing) {
  Tables("{ Name = 'only', Header = 'h', Icon = 'i' },\n", "");
  Achievements none;
  DebugCapture log;
  none.ShowList(0, nullptr);
  none.ShowList(0, nullptr);
  EXPECT_TRUE(none.GetRows().empty());
  EXPECT_EQ(gameflow::UIPopupManager::Instance().CountActivePopups(true), 0);

  gameflow::UIPopupManager::Instance().Reset();
  dir_.Write("ui/show_achievement.ui", ListPanel(3));
  Icons({"i"});
  Achievements a;
  a.ShowList(0, nullptr);
  ASSERT_EQ(a.GetRows().size(), 3u);
  EXPECT_EQ(a.GetRows()[0].icon->sprites[0].name, "i");
  EXPECT_EQ(a.GetRows()[2].header->GetText(), "");
  EXPECT_EQ(a.GetRows()[2].icon->sprites[0].name, "");
  EXPECT_FALSE(a.GetListPopup()->FindWidget("achievement_scrolldown")->Visible);
  gameflow::UIPopupManager::Instance().Reset();
}

}  // namespace
