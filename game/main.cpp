// Program entry: finds the save folder, opens the log there, opens the game window with
// its graphics device and draws frames until the window is closed.
#include <cmath>
#include <cstdint>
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

  // Frames until the window is closed (or for VANTOR_FRAMES frames, for a quick check).
  const char* limit = std::getenv("VANTOR_FRAMES");
  const long frames = limit ? std::strtol(limit, nullptr, 10) : -1;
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
    DrawSprite(g, sprite.get(), 448.0f + 200.0f * std::sin(t), 320.0f, 128.0f, 128.0f);
    g->EndFrame();
    g->Present();
  }

  sprite.reset();
  VLOG(MSG_INIT, "Graphics shutdown");
  g->Shutdown();
  DestroyGraphics();
  handler.reset();
  Log::Instance().Close();
  return 0;
}
