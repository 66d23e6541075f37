// The smoke system: state records, cross-fades with a waiting state, fading to nothing and
// the item that hides itself and comes back.
#include <gtest/gtest.h>

#include <string>

#include "hom/room/hom_room.h"
#include "hom/room/hom_smoke.h"
#include "room_fixture.h"

namespace {

using room_test::RoomTest;

// Fixture that writes smoke definitions as Lua files under the effects folder of the room test's
// temporary directory.
class SmokeTest : public RoomTest {
 protected:
  SmokeTest() { std::filesystem::create_directories(dir_.File("effects")); }

  void SmokeFile(const std::string& name, const std::string& body) {
    // Each file defines one table named Smoke, so a name such as "mist" ends up in
    // effects/mist.lua with its body inside the braces.
    dir_.Write("effects/" + name + ".lua", "Smoke = {" + body + "}");
  }

  // Three states; "fast" spawns every 0.1 s.
  void ThreeStates() {
    // "calm" is the default state. The second state is spelled "Fast" so that a lookup with "fast"
    // tests that state names ignore case. "dark" uses another texture set with SetC = 2.
    SmokeFile("mist", R"(DefaultState = 'calm', States = {
      {Name = 'calm', TextureSet = 'mist', GenTime = 0.5, FadeMin = 0.2, FadeMax = 0.2,
       RebirthC = 2, XFadeBirthC = 1, Color = {1, 1, 1, 1}},
      {Name = 'Fast', TextureSet = 'mist', GenTime = 0.1, FadeMin = 0.2, FadeMax = 0.2,
       RebirthC = 2, Color = {1, 0, 0, 1}, MinSpeed = {0.1, 0}, MaxSpeed = {0.1, 0}},
      {Name = 'dark', TextureSet = 'soot', SetC = 2, GenTime = 0.3, FadeMin = 0.2,
       FadeMax = 0.2, Color = {0, 0, 0, 1}},
    })");
  }

  // Runs the smoke until the current generator has puffs.
  static void RunUntilPuffs(hom::HOMSmoke& smoke) {
    // Bounded to 100 steps of 0.05 s, five seconds of smoke time, and stops as soon as the current
    // generator has spawned a puff; callers assert afterwards that puffs exist.
    for (int i = 0; i < 100 && smoke.Current()->GetPuffs().empty(); ++i) smoke.Update(0.05f);
  }
};

TEST_F(SmokeTest, InvalidAndDuplicateStatesAreDroppedWithWarnings) {
  // FadeMin = 0 makes the only state invalid, so the file ends with no states at all.
  SmokeFile("bad", R"(DefaultState = 'a', States = {
    {Name = 'a', TextureSet = 'x', FadeMin = 0},
  })");
  hom::HOMSmoke bad;
  bad.Load("effects/bad.lua");
  EXPECT_EQ(bad.States().Size(), 0u);
  EXPECT_TRUE(Logged("State info a contains invalid data!!!"));
  EXPECT_TRUE(Logged("Smoke file effects/bad.lua does not have any states!!!"));
  // With no states there is no generator, and so nothing is alive.
  EXPECT_EQ(bad.Current(), nullptr);
  EXPECT_FALSE(bad.IsAlive());

  // Of these six entries only the first 'a' survives. 'A' is dropped as a duplicate of 'a' because
  // names ignore case, and the rest are dropped for invalid data. The default 'nowhere' matches
  // none of them.
  SmokeFile("twice", R"(DefaultState = 'nowhere', States = {
    {Name = 'a', TextureSet = 'first'}, {Name = 'A', TextureSet = 'second'},
    {Name = 'b', TextureSet = 'x', FadeMin = 3, FadeMax = 2}, {Name = '', TextureSet = 'x'},
    {Name = 'c', TextureSet = ''}, {Name = 'd', TextureSet = 'x', SetC = 0},
  })");
  hom::HOMSmoke twice;
  twice.Load("effects/twice.lua");
  ASSERT_EQ(twice.States().Size(), 1u);
  // Of two names that clash, the first one loaded is kept.
  EXPECT_EQ(twice.States().Find("a")->TextureSet, "first");
  EXPECT_TRUE(Logged("default state not found among states!!!"));

  // An empty table lacks both a default state and any states, and each gap gets its own warning.
  SmokeFile("empty", "");
  hom::HOMSmoke empty;
  empty.Load("effects/empty.lua");
  EXPECT_TRUE(Logged("Smoke file effects/empty.lua does not contain any default state!!!"));
  EXPECT_TRUE(Logged("Smoke file effects/empty.lua does not contain any valid states!!!"));
}

TEST_F(SmokeTest, AThirdStateWaitsForTheCrossFadeAndStateNamesIgnoreCase) {
  ThreeStates();
  hom::HOMSmoke smoke;
  smoke.Load("effects/mist.lua");
  ASSERT_NE(smoke.Current(), nullptr);
  EXPECT_EQ(smoke.Current()->State()->Name, "calm");
  RunUntilPuffs(smoke);
  ASSERT_FALSE(smoke.Current()->GetPuffs().empty());

  // Lowercase "fast" finds the state named "Fast", as the next check shows.
  smoke.SetState("fast");
  ASSERT_NE(smoke.Next(), nullptr);
  EXPECT_EQ(smoke.Next()->State()->Name, "Fast");
  EXPECT_EQ(smoke.Current()->Mode(), -1);
  EXPECT_EQ(smoke.Next()->Mode(), 1);
  // The retired puffs drift as the new state asks and die at their next rebirth.
  for (const auto& puff : smoke.Current()->GetPuffs()) {
    EXPECT_EQ(puff->framesLeft, 0);
    // 0.1 is the new state's speed: Fast sets MinSpeed and MaxSpeed both to {0.1, 0}.
    EXPECT_FLOAT_EQ(puff->velocity.x, 0.1f);
  }
  // A request made during a cross-fade is queued rather than started. A later request replaces the
  // queued one, and the name is stored exactly as given, "DARK".
  smoke.SetState("dark");
  smoke.SetState("DARK");
  EXPECT_TRUE(smoke.HasPending());
  EXPECT_EQ(smoke.PendingState(), "DARK");

  // At the swap the second state becomes current and is retired towards the third at once.
  for (int i = 0; i < 200 && smoke.HasPending(); ++i) smoke.Update(0.02f);
  ASSERT_FALSE(smoke.HasPending());
  EXPECT_EQ(smoke.Current()->State()->Name, "Fast");
  EXPECT_EQ(smoke.Current()->Mode(), -1);
  ASSERT_NE(smoke.Next(), nullptr);
  EXPECT_EQ(smoke.Next()->State()->Name, "dark");
  // Bounded to 400 steps of 0.02 s, eight seconds, while the second cross-fade finishes.
  for (int i = 0; i < 400 && smoke.Next(); ++i) smoke.Update(0.02f);
  EXPECT_EQ(smoke.Current()->State()->Name, "dark");
  EXPECT_TRUE(smoke.IsAlive());
}

TEST_F(SmokeTest, TheRetirementFadeMovesThePuffColourTowardsTheNewState) {
  ThreeStates();
  hom::HOMSmoke smoke;
  smoke.Load("effects/mist.lua");
  RunUntilPuffs(smoke);
  smoke.SetState("dark");
  hom::HOMSmokeGenerator* old = smoke.Current();
  // The retirement fade lasts 0.2 s, the fade time both states give.
  EXPECT_FLOAT_EQ(old->FadeClock().duration, 0.2f);
  smoke.Update(0.1f);
  if (!old->GetPuffs().empty()) {
    // Halfway through the 0.2 s fade, red moves from calm's 1 towards dark's 0, giving 0.5. The
    // check is guarded because puffs may already have died.
    EXPECT_NEAR(old->GetPuffs().front()->colour.x, 0.5f, 0.01f);
  }
}

TEST_F(SmokeTest, TheItemHidesWithItsLastPuffAndShowsAgainForAState) {
  ThreeStates();
  hom::HOMRoom room;
  auto* item = new hom::HOMItemSmoke(&room);
  room.Items.AddToItemList(item);
  // The last argument names the smoke file, so the item loads effects/mist.lua.
  item->Init("chimney", "", 0, 0, 10, 10, 0, "mist");
  ASSERT_NE(item->GetSmoke(), nullptr);
  EXPECT_EQ(item->GetTypeName(), "smoke");
  for (int i = 0; i < 20; ++i) item->Update(0.05f);
  EXPECT_TRUE(item->IsVisible());

  // An unknown state still retires the current generator, with target alpha 0, so the smoke fades
  // to nothing.
  item->SetCustomData("no such state");
  EXPECT_EQ(item->GetSmoke()->Current()->Mode(), -1);
  EXPECT_FLOAT_EQ(item->GetSmoke()->Current()->Colour().w, 0.0f);
  for (int i = 0; i < 200 && item->IsVisible(); ++i) item->Update(0.05f);
  EXPECT_FALSE(item->IsVisible());
  EXPECT_FALSE(item->GetSmoke()->IsAlive());

  // Asking for a real state again shows the item at once and starts a cross-fade out of the dead
  // generator.
  item->SetCustomData("calm");
  EXPECT_TRUE(item->IsVisible());
  EXPECT_EQ(item->GetSmoke()->Current()->Mode(), -1);
  ASSERT_NE(item->GetSmoke()->Next(), nullptr);
  for (int i = 0; i < 100 && item->GetSmoke()->Next(); ++i) item->Update(0.05f);
  EXPECT_EQ(item->GetSmoke()->Current()->State()->Name, "calm");
}

TEST_F(SmokeTest, AMissingFileGivesASmokeThatOnlyRetires) {
  hom::HOMSmoke smoke;
  smoke.Load("effects/none.lua");
  // With no file there are no states, so SetState finds nothing and Current stays null.
  smoke.SetState("calm");
  EXPECT_EQ(smoke.Current(), nullptr);
  smoke.Update(0.1f);
  EXPECT_FALSE(smoke.IsAlive());
}

}  // namespace
