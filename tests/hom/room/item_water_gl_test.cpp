// The water item on a real device (Xvfb with Mesa in CI): a click ripples the picture of the
// layers behind the pond and leaves the rest of the screen alone; items in front stop waves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/random_gen.h"
#include "graphics/graphics.h"
#include "hom/room/hom_item_water.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_water.h"
#include "support/png_writer.h"
#include "vfx/vfx_gl_fixture.h"

namespace {

class ItemWaterGLTest : public vfx_test::VfxGLTest {
 protected:
  // A room of vertical black and white stripes behind a full-screen pond, with a small
  // red box in front of the water.
  void LoadRoom(hom::HOMRoom& room, const std::string& waves = "") {
    std::vector<uint32_t> stripes(64 * 64);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) stripes[y * 64 + x] = (x / 4) % 2 ? 0xFFFFFFFF : 0xFF000000;
    }
    ASSERT_TRUE(testing_support::WritePng(dir_->File("img/stripes.png"), 64, 64, stripes.data()));
    WriteSolidPng("img/box.png", 16, 16, 0xFFFF0000);
    std::filesystem::create_directories(dir_->File("infos"));
    dir_->Write("infos/room.lua", "Room = {{Name = 'pool', File = 'img/pool.lua'}}");
    dir_->Write("infos/water.lua",
                "Water = {{Name = 'pond', Surface = 'img/stripes.png', ColorR = 1, ColorG = 1,"
                " ColorB = 1, Width = 40, Height = 30, WavePowerPressed = 200" + waves + "}}");
    dir_->Write("img/pool.lua", R"(Layers = {
      {Name = 'box', Image = 'box.png', X = 0, Y = 0, Width = 128, Height = 128, LayerID = 1},
      {Name = 'pond[waterfx:pond]', X = 0, Y = 0, Width = 1024, Height = 768, LayerID = 5},
      {Name = 'back', Image = 'stripes.png', X = 0, Y = 0, Width = 1024, Height = 768,
       LayerID = 10},
    })");
    ASSERT_TRUE(room.Load("pool"));
  }

  std::vector<uint32_t> Frame(hom::HOMRoom& room) {
    BeginFrame(0xFF202020);
    room.Draw(Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(EndFrame());
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) pixels.push_back(At((x + 0.5f) / 64.0f, (y + 0.5f) / 48.0f));
    }
    return pixels;
  }

  // Samples that changed within a box of screen fractions.
  static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, float x0,
                     float y0, float x1, float y1) {
    int n = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const float fx = (x + 0.5f) / 64.0f;
        const float fy = (y + 0.5f) / 48.0f;
        if (fx < x0 || fx > x1 || fy < y0 || fy > y1) continue;
        const uint32_t p = a[y * 64 + x];
        const uint32_t q = b[y * 64 + x];
        if (std::abs(vfx_test::ChannelOf(p, 16) - vfx_test::ChannelOf(q, 16)) > 40) ++n;
      }
    }
    return n;
  }
};

TEST_F(ItemWaterGLTest, AClickRipplesTheLayersBehindThePondOnly) {
  if (!Open("water item test")) GTEST_SKIP() << "no display";
  hom::HOMRoom room;
  LoadRoom(room);
  auto* pond = static_cast<hom::HOMItemWater*>(room.FindItem("pond"));
  ASSERT_NE(pond, nullptr);
  ASSERT_NE(pond->GetWater(), nullptr);
  EXPECT_EQ(pond->GetTypeName(), "water");
  // The item's object is the surface its room effect wraps.
  EXPECT_EQ(pond->GetVisual(), pond->GetWater());
  hom::HOMRoomFx* surface = room.FindRoomEffect("water", nullptr);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetEffectObject(), pond->GetVisual());
  EXPECT_EQ(pond->GetWater()->LayerLimit, 5);
  room.Update(0.02f);
  const std::vector<uint32_t> calm = Frame(room);
  // The stripes reach the screen through the water.
  EXPECT_GT(Changed(calm, std::vector<uint32_t>(calm.size(), 0xFF000000), 0.3f, 0.3f, 0.7f, 0.7f),
            100);

  // Over the box in front of the water no wave starts.
  pond->GetWater()->MakeWave(true, Vec2(0.05f, 0.05f), true);
  room.Update(0.05f);
  EXPECT_EQ(Changed(calm, Frame(room), 0.0f, 0.0f, 1.0f, 1.0f), 0);

  pond->GetWater()->MakeWave(true, Vec2(0.5f, 0.5f), true);
  for (int i = 0; i < 6; ++i) room.Update(0.05f);
  const std::vector<uint32_t> rippled = Frame(room);
  EXPECT_GT(Changed(calm, rippled, 0.35f, 0.35f, 0.65f, 0.65f), 20);
  EXPECT_EQ(Changed(calm, rippled, 0.0f, 0.8f, 0.2f, 1.0f), 0);
  // The box in front is drawn as it is.
  EXPECT_GT(vfx_test::ChannelOf(At(0.05f, 0.05f), 16), 200);
  EXPECT_LT(vfx_test::ChannelOf(At(0.05f, 0.05f), 8), 60);
}

// The random waves draw from the water's own generator: however many come, the shared sequence
// (particles, minigames) goes on as if there were none.
TEST_F(ItemWaterGLTest, RandomWavesLeaveTheSharedSequenceAlone) {
  if (!Open("water random waves test")) GTEST_SKIP() << "no display";
  hom::HOMRoom room;
  LoadRoom(room, ", RandomWave = true, IntervalMin = 0.05, IntervalMax = 0.1");
  auto* pond = static_cast<hom::HOMItemWater*>(room.FindItem("pond"));
  ASSERT_NE(pond->GetWater(), nullptr);
  room.Update(0.02f);
  const std::vector<uint32_t> calm = Frame(room);
  const RandomGen expected = RandomGen::Instance();
  for (int i = 0; i < 30; ++i) room.Update(0.05f);
  // Waves came: the picture moved.
  EXPECT_GT(Changed(calm, Frame(room), 0.0f, 0.0f, 1.0f, 1.0f), 0);
  RandomGen next = expected;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(RandomGen::Instance().Next(), next.Next());
}

TEST_F(ItemWaterGLTest, RemovingTheRoomEffectLeavesTheItemWithoutWater) {
  if (!Open("water removal test")) GTEST_SKIP() << "no display";
  hom::HOMRoom room;
  LoadRoom(room);
  auto* pond = static_cast<hom::HOMItemWater*>(room.FindItem("pond"));
  ASSERT_NE(pond->GetWater(), nullptr);
  room.StopRoomEffect("water", true);
  room.Update(0.02f);
  room.Update(0.02f);
  EXPECT_EQ(pond->GetWater(), nullptr);
  Frame(room);  // draws the room itself again, without touching the deleted water
}

}  // namespace
