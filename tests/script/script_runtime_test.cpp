/*
 * Checks the engine's Lua layer. CreateState makes a state with or without the standard libraries,
 * and both kinds get LOG, _ALERT, print and dofile. LoadScriptFile parses and runs a file and logs
 * each kind of failure. The typed readers fetch table fields and fall back to the caller's default
 * on any wrong type, range or entry count. Each test loads its script from infos/ in the fixture's
 * fresh working folder and inspects the captured log lines, and a death test checks that an
 * unprotected error reaches the panic handler.
 */
#include "script/script_runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "core/file_system.h"
#include "core/log.h"
#include "script_fixture.h"

using LuaPlus::LuaObject;
using LuaPlus::LuaState;

namespace {

// Lets unique_ptr hand states back through LuaState::Destroy rather than delete.
struct StateDeleter {
  void operator()(LuaState* s) const { LuaState::Destroy(s); }
};
using StatePtr = std::unique_ptr<LuaState, StateDeleter>;

class ScriptRuntimeTest : public script_test::ScriptFixture {
 protected:
  // Loads text as infos/<name> into a fresh state without the standard libraries.
  StatePtr Load(const std::string& name, const std::string& text, bool* ok = nullptr) {
    Write("infos/" + name, text);
    StatePtr state(script::CreateState(false));
    // The state is returned whether or not loading worked, so tests can still read the globals set
    // before a failure.
    bool loaded = script::LoadScriptFile(state.get(), "infos/" + name);
    if (ok) *ok = loaded;
    return state;
  }
};

// Sentinel in the case tables, never a value read from a script.
constexpr int kDefault = -1;  // expected: the caller's default

TEST_F(ScriptRuntimeTest, TypedReadersTakeOnlyTheirTypes) {
  StatePtr s = Load("t.lua", R"(T = {
    n79 = 7.9, nm79 = -7.9, half = 0.5, two = 2, n12 = 12, zero = 0,
    strtrue = "true", s12 = "12", b = true, bf = false,
    huge = 1e20, nhuge = -1e20, big = 2147483648, edge = 2147483647.5, nan = 0/0, tab = {} })");
  LuaObject t = script::GetGlobal(s.get(), "T");
  ASSERT_TRUE(t.IsTable());

  struct Case {
    const char* key;
    int32_t asInt;         // kDefault: default 99
    int boolValue;         // 0 / 1, or kDefault
    const char* asString;  // nullptr: default
  };
  // ReadInt truncates toward zero (7.9 gives 7, -7.9 gives -7). It gives the default for strings,
  // booleans, NaN and numbers outside int32, though 2147483647.5 truncates into range. ReadBool
  // takes booleans and numbers, a number being true when its integer part is nonzero (0.5 false,
  // 1e20 true). ReadString takes only strings, so "12" is returned but 12 is not.
  const Case cases[] = {
      {"n79", 7, 1, nullptr},
      {"nm79", -7, 1, nullptr},
      {"half", 0, 0, nullptr},
      {"two", 2, 1, nullptr},
      {"n12", 12, 1, nullptr},
      {"zero", 0, 0, nullptr},
      {"strtrue", kDefault, kDefault, "true"},
      {"s12", kDefault, kDefault, "12"},
      {"b", kDefault, 1, nullptr},
      {"bf", kDefault, 0, nullptr},
      {"huge", kDefault, 1, nullptr},
      {"nhuge", kDefault, 1, nullptr},
      {"big", kDefault, 1, nullptr},
      {"edge", 2147483647, 1, nullptr},
      {"nan", kDefault, kDefault, nullptr},
      {"tab", kDefault, kDefault, nullptr},
      {"missing", kDefault, kDefault, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(script::ReadInt(t, c.key, 99), c.asInt == kDefault ? 99 : c.asInt);
    for (bool def : {false, true}) {
      // Trying both defaults shows whether the value was really read or fell back.
      EXPECT_EQ(script::ReadBool(t, c.key, def), c.boolValue == kDefault ? def : c.boolValue == 1);
    }
    EXPECT_EQ(script::ReadString(t, c.key, "def"), c.asString ? c.asString : "def");
  }

  // ReadFloat takes numbers only and passes NaN through rather than falling back.
  EXPECT_FLOAT_EQ(script::ReadFloat(t, "n79", -1.0f), 7.9f);
  EXPECT_FLOAT_EQ(script::ReadFloat(t, "s12", -1.0f), -1.0f);
  EXPECT_FLOAT_EQ(script::ReadFloat(t, "b", -1.0f), -1.0f);
  EXPECT_FLOAT_EQ(script::ReadFloat(t, "huge", -1.0f), 1e20f);
  EXPECT_TRUE(std::isnan(script::ReadFloat(t, "nan", -1.0f)));
}

TEST_F(ScriptRuntimeTest, FloatsOutsideTheFloatRangeBecomeInfinite) {
  StatePtr s = Load("t.lua", "T = { a = 1e300, b = -1e300 }");
  LuaObject t = script::GetGlobal(s.get(), "T");
  // Doubles beyond the float range become signed infinity, not the default.
  EXPECT_EQ(script::ReadFloat(t, "a", 0.0f), std::numeric_limits<float>::infinity());
  EXPECT_EQ(script::ReadFloat(t, "b", 0.0f), -std::numeric_limits<float>::infinity());
}

TEST_F(ScriptRuntimeTest, ReadersGiveTheDefaultForAnyNonTableArgument) {
  StatePtr s = Load("t.lua", "N = 5 S = 'x' B = true F = LOG");
  // A number, a string, a boolean, a function and a missing global all count as non-tables.
  for (const char* name : {"N", "S", "B", "F", "Missing"}) {
    SCOPED_TRACE(name);
    LuaObject o = script::GetGlobal(s.get(), name);
    EXPECT_EQ(script::ReadInt(o, "k", 3), 3);
    EXPECT_EQ(script::ReadBool(o, "k", true), true);
    EXPECT_EQ(script::ReadFloat(o, "k", 2.5f), 2.5f);
    EXPECT_EQ(script::ReadString(o, "k", "d"), "d");
    EXPECT_EQ(script::ReadColor(o, "k", math::Vec4(1, 2, 3, 4)).w, 4.0f);
    EXPECT_EQ(script::ReadVec2(o, "k", Vec2(5, 6)).y, 6.0f);
    EXPECT_TRUE(script::GetField(o, "k").IsEmpty());
  }
  // A default-constructed LuaObject and a null state also give the default or an empty object.
  LuaObject empty;
  EXPECT_EQ(script::ReadInt(empty, "k", 3), 3);
  EXPECT_TRUE(script::GetGlobal(nullptr, "N").IsEmpty());
}

TEST_F(ScriptRuntimeTest, ColourAndVectorNeedExactlyTheirEntryCount) {
  StatePtr s = Load("t.lua", R"(T = {
    ok = {1, 0.5, 0.25, 1}, c3 = {1, 0, 0}, c5 = {1, 0, 0, 1, 5}, cstr = {0.2, "x", 0.4, 0.5},
    named = {r = 1, g = 0, b = 0, a = 1}, big = {2, 3, -1, 7}, mixed = {1, 2, x = 3, y = 4},
    v = {2, 0.5}, vnamed = {x = 2, y = 0.5}, v3 = {1, 2, 3}, vstr = {"a", 3}, num = 5 })");
  LuaObject t = script::GetGlobal(s.get(), "T");
  const math::Vec4 d(9, 8, 7, 6);
  struct ColourCase {
    const char* key;
    float r, g, b, a;
  };
  // ReadColor reads indices 1 to 4 only when the table has exactly four entries, named keys
  // included. So c3, c5 and named fall back wholly, while mixed {1, 2, x = 3, y = 4} gets 1 and 2
  // and keeps the defaults 7 and 6. A non-number entry keeps its own default, and values are not
  // clamped.
  const ColourCase colours[] = {
      {"ok", 1, 0.5f, 0.25f, 1},     {"c3", 9, 8, 7, 6},    {"c5", 9, 8, 7, 6},
      {"cstr", 0.2f, 8, 0.4f, 0.5f}, {"named", 9, 8, 7, 6}, {"big", 2, 3, -1, 7},
      {"mixed", 1, 2, 7, 6},         {"num", 9, 8, 7, 6},   {"missing", 9, 8, 7, 6},
  };
  for (const ColourCase& c : colours) {
    SCOPED_TRACE(c.key);
    math::Vec4 v = script::ReadColor(t, c.key, d);
    EXPECT_FLOAT_EQ(v.x, c.r);
    EXPECT_FLOAT_EQ(v.y, c.g);
    EXPECT_FLOAT_EQ(v.z, c.b);
    EXPECT_FLOAT_EQ(v.w, c.a);
  }
  struct VecCase {
    const char* key;
    float x, y;
  };
  // ReadVec2 keeps the same rule with two entries: vnamed has two but no index keys, and vstr
  // keeps the default x and reads y = 3.
  const VecCase vecs[] = {{"v", 2, 0.5f},  {"vnamed", -1, -2}, {"v3", -1, -2},
                          {"vstr", -1, 3}, {"mixed", -1, -2},  {"num", -1, -2}};
  for (const VecCase& c : vecs) {
    SCOPED_TRACE(c.key);
    Vec2 v = script::ReadVec2(t, c.key, Vec2(-1, -2));
    EXPECT_FLOAT_EQ(v.x, c.x);
    EXPECT_FLOAT_EQ(v.y, c.y);
  }
}

TEST_F(ScriptRuntimeTest, GlobalsAndFieldsAreReadRaw) {
  StatePtr s = Load("t.lua", "Cfg = { Speed = 2.5, Name = 'x' }");
  // Reads a field of a global table, falling back for a non-number field, a missing global or a
  // null state.
  EXPECT_FLOAT_EQ(script::ReadGlobalFloat(s.get(), "Cfg", "Speed", -1), 2.5f);
  EXPECT_FLOAT_EQ(script::ReadGlobalFloat(s.get(), "Cfg", "Name", -1), -1.0f);
  EXPECT_FLOAT_EQ(script::ReadGlobalFloat(s.get(), "Nope", "Speed", -1), -1.0f);
  EXPECT_FLOAT_EQ(script::ReadGlobalFloat(nullptr, "Cfg", "Speed", -1), -1.0f);
  // Names are looked up whole, so a dotted name does not reach into Cfg.
  EXPECT_TRUE(script::GetGlobal(s.get(), "Cfg.Speed").IsNil());
  EXPECT_TRUE(script::GetGlobal(s.get(), "Absent").IsNil());
}

TEST_F(ScriptRuntimeTest, PrintLogAndAlertWriteScriptLines) {
  bool ok = false;
  StatePtr s = Load("p.lua", R"(
    print("x=", 3, nil, true, 1.5)
    print()
    print(nil, false)
    LOG("a", "b")
    _ALERT(0.5, {}, 1e15)
  )",
                    &ok);
  ASSERT_TRUE(ok);
  // print joins its arguments with no separator and skips nil and booleans, so the two empty calls
  // write no line. _ALERT skips the table and writes 1e15 in exponent form.
  std::vector<std::string> expected = {"x=31.5", "ab", "0.51e+15"};
  EXPECT_EQ(Texts(MSG_SCRIPT), expected);
}

TEST_F(ScriptRuntimeTest, DofileRunsThroughTheFileSystemAndReturnsNothing) {
  Write("infos/inner.lua", "Inner = 7 return 1");
  bool ok = false;
  StatePtr s = Load("outer.lua", R"(
    r = dofile("infos/inner.lua")
    dofile(5)
    dofile()
    dofile("infos/absent.lua")
    After = 1)",
                    &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(script::ObjectToInt(script::GetGlobal(s.get(), "Inner"), 0), 7);
  // The engine's dofile returns nothing, so r stays nil although inner.lua returns 1.
  EXPECT_TRUE(script::GetGlobal(s.get(), "r").IsNil());
  EXPECT_EQ(script::ObjectToInt(script::GetGlobal(s.get(), "After"), 0), 1);
  // dofile(5) and dofile() each log this line and the script goes on, as it does after the absent
  // file, so After is still set.
  EXPECT_EQ(Count(MSG_SCRIPT, "Unable to load file!"), 2);
  EXPECT_EQ(Count(MSG_SCRIPT, "Unable to load script file infos/absent.lua"), 1);
  EXPECT_EQ(Count(MSG_INIT, "LUA Script loaded from infos/inner.lua"), 1);
}

TEST_F(ScriptRuntimeTest, DofileOfItselfStopsAtLuasCallDepth) {
  bool ok = false;
  // Each run loads the same file again until Lua's call depth is exceeded. That innermost load
  // fails and is logged, and the outer calls carry on, so the first load still reports success.
  StatePtr s = Load("self.lua", "Depth = (Depth or 0) + 1 dofile('infos/self.lua')", &ok);
  EXPECT_TRUE(ok);
  EXPECT_GE(Count(MSG_SCRIPT, "Unable to parse script file infos/self.lua"), 1);
}

TEST_F(ScriptRuntimeTest, LoadFailuresAreLoggedAndKeepWhatRan) {
  StatePtr s(script::CreateState(false));
  EXPECT_FALSE(script::LoadScriptFile(s.get(), ""));
  // An empty name leaves nothing between "file" and the period.
  EXPECT_EQ(Count(MSG_ERROR, "Failed to load script file . Program may become unstable."), 1);

  EXPECT_FALSE(script::LoadScriptFile(s.get(), "infos/none.lua"));
  EXPECT_EQ(Count(MSG_SCRIPT, "Unable to load script file infos/none.lua"), 1);

  // The file's name and the parser's message with the line follow.
  Write("infos/syntax.lua", "T = {\n  a = 1,\n  b = = 2 }");
  EXPECT_FALSE(script::LoadScriptFile(s.get(), "infos/syntax.lua"));
  EXPECT_EQ(Count(MSG_SCRIPT, "Unable to parse script file infos/syntax.lua"), 1);
  // The chunk is named by the file path, and 3 is the script line where the parser met the second
  // '='.
  EXPECT_EQ(Count(MSG_SCRIPT, "infos/syntax.lua:3: unexpected symbol near '='"), 1);

  // The bare state has no string library, so the second script line fails after A = 1 has run and
  // before C = 3.
  Write("infos/run.lua", "A = 1\nB = string.format('%d', 2) C = 3");
  // A run-time error is no parse error: said as such.
  EXPECT_FALSE(script::LoadScriptFile(s.get(), "infos/run.lua"));
  EXPECT_EQ(Count(MSG_SCRIPT, "Error running script file infos/run.lua"), 1);
  EXPECT_EQ(Count(MSG_SCRIPT, "Unable to parse script file infos/run.lua"), 0);
  EXPECT_EQ(Count(MSG_SCRIPT, "infos/run.lua:2: attempt to index global 'string' (a nil value)"),
            1);
  EXPECT_EQ(script::ObjectToInt(script::GetGlobal(s.get(), "A"), 0), 1);
  EXPECT_TRUE(script::GetGlobal(s.get(), "C").IsNil());

  Write("infos/empty.lua", "");
  // An empty file is a valid chunk and counts as loaded.
  EXPECT_TRUE(script::LoadScriptFile(s.get(), "infos/empty.lua"));
  EXPECT_EQ(Count(MSG_INIT, "LUA Script loaded from infos/empty.lua"), 1);
}

TEST_F(ScriptRuntimeTest, PrecompiledChunksAreRefused) {
  StatePtr lib(script::CreateState(true));
  // Only the full state has string.dump. Its result is a compiled chunk that starts with ESC,
  // Lua's binary signature.
  const char* dump = "Bin = string.dump(function() Pwned = 1 end)";
  ASSERT_EQ(lib->DoBuffer(dump, std::strlen(dump), nullptr), 0) << lib->LastError();
  LuaObject bin = script::GetGlobal(lib.get(), "Bin");
  ASSERT_TRUE(bin.IsString());
  std::string bytes(bin.GetString(), bin.GetStringLength());
  ASSERT_EQ(bytes[0], '\033');
  Write("infos/bin.lua", bytes);

  StatePtr s(script::CreateState(false));
  // LoadScriptFile takes source text only, so the binary file fails as a parse error and its
  // function never runs.
  EXPECT_FALSE(script::LoadScriptFile(s.get(), "infos/bin.lua"));
  EXPECT_EQ(Count(MSG_SCRIPT, "Unable to parse script file infos/bin.lua"), 1);
  EXPECT_TRUE(script::GetGlobal(s.get(), "Pwned").IsNil());
}

TEST_F(ScriptRuntimeTest, StatesHaveTheFourFunctionsAndLibrariesOnlyWhenAsked) {
  StatePtr bare(script::CreateState(false));
  StatePtr full(script::CreateState(true));
  for (LuaState* s : {bare.get(), full.get()}) {
    for (const char* name : {"LOG", "_ALERT", "print", "dofile"}) {
      EXPECT_TRUE(script::GetGlobal(s, name).IsFunction()) << name;
    }
  }
  // Without the libraries even _G is absent.
  EXPECT_TRUE(script::GetGlobal(bare.get(), "string").IsNil());
  EXPECT_TRUE(script::GetGlobal(bare.get(), "_G").IsNil());
  EXPECT_TRUE(script::GetGlobal(full.get(), "string").IsTable());
  // Lua's own dofile is replaced by the engine's, which reads through the file system.
  EXPECT_EQ(full->DoBuffer("dofile(1)", 9, nullptr), 0);
  EXPECT_EQ(Count(MSG_SCRIPT, "Unable to load file!"), 1);
}

TEST_F(ScriptRuntimeTest, AllocatorZeroFillsFreshBlocks) {
  for (int round = 0; round < 4; ++round) {
    // LuaAllocate takes Lua's allocator arguments: user data, block, old size, new size. Later
    // rounds allocate again after freeing, so a reused block must come back zeroed as well.
    auto* p = static_cast<unsigned char*>(script::LuaAllocate(nullptr, nullptr, 0, 256));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(p[i], 0) << i;
    std::memset(p, 0xAB, 256);
    p = static_cast<unsigned char*>(script::LuaAllocate(nullptr, p, 256, 512));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[255], 0xAB);  // a grown block keeps its contents
    // A new size of 0 frees the block and returns null.
    EXPECT_EQ(script::LuaAllocate(nullptr, p, 512, 0), nullptr);
  }
}

}  // namespace

namespace {

// The death test matches the child's stderr, so each log line is copied there.
bool PanicLineToStderr(const char* line) {
  std::fputs(line, stderr);
  return true;
}

// An error raised outside any protected call reaches the panic handler, which logs the
// message at the fatal level before Lua ends the program.
TEST(ScriptPanicDeathTest, AnUnprotectedErrorIsLoggedAsAPanic) {
  // The threadsafe style re-runs the test binary for the child instead of forking the running
  // process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Callback output is switched on for MSG_FATAL so the panic line reaches stderr. lua_error with
  // no protected call then sends Lua to its panic handler.
  EXPECT_DEATH(
      {
        Log& log = Log::Instance();
        log.outputMask[MSG_FATAL] |= LOG_OUT_CALLBACK;
        log.lineCallback = &PanicLineToStderr;
        LuaState* state = script::CreateState(false);
        lua_State* L = state->GetCState();
        lua_pushstring(L, "the sky fell");
        lua_error(L);
      },
      "Lua panic: the sky fell");
}

}  // namespace
