#include "app/window_handler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/game_app.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "doubles/fake_display.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/display.h"
#include "platform/win32/display_connection.h"
#include "platform/win32/message_box.h"
#include "platform/win32/window.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"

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
  handler.RestoreDesktopMode();
  ASSERT_EQ(display_.changes.size(), 1u);
  EXPECT_EQ(display_.changes[0].dmPelsWidth, 1024u);
  EXPECT_EQ(display_.changes[0].dmPelsHeight, 768u);
}

TEST_F(WindowHandlerTest, TheLastErrorShowsTheSystemsText) {
  WindowHandlerWin32 handler(1024, 768);
  std::string text;
  std::string caption;
  platform::MessageBoxHandler previous =
      platform::SetMessageBoxHandler([&](const std::string& t, const std::string& c, uint32_t) {
        text = t;
        caption = c;
        return IDOK;
      });
  SetLastError(1407);
  handler.ReportLastError();
  EXPECT_EQ(text, "Cannot find window class.");
  EXPECT_EQ(caption, "Windows Error: 1407");
  EXPECT_NE(log_.text().find("Windows Error: 1407"), std::string::npos) << log_.text();

  // A number the system has no text for shows and logs nothing.
  text.clear();
  SetLastError(4242);
  handler.ReportLastError();
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(log_.text().find("Windows Error: 4242"), std::string::npos);
  platform::SetMessageBoxHandler(previous);
  SetLastError(0);
}

std::string g_window_handler_log;

bool KeepWindowHandlerLogLine(const char* line) {
  g_window_handler_log += line;
  return true;
}

// A window that cannot be made for want of a display: the log's file gets the failure as a
// failure, the terminal none of the log's lines (the program's entry says why in one plain
// line), and no box tries to show; the terminal gets the log's failures again afterwards.
TEST_F(WindowHandlerTest, NoDisplayLogsTheFailureToTheFileOnly) {
  Log& log = Log::Instance();
  log.lineCallback = &KeepWindowHandlerLogLine;
  for (int level : {MSG_FATAL, MSG_WARNING}) log.outputMask[level] |= LOG_OUT_CALLBACK;
  g_window_handler_log.clear();
  bool boxed = false;
  platform::MessageBoxHandler previous =
      platform::SetMessageBoxHandler([&](const std::string&, const std::string&, uint32_t) {
        boxed = true;
        return IDOK;
      });
  platform::RecordNoDisplay("DISPLAY is not set");
  WindowHandlerWin32 handler(1024, 768);
  EXPECT_FALSE(handler.CreateGameWindow("no display", false));
  platform::RecordNoDisplay(std::string());
  platform::SetMessageBoxHandler(previous);
  EXPECT_NE(g_window_handler_log.find("No display to show the window on: DISPLAY is not set"),
            std::string::npos)
      << g_window_handler_log;
  EXPECT_NE(g_window_handler_log.find("Unable to create window!  [MSG_FATAL]"), std::string::npos)
      << g_window_handler_log;
  EXPECT_FALSE(boxed);
  EXPECT_EQ(log_.text().find("Unable to create window!"), std::string::npos) << log_.text();
  EXPECT_EQ(log_.text().find("No display to show"), std::string::npos) << log_.text();
  VLOG(MSG_FATAL, "after the window");
  EXPECT_NE(log_.text().find("after the window"), std::string::npos) << log_.text();
}

}  // namespace

namespace {

// A headless game window over the fake desktop, fed synthetic messages.
class WindowProcTest : public WindowHandlerTest {
 protected:
  void SetUp() override {
    display_.desktop = DEVMODEA{sizeof(DEVMODEA), 0, 32, 1280, 1024, 60};
    handler = std::make_unique<WindowHandlerWin32>(1024, 768);
    ASSERT_TRUE(handler->CreateGameWindow("window proc test", true));
    keyboard.ClearKeys();
    mouse.Reset();
  }
  void TearDown() override {
    handler.reset();
    keyboard.ClearKeys();
    mouse.Reset();
    ScreenOffset = savedOffset;
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return handler->WindowProc(handler->window, message, wParam, lParam);
  }
  void Activate() { Send(WM_ACTIVATE, WA_ACTIVE); }
  void MoveTo(int x, int y) { Send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

  std::unique_ptr<WindowHandlerWin32> handler;
  input::KeyboardDevice& keyboard = input::KeyboardDevice::Instance();
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  ScreenOffsetValues savedOffset = ScreenOffset;
};

// Counts enter and leave notices.
class Crossings : public input::MouseListener {
 public:
  void OnEnterWindow(const Vec2&) override { ++enters; }
  void OnLeaveWindow(const Vec2&) override { ++leaves; }
  int enters = 0;
  int leaves = 0;
};

TEST_F(WindowProcTest, KeysCountOnlyOnceTheWindowWasActivated) {
  Send(WM_KEYDOWN, 'A');
  EXPECT_FALSE(keyboard.IsKeyDown('A'));
  EXPECT_FALSE(handler->active);
  Activate();
  EXPECT_TRUE(handler->active);
  Send(WM_KEYDOWN, 'A');
  EXPECT_TRUE(keyboard.IsKeyDown('A'));
  Send(WM_KEYUP, 'A');
  EXPECT_FALSE(keyboard.IsKeyDown('A'));
  Send(WM_ACTIVATE, WA_INACTIVE);
  EXPECT_FALSE(handler->active);
  EXPECT_TRUE(log_.text().find("LOST FOCUS") != std::string::npos);
  Send(WM_KEYDOWN, 'B');
  EXPECT_FALSE(keyboard.IsKeyDown('B'));
}

TEST_F(WindowProcTest, AltAloneIsSwallowedF10AndCtrlAltKeysArrive) {
  Activate();
  EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_MENU, KF_ALTDOWN_BIT), 0);
  EXPECT_FALSE(keyboard.IsKeyDown(VK_MENU));
  EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_F10), 0);
  EXPECT_TRUE(keyboard.IsKeyDown(VK_F10));
  Send(WM_SYSKEYUP, VK_F10);
  EXPECT_FALSE(keyboard.IsKeyDown(VK_F10));
  // Ctrl+Alt combinations come as ordinary key messages with the Alt bit.
  Send(WM_KEYDOWN, 'Q', KF_ALTDOWN_BIT);
  EXPECT_TRUE(keyboard.IsKeyDown('Q'));
  // Other Alt combinations get the default handling.
  Send(WM_SYSKEYDOWN, 'X', KF_ALTDOWN_BIT);
  EXPECT_FALSE(keyboard.IsKeyDown('X'));
}

TEST_F(WindowProcTest, LetterBoxBarsMapOutsideTheGameAreaWithOneNoticePerCrossing) {
  Crossings crossings;
  handler->currentWidth = 1024;
  ScreenOffset.x = 128;  // bars of 128 pixels left and right
  MoveTo(512, 384);
  EXPECT_NEAR(mouse.position.x, 0.5f, 1e-5f);
  EXPECT_NEAR(mouse.position.y, 0.5f, 1e-5f);
  EXPECT_TRUE(handler->mouseInside);
  MoveTo(64, 384);  // on the left bar
  EXPECT_EQ(mouse.position.x, 0.0f);
  EXPECT_FALSE(handler->mouseInside);
  MoveTo(32, 384);
  EXPECT_EQ(crossings.leaves, 1);
  MoveTo(256, 384);
  MoveTo(300, 384);
  EXPECT_EQ(crossings.enters, 1);
  EXPECT_NEAR(mouse.position.x, (300.0f / 1024.0f - 0.125f) / 0.75f, 1e-5f);
  // The frame, or out of the window: one leave, however many messages.
  Send(WM_NCMOUSEMOVE);
  Send(WM_MOUSELEAVE);
  EXPECT_EQ(crossings.leaves, 2);
}

// Where each press and release lands, in the order they came.
class Clicks : public input::MouseListener {
 public:
  void OnButtonDown(const input::ButtonRecord& b, const Vec2& at) override { Note("down", b, at); }
  void OnButtonUp(const input::ButtonRecord& b, const Vec2& at) override { Note("up", b, at); }
  std::vector<std::string> heard;

 private:
  void Note(const char* what, const input::ButtonRecord& b, const Vec2& at) {
    heard.push_back(std::string(what) + std::to_string(b.button) + "@" +
                    std::to_string(static_cast<int>(at.x * 100.0f + 0.5f)) + "," +
                    std::to_string(static_cast<int>(at.y * 100.0f + 0.5f)));
  }
};

// A button lands at the point its message carries, moved there or not (a touchpad's tap sends
// no move first), and every release pairs with a press: a second release of one press, or one
// whose press came before the window (the click that gave it the focus), is nobody's.
TEST_F(WindowProcTest, EveryButtonLandsWhereItCameAndEveryReleaseHasItsPress) {
  Clicks clicks;
  Activate();
  MoveTo(102, 77);
  Send(WM_LBUTTONUP, 0, MAKELPARAM(102, 77));
  Send(WM_LBUTTONDOWN, 0, MAKELPARAM(512, 384));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(768, 192));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(768, 192));
  Send(WM_RBUTTONDOWN, 0, MAKELPARAM(768, 192));
  Send(WM_RBUTTONUP, 0, MAKELPARAM(768, 192));
  EXPECT_EQ(clicks.heard, (std::vector<std::string>{"down0@50,50", "up0@75,25", "down1@75,25",
                                                    "up1@75,25"}));
  EXPECT_EQ(handler->mousePixelX, 768);
}

TEST(ClientToGameAreaTest, MapsThroughThePresentedBackBufferAndTheBars) {
  struct Case {
    const char* what;
    int clientW, clientH, backW, backH, offX, offY, x, y;
    float gx, gy;
  };
  const Case cases[] = {
      {"window of the game's size", 1024, 768, 1024, 768, 0, 0, 512, 706, 0.5f, 706.0f / 768},
      {"bottom-right pixel", 1024, 768, 1024, 768, 0, 0, 1023, 767, 1023.0f / 1024, 767.0f / 768},
      // A 1280 x 1024 screen shows the 4:3 back buffer 1280 x 960 with bars above and below.
      {"covering a taller screen", 1280, 1024, 1024, 768, 0, 0, 640, 512, 0.5f, 0.5f},
      {"on the top bar", 1280, 1024, 1024, 768, 0, 0, 640, 16, 0.5f, -16.0f / 960},
      {"bottom of the picture", 1280, 1024, 1024, 768, 0, 0, 1280, 992, 1.0f, 1.0f},
      // A wide back buffer with the game between its own bars, shown unscaled.
      {"bars in the back buffer", 1280, 768, 1280, 768, 128, 0, 1152, 384, 1.0f, 0.5f},
      {"left bar", 1280, 768, 1280, 768, 128, 0, 64, 384, -0.0625f, 0.5f},
      {"both at once, scaled", 1920, 1200, 1280, 768, 128, 0, 960, 600, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    const Vec2 at =
        ClientToGameArea(c.clientW, c.clientH, c.backW, c.backH, c.offX, c.offY, c.x, c.y);
    EXPECT_NEAR(at.x, c.gx, 1e-4f) << c.what;
    EXPECT_NEAR(at.y, c.gy, 1e-4f) << c.what;
  }
}

TEST_F(WindowProcTest, AFullScreenWindowSmallerThanTheScreenMapsItsOwnPixels) {
  // Full screen asked for on a 1280 x 1024 desktop that could not switch: the window keeps
  // its 1024 x 768 client area, into which the game is drawn whole.
  handler->fullScreen = true;
  MoveTo(512, 706);
  EXPECT_NEAR(mouse.position.x, 0.5f, 1e-5f);
  EXPECT_NEAR(mouse.position.y, 706.0f / 768.0f, 1e-5f);
  EXPECT_TRUE(handler->mouseInside);
  MoveTo(1020, 760);
  EXPECT_TRUE(handler->mouseInside) << "the lower right corner is inside the game";
}

TEST_F(WindowProcTest, MonitorPowerDownIsAFocusLossUntilTheNextInput) {
  Activate();
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
  Send(WM_SYSCOMMAND, SC_MONITORPOWER);
  EXPECT_FALSE(handler->active);
  EXPECT_TRUE(handler->suspendedByPower);
  EXPECT_TRUE(log_.text().find("SCREENSAVER\\SLEEP STARTS. LOST_FOCUS") != std::string::npos);
  MoveTo(10, 10);
  EXPECT_TRUE(handler->active);
  EXPECT_FALSE(handler->suspendedByPower);
  // Full screen: the monitor is kept on and nothing changes.
  handler->fullScreen = true;
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_MONITORPOWER), 0);
  EXPECT_TRUE(handler->active);
  handler->fullScreen = false;
}

// Records the focus changes and quit questions the window handler hands up.
class FocusApp : public GameApp {
 public:
  FocusApp() : GameApp(nullptr) {}
  std::string GetSaveFileName() override { return "unused.rms"; }
  void OnWindowFocus(bool gained) override { focus.push_back(gained); }
  bool AskQuitQuestion() override {
    ++questions;
    return questionShown;
  }

  std::vector<bool> focus;
  int questions = 0;
  bool questionShown = true;
};

TEST_F(WindowProcTest, FocusChangesReachTheApplicationAndTheCloseBoxQuits) {
  FocusApp app;
  Activate();
  Send(WM_ACTIVATE, WA_ACTIVE | (1 << 16));  // minimised: a loss
  EXPECT_EQ(app.focus, (std::vector<bool>{true, false}));

  EXPECT_EQ(WindowHandler::Instance(), handler.get());
  EXPECT_EQ(Send(WM_CLOSE), 0);
  EXPECT_EQ(app.questions, 0) << "only a handler that confirms quitting asks";
  EXPECT_TRUE(handler->quit);
  EXPECT_EQ(WindowHandler::Instance(), nullptr);  // later messages get default handling
}

// A handler that asks before it quits.
class ConfirmingHandler : public WindowHandlerWin32 {
 public:
  ConfirmingHandler() : WindowHandlerWin32(1024, 768) {}
  bool ConfirmsQuit() override { return true; }
};

TEST_F(WindowProcTest, AConfirmingHandlerAsksAndQuitsAtOnceWhenTheQuestionCannotShow) {
  handler.reset();
  handler = std::make_unique<ConfirmingHandler>();
  ASSERT_TRUE(handler->CreateGameWindow("window proc test", true));
  FocusApp app;
  EXPECT_EQ(Send(WM_CLOSE), 0);
  EXPECT_EQ(app.questions, 1);
  EXPECT_FALSE(handler->quit) << "the question's Yes quits";
  app.questionShown = false;
  EXPECT_EQ(Send(WM_CLOSE), 0);
  EXPECT_EQ(app.questions, 2);
  EXPECT_TRUE(handler->quit);
}

TEST_F(WindowProcTest, ASecondCopyIsRefused) {
  WindowHandlerWin32 second(1024, 768);
  EXPECT_FALSE(second.CreateGameWindow("window proc test", true));
  EXPECT_TRUE(log_.text().find("Already one instance of game running!") != std::string::npos);
}

class LanguageApp : public GameApp {
 public:
  LanguageApp() : GameApp(nullptr) {}
  std::string GetSaveFileName() override { return "unused.rms"; }
};

TEST_F(WindowProcTest, TheSystemLanguageNeedsItsLocalisationFile) {
  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  std::filesystem::create_directories(dir.File("localization"));
  dir.Write("localization/german.bin", "x");
  dir.Write("localization/english.bin", "x");
  LanguageApp app;
  struct Case {
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {{"de_DE.UTF-8", "german"}, {"fr_FR.UTF-8", "english"},
                        {"it_IT.UTF-8", "english"}, {"C", "english"}};
  const char* saved = std::getenv("LANG");
  const std::string savedLang = saved ? saved : "";
  const char* savedAll = std::getenv("LC_ALL");
  const std::string savedAllValue = savedAll ? savedAll : "";
  const char* savedMessages = std::getenv("LC_MESSAGES");
  const std::string savedMessagesValue = savedMessages ? savedMessages : "";
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(handler->GetOSLanguage(), c.expected);
  }
  if (saved) setenv("LANG", savedLang.c_str(), 1); else unsetenv("LANG");
  if (savedAll) setenv("LC_ALL", savedAllValue.c_str(), 1);
  if (savedMessages) setenv("LC_MESSAGES", savedMessagesValue.c_str(), 1);
}

TEST_F(WindowProcTest, TitlesAreKeptAsUtf8AndMinimiseAndRestoreKeepTheWindowShown) {
  handler->SetTitleW(u"Cuca \u00E9t\u00E9 \u20AC");
  EXPECT_EQ(handler->GetTitle(), "Cuca \xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
  handler->SetTitle("Plain");
  EXPECT_EQ(handler->GetTitle(), "Plain");

  ShowWindow(handler->window, SW_HIDE);
  EXPECT_TRUE(handler->Minimize());
  EXPECT_TRUE(IsIconic(handler->window));
  EXPECT_TRUE(IsWindowVisible(handler->window));  // minimised, not hidden
  ShowWindow(handler->window, SW_HIDE);
  EXPECT_TRUE(handler->Restore());
  EXPECT_TRUE(IsWindowVisible(handler->window));
}

TEST_F(WindowProcTest, ViewRectAndWindowFitting) {
  float x0, y0, x1, y1;
  handler->GetViewRect(&x0, &y0, &x1, &y1, true);  // a 4:3 game area: always the whole screen
  EXPECT_EQ(x0, 0.0f);
  EXPECT_EQ(x1, 1.0f);
  handler->gameAreaWide = true;
  handler->configuredWidth = 1280;
  handler->configuredHeight = 720;
  handler->currentWidth = 1024;
  handler->currentHeight = 768;
  handler->GetViewRect(&x0, &y0, &x1, &y1, true);
  EXPECT_EQ(x0, 0.125f);
  EXPECT_EQ(x1, 0.875f);
  handler->GetViewRect(&x0, &y0, &x1, &y1, false);  // windowed without the flag
  EXPECT_EQ(x0, 0.0f);

  int w = 1280, h = 720;
  EXPECT_FALSE(handler->FitWindowToDesktop(&w, &h, 1920, 1080));  // fits
  const WindowScaleValues savedScale = WindowScale;
  EXPECT_TRUE(handler->FitWindowToDesktop(&w, &h, 1024, 600));
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 600);
  EXPECT_FLOAT_EQ(WindowScale.x, 1.0f);
  w = 1024, h = 768;
  EXPECT_TRUE(handler->FitWindowToDesktop(&w, &h, 800, 500));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 500);
  EXPECT_FALSE(handler->FitWindowToDesktop(&w, &h, 0, 500));
  WindowScale = savedScale;
}

}  // namespace

namespace {

// Counts the focus gains.
class GainCountingApp : public GameApp {
 public:
  GainCountingApp() : GameApp(nullptr) {}
  std::string GetSaveFileName() override { return "unused.rms"; }
  void OnWindowFocus(bool gained) override { gains += gained ? 1 : 0; }
  int gains = 0;
};

TEST(WindowHandlerOnDisplay, AShownWindowIsActivatedAndTakesKeysThroughThePump) {
  if (!platform::StartVideo()) GTEST_SKIP() << "no display";
  input::KeyboardDevice& keyboard = input::KeyboardDevice::Instance();
  WindowHandlerWin32 handler(640, 480);
  ASSERT_TRUE(handler.CreateGameWindow("pump test"));
  ShowWindow(handler.window, SW_SHOW);
  // Without a window manager no focus event may come: the first activation still does.
  GainCountingApp app;
  for (int i = 0; i < 20 && app.gains == 0; ++i) {
    handler.PumpMessages(0.0f);
    Sleep(5);
  }
  ASSERT_GT(app.gains, 0);
  // Windows of other tests on the same display may take the focus away again: a key is
  // tried again after a fresh activation.
  for (int attempt = 0; attempt < 5 && !keyboard.IsKeyDown('K'); ++attempt) {
    if (!handler.active) SendMessageA(handler.window, WM_ACTIVATE, WA_ACTIVE, 0);
    PostMessageA(handler.window, WM_KEYDOWN, 'K', 1);
    handler.PumpMessages(0.0f);
  }
  EXPECT_TRUE(keyboard.IsKeyDown('K'));
  PostMessageA(handler.window, WM_KEYUP, 'K', 1);
  handler.PumpMessages(0.0f);
  EXPECT_FALSE(keyboard.IsKeyDown('K'));
  EXPECT_FALSE(handler.quit);
  PostMessageA(handler.window, WM_CLOSE, 0, 0);
  handler.PumpMessages(0.0f);
  EXPECT_TRUE(handler.quit);
}

}  // namespace
