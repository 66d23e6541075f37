/*
 * These tests cover the shared sprite set: it builds entries from a Lua table or from binary
 * records, skips bad and duplicate ones, and loads their pictures either at once or on first Find.
 * They also cover how one sprite's frame size, frame UVs and animation time are worked out, and
 * how localized picture paths follow the UI language. Every test runs with the temporary folder as
 * the working folder, on a 1000 x 500 screen with fake images registered up front. The fixture's
 * destructor unmounts the virtual file system after each test.
 */
#include "support/loading_progress.h"
#include "ui/sprite_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/file_system.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "platform/kernel/byte_reader.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_sprite.h"

namespace {

using graphics_test::FakeGraphics;
using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;
using ui::SpriteInstance;
using ui::SpriteSet;

// Incremented by the loading callback during a load. The test zeroes it just before loading.
int g_spriteLoadingCalls = 0;
void CountSpriteLoading(void*) { ++g_spriteLoadingCalls; }

class SpriteSetTest : public ::testing::Test {
 protected:
  SpriteSetTest() : cwd_(dir_.path()) {
    // On this screen a 64-pixel frame is 0.064 of the width and 0.128 of the height, as the
    // frame-size checks expect.
    SetScreenMetrics(1000, 500);
    gfx_.AddImage("gfx/strip.png", 256, 64);
    gfx_.AddImage("gfx/tall.png", 64, 256);
    gfx_.AddImage("gfx/wide.png", 100, 50);
    gfx_.AddImage("english/title.png", 40, 20);
    gfx_.AddImage("german/title.png", 80, 20);
  }
  ~SpriteSetTest() override { vfs::FileSystem::Instance().UnmountAll(); }

  // This is a reference to the one shared set, not a fresh set for each test.
  SpriteSet& set_ = SpriteSet::Instance();
  TempDir dir_;
  // cwd_ is built from dir_ in the constructor, so dir_ must stay declared before it.
  ScopedWorkingFolder cwd_;
  FakeGraphics gfx_;
  DebugCapture log_;
};

bool Near(const Vec2& v, float x, float y) {
  return std::fabs(v.x - x) < 1e-5f && std::fabs(v.y - y) < 1e-5f;
}

TEST_F(SpriteSetTest, LuaFileBuildsEntriesAndReportsDuplicatesAndMissing) {
  dir_.Write("sprites.lua", R"(
Sprites = {
  { Name = "Strip", ImageFile = "gfx/strip.png", SpriteC = 4, FrameTime = -12 },
  { Name = "Tall", ImageFile = "gfx/tall.png", SpriteC = -4, Force = true },
  { Name = "Clipped", ImageFile = "gfx/wide.png", SpriteC = 1, ClipX = 2, FlipU = true },
  { Name = "STRIP", ImageFile = "gfx/wide.png", SpriteC = 1 },
  { Name = "Gone", ImageFile = "gfx/none.png", SpriteC = 1 },
  { Name = "Zero", ImageFile = "gfx/wide.png", SpriteC = 0 },
  { ImageFile = "gfx/wide.png", SpriteC = 1 },
  "not a sprite",
})");
  g_spriteLoadingCalls = 0;
  // The counting callback is swapped in only for this load. The previous callback is registered
  // again straight after.
  ui::LoadingProgress* before = testing_support::UseLoadingCallback(&CountSpriteLoading, nullptr);
  set_.Load("sprites.lua", true);
  ui::LoadingProgress::Register(before);

  // Only Strip, Tall and Clipped remain. STRIP repeats a name without regard to case, Gone's
  // picture is missing, Zero has no frames, one entry has no name, and the last item is not a
  // table.
  EXPECT_EQ(3, set_.GetCount());
  EXPECT_EQ(3, g_spriteLoadingCalls);  // once per picture loaded now
  ASSERT_EQ(1u, set_.GetLoadedFiles().size());
  const std::string& log = log_.text();
  EXPECT_NE(std::string::npos,
            log.find("Duplicate sprite found STRIP(gfx/wide.png). Already exists as (gfx/strip.png"));
  // Missing pictures are reported after the whole file, and the sprite does not exist.
  const size_t missing = log.find("Missing Sprite Gone : gfx/none.png");
  ASSERT_NE(std::string::npos, missing);
  EXPECT_GT(missing, log.find("Duplicate sprite found"));
  EXPECT_EQ(nullptr, set_.Find("Gone"));
  EXPECT_EQ(nullptr, set_.Find("Zero"));

  SpriteInstance* strip = set_.Find("strip");
  ASSERT_NE(nullptr, strip);
  EXPECT_EQ(0, strip->fileIndex);
  // The table gives FrameTime = -12, and the entry ends up at 12 frames per second.
  EXPECT_EQ(12, strip->framesPerSecond);
  EXPECT_EQ(strip, set_.GetByIndex(0));
  EXPECT_EQ(nullptr, set_.GetByIndex(-1));
  EXPECT_EQ(nullptr, set_.GetByIndex(3));
  Vec2 size;
  strip->GetFrameSize(size);  // four 64 x 64 frames side by side
  // A 256 x 64 strip split into four columns gives 64 x 64 frames: 64 / 1000 = 0.064 wide and 64 /
  // 500 = 0.128 high.
  EXPECT_TRUE(Near(size, 0.064f, 0.128f));

  SpriteInstance* tall = set_.Find("Tall");
  ASSERT_NE(nullptr, tall);
  EXPECT_TRUE(tall->IsVertical());
  EXPECT_TRUE(tall->image->GetSurface()->keepLoaded);
  EXPECT_FALSE(strip->image->GetSurface()->keepLoaded);
  tall->GetFrameSize(size);  // four 64 x 64 frames stacked
  EXPECT_TRUE(Near(size, 0.064f, 0.128f));
  Vec2 a;
  Vec2 b;
  tall->GetFrameUVByIndex(5, a, b);  // 5 mod 4 = 1
  EXPECT_TRUE(Near(a, 0.0f, 0.25f));
  EXPECT_TRUE(Near(b, 1.0f, 0.5f));
  // Index -1 wraps to frame 3 of 4, whose u range is 0.75 to 1.
  strip->GetFrameUVByIndex(-1, a, b);  // wraps to the last frame
  EXPECT_TRUE(Near(a, 0.75f, 0.0f));
  EXPECT_TRUE(Near(b, 1.0f, 1.0f));

  SpriteInstance* clipped = set_.Find("clipped");
  ASSERT_NE(nullptr, clipped);
  // ClipX = 2 trims 2 of the picture's 100 pixels, which is 0.02 of u. FlipU then swaps the ends,
  // so min is 0.98 and max is 0.
  EXPECT_NEAR(0.98f, clipped->uvMin.x, 1e-6f);  // flipped: the trimmed edge is now min
  EXPECT_NEAR(0.0f, clipped->uvMax.x, 1e-6f);
  clipped->GetFrameSize(size);
  // 98 pixels / 1000 = 0.098 wide and 50 / 500 = 0.1 high.
  EXPECT_TRUE(Near(size, 0.098f, 0.1f));  // positive although flipped

  // A second file without remember keeps the last remembered index.
  dir_.Write("more.lua", R"(Sprites = { { Name = "More", ImageFile = "gfx/wide.png", SpriteC = 1 } })");
  set_.Load("more.lua", false);
  // more.lua was loaded without remember, so it adds nothing to the loaded-file list and its entry
  // takes index 0, that of sprites.lua.
  EXPECT_EQ(0, set_.Find("More")->fileIndex);

  log_.clear();
  set_.Load("nothere.lua", true);
  EXPECT_NE(std::string::npos, log_.text().find("Unable to load Sprite set nothere.lua!"));
  // A file that fails to load is logged and not added to the loaded-file list.
  EXPECT_EQ(1u, set_.GetLoadedFiles().size());
}

TEST_F(SpriteSetTest, LazyLoadingDefersPicturesUntilFind) {
  dir_.Write("sprites.lua", R"(
Sprites = {
  { Name = "Lazy", ImageFile = "gfx/wide.png", SpriteC = 1 },
  { Name = "Missing", ImageFile = "gfx/none.png", SpriteC = 1 },
  { Name = "Forced", ImageFile = "gfx/strip.png", SpriteC = 4, Force = true },
})");
  set_.SetLazyLoading(true);
  set_.Load("sprites.lua", true);
  // With lazy loading on, a missing picture is not reported while the file is read.
  EXPECT_EQ(std::string::npos, log_.text().find("Missing"));
  // Peek returns the entry without loading it; Find, below, loads the picture. Force = true loads
  // the picture at once even when lazy.
  EXPECT_TRUE(set_.Peek("Forced")->IsLoaded());
  EXPECT_FALSE(set_.Peek("Lazy")->IsLoaded());

  EXPECT_TRUE(set_.Find("Lazy")->IsLoaded());
  SpriteInstance* missing = set_.Find("Missing");
  ASSERT_NE(nullptr, missing);
  EXPECT_FALSE(missing->IsLoaded());
  EXPECT_TRUE(missing->HasFailed());
  // Not retried once failed.
  gfx_.AddImage("gfx/none.png", 8, 8);
  EXPECT_FALSE(set_.Find("Missing")->IsLoaded());
}

TEST_F(SpriteSetTest, AdvanceCycles) {
  SpriteInstance s;
  s.frameCount = 4;
  s.framesPerSecond = 10;  // a 0.4 s cycle
  struct Case {
    bool looping;
    float time, dt;
    bool result;
    float timeAfter;
    int cyclesAfter;
  };
  // The cycle is 4 frames / 10 fps = 0.4 s. For looping, 0 + 0.45 passes the end once, and time
  // goes back to 0, not 0.05. Without looping, 0.3 + 0.2 stops at 0.4 and returns false.
  const Case cases[] = {
      {true, 0.0f, 0.45f, false, 0.0f, 1},  // the remainder is dropped
      {true, 0.1f, 0.1f, true, 0.2f, 0},
      {false, 0.3f, 0.2f, false, 0.4f, 1},  // stops at its end
      {false, 0.4f, 0.2f, true, 0.4f, 0},   // already at the end: unchanged
  };
  for (const Case& c : cases) {
    int32_t cycles = 0;
    float time = c.time;
    EXPECT_EQ(c.result, s.Advance(cycles, time, c.dt, c.looping)) << c.time << " " << c.dt;
    EXPECT_NEAR(c.timeAfter, time, 1e-6f);
    EXPECT_EQ(c.cyclesAfter, cycles);
  }
  s.frameCount = 1;
  int32_t cycles = 0;
  float time = 0.0f;
  EXPECT_TRUE(s.Advance(cycles, time, 0.5f, false));  // a single frame stays "running"
  s.framesPerSecond = 0;  // no speed: never ends, no division by zero
  time = 0.0f;
  EXPECT_TRUE(s.Advance(cycles, time, 5.0f, true));
}

TEST_F(SpriteSetTest, LocalizedPathsFollowTheLanguageAndRefuseUnsafeNames) {
  // The "loc/" prefix is replaced by the language folder and the name is lower-cased, so
  // "loc/Title.png" becomes "english/title.png".
  SpriteInstance* title = set_.CreateInstance("Title", "loc/Title.png", 1, 10, false, false, 0,
                                              0, false, -1, true);
  ASSERT_NE(nullptr, title);  // "English" by default
  EXPECT_EQ("english/title.png", title->image->GetName());

  ui::SetUILanguage("German");
  SpriteInstance* bare =
      set_.CreateInstance("Bare", "Title.png", 1, 10, false, false, 0, 0, false, -1, true);
  ASSERT_NE(nullptr, bare);
  EXPECT_EQ("german/title.png", bare->image->GetName());

  // This drops the loaded picture, so the next load resolves the path with the language now set.
  set_.ResetLocalized(title);
  EXPECT_FALSE(title->IsLoaded());
  ui::UISprite sprite;
  // The name is matched without regard to case. The sprite takes the entry's German picture and is
  // marked localized.
  sprite.Load("title");
  EXPECT_TRUE(sprite.localized);
  ASSERT_NE(nullptr, sprite.image);
  EXPECT_EQ("german/title.png", sprite.image->GetName());

  // The refused names are empty, a parent reference, a path with either separator, and a name with
  // ".." inside.
  for (const char* bad : {"", "..", "../secret", "a/b", "a\\b", "x..y"}) {
    ui::SetUILanguage(bad);
    set_.ResetLocalized(title);
    log_.clear();
    title->LoadImage();
    EXPECT_FALSE(title->IsLoaded()) << bad;
    EXPECT_TRUE(title->HasFailed()) << bad;
    // Each refused name logs a message, leaves the entry unloaded and marks it failed.
    EXPECT_NE(std::string::npos, log_.text().find("Refused language name")) << bad;
  }
}

// One binary record in the file layout.
void PutRecord(platform::ByteWriter& w, const std::string& name, const std::string& file,
               int32_t frames, uint32_t flags, bool terminate = true) {
  std::string n = name;
  // The name is padded to 64 bytes. With terminate false it is filled with 'x', so no zero byte
  // ends it.
  n.resize(64, terminate ? '\0' : 'x');
  std::string f = file;
  f.resize(64, '\0');
  w.Bytes(n.data(), 64);
  w.Bytes(f.data(), 64);
  w.U32(0xDEADBEEF);  // picture slot: ignored
  w.F32(0.0f);
  w.F32(0.0f);
  // The third and fourth floats come back as the entry's uvMax, (0.5, 1).
  w.F32(0.5f);
  w.F32(1.0f);
  w.I32(frames);
  // Read back as framesPerSecond, 8.
  w.I32(8);
  w.I32(0);
  w.I32(0);
  w.U32(flags);
  // Read back as fileIndex, 2.
  w.I32(2);
}

std::vector<uint8_t> BinaryFile(uint32_t magic, uint32_t version, uint32_t count,
                                uint32_t records) {
  // A 12-byte header (magic, version, count) plus 172 bytes per record: 64 + 64 + 4 + 4 floats of
  // 4 + 4 ints of 4 + 4 + 4.
  std::vector<uint8_t> bytes(12 + 172 * records);
  platform::ByteWriter w(bytes.data(), bytes.size());
  w.U32(magic);
  w.U32(version);
  // The count is written apart from the records, so a count that disagrees with the record count
  // can be built.
  w.U32(count);
  for (uint32_t i = 0; i < records; ++i) {
    // The first record carries the failed flag, which the loader clears on reading.
    if (i == 0) PutRecord(w, "First", "gfx/wide.png", 2, ui::kSpriteFailed);
    if (i == 1) PutRecord(w, "Forced", "gfx/strip.png", 4, ui::kSpriteForced);
    if (i == 2) PutRecord(w, "FIRST", "gfx/strip.png", 1, 0);
    // Record 3 has no zero-terminated name; the test expects it cut to 63 characters.
    if (i >= 3) PutRecord(w, "", "", 1, 0, false);  // no terminating zero
  }
  EXPECT_FALSE(w.Failed());
  return bytes;
}

TEST_F(SpriteSetTest, BinaryFileIsReadFieldByFieldAndCheckedAgainstItsSize) {
  std::vector<uint8_t> good = BinaryFile(ui::kSpriteFileMagic, 1, 4, 4);
  ASSERT_TRUE(set_.LoadBinaryData(good.data(), good.size(), "sprites.bin"));
  EXPECT_EQ(3, set_.GetCount());  // the later "FIRST" is the same name
  SpriteInstance* first = set_.Peek("first");
  ASSERT_NE(nullptr, first);
  EXPECT_STREQ("gfx/wide.png", first->imageFile);
  EXPECT_FALSE(first->HasFailed());  // cleared on reading
  EXPECT_FALSE(first->IsLoaded());   // not forced
  EXPECT_EQ(2, first->frameCount);
  EXPECT_EQ(8, first->framesPerSecond);
  EXPECT_EQ(2, first->fileIndex);
  EXPECT_TRUE(Near(first->uvMax, 0.5f, 1.0f));
  EXPECT_TRUE(set_.Peek("Forced")->IsLoaded());
  // The name without a zero is cut to 63 characters.
  EXPECT_EQ(63u, std::strlen(set_.GetByIndex(2)->name));

  // The file on disk goes the same way.
  dir_.Write("sprites.bin", std::string(good.begin(), good.end()));
  EXPECT_TRUE(set_.LoadBinary("sprites.bin"));
  EXPECT_EQ(3, set_.GetCount());

  struct Bad {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Bad> bad = {
      {"magic", BinaryFile(0x12345678, 1, 1, 1)},
      {"version", BinaryFile(ui::kSpriteFileMagic, 2, 1, 1)},
      {"count", BinaryFile(ui::kSpriteFileMagic, 1, 3, 2)},
      {"huge count", BinaryFile(ui::kSpriteFileMagic, 1, 0xFFFFFFFF, 1)},
      {"header", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
  };
  for (const Bad& b : bad) {
    log_.clear();
    EXPECT_FALSE(set_.LoadBinaryData(b.bytes.data(), b.bytes.size(), "bad.bin")) << b.what;
    // After each rejected file the set holds no entries, even though a good file was loaded
    // before. The log names the file.
    EXPECT_EQ(0, set_.GetCount()) << b.what;
    EXPECT_NE(std::string::npos, log_.text().find("bad.bin")) << b.what;
  }
  EXPECT_FALSE(set_.LoadBinary("absent.bin"));

  // A folder of the file's name: refused at once, never cached (4 GiB, as Linux tells it).
  std::filesystem::create_directories(dir_.File("folder.bin"));
  util::FileIO probe;
  // The probe confirms that opening a folder as a file fails before the set tries it.
  ASSERT_FALSE(probe.Open("folder.bin", util::FILE_READ | util::FILE_BINARY));
  log_.clear();
  EXPECT_FALSE(set_.LoadBinary("folder.bin"));
  EXPECT_EQ(0, set_.GetCount());
  EXPECT_NE(std::string::npos, log_.text().find("Unable to load sprite file folder.bin"));
  // The set refuses the folder without trying to cache its data.
  EXPECT_EQ(std::string::npos, log_.text().find("Unable to cache data!"));
}

}  // namespace
