/*
 * Checks how the script state cache shares Lua states by path. Each Get of a path returns the one
 * state and raises its use count, and each Release lowers it. The tests also cover how failed
 * loads are remembered, when Reload is refused, the disabled mode that hands out fresh states, and
 * how ClearAll treats states still in use. The fixture writes and removes the script files and
 * counts the log lines each case must produce.
 */
#include "script/state_cache.h"

#include <gtest/gtest.h>

#include "script/script_runtime.h"
#include "script_fixture.h"

namespace {

class StateCacheTest : public script_test::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    cache_.SetEnabled(true);
  }
  void TearDown() override {
    // Forced, so a state a failing test never released is freed too.
    cache_.ClearAll(true);  // the cache's destructor leaves the states alone
    ScriptFixture::TearDown();
  }
  int32_t Uses(const std::string& path) {
    const auto* r = cache_.Find(path);
    // -100 tells a path with no cache entry apart from an entry whose use count is zero.
    return r ? r->useCount : -100;
  }
  static int32_t Value(LuaPlus::LuaState* s) {
    // A state with no integer global Value reads as -1.
    return script::ObjectToInt(script::GetGlobal(s, "Value"), -1);
  }

  script::StateCache cache_;
};

TEST_F(StateCacheTest, RequestsShareOneStateAndReleasesKeepItCached) {
  Write("infos/room.lua", "Value = 1");
  LuaPlus::LuaState* a = cache_.Get("infos/room.lua");
  LuaPlus::LuaState* b = cache_.Get("infos/room.lua");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(Uses("infos/room.lua"), 2);
  cache_.Release(a);
  cache_.Release(b);
  EXPECT_EQ(Uses("infos/room.lua"), 0);

  Remove("infos/room.lua");  // a third request does not read the file
  // The path differs only in case, yet finds the same entry, and the file was removed, so the
  // state comes from the cache.
  LuaPlus::LuaState* c = cache_.Get("INFOS/Room.lua");
  EXPECT_EQ(c, a);
  EXPECT_EQ(Value(c), 1);
  EXPECT_EQ(Uses("infos/room.lua"), 1);
  cache_.Release(c);

  // A surplus release holds the count at zero.
  cache_.Release(c);
  EXPECT_EQ(Uses("infos/room.lua"), 0);
}

TEST_F(StateCacheTest, AFailedFileIsRememberedUntilReload) {
  // The failed load leaves an entry that answers null.
  EXPECT_EQ(cache_.Get("infos/missing.lua"), nullptr);
  Write("infos/missing.lua", "Value = 3");  // not read again while remembered
  EXPECT_EQ(cache_.Get("infos/missing.lua"), nullptr);
  // Each Get logs the error, but the script loader reports only once: the file was read a single
  // time.
  EXPECT_EQ(Count(MSG_ERROR, "Unable to load script infos/missing.lua!"), 2);
  EXPECT_EQ(Count(MSG_SCRIPT, "Unable to load script file infos/missing.lua"), 1);

  // Reloading a remembered failure succeeds and reads the file again, now with Value = 3.
  EXPECT_TRUE(cache_.Reload("infos/missing.lua"));
  LuaPlus::LuaState* s = cache_.Get("infos/missing.lua");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Value(s), 3);
  cache_.Release(s);
}

TEST_F(StateCacheTest, ReloadWaitsForTheLastUser) {
  Write("infos/layout.lua", "Value = 1");
  LuaPlus::LuaState* s = cache_.Get("infos/layout.lua");
  Write("infos/layout.lua", "Value = 2");
  // One user still holds the state, so Reload refuses and the old Value stays.
  EXPECT_FALSE(cache_.Reload("infos/layout.lua"));
  EXPECT_EQ(Count(MSG_WARNING, "Unable to reload infos/layout.lua !!! File still in use!!!"), 1);
  EXPECT_EQ(Value(s), 1);

  cache_.Release(s);
  EXPECT_TRUE(cache_.Reload("infos/layout.lua"));
  // After a reload the entry stays cached, with a count of zero.
  EXPECT_EQ(Uses("infos/layout.lua"), 0);
  LuaPlus::LuaState* fresh = cache_.Get("infos/layout.lua");
  EXPECT_EQ(Value(fresh), 2);
  EXPECT_EQ(Uses("infos/layout.lua"), 1);
  cache_.Release(fresh);

  EXPECT_FALSE(cache_.Reload("infos/other.lua"));
  EXPECT_EQ(
      Count(MSG_WARNING, "File infos/other.lua does not exist in cache, no need to reload!!!"), 1);

  Write("infos/layout.lua", "Value = ");
  // A syntax error on reload leaves the path as a remembered failure, so Get gives null.
  EXPECT_FALSE(cache_.Reload("infos/layout.lua"));
  EXPECT_EQ(Count(MSG_WARNING, "Failed to properly reload file infos/layout.lua !!!"), 1);
  EXPECT_EQ(cache_.Get("infos/layout.lua"), nullptr);
}

TEST_F(StateCacheTest, DisabledCacheGivesFreshStatesThatReleasesDestroy) {
  cache_.SetEnabled(false);
  Write("infos/a.lua", "Value = 1");
  LuaPlus::LuaState* a = cache_.Get("infos/a.lua");
  LuaPlus::LuaState* b = cache_.Get("infos/a.lua");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // A disabled cache keeps no entries; Reload and ClearAll still report success with nothing to
  // do.
  EXPECT_EQ(cache_.Size(), 0u);
  EXPECT_TRUE(cache_.Reload("infos/a.lua"));
  EXPECT_TRUE(cache_.ClearAll(false));
  cache_.Release(a);  // destroyed here; the sanitizer build reports a leak otherwise
  cache_.Release(b);
  EXPECT_EQ(cache_.Get("infos/none.lua"), nullptr);
  EXPECT_EQ(cache_.Size(), 0u);
}

TEST_F(StateCacheTest, ClearKeepsStatesInUseUnlessForced) {
  Write("infos/a.lua", "Value = 1");
  Write("infos/b.lua", "Value = 2");
  LuaPlus::LuaState* a = cache_.Get("infos/a.lua");
  // b is released at once (count 0), and c fails, but both still make entries: three in all.
  cache_.Release(cache_.Get("infos/b.lua"));
  EXPECT_EQ(cache_.Get("infos/c.lua"), nullptr);
  ASSERT_EQ(cache_.Size(), 3u);

  // The unforced clear drops b and c, keeps a still in use, and returns false.
  EXPECT_FALSE(cache_.ClearAll(false));
  EXPECT_EQ(Count(MSG_WARNING, "Cannot clear state infos/a.lua, still open!!!"), 1);
  EXPECT_EQ(cache_.Size(), 1u);
  EXPECT_NE(cache_.Find("infos/a.lua"), nullptr);
  EXPECT_EQ(Value(a), 1);

  // Forcing destroys a as well, succeeds, and logs it as an error.
  EXPECT_TRUE(cache_.ClearAll(true));
  EXPECT_EQ(Count(MSG_ERROR, "Warning!!! Forced clear state infos/a.lua, still open!!!"), 1);
  EXPECT_EQ(cache_.Size(), 0u);

  // The late release of a state destroyed by the forced clear must not destroy it again.
  cache_.Release(a);
  EXPECT_EQ(Count(MSG_WARNING, "Could not find the state to release!!!"), 1);
}

TEST_F(StateCacheTest, ReleaseOfAnUnknownStateDestroysIt) {
  // A state made outside the cache; Release warns that it is unknown.
  LuaPlus::LuaState* stray = script::CreateState(false);
  cache_.Release(stray);
  EXPECT_EQ(Count(MSG_WARNING, "Could not find the state to release!!!"), 1);
  cache_.Release(nullptr);
}

}  // namespace
