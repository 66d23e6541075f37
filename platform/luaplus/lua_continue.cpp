/*
 * Rewrites Lua source that uses a continue statement into plain Lua. The Lexer splits the text
 * into tokens by Lua's rules for names, numbers, strings, long brackets and comments. A pass over
 * the tokens keeps a stack of open blocks and records each break and continue against the
 * innermost loop. When a loop with continues closes, its body is wrapped in a one-pass repeat ...
 * until true. Each continue becomes a break out of that wrapper, and each real break sets a flag
 * tested after the wrapper. The edits are then applied to the source in offset order.
 */
#include "platform/luaplus/lua_continue.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace LuaPlus {
namespace {

enum class Kind { kName, kNumber, kString, kOp };

// begin and end are byte offsets into the source, and text views those same bytes, so tokens live
// only as long as the source.
struct Token {
  Kind kind;
  size_t begin;
  size_t end;
  std::string_view text;
};

bool IsNameStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || IsDigit(c);
}
bool IsSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Lua's lexer, as far as it decides where tokens begin and end. False on text that Lua
// itself would reject (an unfinished string or comment); the source is then left alone.
class Lexer {
 public:
  Lexer(const char* s, size_t n) : s_(s), n_(n) {}

  // Whitespace and comments produce no tokens; every other token is appended with its span.
  bool Run(std::vector<Token>& out) {
    while (true) {
      SkipSpace();
      if (failed_) return false;
      if (p_ >= n_) return true;
      size_t b = p_;
      unsigned char c = static_cast<unsigned char>(s_[p_]);
      Kind k = Kind::kOp;
      if (IsNameStart(c)) {
        while (p_ < n_ && IsNameChar(static_cast<unsigned char>(s_[p_]))) ++p_;
        k = Kind::kName;
      } else if (IsDigit(c) || (c == '.' && p_ + 1 < n_ && IsDigit(s_[p_ + 1]))) {
        ReadNumber();
        k = Kind::kNumber;
      } else if (c == '"' || c == '\'') {
        if (!ReadQuoted(c)) return false;
        k = Kind::kString;
      } else if (c == '[' && LongBracketLevel(p_) >= 0) {
        if (!ReadLong(LongBracketLevel(p_))) return false;
        k = Kind::kString;
      } else {
        ReadOp();
      }
      out.push_back(Token{k, b, p_, std::string_view(s_ + b, p_ - b)});
    }
  }

 private:
  void SkipSpace() {
    while (p_ < n_) {
      unsigned char c = static_cast<unsigned char>(s_[p_]);
      if (IsSpace(c)) {
        ++p_;
      } else if (c == '-' && p_ + 1 < n_ && s_[p_ + 1] == '-') {
        p_ += 2;
        // A comment is long only when a long bracket directly follows "--"; "--[x" runs to the end
        // of the line.
        int level = (p_ < n_ && s_[p_] == '[') ? LongBracketLevel(p_) : -1;
        if (level >= 0) {
          if (!ReadLong(level)) {
            failed_ = true;
            return;
          }
        } else {
          while (p_ < n_ && s_[p_] != '\n' && s_[p_] != '\r') ++p_;
        }
      } else {
        return;
      }
    }
  }

  // [[ is level 0, [=[ level 1 ...; -1 when no long bracket opens at at.
  int LongBracketLevel(size_t at) const {
    // "[==[" gives level 2, and "[=x" gives -1.
    size_t q = at + 1;
    int level = 0;
    while (q < n_ && s_[q] == '=') {
      ++q;
      ++level;
    }
    return (q < n_ && s_[q] == '[') ? level : -1;
  }

  // Skips the opening bracket, which is level '=' characters plus two brackets. It then looks for
  // ']' followed by exactly level '=' and another ']', so "]=]" does not close a level-0 string.
  bool ReadLong(int level) {
    p_ += static_cast<size_t>(level) + 2;
    while (p_ < n_) {
      if (s_[p_] == ']') {
        size_t q = p_ + 1;
        int l = 0;
        while (q < n_ && s_[q] == '=') {
          ++q;
          ++l;
        }
        if (l == level && q < n_ && s_[q] == ']') {
          p_ = q + 1;
          return true;
        }
      }
      ++p_;
    }
    return false;
  }

  bool ReadQuoted(unsigned char quote) {
    ++p_;
    while (p_ < n_) {
      unsigned char c = static_cast<unsigned char>(s_[p_]);
      if (c == quote) {
        ++p_;
        return true;
      }
      // A raw line break leaves the string unfinished. A backslash skips the next byte, so an
      // escaped quote or an escaped line break does not end it.
      if (c == '\n' || c == '\r') return false;
      if (c == '\\') {
        ++p_;
        if (p_ >= n_) return false;
      }
      ++p_;
    }
    return false;
  }

  void ReadNumber() {
    while (p_ < n_) {
      unsigned char c = static_cast<unsigned char>(s_[p_]);
      // Exponent signs stay inside the number, so "1e-5" is one token. Letters, digits and dots
      // are taken loosely, which is enough to find where the token ends.
      if ((c == 'e' || c == 'E') && p_ + 1 < n_ && (s_[p_ + 1] == '+' || s_[p_ + 1] == '-')) {
        p_ += 2;
      } else if (IsNameChar(c) || c == '.') {
        ++p_;
      } else {
        break;
      }
    }
  }

  void ReadOp() {
    // Longer operators are tried first so that "..." is not read as ".." followed by "."; any
    // other character is a one-byte token.
    static const char* const kLong[] = {"...", "..", "==", "~=", "<=", ">="};
    for (const char* op : kLong) {
      size_t len = std::strlen(op);
      if (p_ + len <= n_ && std::memcmp(s_ + p_, op, len) == 0) {
        p_ += len;
        return;
      }
    }
    ++p_;
  }

  const char* s_;
  size_t n_;
  size_t p_ = 0;
  bool failed_ = false;
};

// kLoopHead is a while or for seen before its do. kBlock is any other block closed by end, such as
// if or a plain do.
enum class Frame { kFunction, kBlock, kLoopHead, kLoop, kRepeat };

struct Block {
  explicit Block(Frame k, size_t o = 0) : kind(k), open(o) {}
  Frame kind;
  size_t open;  // token of `do` (while / for) or `repeat`
  // Both hold token indexes of the break and continue statements that belong directly to this
  // loop.
  std::vector<size_t> breaks;
  std::vector<size_t> continues;
};

// Replaces removed bytes at offset at with text; removed 0 is a pure insertion.
struct Edit {
  size_t at;
  size_t removed;
  std::string text;
};

bool Is(const Token& t, std::string_view word) {
  return (t.kind == Kind::kName || t.kind == Kind::kOp) && t.text == word;
}

// Tokens after which a name must be part of an expression, never a new statement.
bool ExpectsExpression(const Token& t) {
  // A name after one of these continues an expression, so in "x = continue end" the word is a
  // variable.
  static const std::string_view kWords[] = {
      ".",  ":",     "local",  "function", "=",   ",",   "(",  "[",  "{", "return", "in",
      "if", "while", "elseif", "until",    "not", "and", "or", "#",  "-", "+",      "*",
      "/",  "%",     "^",      "..",       "==",  "~=",  "<",  "<=", ">", ">=",     "for"};
  if (t.kind != Kind::kName && t.kind != Kind::kOp) return false;
  for (std::string_view w : kWords) {
    if (t.text == w) return true;
  }
  return false;
}

// `continue` is a statement where it stands at the start of a statement and ends its block.
bool IsContinueStatement(const std::vector<Token>& toks, size_t i) {
  // Requiring end, else, elseif, until or ';' next leaves other uses of the name alone. "continue
  // end" is a statement; "continue = 1" is not.
  if (i + 1 >= toks.size()) return false;
  const Token& next = toks[i + 1];
  if (!(Is(next, "end") || Is(next, "else") || Is(next, "elseif") || Is(next, "until") ||
        Is(next, ";"))) {
    return false;
  }
  return i == 0 || !ExpectsExpression(toks[i - 1]);
}

// The innermost loop around the current point, not looking past a function boundary.
Block* InnermostLoop(std::vector<Block>& stack) {
  // Walks outward, passing over plain blocks. An enclosing function stops the search, so a break
  // or continue in a nested function never binds to a loop outside it.
  for (size_t k = stack.size(); k-- > 0;) {
    if (stack[k].kind == Frame::kLoop || stack[k].kind == Frame::kRepeat) return &stack[k];
    if (stack[k].kind == Frame::kFunction) return nullptr;
  }
  return nullptr;
}

}  // namespace

bool RewriteContinue(const char* source, size_t size, std::string& out) {
  if (!source || size == 0) return false;
  // Every false return comes before out is cleared, so false always leaves out untouched.
  if (std::string_view(source, size).find("continue") == std::string_view::npos) return false;

  std::vector<Token> toks;
  if (!Lexer(source, size).Run(toks)) return false;

  std::vector<Block> stack;
  std::vector<Edit> edits;
  // Numbers the flags so that nested loops get distinct names.
  int loopId = 0;

  // "while c do if x then continue end f() end" becomes "while c do local __continue_brk1 = false
  // repeat if x then break end f() until true if __continue_brk1 then break end end". A loop
  // without continues gets no edits, so its breaks stay as they are.
  auto close = [&](const Block& b, size_t closeTok) {
    if (b.continues.empty()) return;
    std::string flag = "__continue_brk" + std::to_string(++loopId);
    edits.push_back({toks[b.open].end, 0, " local " + flag + " = false repeat"});
    for (size_t c : b.continues)
      edits.push_back({toks[c].begin, toks[c].end - toks[c].begin, "break"});
    for (size_t c : b.breaks) {
      edits.push_back({toks[c].begin, toks[c].end - toks[c].begin, flag + " = true break"});
    }
    edits.push_back({toks[closeTok].begin, 0, "until true if " + flag + " then break end "});
  };

  for (size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    if (t.kind != Kind::kName) continue;
    // Keywords count only as name tokens, so words inside strings or comments are never seen here.
    if (t.text == "function") {
      stack.emplace_back(Frame::kFunction);
    } else if (t.text == "if") {
      stack.emplace_back(Frame::kBlock);
    } else if (t.text == "while" || t.text == "for") {
      stack.emplace_back(Frame::kLoopHead);
    } else if (t.text == "do") {
      // A do right after an open while or for head belongs to it; any other do opens a plain
      // block.
      if (!stack.empty() && stack.back().kind == Frame::kLoopHead) {
        stack.back().kind = Frame::kLoop;
        stack.back().open = i;
      } else {
        stack.emplace_back(Frame::kBlock);
      }
    } else if (t.text == "repeat") {
      stack.emplace_back(Frame::kRepeat, i);
    } else if (t.text == "end") {
      // Mismatched nesting, such as end closing a repeat or a head still waiting for do, gives
      // false and leaves the source alone.
      if (stack.empty() || stack.back().kind == Frame::kRepeat ||
          stack.back().kind == Frame::kLoopHead) {
        return false;
      }
      Block b = std::move(stack.back());
      stack.pop_back();
      if (b.kind == Frame::kLoop) close(b, i);
    } else if (t.text == "until") {
      if (stack.empty() || stack.back().kind != Frame::kRepeat) return false;
      Block b = std::move(stack.back());
      stack.pop_back();
      close(b, i);
    } else if (t.text == "break") {
      if (Block* loop = InnermostLoop(stack)) loop->breaks.push_back(i);
    } else if (t.text == "continue" && IsContinueStatement(toks, i)) {
      if (Block* loop = InnermostLoop(stack)) loop->continues.push_back(i);
    }
  }
  // No loop held a continue statement, so there is nothing to rewrite.
  if (edits.empty()) return false;

  // The sort is stable, so edits at the same offset keep the order in which they were recorded.
  std::stable_sort(edits.begin(), edits.end(),
                   [](const Edit& a, const Edit& b) { return a.at < b.at; });
  out.clear();
  // This is only a reservation; append grows the string further if needed.
  out.reserve(size + edits.size() * 40);
  size_t pos = 0;
  for (const Edit& e : edits) {
    // Copies the untouched source up to the edit, then moves pos past any removed token.
    out.append(source + pos, e.at - pos);
    out += e.text;
    pos = e.at + e.removed;
  }
  out.append(source + pos, size - pos);
  return true;
}

}  // namespace LuaPlus
