/*
 * Checks the LuaPlus wrapper against a live Lua state. A LuaObject holds its own reference, so it
 * survives its global being cleared and collected. Copies and assignments take new references,
 * moves leave the source empty, and the registry does not grow with use. Typed reads throw
 * LuaException on the wrong type, and objects become empty when their state is destroyed. Failed
 * index reads and allocation failures give empty objects, and states map back from lua_State and
 * refuse binary chunks.
 */
#include "platform/luaplus/luaplus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

// Its own namespace: test files are compiled in batches.
namespace luaplus_test {

using LuaPlus::LuaException;
using LuaPlus::LuaObject;
using LuaPlus::LuaState;

namespace {

struct StateDeleter {
  void operator()(LuaState* s) const { LuaState::Destroy(s); }
};
using StatePtr = std::unique_ptr<LuaState, StateDeleter>;

// Failures are recorded with EXPECT, so the state is returned either way; libs is passed on to
// Create.
StatePtr RunCode(const std::string& code, bool libs = true) {
  StatePtr s(LuaState::Create(libs));
  EXPECT_NE(s, nullptr);
  EXPECT_EQ(s->DoBuffer(code.data(), code.size(), "test"), 0) << s->LastError();
  return s;
}

int Do(LuaState* s, const std::string& code) {
  return s->DoBuffer(code.data(), code.size(), "test");
}

// Length of the registry table's integer part, used to see whether references taken in a loop are
// given back.
size_t RegistryLength(LuaState* s) {
  lua_State* L = s->GetCState();
  size_t n = lua_objlen(L, LUA_REGISTRYINDEX);
  return n;
}

TEST(LuaPlusTest, ObjectsKeepTheirValuesAlive) {
  StatePtr s = RunCode("S = string.rep('ab', 3) T = { k = { 1, 2, 3 } }");
  LuaObject str = s->GetGlobal("S");
  LuaObject inner = s->GetGlobal("T").RawGet("k");
  // Once the globals are cleared and collected, str and inner are left as the only holders of
  // those values.
  ASSERT_EQ(Do(s.get(), "S = nil T = nil collectgarbage('collect')"), 0);
  EXPECT_STREQ(str.GetString(), "ababab");
  EXPECT_EQ(str.GetStringLength(), 6u);
  ASSERT_TRUE(inner.IsTable());
  EXPECT_EQ(inner.GetTableCount(), 3);
  EXPECT_EQ(inner.GetLength(), 3);
  EXPECT_EQ(inner.RawGetByIndex(2).GetNumber(), 2.0);
}

TEST(LuaPlusTest, CopiesAndMovesHoldTheirOwnReferences) {
  StatePtr s = RunCode("T = { a = 'x', [1] = 5, [2] = true }");
  size_t before = RegistryLength(s.get());
  // Each of the 200 rounds takes several references, and the final check allows 8 slots of slack
  // over the starting length.
  for (int i = 0; i < 200; ++i) {
    LuaObject t = s->GetGlobal("T");
    LuaObject copy = t;
    LuaObject moved = std::move(copy);
    EXPECT_TRUE(copy.IsEmpty());
    t.Reset();
    ASSERT_TRUE(moved.IsTable());
    EXPECT_EQ(moved.RawGet("a").GetString(), std::string("x"));
    LuaObject assigned;
    assigned = moved;
    EXPECT_TRUE(assigned.RawGetByIndex(2).GetBoolean());
  }
  // References are given back: the registry does not grow with use.
  EXPECT_LE(RegistryLength(s.get()), before + 8);
}

TEST(LuaPlusTest, TypedReadsAndTableCallsCheckTheType) {
  StatePtr s = RunCode("N = 1.5 S = 'x' T = { 1, 2, k = 'v' }");
  LuaObject n = s->GetGlobal("N");
  LuaObject str = s->GetGlobal("S");
  LuaObject none;
  EXPECT_THROW(n.RawGet("k"), LuaException);
  EXPECT_THROW(str.GetTableCount(), LuaException);
  EXPECT_THROW(none.RawGetByIndex(1), LuaException);
  EXPECT_THROW(n.GetString(), LuaException);
  EXPECT_THROW(str.GetNumber(), LuaException);
  EXPECT_THROW(str.GetBoolean(), LuaException);
  EXPECT_TRUE(none.IsNil());
  EXPECT_TRUE(none.IsEmpty());
  // GetTableCount counts array and hash entries alike, so 1, 2 and k give 3.
  EXPECT_EQ(s->GetGlobals().RawGet("T").GetTableCount(), 3);

  std::string text;
  EXPECT_TRUE(n.ToString(text));
  EXPECT_EQ(text, "1.5");
  EXPECT_TRUE(s->GetGlobal("T").RawGetByIndex(2).ToString(text));
  EXPECT_EQ(text, "2");
  // A table does not convert, and the failed call leaves text holding its earlier value.
  EXPECT_FALSE(s->GetGlobal("T").ToString(text));
  EXPECT_EQ(text, "2");
}

TEST(LuaPlusTest, ObjectsOutlivingTheirStateBecomeEmpty) {
  LuaState* s = LuaState::Create(false);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(Do(s, "T = { 1 }"), 0);
  LuaObject t = s->GetGlobal("T");
  LuaObject one = t.RawGetByIndex(1);
  // Destroying the state empties the objects still bound to it and clears their state pointer.
  LuaState::Destroy(s);
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(one.IsEmpty());
  EXPECT_EQ(t.GetState(), nullptr);
}

TEST(LuaPlusTest, IndexReadsThatFailInsideLuaGiveEmptyObjects) {
  StatePtr s = RunCode("T = setmetatable({}, { __index = function() error('boom') end })");
  LuaObject t = s->GetGlobal("T");
  // GetByIndex runs the erroring __index, returns an empty object and puts the message in
  // LastError. RawGetByIndex skips the metatable and gives nil.
  EXPECT_TRUE(t.GetByIndex(1).IsEmpty());
  EXPECT_NE(s->LastError().find("boom"), std::string::npos);
  EXPECT_TRUE(t.RawGetByIndex(1).IsNil());
}

// Growth fails while `failing` is set: every wrapper call must survive Lua's memory error.
bool g_failing = false;
// A newSize of 0 frees the block. While g_failing is set, only growth is refused, so shrinking and
// freeing still work.
void* FailingAlloc(void*, void* block, size_t oldSize, size_t newSize) {
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  if (g_failing && newSize > oldSize) return nullptr;
  return std::realloc(block, newSize);
}

TEST(LuaPlusTest, OutOfMemoryInsideTheWrapperIsContained) {
  // The failing allocator is the default only while this one state is created.
  LuaState::SetDefaultAllocator(&FailingAlloc, nullptr);
  StatePtr s(LuaState::Create(false));
  LuaState::SetDefaultAllocator(nullptr, nullptr);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(Do(s.get(), "T = { a = 1 }"), 0);
  LuaObject t = s->GetGlobal("T");

  g_failing = true;
  // Each call that needs new memory, the copy included, gives an empty or failing result instead
  // of throwing.
  EXPECT_TRUE(s->GetGlobal("T").IsEmpty());
  EXPECT_TRUE(t.RawGet("a").IsEmpty());
  EXPECT_EQ(t.GetTableCount(), 0);
  LuaObject copy = t;
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_FALSE(s->Register("f", [](lua_State*) { return 0; }));
  EXPECT_NE(Do(s.get(), "X = {}"), 0);
  t.Reset();  // giving a reference back needs no memory
  g_failing = false;

  // Once growth is allowed again, the same state reads T.a as before.
  EXPECT_EQ(s->GetGlobal("T").RawGet("a").GetNumber(), 1.0);
}

TEST(LuaPlusTest, StatesFindTheirWrapperAndRefuseBinaryChunks) {
  StatePtr s = RunCode("B = string.dump(function() return 1 end)");
  EXPECT_EQ(LuaState::CastState(s->GetCState()), s.get());
  LuaObject b = s->GetGlobal("B");
  // The string.dump output is refused with LUA_ERRSYNTAX. This call and the failed DoBuffer calls
  // leave the stack empty.
  EXPECT_EQ(s->LoadBuffer(b.GetString(), b.GetStringLength(), "bin"), LUA_ERRSYNTAX);
  EXPECT_EQ(lua_gettop(s->GetCState()), 0);
  EXPECT_EQ(Do(s.get(), "x = "), LUA_ERRSYNTAX);
  EXPECT_EQ(Do(s.get(), "error('e')"), LUA_ERRRUN);
  EXPECT_EQ(lua_gettop(s->GetCState()), 0);
}

}  // namespace

}  // namespace luaplus_test
