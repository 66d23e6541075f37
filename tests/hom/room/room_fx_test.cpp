// The room effect kinds without a device: the registry's kinds, blur presets and fade-out,
// alpha-grid clamps, lighting with a held item, fade to story over older effects, snow.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_scenery.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_fx.h"
#include "room_fixture.h"
#include "ui/mouse_device.h"
#include "vfx/lighting_scene.h"
#include "vfx/snow.h"
#include "vfx/vert_grid.h"

namespace {

using room_test::RoomTest;

// Each test gets its own room; items added to it belong to its item list.
class RoomFxTest : public RoomTest {
 protected:
  // A room holding one item of the given pixel rectangle.
  hom::HOMRoom& RoomWithItem(int w, int h) {
    // release hands the item to the room's list, placed at pixel 100,100 with the given size.
    auto item = Make("thing", &room_, 100, 100, w, h);
    room_.Items.AddToItemList(item.release());
    return room_;
  }

  hom::HOMRoom room_;
};

// An effect that counts its updates and draws and answers as told.
class CountingFx : public hom::HOMRoomFx {
 public:
  using hom::HOMRoomFx::HOMRoomFx;
  // Start does nothing, so this effect never finishes by itself; the counters show whether the
  // room forwarded updates and draws.
  void Start() override {}
  void Update(float) override { ++updates; }
  void Render(const Vec2&, float) override { ++renders; }
  int updates = 0;
  int renders = 0;
};

// Registered under the name counting by the fade-to-story test.
std::unique_ptr<hom::HOMRoomFx> MakeCountingFx(hom::HOMRoom* room) {
  return std::make_unique<CountingFx>(room);
}

TEST_F(RoomFxTest, TheRegistryKnowsTheEightKindsWithoutRegardToCase) {
  hom::HOMRoomFxFactory& factory = hom::HOMRoomFxFactory::Instance();
  // The names come in mixed case and Type keeps them as written; the bracketed p becomes Params
  // without its brackets.
  for (const char* name :
       {"water", "BLUR", "lighting", "alphagrid", "LightScene", "pageflip", "snow", "fadestory"}) {
    std::unique_ptr<hom::HOMRoomFx> fx(factory.Create(std::string(name) + "[p]", &room_));
    ASSERT_NE(fx, nullptr) << name;
    EXPECT_EQ(fx->Type, name);
    EXPECT_EQ(fx->Params, "p");
  }
  // An unknown kind yields null.
  EXPECT_EQ(factory.Create("rain", &room_), nullptr);
}

struct BlurPreset {
  const char* params;
  float downsample;
  float targetAlpha;
  int passes;
};

TEST_F(RoomFxTest, BlurPresetsFollowTheFirstCharacterOfTheParameters) {
  // Only the first character counts: 1 gives 3 passes, 3 gives downsample 0.125 and alpha 0.88,
  // and anything else, empty, 2x or soft, gets 0.25, 0.67 and 5 passes.
  const BlurPreset cases[] = {
      {"", 0.25f, 0.67f, 5},   {"1", 0.25f, 0.67f, 3},     {"2x", 0.25f, 0.67f, 5},
      {"3", 0.125f, 0.88f, 5}, {"3soft", 0.125f, 0.88f, 5}, {"soft", 0.25f, 0.67f, 5},
  };
  // The blur rectangle is the item's, in screen fractions: x 100/1024, height 100/768.
  RoomWithItem(200, 100);
  for (const BlurPreset& c : cases) {
    hom::HOMRoomFxBlur blur(&room_);
    blur.Params = c.params;
    blur.Start();
    EXPECT_FALSE(blur.Finished) << c.params;
    EXPECT_FLOAT_EQ(blur.Downsample, c.downsample) << c.params;
    EXPECT_FLOAT_EQ(blur.TargetAlpha, c.targetAlpha) << c.params;
    EXPECT_EQ(blur.Passes, c.passes) << c.params;
    EXPECT_NEAR(blur.RectPos.x, 100.0f / 1024.0f, 1e-6f);
    EXPECT_NEAR(blur.RectSize.y, 100.0f / 768.0f, 1e-6f);
  }
}

TEST_F(RoomFxTest, BlurOverAnEmptyOrFlatRoomIsRefusedAndLogged) {
  // With no item there is nothing to blur; the room returns null and logs the refusal.
  EXPECT_EQ(room_.StartRoomEffect("blur[3]"), nullptr);
  EXPECT_TRUE(Logged("Unable to start room effect blur[3]"));
  RoomWithItem(200, 0);
  // An item of zero height is refused as well.
  EXPECT_EQ(room_.StartRoomEffect("blur"), nullptr);
}

TEST_F(RoomFxTest, BlurFadesInToItsTargetAndOutFromWhereItIs) {
  RoomWithItem(200, 100);
  hom::HOMRoomFxBlur blur(&room_);
  blur.Start();
  EXPECT_TRUE(blur.FreezesRoom());
  // Alpha rises by the elapsed time: 0.25 s gives 0.25, still under the 0.67 target.
  blur.Update(0.25f);
  EXPECT_FLOAT_EQ(blur.Alpha, 0.25f);
  EXPECT_TRUE(blur.NeedsRoomDrawn());
  blur.Stop();
  // After Stop it falls from where it is: 0.25 - 0.1 = 0.15, not yet finished.
  blur.Update(0.1f);
  EXPECT_NEAR(blur.Alpha, 0.15f, 1e-6f);
  EXPECT_FALSE(blur.Finished);
  // A further 0.5 s would go below zero; alpha stops at 0 and the effect finishes.
  blur.Update(0.5f);
  EXPECT_FLOAT_EQ(blur.Alpha, 0.0f);
  EXPECT_TRUE(blur.Finished);

  // Stopped before its first update: finished at that update.
  hom::HOMRoomFxBlur early(&room_);
  early.Start();
  early.Stop();
  // Alpha is still 0, so the first update after Stop already finishes it.
  early.Update(0.1f);
  EXPECT_TRUE(early.Finished);

  hom::HOMRoomFxBlur full(&room_);
  full.Params = "3";
  full.Start();
  // Ten steps of 0.2 s would reach 2.0, but alpha stops at the preset's 0.88 target.
  for (int i = 0; i < 10; ++i) full.Update(0.2f);
  EXPECT_FLOAT_EQ(full.Alpha, 0.88f);
}

struct GridCase {
  const char* params;
  float radius;
  int columns;
  int rows;
};

TEST_F(RoomFxTest, AlphaGridClampsItsRadiusAndGridSize) {
  // The radius defaults to 0.2 and a zero becomes 0.000001; a zero or negative width or height
  // falls back to 50, and positive ones are taken as given.
  const GridCase cases[] = {
      {"", 0.2f, 50, 50},
      {"rad[0]", 0.000001f, 50, 50},
      {"rad[0.3],width[0],height[0]", 0.3f, 50, 50},
      {"width[-4],height[-1]", 0.2f, 50, 50},
      {"width[8],height[6]", 0.2f, 8, 6},
  };
  for (const GridCase& c : cases) {
    hom::HOMRoomFxAlphaGrid grid(&room_);
    grid.Params = c.params;
    grid.Start();
    ASSERT_NE(grid.Grid, nullptr) << c.params;
    ASSERT_NE(grid.Light, nullptr) << c.params;
    EXPECT_FLOAT_EQ(grid.Light->radius, c.radius) << c.params;
    EXPECT_EQ(grid.Columns, c.columns) << c.params;
    EXPECT_EQ(grid.Rows, c.rows) << c.params;
  }
}

TEST_F(RoomFxTest, AlphaGridLightFollowsTheMouseOnceItMoves) {
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  mouse.position = Vec2(0.2f, 0.3f);
  hom::HOMRoomFxAlphaGrid grid(&room_);
  grid.Start();
  // Cleared by hand, so only Update can set it again.
  grid.Grid->dirty = false;
  grid.Update(0.1f);
  // The mouse has not moved since Start, so the grid stays clean.
  EXPECT_FALSE(grid.Grid->dirty);
  mouse.position = Vec2(0.6f, 0.5f);
  grid.Update(0.1f);
  // A moved mouse marks the grid dirty and takes the light along.
  EXPECT_TRUE(grid.Grid->dirty);
  EXPECT_FLOAT_EQ(grid.Light->position.x, 0.6f);
}

TEST_F(RoomFxTest, LightingShinesOnlyWhileItsNamedItemIsHeld) {
  Items("{Name = 'lamp'}, {Name = 'key'}");
  hom::HOMMouseItem& held = *hom::HOMMouseItem::Instance();
  held.Held = nullptr;

  // With no bracketed item name Holder stays null and the light shines at every update.
  hom::HOMRoomFxLighting always(&room_);
  always.Params = "decals/glow.png";
  always.Start();
  ASSERT_NE(always.Light, nullptr);
  EXPECT_EQ(always.Holder, nullptr);
  EXPECT_EQ(always.Light->imageName, "decals/glow.png");
  always.Update(0.1f);
  EXPECT_TRUE(always.Light->enabled);

  hom::HOMRoomFxLighting lamp(&room_);
  // The bracketed name binds Holder to the lamp record; the light shines only while that record is
  // held.
  lamp.Params = "decals/glow.png[lamp]";
  lamp.Start();
  ASSERT_NE(lamp.Holder, nullptr);
  lamp.Update(0.1f);
  EXPECT_FALSE(lamp.Light->enabled);
  held.Held = hom::ItemData::Instance().Find("key");
  lamp.Update(0.1f);
  EXPECT_FALSE(lamp.Light->enabled);
  held.Held = hom::ItemData::Instance().Find("lamp");
  input::MouseDevice::Instance().position = Vec2(0.7f, 0.1f);
  lamp.Update(0.1f);
  // With the lamp held, the light is on and sits at the pointer, x 0.7.
  EXPECT_TRUE(lamp.Light->enabled);
  EXPECT_FLOAT_EQ(lamp.Light->position.x, 0.7f);
  // The held item lives in a shared instance that outlives the test, so it is reset.
  held.Held = nullptr;
}

TEST_F(RoomFxTest, LightsWithoutASpriteTakeTheDefaultGlow) {
  hom::HOMRoomFxLighting lighting(&room_);
  lighting.Start();
  ASSERT_NE(lighting.Light, nullptr);
  // Empty parameters give the default glow sprite.
  EXPECT_EQ(lighting.Light->imageName, "decals/spr_glow_007.png");
  // The kind is matched without regard to case.
  hom::HOMRoomFx* scene = room_.StartRoomEffect("lightscene");
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(scene->GetEffectObject(), nullptr);
}

TEST_F(RoomFxTest, FadeToStoryFreezesTheRoomAndHidesOlderEffects) {
  hom::HOMRoomFxFactory::Instance().Register("counting", &MakeCountingFx, true);
  // Started before the fade, so it counts as older.
  auto* older = static_cast<CountingFx*>(room_.StartRoomEffect("counting"));
  ASSERT_NE(older, nullptr);
  auto item = Make("thing", &room_);
  item_test::TestItem* raw = item.get();
  room_.Items.AddToItemList(item.release());
  hom::HOMRoomFx* fade = room_.StartRoomEffect("fadestory[scene['intro']]");
  ASSERT_NE(fade, nullptr);
  room_.Update(0.1f);
  room_.Draw(Vec2(0.0f, 0.0f), 1.0f);
  // While the fade runs, the older effect gets neither updates nor draws.
  EXPECT_EQ(older->updates, 0);
  EXPECT_EQ(older->renders, 0);
  EXPECT_EQ(raw->draws, 1);  // under alpha 0.99 the room is still drawn
  // At 0.995 the room's items are no longer drawn, so the count stays at 1.
  static_cast<hom::HOMRoomFxFadeStory*>(fade)->Alpha = 0.995f;
  room_.Draw(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(raw->draws, 1);
}

TEST_F(RoomFxTest, FadeToStoryNeedsItsSceneAndFadesBackThreeTimesFaster) {
  EXPECT_EQ(room_.StartRoomEffect("fadestory"), nullptr);
  // An action alone is not enough: the scene key is required.
  EXPECT_EQ(room_.StartRoomEffect("fadestory[action['x']]"), nullptr);
  EXPECT_TRUE(Logged("Unable to start room effect fadestory[action['x']]"));

  hom::HOMRoomFxFadeStory fade(&room_);
  // Parameters are comma-separated key['value'] pairs.
  fade.Params = "scene['intro'],action['after']";
  fade.Start();
  ASSERT_FALSE(fade.Finished);
  EXPECT_EQ(fade.Scene, "intro");
  EXPECT_EQ(fade.Action, "after");
  // Fading in, 0.5 s gives alpha 0.5.
  fade.Update(0.5f);
  EXPECT_FLOAT_EQ(fade.Alpha, 0.5f);
  // The story overlay closed: back in a third of the time.
  fade.FadingIn = false;
  fade.Update(0.1f);
  // Fading back runs three times as fast: 0.5 - 3 × 0.1 = 0.2.
  EXPECT_NEAR(fade.Alpha, 0.2f, 1e-6f);
  fade.Update(0.1f);
  // The next 0.1 s would give -0.1; alpha stops at 0 and the effect finishes.
  EXPECT_TRUE(fade.Finished);
  EXPECT_FLOAT_EQ(fade.Alpha, 0.0f);
}

TEST_F(RoomFxTest, SnowOfAnUnknownNameIsRefusedAndAKnownOneEndsWithItsLastFlake) {
  // One record named light, with one sprite string and intensity 3.
  dir_.Write("infos/snow.lua",
             "Snow = {{Name = 'light', Sprites = 'flake.png', Intensity = 3, "
             "WindDirection = {0.1, 0}}}");
  EXPECT_EQ(room_.StartRoomEffect("snow[blizzard]"), nullptr);
  EXPECT_TRUE(Logged("Unable to start room effect snow[blizzard]"));

  hom::HOMRoomFx* fx = room_.StartRoomEffect("snow[light]");
  ASSERT_NE(fx, nullptr);
  auto* snow = static_cast<hom::HOMRoomFxSnow*>(fx);
  ASSERT_NE(snow->Snow, nullptr);
  // One snow layer per sprite of the record; the intensity becomes the flake count of each layer.
  EXPECT_EQ(snow->Snow->GetLayers().size(), snow->Record->Sprites.size());
  EXPECT_EQ(snow->Snow->flakesPerLayer, 3);
  for (int i = 0; i < 20; ++i) room_.Update(0.1f);
  // Stopping ends emission, but the effect keeps running.
  room_.StopRoomEffect("snow", true);
  EXPECT_FALSE(snow->Snow->emitting);
  EXPECT_FALSE(snow->Finished);
  // Flakes left alive keep it running until they are gone.
  bool gone = false;
  // At most 2000 frames, 200 simulated seconds, so flakes that never die fail the test instead of
  // hanging it; a finished effect is dropped from the room, and the find then returns null.
  for (int i = 0; i < 2000 && !gone; ++i) {
    room_.Update(0.1f);
    gone = room_.FindRoomEffect("snow", nullptr) == nullptr;
  }
  EXPECT_TRUE(gone);
}

TEST_F(RoomFxTest, PageFlipNeedsAnItemAndData) {
  RoomWithItem(100, 100);
  // The item exists, but no page data follows.
  EXPECT_EQ(room_.StartRoomEffect("pageflip[thing]"), nullptr);
  // An unknown item is refused even with data.
  EXPECT_EQ(room_.StartRoomEffect("pageflip[nothing,page2]"), nullptr);
  // An empty part after the semicolon is refused too.
  EXPECT_EQ(room_.StartRoomEffect("pageflip[thing;]"), nullptr);
}

TEST_F(RoomFxTest, WaterWithoutARecordOrSurfaceDoesNotStart) {
  // No snow-like record or surface exists for water here, so it is refused and the refusal is
  // logged.
  EXPECT_EQ(room_.StartRoomEffect("water[pond]"), nullptr);
  EXPECT_TRUE(Logged("Unable to start room effect water[pond]"));
}

}  // namespace
