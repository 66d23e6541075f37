/*
 * Tests for the process-wide Log. Open writes a session header. BeginLine, operator<< and EndLine
 * build one entry. The per-level outputMask routes each entry to the file, to the debugger output
 * (which DebugCapture records), and to lineCallback. The LogTest fixture closes the singleton and
 * restores its defaults around every test, because that state would otherwise leak from test to
 * test. g_lines carries the test's vector into the plain-function callback. Body flushes the log
 * and strips the header so tests can compare only the lines they wrote.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/log.h"
#include "support/temp_dir.h"

using testing_support::DebugCapture;
using testing_support::TempDir;

namespace {

// lineCallback takes a bare function pointer, so the target vector has to travel through this
// global. While it is null, lines are dropped.
std::vector<std::string>* g_lines = nullptr;
bool CollectLine(const char* line) {
  if (g_lines) g_lines->push_back(line);
  return true;
}

// Opens the one log on a fresh file for each test and restores the defaults afterwards.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log& log = Log::Instance();
    // Closing first matters because Open on a log that is already open only writes a warning, as
    // SecondOpenWarnsIntoTheFirstFile shows.
    log.Close();
    for (uint32_t& m : log.outputMask) m = LOG_OUT_ALL;
    log.decorate = true;
    log.lineCallback = nullptr;
    // Each fixture gets its own temporary directory, so every test starts on a fresh file.
    path_ = dir_.File("cuca.log");
  }
  void TearDown() override {
    Log& log = Log::Instance();
    log.Close();
    log.decorate = true;
    log.lineCallback = nullptr;
    // The vector g_lines pointed to was a local of the finished test, so the pointer is cleared
    // before it can dangle.
    g_lines = nullptr;
  }
  // The file's text after the two opening lines.
  std::string Body() {
    // Flush pushes buffered text into the file before it is read back.
    Log::Instance().Flush();
    std::string all = TempDir::Read(path_);
    // The header ends with the line that holds "Time : ", and the body starts after that line's
    // newline. If the marker is missing, npos + 1 wraps to 0 and the whole file is returned.
    size_t p = all.find("Time : ");
    p = all.find('\n', p);
    return all.substr(p + 1);
  }
  TempDir dir_;
  std::string path_;
};

TEST_F(LogTest, OpenWritesSessionHeaderWithTagOnItsOwnLine) {
  Log::Instance().Open(path_.c_str());
  std::string all = TempDir::Read(path_);
  EXPECT_NE(all.find("--------------------------- SESSION STARTING -------------------------\n"
                     "  [MSG_INIT]\n"),
            std::string::npos);
  // " Date : Mmm dd yyyy, Time : hh:mm:ss"
  size_t d = all.find(" Date : ");
  ASSERT_NE(d, std::string::npos);
  // The 8 skips " Date : ".
  std::string rest = all.substr(d + 8);
  ASSERT_GE(rest.size(), 30u);
  // In rest, "Mmm dd yyyy" takes indices 0 to 10 and ", Time : " takes 11 to 19. The colons of
  // hh:mm:ss then fall at 22 and 25, and the tag starts at 28.
  EXPECT_EQ(rest.substr(11, 9), ", Time : ");
  EXPECT_EQ(rest[22], ':');
  EXPECT_EQ(rest[25], ':');
  EXPECT_EQ(rest.substr(28), "  [MSG_INIT]\n");
}

// Decorated entries get a "src(7)> " prefix, except MSG_SCRIPT entries. The tag follows the text
// after two spaces. Levels 8, 9 and -1 have no name and are tagged MSG_UNKNOWN. An undecorated
// entry is just the text, a space and a newline.
TEST_F(LogTest, LineLayoutPerLevel) {
  struct Case {
    int level;
    bool decorate;
    std::string expected;
  } cases[] = {
      {MSG_WARNING, true, "src(7)> x  [MSG_WARNING]\n"},
      {MSG_BADDATA, true, "src(7)> x  [MSG_BADDATA]\n"},
      {MSG_SCRIPT, true, "x  [MSG_SCRIPT]\n"},
      {8, true, "src(7)> x  [MSG_UNKNOWN]\n"},
      {9, true, "src(7)> x  [MSG_UNKNOWN]\n"},
      {-1, true, "src(7)> x  [MSG_UNKNOWN]\n"},
      {MSG_ERROR, false, "x \n"},
  };
  for (const Case& c : cases) {
    Log& log = Log::Instance();
    log.Close();
    // The file is emptied and reopened for each row, so Body holds only that row's entry.
    dir_.Write("cuca.log", "");
    log.Open(path_.c_str());
    log.decorate = c.decorate;
    log.BeginLine(c.level, "src", 7);
    log << "x";
    log.EndLine();
    log.decorate = true;
    EXPECT_EQ(Body(), c.expected) << "level " << c.level;
    // EndLine resets the current level to MSG_NO_LINE.
    EXPECT_EQ(log.GetCurrentLevel(), MSG_NO_LINE);
  }
}

// outputMask is indexed by level. Levels outside its table ignore the mask and reach every output,
// while a known level with mask 0 reaches none.
TEST_F(LogTest, LevelsOutsideTheMaskTableGoToEveryOutput) {
  std::vector<std::string> lines;
  g_lines = &lines;
  Log& log = Log::Instance();
  log.lineCallback = CollectLine;
  for (uint32_t& m : log.outputMask) m = 0;  // every known level silenced
  DebugCapture debug;
  log.Open(path_.c_str());
  VLOG(MSG_WARNING, "hidden");
  VLOG(8, "eight");
  VLOG(-3, "negative");
  EXPECT_EQ(debug.text().find("hidden"), std::string::npos);
  EXPECT_NE(debug.text().find("eight"), std::string::npos);
  EXPECT_NE(debug.text().find("negative"), std::string::npos);
  // Only the two out-of-table entries, 8 and -3, reach the callback.
  ASSERT_EQ(lines.size(), 2u);
  std::string body = Body();
  EXPECT_EQ(body.find("hidden"), std::string::npos);
  EXPECT_NE(body.find("eight  [MSG_UNKNOWN]"), std::string::npos);
}

TEST_F(LogTest, MasksSelectOutputs) {
  std::vector<std::string> lines;
  g_lines = &lines;
  Log& log = Log::Instance();
  log.Open(path_.c_str());
  log.lineCallback = CollectLine;
  // This mask sends MSG_COMMENT to the callback alone. The float is formatted with six decimals,
  // so 1.5f becomes "1.500000".
  log.outputMask[MSG_COMMENT] = LOG_OUT_CALLBACK;
  DebugCapture debug;
  VLOG(MSG_COMMENT, "only callback " << 42 << " " << 1.5f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("only callback 42 1.500000  [MSG_COMMENT]\n"), std::string::npos);
  EXPECT_EQ(debug.text().find("only callback"), std::string::npos);
  EXPECT_EQ(Body(), "");
}

// UTF-16 text is written as UTF-8. Unsigned 32-bit and signed and unsigned 64-bit values are
// printed in full, without truncation.
TEST_F(LogTest, WideTextAndWideNumbersAreWrittenAsText) {
  std::vector<std::string> lines;
  g_lines = &lines;
  Log& log = Log::Instance();
  log.Open(path_.c_str());
  log.lineCallback = CollectLine;
  VLOG(MSG_COMMENT, std::u16string(u"Zo\u00EB \u20AC") << " " << 4000000000u << " "
                                                         << int64_t{-9000000000} << " "
                                                         << uint64_t{18000000000000000000u});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Zo\xC3\xAB \xE2\x82\xAC 4000000000 -9000000000 18000000000000000000  "
                          "[MSG_COMMENT]\n"),
            std::string::npos)
      << lines[0];
  // An empty wide text adds nothing.
  VLOG(MSG_COMMENT, "[" << std::u16string() << "]");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("[]  [MSG_COMMENT]"), std::string::npos) << lines[1];
}

// An entry made before Open goes only to the debugger, and it is not replayed into the file once
// the file opens.
TEST_F(LogTest, EntryBeforeOpenReachesOnlyTheDebugger) {
  DebugCapture debug;
  VLOG(MSG_ERROR, "early");
  EXPECT_NE(debug.text().find("early  [MSG_ERROR]\n"), std::string::npos);
  Log::Instance().Open(path_.c_str());
  EXPECT_EQ(TempDir::Read(path_).find("early"), std::string::npos);
}

// A second Open keeps the first path and writes its warning into the first file. The other file is
// left without content.
TEST_F(LogTest, SecondOpenWarnsIntoTheFirstFile) {
  Log& log = Log::Instance();
  log.Open(path_.c_str());
  std::string other = dir_.File("other.log");
  log.Open(other.c_str());
  EXPECT_EQ(log.GetPath(), path_);
  EXPECT_NE(Body().find("Log already open.. why are you trying to open again?  [MSG_WARNING]"),
            std::string::npos);
  EXPECT_FALSE(testing_support::TempDir::Read(other).size() > 0);
}

// The line buffer holds 4,096 bytes including the terminating zero. A piece that would overflow it
// first flushes "head" to the outputs, then goes in if it fits: 4,095 + 1 = 4,096. A
// 4,096-character piece is dropped entirely, and only the entry's closing " \n" gets through.
TEST_F(LogTest, BufferBoundary) {
  std::vector<std::string> lines;
  g_lines = &lines;
  Log& log = Log::Instance();
  log.lineCallback = CollectLine;
  log.decorate = false;
  log.Open(path_.c_str());
  // This clears the header lines that Open sent to the callback.
  lines.clear();
  // 4,095 characters fit with their zero byte, after a flush of what came before.
  std::string fits(4095, 'a');
  log.BeginLine(MSG_COMMENT, "f", 1);
  log << "head";
  log << fits;
  log.EndLine();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "head");
  EXPECT_EQ(lines[1], fits);
  EXPECT_EQ(lines[2], " \n");
  lines.clear();
  // 4,096 characters are dropped.
  log.BeginLine(MSG_COMMENT, "f", 1);
  log << std::string(4096, 'b');
  log.EndLine();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], " \n");
  // In the file the pieces join without separators, and each entry ends with " \n".
  EXPECT_EQ(Body(), "head" + fits + " \n \n");
}

// The macro logs a fixed MSG_FATAL message tagged with the caller's file name. The test goes on
// afterwards, so the macro returns to its caller here.
TEST_F(LogTest, AssertShorthand) {
  DebugCapture debug;
  PROGRAMMER_ASSERT();
  EXPECT_NE(debug.text().find("--- PROGRAMMER ASSERT!!! ---  [MSG_FATAL]"), std::string::npos);
  EXPECT_NE(debug.text().find("log_test.cpp("), std::string::npos);
}

// With thread safety on, every BeginLine to EndLine block is written whole. Two threads times 200
// entries makes 400 lines, each 10 × 5 = 50 letters plus the trailing space.
TEST_F(LogTest, ThreadSafeLinesDoNotInterleave) {
  Log& log = Log::Instance();
  log.decorate = false;
  log.Open(path_.c_str());
  log.SetThreadSafe(true);
  auto writer = [](char c) {
    for (int i = 0; i < 200; ++i) {
      Log& l = Log::Instance();
      l.BeginLine(MSG_LOAD, "t", 1);
      for (int k = 0; k < 10; ++k) l << std::string(5, c);
      l.EndLine();
    }
  };
  std::thread a(writer, 'a');
  std::thread b(writer, 'b');
  a.join();
  b.join();
  // The setting lives on the singleton and the fixture doesn't reset it, so it is switched off
  // here.
  log.SetThreadSafe(false);
  std::string body = Body();
  const std::string lineA = std::string(50, 'a').append(1, ' ');
  const std::string lineB = std::string(50, 'b').append(1, ' ');
  size_t start = 0;
  int count = 0;
  while (start < body.size()) {
    size_t end = body.find('\n', start);
    std::string line = body.substr(start, end - start);
    ASSERT_EQ(line.size(), 51u);
    EXPECT_TRUE(line == lineA || line == lineB);
    start = end + 1;
    ++count;
  }
  EXPECT_EQ(count, 400);
}

}  // namespace
