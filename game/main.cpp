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
#include "app/window_handler.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/window.h"
#include "ui/font_manager.h"
#include "ui/sprite_set.h"
#include "ui/swear_filter.h"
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
  for (long frame = 0; frames < 0 || frame < frames; ++frame) {
    if (!platform::PumpWindowEvents()) break;
    clock.Update();
    g->SetBilinearFilter(true);
    g->SetDefaultRenderStates();
    g->Clear(0xFF203040u, 1.0f, 0, true, true, true);
    if (!g->BeginFrame()) {
      Sleep(10);
      continue;
    }
    const float t = clock.totalTime;
    DrawSprite(g, sprite.get(), 448.0f + 200.0f * std::sin(t), 200.0f, 128.0f, 128.0f);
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
    fonts.DrawTextF(Vec2(0.01f, 0.965f), "%.0f frames per second", clock.framesPerSecond);
    fonts.RenderQueuedText();
    if (screenshot && frame == frames - 1) g->RequestScreenshot(screenshot, false);
    g->EndFrame();
    g->Present();
  }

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
