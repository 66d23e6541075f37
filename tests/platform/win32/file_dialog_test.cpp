#include "platform/win32/file_dialog.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doubles/fake_file_dialogs.h"
#include "support/temp_dir.h"

namespace {

// Each filter is a name and a pattern list, each ending in a NUL; the literal's own terminator
// supplies the second NUL that ends the list. The trailing ';' after *.p2d is deliberate.
const char kFilters[] =
    "All Files (*.*)\0*.*\0Lua Files\0*.lua\0Particles\0*.p2d;\0Images\0*.dds;*.png;*.jpg\0";

// A record as the engine fills it, with its own buffers.
struct DialogRecord {
  // lpstrInitialDir points into the caller's string, so that folder string must outlive the
  // record.
  explicit DialogRecord(const std::string& folder, DWORD flags = OFN_PATHMUSTEXIST) {
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record.lpstrFile = file;
    record.nMaxFile = sizeof(file);
    record.lpstrFileTitle = title;
    record.nMaxFileTitle = sizeof(title);
    record.lpstrInitialDir = folder.c_str();
    record.lpstrTitle = "Save Level";
    record.lpstrDefExt = "lua";
    record.lpstrFilter = kFilters;
    record.Flags = flags;
  }
  // Both buffers are 256 bytes; the "too long" case below relies on a path longer than this.
  char file[256] = {};
  char title[256] = {};
  OPENFILENAMEA record;
};

TEST(FileDialogTest, ScriptedSaveAddsTheDefaultExtensionAndFillsTheRecord) {
  testing_support::TempDir dir;
  platform::FakeFileDialogs dialogs;
  // The answers are used in order, one per dialog call.
  dialogs.Answer(dir.path() + "/level");
  dialogs.Answer(dir.path() + "/scene.bg");
  DialogRecord r(dir.path(), OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);

  ASSERT_TRUE(GetSaveFileNameA(&r.record));
  // "level" has no extension, so the default "lua" is appended after a dot.
  std::string expected = dir.path() + "/level.lua";
  EXPECT_EQ(std::string(r.file), expected);
  EXPECT_EQ(std::string(r.title), "level.lua");
  // nFileOffset is the index just past the folder's slash; nFileExtension is the index just past
  // the dot, which is 3 from the end for "lua".
  EXPECT_EQ(r.record.nFileOffset, dir.path().size() + 1);
  EXPECT_EQ(r.record.nFileExtension, expected.size() - 3);

  // A name with an extension keeps it.
  ASSERT_TRUE(GetSaveFileNameA(&r.record));
  EXPECT_EQ(std::string(r.file), dir.path() + "/scene.bg");

  // One request is recorded per call; the first one belongs to the save of "level".
  ASSERT_EQ(dialogs.requests().size(), 2u);
  const platform::FileDialogRequest& request = dialogs.requests()[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "Save Level");
  EXPECT_EQ(request.initialFolder, dir.path());
  EXPECT_EQ(request.defaultExtension, "lua");
  EXPECT_EQ(request.flags, OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
  // The trailing ';' of a pattern list adds no empty pattern.
  ASSERT_EQ(request.filters.size(), 4u);
  EXPECT_EQ(request.filters[2].name, "Particles");
  EXPECT_EQ(request.filters[2].patterns, std::vector<std::string>{"*.p2d"});
  EXPECT_EQ(request.filters[3].patterns, (std::vector<std::string>{"*.dds", "*.png", "*.jpg"}));
}

TEST(FileDialogTest, OpenKeepsTheChosenNameAsItIs) {
  testing_support::TempDir dir;
  // The name holds a space, ';', $( ), a quote and a backtick, and the file is written so that
  // OFN_FILEMUSTEXIST is met.
  std::string odd = dir.Write("a b;$(touch x)'`", "x");
  platform::FakeFileDialogs dialogs;
  dialogs.Answer(odd);
  DialogRecord r(dir.path(), OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
  ASSERT_TRUE(GetOpenFileNameA(&r.record));
  EXPECT_EQ(std::string(r.file), odd);  // no extension added on open
  EXPECT_FALSE(dialogs.requests()[0].save);
}

TEST(FileDialogTest, RefusedAnswersLeaveNoPath) {
  testing_support::TempDir dir;
  struct Case {
    const char* what;
    std::optional<std::string> answer;
    DWORD flags;
  };
  // Each answer must be refused with the file buffer left empty. A path ending in '/' names no
  // file, and the "too long" path overflows the 256-byte buffer.
  const std::vector<Case> cases = {
      {"cancelled", std::nullopt, OFN_PATHMUSTEXIST},
      {"empty", std::string(), OFN_PATHMUSTEXIST},
      {"a folder", dir.path() + "/", OFN_PATHMUSTEXIST},
      {"missing folder", dir.path() + "/nope/level.lua", OFN_PATHMUSTEXIST},
      {"missing file", dir.path() + "/absent.lua", OFN_FILEMUSTEXIST},
      {"too long", dir.path() + "/" + std::string(300, 'n') + ".lua", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fake per case holds only that case's answer or cancel.
    platform::FakeFileDialogs dialogs;
    if (c.answer) {
      dialogs.Answer(*c.answer);
    } else {
      dialogs.Cancel();
    }
    DialogRecord r(dir.path(), c.flags);
    EXPECT_FALSE(GetOpenFileNameA(&r.record));
    EXPECT_STREQ(r.file, "");
  }

  // A record of an unknown size or without a file buffer is refused before any dialog.
  platform::FakeFileDialogs dialogs;
  DialogRecord badSize(dir.path());
  // 12 matches no known record size.
  badSize.record.lStructSize = 12;
  EXPECT_FALSE(GetSaveFileNameA(&badSize.record));
  DialogRecord noBuffer(dir.path());
  noBuffer.record.lpstrFile = nullptr;
  EXPECT_FALSE(GetSaveFileNameA(&noBuffer.record));
  EXPECT_FALSE(GetSaveFileNameA(nullptr));
  EXPECT_TRUE(dialogs.requests().empty());
}

// The title's quotes and shell characters stay inside one argument. A '|' in a filter name becomes
// '/', since " | " separates the name from the patterns. "*.*" becomes "*", a filter with no
// patterns is dropped, and "--help" is joined to the folder so it cannot act as an option.
TEST(FileDialogTest, ZenityArgumentsCarryEachValueAsOneArgument) {
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Save \"it\"; $(rm -rf ~) `x`";
  request.initialFolder = "/data/my levels";
  request.initialName = "--help";
  request.flags = OFN_OVERWRITEPROMPT;
  request.filters = {
      {"All Files (*.*)", {"*.*"}}, {"Lua | scripts", {"*.lua", "*.luac"}}, {"Nothing", {}}};
  const std::vector<std::string> expected = {
      "zenity",
      "--file-selection",
      "--title=Save \"it\"; $(rm -rf ~) `x`",
      "--save",
      "--confirm-overwrite",
      "--filename=/data/my levels/--help",
      "--file-filter=All Files (*.*) | *",
      "--file-filter=Lua / scripts | *.lua *.luac",
  };
  EXPECT_EQ(platform::BuildZenityFileArguments(request), expected);

  // Open without a folder starts in the working folder.
  platform::FileDialogRequest open;
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  const std::vector<std::string> openExpected = {"zenity", "--file-selection",
                                                 std::string("--filename=") + cwd + "/"};
  EXPECT_EQ(platform::BuildZenityFileArguments(open), openExpected);
}

// Runs the real dialog path against a stand-in zenity found first on PATH.
class ZenityProcessTest : public ::testing::Test {
 protected:
  // Four variables are saved, and the temp folder is put before PATH, or before /usr/bin when PATH
  // is unset. DISPLAY is set so that a display is seen, and SDL_VIDEODRIVER and WAYLAND_DISPLAY
  // are removed.
  void SetUp() override {
    for (const char* name : {"PATH", "DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    std::string path = dir_.path() + ":" + (saved_[0].second ? *saved_[0].second : "/usr/bin");
    setenv("PATH", path.c_str(), 1);
    setenv("DISPLAY", ":99", 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    // The real dialog path, whatever stand-in the test program installed.
    previous_ = platform::SetFileDialogHandler(nullptr);
  }
  // The handler is restored first, then each variable is put back or unset to match what SetUp
  // found.
  void TearDown() override {
    platform::SetFileDialogHandler(std::move(previous_));
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void InstallZenity(const std::string& body) {
    // The shebang line is prepended, and mode 0755 lets the PATH lookup run the script.
    std::string file = dir_.Write("zenity", "#!/bin/sh\n" + body);
    ASSERT_EQ(chmod(file.c_str(), 0755), 0);
  }

  testing_support::TempDir dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  platform::FileDialogHandler previous_;
};

TEST_F(ZenityProcessTest, ArgumentsArriveUnchangedAndTheAnswerIsTheChosenPath) {
  InstallZenity(
      "d=$(dirname \"$0\")\n"
      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args.txt\"\n"
      "printf '%s\\n' \"$d/new level\"\n");
  std::string title = "Save $(touch pwned); `touch pwned2`";
  DialogRecord r(dir_.path(), OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
  r.record.lpstrTitle = title.c_str();
  ASSERT_TRUE(GetSaveFileNameA(&r.record));
  // The printed path has no extension, so ".lua" is added just as on the fake path.
  EXPECT_EQ(std::string(r.file), dir_.path() + "/new level.lua");
  std::string args = testing_support::TempDir::Read(dir_.File("args.txt"));
  EXPECT_NE(args.find("--title=" + title + "\n"), std::string::npos) << args;
  EXPECT_NE(args.find("--file-filter=Particles | *.p2d\n"), std::string::npos) << args;
  struct stat info;
  EXPECT_NE(stat(dir_.File("pwned").c_str(), &info), 0);
  EXPECT_NE(stat("pwned", &info), 0);
}

TEST_F(ZenityProcessTest, CancelAndMissingProgramGiveNoPath) {
  // An exit status of 1 from the program counts as a cancel.
  InstallZenity("exit 1\n");
  DialogRecord r(dir_.path());
  EXPECT_FALSE(GetOpenFileNameA(&r.record));
  EXPECT_STREQ(r.file, "");

  // No program and no terminal to type a path on: cancelled.
  setenv("PATH", "/nonexistent-folder", 1);
  const int savedIn = dup(STDIN_FILENO);
  const int nullIn = open("/dev/null", O_RDONLY);
  ASSERT_GE(nullIn, 0);
  dup2(nullIn, STDIN_FILENO);
  close(nullIn);
  EXPECT_FALSE(GetOpenFileNameA(&r.record));
  dup2(savedIn, STDIN_FILENO);
  close(savedIn);

  // Without a display no program runs at all.
  InstallZenity("touch \"$(dirname \"$0\")/ran\"\n");
  setenv("PATH", dir_.path().c_str(), 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(GetOpenFileNameA(&r.record));
  struct stat info;
  EXPECT_NE(stat(dir_.File("ran").c_str(), &info), 0);
}

// Without a dialog program the path is typed on the terminal.
TEST(FileDialogTest, ATypedPathIsTakenFromTheInitialFolder) {
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Save level File";
  request.initialFolder = "levels";
  request.filters.push_back({"Levels", {"*.lua"}});
  struct Case {
    std::string typed;
    std::optional<std::string> path;
  };
  // A relative typed path is joined to the initial folder, an absolute one is kept, and a CR LF
  // ending is stripped. A blank line or end of input gives no path, and $( ) is kept as literal
  // text.
  const Case cases[] = {
      {"two.lua\n", "levels/two.lua"},
      {"/tmp/x.lua\r\n", "/tmp/x.lua"},
      {"\n", std::nullopt},
      {"", std::nullopt},
      {"sub dir/$(name).lua", "levels/sub dir/$(name).lua"},
  };
  for (const Case& c : cases) {
    // The typed text is fed from a temp file, and the prompt is captured in a memory stream whose
    // buffer stays valid after fclose until it is freed.
    FILE* in = tmpfile();
    char* shown = nullptr;
    size_t shownSize = 0;
    FILE* out = open_memstream(&shown, &shownSize);
    ASSERT_TRUE(in && out);
    fputs(c.typed.c_str(), in);
    rewind(in);
    std::optional<std::string> got = platform::AskFileDialogPath(request, in, out);
    fclose(in);
    fclose(out);
    EXPECT_EQ(got, c.path) << c.typed;
    // The prompt shows the title followed by the mode and the filter's patterns.
    EXPECT_NE(std::string(shown).find("Save level File (save: *.lua)"), std::string::npos)
        << shown;
    free(shown);
  }
}

}  // namespace
