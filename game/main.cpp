// Program entry: finds the save folder, opens the log there, opens the game window with
// its graphics device, loads the fonts, the swear-word list, the interface sprites and
// skins, and draws frames until the window is closed.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/save_folder.h"
#include "app/window_cursor.h"
#include "app/window_handler.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "core/string_util.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/messages.h"
#include "ui/debug_menu.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/sprite_set.h"
#include "ui/swear_filter.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"
#include "ui/ui_draw_queue.h"
#include "ui/ui_screen_border.h"
#include "ui/ui_skin.h"
#include "ui/ui_sprite.h"

namespace {

constexpr uint32_t kGameWidth = 1024;
constexpr uint32_t kGameHeight = 768;

// The demo picture: a file of the data folder when there is one, else a checkerboard made
// here.
std::unique_ptr<Image> MakeSprite(Graphics* g) {
  if (vfs::FileSystem::Instance().Exists("gfx/logo.png")) {
    if (std::unique_ptr<Image> image = g->LoadTexture("gfx/logo.png")) return image;
  }
  std::unique_ptr<DynamicImage> image = g->CreateDynamicImage(64, 64, 32);
  if (!image) return nullptr;
  uint32_t pixels[64 * 64];
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      pixels[y * 64 + x] = ((x / 8 + y / 8) % 2) ? 0xFFE0A030u : 0xFF30407Fu;
    }
  }
  image->Write(pixels);
  return image;
}

void DrawSprite(Graphics* g, Image* sprite, float x, float y, float w, float h) {
  ScreenVertex* v = GetScratchVertices();
  const float xs[6] = {x, x + w, x + w, x, x + w, x};
  const float ys[6] = {y, y, y + h, y, y + h, y + h};
  const float us[6] = {0, 1, 1, 0, 1, 0};
  const float vs[6] = {0, 0, 1, 0, 1, 1};
  for (int i = 0; i < 6; ++i) {
    v[i] = ScreenVertex{xs[i], ys[i], 0.0f, 1.0f, 0xFFFFFFFFu, us[i], vs[i]};
  }
  g->SetTexture(0, sprite);
  g->DrawArray(v, 6, GPT_TRIANGLELIST);
}

// The demo's own input: F1 opens the debug menu; the status line counts clicks and wheel
// steps.
class DemoInput : public input::KeyboardListener, public input::MouseListener {
 public:
  void OnKeyDown(const input::KeyRecord& key) override {
    if (key.code == VK_F1) dd::DebugMenu::Instance().Show();
    lastKey = key.code;
  }
  void OnButtonDown(const input::ButtonRecord& button, const Vec2& at) override {
    if (button.button == 0) grab = at;
    ++clicks;
  }
  void OnWheel(int step, const Vec2&) override { wheel += step; }

  uint32_t lastKey = 0;
  Vec2 grab{-1.0f, -1.0f};
  int clicks = 0;
  int wheel = 0;
};

// The ledger panel's buttons light and douse lanterns; the counter shows how many burn.
int g_litLanterns = 5;

void ShowLitCount(ui::UIWidget* panel) {
  ui::SetTextF(panel ? panel->FindByName("lit_count") : nullptr, "Lanterns lit: %d",
               g_litLanterns);
}

void OnLedgerButton(int32_t, ui::UIWidget* button) {
  if (button->name == "light_button" && g_litLanterns < 5) ++g_litLanterns;
  if (button->name == "douse_button" && g_litLanterns > 0) --g_litLanterns;
  ShowLitCount(button->GetRoot());
}

ui::UIWidget* LoadPanelFile(const std::string& path) {
  vfs::FileData file;
  if (!vfs::FileSystem::Instance().Open(path, file)) {
    VLOG(MSG_ERROR, "Unable to open UI file " << path);
    return nullptr;
  }
  return ui::UIManager::Instance().LoadPanel(file);
}

}  // namespace

int main() {
  std::string folder;
  std::string error;
  if (!app::MakeSaveFolder("CUCA", &folder, &error)) {
    OutputDebugStringA(("Failed to create the save folder: " + error + "\n").c_str());
    return 1;
  }
  const std::string logPath = folder + "cuca.log";
  Log::Instance().Open(logPath.c_str());
  GameClock& clock = GameClock::Instance();
  VLOG(MSG_INIT, "Save folder " << folder);

  auto handler = std::make_unique<WindowHandlerWin32>(kGameWidth, kGameHeight, "CUCA");
  if (!handler->CreateGameWindow("Curio Caravan 2: Lanternfall") || !handler->InitGraphics()) {
    Log::Instance().Close();
    return 1;
  }
  Graphics* g = Graphics::Instance();
  if (!g->CreateDevice(kGameWidth, kGameHeight, false, 0)) {
    DestroyGraphics();
    Log::Instance().Close();
    return 1;
  }
  std::unique_ptr<Image> sprite = MakeSprite(g);

  // Fonts: the shipped faces are registered, the default font made, then the demo's own.
  FontManager& fonts = FontManager::Instance();
  fonts.Init("times new roman", 6, 12, 0);
  SwearFilter::Instance().Load("scripts/swear.lua");
  Font* titleFont = fonts.AddFont("BigFont", "times new roman", 0, 44, true, 700, 0);
  Font* textFont = fonts.AddFont("SmallFont", "Verdana", 0, 18, false, 500, 0);
  Font* digitFont = fonts.AddBitmapFont("Digits", "fonts/digits.lua");
  // The highlight markup (U+00A3) colours the words between its two marks.
  const std::u16string story =
      u"The caravan travels by night. Fourteen \u00A3lanterns\u00A3 swing from its wagons, and "
      u"every town it reaches asks for one of them.\nTyped names pass the word filter:";
  std::string filtered;
  SwearFilter::Instance().Filter("Frunk the blorf", filtered);

  // Interface pictures: the sprite sets, the skins, and the pictures beside the game area
  // on wide displays.
  ui::LoadSpriteSet("ui_img/sprites.lua");
  ui::LoadSpriteSet("ui_img/bordersprites.lua");
  ui::UISkin::Instance().Load("ui/skins.skin");
  auto border = std::make_unique<ui::UIScreenBorder>("border_left", "border_right", "", "");
  g->SetScreenBorder(border.get());

  // A row of flickering lanterns drawn through the draw queue, on a skinned frame.
  constexpr int kLanterns = 5;
  ui::UISprite lanterns[kLanterns];
  for (int i = 0; i < kLanterns; ++i) {
    lanterns[i].SetImage("lantern_anim", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    lanterns[i].looping = true;
    lanterns[i].animationTime = 0.1f * static_cast<float>(i);
  }
  std::unique_ptr<ui::UISkinInstance> frameSkin = ui::CreateSkinInstance("demo_frame");
  const Vec2 framePos(0.2f, 0.62f);
  const Vec2 frameSize = ui::SnapSize(frameSkin.get(), Vec2(0.6f, 0.25f));
  ui::UIDrawQueue queue;

  // Frames until the window is closed (or for VANTOR_FRAMES frames, for a quick check).
  const char* limit = std::getenv("VANTOR_FRAMES");
  const long frames = limit ? std::strtol(limit, nullptr, 10) : -1;
  // VANTOR_SCREENSHOT=<path> saves the last of those frames as <path>.bmp.
  const char* screenshot = std::getenv("VANTOR_SCREENSHOT");
  // The ledger panel with its tooltips; its buttons are native callbacks.
  ui::UIManager& ui = ui::UIManager::Instance();
  LoadPanelFile("ui/tips.ui");
  ui::UIWidget* ledger = LoadPanelFile("ui/demo.ui");
  if (ledger) {
    ui::EventDelegate onButton;
    onButton.BindFunction(&OnLedgerButton);
    for (const char* name : {"light_button", "douse_button"}) {
      if (ui::UIWidget* button = ledger->FindByName(name)) {
        button->SetEventDelegate(ui::kEventLmbClick, onButton);
      }
    }
  }

  DemoInput demoInput;
  dd::DebugMenu::Instance().AddItem("Drop the lantern", "Demo", 1, true,
                                    [](uintptr_t, uintptr_t) {});
  Vec2 lanternAt(448.0f / kGameWidth, 200.0f / kGameHeight);
  input::KeyboardDevice& keyboard = input::KeyboardDevice::Instance();
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  for (long frame = 0; frames < 0 || frame < frames; ++frame) {
    handler->PumpMessages(clock.frameTime);
    if (handler->quit) break;
    handler->SleepIfInactive();
    clock.Update();
    keyboard.Update();
    mouse.Update(clock.frameTime);
    ui.Tick(clock.frameTime);
    // The lantern follows a drag that did not start on the interface.
    if (mouse.buttons[0].down && !ui.IsPointOnActiveUI(demoInput.grab)) {
      lanternAt = mouse.position - Vec2(64.0f / kGameWidth, 64.0f / kGameHeight);
    }
    // The lantern cursor over the lantern, the arrow elsewhere.
    const Vec2 offset = mouse.position - lanternAt;
    const bool overLantern = offset.x >= 0.0f && offset.y >= 0.0f &&
                             offset.x < 128.0f / kGameWidth && offset.y < 128.0f / kGameHeight;
    WindowCursor::Instance().SetCursor(overLantern ? "hand" : "arrow", false);
    WindowCursor::Instance().Update(0);
    g->SetBilinearFilter(true);
    g->SetDefaultRenderStates();
    g->Clear(0xFF203040u, 1.0f, 0, true, true, true);
    if (!g->BeginFrame()) {
      Sleep(10);
      continue;
    }
    const float t = clock.totalTime;
    DrawSprite(g, sprite.get(), lanternAt.x * kGameWidth + 12.0f * std::sin(t * 2.0f),
               lanternAt.y * kGameHeight, 128.0f, 128.0f);
    ui::RenderSkinElement(frameSkin.get(), 0, framePos, frameSize, 0xFFFFFFFFu);
    for (int i = 0; i < kLanterns; ++i) {
      lanterns[i].Animate(clock.frameTime);
      Vec2 size;
      lanterns[i].GetSize(size, 1.0f);
      const float x = framePos.x + frameSize.x * (static_cast<float>(i) + 0.5f) / kLanterns;
      queue.PushAt(&lanterns[i], Vec2(x - size.x * 0.5f, framePos.y + (frameSize.y - size.y) * 0.5f));
    }
    queue.Render(Vec2(0.0f, 0.0f), 1.0f, true);
    if (titleFont) {
      titleFont->DrawText("Curio Caravan 2: Lanternfall", Vec2(0.0f, 0.04f), Vec2(1.0f, 0.1f),
                          Font::kCentre, 0xFFFFE0A0u);
    }
    if (textFont) {
      textFont->DrawTextW(story, Vec2(0.06f, 0.48f), Vec2(0.4f, 0.12f), 0, 0xFFE8E8F0u);
      textFont->DrawText(filtered, Vec2(0.06f, 0.58f), Vec2(0.4f, 0.05f), 0, 0xFFA0E0A0u);
    }
    if (digitFont) {
      // The bar (U+007C) switches to the alternate atlas for the seconds.
      const int seconds = static_cast<int>(t);
      char clockText[32];
      std::snprintf(clockText, sizeof(clockText), "%02d:|%02d", seconds / 60 % 100, seconds % 60);
      digitFont->DrawText(clockText, Vec2(0.0f, 0.5f), Vec2(0.94f, 0.1f), Font::kRight,
                          0xFFFFFFFFu);
    }
    fonts.DrawTextF(Vec2(0.01f, 0.965f),
                    "%.0f frames per second   mouse %.2f, %.2f   clicks %d   wheel %d   key %u   "
                    "F1: debug menu",
                    clock.framesPerSecond, mouse.position.x, mouse.position.y, demoInput.clicks,
                    demoInput.wheel, demoInput.lastKey);
    ui.Render();
    dd::DebugMenu::Instance().Render();
    fonts.RenderQueuedText();
    if (screenshot && frame == frames - 1) g->RequestScreenshot(screenshot, false);
    g->EndFrame();
    g->Present();
  }

  ui.DeleteAllPanels();
  VLOG(MSG_INIT, "UI shutdown");
  fonts.Shutdown();
  VLOG(MSG_INIT, "Font manager shutdown");
  g->SetScreenBorder(nullptr);
  border.reset();
  sprite.reset();
  VLOG(MSG_INIT, "Graphics shutdown");
  g->Shutdown();
  DestroyGraphics();
  handler.reset();
  Log::Instance().Close();
  return 0;
}
