/*
 * Builds each log entry in one fixed buffer, so calls must come in order. BeginLine takes the
 * optional lock and writes the source prefix, the stream operators append text, and EndLine adds
 * the level tag, flushes and releases the lock. A flush sends the buffer to the file, the line
 * callback and the debugger output as the current level's mask selects, then empties it.
 */
#include "core/log.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/file.h"
#include "core/string_util.h"
#include "platform/kernel/kernel.h"

namespace {

const char* const kTags[8] = {
    "  [MSG_BADDATA]\n", "  [MSG_FATAL]\n", "  [MSG_ERROR]\n",   "  [MSG_WARNING]\n",
    "  [MSG_INIT]\n",    "  [MSG_LOAD]\n",  "  [MSG_COMMENT]\n", "  [MSG_SCRIPT]\n",
};

}  // namespace

Log& Log::Instance() {
  static Log log;
  return log;
}

// The buffer starts zeroed and every level sends to all outputs.
Log::Log() : buffer_(new char[kBufferSize]()) {
  for (uint32_t& m : outputMask) m = LOG_OUT_ALL;
}

Log::~Log() { Close(); }

const char* Log::LevelTag(int level) {
  // This also covers MSG_NO_LINE: a line ended without BeginLine gets the unknown tag.
  if (level < 0 || level > 7) return "  [MSG_UNKNOWN]\n";
  return kTags[level];
}

uint32_t Log::MaskFor(int level) const {
  if (level < 0 || level > 7) return LOG_OUT_ALL;
  return outputMask[level];
}

void Log::Open(const char* path) {
  if (file_) {
    VLOG(MSG_WARNING, "Log already open.. why are you trying to open again?");
    return;
  }
  auto file = std::make_unique<util::FileIO>();
  file->Open(path ? path : "", util::FILE_WRITE | util::FILE_TEXT);
  file_ = std::move(file);
  path_ = path ? path : "";
  VLOG(MSG_INIT, "--------------------------- SESSION STARTING -------------------------\n");
  VLOG(MSG_INIT, " Date : " << __DATE__ << ", Time : " << __TIME__);
}

void Log::Close() {
  Flush();
  file_.reset();
  lock_.reset();
}

void Log::BeginLine(int level, const char* sourceFile, int sourceLine) {
  if (lock_) lock_->Enter();
  currentLevel_ = level;
  if (decorate && level != MSG_SCRIPT) {
    char prefix[256];
    std::snprintf(prefix, sizeof(prefix), "%s(%i)> ", sourceFile ? sourceFile : "",
                  sourceLine);
    AppendRaw(prefix);
  }
}

Log& Log::AppendRaw(const char* text) {
  if (!text) return *this;
  size_t n = std::strlen(text) + 1;
  // A text longer than the whole buffer is not appended.
  if (n > capacity_) return *this;
  // When the text would fill the rest of the buffer, the current content is sent first, so a long
  // line leaves in pieces.
  if (used_ + n >= capacity_) Flush();
  // n counts the terminator; stepping back over the previous terminator keeps the buffer one
  // string. For example, "ab" (used_ 3) plus "cd" (n 3) gives "abcd" with used_ 5.
  if (used_ > 0) --used_;
  std::memcpy(buffer_.get() + used_, text, n);
  used_ += static_cast<uint32_t>(n);
  return *this;
}

Log& Log::AppendString(const std::string& text) { return AppendRaw(text.c_str()); }

Log& Log::AppendInt(int32_t value) {
  char buf[52];
  std::snprintf(buf, sizeof(buf), "%i", value);
  return AppendRaw(buf);
}

Log& Log::AppendFloat(double value) {
  char buf[52];
  std::snprintf(buf, sizeof(buf), "%f", value);
  return AppendRaw(buf);
}

Log& Log::operator<<(const std::u16string& text) {
  return AppendString(util::WideToUtf8(text));
}

Log& Log::operator<<(uint32_t value) {
  char buf[52];
  std::snprintf(buf, sizeof(buf), "%u", value);
  return AppendRaw(buf);
}

Log& Log::operator<<(int64_t value) {
  char buf[52];
  std::snprintf(buf, sizeof(buf), "%" PRId64, value);
  return AppendRaw(buf);
}

Log& Log::operator<<(uint64_t value) {
  char buf[52];
  std::snprintf(buf, sizeof(buf), "%" PRIu64, value);
  return AppendRaw(buf);
}

void Log::EndLine() {
  AppendRaw(decorate ? LevelTag(currentLevel_) : " \n");
  // The flush runs before the level is reset, so the line goes out under its own level's mask.
  Flush();
  currentLevel_ = MSG_NO_LINE;
  if (lock_) lock_->Leave();
}

void Log::Flush() {
  if (used_ > 0) {
    // Between lines the level is MSG_NO_LINE, which maps to all outputs.
    uint32_t mask = MaskFor(currentLevel_);
    if (mask & LOG_OUT_FILE) WriteToFile();
    if ((mask & LOG_OUT_CALLBACK) && lineCallback) lineCallback(buffer_.get());
    if (mask & LOG_OUT_DEBUGGER) OutputDebugStringA(buffer_.get());
  }
  std::memset(buffer_.get(), 0, capacity_);
  used_ = 0;
}

void Log::WriteToFile() {
  if (buffer_ && file_) {
    file_->WriteString(std::string(buffer_.get()));
    // The file stays complete up to the last line if the program ends abruptly.
    file_->Flush();
  }
}

void Log::SetThreadSafe(bool on) {
  if (on) {
    if (!lock_) lock_ = std::make_unique<CriticalSection>();
  } else {
    lock_.reset();
  }
}
