// Runs each test in a fresh working folder (data files are found relative to it) and
// captures the log lines written meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log.h"
#include "support/temp_dir.h"

namespace script_test {

class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[PATH_MAX];
    ASSERT_NE(::getcwd(buf, sizeof(buf)), nullptr);
    oldDir_ = buf;
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
    std::filesystem::create_directories(dir_.File("infos"));
    Lines().clear();
    Log::Instance().lineCallback = &Capture;
  }
  void TearDown() override {
    Log::Instance().lineCallback = nullptr;
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
  }

  // Writes a file relative to the working folder.
  void Write(const std::string& name, const std::string& text) { dir_.Write(name, text); }
  void Remove(const std::string& name) { ::unlink(dir_.File(name).c_str()); }
  std::string Read(const std::string& name) {
    return testing_support::TempDir::Read(dir_.File(name));
  }

  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }

  // The text of each captured line of the level, without source prefix and tag.
  static std::vector<std::string> Texts(int level) {
    std::vector<std::string> out;
    std::string tag = Log::LevelTag(level);
    for (const std::string& line : Lines()) {
      if (line.size() < tag.size() ||
          line.compare(line.size() - tag.size(), tag.size(), tag) != 0) {
        continue;
      }
      std::string text = line.substr(0, line.size() - tag.size());
      if (level != MSG_SCRIPT) {
        size_t p = text.find(")> ");
        if (p != std::string::npos) text = text.substr(p + 3);
      }
      out.push_back(text);
    }
    return out;
  }

  static int Count(int level, const std::string& text) {
    int n = 0;
    for (const std::string& t : Texts(level)) n += t == text ? 1 : 0;
    return n;
  }

 private:
  static bool Capture(const char* line) {
    Lines().push_back(line);
    return true;
  }

  testing_support::TempDir dir_;
  std::string oldDir_;
};

}  // namespace script_test
