// Characters at play: layer stepping, ends and chaining, idle picks, the two hooks, drawing
// and hit tests of layer and biped characters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/random_sources.h"
#include "core/hash.h"
#include "core/screen_metrics.h"
#include "cutscene/character.h"
#include "graphics/debug_draw.h"
#include "graphics/fake_graphics.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/biped_file.h"
#include "ui/biped_instance.h"
#include "ui/sprite_set.h"
#include "ui/ui_sprite.h"

namespace {

using cutscene::Character;
using cutscene::CharacterAnim;

// Names of the animations a hook saw.
struct HookLog {
  std::vector<std::string> seen;
};

void RecordHook(const CharacterAnim* anim, void* user) {
  static_cast<HookLog*>(user)->seen.push_back(anim ? anim->name : "(none)");
}

int32_t g_nextRandom = 0;
int32_t FixedRandom() {
  return g_nextRandom;
}

class CharacterPlayTest : public ::testing::Test {
 protected:
  CharacterPlayTest() : cwd_(dir_.path()) {
    SetScreenMetrics(1000, 500);
    VerticalDisplayScale = 1.0f;
    ScreenOffset = {0, 0};
    graphics_.AddImage("gfx/a.png", 100, 50);
    graphics_.AddImage("gfx/b.png", 100, 50);
    graphics_.AddImage("gfx/c.png", 100, 50);
    // Solid only in its left half.
    graphics_.AddImage("gfx/half.png", 100, 50, [](int x, int) { return x < 50; });
    testing_support::UseCharacterRandom(&FixedRandom);
    g_nextRandom = 0;
  }
  ~CharacterPlayTest() override { SetScreenMetrics(800, 600); }

  void Write(const std::string& name, const std::string& text) {
    dir_.Write("character/" + name + ".lua", text);
  }

  // The names the layer sprites show.
  static std::vector<std::string> Showing(const Character& c, size_t layers) {
    std::vector<std::string> out;
    for (size_t i = 0; i < layers; ++i) out.push_back(c.GetLayerSprite(i)->name);
    return out;
  }

  graphics_test::FakeGraphics graphics_;
  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
};

TEST_F(CharacterPlayTest, WithoutRecordNothingHappens) {
  Write("someone",
        "Character = { Idle = { 'a' }, Animations = { 'a' } }\n"
        "a = { OnClickAnim = 'a', Layers = { { Frames = 'gfx/a.png' } } }");
  Character c;
  c.Init("nobody");
  HookLog ended, clicked;
  c.GetEventHook(0).Register(&ended, &RecordHook, &ended);
  c.GetEventHook(1).Register(&clicked, &RecordHook, &clicked);
  c.SetAnimation("a");
  c.Update(1.0f);
  c.Render(Vec2(0.0f, 0.0f), 1.0f);
  c.OnClick(Vec2(0.0f, 0.0f));
  EXPECT_FALSE(c.HitTest(Vec2(0.0f, 0.0f)));
  EXPECT_EQ(c.GetCurrentAnimation(), nullptr);
  EXPECT_TRUE(graphics_.draws.empty());
  EXPECT_TRUE(ended.seen.empty());
  EXPECT_TRUE(clicked.seen.empty());
  EXPECT_EQ(c.kind, cutscene::kObjectCharacter);
}

// Still pictures step one frame per update. Three layers: one cycling, one holding its last
// frame and one long; the animation ends only when the long one finishes.
TEST_F(CharacterPlayTest, LayersWrapOrHoldAndTheLastToFinishEndsTheAnimation) {
  Write("trio", R"(
Character = { Animations = { "go" } }
go = { Layers = {
  { Frames = { "gfx/a.png", "gfx/b.png", "gfx/c.png" } },
  { WrapAnim = false, Frames = { "gfx/a.png", "gfx/b.png" } },
  { Frames = { "gfx/a.png", "gfx/a.png", "gfx/a.png", "gfx/a.png", "gfx/b.png" } } } }
)");
  Character c;
  c.Init("trio");
  HookLog ended;
  c.GetEventHook(0).Register(&ended, &RecordHook, &ended);
  c.SetAnimation("go");
  EXPECT_EQ(Showing(c, 3), (std::vector<std::string>{"gfx/a.png", "gfx/a.png", "gfx/a.png"}));

  struct Step {
    std::vector<int32_t> index;
    std::vector<bool> finished;
  };
  const std::vector<Step> steps = {
      {{1, 1, 1}, {false, false, false}},
      {{2, 1, 2}, {false, true, false}},  // the second holds its last frame
      {{0, 1, 3}, {true, true, false}},   // the first starts over
      {{1, 1, 4}, {true, true, false}},
  };
  for (size_t s = 0; s < steps.size(); ++s) {
    SCOPED_TRACE(s);
    c.Update(0.1f);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(c.GetLayerIndex(i), steps[s].index[i]) << i;
      EXPECT_EQ(c.IsLayerFinished(i), steps[s].finished[i]) << i;
    }
    EXPECT_EQ(c.frame, 1);
  }
  EXPECT_EQ(Showing(c, 3), (std::vector<std::string>{"gfx/b.png", "gfx/b.png", "gfx/b.png"}));
  EXPECT_TRUE(ended.seen.empty());
  c.Update(0.1f);
  EXPECT_EQ(ended.seen, (std::vector<std::string>{"go"}));
  EXPECT_EQ(c.frame, 0);
  EXPECT_EQ(c.GetCurrentAnimation(), nullptr);
  EXPECT_EQ(c.GetAnimation(), "");
}

TEST_F(CharacterPlayTest, EndsChainIdleAndLoop) {
  Write("chain", R"(
Character = { Idle = { "idle1", "idle2" },
              Animations = { "a", "b", "idle1", "idle2", "loop", "empty" } }
a = { NextAnim = "b", Layers = { { Frames = "gfx/a.png" } } }
b = { Layers = { { Frames = "gfx/b.png" } } }
idle1 = { Layers = { { Frames = { "gfx/a.png", "gfx/b.png" } } } }
idle2 = { Layers = { { Frames = { "gfx/c.png", "gfx/b.png" } } } }
loop = { NextAnim = "loop", Layers = { { Frames = "gfx/c.png" } } }
empty = { }
)");
  Character c;
  c.Init("chain");
  HookLog ended;
  c.GetEventHook(0).Register(&ended, &RecordHook, &ended);

  // Nothing plays: the first update picks an idle animation by the random number.
  g_nextRandom = 3;
  c.Update(0.1f);
  ASSERT_NE(c.GetCurrentAnimation(), nullptr);
  EXPECT_EQ(c.GetCurrentAnimation()->name, "idle2");

  // Hook 0 sees the ended animation though NextAnim replaces it at once.
  c.SetAnimation("a");
  c.Update(0.1f);
  EXPECT_EQ(ended.seen, (std::vector<std::string>{"a"}));
  EXPECT_EQ(c.GetCurrentAnimation()->name, "b");
  EXPECT_EQ(c.GetAnimation(), "b");

  // An end without NextAnim goes idle in the same update.
  g_nextRandom = 4;
  c.Update(0.1f);
  EXPECT_EQ(ended.seen.back(), "b");
  EXPECT_EQ(c.GetCurrentAnimation()->name, "idle1");
  EXPECT_EQ(Showing(c, 1), (std::vector<std::string>{"gfx/a.png"}));

  // An animation naming itself loops and fires at every end.
  ended.seen.clear();
  c.SetAnimation("loop");
  for (int i = 0; i < 3; ++i) c.Update(0.1f);
  EXPECT_EQ(ended.seen, (std::vector<std::string>{"loop", "loop", "loop"}));
  EXPECT_EQ(c.GetCurrentAnimation()->name, "loop");

  // Without layers an animation ends at once.
  ended.seen.clear();
  c.SetAnimation("empty");
  c.Update(0.1f);
  EXPECT_EQ(ended.seen, (std::vector<std::string>{"empty"}));

  // An unknown name clears the animation; the next update goes idle.
  c.SetAnimation("nope");
  EXPECT_EQ(c.GetCurrentAnimation(), nullptr);
  EXPECT_EQ(c.GetAnimation(), "nope");
  c.Update(0.1f);
  EXPECT_NE(c.GetCurrentAnimation(), nullptr);
}

struct Switcher {
  Character* character = nullptr;
  HookLog late;
  int calls = 0;
};

// Switches the animation and swaps itself for another listener while the hook fires.
void SwitchingListener(const CharacterAnim*, void* user) {
  auto* s = static_cast<Switcher*>(user);
  ++s->calls;
  s->character->SetAnimation("c");
  Character::EventHook& hook = s->character->GetEventHook(0);
  hook.Unregister(s);
  hook.Register(&s->late, &RecordHook, &s->late);
}

TEST_F(CharacterPlayTest, ListenersMayChangeTheHookAndTheAnimationWhileItFires) {
  Write("hooked", R"(
Character = { Animations = { "a", "c", "d" } }
a = { NextAnim = "b", Layers = { { Frames = "gfx/a.png" } } }
c = { NextAnim = "d", Layers = { { Frames = { "gfx/c.png", "gfx/c.png" } } } }
d = { Layers = { { Frames = { "gfx/b.png", "gfx/b.png" } } } }
)");
  Character c;
  c.Init("hooked");
  Switcher s;
  s.character = &c;
  c.GetEventHook(0).Register(&s, &SwitchingListener, &s);
  c.SetAnimation("a");
  c.Update(0.1f);
  // The listener's animation decides what follows: its NextAnim.
  EXPECT_EQ(s.calls, 1);
  EXPECT_TRUE(s.late.seen.empty());
  EXPECT_EQ(c.GetCurrentAnimation()->name, "d");
  c.Update(0.1f);
  c.Update(0.1f);
  EXPECT_EQ(s.calls, 1);
  EXPECT_EQ(s.late.seen, (std::vector<std::string>{"d"}));
  EXPECT_EQ(c.GetEventHook(0).Count(), 1u);
}

TEST_F(CharacterPlayTest, ClickFiresHookOneAndStartsOnClickAnim) {
  Write("clicky", R"(
Character = { Animations = { "idle", "wave" } }
idle = { OnClick = "SAY[hello]", OnClickAnim = "wave",
         Layers = { { Frames = { "gfx/a.png", "gfx/a.png" } } } }
wave = { Layers = { { Frames = { "gfx/b.png", "gfx/b.png", "gfx/b.png" } } } }
)");
  Character c;
  c.Init("clicky");
  HookLog ended, clicked;
  c.GetEventHook(0).Register(&ended, &RecordHook, &ended);
  c.GetEventHook(1).Register(&clicked, &RecordHook, &clicked);
  EXPECT_EQ(&c.GetEventHook(5), &c.GetEventHook(0));
  EXPECT_EQ(&c.GetEventHook(-1), &c.GetEventHook(0));

  c.OnClick(Vec2(0.0f, 0.0f));  // nothing plays: nothing to carry
  EXPECT_TRUE(clicked.seen.empty());

  c.SetAnimation("idle");
  c.OnClick(Vec2(0.0f, 0.0f));
  EXPECT_EQ(clicked.seen, (std::vector<std::string>{"idle"}));
  EXPECT_EQ(c.GetCurrentAnimation()->name, "wave");
  EXPECT_TRUE(ended.seen.empty());  // a click ends nothing
  // Without OnClickAnim the animation plays on.
  c.OnClick(Vec2(0.0f, 0.0f));
  EXPECT_EQ(clicked.seen.back(), "wave");
  EXPECT_EQ(c.GetCurrentAnimation()->name, "wave");
}

// A frame showing a sprite-set entry lasts one cycle of the entry's own animation, run at
// the character's speed.
TEST_F(CharacterPlayTest, SpriteFramesLastOneCycleOfTheirSprite) {
  ASSERT_NE(ui::SpriteSet::Instance().CreateInstance("chr_slow", "gfx/a.png", 1, 2, false, false, 0,
                                                     0, false, -1, false),
            nullptr);  // one frame at 2 a second: half a second
  Write("timed",
        "Character = { Animations = { 'a' } }\n"
        "a = { Layers = { { Frames = { 'chr_slow', 'gfx/b.png', 'chr_slow', 'gfx/b.png' } } } }");
  Character c;
  c.Init("timed");
  c.SetAnimation("a");
  const std::vector<int32_t> expected = {0, 0, 1, 2, 2, 3};
  for (size_t i = 0; i < expected.size(); ++i) {
    if (i == 3) c.SetSpeed(2.0f);  // from here a cycle takes two updates of 0.15 s
    c.Update(0.2f - (i >= 3 ? 0.05f : 0.0f));
    EXPECT_EQ(c.GetLayerIndex(0), expected[i]) << i;
  }
}

// Two characters of one record play on their own.
TEST_F(CharacterPlayTest, CharactersOfOneRecordPlayIndependently) {
  Write("twin",
        "Character = { Animations = { 'a' } }\n"
        "a = { Layers = { { Frames = { 'gfx/a.png', 'gfx/b.png', 'gfx/c.png' } } } }");
  Character one, two;
  one.Init("twin");
  two.Init("twin");
  one.SetAnimation("a");
  two.SetAnimation("a");
  one.Update(0.1f);
  one.Update(0.1f);
  two.Update(0.1f);
  EXPECT_EQ(one.GetLayerIndex(0), 2);
  EXPECT_EQ(two.GetLayerIndex(0), 1);
}

TEST_F(CharacterPlayTest, LayerCharacterDrawsAtPosWithBothScalesAndMirrorsInsideItsExtent) {
  // Pos (100, 50) px = (0.1, 0.1); the second layer's offset (100, 0) px = (0.1, 0).
  Write("painter", R"(
Character = { Pos = { 100, 50 }, Animations = { "a" } }
a = { BasePos = { 400, 200 }, Layers = { { Frames = "gfx/a.png" },
                                         { Offset = { 100, 0 }, Frames = "gfx/b.png" } } }
)");
  Character c;
  c.Init("painter");
  c.SetAnimation("a");
  c.SetPosition(Vec2(0.3f, 0.2f));
  c.SetScale(2.0f);
  c.SetAlpha(0.5f);
  c.Render(Vec2(0.1f, 0.1f), 0.5f);
  ASSERT_EQ(graphics_.draws.size(), 2u);
  // A picture of 100 x 50 px is (0.1, 0.1) at scale 1; here x 0.5 x 2.
  const ui::UISprite* first = c.GetLayerSprite(0);
  const ui::UISprite* second = c.GetLayerSprite(1);
  EXPECT_NEAR(first->size.x, 0.1f, 1e-6f);
  EXPECT_NEAR(first->position.x, (0.3f + 0.1f - 0.1f) * 0.5f, 1e-6f);
  EXPECT_NEAR(first->position.y, (0.2f + 0.1f - 0.1f) * 0.5f, 1e-6f);
  EXPECT_NEAR(second->position.x, (0.3f + 0.1f + 0.1f - 0.1f) * 0.5f, 1e-6f);
  EXPECT_NEAR(c.size.x, 0.2f, 1e-6f);
  EXPECT_NEAR(c.size.y, 0.1f, 1e-6f);
  EXPECT_EQ(first->color >> 24, 0x7Fu);
  EXPECT_EQ(first->color & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_LT(first->uv1.x, first->uv2.x);

  // Mirrored: u runs backwards and each layer moves inside the extent drawn so far.
  c.SetFlipped(true);
  for (int pass = 0; pass < 2; ++pass) {  // the second pass starts from reversed u
    SCOPED_TRACE(pass);
    c.Render(Vec2(0.1f, 0.1f), 0.5f);
    EXPECT_GT(first->uv1.x, first->uv2.x);
    EXPECT_NEAR(first->size.x, 0.1f, 1e-6f);
    // Extent after layer 0: 0.1; after layer 1: 0.2.
    EXPECT_NEAR(first->position.x, (0.1f + 0.3f + 0.1f - (0.1f + 0.0f + 0.1f)) * 0.5f, 1e-6f);
    EXPECT_NEAR(second->position.x, (0.1f + 0.3f + 0.2f - (0.1f + 0.1f + 0.1f)) * 0.5f, 1e-6f);
    EXPECT_NEAR(c.size.x, 0.2f, 1e-6f);
  }
}

TEST_F(CharacterPlayTest, MirroredLayerIsHitWhereItsPictureIsDrawnSolid) {
  Write("halfling",
        "Character = { Animations = { 'a' } }\n"
        "a = { Layers = { { Frames = 'gfx/half.png' } } }");
  Character c;
  c.Init("halfling");
  EXPECT_FALSE(c.HitTest(Vec2(0.02f, 0.05f)));  // no animation yet
  c.SetAnimation("a");
  c.Render(Vec2(0.0f, 0.0f), 1.0f);  // drawn at (0, 0), 0.1 x 0.1
  const Vec2 left(0.02f, 0.05f);
  const Vec2 right(0.08f, 0.05f);
  EXPECT_TRUE(c.HitTest(left));
  EXPECT_FALSE(c.HitTest(right));
  EXPECT_FALSE(c.HitTest(Vec2(0.5f, 0.5f)));
  EXPECT_GE(dd::DebugDraw::Instance().GetBox2DCount(), 1u);

  c.SetFlipped(true);
  c.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_FALSE(c.HitTest(left));
  EXPECT_TRUE(c.HitTest(right));
}

// A biped animation of one bone standing 100 px tall, with `frames` frames.
void AddBipedAnimation(const std::string& animName, int frames) {
  auto anim = std::make_unique<bones::BipedAnimation>();
  anim->name = animName;
  bones::BipedBoneDef bone;
  bone.name = "body";
  bone.nameHash = HashName("body", true);
  bone.defaultImage = "gfx/a.png";
  bones::BipedFrame f;
  f.flags = bones::kFrameVisible;
  bone.frames.assign(static_cast<size_t>(frames), f);
  anim->bones.push_back(bone);
  anim->frameCount = frames;
  anim->duration = static_cast<float>(frames) / 30.0f;
  anim->extentsMin = Vec2(0.0f, 0.0f);
  anim->extentsMax = Vec2(0.0f, 0.0f);
  ASSERT_TRUE(bones::BipedAnimSet::Instance().Add(animName, std::move(anim)));
}

TEST_F(CharacterPlayTest, BipedCharacterStandsAtBasePosUnflippedAndEndsWhenItWraps) {
  AddBipedAnimation("chr_walk_a", 3);
  AddBipedAnimation("chr_walk_b", 3);
  Write("walker", R"(
Character = { IsBiped = true, Pos = { 900, 400 }, Animations = { "walk" } }
walk = { BasePos = { 100, 50 }, BipedAnim = { "chr_walk_a", "chr_walk_b" } }
)");
  Character c;
  c.Init("walker");
  bones::BipedInstance* biped = c.GetBiped();
  ASSERT_NE(biped, nullptr);
  HookLog ended;
  c.GetEventHook(0).Register(&ended, &RecordHook, &ended);
  g_nextRandom = 1;
  c.SetAnimation("walk");
  EXPECT_EQ(biped->GetAnimationName(), "chr_walk_b");
  EXPECT_FALSE(biped->loop);

  c.SetPosition(Vec2(0.2f, 0.3f));
  c.SetFlipped(true);
  c.SetScale(3.0f);  // not applied to a biped
  c.Render(Vec2(0.1f, 0.1f), 2.0f);
  EXPECT_NEAR(biped->position.x, (0.2f + 0.1f - 0.1f) * 2.0f, 1e-6f);
  EXPECT_NEAR(biped->position.y, (0.3f + 0.1f - 0.1f) * 2.0f, 1e-6f);
  EXPECT_FLOAT_EQ(biped->scale, 2.0f);
  EXPECT_FALSE(biped->IsMirrored());
  EXPECT_FALSE(graphics_.draws.empty());
  EXPECT_NEAR(c.size.x, biped->drawnMax.x - biped->drawnMin.x, 1e-6f);
  EXPECT_NEAR(c.size.y, biped->drawnMax.y - biped->drawnMin.y, 1e-6f);
  EXPECT_GT(c.size.y, 0.0f);

  // Three frames at 30 a second: the wrap comes in the update that passes 0.1 s.
  c.Update(0.05f);
  EXPECT_EQ(c.frame, 1);
  EXPECT_TRUE(ended.seen.empty());
  c.Update(0.06f);
  EXPECT_EQ(c.frame, 0);
  EXPECT_EQ(ended.seen, (std::vector<std::string>{"walk"}));
  EXPECT_EQ(c.GetCurrentAnimation(), nullptr);
  c.Render(Vec2(0.0f, 0.0f), 1.0f);  // no animation: nothing drawn, size kept
  EXPECT_GT(c.size.y, 0.0f);
}

}  // namespace
