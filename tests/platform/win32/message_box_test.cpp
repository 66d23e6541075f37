#include "platform/win32/message_box.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "doubles/fake_message_boxes.h"
#include "platform/win32/shell.h"

namespace {

TEST(MessageBoxTest, FakeRecordsAndAnswersFromItsScript) {
  platform::FakeMessageBoxes boxes;
  boxes.Answer(IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Quit?", "Game", MB_YESNO | MB_ICONQUESTION), IDNO);
  // Script used up: the default button answers.
  EXPECT_EQ(MessageBoxA(nullptr, "Quit?", "Game", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Done", nullptr, MB_OK), IDOK);
  ASSERT_EQ(boxes.calls().size(), 3u);
  EXPECT_EQ(boxes.calls()[0].text, "Quit?");
  EXPECT_EQ(boxes.calls()[0].caption, "Game");
  EXPECT_EQ(boxes.calls()[0].flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(boxes.calls()[2].caption, "Error");
}

TEST(MessageBoxTest, FakesNestAndRestore) {
  platform::FakeMessageBoxes outer;
  {
    platform::FakeMessageBoxes inner;
    MessageBoxA(nullptr, "a", "b", MB_OK);
    EXPECT_EQ(inner.calls().size(), 1u);
  }
  MessageBoxA(nullptr, "c", "d", MB_OK);
  EXPECT_EQ(outer.calls().size(), 1u);
  EXPECT_EQ(outer.calls()[0].text, "c");
}

TEST(MessageBoxTest, DefaultButtons) {
  struct Case {
    uint32_t flags;
    int id;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_OK | MB_DEFBUTTON3, IDOK},  // no third button
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DefaultMessageBoxButton(c.flags), c.id);
}

// Restores one environment variable when it goes.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(MessageBoxTest, WithoutADisplayTheRealBoxAnswersAtOnce) {
  EnvGuard display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO | MB_DEFBUTTON2), IDNO);

  // A display but the dummy video driver: still no dialog.
  setenv("DISPLAY", ":99", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDOK);
  platform::SetMessageBoxHandler(previous);
}

void KeepRunning(int) {}

// The child's part, run only in the copy of this program the test below starts: a bare fork
// of a process with other threads (the GL driver's, left by earlier tests) could hang on a
// lock held at the fork, so the child is a program of its own.
constexpr const char* kBoxChildVariable = "VANTOR_BOX_CHILD_FD";

TEST(MessageBoxTest, BoxChildShowsABoxUntilItsButton) {
  const char* fd = std::getenv(kBoxChildVariable);
  if (!fd) GTEST_SKIP() << "run by TerminatingSignalEndsTheProgramWhileABoxIsOpen";
  std::signal(SIGTERM, KeepRunning);
  platform::SetMessageBoxHandler(nullptr);
  const char byte = 1;
  if (write(std::atoi(fd), &byte, 1) != 1) _exit(4);
  MessageBoxA(nullptr, "Waiting for a button", "Saved Game Corrupted", MB_OK);
  _exit(5);  // the box was answered or never shown
}

// A terminating signal while a real box waits for its button ends the program. The game's
// own handler (SDL's) only queues a quit event that no one reads while the box is open; the
// child stands one in. The signal is sent again until the process ends: one that comes
// before the box opens only reaches that handler.
TEST(MessageBoxTest, TerminatingSignalEndsTheProgramWhileABoxIsOpen) {
  if (!platform::HasDesktopSession()) GTEST_SKIP() << "no display";
  if (std::getenv(kBoxChildVariable)) GTEST_SKIP() << "the child's own copy";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    const std::string fd = std::to_string(ready[1]);
    setenv(kBoxChildVariable, fd.c_str(), 1);
    execl("/proc/self/exe", "box_child",
          "--gtest_filter=MessageBoxTest.BoxChildShowsABoxUntilItsButton", nullptr);
    _exit(3);
  }
  close(ready[1]);
  char byte = 0;
  pollfd started{ready[0], POLLIN, 0};
  const bool readable = poll(&started, 1, 60 * 1000) == 1 && read(ready[0], &byte, 1) == 1;
  int status = 0;
  if (!readable) {
    close(ready[0]);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the child did not start";
  }
  usleep(500 * 1000);
  pid_t done = 0;
  for (int i = 0; i < 60 && done == 0; ++i) {
    kill(child, SIGTERM);
    usleep(250 * 1000);
    done = waitpid(child, &status, WNOHANG);
  }
  if (done == 0) {
    close(ready[0]);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the process was still waiting for the box 15 s after SIGTERM";
  }
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  // The box's own process goes too: the pipe's last writer is then closed.
  pollfd ended{ready[0], POLLIN, 0};
  const bool closed = poll(&ended, 1, 5 * 1000) == 1 && read(ready[0], &byte, 1) == 0;
  close(ready[0]);
  EXPECT_TRUE(closed) << "the box stayed open after the program ended";
}

}  // namespace

// A box is as wide as its longest line: lines are broken at spaces, a long path after a
// separator, a word without either anywhere; the text's own breaks stay, and a UTF-8
// character counts once and is never split.
TEST(MessageBoxTest, TextIsWrappedToLinesThatFit) {
  struct Case {
    const char* text;
    size_t chars;
    const char* wrapped;
  };
  const Case cases[] = {
      {"short", 10, "short"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"exactly nine", 7, "exactly\nnine"},
      {"kept:\n/home/player/.local/share/game/save.rms", 16,
       "kept:\n/home/player/\n.local/share/\ngame/save.rms"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},
      {"trailing   ", 8, "trailing"},
      {"a\n\nb", 4, "a\n\nb"},
      {"\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9", 5, "\xc3\xa9t\xc3\xa9\n\xc3\xa9t\xc3\xa9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::WrapMessageBoxText(c.text, c.chars), c.wrapped) << c.text;
  }
  // The game's longest box, the start without data naming a deep folder.
  const std::string nodata =
      "The game's data (config.ini) was not found in /home/someone/games/curio/build-"
      "elsewhere/empty. Start the game from its data folder, or name that folder: cuca --data "
      "FOLDER";
  const std::string wrapped = platform::WrapMessageBoxText(nodata, platform::kMessageBoxLineChars);
  size_t start = 0;
  while (start <= wrapped.size()) {
    size_t end = wrapped.find('\n', start);
    if (end == std::string::npos) end = wrapped.size();
    EXPECT_LE(end - start, platform::kMessageBoxLineChars);
    start = end + 1;
  }
  EXPECT_NE(wrapped.find("cuca --data FOLDER"), std::string::npos) << wrapped;
}
