#include "app/game_app.h"

#include "core/game_rms.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"

GameApp* g_app = nullptr;

GameApp::GameApp(std::unique_ptr<WindowHandler> handler) : windowHandler_(std::move(handler)) {
  g_app = this;
}

GameApp::~GameApp() {
  SetRMS(nullptr);
  if (g_app == this) g_app = nullptr;
}

std::unique_ptr<GameRMS> GameApp::CreateRMS() {
  return std::make_unique<GameRMS>();
}

void GameApp::SetRMS(std::unique_ptr<GameRMS> rms) {
  if (rms) ConfigureRMS(*rms);
  rms_ = std::move(rms);
  GameRMS::SetInstance(rms_.get());
}

void GameApp::ConfigureRMS(GameRMS& rms) {
  std::string folder;
  if (windowHandler_) folder = windowHandler_->GetSaveFolder();
  rms.SetSaveLocation(folder, GetSaveFileName());
  rms.SetCheatName(GetCheatName());
}

void GameApp::SetCheatName(const std::string& name) {
  cheatName_ = name;
  if (rms_) rms_->SetCheatName(name);
}

bool GameApp::IsCheatMode() const {
  if (!rms_) return true;
  const RMSProfile* profile = rms_->GetCurrentProfile();
  return profile && profile->cheat != 0;
}

bool GameApp::IsGameAreaLetterboxed() const {
  return wideLayout_ && windowHandler_ && !windowHandler_->IsDesktopWide() &&
         windowHandler_->IsGameAreaWide();
}

void GameApp::ComputeLetterbox() {
  if (!windowHandler_) return;
  int32_t x = 0;
  int32_t y = 0;
  ComputeScreenOffset(static_cast<int32_t>(windowHandler_->currentWidth),
                      static_cast<int32_t>(windowHandler_->currentHeight),
                      windowHandler_->GetWindowWidth(), windowHandler_->GetWindowHeight(), &x, &y);
  ScreenOffset.x = x;
  ScreenOffset.y = y;
  if (Graphics* graphics = Graphics::Instance()) graphics->SetViewportOffset(x, y);
}
