// The second drawing pass of the biped, character and cutscene items and the puzzle item's
// information text, seen through the recording device and the debug-draw queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/hash.h"
#include "graphics/debug_draw.h"
#include "graphics/fake_graphics.h"
#include "hom/room/hom_item_kinds.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "room_fixture.h"
#include "ui/biped_file.h"

namespace {

bool HasCall(const std::vector<std::string>& calls, const std::string& call) {
  for (const std::string& c : calls) {
    if (c == call) return true;
  }
  return false;
}

class KindDrawingTest : public room_test::RoomTest {
 protected:
  KindDrawingTest() {
    for (const char* d : {"character", "cutscenes", "puzzle"}) {
      std::filesystem::create_directories(dir_.File(d));
    }
    graphics_.AddImage("gfx/a.png", 100, 50);
    room_.SetSize(1024, 768);
  }
  ~KindDrawingTest() override {
    room_.Items.Clear();
    dd::DebugDraw::Instance().Clear();
  }

  template <typename T>
  T* Add(const std::string& name, const std::string& extra) {
    auto* item = new T(&room_);
    room_.Items.AddToItemList(item);
    item->Init(name, "", 100, 200, 100, 100, 0, extra);
    return item;
  }

  graphics_test::FakeGraphics graphics_;
  hom::HOMRoom room_;
};

// The overlay pass is the glow: additive and tinted by the item's visual effect, where the
// plain pass is neither; both stand the biped on the same spot.
TEST_F(KindDrawingTest, BipedOverlayGlowsWithTheEffectsTintWhereThePlainDrawDoesNot) {
  const std::string anim = "kind_drawing_swing";
  if (!bones::BipedAnimSet::Instance().Find(anim)) {
    auto owned = std::make_unique<bones::BipedAnimation>();
    owned->name = anim;
    bones::BipedBoneDef bone;
    bone.name = "Body";
    bone.nameHash = HashName("Body", true);
    bone.defaultImage = "gfx/a.png";
    bones::BipedFrame frame;
    frame.flags = 1;
    bone.frames = {frame};
    owned->bones.push_back(bone);
    owned->frameCount = 1;
    owned->duration = 0.033333335f;
    ASSERT_TRUE(bones::BipedAnimSet::Instance().Add(anim, std::move(owned)));
  }
  auto* bell = Add<hom::HOMItemBiped>("bell", anim);
  bell->SetColor(math::Vec4(1.0f, 0.5f, 1.0f, 1.0f));
  bell->SetAlpha(0.5f);
  ASSERT_NE(bell->GetCurrentEffect(), nullptr);
  const uint32_t tint = bell->GetCurrentEffect()->GetTint();
  ASSERT_EQ(tint, 0x00FFFFFFu);  // the default glow before it pulses
  const Vec2 at = bell->GetPosition(true);

  bell->Draw(at, Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics_.draws.size(), 1u);
  EXPECT_EQ(graphics_.draws[0].vertices[0].color, 0xFFFF7FFFu) << "item alpha not applied";
  EXPECT_FALSE(HasCall(graphics_.calls, "SetRenderState(7, 3)")) << "drawn additively";
  const std::vector<ScreenVertex> plain = graphics_.draws[0].vertices;

  graphics_.draws.clear();
  graphics_.calls.clear();
  bell->DrawOverlay(at, Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics_.draws.size(), 1u);
  EXPECT_EQ(graphics_.draws[0].vertices[0].color, 0x00FF7FFFu);
  EXPECT_TRUE(HasCall(graphics_.calls, "SetRenderState(7, 3)")) << "not drawn additively";
  ASSERT_EQ(graphics_.draws[0].vertices.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_FLOAT_EQ(graphics_.draws[0].vertices[i].x, plain[i].x);
    EXPECT_FLOAT_EQ(graphics_.draws[0].vertices[i].y, plain[i].y);
  }
  EXPECT_FALSE(bell->GetBiped().additive) << "the glow leaves the biped plain";

  // A later plain draw is not additive again.
  graphics_.calls.clear();
  bell->Draw(at, Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_FALSE(HasCall(graphics_.calls, "SetRenderState(7, 3)"));
}

// The character's second pass moves it to the position it is given and draws it again.
TEST_F(KindDrawingTest, CharacterOverlayDrawsItAgainWhereItIsTold) {
  dir_.Write("character/guide.lua",
             "Character = { Animations = { 'a' } }\n"
             "a = { Layers = { { Frames = 'gfx/a.png' } } }");
  auto* guide = Add<hom::HOMItemCharacter>("guide", "guide");
  guide->SetCustomData("a");
  const ui::UISprite* layer = guide->GetCharacter().GetLayerSprite(0);
  ASSERT_NE(layer, nullptr);

  guide->Draw(Vec2(0.2f, 0.3f), Vec2(0.1f, 0.1f), 2.0f);
  ASSERT_EQ(graphics_.draws.size(), 1u);
  const Vec2 first = layer->position;

  guide->DrawOverlay(Vec2(0.3f, 0.4f), Vec2(0.1f, 0.1f), 2.0f);
  ASSERT_EQ(graphics_.draws.size(), 2u);
  EXPECT_NEAR(layer->position.x - first.x, 0.2f, 1e-5f);
  EXPECT_NEAR(layer->position.y - first.y, 0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(guide->GetCharacter().position.x, 0.3f);
}

// The cutscene item's second pass adds nothing of the base's and draws the cutscene again,
// the same way with the same view.
TEST_F(KindDrawingTest, CutsceneOverlayDrawsTheSceneASecondTime) {
  dir_.Write("cutscenes/walk.lua",
             "Cutscene = { Actors = { 'a' } }\n"
             "a = { Type = 'decal', FromData = 'gfx/a.png', Frames = { { } } }");
  auto* scene = Add<hom::HOMItemCutscene>("walk", "");
  ASSERT_EQ(scene->GetCutscene().Actors().size(), 1u);
  scene->Update(0.01f);  // the actor starts

  scene->Draw(Vec2(0.0f, 0.0f), Vec2(0.1f, 0.1f), 2.0f);
  ASSERT_EQ(graphics_.draws.size(), 1u);
  scene->DrawOverlay(Vec2(0.5f, 0.5f), Vec2(0.1f, 0.1f), 2.0f);
  ASSERT_EQ(graphics_.draws.size(), 2u);
  const std::vector<ScreenVertex> a = graphics_.draws[0].vertices;
  const std::vector<ScreenVertex> b = graphics_.draws[1].vertices;
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_FLOAT_EQ(a[i].x, b[i].x);
    EXPECT_FLOAT_EQ(a[i].y, b[i].y);
  }
  // Another view moves the second pass with it.
  scene->DrawOverlay(Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), 2.0f);
  ASSERT_EQ(graphics_.draws.size(), 3u);
  EXPECT_GT(graphics_.draws[2].vertices[0].x, a[0].x);
}

// The information text of a puzzle item is its puzzle's debug drawing, taken from the screen
// point it is given: a volume's rectangle is outlined there.
TEST_F(KindDrawingTest, PuzzleInfoTextOutlinesItsVolumesFromThePoint) {
  dir_.Write("puzzle/box.lua",
             "Volumes = { { ID = 5, Volumes = { { Min = {0.2, 0.3}, Max = {0.4, 0.5} } } } }");
  auto* box = Add<hom::HOMItemPuzzle>("box", "");
  ASSERT_NE(box->GetPuzzle(), nullptr);
  dd::DebugDraw& debug = dd::DebugDraw::Instance();
  debug.Clear();
  box->GetInfoText(Vec2(0.1f, 0.1f), 1.0f, true);
  ASSERT_EQ(debug.GetBox2DCount(), 1u);
  const dd::Box2D& outline = debug.GetBox2D(0);
  EXPECT_NEAR(outline.a.x, 0.1f, 1e-6f);
  EXPECT_NEAR(outline.a.y, 0.2f, 1e-6f);
  EXPECT_NEAR(outline.b.x, 0.3f, 1e-6f);
  EXPECT_NEAR(outline.b.y, 0.4f, 1e-6f);
  EXPECT_EQ(outline.colour, 0xFF323232u);

  // Without a puzzle there is nothing to show.
  debug.Clear();
  hom::HOMItemPuzzle empty(&room_);
  empty.GetInfoText(Vec2(0.1f, 0.1f), 1.0f, true);
  EXPECT_EQ(debug.GetBox2DCount(), 0u);
}

}  // namespace
