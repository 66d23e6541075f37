/*
 * Runs Lua source that contains continue through LuaState::DoBuffer and checks what it computes.
 * The cases cover each loop form, nested loops, break beside continue, closures made in skipped
 * rounds, and continue used as an ordinary name. LuaPlus::RewriteContinue is also called directly:
 * it must report false when no loop uses continue and must keep the line count. Misplaced uses of
 * continue must still fail to load.
 */
#include "platform/luaplus/lua_continue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/luaplus/luaplus.h"

using LuaPlus::LuaState;

namespace {

// The unique_ptr calls LuaState::Destroy instead of delete.
struct StateDeleter {
  void operator()(LuaState* s) const { LuaState::Destroy(s); }
};
using StatePtr = std::unique_ptr<LuaState, StateDeleter>;

// Runs code (which sets the global r) in a bare state; returns r as text.
std::string Result(const std::string& code) {
  StatePtr s(LuaState::Create(false));
  // A load or run failure returns the error text, so a mismatch shows Lua's message.
  if (s->DoBuffer(code.data(), code.size(), "c") != 0) return "error: " + s->LastError();
  std::string r;
  // ToString fails when r is unset or cannot be converted; a number comes back as text, such as
  // 25.
  if (!s->GetGlobal("r").ToString(r)) return "no r";
  return r;
}

TEST(LuaContinueTest, LoopsRunWithContinue) {
  struct Case {
    const char* name;
    const char* code;
    const char* result;
  };
  // Odd numbers from 1 to 9 sum to 25. The while loop skips 3, 6 and 9 out of ten rounds, leaving
  // 7. The repeat loop still tests its until after a continue, giving 3 of 4. The closures keep v
  // as 10, 20 and 40, which sum to 70.
  const Case cases[] = {
      {"numeric for", "r = 0 for i = 1, 10 do if i % 2 == 0 then continue end r = r + i end", "25"},
      {"while",
       "r = 0 local i = 0 while i < 10 do i = i + 1 if i % 3 == 0 then continue end r = r + 1 end",
       "7"},
      {"generic for", R"(
        r = "" local t = { "a", "b", "c" }
        local function it(t, i) i = i + 1 if t[i] then return i, t[i] end end
        for i, v in it, t, 0 do
          if v == "b" then continue end
          r = r .. v
        end)",
       "ac"},
      {"repeat",
       "r = 0 local i = 0 repeat i = i + 1 if i == 2 then continue end r = r + 1 until i >= 4",
       "3"},
      {"nested", R"(
        r = ""
        for i = 1, 3 do
          for j = 1, 3 do
            if j == 2 then continue end
            r = r .. i .. j .. " "
          end
          if i == 2 then continue end
          r = r .. "|"
        end)",
       "11 13 |21 23 31 33 |"},
      {"break beside continue", R"(
        r = ""
        for i = 1, 10 do
          if i == 2 then continue elseif i == 5 then break end
          r = r .. i
        end
        r = r .. "!")",
       "134!"},
      {"break of an inner loop", R"(
        r = ""
        for i = 1, 3 do
          for j = 1, 3 do
            if j == 2 then break end
            r = r .. j
          end
          if i == 1 then continue end
          r = r .. i
        end)",
       "11213"},
      {"continue inside a closure's loop", R"(
        local function f(n) local c = 0 for i = 1, n do if i > 2 then continue end c = c + 1 end return c end
        r = 0
        for i = 1, 2 do r = r + f(5) continue end)",
       "4"},
      {"closures keep their round's locals", R"(
        local fs = {}
        for i = 1, 4 do local v = i * 10 if i == 3 then continue end fs[#fs + 1] = function() return v end end
        r = fs[1]() + fs[2]() + fs[3]())",
       "70"},
  };
  for (const Case& c : cases) EXPECT_EQ(Result(c.code), c.result) << c.name;
}

TEST(LuaContinueTest, ContinueStaysAnOrdinaryNameWhereItCanBeOne) {
  const char* code = R"(
    local continue = 1
    local t = { continue = 2 }
    t.continue = t.continue + continue
    local calls = 0
    local obj = {}
    function obj:continue() calls = calls + 1 end
    function Continue(continue) return continue end
    local n = 0
    for i = 1, 3 do
      obj:continue()
      local x = continue
      if i == 2 then continue end
      n = n + x
    end
    s = "continue" -- continue end
    r = t.continue .. calls .. n .. Continue(4) .. s)";
  // t.continue is 2 + 1 = 3 and the method runs 3 times. n adds x = 1 in rounds 1 and 3, giving 2.
  // A bare continue before end acts as the statement even while a local of that name is in scope.
  EXPECT_EQ(Result(code), "3324continue");
}

TEST(LuaContinueTest, OnlyLoopsWithContinueChangeAndLinesStay) {
  std::string out;
  // False means nothing was rewritten: no loop uses continue, and a continue inside a string or a
  // comment does not count.
  EXPECT_FALSE(LuaPlus::RewriteContinue("for i = 1, 2 do break end", 25, out));
  EXPECT_FALSE(LuaPlus::RewriteContinue("x = 'continue' --[[ continue ]]", 31, out));

  const std::string src =
      "for i = 1, 3 do\n"
      "  if i == 2 then\n"
      "    continue\n"
      "  end\n"
      "end\n"
      "undefined_function()\n";
  ASSERT_TRUE(LuaPlus::RewriteContinue(src.data(), src.size(), out));
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), std::count(src.begin(), src.end(), '\n'));
  StatePtr s(LuaState::Create(false));
  EXPECT_EQ(s->DoBuffer(src.data(), src.size(), "c"), LUA_ERRRUN);
  EXPECT_NE(s->LastError().find(":6:"), std::string::npos) << s->LastError();
}

TEST(LuaContinueTest, MisplacedContinueStillFails) {
  // Each of these must still make DoBuffer fail: continue outside a loop, continue not last in its
  // block, continue inside a function nested in a loop, and continue within an unfinished long
  // string.
  for (const char* code :
       {"continue", "if x then continue end", "for i = 1, 2 do continue x = 1 end",
        "for i = 1, 2 do local f = function() continue end end", "r = [[ unfinished continue"}) {
    StatePtr s(LuaState::Create(false));
    EXPECT_NE(s->DoBuffer(code, std::char_traits<char>::length(code), "c"), 0) << code;
  }
}

}  // namespace
