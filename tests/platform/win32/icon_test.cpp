/*
 * Tests icon loading: system icons by name, and program icons that AddIconResource registers as
 * PNG bytes under a number, which LoadIconA decodes and IconPicture reads back as RGBA pixels.
 * Reloading the same number gives the same handle, and registering new bytes under it gives a new
 * one. A window takes its class's large icon, else its small one.
 */
#include "platform/win32/icon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win32/display.h"
#include "platform/win32/window.h"
#include "support/png_writer.h"
#include "support/temp_dir.h"

namespace {

// This is the error LoadIconA leaves when a resource is missing or cannot be decoded.
constexpr DWORD kResourceTypeNotFound = 1813;

// A width x 1 png whose pixels are `argb`, as the bytes a program would carry.
std::vector<uint8_t> PngBytes(const std::vector<uint32_t>& argb) {
  testing_support::TempDir dir;
  const std::string path = dir.File("icon.png");
  EXPECT_TRUE(testing_support::WritePng(path, static_cast<int>(argb.size()), 1, argb.data()));
  const std::string bytes = testing_support::TempDir::Read(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(IconTest, SystemIconsCarryNoPictureAndUnknownNamesFail) {
  HICON application = LoadIconA(nullptr, IDI_APPLICATION);
  HICON logo = LoadIconA(nullptr, IDI_WINLOGO);
  ASSERT_NE(application, nullptr);
  ASSERT_NE(logo, nullptr);
  EXPECT_NE(application, logo);
  // System icons are real, distinct handles, but they carry no picture, so IconPicture reports
  // width 0.
  EXPECT_EQ(platform::IconPicture(application).width, 0);

  SetLastError(0);
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(104)), nullptr);
  EXPECT_EQ(GetLastError(), kResourceTypeNotFound);
  EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
}

TEST(IconTest, ProgramResourceIsDecodedOnceAndBadOnesFail) {
  HINSTANCE program = GetModuleHandleA(nullptr);
  ASSERT_NE(program, nullptr);
  SetLastError(0);
  // Before anything has been registered, number 104 is not found.
  EXPECT_EQ(LoadIconA(program, MAKEINTRESOURCEA(104)), nullptr);
  EXPECT_EQ(GetLastError(), kResourceTypeNotFound);

  static const uint8_t kNotPng[] = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
  // Bytes that are not a PNG can be registered, but loading them fails with the same error as a
  // missing resource.
  platform::AddIconResource(105, kNotPng, sizeof(kNotPng));
  SetLastError(0);
  EXPECT_EQ(LoadIconA(program, MAKEINTRESOURCEA(105)), nullptr);
  EXPECT_EQ(GetLastError(), kResourceTypeNotFound);

  // ARGB 0xFF102030 becomes the RGBA bytes 10 20 30 FF, and 0x80405060 becomes 40 50 60 80, so the
  // alpha byte moves from first to last.
  const std::vector<uint8_t> png = PngBytes({0xFF102030, 0x80405060});
  platform::AddIconResource(104, png.data(), png.size());
  HICON icon = LoadIconA(program, MAKEINTRESOURCEA(104));
  ASSERT_NE(icon, nullptr);
  // A second load returns the same handle, so the resource is decoded only once.
  EXPECT_EQ(LoadIconA(program, MAKEINTRESOURCEA(104)), icon);
  const platform::IconPixels picture = platform::IconPicture(icon);
  ASSERT_EQ(picture.width, 2);
  ASSERT_EQ(picture.height, 1);
  const uint8_t expected[] = {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80};
  EXPECT_EQ(std::memcmp(picture.rgba, expected, sizeof(expected)), 0);

  // A new picture for the number makes a new icon; the old one stays readable for the
  // window classes that hold it.
  const std::vector<uint8_t> other = PngBytes({0xFFFFFFFF});
  // Registering again under 104 with a one-pixel picture causes the next load to decode anew.
  platform::AddIconResource(104, other.data(), other.size());
  HICON replaced = LoadIconA(program, MAKEINTRESOURCEA(104));
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(platform::IconPicture(replaced).width, 1);
  EXPECT_EQ(platform::IconPicture(icon).width, 2);
}

TEST(IconTest, WindowTakesTheLargeIconElseTheSmallOne) {
  const std::vector<uint8_t> png = PngBytes({0xFF000000});
  platform::AddIconResource(104, png.data(), png.size());
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(104));
  HICON logo = LoadIconA(nullptr, IDI_WINLOGO);
  struct Case {
    const char* className;
    HICON large;
    HICON small;
    HICON shown;
  };
  // Each case registers its own class name, because a class is registered once; the expected icon
  // is the large one when it is set, otherwise the small one, or none.
  const Case cases[] = {{"VantorIconBoth", icon, logo, icon},
                        {"VantorIconSmall", nullptr, logo, logo},
                        {"VantorIconNone", nullptr, nullptr, nullptr}};
  for (const Case& c : cases) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpszClassName = c.className;
    wc.hIcon = c.large;
    wc.hIconSm = c.small;
    ASSERT_NE(RegisterClassExA(&wc), 0) << c.className;
    HWND window = CreateWindowExA(WS_EX_HEADLESS, c.className, "icon", WS_CAPTION, 0, 0, 100, 80,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr) << c.className;
    EXPECT_EQ(platform::WindowIcon(window), c.shown) << c.className;
    DestroyWindow(window);
  }
  platform::ResetWindowMessages();
}

}  // namespace
