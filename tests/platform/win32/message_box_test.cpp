#include "platform/win32/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "doubles/fake_message_boxes.h"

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

}  // namespace
