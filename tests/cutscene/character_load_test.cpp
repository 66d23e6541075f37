// Character files: which files are read, what a record holds, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/screen_metrics.h"
#include "cutscene/character.h"
#include "graphics/fake_graphics.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/sprite_set.h"

namespace {

using cutscene::CharacterAnim;
using cutscene::CharacterInfo;
using cutscene::CharacterInfoSet;

// dir_ is declared before cwd_, so the folder exists before cwd_ makes it the working folder. The
// 1000×500 screen turns pixel values into fractions: Pos {100, 50} becomes (0.1, 0.1), and Offset
// {10, 20} becomes (0.01, 0.04).
class CharacterLoadTest : public ::testing::Test {
 protected:
  CharacterLoadTest() : cwd_(dir_.path()) { SetScreenMetrics(1000, 500); }
  ~CharacterLoadTest() override { SetScreenMetrics(800, 600); }

  void Write(const std::string& name, const std::string& text) {
    // Files go into the character folder; the tests call Find without loading anything first, so
    // the set reads this folder on its own.
    dir_.Write("character/" + name, text);
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
};

TEST_F(CharacterLoadTest, RecordHoldsEveryFieldWithPixelsAsScreenFractions) {
  Write("guide.lua", R"(
Character = { IsBiped = false, Idle = { "rest", 7, "blink" }, Animations = { "rest", 3, "blink" },
              Pos = { 100, 50 }, FadeIn = 0.5, XFade = 2, ShouldShow = "k1", Timeout = "t" }
rest = { NextAnim = "blink", OnClick = "SAY[hi]", OnClickAnim = "wave", TriggerEvent = "ev",
         BasePos = { 500, 250 }, BipedAnim = { "a", 4, "b" },
         Layers = {
           { Sort = 2, Offset = { 10, 20 }, WrapAnim = false,
             Frames = { "gfx/a.png", { Anim = "gfx/b.png", Duration = 3, Event = "e", SFX = "s" },
                        12 } },
           "not a layer",
           { Frames = "gfx/c.png" } } }
blink = { BipedAnim = "single" }
)");
  // The lookup name is in capitals but the record is found, and its stored name is the file's base
  // name in lower case.
  const CharacterInfo* info = CharacterInfoSet::Instance().Find("GUIDE");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name, "guide");
  EXPECT_FALSE(info->isBiped);
  // Idle and Animations lists keep only their text entries, so the 7 and the 3 are dropped.
  EXPECT_EQ(info->idle, (std::vector<std::string>{"rest", "blink"}));
  EXPECT_FLOAT_EQ(info->pos.x, 0.1f);
  EXPECT_FLOAT_EQ(info->pos.y, 0.1f);
  EXPECT_FLOAT_EQ(info->fadeIn, 0.5f);
  // Fields the file leaves out get -1 for times and an empty string for texts.
  EXPECT_FLOAT_EQ(info->fadeOut, -1.0f);
  EXPECT_FLOAT_EQ(info->xFade, 2.0f);
  EXPECT_EQ(info->shouldShow, "k1");
  EXPECT_EQ(info->shouldHide, "");
  EXPECT_EQ(info->timeout, "t");
  EXPECT_EQ(info->animations.Size(), 2u);

  const CharacterAnim* rest = info->animations.Find("Rest");
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->nextAnim, "blink");
  EXPECT_EQ(rest->onClick, "SAY[hi]");
  EXPECT_EQ(rest->onClickAnim, "wave");
  EXPECT_EQ(rest->triggerEvent, "ev");
  EXPECT_FLOAT_EQ(rest->basePos.x, 0.5f);
  EXPECT_FLOAT_EQ(rest->basePos.y, 0.5f);
  EXPECT_EQ(rest->bipedAnims, (std::vector<std::string>{"a", "b"}));
  // "not a layer" is neither a table nor frames, so only two layers are made.
  ASSERT_EQ(rest->layers.size(), 2u);
  const cutscene::CharacterLayer& first = rest->layers[0];
  EXPECT_FLOAT_EQ(first.sort, 2.0f);
  EXPECT_FLOAT_EQ(first.offset.x, 0.01f);
  EXPECT_FLOAT_EQ(first.offset.y, 0.04f);
  EXPECT_FALSE(first.wrapAnim);
  ASSERT_EQ(first.frameCount, 3);
  EXPECT_EQ(first.frames[0].anim, "gfx/a.png");
  // A frame given as plain text has no duration of its own, shown as -1.
  EXPECT_FLOAT_EQ(first.frames[0].duration, -1.0f);
  EXPECT_EQ(first.frames[1].anim, "gfx/b.png");
  EXPECT_FLOAT_EQ(first.frames[1].duration, 3.0f);
  EXPECT_EQ(first.frames[1].event, "e");
  EXPECT_EQ(first.frames[1].sfx, "s");
  EXPECT_EQ(first.frames[2].anim, "");  // neither text nor table: an empty frame
  // WrapAnim is true unless the layer sets it.
  EXPECT_TRUE(rest->layers[1].wrapAnim);
  ASSERT_EQ(rest->layers[1].frameCount, 1);
  EXPECT_EQ(rest->layers[1].frames[0].anim, "gfx/c.png");
  // A single text BipedAnim becomes a one-entry list.
  EXPECT_EQ(info->animations.Find("blink")->bipedAnims, (std::vector<std::string>{"single"}));
}

TEST_F(CharacterLoadTest, WhichFilesDefineCharacters) {
  Write("sprites.lua", "Character = { Animations = {} }");
  Write("plain.lua", "Character = { Idle = \"rest\" }");  // a text Idle is ignored
  Write("nothing.lua", "Other = {}");
  Write("broken.lua", "Character = {");
  Write("dup.lua", "Character = { Idle = { 'one' } }");
  testing_support::DebugCapture log;
  CharacterInfoSet& set = CharacterInfoSet::Instance();
  // A file named sprites is not a character even when it defines one; the demo test and the
  // archive test see the same. A file without a Character table gives nothing either.
  EXPECT_EQ(set.Find("sprites"), nullptr);
  EXPECT_EQ(set.Find("nothing"), nullptr);
  EXPECT_EQ(set.Find("broken"), nullptr);
  ASSERT_NE(set.Find("plain"), nullptr);
  EXPECT_TRUE(set.Find("plain")->idle.empty());
  EXPECT_NE(log.text().find("Unable to load character data character/broken.lua!"),
            std::string::npos);

  // A second file of a name held already, in any case, is skipped.
  dir_.Write("other/dup.lua", "Character = { Idle = { 'two' } }");
  set.LoadFile("other/DUP.lua");
  EXPECT_EQ(set.Find("dup")->idle, (std::vector<std::string>{"one"}));
  // A file may define nothing under an empty name.
  dir_.Write(".lua", "Character = {}");
  set.LoadFile(".lua");
  EXPECT_EQ(set.Find(""), nullptr);
}

TEST_F(CharacterLoadTest, ArchiveFilesHideDiskFiles) {
  testing_support::ArchiveBuilder b;
  b.Add("character/packed.lua", "Character = { Idle = { 'p' } }");
  b.Add("character/sprites.lua", "Character = {}");
  dir_.Write("data.arc", b.Build());
  ASSERT_NE(vfs::FileSystem::Instance().MountArchive(dir_.File("data.arc")), nullptr);
  Write("loose.lua", "Character = {}");
  // With the archive mounted, only its character files are read: the loose disk file is not, and
  // the packed sprites file is skipped as before.
  CharacterInfoSet& set = CharacterInfoSet::Instance();
  EXPECT_NE(set.Find("packed"), nullptr);
  EXPECT_EQ(set.Find("loose"), nullptr);
  EXPECT_EQ(set.Find("sprites"), nullptr);
  EXPECT_EQ(set.Size(), 1u);
}

TEST_F(CharacterLoadTest, LayersWithoutFramesStayAndAreReported) {
  // "a" appears twice in Animations and is read twice, but stored once. "missing" names no global
  // and "text" is not a table, so neither becomes an animation.
  Write("bare.lua", R"(
Character = { Animations = { "a", "a", "missing", "text" } }
a = { Layers = { { Frames = {} }, { }, { Frames = 5 }, { Frames = { "x.png" } } } }
text = "not a table"
)");
  testing_support::DebugCapture log;
  const CharacterInfo* info = CharacterInfoSet::Instance().Find("bare");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->animations.Size(), 1u);
  const CharacterAnim* a = info->animations.Find("a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->layers.size(), 4u);
  // Layers with an empty Frames table, no Frames, or a number for Frames are kept with zero
  // frames.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(a->layers[i].frameCount, 0) << i;
  EXPECT_EQ(a->layers[3].frameCount, 1);
  // Once per frameless layer of each reading of "a".
  size_t count = 0;
  // Each search starts one character past the previous match, so every occurrence is counted once:
  // three frameless layers, read twice, give six lines.
  for (size_t at = log.text().find("No valid animation frames in animation a");
       at != std::string::npos;
       at = log.text().find("No valid animation frames in animation a", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 6u);
}

// A handful of entries can give a table a huge length; such lists are cut.
TEST_F(CharacterLoadTest, SparseListsAreCut) {
  // The list sets entries 1, 2, 4 and 5, then 10, 20, 40 and onward, doubling while below 2^30, so
  // the table's length can come out huge.
  Write("sparse.lua", R"(
local f = { "x.png", "x.png" }
f[4] = "x.png"
f[5] = "x.png"
local k = 10
while k < 2 ^ 30 do f[k] = "x.png"; k = k * 2 end
Character = { Animations = { "a" } }
a = { Layers = { { Frames = f } } }
)");
  testing_support::DebugCapture log;
  const CharacterInfo* info = CharacterInfoSet::Instance().Find("sparse");
  ASSERT_NE(info, nullptr);
  const CharacterAnim* a = info->animations.Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->layers[0].frameCount, 4096);
  EXPECT_NE(log.text().find("Character list a.Frames cut to 4096 entries"), std::string::npos);
}

// Used as an event-hook callback: it writes the clicked animation's OnClick text, or "(none)" for
// a null animation, into the string passed as user.
void RecordClick(const CharacterAnim* anim, void* user) {
  *static_cast<std::string*>(user) = anim ? anim->onClick : "(none)";
}

// The demo's guide: two idle animations, a wave on click that goes back to idling, and
// every frame a picture of the folder's sprite list.
TEST(CharacterDemoDataTest, GuideWavesWhenClickedAndShowsOnlyListedPictures) {
  testing_support::ScopedWorkingFolder folder(std::string(VANTOR_TEST_DATA) + "/../../data");
  graphics_test::FakeGraphics graphics;
  for (const char* picture :
       {"body_open", "body_shut", "body_aside", "arm_down", "arm_half", "arm_up"}) {
    graphics.AddImage(std::string("character/guide_") + picture + ".png", 64, 64);
  }
  ui::LoadSpriteSet("character/sprites.lua");
  const CharacterInfo* guide = CharacterInfoSet::Instance().Find("guide");
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(CharacterInfoSet::Instance().Find("sprites"), nullptr);
  EXPECT_EQ(guide->idle.size(), 2u);
  for (const std::string& idle : guide->idle) {
    const CharacterAnim* anim = guide->animations.Find(idle);
    ASSERT_NE(anim, nullptr) << idle;
    EXPECT_EQ(anim->onClickAnim, "wave");
    EXPECT_FALSE(anim->onClick.empty());
  }
  const CharacterAnim* wave = guide->animations.Find("wave");
  ASSERT_NE(wave, nullptr);
  EXPECT_NE(guide->animations.Find(wave->nextAnim), nullptr);
  // Every layer of every guide animation must have frames, and each frame must name a picture that
  // the loaded sprite list holds.
  for (const auto& kv : guide->animations) {
    for (const cutscene::CharacterLayer& layer : kv.second->layers) {
      ASSERT_GT(layer.frameCount, 0) << kv.second->name;
      for (const cutscene::CharacterFrame& f : layer.frames) {
        EXPECT_NE(ui::SpriteSet::Instance().Peek(f.anim), nullptr) << f.anim;
      }
    }
  }

  cutscene::Character c;
  c.Init("guide");
  std::string clicked;
  // The string is passed both as owner and as user data, so RecordClick writes into clicked.
  c.GetEventHook(1).Register(&clicked, &RecordClick, &clicked);
  c.Update(0.0f);  // picks an idle animation
  ASSERT_NE(c.GetCurrentAnimation(), nullptr);
  // The click reports the current idle animation's OnClick text and switches the character to the
  // wave animation.
  c.OnClick(Vec2(0.0f, 0.0f));
  EXPECT_EQ(clicked, "SET_KEYWORD[GUIDE_WAVED]");
  EXPECT_EQ(c.GetAnimation(), "wave");
}

}  // namespace
