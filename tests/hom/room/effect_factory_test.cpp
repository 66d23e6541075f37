// The effect manager: making effects by name, their two drawing layers, and the order of
// activation, countdown, deactivation and deletion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effect_test_fixture.h"
#include "hom/data/hom_data_effects.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_effect_kinds.h"
#include "hom/room/hom_effect_particles.h"

namespace {

using effect_test::EffectTest;
using hom::HOMEffect;
using hom::HOMEffectFactory;

TEST_F(EffectTest, CreateSplitsNameAndParametersAndFallsBackToDefaults) {
  Effects(
      "{ Name = 'pic', Type = 'sprite', File = 'a.png', DefaultParams = 'Def[1]',"
      "  OffsetX = 512, OffsetY = -384 },"
      "{ Name = 'bare', Type = 'sprite', File = 'a.png' },"
      "{ Name = 'odd', Type = 'no_such_type', File = 'a.png' },");
  struct Case {
    const char* text;
    bool made;
    const char* params;
  };
  // Empty brackets fall back to DefaultParams, text inside the outer brackets is kept whole with
  // its own brackets, and an unknown name or unknown Type makes nothing.
  const Case cases[] = {
      {"pic", true, "Def[1]"},
      {"pic[]", true, "Def[1]"},
      {"pic[Scale[2],Tint[3]]", true, "Scale[2],Tint[3]"},
      {"bare[x]", true, "x"},
      {"bare", true, ""},
      {"missing[x]", false, ""},
      {"odd", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The false argument leaves the effect unstarted, as the checks below expect.
    std::unique_ptr<HOMEffect> effect(HOMEffectFactory::Instance().Create(
        c.text, Vec2(0.1f, 0.2f), Vec2(0.3f, 0.4f), false, 5, nullptr));
    ASSERT_EQ(effect != nullptr, c.made);
    if (!effect) continue;
    EXPECT_EQ(effect->Params, c.params);
    // Not started: not listed, no layer, not activated.
    EXPECT_FALSE(HOMEffectFactory::Instance().IsRunning(effect.get()));
    EXPECT_EQ(effect->Layer, -1);
    EXPECT_FALSE(effect->Done);
    EXPECT_FLOAT_EQ(effect->Position.x, 0.1f);
    EXPECT_FLOAT_EQ(effect->Size.y, 0.4f);
  }
  std::unique_ptr<HOMEffect> pic(
      HOMEffectFactory::Instance().Create("pic", Vec2(), Vec2(), false, 0, nullptr));
  EXPECT_FLOAT_EQ(pic->Offset.x, 0.5f);
  EXPECT_FLOAT_EQ(pic->Offset.y, -0.5f);
  // Remove leaves an effect that is not listed alone, and the manager never draws it.
  HOMEffectFactory::Instance().Remove(pic.get(), true);
  HOMEffectFactory::Instance().RenderRoomLayer(Vec2(), 1.0f);
  HOMEffectFactory::Instance().RenderTopLayer(Vec2(), 1.0f);
  EXPECT_TRUE(graphics_.draws.empty());
  EXPECT_EQ(sounds_.Count("pic", hom::kEventOnDeactivate), 0);
}

TEST_F(EffectTest, NegativeLayersDrawWithTheRoomTheOthersOnTop) {
  Effects(
      "{ Name = 'a', Type = 'sprite', File = 'a.png', Duration = 5 },"
      "{ Name = 'b', Type = 'sprite', File = 'b.png', Duration = 5 },"
      "{ Name = 'c', Type = 'sprite', File = 'c.png', Duration = 5 },");
  HOMEffectFactory& factory = HOMEffectFactory::Instance();
  // The picture of each draw, in order.
  auto drawn = [this](auto draw) {
    graphics_.draws.clear();
    draw();
    std::string names;
    for (const auto& call : graphics_.draws) names += call.texture ? call.texture->name : "?";
    return names;
  };
  auto room = [&] { factory.RenderRoomLayer(Vec2(), 1.0f); };
  auto top = [&] { factory.RenderTopLayer(Vec2(), 1.0f); };

  HOMEffect* a = Start("a", Vec2(), Vec2(), -1);
  EXPECT_EQ(drawn(room), "a.png");
  EXPECT_EQ(drawn(top), "");
  // With only a negative layer running there is no top part, which is reported as -1.
  EXPECT_EQ(factory.GetTopLayerStart(), -1);
  factory.Remove(a, true);
  HOMEffect* b = Start("b", Vec2(), Vec2(), 0);
  EXPECT_EQ(drawn(room), "");
  EXPECT_EQ(drawn(top), "b.png");
  factory.Remove(b, true);

  // Started in the order 2, -1, 0, the effects are drawn by layer: a alone with the room, then b
  // and c on top, and the top part starts at index 1.
  Start("c", Vec2(), Vec2(), 2);
  Start("a", Vec2(), Vec2(), -1);
  Start("b", Vec2(), Vec2(), 0);
  EXPECT_EQ(factory.GetTopLayerStart(), 1);
  EXPECT_EQ(drawn(room), "a.png");
  EXPECT_EQ(drawn(top), "b.pngc.png");
}

TEST_F(EffectTest, CountdownEndDeactivatesTwiceAndAFailedStartOnce) {
  Effects(
      "{ Name = 'timed', Type = 'sprite', File = 'a.png', Duration = 0.5 },"
      "{ Name = 'broken', Type = 'sprite', File = 'missing.png', Duration = 0.5 },");
  HOMEffectFactory& factory = HOMEffectFactory::Instance();
  HOMEffect* timed = Start("timed");
  ASSERT_NE(timed, nullptr);
  EXPECT_EQ(sounds_.Count("timed", hom::kEventOnActivate), 1);
  EXPECT_EQ(sounds_.Count("timed", hom::kEventActiveLoop), 1);
  // 0.4 s of a 0.5 s duration leaves it running; 0.2 s more passes the end, and it is gone after
  // that same update.
  factory.Update(0.4f);
  EXPECT_TRUE(factory.IsRunning(timed));
  factory.Update(0.2f);
  EXPECT_TRUE(factory.Running().empty());
  // Once from its own countdown, once from the manager before deletion.
  EXPECT_EQ(sounds_.Count("timed", hom::kEventOnDeactivate), 2);

  // A start that fails sends nothing, stays listed for one frame and is deactivated once.
  HOMEffect* broken = Start("broken");
  // missing.png cannot load, so the effect is Done at once yet still listed until the next Update,
  // even one of 0 seconds.
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(broken->Done);
  EXPECT_TRUE(factory.IsRunning(broken));
  EXPECT_EQ(sounds_.Count("broken", hom::kEventOnActivate), 0);
  factory.Update(0.0f);
  EXPECT_TRUE(factory.Running().empty());
  EXPECT_EQ(sounds_.Count("broken", hom::kEventOnDeactivate), 1);
}

TEST_F(EffectTest, RemoveDestroysOrHandsTheEffectBack) {
  Effects("{ Name = 'pic', Type = 'sprite', File = 'a.png', Duration = 5 },");
  HOMEffectFactory& factory = HOMEffectFactory::Instance();
  // Kept is on layer 1, the other on -3.
  HOMEffect* kept = Start("pic", Vec2(), Vec2(), 1);
  Start("pic", Vec2(), Vec2(), -3);
  // Remove with false takes kept out of the list without deactivating it; only the -3 effect
  // remains, so there is no top part.
  factory.Remove(kept, false);
  EXPECT_EQ(factory.Running().size(), 1u);
  EXPECT_EQ(factory.GetTopLayerStart(), -1);
  EXPECT_EQ(sounds_.Count("pic", hom::kEventOnDeactivate), 0);
  // The caller now owns kept; updated alone for 0.1 s of its 5 s it is not done.
  std::unique_ptr<HOMEffect> owned(kept);
  owned->Update(0.1f);
  EXPECT_FALSE(owned->Done);
  // Remove with true deactivates the last effect once before it goes.
  factory.Remove(factory.Running()[0], true);
  EXPECT_TRUE(factory.Running().empty());
  EXPECT_EQ(sounds_.Count("pic", hom::kEventOnDeactivate), 1);
}

TEST_F(EffectTest, EffectWithoutRecordEndsSilently) {
  // Spawn without a record makes nothing.
  EXPECT_EQ(HOMEffectFactory::Instance().Spawn(nullptr, Vec2(), Vec2(), "", true, 0, nullptr),
            nullptr);
  // A sprite built without a record finishes on activation and asks for no sound on either event.
  hom::HOMEffectSprite sprite(nullptr);
  sprite.OnActivate();
  EXPECT_TRUE(sprite.Done);
  sprite.OnDeactivate();
  EXPECT_TRUE(sounds_.asked.empty());
}

TEST_F(EffectTest, OwnedRecordGoesWithTheEffect) {
  // A record made by the caller (as item transitions do); the sanitizer build checks that it
  // is freed with the effect.
  auto record = std::make_unique<hom::EffectInfo>();
  record->Name = "own";
  record->Type = "sprite";
  record->File = "a.png";
  record->Duration = 0.1f;
  const hom::EffectInfo* observed = record.get();
  // Spawn takes the record by unique_ptr; the effect then owns it and keeps the same pointer.
  HOMEffect* effect =
      HOMEffectFactory::Instance().Spawn(std::move(record), Vec2(), Vec2(), "", true, 0, nullptr);
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->OwnsRecord());
  EXPECT_EQ(effect->Record, observed);
  // 0.2 s passes the 0.1 s duration, so the effect and its record are gone after this update.
  HOMEffectFactory::Instance().Update(0.2f);
  EXPECT_TRUE(HOMEffectFactory::Instance().Running().empty());
}

}  // namespace

namespace {

using effect_test::EffectTest;
using hom::HOMEffect;
using hom::HOMEffectFactory;

// The demo's scene effects start from the demo's table and files, and run.
TEST_F(EffectTest, DemoEffectsStartAndRun) {
  // The demo data sits two folders above the test data folder; its effects table and the four
  // particle files are copied into the working folder.
  const std::string data = std::string(VANTOR_TEST_DATA) + "/../../data/";
  dir_.Write("infos/effects.lua", testing_support::TempDir::Read(data + "infos/effects.lua"));
  for (const char* file : {"fire", "burst", "hint_ring", "edge_sparkle"}) {
    const std::string path = std::string("effects/") + file + ".p2d";
    dir_.Write(path, testing_support::TempDir::Read(data + path));
  }
  // The shatter case names this picture, so it must exist in the fake graphics.
  graphics_.AddImage("gfx/logo.png", 128, 128);
  struct Case {
    const char* text;
    bool particles;
  };
  // The first four make particle systems; fade_image and shatter draw pictures and have no system
  // to check.
  const Case cases[] = {{"fire", true},        {"burst", true},
                        {"hint_ring", true},   {"edge_sparkle", true},
                        {"fade_image", false}, {"shatter[image['gfx/logo.png']]", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HOMEffect* effect = Start(c.text, Vec2(0.4f, 0.4f), Vec2(0.2f, 0.2f));
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->Done);
    // Ten frames at 60 per second, so each effect must still run after about a sixth of a second.
    for (int i = 0; i < 10; ++i) HOMEffectFactory::Instance().Update(1.0f / 60.0f);
    ASSERT_TRUE(HOMEffectFactory::Instance().IsRunning(effect));
    if (c.particles) {
      // Types starting with edge are HOMEffectEdge, the others HOMEffectPart; both keep their
      // particle system in a field named System.
      const auto* system = effect->Record->Type.rfind("edge", 0) == 0
                               ? static_cast<hom::HOMEffectEdge*>(effect)->System
                               : static_cast<hom::HOMEffectPart*>(effect)->System;
      ASSERT_NE(system, nullptr);
      EXPECT_TRUE(hom::HasLiveParticles(*system));
    }
    HOMEffectFactory::Instance().Remove(effect, true);
  }
}

}  // namespace
