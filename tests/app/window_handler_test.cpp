#include "app/window_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "doubles/fake_display.h"
#include "support/temp_dir.h"

namespace {

class WindowHandlerTest : public ::testing::Test {
 protected:
  WindowHandlerTest() { previous_ = platform::UseFakeDisplay(&display_); }
  ~WindowHandlerTest() override { platform::SetDisplaySource(previous_); }

  platform::FakeDisplay display_;
  platform::DisplaySource* previous_ = nullptr;
  testing_support::DebugCapture log_;
};

TEST_F(WindowHandlerTest, KeepsTheDesktopModeItRead) {
  display_.desktop = DEVMODEA{sizeof(DEVMODEA), 0, 16, 1920, 1080, 60};
  WindowHandlerWin32 handler(1024, 768);
  EXPECT_EQ(handler.desktopWidth, 1920u);
  EXPECT_EQ(handler.desktopHeight, 1080u);
  EXPECT_EQ(handler.desktopBits, 16u);
  EXPECT_TRUE(handler.desktopWide);
}

TEST_F(WindowHandlerTest, UnreadableDesktopIsTakenAsTheGameAreaAt32Bits) {
  display_.desktop_unreadable = true;
  WindowHandlerWin32 handler(1024, 768);
  EXPECT_EQ(handler.desktopWidth, 1024u);
  EXPECT_EQ(handler.desktopHeight, 768u);
  EXPECT_EQ(handler.desktopBits, 32u);
  EXPECT_FALSE(handler.desktopWide);
  EXPECT_NE(log_.text().find("Unable to read the desktop mode"), std::string::npos) << log_.text();

  // A restore asks for that size rather than an empty mode.
  display_.desktop_unreadable = false;
  display_.desktop = DEVMODEA{sizeof(DEVMODEA), 0, 32, 800, 600, 60};
  handler.RestoreDesktopResolution();
  ASSERT_EQ(display_.changes.size(), 1u);
  EXPECT_EQ(display_.changes[0].dmPelsWidth, 1024u);
  EXPECT_EQ(display_.changes[0].dmPelsHeight, 768u);
}

}  // namespace
