// Effect, sound and achievement actions: item and room effects, the sound kinds of
// TRIGGER_SOUND and the achievement manager's keywords, counters and timers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "action_test_fixture.h"
#include "gameflow/achievements.h"
#include "shell/game_app.h"
#include "audio/audio.h"
#include "audio/audio_manager.h"
#include "core/game_rms.h"
#include "hom/room/hom_item_effect_kinds.h"
#include "hom/room/hom_room_fx.h"
#include "vfx/snow.h"

namespace {

using action_test::ActionTest;
using action_test::Called;

// The audio manager's sound map: records which of its lists each name was looked up in.
class AskedMap : public audio::SoundMap {
 public:
  // One music track named "door" and empty other lists; only lookups by name matter here.
  int GetMusicCount() override { return 1; }
  int GetStingCount() override { return 0; }
  int GetSoundCount() override { return 0; }
  int GetLoopCount() override { return 0; }
  std::string GetMusicName(int) override { return "door"; }
  std::string GetStingName(int) override { return std::string(); }
  std::string GetSoundName(int) override { return std::string(); }
  std::string GetLoopName(int) override { return std::string(); }
  int FindMusic(const std::string& n) override { return Asked("music", n); }
  int FindSting(const std::string& n) override { return Asked("sting", n); }
  int FindSound(const std::string& n) override { return Asked("sound", n); }
  int FindLoop(const std::string& n) override { return Asked("loop", n); }

 private:
  // Notes the list and the name in the shared call record, and finds a name only among the music,
  // at index 0; every other list answers −1.
  int Asked(const char* list, const std::string& name) {
    Calls().push_back({list, name});
    return std::string(list) == "music" ? 0 : -1;
  }
  // Shares the fixture's call record, so tests read these lookups with Calls().
  static std::vector<Called>& Calls() { return action_test::CalledList(); }
};

// The application whose achievement manager the actions feed.
class AchievementsApp : public GameApp {
 public:
  // Hands back the fixture's manager, so that actions reach one the test can inspect.
  explicit AchievementsApp(Achievements* manager) : GameApp(nullptr), manager_(manager) {}
  Achievements* CreateAchievements() override { return manager_; }
  std::string GetSaveFileName() override { return "effects"; }

 private:
  Achievements* manager_;
};

class EffectActionTest : public ActionTest {
 protected:
  EffectActionTest() {
    // The manager starts the sound system: on the silent driver, not the machine's.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) savedDriver_ = driver;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The map decides which lookups the TRIGGER_SOUND kinds make.
    audio::AudioManager::Instance().Init(&map_, false, false);
    Lines().clear();  // the sound system's start-up lines
  }
  ~EffectActionTest() override {
    // The app goes first, while the audio singletons it may use still exist.
    app_.reset();
    audio::AudioManager::ResetInstance();
    audio::Audio::ResetInstance();
    if (savedDriver_) {
      setenv("SDL_AUDIODRIVER", savedDriver_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
    // The store is a member of the fixture, so the global pointer is cleared before it goes away.
    GameRMS::SetInstance(nullptr);
  }
  // The manager keeps its values per profile: a store with a current profile.
  void UseProfile() {
    GameRMS::SetInstance(&rms_);
    // The manager keeps values per profile and needs a current one, here profile 0.
    rms_.GetRecord().currentProfile = 0;
  }
  // An application with this manager, as the program has one.
  Achievements& StartApp() {
    app_ = std::make_unique<AchievementsApp>(&manager_);
    // Loading the config lets the app create its achievement manager through CreateAchievements.
    app_->LoadConfig(dir_.File("config.lua"));
    return manager_;
  }

  std::optional<std::string> savedDriver_;
  AskedMap map_;
  GameRMS rms_;
  Achievements manager_;
  std::unique_ptr<AchievementsApp> app_;
};

TEST_F(EffectActionTest, TriggerSoundKinds) {
  struct Case {
    const char* text;
    const char* what;
  };
  const Case cases[] = {
      {"TRIGGER_SOUND[door]", "sound"},          {"TRIGGER_SOUND[door|instant]", "sound"},
      {"TRIGGER_SOUND[door|whatever]", "sound"}, {"TRIGGER_SOUND[door|loop]", "loop"},
      {"TRIGGER_SOUND[door|STING]", "sting"},    {"TRIGGER_SOUND[door|music]", "music"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Calls().clear();
    Run(c.text);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].what, c.what);
    EXPECT_EQ(Calls()[0].text, "door");
  }
  // FindMusic returns 0 for "door", so track 0 becomes the current music.
  EXPECT_EQ(audio::AudioManager::Instance().GetCurrentMusic(), 0);  // the track is chosen
  // The loop kind also logs a line on top of the lookup.
  EXPECT_TRUE(Logged("You are using TRIGGER_SOUND to start a loop"));
}

TEST_F(EffectActionTest, TriggerSoundEventFiresTheNamedEvent) {
  for (const char* kind : {"event", "EVENT"}) {
    // Event sounds go to the fixture's sound recorder, not to the audio manager's map.
    sounds_.asked.clear();
    Run(std::string("TRIGGER_SOUND[bell|") + kind + "]");
    ASSERT_EQ(sounds_.asked.size(), 1u);
    EXPECT_EQ(std::get<0>(sounds_.asked[0]), "bell");
    EXPECT_EQ(std::get<1>(sounds_.asked[0]), hom::kSoundKindEvent);
    EXPECT_EQ(std::get<2>(sounds_.asked[0]), hom::kEventOnActivate);
  }
  // Neither spelling of the event kind looked anything up in the audio map.
  EXPECT_TRUE(Calls().empty());
  Run("TRIGGER_SOUND");
  EXPECT_TRUE(Logged("TRIGGER_SOUND Sound need at least Var1 set!"));
}

TEST_F(EffectActionTest, CreateEffectLayersAndOwner) {
  Effects("{ Name = 'sparkle', Type = 'sprite', File = 'a.png', Duration = 5 },");
  hom::HOMItem* vase = Add("vase");
  hom::HOMItem* shelf = Add("shelf");
  Run("CREATE_EFFECT[sparkle]", vase);
  Run("CREATE_EFFECT[sparkle|shelf|x]", vase);
  Run("CREATE_EFFECT[missing]", vase);
  EXPECT_TRUE(Logged(" Create effect failed, missing does not exist!!!"));
  // vase, shelf and the two effects; the missing effect adds no item.
  ASSERT_EQ(room_.Items.Size(), 4u);
  auto* own = dynamic_cast<hom::HOMItemEffect*>(room_.Items.Get(2));
  auto* followed = dynamic_cast<hom::HOMItemEffect*>(room_.Items.Get(3));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(followed, nullptr);
  // Without an owner, the effect sits one layer in front of the item it was created for.
  EXPECT_EQ(own->GetLayer(), vase->GetLayer() - 1);
  EXPECT_EQ(own->GetFollowedItem(), nullptr);
  // With an owner and a third value, it goes 9999 layers forward and follows the owner.
  EXPECT_EQ(followed->GetLayer(), vase->GetLayer() - 9999);
  EXPECT_EQ(followed->GetFollowedItem(), shelf);
}

// The room's own effects: a snow of the snow table starts once, by its full request, and
// REMOVE_ROOMFX lets it end with its last flake.
TEST_F(EffectActionTest, RoomEffectStartsOnceInTheRoomAndStops) {
  dir_.Write("infos/snow.lua",
             "Snow = {{Name = 'light', Sprites = 'flake.png', Intensity = 3, "
             "WindDirection = {0.1, 0}}}");
  // Builds the record directly and runs the action with no item; each room-effect action must
  // finish within that one run.
  auto run = [this](const char* type, const char* var1) {
    hom::ActionInfo record;
    record.Name = type;
    record.Action = type;
    record.Var1 = var1;
    hom::HOMActionCreator make = hom::HOMActionRegistry::Instance().FindCreator(type);
    ASSERT_NE(make, nullptr);
    std::unique_ptr<hom::HOMAction> action(make(nullptr, &record, &room_));
    action->Run();
    EXPECT_TRUE(action->IsDone());
  };
  run("ADD_ROOMFX", "snow[light]");
  auto* snow = static_cast<hom::HOMRoomFxSnow*>(room_.FindRoomEffect("snow", nullptr));
  ASSERT_NE(snow, nullptr);
  ASSERT_NE(snow->Snow, nullptr);
  EXPECT_TRUE(snow->Snow->emitting);
  run("ADD_ROOMFX", "snow[light]");
  // The second request with the same full name is refused and logs this.
  EXPECT_TRUE(Logged("Room effect snow[light] already exists!!!"));
  EXPECT_EQ(room_.Effects.size(), 1u);

  run("REMOVE_ROOMFX", "snow");
  EXPECT_FALSE(snow->Snow->emitting);
  bool gone = false;
  // Up to 200 s of updates give the remaining flakes time to end before the effect leaves the
  // room.
  for (int i = 0; i < 2000 && !gone; ++i) {
    room_.Update(0.1f);
    gone = room_.FindRoomEffect("snow", nullptr) == nullptr;
  }
  EXPECT_TRUE(gone);

  // A kind the registry does not know starts nothing.
  run("ADD_ROOMFX", "rain");
  // The snow is gone by now, so the list stays empty.
  EXPECT_TRUE(room_.Effects.empty());
}

TEST_F(EffectActionTest, AchievementActionsFeedTheManager) {
  // Without a manager they only end.
  Run("SET_ACHIEV_KEYWORD[found_key]");
  // No manager exists yet, and the action ends without logging.
  EXPECT_TRUE(Lines().empty());
  UseProfile();
  Achievements& a = StartApp();
  Run("SET_ACHIEV_KEYWORD[found_key]");
  EXPECT_TRUE(a.HasKeyword("found_key"));
  Run("DROP_ACHIEV_KEYWORD[found_key]");
  EXPECT_FALSE(a.HasKeyword("found_key"));
  Run("SET_ACHIEV_COUNTER[clicks|5]");
  Run("INC_ACHIEV_COUNTER[clicks]");
  Run("INC_ACHIEV_COUNTER[clicks]");
  Run("DEC_ACHIEV_COUNTER[clicks]");
  // 5 + 1 + 1 − 1 = 6.
  EXPECT_EQ(a.GetCounter("clicks"), 6);
  Run("SET_ACHIEV_COUNTER[clicks|abc]");
  // A value that is not a number sets the counter to 0.
  EXPECT_EQ(a.GetCounter("clicks"), 0);
  Run("START_ACHIEV_TIMER[speed]");
  // The manager's own update advances the running timer.
  a.Update(2.0f);
  Run("STOP_ACHIEV_TIMER[speed]");
  EXPECT_GT(a.GetTimer("speed"), 0.0f);
  Run("START_ACHIEV_TIMER[speed]");
  Run("STOP_ACHIEV_TIMER[speed|drop]");
  // The "drop" option stops the timer and clears it to 0.
  EXPECT_FLOAT_EQ(a.GetTimer("speed"), 0.0f);
}

TEST_F(EffectActionTest, EffectActionRefusals) {
  StartApp();
  hom::HOMItem* vase = Add("vase");
  struct Case {
    const char* text;
    hom::HOMItem* item;
    bool withRoom;
    const char* line;
  };
  // Each case misses the one thing its action checks: an item, a room, or Var1 or Var2.
  const Case cases[] = {
      {"CREATE_EFFECT[a]", nullptr, true, " Create effect needs a valid item!"},
      {"CREATE_EFFECT[a]", vase, false, " Create effect needs a valid room!"},
      {"CREATE_EFFECT", vase, true, " Create effect need at least Var1 set!"},
      {"ADD_ROOMFX[a]", nullptr, false, " Room effect needs a valid room!"},
      {"REMOVE_ROOMFX", nullptr, true, " Room effect need at least Var1 set!"},
      {"SET_ACHIEV_KEYWORD", nullptr, true,
       " Achievement keyword action requires achievement name in VAR1."},
      {"INC_ACHIEV_COUNTER", nullptr, true,
       " Achievement counter action requires counter name in VAR1."},
      {"SET_ACHIEV_COUNTER[a]", nullptr, true,
       " Achievement counter requires counter value in VAR2."},
      {"STOP_ACHIEV_TIMER", nullptr, true,
       " Achievement timer action requires timer name in VAR1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lines().clear();
    Run(c.text, c.item, c.withRoom);
    EXPECT_TRUE(Logged(c.line));
  }
  // No refusal reached the audio map or queued an action in the room.
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(roomActions_.Empty());
}

}  // namespace

namespace {

using action_test::ActionTest;

TEST_F(ActionTest, CreateEffectAddsAnEffectItemInFrontOfTheItem) {
  Effects("{ Name = 'pic', Type = 'sprite', File = 'a.png', Duration = 5 },");
  hom::HOMItem* vase = Add("vase", 100, 200);
  vase->SetLayer(5);
  // The effect goes one layer in front of the vase's 5, so at 4.
  Run("CREATE_EFFECT[pic]", vase);
  // Inline parameters drop empty pieces, so a front layer without owner needs a record.
  hom::ActionInfo front;
  front.Name = "FRONT";
  front.Action = "CREATE_EFFECT";
  front.Var1 = "pic";
  // Var3 with no Var2 asks for the far front layer without an owner.
  front.Var3 = "x";
  vase->AddAction(
      hom::HOMActionRegistry::Instance().FindCreator("CREATE_EFFECT")(vase, &front, &room_), true,
      true);
  Run("CREATE_EFFECT[nothing]", vase);
  EXPECT_TRUE(Logged(" Create effect failed, nothing does not exist!!!"));
  // The vase and the two effects that were made; the unknown name adds nothing.
  ASSERT_EQ(room_.Items.Size(), 3u);
  hom::HOMItem* effect = room_.Items.Get(1);
  EXPECT_EQ(effect->GetTypeName(), "effect");
  EXPECT_EQ(effect->GetLayer(), 4);
  EXPECT_EQ(room_.Items.Get(2)->GetLayer(), 5 - 9999);
  // The effect is placed over the vase and takes its size.
  EXPECT_NEAR(effect->GetPosition(true).x, vase->GetPosition(true).x, 1e-3f);
  EXPECT_NEAR(effect->GetSize().y, vase->GetSize().y, 1e-3f);
}

}  // namespace
