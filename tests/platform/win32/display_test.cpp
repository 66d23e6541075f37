/*
 * Checks GetVersionExA's record-size rule on its own, then installs a scripted FakeDisplay so that
 * GetSystemMetrics, EnumDisplaySettingsA, ChangeDisplaySettingsA and GetVersionExA answer from the
 * fields a test sets. The fixture swaps the display source in its constructor and puts the earlier
 * one back in its destructor. As a result, every scripted test runs against its own fake, and
 * later tests see whatever source was there before.
 */
#include "platform/win32/display.h"

#include <gtest/gtest.h>

#include <cstring>

#include "doubles/fake_display.h"

namespace {

// Only the exact size of OSVERSIONINFOEXA is accepted; smaller sizes and a size 4 bytes larger are
// both refused.
TEST(DisplayTest, VersionRecordNeedsItsSizeSetFirst) {
  struct Case {
    DWORD size;
    bool accepted;
  };
  const Case cases[] = {
      {0, false},
      {148, false},  // the smaller record without the service-pack fields
      {sizeof(OSVERSIONINFOEXA) + 4, false},
      {sizeof(OSVERSIONINFOEXA), true},
  };
  for (const Case& c : cases) {
    OSVERSIONINFOEXA info;
    // The 0xAB fill makes it visible whether the call wrote anything: a refused record must still
    // read 0xABABABAB in dwMajorVersion.
    std::memset(&info, 0xAB, sizeof(info));
    info.dwOSVersionInfoSize = c.size;
    // The error is cleared first, so that on the accepted path a zero proves the call set no error
    // of its own.
    SetLastError(0);
    EXPECT_EQ(GetVersionExA(&info), c.accepted ? TRUE : FALSE) << c.size;
    // The size field is never rewritten, whether the call accepts or refuses the record.
    EXPECT_EQ(info.dwOSVersionInfoSize, c.size);
    if (c.accepted) {
      EXPECT_EQ(GetLastError(), 0u);
      // An accepted record is overwritten, so no trace of the fill may remain in the version, the
      // service-pack string or the reserved field.
      EXPECT_EQ(info.dwMajorVersion, 0u);
      EXPECT_EQ(info.szCSDVersion[0], 0);
      EXPECT_EQ(info.wReserved, 0);
    } else {
      EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER) << c.size;
      EXPECT_EQ(info.dwMajorVersion, 0xABABABABu) << "a refused record is left alone";
    }
  }
  EXPECT_EQ(GetVersionExA(nullptr), FALSE);
}

class ScriptedDisplayTest : public ::testing::Test {
 protected:
  // UseFakeDisplay hands back the source it replaced; that source is kept so the destructor can
  // restore it.
  ScriptedDisplayTest() { previous_ = platform::UseFakeDisplay(&display_); }
  ~ScriptedDisplayTest() override { platform::SetDisplaySource(previous_); }

  platform::FakeDisplay display_;
  platform::DisplaySource* previous_ = nullptr;
};

// The only scripted mode is 800x600 at 16 bits, so index 0 enumerates and index 1 fails.
TEST_F(ScriptedDisplayTest, DesktopRuleAndChangesFollowTheScript) {
  display_.desktop.dmPelsWidth = 1600;
  display_.desktop.dmPelsHeight = 900;
  display_.modes = {DEVMODEA{sizeof(DEVMODEA), 0, 16, 800, 600, 60}};
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1600);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 900);
  DEVMODEA mode;
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &mode));
  EXPECT_EQ(mode.dmBitsPerPel, 16u);
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 1, &mode));

  // 800x600 at 32 bits differs from the scripted mode in depth alone, so it is a bad mode; the
  // desktop's own 1600x900 succeeds.
  DEVMODEA other{sizeof(DEVMODEA), DM_PELSWIDTH | DM_PELSHEIGHT, 32, 800, 600, 0};
  EXPECT_EQ(ChangeDisplaySettingsA(&other, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
  DEVMODEA same{sizeof(DEVMODEA), DM_PELSWIDTH | DM_PELSHEIGHT, 32, 1600, 900, 0};
  EXPECT_EQ(ChangeDisplaySettingsA(&same, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  // Three entries means the refused change was recorded too, in call order, with the null restore
  // last.
  ASSERT_EQ(display_.changes.size(), 3u);
  EXPECT_EQ(display_.changes[0].dmPelsWidth, 800u);
  EXPECT_EQ(display_.changes[2].dmPelsWidth, 0u);  // the restore
}

TEST_F(ScriptedDisplayTest, UnreadableDesktopFailsEveryCallThatNeedsIt) {
  display_.desktop_unreadable = true;
  DEVMODEA mode;
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &mode));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), display_.caption);  // frames do not need it
  DEVMODEA any{sizeof(DEVMODEA), DM_PELSWIDTH | DM_PELSHEIGHT, 32, 1280, 1024, 0};
  // Changing to a mode fails once the desktop cannot be read, but restoring with a null mode still
  // succeeds.
  EXPECT_EQ(ChangeDisplaySettingsA(&any, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

TEST_F(ScriptedDisplayTest, VersionComesFromTheScriptOnlyForASizedRecord) {
  display_.version.dwMajorVersion = 5;
  display_.version.dwMinorVersion = 1;
  // A zero size in the script must not reach the caller's record.
  display_.version.dwOSVersionInfoSize = 0;  // the record's own size is kept
  OSVERSIONINFOEXA info{};
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_EQ(info.dwOSVersionInfoSize, sizeof(info));
  OSVERSIONINFOEXA unsized{};
  // A zeroed record has size 0, so it is refused and keeps its zero version instead of taking the
  // script's 5.
  EXPECT_FALSE(GetVersionExA(&unsized));
  EXPECT_EQ(unsized.dwMajorVersion, 0u);
}

}  // namespace
