// The shell's "open": the desktop's opener gets the address as its one argument, and any
// other request is refused without starting anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/shell.h"

namespace {

std::vector<std::vector<std::string>>& Started() {
  static std::vector<std::vector<std::string>> started;
  return started;
}

TEST(ShellOpenTest, OpenStartsTheOpenerWithTheAddressAsOneArgument) {
  Started().clear();
  static bool succeed = true;
  platform::SetProgramStarter([](const std::vector<std::string>& args) {
    Started().push_back(args);
    return succeed;
  });
  const std::string tricky = "https://a.example/?q=$(reboot);x `id` 'b'";
  EXPECT_GT(ShellExecuteA(nullptr, "open", tricky.c_str(), nullptr, nullptr, SW_SHOWNORMAL), 32);
  ASSERT_EQ(Started().size(), 1u);
  EXPECT_EQ(Started()[0], (std::vector<std::string>{"xdg-open", tricky}));

  struct Refused {
    const char* verb;
    const char* file;
    const char* parameters;
    const char* folder;
  } refused[] = {
      {"edit", "https://a.example/", nullptr, nullptr},
      {"open", "https://a.example/", "--x", nullptr},
      {"open", "https://a.example/", nullptr, "/tmp"},
      {"open", "", nullptr, nullptr},
      {"open", nullptr, nullptr, nullptr},
  };
  for (const Refused& r : refused) {
    EXPECT_LE(ShellExecuteA(nullptr, r.verb, r.file, r.parameters, r.folder, SW_SHOWNORMAL), 32);
  }
  EXPECT_EQ(Started().size(), 1u);
  // A program that cannot be started is reported.
  succeed = false;
  EXPECT_EQ(ShellExecuteA(nullptr, "open", "https://a.example/", nullptr, nullptr, 1), 2);
  succeed = true;
  platform::SetProgramStarter(nullptr);
}

}  // namespace
