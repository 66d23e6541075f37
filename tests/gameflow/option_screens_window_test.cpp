// The option screens and the credits of the demo data in the real window (Xvfb in CI): each
// screen is opened as the program opens it, drawn, saved as a picture in the test's folder and
// checked for the pixels that show it; a check box takes a click through the message pump.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/options_test_app.h"
#include "app/window_handler.h"
#include "core/res_man.h"
#include "gameflow/credit_state.h"
#include "gameflow/game_settings.h"
#include "gameflow/popup_manager.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "graphics/graphics_fixture.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/window.h"
#include "support/archive_builder.h"
#include "support/bmp_shot.h"
#include "support/png_writer.h"
#include "support/temp_dir.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_skin.h"
#include "ui/ui_widget.h"

namespace {

using testing_support::BmpShot;

constexpr int kOptionShotW = 640;
constexpr int kOptionShotH = 480;

// Pixels of the rectangle (fractions of the screen) that pass the test.
int CountOptionPixels(const BmpShot& shot, float x0, float y0, float x1, float y1,
                      const std::function<bool(uint32_t)>& test) {
  int n = 0;
  for (int y = static_cast<int>(y0 * kOptionShotH); y < static_cast<int>(y1 * kOptionShotH); ++y) {
    for (int x = static_cast<int>(x0 * kOptionShotW); x < static_cast<int>(x1 * kOptionShotW);
         ++x) {
      n += test(shot.At(x, y)) ? 1 : 0;
    }
  }
  return n;
}

bool IsParchmentPixel(uint32_t rgb) {
  const uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r > 170 && g > 150 && b > 100 && r > b + 30;
}
bool IsWhitePixel(uint32_t rgb) {
  return (rgb >> 16) > 225 && ((rgb >> 8) & 0xFF) > 225 && (rgb & 0xFF) > 225;
}
bool IsLitPixel(uint32_t rgb) {
  return (rgb >> 16) > 60 || ((rgb >> 8) & 0xFF) > 60 || (rgb & 0xFF) > 60;
}

class OptionScreensWindowTest : public DrawingGlobalsTest {};

TEST_F(OptionScreensWindowTest, TheScreensOfTheDemoAreDrawnAndTakeClicks) {
  if (!platform::StartVideo()) GTEST_SKIP() << "no display";
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.File("save"));
  // The demo's own panels, pictures and texts, read where they lie.
  testing_support::ScopedWorkingFolder cwd(std::string(VANTOR_TEST_DATA) + "/../../data");
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();

  testing_support::OptionsTestApp app;
  GameRMS& rms = app.MakeStore(dir.File("save") + "/");
  rms.GetRecord().musicVolume = 80.0f;
  rms.GetRecord().soundVolume = 3.0f;
  rms.SetLanguage("english");
  WindowHandlerWin32 handler(kOptionShotW, kOptionShotH);
  ASSERT_TRUE(handler.CreateGameWindow("option screens test"));
  ASSERT_TRUE(handler.InitGraphics());
  Graphics* g = Graphics::Instance();
  ASSERT_TRUE(g->CreateDevice(kOptionShotW, kOptionShotH, false, 0));
  FontManager::Instance().AddFont("SmallFont", "Verdana", 0, 16, false, 500, 0);
  ui::LoadSpriteSet("ui_img/sprites.lua");
  ui::UISkin::Instance().Load("ui/skins.skin");

  ui::UIManager& ui = ui::UIManager::Instance();
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  GameSettings settings;
  settings.Init();

  auto settle = [&] {
    for (int i = 0; i < 30; ++i) {
      popups.Tick(0.1f);
      ui.Tick(0.1f);
    }
  };
  // Draws a frame, keeps it as a PNG beside the screenshot, and returns it.
  auto draw = [&](const std::string& name) {
    handler.PumpMessages(0.0f);
    g->RequestScreenshot(dir.File(name), false);
    g->SetDefaultRenderStates();
    g->Clear(0xFF000000, 1.0f, 0, true, true, true);
    EXPECT_TRUE(g->BeginFrame());
    ui.Render();
    g->EndFrame();
    EXPECT_TRUE(g->Present());
    BmpShot shot;
    EXPECT_TRUE(shot.Load(dir.File(name + ".bmp")));
    std::vector<uint32_t> argb;
    for (int y = 0; y < shot.Rows(); ++y) {
      for (int x = 0; x < shot.width; ++x) argb.push_back(0xFF000000u | shot.At(x, y));
    }
    EXPECT_TRUE(
        testing_support::WritePng(dir.File(name + ".png"), shot.width, shot.Rows(), argb.data()));
    return shot;
  };
  auto click = [&](ui::UIWidget* w) {
    ASSERT_NE(w, nullptr);
    const Vec2 at = w->position + w->size * 0.5f;
    const int x = static_cast<int>(at.x * kOptionShotW), y = static_cast<int>(at.y * kOptionShotH);
    PostMessageA(handler.window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageA(handler.window, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    handler.PumpMessages(0.0f);
    input::MouseDevice::Instance().Update(0.016f);
    PostMessageA(handler.window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    handler.PumpMessages(0.0f);
  };

  // Settings: the parchment frame in the middle, black around it.
  settings.OpenSettings(0, nullptr);
  settle();
  BmpShot shot = draw("settings");
  EXPECT_GT(CountOptionPixels(shot, 0.3f, 0.2f, 0.7f, 0.7f, IsParchmentPixel), 30000);
  // The audible music shows a box with a (green) tick, the nearly silent sounds an empty one.
  gameflow::UIPopup* panel = popups.GetPopup("Settings", false);
  ASSERT_NE(panel, nullptr);
  auto tickIn = [&](const char* name) {
    const ui::UIWidget* w = panel->FindWidget(name);
    return CountOptionPixels(shot, w->position.x, w->position.y, w->position.x + w->size.x,
                             w->position.y + w->size.y, [](uint32_t rgb) {
                               const uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                               return g > r + 40 && g > b + 40;
                             });
  };
  EXPECT_GT(tickIn("Music_volume1"), 40);
  EXPECT_EQ(tickIn("Sound_volume1"), 0);
  EXPECT_EQ(CountOptionPixels(shot, 0.0f, 0.0f, 0.2f, 0.1f, IsLitPixel), 0);
  // A click on the hints box goes through the pump to the store.
  click(panel->FindWidget("HintsOn"));
  EXPECT_EQ(rms.GetRecord().hints, 1);
  popups.HidePopup("Settings", gameflow::PopupDoneCallback(), true);
  settle();

  // Language: the running language drawn in white in the first row.
  settings.OnLanguageClicked(0, nullptr);
  settle();
  ui::UIWidget* row = popups.GetPopup("language", false)->FindWidget("language_1");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetText(), "english");
  shot = draw("language");
  EXPECT_GT(CountOptionPixels(shot, row->position.x, row->position.y, row->position.x + row->size.x,
                              row->position.y + row->size.y, IsWhitePixel),
            10);
  settings.OnLanguageOk(0, nullptr);
  settle();

  // Players: none yet, so the create screen; then the list with the new player.
  settings.OpenProfiles();
  settle();
  gameflow::UIPopup* create = popups.GetPopup("CreateProfile", false);
  ASSERT_TRUE(create->IsVisible());
  shot = draw("create_profile");
  EXPECT_GT(CountOptionPixels(shot, 0.32f, 0.32f, 0.68f, 0.6f, IsParchmentPixel), 3000);
  create->FindWidget("NAME")->SetText("Mira");
  click(create->FindWidget("OKWidget"));
  settle();
  ASSERT_EQ(rms.GetRecord().profileCount, 1);
  settings.OpenProfiles();
  settle();
  ui::UIWidget* entry = popups.GetPopup("Profile", false)->FindWidget("ProfileEntry1");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetText(), "Mira");
  shot = draw("profiles");
  EXPECT_GT(CountOptionPixels(shot, entry->position.x, entry->position.y,
                              entry->position.x + entry->size.x, entry->position.y + entry->size.y,
                              IsWhitePixel),
            10);
  settings.OnProfileOk(0, nullptr);
  settle();

  // Credits: white lines rising over black.
  {
    CreditState credits(nullptr);
    ASSERT_TRUE(credits.Enter());
    for (int i = 0; i < 35; ++i) credits.Update(0.1f);
    shot = draw("credits");
    EXPECT_GT(CountOptionPixels(shot, 0.0f, 0.05f, 1.0f, 0.9f, IsWhitePixel), 100);
    credits.Exit();
  }

  popups.Reset();
  ui.Reset();
  FontManager::Instance().Remove("SmallFont");
  g->Shutdown();
  DestroyGraphics();
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
}

}  // namespace
