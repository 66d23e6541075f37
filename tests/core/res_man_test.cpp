// The resource manager.
#include "core/res_man.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/file_system.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

using testing_support::CountOccurrences;
using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

namespace {

// Reset in SetUp, and bumped by the creators and by Prepare and Unload, so tests can count calls.
int g_created = 0;
int g_prepared = 0;
int g_unloaded = 0;

class TestResource : public res::ResourceFile {
 public:
  // Copies the loaded file bytes into bytes, frees the file buffer and marks the resource
  // prepared.
  void Prepare() override {
    ++g_prepared;
    bytes.assign(reinterpret_cast<const char*>(file.data), file.size);
    file.FreeData();
    state = res::RES_STATE_PREPARED;
  }
  // Drops both copies of the data and marks the resource unloaded. Reload is counted through this.
  void Unload() override {
    ++g_unloaded;
    bytes.clear();
    file.FreeData();
    state = res::RES_STATE_UNLOADED;
  }
  std::string bytes;
};

// A distinct type, so a test can tell through dynamic_cast which creator built a resource.
class SecondResource : public TestResource {};

std::unique_ptr<res::ResourceFile> CreateTest() {
  ++g_created;
  return std::make_unique<TestResource>();
}
std::unique_ptr<res::ResourceFile> CreateSecond() {
  ++g_created;
  return std::make_unique<SecondResource>();
}
// A creator that yields no object, used to exercise that failure path.
std::unique_ptr<res::ResourceFile> CreateNone() {
  return nullptr;
}

class ResManTest : public ::testing::Test {
 protected:
  // Clears held resources, registrations and mounts left by earlier tests. It then makes the temp
  // folder, with its gfx subfolder, the working folder so relative names resolve there.
  void SetUp() override {
    rm().Reset();
    vfs::FileSystem::Instance().UnmountAll();
    g_created = g_prepared = g_unloaded = 0;
    std::filesystem::create_directories(dir_.File("gfx"));
    work_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
  }
  // Resources are dropped while the temp folder is still the working folder, and only then is the
  // old folder restored.
  void TearDown() override {
    rm().Reset();
    work_.reset();
  }
  res::ResMan& rm() { return res::ResMan::Instance(); }

  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> work_;
};

// Extensions match regardless of case, so registering PNG collides with png. It warns exactly once
// and replaces the creator, so the later load builds a SecondResource.
TEST_F(ResManTest, RegisteringTwiceWarnsOnceAndReplaces) {
  DebugCapture cap;
  rm().RegisterExtension(CreateTest, "png");
  EXPECT_NE(cap.text().find("Register extension png in resource manager  [MSG_INIT]"),
            std::string::npos)
      << cap.text();
  rm().RegisterExtension(CreateSecond, "PNG");
  EXPECT_EQ(CountOccurrences(cap.text(),
                             "Double register extension PNG in resource manager  "
                             "[MSG_WARNING]"),
            1u)
      << cap.text();
  dir_.Write("gfx/a.png", "pixels");
  res::ResourceFile* r = rm().Load("gfx/a.png");
  ASSERT_NE(r, nullptr);
  EXPECT_NE(dynamic_cast<SecondResource*>(r), nullptr);
}

TEST_F(ResManTest, LoadsThroughTheCreatorAndKeepsTheResource) {
  rm().RegisterExtension(CreateTest, "png");
  dir_.Write("gfx/hero.png", "hero bytes");
  DebugCapture cap;
  // The stored name is lower-cased, while path keeps the text as given. The extension comes out
  // lower-case, and the resource arrives already prepared.
  res::ResourceFile* r = rm().Load("GFX/Hero.PNG");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name, "gfx/hero.png");
  EXPECT_EQ(r->path, "GFX/Hero.PNG");
  EXPECT_EQ(r->extension, "png");
  EXPECT_EQ(r->kind, res::RES_KIND_FILE);
  EXPECT_EQ(r->state, res::RES_STATE_PREPARED);
  EXPECT_EQ(static_cast<TestResource*>(r)->bytes, "hero bytes");
  // FindResource ignores case. GetAt returns null for any index outside 0..count-1.
  EXPECT_EQ(rm().FindResource("gfx/hero.png"), r);
  EXPECT_EQ(rm().FindResource("GFX/HERO.png"), r);
  EXPECT_EQ(rm().GetCount(), 1u);
  EXPECT_EQ(rm().GetAt(0), r);
  EXPECT_EQ(rm().GetAt(1), nullptr);
  EXPECT_EQ(rm().GetAt(-1), nullptr);
  // The path keeps its capitals, so the file system reports them once.
  EXPECT_EQ(CountOccurrences(cap.text(), "Case sensitivity error!"), 1u);
  // A name held already gives the held resource without creating another.
  EXPECT_EQ(rm().Load("gfx/hero.png"), r);
  EXPECT_EQ(g_created, 1);
}

// With no dot, the whole name is used as the extension, so "gfx_hero" finds no creator and nothing
// is built.
TEST_F(ResManTest, NameWithoutDotLooksForTheWholeName) {
  rm().RegisterExtension(CreateTest, "png");
  DebugCapture cap;
  EXPECT_EQ(rm().Load("gfx_hero"), nullptr);
  EXPECT_NE(cap.text().find("Unable to find loader function for resource gfx_hero  [MSG_ERROR]"),
            std::string::npos)
      << cap.text();
  EXPECT_EQ(g_created, 0);
  // Registering the bare name as an extension lets a dotless file load.
  rm().RegisterExtension(CreateTest, "readme");
  dir_.Write("readme", "r");
  EXPECT_NE(rm().Load("readme"), nullptr);
}

TEST_F(ResManTest, CreatorWithoutObject) {
  rm().RegisterExtension(CreateNone, "dds");
  DebugCapture cap;
  // When the creator returns null, Load logs an error and returns null.
  EXPECT_EQ(rm().Load("gfx/a.dds"), nullptr);
  EXPECT_NE(cap.text().find("Unable to find create resource gfx/a.dds"), std::string::npos);
}

TEST_F(ResManTest, MissingOrEmptyFileIsNotKept) {
  rm().RegisterExtension(CreateTest, "png");
  dir_.Write("gfx/empty.png", "");
  // A missing file and an empty file fail the same way: two errors are logged and nothing is kept.
  for (const char* name : {"gfx/missing.png", "gfx/empty.png"}) {
    SCOPED_TRACE(name);
    DebugCapture cap;
    EXPECT_EQ(rm().Load(name), nullptr);
    EXPECT_NE(cap.text().find(std::string("Unable to load surface ") + name + "  [MSG_ERROR]"),
              std::string::npos)
        << cap.text();
    EXPECT_NE(cap.text().find(std::string("Error loading resource ") + name + "  [MSG_ERROR]"),
              std::string::npos);
    EXPECT_EQ(rm().FindResource(name), nullptr);
  }
  EXPECT_EQ(rm().GetCount(), 0u);
  // The next request tries again.
  dir_.Write("gfx/missing.png", "now here");
  EXPECT_NE(rm().Load("gfx/missing.png"), nullptr);
}

TEST_F(ResManTest, EmptyNameWarns) {
  TestResource r;
  DebugCapture cap;
  // An empty name fails Open with a warning. The empty name leaves three spaces before the tag in
  // the message.
  EXPECT_FALSE(r.Open(""));
  EXPECT_NE(cap.text().find("Unable to find resource   [MSG_WARNING]"), std::string::npos)
      << cap.text();
}

TEST_F(ResManTest, UnloadAndReload) {
  rm().RegisterExtension(CreateTest, "png");
  dir_.Write("gfx/a.png", "a");
  res::ResourceFile* r = rm().Load("gfx/a.png");
  ASSERT_NE(r, nullptr);
  // UnloadResource finds the resource by name regardless of case, and an unknown name does
  // nothing.
  rm().UnloadResource("GFX/A.PNG");
  EXPECT_EQ(r->state, res::RES_STATE_UNLOADED);
  EXPECT_EQ(g_unloaded, 1);
  rm().UnloadResource("gfx/never.png");
  EXPECT_EQ(g_unloaded, 1);
  // Reload unloads and prepares again, so both counters reach 2.
  r->Reload();
  EXPECT_EQ(g_unloaded, 2);
  EXPECT_EQ(g_prepared, 2);
  EXPECT_EQ(r->state, res::RES_STATE_PREPARED);
}

TEST_F(ResManTest, ResourceFromMemoryOwnsACopy) {
  TestResource r;
  // The block is deleted before anything is read, so the checks below show the resource keeps its
  // own copy.
  auto* block = new uint8_t[3]{7, 8, 9};
  r.SetFromMemory(block, 3);
  delete[] block;
  EXPECT_EQ(r.name, "FROM_MEMORY");
  EXPECT_EQ(r.path, "MEMORY");
  EXPECT_EQ(r.extension, "");
  // SetFromMemory stops at the loaded state and does not call Prepare, with the read position at
  // 0.
  EXPECT_EQ(r.state, res::RES_STATE_LOADED);
  EXPECT_EQ(r.file.name, "FROM_MEMORY");
  ASSERT_EQ(r.file.size, 3u);
  EXPECT_EQ(r.file.data[2], 9);
  EXPECT_EQ(r.file.position, 0u);
  EXPECT_EQ(g_prepared, 0);
}

}  // namespace
