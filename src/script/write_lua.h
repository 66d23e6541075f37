// Writes global tables of key and value fields as Lua text with one fixed layout, the form
// in which the editors save what they edit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/math_vector.h"

class WriteLua {
 public:
  WriteLua();
  ~WriteLua();
  WriteLua(const WriteLua&) = delete;
  WriteLua& operator=(const WriteLua&) = delete;

  // A writer opens once: a second open, or writes after a failed one, do nothing.
  bool Open(const std::string& path);
  // False when any write, or the final flush, failed (a full disk): the file is incomplete.
  bool Close();
  bool HasFailed() const { return failed_; }

  // The formatted text as it is; never cut, however long.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The indent, the formatted text and a line end.
  void PrintLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  std::string GetIndent() const;

  void BeginTable(const std::string& name);
  void EndTable(bool nested);

  // Quotes and control characters escaped the Lua way; backslashes become forward slashes
  // (paths are written with forward slashes).
  static std::string Escape(const std::string& text);

  void WriteString(const std::string& key, const std::string& text);
  void WriteWideString(const std::string& key, const std::u16string& text);
  void WriteInt(const std::string& key, int32_t value);
  void WriteFloat(const std::string& key, float value);
  void WriteVec2(const std::string& key, const Vec2& value);
  void WriteColor(const std::string& key, const math::Vec4& value);

  int32_t GetDepth() const { return depth_; }

 private:
  bool CanWrite() const;
  void Put(const std::string& text);

  std::FILE* stream_ = nullptr;
  bool opened_ = false;  // Open was tried once
  bool failed_ = false;
  int32_t depth_ = 0;
};
