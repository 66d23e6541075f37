// `continue` in loops for stock Lua 5.1, by a source rewrite that keeps every line where it
// was (so error line numbers still match the file).
//
// A loop whose body holds a `continue` statement becomes
//   while c do local B = false repeat <body> until true if B then break end end
// where `continue` turns into `break` (leaving the inner repeat, so the loop goes on with its
// next round) and a `break` of that loop into `B = true break`. Loops without `continue` are
// left alone, and `continue` stays an ordinary name wherever it cannot be a statement
// (`local continue = 1`, `t.continue`, `continue()`, `{continue = 1}` ...). In a
// repeat ... until loop the until condition no longer sees the body's locals.
#pragma once

#include <cstddef>
#include <string>

namespace LuaPlus {

// True when the source was changed; the rewritten text is then in out.
bool RewriteContinue(const char* source, size_t size, std::string& out);

}  // namespace LuaPlus
