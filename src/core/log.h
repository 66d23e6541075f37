// The one engine log: each entry is one line with a level, the caller's source position,
// the text and a level tag, sent to the log file, a line callback and the debugger output.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CriticalSection;
namespace util {
class AbstractFile;
}

constexpr int MSG_BADDATA = 0;
constexpr int MSG_FATAL = 1;
constexpr int MSG_ERROR = 2;
constexpr int MSG_WARNING = 3;
constexpr int MSG_INIT = 4;
constexpr int MSG_LOAD = 5;
constexpr int MSG_COMMENT = 6;
constexpr int MSG_SCRIPT = 7;
// The current level between lines.
constexpr int MSG_NO_LINE = 9;

// Output mask bits.
constexpr uint32_t LOG_OUT_FILE = 2;
constexpr uint32_t LOG_OUT_CALLBACK = 4;
constexpr uint32_t LOG_OUT_DEBUGGER = 8;
constexpr uint32_t LOG_OUT_ALL = LOG_OUT_FILE | LOG_OUT_CALLBACK | LOG_OUT_DEBUGGER;

class Log {
 public:
  using LineCallback = bool (*)(const char* line);
  static constexpr uint32_t kBufferSize = 4096;

  static Log& Instance();
  ~Log();

  void Open(const char* path);
  void Close();

  void BeginLine(int level, const char* sourceFile, int sourceLine);
  Log& AppendRaw(const char* text);
  Log& AppendString(const std::string& text);
  Log& AppendInt(int32_t value);
  Log& AppendFloat(double value);
  void EndLine();
  void Flush();
  void WriteToFile();
  void SetThreadSafe(bool on);

  // Stream form used by the logging shorthand.
  Log& operator<<(const char* text) { return AppendRaw(text ? text : "(null)"); }
  Log& operator<<(const std::string& text) { return AppendString(text); }
  Log& operator<<(const std::u16string& text);
  Log& operator<<(int32_t value) { return AppendInt(value); }
  Log& operator<<(uint32_t value);
  Log& operator<<(int64_t value);
  Log& operator<<(uint64_t value);
  Log& operator<<(double value) { return AppendFloat(value); }
  Log& operator<<(float value) { return AppendFloat(value); }
  Log& operator<<(bool value) { return AppendInt(value ? 1 : 0); }
  Log& operator<<(char c) {
    char s[2] = {c, 0};
    return AppendRaw(s);
  }

  const std::string& GetPath() const { return path_; }
  bool IsOpen() const { return file_ != nullptr; }
  bool IsThreadSafe() const { return lock_ != nullptr; }
  int GetCurrentLevel() const { return currentLevel_; }

  // Per-level output masks (levels 0..7); a level outside that range uses LOG_OUT_ALL.
  uint32_t outputMask[8];
  // When on, lines carry the source prefix and the level tag.
  bool decorate = true;
  // Receives every completed line (or piece of an overlong line); its result is ignored.
  LineCallback lineCallback = nullptr;

  // The tag that closes a line of the level ("  [MSG_WARNING]\n").
  static const char* LevelTag(int level);

 private:
  Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  uint32_t MaskFor(int level) const;

  std::unique_ptr<util::AbstractFile> file_;
  int currentLevel_ = MSG_NO_LINE;
  std::unique_ptr<char[]> buffer_;
  uint32_t capacity_ = kBufferSize;
  uint32_t used_ = 0;
  std::string path_;
  std::unique_ptr<CriticalSection> lock_;
};

#if defined(__FILE_NAME__)
#define VANTOR_FILE_NAME __FILE_NAME__
#else
#define VANTOR_FILE_NAME __FILE__
#endif

// One log entry: VLOG(MSG_WARNING, "Unable to load " << name);
#define VLOG(level, expr)                                      \
  do {                                                         \
    Log& vlog_ = Log::Instance();                              \
    vlog_.BeginLine((level), VANTOR_FILE_NAME, __LINE__);      \
    vlog_ << expr;                                             \
    vlog_.EndLine();                                           \
  } while (0)

// A failed internal check: logged, and the caller carries on with a default result.
#define PROGRAMMER_ASSERT() VLOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---")
