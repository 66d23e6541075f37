// The cache of particle systems: one load per file, free lists handed out first in first
// out, invalid files remembered, names without regard to case.
#include "particles/effect_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "particles/emitter_fixture.h"

namespace {

using part2d::Part2DCache;
using part2d::Part2DSystem;

// Each test gets the fixture's fresh folder and captured log, plus a spark file with one emitter
// whose pool holds four particles. The cache is reached through Instance(), so it outlives a
// single test. TearDown clears it first, or cached entries and free copies would carry into the
// next test.
class Part2DCacheTest : public part2d_test::Part2DFixture {
 protected:
  void SetUp() override {
    Part2DFixture::SetUp();
    Write("infos/spark.p2d", "Part2D = { { Image = \"p.png\", MaxC = 4, GenRate = 0.1 } }");
  }
  void TearDown() override {
    cache_.Clear();
    Part2DFixture::TearDown();
  }
  // Returns zero both for a name the cache has never seen and for a known entry whose free list is
  // empty, so a zero alone does not show that the file was cached.
  size_t FreeCount(const std::string& name) {
    Part2DCache::PART_CACHE* e = cache_.FindEntry(name);
    return e ? e->freeList.size() : 0;
  }
  // Counts the init-level log lines that announce a script load for exactly this name. This is how
  // the tests check that a file was read only once however many copies exist.
  int Loads(const std::string& name) { return Count(MSG_INIT, "LUA Script loaded from " + name); }

  Part2DCache& cache_ = Part2DCache::Instance();
};

TEST_F(Part2DCacheTest, WantedCopiesAreClonedAtOnce) {
  Part2DSystem* s = cache_.Acquire("infos/spark.p2d", 3, false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name, "infos/spark.p2d");
  ASSERT_EQ(s->GetEmitterCount(), 1);
  EXPECT_EQ(s->GetEmitter(0)->MaxC, 4);
  // Asking for 3 copies hands back one and leaves the other 2 as clones waiting on the free list.
  EXPECT_EQ(FreeCount("infos/spark.p2d"), 2u);
  // Later calls with wanted 0 keep the count; a new non-zero count refills to it when empty.
  std::unique_ptr<Part2DSystem> b(cache_.Acquire("infos/spark.p2d", 0, false));
  std::unique_ptr<Part2DSystem> c(cache_.Acquire("infos/spark.p2d", 0, false));
  // b and c took the two waiting clones, so nothing is left on the free list.
  EXPECT_EQ(FreeCount("infos/spark.p2d"), 0u);
  std::unique_ptr<Part2DSystem> d(cache_.Acquire("infos/spark.p2d", 0, false));
  EXPECT_EQ(FreeCount("infos/spark.p2d"), 2u);  // refilled up to the wanted 3, one handed out
  // Four copies and one refill still come from a single script load, because the copies are cloned
  // rather than read again.
  EXPECT_EQ(Loads("infos/spark.p2d"), 1);
  // s goes back through Release, while b, c and d are deleted by their unique_ptr at the end of
  // the scope.
  cache_.Release(s);
}

TEST_F(Part2DCacheTest, ReleasedCopiesComeBackFirstInFirstOut) {
  Part2DSystem* a = cache_.Acquire("infos/spark.p2d", 0, false);
  Part2DSystem* b = cache_.Acquire("infos/spark.p2d", 0, false);
  // With wanted 0 and an empty free list, each call still yields a new, distinct system.
  ASSERT_NE(a, b);
  EXPECT_EQ(FreeCount("infos/spark.p2d"), 0u);
  cache_.Release(a);
  cache_.Release(b);
  EXPECT_EQ(FreeCount("infos/spark.p2d"), 2u);
  Part2DSystem* first = cache_.Acquire("infos/spark.p2d", 0, false);
  // a was released before b, so first in first out hands a back rather than the more recently
  // released b.
  EXPECT_EQ(first, a);
  cache_.Release(first);
  // Release also takes nullptr, and the test only needs that call to return.
  cache_.Release(nullptr);
}

TEST_F(Part2DCacheTest, ReleaseResetsParticlesAndClockButKeepsPositionAndColour) {
  Part2DSystem* s = cache_.Acquire("infos/spark.p2d", 0, false);
  s->position = Vec2(0.2f, 0.3f);
  s->color = math::Vec4(1, 0, 0, 1);
  // EmitAlong over 0.15 seconds against GenRate 0.1 leaves the birth clock above zero.
  // SpawnParticle makes the system alive. Release then has both kinds of state to reset.
  s->EmitAlong(0.15f, Vec2(0, 0), Vec2(1, 1));
  s->SpawnParticle(Vec2(0.5f, 0.5f));
  ASSERT_TRUE(s->IsAlive());
  ASSERT_GT(s->GetEmitter(0)->birthClock, 0.0f);
  cache_.Release(s);
  Part2DSystem* again = cache_.Acquire("infos/spark.p2d", 0, false);
  ASSERT_EQ(again, s);
  EXPECT_FALSE(again->IsAlive());
  EXPECT_FLOAT_EQ(again->GetEmitter(0)->birthClock, 0.0f);
  // The 0.2 position and the zero green channel of the red colour both survive the release, though
  // the particles and the clock above were cleared.
  EXPECT_FLOAT_EQ(again->position.x, 0.2f);
  EXPECT_FLOAT_EQ(again->color.y, 0.0f);
  cache_.Release(again);
}

TEST_F(Part2DCacheTest, InvalidFileIsRememberedAndWarnedOnce) {
  const std::string warning = "Attempt to cache invalid part2d file infos/none.p2d ! ";
  EXPECT_EQ(cache_.Acquire("infos/none.p2d", 2, false), nullptr);
  // The first failed lookup logs the warning exactly once.
  EXPECT_EQ(Count(MSG_WARNING, warning), 1);
  Write("infos/none.p2d", "Part2D = { {} }");  // appearing later changes nothing
  // The upper-case spelling maps to the same remembered invalid entry. So neither the file now on
  // disk nor a second warning comes into play.
  EXPECT_EQ(cache_.Acquire("infos/NONE.p2d", 2, false), nullptr);
  EXPECT_EQ(Count(MSG_WARNING, warning), 1);
  // A system named after an invalid or unknown file is deleted on release (ASan checks).
  auto* stray = new Part2DSystem();
  stray->name = "infos/none.p2d";
  cache_.Release(stray);
  // A system with no name at all matches no entry and is deleted by Release as well.
  cache_.Release(new Part2DSystem());
}

TEST_F(Part2DCacheTest, NamesIgnoreLetterCaseAndPreloadKeepsCopiesReady) {
  // With the preload flag the call returns nullptr and only places one ready copy on the free
  // list, even though wanted is 0.
  EXPECT_EQ(cache_.Acquire("infos/Spark.P2D", 0, true), nullptr);
  EXPECT_EQ(FreeCount("infos/spark.p2d"), 1u);
  Part2DSystem* s = cache_.Acquire("INFOS/SPARK.p2d", 0, false);
  ASSERT_NE(s, nullptr);
  int loads = 0;
  // Counts every script-load line whatever its name. One load across two differently cased Acquire
  // calls shows that the names are matched without regard to case.
  for (const std::string& t : Texts(MSG_INIT)) loads += t.find("LUA Script loaded") == 0;
  EXPECT_EQ(loads, 1);
  cache_.Release(s);
}

TEST_F(Part2DCacheTest, PreloadFolderReadsEveryP2DFileOnDisk) {
  // The relative folder is created inside the fixture's working folder.
  std::filesystem::create_directories("effects");
  Write("effects/a.p2d", "Part2D = { {} }");
  Write("effects/b.p2d", "Part2D = { {}, {} }");
  Write("effects/c.txt", "not a system");
  cache_.PreloadFolder("effects", 2);
  // Each .p2d file gets two ready copies, whatever its emitter count. The .txt file gets no entry
  // at all.
  EXPECT_EQ(FreeCount("effects/a.p2d"), 2u);
  EXPECT_EQ(FreeCount("effects/b.p2d"), 2u);
  EXPECT_EQ(cache_.FindEntry("effects/c.txt"), nullptr);
}

}  // namespace
