// The game's effects on the travel map's items: the quick-find flash, the sub-game win with
// its shortest length, the node and continent reveals with their pulse, and targets that
// are gone before the effect ends.
#include "game/screens/cuc_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game_screen_fixture.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "support/temp_dir.h"
#include "ui/sprite_set.h"

namespace {

// Fixture for the effect tests: each test starts with map001 loaded into a pooled room and its
// harbour item as the usual target, and holds at most one effect at a time in effect_, so the
// effects are driven by hand here instead of by an effect manager.
class GameEffectsTest : public game_screen_test::GameScreenFixture {
 protected:
  void SetUp() override {
    GameScreenFixture::SetUp();
    // The room is allocated against the fixture as owner; a failed load or a missing target item
    // stops the test before any effect is made.
    room_ = hom::HOMRoomPool::Instance().Allocate(this);
    ASSERT_TRUE(room_->Load("map001"));
    target_ = room_->FindItem("map001_harbour_current");
    ASSERT_NE(target_, nullptr);
  }
  // An effect of the type over the target, not run by the manager.
  template <typename T>
  T* Make(const std::string& type, float duration, const std::string& params,
          hom::HOMItem* target) {
    // The one record is reused by every Make, so each call overwrites the name, type, file and
    // duration of the previous one.
    record_.Name = type;
    record_.Type = type;
    record_.File = "particles/sparkles.p2d";
    record_.Duration = duration;
    // The effect takes the target's absolute position and its size, or a small 0.1 by 0.1 box at
    // 0.1, 0.1 when there is no target.
    hom::HOMEffect* made = hom::HOMEffectFactory::Instance().Spawn(
        &record_, target ? target->GetPosition(true) : Vec2(0.1f, 0.1f),
        target ? target->GetSize() : Vec2(0.1f, 0.1f), params, false, 0, target);
    // Resetting destroys any earlier effect before the new one is owned, so a test that makes
    // several effects in a loop keeps only the latest.
    effect_.reset(made);
    // Yields null when the factory made a different class for the type, which the tests catch with
    // ASSERT_NE.
    return dynamic_cast<T*>(made);
  }
  void Run(float seconds, float step = 0.01f) {
    // The 1e-4 slack keeps accumulated float error from adding a step: Run(0.5f) with 0.01 steps
    // does 50 updates even if t sums to 0.4999. It stops early once the effect reports Done.
    for (float t = 0.0f; t < seconds - 1e-4f && !effect_->Done; t += step) effect_->Update(step);
  }

  hom::HOMRoom* room_ = nullptr;
  hom::HOMItem* target_ = nullptr;
  hom::EffectInfo record_;
  std::unique_ptr<hom::HOMEffect> effect_;
};

TEST_F(GameEffectsTest, QuickFindGrowsTurnsAndFades) {
  // With Duration 2: full size and one full turn at 0.5 s, half faded at 1.25 s, gone at 2 s.
  struct Case {
    float seconds;
    float size, alpha, rotation;
  } cases[] = {{0.25f, 0.5f, 1.0f, 180.0f}, {0.5f, 1.0f, 1.0f, 0.0f},
               {1.25f, 1.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    // PoseAt takes the fraction of the duration, so with a duration of 2 s, 0.25 s is 0.125. At
    // that point the size is half and the rotation is half a turn; the full turn at 0.5 s wraps
    // back to 0 degrees.
    const CucQuickFindFX::Pose pose = CucQuickFindFX::PoseAt(c.seconds / 2.0f);
    EXPECT_NEAR(pose.size, c.size, 1e-4f) << c.seconds;
    EXPECT_NEAR(pose.alpha, c.alpha, 1e-4f) << c.seconds;
    EXPECT_NEAR(pose.rotation, c.rotation, 1e-3f) << c.seconds;
  }
  auto* fx = Make<CucQuickFindFX>("quickfind", 2.0f, "", target_);
  ASSERT_NE(fx, nullptr);
  fx->OnActivate();
  EXPECT_FLOAT_EQ(fx->Timer.duration, 2.0f);
  // 1.95 s stays short of the 2 s duration, and the next 0.1 s crosses it.
  Run(1.95f);
  EXPECT_FALSE(fx->Done);
  Run(0.1f);
  EXPECT_TRUE(fx->Done);
}

TEST_F(GameEffectsTest, ShortSubgameWinRunsItsShortestLength) {
  auto* fx = Make<CucSubgameWinFX>("subgame_fx", 0.3f, "map001_harbour, map001_lighthouse",
                                   target_);
  ASSERT_NE(fx, nullptr);
  fx->OnActivate();
  // A record duration of 0.3 still gives a 0.6 s main timer and a 0.05 s second phase.
  EXPECT_FLOAT_EQ(fx->Timer.duration, 0.6f);
  EXPECT_FLOAT_EQ(fx->second.duration, 0.05f);
  // The parameter is a comma-and-space separated list of item names, giving two items to hide.
  EXPECT_EQ(fx->itemsToHide.size(), 2u);
  EXPECT_TRUE(target_->IsRemoved());
  // The burst finishes between 0.49 and 0.51 s. The effect ends within the next 0.11 s and brings
  // the hidden target back, while the listed items stay removed.
  Run(0.49f);
  EXPECT_FALSE(fx->burstDone);
  Run(0.02f);
  EXPECT_TRUE(fx->burstDone);
  EXPECT_FALSE(fx->Done);
  Run(0.11f);
  EXPECT_TRUE(fx->Done);
  EXPECT_FALSE(target_->IsRemoved());
  EXPECT_TRUE(room_->FindItem("map001_harbour")->IsRemoved());
  EXPECT_TRUE(room_->FindItem("map001_lighthouse")->IsRemoved());
}

TEST_F(GameEffectsTest, NodeRevealPopsInAndPulsesWithAParameter) {
  auto* fx = Make<CucRevealMapNodeFX>("reveal_mapnode", -1.0f, "1", target_);
  ASSERT_NE(fx, nullptr);
  fx->OnActivate();
  EXPECT_TRUE(target_->IsRemoved());
  // On activation the target is hidden and its scale is zero; about 0.05 s later it is back and
  // about half size.
  EXPECT_FLOAT_EQ(target_->GetScale(), 0.0f);
  Run(0.05f, 0.005f);
  EXPECT_NEAR(target_->GetScale(), 0.5f, 0.06f);
  EXPECT_FALSE(target_->IsRemoved());
  Run(0.051f, 0.005f);
  ASSERT_TRUE(fx->bursting);
  EXPECT_FLOAT_EQ(fx->pulse.duration, 0.025f);
  float largest = 0.0f;
  // Ten updates of 0.0025 s cover the whole 0.025 s pulse, so the largest sampled scale is the
  // pulse's peak, between 1.15 and 1.2.
  for (int i = 0; i < 10; ++i) {
    fx->Update(0.0025f);
    largest = std::max(largest, target_->GetScale());
  }
  EXPECT_GT(largest, 1.15f);
  EXPECT_LE(largest, 1.2f + 1e-4f);
  fx->Update(0.01f);
  EXPECT_FLOAT_EQ(target_->GetScale(), 1.0f);
  Run(5.0f, 0.05f);  // the burst's particles live out
  EXPECT_TRUE(fx->Done);
}

TEST_F(GameEffectsTest, ContinentRevealSlidesFromTheNamedItem) {
  hom::HOMItem* coast = room_->FindItem("map001_coast");
  hom::HOMItem* flare = room_->FindItem("map001_flare");
  ASSERT_NE(coast, nullptr);
  ASSERT_NE(flare, nullptr);
  auto* fx = Make<CucRevealMapContinentFx>("reveal_mapcontinent", -1.0f, "map001_flare", coast);
  ASSERT_NE(fx, nullptr);
  fx->OnActivate();
  // The start point centres the coast over the flare. With a flare of size 0.2 and a coast of 0.1,
  // it lies 0.05 beyond the flare's corner on each axis.
  const Vec2 expected =
      flare->GetPosition(true) + (flare->GetSize() - coast->GetSize()) * 0.5f;
  EXPECT_NEAR(fx->from.x, expected.x, 1e-5f);
  EXPECT_NEAR(fx->from.y, expected.y, 1e-5f);
  EXPECT_FLOAT_EQ(fx->Timer.duration, 0.2f);
  Run(0.1f);  // halfway in time, a quarter of the way (eased)
  // Half of the 0.2 s time gives about a quarter scale, as squaring 0.5 would.
  EXPECT_NEAR(coast->GetScale(), 0.25f, 0.05f);
  Run(0.2f);  // grown, pulsed, settled at home
  EXPECT_NEAR(coast->GetPosition(true).y, coast->GetStartPosition().y, 1e-4f);
  Run(5.0f, 0.05f);
  EXPECT_TRUE(fx->Done);
  EXPECT_FLOAT_EQ(coast->GetScale(), 1.0f);
}

TEST_F(GameEffectsTest, EffectsLeaveTargetsAloneOnceTheyAreGone) {
  testing_support::DebugCapture log;
  // Without a target, each of these types ends at activation and logs its own warning.
  for (const char* type : {"subgame_fx", "reveal_mapnode", "mapbanner_fx"}) {
    Make<hom::HOMEffect>(type, 1.0f, "", nullptr)->OnActivate();
    EXPECT_TRUE(effect_->Done) << type;
  }
  EXPECT_NE(log.text().find("Warning!!! SubgameWinFX requires target item!!!"), std::string::npos);
  EXPECT_NE(log.text().find("Warning! Reveal Map Node fx needs target!!!"), std::string::npos);
  EXPECT_NE(log.text().find("Warning!!! Map banner fx requires target item!!!"),
            std::string::npos);

  // Started on live items, then the room and its items go.
  for (const char* type : {"subgame_fx", "reveal_mapnode", "mapbanner_fx", "reveal_mapcontinent"}) {
    // A fresh room is loaded each pass, since the previous pass deleted every room.
    room_ = hom::HOMRoomPool::Instance().Allocate(this);
    ASSERT_TRUE(room_->Load("map001"));
    hom::HOMItem* item = room_->FindItem("map001_banner");
    Make<hom::HOMEffect>(type, 1.0f, "map001_sea", item)->OnActivate();
    EXPECT_FALSE(effect_->Done) << type;
    // The items are deleted while the effect still runs. The updates, render and deactivation that
    // follow must cope with a dead target.
    hom::HOMRoomPool::Instance().DeleteAll();
    EXPECT_FALSE(hom::HOMItemRegistry::Instance().IsLive(item));
    Run(10.0f, 0.05f);
    effect_->Render(Vec2(0.0f, 0.0f), 1.0f);
    effect_->OnDeactivate();
    effect_.reset();
  }
}

TEST_F(GameEffectsTest, HeartDipsThenFliesUpGrowingAndFadingAndEndsWithItsParticles) {
  // The heart picture as a sprite entry of 64 x 32 pixels.
  gfx_.AddImage("heart_test.png", 64, 32);
  LuaPlus::LuaState* sprites = script::CreateState(false);
  // A one-entry sprite table is run in a temporary script state. The sprite set reads it, and the
  // state is destroyed afterwards.
  const std::string table =
      "Sprites = {{ Name = 'ui_heart_001', ImageFile = 'heart_test.png', SpriteC = 1 }}";
  ASSERT_EQ(0, sprites->DoBuffer(table.data(), table.size(), "sprites"));
  ui::SpriteSet::Instance().ReadState(sprites, "sprites", false);
  LuaPlus::LuaState::Destroy(sprites);

  auto* fx = Make<CucHeartFlyOutFX>("heart_flyout", -1.0f, "", nullptr);
  ASSERT_NE(fx, nullptr);
  fx->Position = Vec2(0.5f, 0.5f);
  fx->Size = Vec2(0.1f, 0.1f);
  fx->OnActivate();
  ASSERT_TRUE(fx->heart.HasImage());
  // 0.55 is the centre of the 0.5 position plus half of the 0.1 size. The dip goes 8 pixels down
  // on a 768-pixel-high screen over 0.15 s.
  EXPECT_FLOAT_EQ(fx->from.y, 0.55f);
  EXPECT_FLOAT_EQ(fx->to.y, 0.55f + 8.0f / 768.0f);
  EXPECT_FLOAT_EQ(fx->Timer.duration, 0.15f);

  // The heart's quad: centre and width in pixels, and its alpha.
  struct Quad {
    float x, y, width;
    uint32_t alpha;
    size_t count;
  };
  // Finds each draw with the heart texture, counts them, and keeps the last one's bounding-box
  // centre, width and the top byte of its first vertex colour as alpha.
  auto heartQuad = [&](const Vec2& origin) {
    gfx_.draws.clear();
    fx->Render(origin, 1.0f);
    Quad q{0.0f, 0.0f, 0.0f, 0u, 0u};
    for (const auto& draw : gfx_.draws) {
      if (!draw.texture || draw.texture->name != "heart_test.png") continue;
      ++q.count;
      float lo = 1e9f, hi = -1e9f, top = 1e9f, bottom = -1e9f;
      for (const ScreenVertex& v : draw.vertices) {
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
      }
      q = {(lo + hi) * 0.5f, (top + bottom) * 0.5f, hi - lo, draw.vertices[0].color >> 24,
           q.count};
    }
    return q;
  };
  // Half the dip: 4 pixels down, its own size, opaque.
  fx->Update(0.075f);
  Quad dip = heartQuad(Vec2(0.0f, 0.0f));
  ASSERT_EQ(dip.count, 1u);
  EXPECT_NEAR(dip.x, 0.55f * 1024.0f, 0.6f);
  EXPECT_NEAR(dip.y, 0.55f * 768.0f + 4.0f, 0.6f);
  EXPECT_NEAR(dip.width, 64.0f, 0.6f);
  EXPECT_EQ(dip.alpha, 0xFFu);
  // Drawn where the view puts it.
  Quad shifted = heartQuad(Vec2(0.25f, 0.0f));
  // The origin is subtracted: 0.55 minus 0.25 puts the centre at 0.3 of 1024 pixels.
  EXPECT_NEAR(shifted.x, 0.3f * 1024.0f, 0.6f);

  // The dip ends; the flight starts 0.15 upwards over a second.
  fx->Update(0.1f);
  // 0.175 s in total passes the 0.15 s dip, so the 1 s upward flight has begun.
  ASSERT_TRUE(fx->flying);
  EXPECT_FLOAT_EQ(fx->Timer.duration, 1.0f);
  EXPECT_NEAR(fx->to.y, fx->from.y - 0.15f, 1e-6f);
  fx->Update(0.5f);
  Quad flight = heartQuad(Vec2(0.0f, 0.0f));
  ASSERT_EQ(flight.count, 1u);
  // Halfway through the flight, the heart has risen half of 0.15, is 1.25 times its width and is
  // half faded.
  EXPECT_NEAR(flight.y, (fx->from.y - 0.075f) * 768.0f, 0.6f);
  EXPECT_NEAR(flight.width, 64.0f * 1.25f, 0.6f);
  EXPECT_NEAR(static_cast<float>(flight.alpha), 127.5f, 1.0f);

  // After the flight it waits for its trail of particles, then ends.
  Run(10.0f, 0.05f);
  EXPECT_TRUE(fx->Done);
}

}  // namespace
