/*
 * Checks that the Win32 handler returns one icon for both window sizes, 32 by 32, with a clear
 * top-left corner and an opaque pixel in the glass.
 */
#include "game/cuc_main.h"

#include <gtest/gtest.h>

#include "platform/win32/icon.h"

namespace {

TEST(CucWin32HandlerTest, BothWindowIconsAreTheProgramsLantern) {
  CucWin32Handler handler;
  HICON icon = handler.GetIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(handler.GetSmallIcon(), icon);
  const platform::IconPixels picture = platform::IconPicture(icon);
  EXPECT_EQ(picture.width, 32);
  EXPECT_EQ(picture.height, 32);
  // The glass glows; the corners are clear.
  ASSERT_NE(picture.rgba, nullptr);
  EXPECT_EQ(picture.rgba[3], 0);
  // This is the alpha byte of the pixel at row 17, column 12, with four bytes per pixel and 32
  // pixels per row.
  EXPECT_EQ(picture.rgba[(17 * 32 + 12) * 4 + 3], 255);
}

}  // namespace
