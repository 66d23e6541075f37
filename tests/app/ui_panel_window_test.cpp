// A ".ui" panel in the real window (Xvfb in CI): loaded from a file, drawn, and clicked
// through the window's message pump and the input devices.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/window_handler.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/res_man.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "graphics/graphics_fixture.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/window.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// Counts the clicks that reach the button's delegate; it is cleared just before the first click,
// so only this test's input counts.
int g_clicks = 0;

// Bound to the button's left-click event; it ignores the event code and the widget and only
// counts.
void CountClick(int32_t, ui::UIWidget*) {
  ++g_clicks;
}

class UiPanelWindowTest : public DrawingGlobalsTest {};

TEST_F(UiPanelWindowTest, APanelButtonIsDrawnAndTakesAClickThroughThePump) {
  if (!platform::StartVideo()) GTEST_SKIP() << "no display";
  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  // The resource manager and the surface file types are cleared here and again at the end, so
  // nothing loaded by other tests is reused and nothing from this one is left behind.
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
  // Positions add in screen fractions: the button's corner sits at 0.25 + 0.1 = 0.35 of each side,
  // which the click point below relies on.
  dir.Write("panel.ui", R"(
    Panel = { Name = "clicker", Pos = { 0.25, 0.25 }, Size = { 0.5, 0.5 }, Children = {
      { Name = "button", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.1 }, Text = "Press",
        BlockAll = true },
    } })");

  WindowHandlerWin32 handler(640, 480);
  ASSERT_TRUE(handler.CreateGameWindow("panel test"));
  ASSERT_TRUE(handler.InitGraphics());
  Graphics* g = Graphics::Instance();
  // The device has the window's 640 x 480 size, the size the click point below is worked out
  // against.
  ASSERT_TRUE(g->CreateDevice(640, 480, false, 0));
  FontManager::Instance().AddFont("SmallFont", "Verdana", 0, 16, false, 500, 0);

  ui::UIManager& ui = ui::UIManager::Instance();
  vfs::FileData file;
  ASSERT_TRUE(vfs::FileSystem::Instance().Open("panel.ui", file));
  ui::UIWidget* panel = ui.LoadPanel(file);
  ASSERT_NE(panel, nullptr);
  ui::UIWidget* button = panel->FindByName("button");
  ASSERT_NE(button, nullptr);
  ui::EventDelegate onClick;
  onClick.BindFunction(&CountClick);
  button->SetEventDelegate(ui::kEventLmbClick, onClick);
  g_clicks = 0;

  // Mouse input needs no focus (other test windows on the same display may hold it).
  handler.PumpMessages(0.0f);
  // The screenshot is asked for before the frame is drawn and read only after Present, and the
  // file appears with a ".bmp" ending.
  g->RequestScreenshot(dir.File("shot"), false);
  g->SetDefaultRenderStates();
  g->Clear(0xFF000000, 1.0f, 0, true, true, true);
  ASSERT_TRUE(g->BeginFrame());
  ui.Tick(0.016f);
  ui.Render();
  g->EndFrame();
  EXPECT_TRUE(g->Present());
  const std::string shot = testing_support::TempDir::Read(dir.File("shot.bmp"));
  // 54 bytes is a bitmap's file and info headers together, so a longer file also holds pixels.
  ASSERT_GT(shot.size(), 54u);

  // The button's centre: (0.25 + 0.1 + 0.1, 0.25 + 0.1 + 0.05) of 640 x 480.
  const int x = static_cast<int>(0.45f * 640), y = static_cast<int>(0.4f * 480);
  // x = 0.45 * 640 = 288 and y = 0.4 * 480 = 192.
  PostMessageA(handler.window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  PostMessageA(handler.window, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
  handler.PumpMessages(0.0f);
  // The mouse device is stepped once between the pumped press and the pumped release, so the two
  // are handled in separate updates.
  input::MouseDevice::Instance().Update(0.016f);
  PostMessageA(handler.window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  handler.PumpMessages(0.0f);
  EXPECT_EQ(g_clicks, 1);

  // A click beside the panel reaches no widget.
  PostMessageA(handler.window, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  // The panel starts at 0.25 * 640 = 160 and 0.25 * 480 = 120 pixels, so (10, 10) lies outside it
  // and the count must stay at 1.
  PostMessageA(handler.window, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
  PostMessageA(handler.window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  handler.PumpMessages(0.0f);
  EXPECT_EQ(g_clicks, 1);

  ui.RemovePanel(panel, true);
  FontManager::Instance().Remove("SmallFont");
  g->Shutdown();
  DestroyGraphics();
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
}

}  // namespace
