/*
 * Writes Lua source to a stdio file. A writer is opened once; BeginTable and EndTable bracket
 * fields written by the Write methods, each line indented three spaces per level, and Close
 * flushes the file and reports whether every write succeeded. All output passes through Printf or
 * PrintLine into Put, which sets failed_ on a short write. Strings are escaped by Escape, and wide
 * strings are first converted whole to UTF-8.
 */
#include "script/write_lua.h"

#include <cstdarg>
#include <cstdio>

#include "core/log.h"
#include "platform/kernel/utf.h"

namespace {

std::string VFormat(const char* format, va_list args) {
  va_list copy;
  // The first vsnprintf consumes its list, so it works on a copy and args stays intact for the
  // second pass.
  va_copy(copy, args);
  char small[1024];
  int n = std::vsnprintf(small, sizeof(small), format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  // Example: a 1500-character result gives n 1500, which does not fit the 1024-byte buffer, so
  // 1501 bytes are allocated to leave room for the terminator, then trimmed to 1500.
  if (static_cast<size_t>(n) < sizeof(small)) return std::string(small, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

// The whole text as UTF-8, however long.
std::string WideToUtf8Whole(const std::u16string& text) {
  if (text.empty()) return std::string();
  int len = static_cast<int>(text.size());
  // The first call only measures the output; the explicit length keeps embedded nulls and counts
  // no terminator.
  int need = WideCharToMultiByte(CP_UTF8, 0, text.data(), len, nullptr, 0, nullptr, nullptr);
  if (need <= 0) return std::string();
  std::string out(static_cast<size_t>(need), '\0');
  int got = WideCharToMultiByte(CP_UTF8, 0, text.data(), len, out.data(), need, nullptr, nullptr);
  // A failed second conversion leaves an empty string rather than a buffer of nulls.
  out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return out;
}

}  // namespace

WriteLua::WriteLua() = default;
WriteLua::~WriteLua() {
  Close();
}

bool WriteLua::Open(const std::string& path) {
  if (opened_) {
    VLOG(MSG_WARNING, "WriteLua file already open: unable to open at " << path);
    return false;
  }
  // Set before fopen, so a failed open still blocks any later Open on this writer.
  opened_ = true;
  // Mode w creates the file or truncates an existing one.
  stream_ = std::fopen(path.c_str(), "w");
  if (!stream_) {
    failed_ = true;
    VLOG(MSG_WARNING, "Unable to open WriteLua file at " << path);
    return false;
  }
  return true;
}

bool WriteLua::Close() {
  if (stream_) {
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) failed_ = true;
    if (std::fclose(stream_) != 0) failed_ = true;
    // Nulled so that a second Close, or the destructor, does not close the stream again; the
    // result still reports earlier failures.
    stream_ = nullptr;
  }
  return !failed_;
}

bool WriteLua::CanWrite() const {
  return stream_ != nullptr;
}

void WriteLua::Put(const std::string& text) {
  if (!CanWrite() || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) failed_ = true;
}

void WriteLua::Printf(const char* format, ...) {
  // Checked first so that nothing is formatted when there is no stream.
  if (!CanWrite()) return;
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  Put(text);
}

void WriteLua::PrintLine(const char* format, ...) {
  if (!CanWrite()) return;
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  Put(GetIndent() + text + "\n");
}

std::string WriteLua::GetIndent() const {
  // Example: depth 2 gives six spaces; a negative depth gives none.
  return std::string(static_cast<size_t>(depth_ > 0 ? depth_ : 0) * 3, ' ');
}

void WriteLua::BeginTable(const std::string& name) {
  std::string indent = GetIndent();
  // With a name, the output is the name line and then the brace line, both at the current indent;
  // fields inside are indented one level deeper.
  if (!name.empty()) Printf("%s%s = \n", indent.c_str(), name.c_str());
  Printf("%s{ \n", indent.c_str());
  ++depth_;
}

void WriteLua::EndTable(bool nested) {
  // Decremented first, so the closing brace lines up with its opening brace.
  if (depth_ > 0) --depth_;
  std::string indent = GetIndent();
  // Nested tables end with a comma to separate them as array elements; a top-level table ends with
  // a blank line.
  if (nested) {
    Printf("%s}, \n", indent.c_str());
  } else {
    Printf("%s}\n\n", indent.c_str());
  }
}

std::string WriteLua::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += '/';
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\v':
        out += "\\v";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          // Always three digits, so a digit that follows is not read into the escape.
          char buf[8];
          std::snprintf(buf, sizeof(buf), "\\%03u", static_cast<unsigned>(c));
          out += buf;
        } else {
          // Bytes from 0x80 up pass unchanged, so UTF-8 text stays intact.
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

void WriteLua::WriteString(const std::string& key, const std::string& text) {
  if (!CanWrite()) return;
  // The key is written unquoted, exactly as given.
  Printf("%s%s = \"%s\",\n", GetIndent().c_str(), key.c_str(), Escape(text).c_str());
}

void WriteLua::WriteWideString(const std::string& key, const std::u16string& text) {
  if (!CanWrite()) return;
  WriteString(key, WideToUtf8Whole(text));
}

void WriteLua::WriteInt(const std::string& key, int32_t value) {
  // No CanWrite check is needed here, because Printf makes it.
  Printf("%s%s = %i,\n", GetIndent().c_str(), key.c_str(), value);
}

void WriteLua::WriteFloat(const std::string& key, float value) {
  // %f always prints six decimals: 0.5 becomes 0.500000, and 1e-7 becomes 0.000000.
  Printf("%s%s = %f,\n", GetIndent().c_str(), key.c_str(), static_cast<double>(value));
}

void WriteLua::WriteVec2(const std::string& key, const Vec2& value) {
  Printf("%s%s = { %f, %f },\n", GetIndent().c_str(), key.c_str(), static_cast<double>(value.x),
         static_cast<double>(value.y));
}

void WriteLua::WriteColor(const std::string& key, const math::Vec4& value) {
  Printf("%s%s = { %f, %f, %f, %f },\n", GetIndent().c_str(), key.c_str(),
         static_cast<double>(value.x), static_cast<double>(value.y), static_cast<double>(value.z),
         static_cast<double>(value.w));
}
