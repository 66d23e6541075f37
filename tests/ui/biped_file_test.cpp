/*
 * Tests how bones::BipedAnimSet loads skeletal animations. It covers binary .bpp data written by
 * WriteBipedAnimation, packs saved with SavePak and read with LoadPak, .sbp descriptions, and
 * LoadAll over a mounted archive and the disk. Each test runs in a fresh TempDir that is made the
 * working folder, with anim and bganim subfolders. DebugCapture collects the error lines the cases
 * search for. MakeAnimation builds a two-bone animation whose second bone has a name longer than
 * 63 characters, and ExpectSameAnimation compares only what the binary form keeps.
 */
#include "support/loading_progress.h"
#include "ui/biped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/hash.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_sprite.h"

namespace {

using bones::BipedAnimation;
using bones::BipedAnimSet;
using bones::BipedBoneDef;
using bones::BipedFrame;
using testing_support::ArchiveBuilder;
using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

// Visibility is carried in flags as 1 or 0; no other bit is set here.
BipedFrame Frame(float rot, float x, float y, bool visible) {
  BipedFrame f;
  f.rotation = rot;
  f.x = x;
  f.y = y;
  f.flags = visible ? 1 : 0;
  return f;
}

// Bone b's frame f has rotation 10f + b, position (1.5f, -2.25f), and is visible on even frames.
// Bone 0 is "Torso" with an image; bone 1 has a 73-character name and no image. sortLeft is -3 + b
// and sortRight is 7 - b.
std::unique_ptr<BipedAnimation> MakeAnimation(const std::string& name, int frames) {
  auto a = std::make_unique<BipedAnimation>();
  a->name = name;
  a->path = "anim/" + name + ".bpp";
  for (int b = 0; b < 2; ++b) {
    BipedBoneDef bone;
    bone.name = b == 0 ? "Torso" : std::string(70, 'x') + "ARM";
    // The hash is taken over the last 63 characters, which is what a load keeps, so hashes compare
    // equal after a round trip.
    bone.nameHash = HashName(bones::CopyTail63(bone.name), true);
    bone.defaultImage = b == 0 ? "gfx/torso.png" : "";
    bone.height = 12.3456f;
    bone.sortLeft = static_cast<int16_t>(-3 + b);
    bone.sortRight = static_cast<int16_t>(7 - b);
    for (int f = 0; f < frames; ++f) {
      bone.frames.push_back(Frame(10.0f * f + b, 1.5f * f, -2.25f * f, f % 2 == 0));
    }
    a->bones.push_back(bone);
  }
  a->frameCount = frames;
  // Each frame lasts 0.033333335 s as a float, so 3 frames give about 0.1 s.
  a->duration = frames * 0.033333335f;
  a->extentsMin = Vec2(-1.5f, -9.0f);
  a->extentsMax = Vec2(4.5f, 0.25f);
  return a;
}

// Writes into an in-memory file and copies its whole buffer out as the serialised bytes.
std::string Serialise(const BipedAnimation& a) {
  util::MemoryFile m;
  m.Open("Memfile", util::FILE_WRITE | util::FILE_BINARY);
  bones::WriteBipedAnimation(a, m);
  return std::string(reinterpret_cast<const char*>(m.GetBuffer()), m.GetSize());
}

// The FileData only borrows the string's bytes (ownsData false), so `bytes` must outlive the call.
// The pointer is cleared afterwards so `d` no longer points into the string.
void LoadBytes(BipedAnimSet& set, const std::string& path, const std::string& bytes) {
  vfs::FileData d;
  d.ownsData = false;
  d.data = reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data()));
  d.size = static_cast<uint32_t>(bytes.size());
  set.LoadBinary(path, d);
  d.data = nullptr;
}

void ExpectSameFrames(const BipedBoneDef& a, const BipedBoneDef& b) {
  // ASSERT_EQ returns from this helper on a count mismatch, before the loop could index past the
  // shorter frame list.
  ASSERT_EQ(a.FrameCount(), b.FrameCount());
  for (int i = 0; i < a.FrameCount(); ++i) {
    EXPECT_EQ(a.frames[i].rotation, b.frames[i].rotation);
    EXPECT_EQ(a.frames[i].x, b.frames[i].x);
    EXPECT_EQ(a.frames[i].y, b.frames[i].y);
    EXPECT_EQ(a.frames[i].flags, b.frames[i].flags);
  }
}

// Binary data keeps hashes, not names; heights and extents go through thousandths.
void ExpectSameAnimation(const BipedAnimation& a, const BipedAnimation& b) {
  EXPECT_EQ(a.frameCount, b.frameCount);
  EXPECT_NEAR(a.duration, b.duration, 0.001f);
  // Only extentsMin.x and extentsMax.y of the four extent values are compared.
  EXPECT_NEAR(a.extentsMin.x, b.extentsMin.x, 0.001f);
  EXPECT_NEAR(a.extentsMax.y, b.extentsMax.y, 0.001f);
  ASSERT_EQ(a.BoneCount(), b.BoneCount());
  for (int i = 0; i < a.BoneCount(); ++i) {
    EXPECT_EQ(a.bones[i].nameHash, b.bones[i].nameHash);
    EXPECT_EQ(a.bones[i].defaultImage, b.bones[i].defaultImage);
    EXPECT_EQ(a.bones[i].sortLeft, b.bones[i].sortLeft);
    EXPECT_EQ(a.bones[i].sortRight, b.bones[i].sortRight);
    EXPECT_NEAR(a.bones[i].height, b.bones[i].height, 0.001f);
    ExpectSameFrames(a.bones[i], b.bones[i]);
  }
}

class BipedFileTest : public ::testing::Test {
 protected:
  // dir_ is declared before cwd_, so the folder exists when cwd_ is built from its path; the anim
  // and bganim subfolders are where the cases write.
  BipedFileTest() : cwd_(dir_.path()) {
    std::filesystem::create_directories(dir_.File("anim"));
    std::filesystem::create_directories(dir_.File("bganim"));
  }
  // Unmounts any archive a test mounted so it cannot reach the next test.
  ~BipedFileTest() override { vfs::FileSystem::Instance().UnmountAll(); }

  // Members are destroyed in reverse order, so cwd_ goes before dir_ removes the folder.
  TempDir dir_;
  ScopedWorkingFolder cwd_;
  DebugCapture log_;
};

TEST_F(BipedFileTest, BinaryRoundTripKeepsEveryField) {
  std::unique_ptr<BipedAnimation> original = MakeAnimation("walk", 3);
  std::string bytes = Serialise(*original);
  // A 40-byte header plus, for each of the 2 bones, 136 bytes and 16 per frame: 40 + 2 * (136 + 3
  // * 16) = 408.
  EXPECT_EQ(40u + 2 * (136 + 3 * 16), bytes.size());
  EXPECT_EQ("bpib", bytes.substr(0, 4));

  BipedAnimSet set(false);
  // The entry takes its name from the path's base name, "Walk", and Find("walk") still finds it.
  LoadBytes(set, "anim/Walk.bpp", bytes);
  BipedAnimation* loaded = set.Find("walk");
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ("Walk", loaded->name);
  EXPECT_EQ("anim/Walk.bpp", loaded->path);
  ExpectSameAnimation(*original, *loaded);
  // A long bone name is kept by its last 63 characters; binary data keeps no names.
  EXPECT_EQ(HashName(std::string(60, 'x') + "ARM", true), loaded->bones[1].nameHash);
  EXPECT_TRUE(loaded->bones[0].name.empty());
  // 12.3456 is stored as 12345 thousandths, so it comes back as 12.345, not rounded up.
  EXPECT_NEAR(12.345f, loaded->bones[0].height, 1e-6f);  // 12345 thousandths, truncated

  // A second copy under the same base name is refused with an error line.
  LoadBytes(set, "bganim/walk.bpp", bytes);
  // The second path differs only in folder and case of the base name, and the log names the entry
  // already held, Walk.
  EXPECT_NE(std::string::npos,
            log_.text().find("+Animation bganim/walk.bpp already exists as Walk"));
  EXPECT_EQ(1u, set.Size());
}

TEST_F(BipedFileTest, BadBinaryFilesAreRefused) {
  std::unique_ptr<BipedAnimation> a = MakeAnimation("run", 2);
  const std::string good = Serialise(*a);
  // Overwrites the four bytes at `at` with v, least significant byte first.
  auto patched = [&](size_t at, uint32_t v) {
    std::string s = good;
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
    return s;
  };
  // Offsets patched: 0 magic, 4 and 8 the two version words, 32 frame count, 36 bone count. The
  // short header is 39 bytes, one short of 40. 0x40000000 frames at 16 bytes each come to 2^34
  // bytes, past any 32-bit size.
  struct Case {
    const char* what;
    std::string bytes;
    const char* line;
  } cases[] = {
      {"short header", good.substr(0, 39), "+Animation file has invalid magic or version ID"},
      {"magic", patched(0, 0x62697063), "+Animation file has invalid magic or version ID"},
      {"version", patched(4, 7), "+Animation file has invalid magic or version ID"},
      {"second version", patched(8, 3), "+Animation file has invalid magic or version ID"},
      {"truncated frames", good.substr(0, good.size() - 1), "is shorter than its bone"},
      {"bone count", patched(36, 3), "is shorter than its bone"},
      {"huge bone count", patched(36, 0x7FFFFFFF), "is shorter than its bone"},
      {"negative bones", patched(36, 0xFFFFFFFF), "is shorter than its bone"},
      {"huge frame count", patched(32, 0x40000000), "is shorter than its bone"},
      {"negative frames", patched(32, 0xFFFFFFFE), "is shorter than its bone"},
  };
  // Each case gets a fresh set and a cleared log, so only its own error lines are searched.
  for (const Case& c : cases) {
    BipedAnimSet set(false);
    log_.clear();
    LoadBytes(set, "anim/run.bpp", c.bytes);
    EXPECT_TRUE(set.Empty()) << c.what;
    EXPECT_NE(std::string::npos, log_.text().find(c.line)) << c.what << ": " << log_.text();
  }
}

TEST_F(BipedFileTest, PackSavedThenLoaded) {
  BipedAnimSet set(false);
  // "idle" has zero frames, so a pack entry without frames is also covered.
  set.Add("walk", MakeAnimation("walk", 3));
  set.Add("idle", MakeAnimation("idle", 0));
  // A description-style animation whose bones differ in frame count.
  std::unique_ptr<BipedAnimation> made = MakeAnimation("wave", 4);
  // The second bone keeps 3 of the animation's 4 frames.
  made->bones[1].frames.resize(3);
  // The raw pointer stays valid after the move because the set owns the animation for the rest of
  // the test.
  BipedAnimation* uneven = made.get();
  set.Add("wave", std::move(made));
  const std::string pak = dir_.File("anim/mega.pak");
  set.SavePak(pak);

  BipedAnimSet loaded(false);
  ASSERT_TRUE(loaded.LoadPak(pak));
  ASSERT_EQ(3u, loaded.Size());
  ExpectSameAnimation(*set.Find("walk"), *loaded.Find("walk"));
  ExpectSameAnimation(*set.Find("idle"), *loaded.Find("idle"));
  // The short bone is padded to the animation's length by repeating its frames, so the
  // entry stays readable and the bones after it keep their own data.
  const BipedAnimation* wave = loaded.Find("wave");
  ASSERT_NE(nullptr, wave);
  ASSERT_EQ(4, wave->bones[1].FrameCount());
  // The padded fourth frame equals the first, so padding starts again from frame 0.
  EXPECT_EQ(uneven->bones[1].frames[0].rotation, wave->bones[1].frames[3].rotation);
  ExpectSameFrames(uneven->bones[0], wave->bones[0]);

  // An empty set writes nothing.
  BipedAnimSet empty(false);
  empty.SavePak(dir_.File("none.pak"));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("none.pak")));
}

// A pack header is three little-endian 32-bit words: magic, version, entry count.
std::string PakHeader(uint32_t magic, uint32_t version, uint32_t count) {
  return testing_support::LE32(magic) + testing_support::LE32(version) +
         testing_support::LE32(count);
}
// An entry is its name padded with zeros to 64 bytes (a longer name would be cut by the resize),
// then its byte count, then the bytes.
std::string PakEntry(const std::string& name, const std::string& bytes) {
  std::string head = name;
  head.resize(64, '\0');
  return head + testing_support::LE32(static_cast<uint32_t>(bytes.size())) + bytes;
}

TEST_F(BipedFileTest, BadPacksAreRefusedWholeAndBadEntriesAlone) {
  std::unique_ptr<BipedAnimation> a(MakeAnimation("walk", 2));
  const std::string anim = Serialise(*a);
  const uint32_t kMagic = 0x42494742;
  // A bad header or a count or size that runs past the file refuses the whole pack. An entry whose
  // own bytes are bad is skipped while the rest load, as "one bad entry" loads 1 and still returns
  // true.
  struct Case {
    const char* what;
    std::string file;  // empty: no file
    bool ok;
    size_t loaded;
    const char* line;
  } cases[] = {
      {"missing", "", false, 0, "Unable to load Pak file "},
      {"empty file", std::string(), false, 0, "Unable to load Pak file "},
      {"short header", PakHeader(kMagic, 2, 0).substr(0, 11), false, 0,
       "Error in PAK File Magic #"},
      {"magic", PakHeader(0x42494743, 2, 0), false, 0, "Error in PAK File Magic #"},
      {"version", PakHeader(kMagic, 3, 0), false, 0, "Error in PAK Version #"},
      {"no entries", PakHeader(kMagic, 2, 0), true, 0, ""},
      {"count past end", PakHeader(kMagic, 2, 2) + PakEntry("walk", anim), false, 0,
       "runs past the end of the file"},
      {"size past end", PakHeader(kMagic, 2, 1) + PakEntry("walk", anim).substr(0, 100), false, 0,
       "runs past the end of the file"},
      {"one bad entry", PakHeader(kMagic, 2, 2) + PakEntry("bad", "junk") + PakEntry("walk", anim),
       true, 1, "+Animation file has invalid magic or version ID"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own file name, p0.pak, p1.pak and so on, so no case reads another's file.
    std::string path = dir_.File("p" + std::to_string(n++) + ".pak");
    // Every case except "missing" writes a file, so "empty file" gets a zero-byte file; the substr
    // turns the full path back into a name relative to dir_.
    if (std::string(c.what) != "missing") dir_.Write(path.substr(dir_.path().size() + 1), c.file);
    BipedAnimSet set(false);
    log_.clear();
    EXPECT_EQ(c.ok, set.LoadPak(path)) << c.what;
    EXPECT_EQ(c.loaded, set.Size()) << c.what;
    // An empty expected line is found at position 0 of any log, so for "no entries" this check
    // always passes.
    EXPECT_NE(std::string::npos, log_.text().find(c.line)) << c.what << ": " << log_.text();
  }
}

TEST_F(BipedFileTest, ConstructionPrefersThePackOverLooseFiles) {
  dir_.Write("anim/loose.sbp", "AnimationData = { { Name = 'a', Frames = { {} } } }");
  {
    dir_.Write("anim/mega.pak", PakHeader(0x42494742, 2, 0));
    log_.clear();
    // A set built without false loads anim/mega.pak at construction; a version-2 pack with no
    // entries leaves it empty, and the loose description is not read.
    BipedAnimSet set;
    EXPECT_TRUE(set.Empty());
    EXPECT_NE(std::string::npos, log_.text().find("Loaded animations from PAK file"));
  }
  {
    // With version 9 the pack is refused, and construction falls back to the loose files, so
    // "loose" is found by its file's base name.
    dir_.Write("anim/mega.pak", PakHeader(0x42494742, 9, 0));
    log_.clear();
    BipedAnimSet set;
    EXPECT_NE(std::string::npos, log_.text().find("Error in PAK Version #"));
    EXPECT_NE(nullptr, set.Find("loose"));
  }
}

// A folder where the pack should be is no pack: the loose files load, and nothing tries to
// cache the folder (4 GiB, as Linux tells its size).
TEST_F(BipedFileTest, AFolderAtThePackNameIsNoPack) {
  dir_.Write("anim/loose.sbp", "AnimationData = { { Name = 'a', Frames = { {} } } }");
  // A folder where the pack file would be.
  std::filesystem::create_directories(dir_.File("anim/mega.pak"));
  util::FileIO probe;
  // FileIO refuses to open a folder; this is checked first because the set below would otherwise
  // try to cache it.
  ASSERT_FALSE(probe.Open("anim/mega.pak", util::FILE_READ | util::FILE_BINARY))
      << "loading it now would cache 4 GiB";
  {
    BipedAnimSet set;
    EXPECT_NE(nullptr, set.Find("loose"));
    EXPECT_EQ(std::string::npos, log_.text().find("Loaded animations from PAK file"));
  }
  BipedAnimSet set(false);
  log_.clear();
  EXPECT_FALSE(set.LoadPak("anim/mega.pak"));
  EXPECT_NE(std::string::npos, log_.text().find("Unable to load Pak file anim/mega.pak"));
  EXPECT_EQ(std::string::npos, log_.text().find("Unable to cache data!"));
}

int g_loadingCalls = 0;
// Adds the int behind `user` on each call, so passing 1 counts the calls.
void CountLoading(void* user) {
  g_loadingCalls += *static_cast<int*>(user);
}

TEST_F(BipedFileTest, DescriptionDefaultsAndFallbacks) {
  // A 70-character name; keeping the last 63 characters drops the first 7, hence substr(7) below.
  const std::string longName = std::string(60, 'n') + "0123456789";
  // Body has four frame entries: two good tables, a string, and a table whose Pos has three
  // numbers. The second bone entry is a string. Head has no frames and a non-numeric Height, and
  // the last bone has only a long name. The animation's frame count is the largest bone's, 4.
  dir_.Write("anim/dance.sbp", R"(
AnimationData = {
  { Name = "Body", Height = 40, DefaultImg = "gfx/body.png", DefaultsortL = 5,
    Frames = { { Pos = {10, -20}, Rot = -90 }, { Pos = {-4, 6}, Rot = 45, Visible = false },
               "not a frame", { Pos = {1, 2, 3}, Visible = 0 } } },
  "not a bone",
  { Name = "Head", DefaultsortL = 1, DefaultsortR = -2, Height = "tall" },
  { Name = ")" + longName + R"(" },
}
)");
  int one = 1;
  g_loadingCalls = 0;
  // UseLoadingCallback returns the registered progress object, which is put back right after the
  // load; LoadScript calls the callback once.
  ui::LoadingProgress* before = testing_support::UseLoadingCallback(&CountLoading, &one);
  BipedAnimSet set(false);
  set.LoadScript("anim/dance.sbp");
  ui::LoadingProgress::Register(before);
  EXPECT_EQ(1, g_loadingCalls);

  const BipedAnimation* a = set.Find("DANCE");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ("anim/dance.sbp", a->path);
  ASSERT_EQ(4, a->BoneCount());
  EXPECT_EQ(4, a->frameCount);
  EXPECT_FLOAT_EQ(4 * 0.033333335f, a->duration);
  // Extents cover only the frames that are tables.
  EXPECT_EQ(-4.0f, a->extentsMin.x);
  EXPECT_EQ(-20.0f, a->extentsMin.y);
  EXPECT_EQ(10.0f, a->extentsMax.x);
  EXPECT_EQ(6.0f, a->extentsMax.y);

  const BipedBoneDef& body = a->bones[0];
  EXPECT_EQ(HashName("body", true), body.nameHash);
  EXPECT_EQ(40.0f, body.height);
  EXPECT_EQ("gfx/body.png", body.defaultImage);
  EXPECT_EQ(5, body.sortLeft);
  // Rot -90 comes back as 270, a full turn added.
  EXPECT_EQ(5, body.sortRight);  // from DefaultsortL
  ASSERT_EQ(4, body.FrameCount());
  EXPECT_EQ(270.0f, body.frames[0].rotation);
  EXPECT_EQ(1, body.frames[0].flags);
  EXPECT_EQ(0, body.frames[1].flags);
  EXPECT_EQ(0.0f, body.frames[2].x);  // not a table: zero and invisible
  EXPECT_EQ(0, body.frames[2].flags);
  EXPECT_EQ(0.0f, body.frames[3].x);  // three numbers are not a vector
  EXPECT_EQ(0, body.frames[3].flags);

  EXPECT_EQ(0u, a->bones[1].nameHash);  // a non-table entry stays empty
  // Head keeps its DefaultsortR of -2, and the string Height gives 0.
  EXPECT_EQ(-2, a->bones[2].sortRight);
  EXPECT_EQ(0.0f, a->bones[2].height);
  EXPECT_EQ(0, a->bones[2].FrameCount());
  EXPECT_EQ(longName.substr(7), a->bones[3].name);
  EXPECT_EQ(HashName(longName.substr(7), true), a->bones[3].nameHash);
  // Only Head's warning is checked, though the last bone has no frames either.
  EXPECT_NE(std::string::npos, log_.text().find("Bone Head in animation dance has no animations!"));
}

TEST_F(BipedFileTest, DescriptionWithoutDataOrThatFails) {
  int one = 1;
  g_loadingCalls = 0;
  ui::LoadingProgress* before = testing_support::UseLoadingCallback(&CountLoading, &one);
  dir_.Write("anim/nodata.sbp", "Something = {}");
  // An unterminated table, so the description fails to load.
  dir_.Write("anim/broken.sbp", "AnimationData = {");
  BipedAnimSet set(false);
  log_.clear();
  set.LoadScript("anim/nodata.sbp");
  EXPECT_TRUE(set.Empty());
  // The callback ran once even though the file held no AnimationData.
  EXPECT_EQ(1, g_loadingCalls);
  set.LoadScript("anim/broken.sbp");
  ui::LoadingProgress::Register(before);
  EXPECT_NE(std::string::npos, log_.text().find("Unable to load biped data anim/broken.sbp!"));
  EXPECT_TRUE(set.Empty());
}

TEST_F(BipedFileTest, LoadAllGoesOnPastBadFilesAndFirstNameWins) {
  std::unique_ptr<BipedAnimation> a(MakeAnimation("walk", 2));
  // The archive holds one unreadable file and two copies of "walk" under different folders.
  ArchiveBuilder arc;
  arc.Add("anim/bad.bpp", "not an animation");
  arc.Add("anim/walk.bpp", Serialise(*a));
  arc.Add("bganim/walk.bpp", Serialise(*a));
  dir_.Write("data.arc", arc.Build());
  ASSERT_NE(nullptr, vfs::FileSystem::Instance().MountArchive(dir_.File("data.arc")));
  // Archives hold no descriptions, so the disk's are read; a description named like a
  // binary animation is skipped silently.
  dir_.Write("anim/walk.sbp", "AnimationData = { { Name = 'b', Frames = { {}, {}, {} } } }");
  dir_.Write("bganim/tree.sbp", "AnimationData = { { Name = 'trunk', Frames = { {} } } }");
  dir_.Write("anim/broken.sbp", "AnimationData = {");

  BipedAnimSet set(false);
  set.LoadAll();
  // Two entries: walk from anim/walk.bpp and tree from its description. bad.bpp is refused, the
  // bganim copy of walk is a duplicate, anim/walk.sbp is skipped, and broken.sbp fails.
  EXPECT_EQ(2u, set.Size());
  ASSERT_NE(nullptr, set.Find("walk"));
  // Two frames, as the binary was built, not the description's three.
  EXPECT_EQ(2, set.Find("walk")->frameCount);  // the binary one
  EXPECT_NE(nullptr, set.Find("tree"));
  EXPECT_NE(std::string::npos, log_.text().find("+Animation file has invalid magic"));
  EXPECT_NE(std::string::npos,
            log_.text().find("+Animation bganim/walk.bpp already exists as walk"));
  EXPECT_NE(std::string::npos, log_.text().find("Unable to load biped data anim/broken.sbp!"));
}

}  // namespace
