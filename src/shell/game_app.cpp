/*
 * Runs the game's application shell: the constructor registers it as the services and
 * loading-progress provider for lower layers, and Run drives Init, a Tick loop and Shutdown.
 * LoadConfig settles the save name, the store and the language. Init then brings up graphics, the
 * console, fonts, the loading panel and the camera, and loads resources while LoadingCallback
 * draws the loading screen. Each Tick pumps window messages, runs the game flow and shows pending
 * display prompts. Shutdown tears the subsystems down in a fixed order and clears the
 * registrations.
 */
#include "shell/game_app.h"

#include <cstdlib>
#include <ctime>

#include "app/auto_reload.h"
#include "app/game_script.h"
#include "app/loading_task.h"
#include "audio/audio.h"
#include "background/bg_scene.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "core/profiler.h"
#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "editor/bg_editor.h"
#include "core/string_util.h"
#include "gameflow/achievements.h"
#include "gameflow/credit_state.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_settings.h"
#include "gameflow/popup_manager.h"
#include "gameflow/ui_state.h"
#include "graphics/camera.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"
#include "particles/widget_effect_source.h"
#include "script/write_lua.h"
#include "ui/console.h"
#include "ui/font_manager.h"
#include "ui/sprite_set.h"
#include "ui/swear_filter.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover_kinds.h"
#include "ui/ui_particle_widget.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

// Set by the constructor; the destructor clears it only if it still points to that instance.
GameApp* g_app = nullptr;

namespace {

// The fallback language, and the second localization file always loaded beside the chosen one.
constexpr const char* kAppEnglish = "english";
constexpr uint32_t kAppLoadingClearColor = 0xFFFFFFFFu;

// The main menu's state name is also the target of the credits' return button.
constexpr const char* kMainMenuState = "MainMenu";
constexpr const char* kCreditsState = "credits";

// The prompt of the first frame's display messages: no callback, not instant, kept on top.
void ShowAppPrompt(const char* message) {
  gameflow::UIPopupManager::Instance().ShowPrompt(u"", util::Utf8ToWide(message), u"OK_TXT",
                                                  ui::EventDelegate(), false, true);
}

// A save name becomes part of a file path: no folder parts.
bool IsPlainSaveName(const std::string& name) {
  // Example: "profile1" passes, while "../save", "saves/a" and even "a..b" are rejected.
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

}  // namespace

GameApp::GameApp(std::unique_ptr<WindowHandler> handler, const std::string& logPath)
    : AppBase(std::move(handler), logPath) {
  g_app = this;
  ui::AppServices::Register(&services_);
  // Set before registering, so a loading step can reach the application as soon as it is
  // registered.
  loadingProgress_.app = this;
  ui::LoadingProgress::Register(&loadingProgress_);
}

GameApp::~GameApp() {
  // A loader must not call back into a deleted application.
  if (ui::LoadingProgress::IsRegistered() && ui::LoadingProgress::Get() == &loadingProgress_) {
    ui::LoadingProgress::Register(nullptr);
  }
  settings_.reset();
  SetRMS(nullptr);
  // Cleared only if still registered to this instance, so another instance's registration is left
  // alone.
  if (ui::AppServices::IsRegistered() && ui::AppServices::Get() == &services_) {
    ui::AppServices::Register(nullptr);
  }
  if (g_app == this) g_app = nullptr;
}

// --- What the layers below ask ---------------------------------------------------------------

bool GameAppServices::IsWindowActive() {
  // This service and the ones below only forward to the current window, the task loader, the
  // particle module, the application or the background editor.
  return WindowHandler::IsCurrentActive();
}

bool GameAppServices::GetWindowCursor(Vec2* position) {
  return WindowHandler::GetCurrentCursor(position);
}

void GameAppServices::GetWindowViewRect(float* x0, float* y0, float* x1, float* y1) {
  WindowHandler::GetCurrentViewRect(x0, y0, x1, y1);
}

bool GameAppServices::IsLoadingTaskRunning() {
  return TaskLoader::IsTaskRunning();
}

std::unique_ptr<ui::MoverParticles> GameAppServices::TakeMoverParticles(
    const std::string& particleFile) {
  return part2d::TakeMoverParticles(particleFile);
}

std::unique_ptr<ui::UIWidgetParticles> GameAppServices::LoadWidgetParticles(
    const std::string& particleFile) {
  return part2d::LoadWidgetParticles(particleFile);
}

bool GameAppServices::IsCheatProfile() {
  return app_.IsCheatProfile();
}

std::unique_ptr<background::BGSceneEditor> GameAppServices::OpenBackgroundEditor(
    background::BGScene* scene) {
  return background::OpenBackgroundEditor(scene);
}

void GameApp::OnWindowFocus(bool gained) {
  // Audio reacts before the game flow is told about the focus change.
  audio::PauseOnFocusLoss(gained);
  gameflow::GameFlowManager::OnWindowFocus(gained);
}

bool GameApp::AskQuitQuestion() {
  // True when the question popup was shown; Yes calls OnQuitConfirmed, and No has no callback.
  return gameflow::UIPopupManager::Instance().ShowYesNo(
             u"QUIT_YES_NO", ui::EventDelegate::Make<&GameApp::OnQuitConfirmed>(this),
             ui::EventDelegate(), false, u"YES_TXT", u"NO_TXT", true) != nullptr;
}

void GameApp::OnQuitConfirmed(int32_t, ui::UIWidget*) {
  // A Win32 handler takes its close-request path, as if its window had been closed; any other
  // handler is asked to quit.
  if (auto* handler = dynamic_cast<WindowHandlerWin32*>(windowHandler_.get())) {
    handler->OnCloseRequest(0, 0);
  } else if (windowHandler_) {
    windowHandler_->RequestQuit();
  }
}

void GameApp::OnLanguageChanged() {
  gameflow::GameFlowManager::Instance().OnLanguageChanged();
}

// A window that no longer fits: no callback, not instant, kept on top.
void GameApp::ShowPrompt(const std::string& name, const std::string& message,
                         const std::string& button) {
  gameflow::UIPopupManager::Instance().ShowPrompt(util::Utf8ToWide(name), util::Utf8ToWide(message),
                                                  util::Utf8ToWide(button), ui::EventDelegate(),
                                                  false, true);
}

bool GameApp::Run() {
  if (!Init()) {
    // The device may be missing: no frame, and the store is not written back.
    Shutdown();
    return false;
  }
  // Runs until Tick returns false: not initialized, no handler, or quitting.
  while (Tick()) {
  }
  // Shutdown may save the store again when SaveOnShutdown is true.
  if (rms_) rms_->Save();
  Shutdown();
  return true;
}

// --- Configuration ---------------------------------------------------------------------------

void GameApp::LoadConfig(const std::string& fileName) {
  config_.Load(fileName);
  // Achievements are created only once across repeated LoadConfig calls.
  if (UsesAchievements() && !achievements_) achievements_ = CreateAchievements();

  const std::string saveName = GetConfigString("SaveFile", kDefaultSaveName);
  if (IsPlainSaveName(saveName)) {
    saveName_ = saveName;
  } else {
    VLOG(MSG_WARNING, "SaveFile \"" << saveName << "\" in " << fileName
                                    << " is not a plain file name; using " << kDefaultSaveName);
    saveName_ = kDefaultSaveName;
  }

  // The store is created and loaded only after saveName_ is settled.
  SetRMS(CreateRMS());
  if (rms_) rms_->Load();

  const std::string configured = GetConfigString("Language", "auto");
  // ForceLang is read only when the config file has a state; otherwise it is false.
  const bool force = config_.HasState() && config_.GetTableBool("Config", "ForceLang", false);
  const std::string stored = rms_ ? rms_->GetLanguageText() : std::string();
  std::string language;
  const char* source = "configured";
  // Example: with ForceLang false and a stored "french", the saved language wins; with ForceLang
  // true and Language "auto", the OS language is used, or the default when there is no window
  // handler; otherwise the configured value is used.
  if (!force && !stored.empty()) {
    language = stored;
    source = "saved";
  } else if (util::EqualsNoCase(configured, "auto")) {
    language = windowHandler_ ? windowHandler_->GetOSLanguage() : GetDefaultLanguage();
    source = "system";
  } else {
    language = configured;
  }
  language = CheckedLanguage(language, source);
  if (rms_) rms_->SetLanguage(language);
  // The chosen language's file is loaded first and the English file second.
  LoadLocalization(GetLocalizationPath(language), GetLocalizationPath(kAppEnglish));
}

// --- Start-up --------------------------------------------------------------------------------

bool GameApp::Init() {
  // Stays false until the end, so an Init that stops partway makes every Tick return false.
  initialized_ = false;
  CreateGameScript();
  MountArchive();
  // On failure Run calls Shutdown, and the store is not saved.
  if (!OnStartUp()) return false;
  if (UsesAutoReload()) {
    AutoReload::Instance().SetEnabled(true);
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // The script's ReloadGame runs before InitConsole and before resources load.
  console::Console::Instance().Execute("ReloadGame()");
  InitConsole();
  // While shown, each loading step draws a frame through LoadingCallback during LoadResources.
  SetLoadingScreenShown(true);
  LoadResources();
  if (loadingPanel_) loadingPanel_->SetVisible(false);
  initialized_ = true;
  return true;
}

bool GameApp::OnStartUp() {
  // The config and store come first, so fullScreen_ is known before the graphics are created.
  LoadConfig(kConfigFile);
  if (rms_) fullScreen_ = rms_->GetFullScreen();
  if (!windowHandler_) return false;
  // Graphics are set up only when no instance exists yet.
  if (!Graphics::Instance()) {
    if (!windowHandler_->InitGraphics()) return false;
    if (!SetupDisplay()) return false;
  }
  util::SystemError::Instance().Poll();

  if (rms_) {
    std::string language = rms_->GetLanguageText();
    if (language.empty()) language = kAppEnglish;
    // The language is read again from the store, defaulting to English, and checked before the
    // script sees it.
    language = CheckedLanguage(language, "saved");
    console::Console& con = console::Console::Instance();
    con.Execute("OnStartUp()");
    // The language goes in as an escaped string literal, so it is a value, never code.
    con.Execute("SetupLanguage(\"" + WriteLua::Escape(language) + "\")");
  }
  VLOG(MSG_INIT, "Input initializes");

  ShowSplash();
  // The splash can end in a quit, which stops start-up.
  if (windowHandler_->quit) return false;

  InitFonts();
  const int32_t consoleKey = GetConfigInt("RemapConsole", 0);
  console::Console& con = console::Console::Instance();
  con.Init("scripts/console.lua");
  // A positive RemapConsole replaces the toggle key; zero or a negative value keeps the console's
  // own key.
  if (consoleKey > 0) con.toggleKey = static_cast<uint32_t>(consoleKey);
  con.SetDisabled(false);
  VLOG(MSG_INIT, "Console initialized");
  SwearFilter::Instance().Load("scripts/swear.lua");

  ui::SpriteSet::Instance().Load("ui_img/loadingsprites.lua", true);
  vfs::FileData panelFile;
  // Reset before the attempt, so a failed open leaves both pointers null; every later use checks
  // them.
  loadingPanel_ = nullptr;
  loadingBar_ = nullptr;
  if (vfs::FileSystem::Instance().Open("ui/loading.ui", panelFile)) {
    loadingPanel_ = ui::UIManager::Instance().LoadPanel(panelFile);
  } else {
    VLOG(MSG_ERROR, "Unable to load UI panel ui/loading.ui!");
  }
  if (loadingPanel_) loadingBar_ = loadingPanel_->FindProgress("LoadingProgress");

  // The camera takes its up vector third, before the view values.
  camera_ =
      std::make_unique<camera::FbCamera>(math::Vec3(0, 0, 0), math::Vec3(0, 0, 1),
                                         math::Vec3(0, 1, 0), 60.0f, 1.0f, Vec2(1.0f, 5000.0f));
  camera_->clearColor = 0xFF000000u;
  camera_->LookAt(math::Vec3(0, 20, -20), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0));
  camera_->SetViewArea(30.0f, 1.3333334f, Vec2(5.0f, 4000.0f));

  if (Graphics* graphics = Graphics::Instance()) {
    graphics->Clear(camera_->clearColor, 1.0f, 0, true, true, true);
  }
  return true;
}

void GameApp::BindMenuButtons(gameflow::UIState& menu) {
  // Each menu button fires on the release of the left mouse button.
  menu.SetWidgetCallback("SETTINGS", ui::EventDelegate::Make<&GameApp::OnMenuSettings>(this),
                         ui::kEventLmbRelease);
  menu.SetWidgetCallback("CHANGE_USER", ui::EventDelegate::Make<&GameApp::OnMenuChangeUser>(this),
                         ui::kEventLmbRelease);
  menu.SetWidgetCallback("QUIT_GAME", ui::EventDelegate::Make<&GameApp::OnMenuQuit>(this),
                         ui::kEventLmbRelease);
  menu.SetWidgetCallback("ACHIEVEMENTS",
                         ui::EventDelegate::Make<&GameApp::OnMenuAchievements>(this),
                         ui::kEventLmbRelease);
}

void GameApp::SetupMainMenu() {
  // Settings are created once and outlive repeated SetupMainMenu calls; they are created even when
  // the engine menu is not used.
  if (!settings_) {
    settings_.reset(CreateSettings());
    if (settings_) settings_->Init();
  }
  if (!UsesEngineMainMenu()) return;
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  auto* menu = dynamic_cast<gameflow::UIState*>(flow.Find(kMainMenuState));
  // Registered only when nothing has that name; if a state of another kind holds it, menu stays
  // null and no buttons are bound.
  if (!menu && !flow.Find(kMainMenuState)) {
    menu = dynamic_cast<gameflow::UIState*>(flow.Register(
        kMainMenuState, new gameflow::UIState(camera_.get(), "ui/main_menu.ui", "", "")));
  }
  if (menu) {
    menu->BindPopupButton("HIGHSCORE", "createprofile", gameflow::PopupCallback(),
                          gameflow::PopupCallback());
    BindMenuButtons(*menu);
  }
  auto* credits = dynamic_cast<gameflow::UIState*>(
      flow.Register(kCreditsState, new CreditState(camera_.get())));
  if (credits) {
    // The return button moves to the main menu and calls OnCreditsReturn on the transition.
    credits->BindStateButton("ReturnWidget", kMainMenuState, "",
                             gameflow::TransitionCallback::Make<&GameApp::OnCreditsReturn>(this),
                             gameflow::TransitionCallback());
  }
}

void GameApp::OnCreditsReturn(gameflow::GameTransition*) {
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().ShowPopup(
      "Settings", gameflow::PopupDoneCallback(), false, false);
  // The settings screen is filled only when both the popup and the settings exist.
  if (popup && settings_) settings_->SetupSettingsScreen(popup, false);
}

void GameApp::OnMenuSettings(int32_t eventId, ui::UIWidget* widget) {
  // Each menu handler does nothing when its object was never created.
  if (settings_) settings_->OpenSettings(eventId, widget);
}

void GameApp::OnMenuChangeUser(int32_t, ui::UIWidget*) {
  if (settings_) settings_->OpenProfiles();
}

void GameApp::OnMenuQuit(int32_t, ui::UIWidget*) {
  if (settings_) settings_->AskQuit();
}

void GameApp::OnMenuAchievements(int32_t eventId, ui::UIWidget* widget) {
  if (achievements_) achievements_->ShowList(eventId, widget);
}

GameSettings* GameApp::CreateSettings() {
  return new GameSettings();
}

void GameApp::ShowBuildVersion(int major, int minor) {
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("main_menu");
  ui::UIWidget* version = panel ? panel->FindByName("Version") : nullptr;
  // Example: major 1 and minor 4 give "Build version 1.4"; nothing is set without the panel or the
  // widget.
  if (version) ui::SetTextF(version, "Build version %i.%i", major, minor);
}

// --- Frames ----------------------------------------------------------------------------------

bool GameApp::Tick() {
  WindowHandler* handler = windowHandler_.get();
  if (!initialized_ || !handler) return false;
  // Messages are pumped with the previous frame's time, before the clock is updated.
  handler->PumpMessages(GameClock::Instance().frameTime);
  // Once quit is set, the frame work is skipped, but the sleep and the quit check still run.
  if (!handler->quit) {
    util::Profiler& profiler = util::Profiler::Instance();
    profiler.BeginFrame();
    GameClock::Instance().Update();
    gameflow::GameFlowManager::Instance().Tick();
    // Only one prompt is shown per frame: if both flags are set, the resolution prompt shows now
    // and the portrait prompt on the next Tick.
    if (resolutionTooSmall_) {
      ShowAppPrompt("RESOLUTION_TOO_SMALL_TXT");
      if (rms_) rms_->SetFullScreen(true);
      resolutionTooSmall_ = false;
    } else if (portraitDesktop_) {
      ShowAppPrompt("PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT");
      if (rms_) rms_->SetFullScreen(false);
      portraitDesktop_ = false;
    }
    profiler.EndFrame();
  }
  handler->SleepIfInactive();
  return !IsQuitting();
}

// --- Loading screen --------------------------------------------------------------------------

void GameApp::RunLoadingCallback(void*) {
  ui::CallLoadingCallback();
}

void GameApp::LoadingStep::OnLoadingStep() {
  // Frames are drawn only while the loading screen is marked shown.
  if (shown) GameApp::LoadingCallback(app);
}

void GameApp::SetLoadingScreenShown(bool shown) {
  loadingProgress_.shown = shown;
}

void GameApp::LoadingCallback(void* user) {
  auto* app = static_cast<GameApp*>(user);
  if (!app) return;
  WindowHandler* handler = app->windowHandler_.get();
  Graphics* graphics = Graphics::Instance();
  // A frame is drawn only while the window has the focus.
  if (!graphics || !handler || !handler->active) return;
  graphics->SetBilinearFilter(true);
  graphics->SetDefaultRenderStates();
  graphics->Clear(kAppLoadingClearColor, 1.0f, 0, true, true, true);
  // A failed BeginFrame returns before the step count, the drawing and the message pump.
  if (!graphics->BeginFrame()) return;

  ++app->loadingStep_;
  // The cast keeps a widget of another kind, found under that name, from being treated as a
  // progress bar.
  if (auto* bar = dynamic_cast<ui::UIProgress*>(app->loadingBar_)) {
    bar->SetProgress(app->GetLoadingProgress());
  }
  if (app->loadingPanel_) {
    // Drawn here only, never by the normal user-interface pass.
    app->loadingPanel_->SetVisible(false);
    app->loadingPanel_->Render(true);
  }

  FontManager::Instance().RenderQueuedText();
  dd::DebugDraw::Instance().Render();
  // Audio advances by a fixed 0.1 seconds for each loading frame.
  audio::Audio::Instance().Update(0.1f);
  graphics->EndFrame();
  graphics->Present();
  graphics->SetBilinearFilter(true);
  // On the preload's worker the main thread pumps the messages; only it may.
  if (TaskLoader::IsTaskRunning()) return;
  handler->SleepIfInactive();
  handler->PumpMessages(0.1f);
  // A quit during loading releases the window's resources at once.
  if (handler->quit) handler->ReleaseResources();
}

// --- Shut-down -------------------------------------------------------------------------------

bool GameApp::Shutdown() {
  // Window resources, audio, game flow, fonts, console, camera, user interface, graphics, game
  // script and store are taken down in this order.
  if (windowHandler_) windowHandler_->ReleaseResources();
  audio::Audio::Instance().Close();
  VLOG(MSG_INIT, "Server connection shutdown");
  gameflow::GameFlowManager::Instance().Shutdown();
  VLOG(MSG_INIT, "Gameflow manager shutdown");
  FontManager::Instance().Shutdown();
  VLOG(MSG_INIT, "Font manager shutdown");
  console::Console::Instance().Shutdown();
  VLOG(MSG_INIT, "Console shutdown");
  camera_.reset();
  // Turned off before the panels are deleted, so no loading step draws a deleted panel.
  SetLoadingScreenShown(false);
  // The popup manager drops its panels before the user-interface manager deletes them.
  gameflow::UIPopupManager::Instance().ForgetPanels();
  ui::UIManager::Instance().DeleteAllPanels();
  loadingPanel_ = nullptr;
  loadingBar_ = nullptr;
  VLOG(MSG_INIT, "UI shutdown");
  if (Graphics* graphics = Graphics::Instance()) {
    graphics->Shutdown();
    delete graphics;
    // A null instance makes a later OnStartUp create the graphics again.
    Graphics::SetInstance(nullptr);
  }
  VLOG(MSG_INIT, "Graphics shutdown");
  gameScript_.reset();
  // The store keeps no changed flag; a run that never started writes nothing back.
  if (rms_ && initialized_ && SaveOnShutdown()) rms_->Save();
  SetRMS(nullptr);
  // Left false, so any later Tick returns false at once.
  initialized_ = false;
  return true;
}

// --- Store and cheat mode --------------------------------------------------------------------
