#include "app/game_app.h"

#include "app/save_folder.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "platform/win32/message_box.h"

GameApp* g_app = nullptr;

std::string WindowHandler::GetSaveFolder() {
  std::string folder;
  std::string error;
  if (!app::MakeSaveFolder(gameFolder_, &folder, &error)) {
    VLOG(MSG_ERROR, error);
    MessageBoxA(nullptr, error.c_str(), "Save folder", MB_OK | MB_ICONERROR);
  }
  return folder;
}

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
