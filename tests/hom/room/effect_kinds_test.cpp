// Sprite, video, text, fade-image and shatter effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cutscene/video.h"
#include "effect_test_fixture.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_effect_kinds.h"
#include "vfx/shatter.h"
#include "vfx/text_effect.h"

namespace {

using effect_test::EffectTest;
using hom::HOMEffect;
using hom::HOMEffectFactory;

// The pictures a sprite effect shows, one per frame, until it has gone (at most `limit`).
std::vector<std::string> Shown(hom::HOMEffectSprite* sprite, int limit) {
  // Each pass records the picture shown now and then advances every running effect by 0.1 s, so
  // the first name is the one shown straight after Start.
  std::vector<std::string> names;
  HOMEffectFactory& factory = HOMEffectFactory::Instance();
  // Checking IsRunning before each read means an update that ends the sprite adds no name. With a
  // limit of 20, a sprite still running after 2 s of updates is marked by a trailing "...".
  for (int i = 0; i < limit && factory.IsRunning(sprite); ++i) {
    names.push_back(sprite->Sprite.name);
    factory.Update(0.1f);
  }
  if (factory.IsRunning(sprite)) names.push_back("...");
  return names;
}

TEST_F(EffectTest, SpriteShowsFileThenItsItemsOnceOrUntilTheTimerEnds) {
  // The 'nopicture' record names a file the test's graphics cannot load. The others show a.png
  // first and then, where they have Items, each listed picture in order.
  Effects(
      "{ Name = 'timed', Type = 'sprite', File = 'a.png', Items = 'b.png,c.png', Duration = 0.65 },"
      "{ Name = 'once', Type = 'sprite', File = 'a.png', Items = 'b.png,c.png' },"
      "{ Name = 'plain', Type = 'sprite', File = 'a.png' },"
      "{ Name = 'plaintimed', Type = 'sprite', File = 'a.png', Duration = 0.25 },"
      "{ Name = 'nopicture', Type = 'sprite', File = 'missing.png' },");
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    Names shown;
  };
  // Traced at 0.1 s per step: 'timed' with Duration 0.65 is read at 0.0 through 0.6, giving seven
  // names that cycle a, b, c. 'plaintimed' with 0.25 is read at 0.0, 0.1 and 0.2. The untimed ones
  // show each picture once and end.
  const Case cases[] = {
      {"timed", {"a.png", "b.png", "c.png", "a.png", "b.png", "c.png", "a.png"}},
      {"once", {"a.png", "b.png", "c.png"}},
      {"plain", {"a.png"}},
      {"plaintimed", {"a.png", "a.png", "a.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* sprite = static_cast<hom::HOMEffectSprite*>(Start(c.name));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(Shown(sprite, 20), c.shown);
  }
  // A sprite whose picture cannot be loaded is Done as soon as it starts, and its activation sound
  // event never fires.
  EXPECT_TRUE(Start("nopicture")->Done);
  EXPECT_EQ(sounds_.Count("nopicture", hom::kEventOnActivate), 0);
  // An untimed sprite does not react to Stop; a timed one ends at its next update.
  auto* once = static_cast<hom::HOMEffectSprite*>(Start("once"));
  auto* timed = static_cast<hom::HOMEffectSprite*>(Start("timed"));
  once->Stop();
  timed->Stop();
  // A single 0.01 s update is enough to end the stopped timed sprite, while the untimed one keeps
  // running.
  HOMEffectFactory::Instance().Update(0.01f);
  EXPECT_TRUE(HOMEffectFactory::Instance().IsRunning(once));
  EXPECT_FALSE(HOMEffectFactory::Instance().IsRunning(timed));
}

TEST_F(EffectTest, SpriteKeepsItsOwnSizeCentredOnTheRectangle) {
  // OffsetX is in pixels; 102.4 is a tenth of the 1024-pixel width, so the centre moves 0.1 to the
  // right.
  Effects("{ Name = 'pic', Type = 'sprite', File = 'a.png', Duration = 1, OffsetX = 102.4 },");
  HOMEffect* effect = Start("pic", Vec2(0.2f, 0.2f), Vec2(0.4f, 0.4f));
  HOMEffectFactory::Instance().RenderTopLayer(Vec2(0.1f, 0.0f), 2.0f);
  auto* sprite = static_cast<hom::HOMEffectSprite*>(effect);
  // 64 x 32 pixels; centre (0.2 + 0.1 + 0.2, 0.4) seen from (0.1, 0) at zoom 2.
  const Vec2 own(64.0f / 1024.0f, 32.0f / 768.0f);
  EXPECT_NEAR(sprite->Sprite.size.x, own.x * 2.0f, 1e-6f);
  // The position is the scaled centre less half the scaled size. For x: (0.5 - 0.1) * 2 = 0.8,
  // less own.x * 2 / 2. For y: (0.4 - 0) * 2 = 0.8, less own.y.
  EXPECT_NEAR(sprite->Sprite.position.x, 0.8f - own.x, 1e-6f);
  EXPECT_NEAR(sprite->Sprite.position.y, 0.8f - own.y, 1e-6f);
  EXPECT_EQ(graphics_.draws.size(), 1u);
}

TEST_F(EffectTest, VideoNamesGainFolderAndExtensionWhenTheyLackThem) {
  std::filesystem::create_directories(dir_.File("anim"));
  const char* video = R"(VideoSettings = { Looping = 0 }
VideoObjects = { { Type = "sprite", Vis = "none" } })";
  // The same minimal video is written under three paths, so each form of name below resolves to a
  // file that exists.
  for (const char* file : {"cutscenes/clip.lua", "cutscenes/clip.vid", "anim/clip.lua"}) {
    dir_.Write(file, video);
  }
  Effects(
      "{ Name = 'bare', Type = 'video', File = 'clip' },"
      "{ Name = 'dotted', Type = 'video', File = 'clip.vid' },"
      "{ Name = 'foldered', Type = 'video', File = 'anim/clip' },"
      "{ Name = 'full', Type = 'video', File = 'anim/clip.lua' },"
      "{ Name = 'byparam', Type = 'video', DefaultParams = \"file['anim/clip.lua']\" },"
      "{ Name = 'none', Type = 'video' },");
  struct Case {
    const char* name;
    const char* path;
  };
  // A bare name gains both "cutscenes/" and ".lua". One with an extension gains only the folder,
  // one with a folder gains only ".lua", and a full path is kept. A file['...'] default parameter
  // serves as well as File.
  const Case cases[] = {{"bare", "cutscenes/clip.lua"},
                        {"dotted", "cutscenes/clip.vid"},
                        {"foldered", "anim/clip.lua"},
                        {"full", "anim/clip.lua"},
                        {"byparam", "anim/clip.lua"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* effect = static_cast<hom::HOMEffectVideo*>(Start(c.name));
    ASSERT_NE(effect->Video, nullptr);
    EXPECT_EQ(effect->Video->GetPath(), c.path);
    EXPECT_TRUE(effect->IsUntimed());
    // Each video is taken out of the factory before the next case starts.
    HOMEffectFactory::Instance().Remove(effect, true);
  }
  // With neither File nor a file parameter, the effect fails at start and logs an error.
  HOMEffect* none = Start("none");
  EXPECT_TRUE(none->Done);
  EXPECT_TRUE(Logged("Error!! Effect none requires a valid video file!!"));
}

TEST_F(EffectTest, VideoEndsAtItsLastFrameOrOnStop) {
  dir_.Write("cutscenes/clip.lua", R"(VideoSettings = { Looping = 1 }
VideoObjects = { { Type = "sprite", Vis = "none",
  Timeline = { { Frame = 0 }, { Frame = 9 } } } })");
  Effects(
      "{ Name = 'loop', Type = 'video', File = 'clip' },"
      "{ Name = 'once', Type = 'video', File = 'clip', DefaultParams = 'noloop' },");
  // The 'noloop' default parameter overrides the Looping = 1 read from the clip file.
  auto* looping = static_cast<hom::HOMEffectVideo*>(Start("loop"));
  auto* once = static_cast<hom::HOMEffectVideo*>(Start("once"));
  ASSERT_TRUE(looping->Video && once->Video);
  EXPECT_TRUE(looping->Video->GetLooping());
  EXPECT_FALSE(once->Video->GetLooping());
  // Stop ends a video at once.
  looping->Stop();
  EXPECT_TRUE(looping->Done);
  const int32_t frames = once->Video->frameCount;
  ASSERT_GT(frames, 2);
  // Restarted part-way, it plays its whole length again.
  for (int i = 0; i < 4; ++i) HOMEffectFactory::Instance().Update(1.0f / 30.0f);
  ASSERT_GT(once->Video->GetFrame(), 0);
  once->Restart();
  EXPECT_EQ(once->Video->GetFrame(), 0);
  // The cap of 100 updates makes a video that never ends fail the test instead of hanging it.
  int updates = 0;
  while (HOMEffectFactory::Instance().IsRunning(once) && updates < 100) {
    HOMEffectFactory::Instance().Update(1.0f / 30.0f);
    ++updates;
  }
  // A tolerance of one update allows the end to be seen on the last frame or on the update after
  // it.
  EXPECT_NEAR(updates, frames, 1);
  // The looping video was stopped and the other has ended, so nothing is left running.
  EXPECT_TRUE(HOMEffectFactory::Instance().Running().empty());
}

TEST_F(EffectTest, TextNeedsFontAndTextAndHoldsOneSlotPerByteAndOneMore) {
  Effects(
      "{ Name = 'words', Type = 'text', File = 'Default', Duration = 2 },"
      "{ Name = 'nofont', Type = 'text', DefaultParams = 'HELLO' },");
  // 'words' has a font (File) but no text, and 'nofont' has text from DefaultParams but no font;
  // each fails at start.
  HOMEffect* empty = Start("words");
  EXPECT_TRUE(empty->Done);
  EXPECT_TRUE(Logged("Effect words does not have any text to show!!"));
  HOMEffect* nofont = Start("nofont");
  EXPECT_TRUE(nofont->Done);
  EXPECT_TRUE(Logged("Effect nofont needs to have valid font!!"));

  // The bracketed parameter supplies the text. The record's Duration of 2 becomes the timer
  // length.
  auto* text = static_cast<hom::HOMEffectText*>(Start("words[TIP_FOUND]"));
  ASSERT_FALSE(text->Done);
  ASSERT_NE(text->Text, nullptr);
  EXPECT_EQ(text->Text->GetCapacity(), 10);
  EXPECT_TRUE(text->Text->rises);
  EXPECT_FLOAT_EQ(text->Timer.duration, 2.0f);
  // Only a successful start fires the activation event, unlike the two failed effects above.
  EXPECT_EQ(sounds_.Count("words", hom::kEventOnActivate), 1);
}

TEST_F(EffectTest, FadeImageNeedsAPictureAndLastsAtLeastAHundredthOfASecond) {
  Effects(
      "{ Name = 'fade', Type = 'fadeimage', File = 'a.png', Duration = 2 },"
      "{ Name = 'blank', Type = 'fadeimage' },");
  // With neither a File nor an image parameter, the effect fails and fires no activation event.
  HOMEffect* blank = Start("blank");
  EXPECT_TRUE(blank->Done);
  EXPECT_TRUE(Logged("Effect blank needs to have valid image or target item!!"));
  EXPECT_EQ(sounds_.Count("blank", hom::kEventOnActivate), 0);

  struct Case {
    const char* text;
    float duration;
    const char* picture;
  };
  // The record's 2 s is used unless a duration parameter is given. A duration of zero or below is
  // raised to 0.01. An image parameter replaces the picture, and 'blank' given one starts with 1 s
  // because its record sets no Duration.
  const Case cases[] = {{"fade", 2.0f, "a.png"},
                        {"fade[duration[0]]", 0.01f, "a.png"},
                        {"fade[duration[-3.5]]", 0.01f, "a.png"},
                        {"fade[duration[0.5],image['b.png']]", 0.5f, "b.png"},
                        {"blank[image['c.png']]", 1.0f, "c.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* fade = static_cast<hom::HOMEffectFadeImage*>(Start(c.text));
    EXPECT_FALSE(fade->Done);
    EXPECT_FLOAT_EQ(fade->Timer.duration, c.duration);
    EXPECT_FLOAT_EQ(fade->Timer.remaining, c.duration);
    EXPECT_EQ(fade->Sprite.name, c.picture);
  }
}

TEST_F(EffectTest, FadeImageGrowsAboutItsCentreAndFadesOut) {
  Effects("{ Name = 'fade', Type = 'fadeimage', File = 'a.png', Duration = 2 },");
  // The rectangle's centre is (0.4, 0.3) and its size is (0.4, 0.2).
  auto* fade =
      static_cast<hom::HOMEffectFadeImage*>(Start("fade", Vec2(0.2f, 0.2f), Vec2(0.4f, 0.2f)));
  HOMEffectFactory::Instance().Update(1.0f);
  HOMEffectFactory::Instance().RenderTopLayer(Vec2(0.0f, 0.1f), 1.0f);
  // Half time: 1.25 times the size, alpha one half.
  EXPECT_NEAR(fade->Sprite.size.x, 0.5f, 1e-6f);
  EXPECT_NEAR(fade->Sprite.size.y, 0.25f, 1e-6f);
  // Position is the centre less half the grown size, less the view origin. For x: 0.4 - 0.25 - 0 =
  // 0.15. For y: 0.3 - 0.125 - 0.1 = 0.075.
  EXPECT_NEAR(fade->Sprite.position.x, 0.15f, 1e-6f);
  EXPECT_NEAR(fade->Sprite.position.y, 0.075f, 1e-6f);
  // The top byte of color is alpha: about 255 / 2 at half time, while the low 24 bits stay white.
  EXPECT_NEAR(static_cast<int>(fade->Sprite.color >> 24), 127, 1);
  EXPECT_EQ(fade->Sprite.color & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(EffectTest, ShatterCutsAtLeastTwoByTwoAndOrdersItsRanges) {
  Effects("{ Name = 'shatter', Type = 'shatter', File = 'a.png', Duration = 2 },");
  struct Case {
    const char* text;
    uint32_t pieces;
    float minSpeed, maxSpeed;
    bool quads;
  };
  // The default grid is 4 by 4, with two triangles per cell, so 32 pieces. A width of 1 is raised
  // to 2, giving 2 * 3 * 2 = 12. RECT uses one quad per cell, and -2 and 0 are both raised to 2,
  // giving 4. A minimum speed above the maximum is brought down to it, so every speed is 0.5.
  const Case cases[] = {
      {"shatter", 4 * 4 * 2, 0.25f, 0.5f, false},
      {"shatter[width[1],height[3]]", 2 * 3 * 2, 0.25f, 0.5f, false},
      {"shatter[type['RECT'],width[-2],height[0]]", 2 * 2, 0.25f, 0.5f, true},
      {"shatter[minspeed[0.8],maxspeed[0.5],minrot[200.0],maxrot[90.0]]", 32, 0.5f, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* effect = static_cast<hom::HOMEffectShatter*>(Start(c.text));
    ASSERT_NE(effect->Shatter, nullptr);
    EXPECT_EQ(effect->Shatter->GetPieceCount(), c.pieces);
    EXPECT_EQ(dynamic_cast<vfx::VFXShatterQuads*>(effect->Shatter.get()) != nullptr, c.quads);
    // The pieces are already flying straight after Start, without any update.
    EXPECT_TRUE(effect->Shatter->HasExploded());
    const vfx::ShatterPiece* pieces = effect->Shatter->GetPieces();
    for (uint32_t i = 0; i < effect->Shatter->GetPieceCount(); ++i) {
      const float speed = std::hypot(pieces[i].velocity.x, pieces[i].velocity.y);
      EXPECT_GE(speed, c.minSpeed - 1e-5f);
      EXPECT_LE(speed, c.maxSpeed + 1e-5f);
      // Each piece lives between half and all of the effect's 2 s duration.
      EXPECT_GE(pieces[i].life.duration, 1.0f);
      EXPECT_LE(pieces[i].life.duration, 2.0f);
    }
  }
  // Raised minimum rotation: every spin is 90 degrees a second one way or the other.
  auto* spun = static_cast<hom::HOMEffectShatter*>(Start("shatter[minrot[200.0],maxrot[90.0]]"));
  EXPECT_FLOAT_EQ(std::fabs(spun->Shatter->GetPieces()[0].spin), 90.0f);
}

// Every vertex drawn with the named picture, and the middle of their x range in pixels.
struct DrawnPicture {
  size_t vertices = 0;
  float midX = 0.0f;
};
// Draws without a texture, or with another picture, are skipped. If nothing matches, lo and hi
// keep their sentinels, so vertices is 0 and midX works out as (1e9 - 1e9) / 2 = 0.
DrawnPicture Drawn(const graphics_test::FakeGraphics& graphics, const std::string& name) {
  DrawnPicture out;
  float lo = 1e9f, hi = -1e9f;
  for (const auto& draw : graphics.draws) {
    if (!draw.texture || draw.texture->name != name) continue;
    for (const ScreenVertex& v : draw.vertices) {
      lo = std::min(lo, v.x);
      hi = std::max(hi, v.x);
      ++out.vertices;
    }
  }
  // The midpoint of the lowest and highest x is in screen pixels, not in 0..1 units.
  out.midX = (lo + hi) * 0.5f;
  return out;
}

TEST_F(EffectTest, VideoAndShatterEffectsDrawTheirPicturesShiftedByTheView) {
  dir_.Write("cutscenes/shown.lua", R"(VideoSettings = { Looping = 1 }
VideoObjects = { { Type = "sprite", ID = 0, Vis = "sprite", VisImage = "b.png",
  Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Image = "b.png" }, { Frame = 9 } } } })");
  Effects(
      "{ Name = 'film', Type = 'video', File = 'shown' },"
      "{ Name = 'shatter', Type = 'shatter', File = 'a.png', Duration = 2 },");
  auto* film = static_cast<hom::HOMEffectVideo*>(Start("film"));
  auto* shatter = static_cast<hom::HOMEffectShatter*>(Start("shatter"));
  ASSERT_TRUE(film->Video && shatter->Shatter);
  HOMEffectFactory& factory = HOMEffectFactory::Instance();

  struct View {
    float originX;
    DrawnPicture film, shatter;
  } views[] = {{0.0f, {}, {}}, {0.1f, {}, {}}};
  // For each view origin, the room layer and the top layer are both drawn onto a cleared list.
  // Each picture is then caught whichever layer its effect draws on.
  for (View& view : views) {
    graphics_.draws.clear();
    factory.RenderRoomLayer(Vec2(view.originX, 0.0f), 1.0f);
    factory.RenderTopLayer(Vec2(view.originX, 0.0f), 1.0f);
    view.film = Drawn(graphics_, "b.png");
    view.shatter = Drawn(graphics_, "a.png");
  }
  EXPECT_GT(views[0].film.vertices, 0u);
  // Every piece of the shattered picture is drawn: 32 triangles.
  EXPECT_EQ(views[0].shatter.vertices, 32u * 3u);
  // A view moved 0.1 to the right draws both 102.4 pixels further left.
  EXPECT_NEAR(views[1].film.midX - views[0].film.midX, -102.4f, 0.5f);
  // The view moves by 0.1 of a 1024-pixel screen, which is 102.4 pixels; the tolerance of 0.5
  // absorbs float rounding.
  EXPECT_NEAR(views[1].shatter.midX - views[0].shatter.midX, -102.4f, 0.5f);
}

}  // namespace
