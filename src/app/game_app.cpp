/*
 * Runs the application's life: the constructor loads localization and opens the log, then Run
 * calls Init, loops Tick until the window handler reports a quit, saves the store and calls
 * Shutdown. Init reads the configuration (save name, store, language), sets up the display, shows
 * the splash, loads fonts, console and the loading panel, and registers LoadingCallback so
 * resource loads draw progress frames. Engine services outside this file (game flow, console,
 * audio, prompts, settings, main menu) are reached only through the process-wide Hooks table, and
 * each entry called here is checked for null first. g_app and the GameRMS instance point at this
 * object's state until it is destroyed.
 */
#include "app/game_app.h"

#include <cstdlib>
#include <ctime>

#include "app/auto_reload.h"
#include "app/game_script.h"
#include "app/loading_task.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "core/profiler.h"
#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "core/string_util.h"
#include "graphics/camera.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"
#include "platform/win32/message_box.h"
#include "ui/font_manager.h"
#include "ui/sprite_set.h"
#include "ui/swear_filter.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

// Set first in the constructor; the destructor clears it only while it still points at the object
// being destroyed.
GameApp* g_app = nullptr;

namespace {

// Process-wide: every GameApp reads the same table, so SetHooks affects all instances at once.
GameApp::Hooks g_appHooks;

constexpr const char* kAppEnglish = "english";
// Loading frames are cleared to this color, not to the camera's clearColor set in OnStartUp.
constexpr uint32_t kAppLoadingClearColor = 0xFFFFFFFFu;

// A save name becomes part of a file path: no folder parts.
bool IsPlainSaveName(const std::string& name) {
  // Examples: "slot1.sav" passes, while "saves/slot1", "a\\b" and "..x" fail. An empty name
  // contains none of these and passes.
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

}  // namespace

// Returning the old table lets a caller that installs hooks for a while put the previous ones
// back.
GameApp::Hooks GameApp::SetHooks(Hooks hooks) {
  Hooks previous = g_appHooks;
  g_appHooks = hooks;
  return previous;
}

const GameApp::Hooks& GameApp::GetHooks() {
  return g_appHooks;
}

// "french" gives "localization/french.bin". LoadConfig builds its paths with GetLocalizationPath
// instead.
std::string GameApp::LocalizationPathOf(const std::string& language) {
  return "localization/" + language + ".bin";
}

GameApp::GameApp(std::unique_ptr<WindowHandler> handler, const std::string& logPath)
    : windowHandler_(std::move(handler)) {
  // First, so that the handler's language lookup below can ask the application.
  g_app = this;
  // Without a handler, no strings are loaded until LoadConfig runs.
  if (windowHandler_) {
    // The engine's own rule here: a derived class is not constructed yet.
    const std::string language = CheckedLanguage(windowHandler_->GetOSLanguage(), "system");
    // The chosen language's file is loaded if it exists, otherwise the English one; if neither
    // exists, the string manager is left as it was.
    LoadLocalization(LocalizationPathOf(language), LocalizationPathOf(kAppEnglish));
  }
  if (!logPath.empty()) {
    Log::Instance().Open(logPath.c_str());
    VLOG(MSG_INIT, "Logfile created");
  }
}

GameApp::~GameApp() {
  // A loader must not call back into a deleted application.
  void* user = nullptr;
  // Only this object's own registration is removed, so a callback installed by someone else stays
  // in place.
  if (ui::GetLoadingCallback(&user) == &GameApp::LoadingCallback && user == this) {
    ui::SetLoadingCallback(nullptr, nullptr);
  }
  // Settings are created and destroyed through the hooks. Without settingsDelete the pointer is
  // only dropped.
  if (settings_ && g_appHooks.settingsDelete) g_appHooks.settingsDelete(settings_);
  settings_ = nullptr;
  // Besides releasing the store, this clears the GameRMS instance that points at it.
  SetRMS(nullptr);
  if (g_app == this) g_app = nullptr;
}

bool GameApp::Run() {
  // Shutdown runs even after a failed Init, so it has to cope with parts that were never created.
  if (!Init()) {
    // The device may be missing: no frame, and the store is not written back.
    Shutdown();
    return false;
  }
  // Each Tick pumps messages and runs one frame; the loop ends once the handler reports a quit.
  while (Tick()) {
  }
  if (rms_) rms_->Save();
  Shutdown();
  return true;
}

std::string GameApp::CheckedLanguage(const std::string& language, const char* source) {
  // A bare language name is returned unchanged; anything else is replaced by the default and
  // logged with its source ("system", "saved" or "configured").
  if (GameScript::IsBareLanguageName(language)) return language;
  const std::string fallback = GetDefaultLanguage();
  VLOG(MSG_WARNING, "Ignoring the " << source << " language \"" << language
                                    << "\": not a language name; using " << fallback);
  return fallback;
}

void GameApp::LoadLocalization(const std::string& path, const std::string& englishPath) {
  // Falls back to the English path only when the first file is missing. Both calls go through the
  // same string manager singleton.
  if (util::FileIO::Exists(path)) {
    lang::StrMan::Instance().Load(path);
  } else if (util::FileIO::Exists(englishPath)) {
    lang::StrMan::Instance().Load(englishPath);
  }
}

// --- Configuration ---------------------------------------------------------------------------

std::string GameApp::GetConfigString(const std::string& key, const std::string& def) {
  // Before any configuration is loaded, every lookup returns its default.
  if (!config_.HasState()) return def;
  return config_.GetTableString("Config", key, def);
}

int32_t GameApp::GetConfigInt(const std::string& key, int32_t def) {
  if (!config_.HasState()) return def;
  return config_.GetTableInt("Config", key, def);
}

void GameApp::LoadConfig(const std::string& fileName) {
  config_.Load(fileName);
  // The order matters: the save name must be known before the store is created, and the store must
  // be loaded before the saved language can be read.
  if (UsesAchievements() && !achievements_) achievements_ = CreateAchievements();

  const std::string saveName = GetConfigString("SaveFile", kDefaultSaveName);
  if (IsPlainSaveName(saveName)) {
    saveName_ = saveName;
  } else {
    VLOG(MSG_WARNING, "SaveFile \"" << saveName << "\" in " << fileName
                                    << " is not a plain file name; using " << kDefaultSaveName);
    saveName_ = kDefaultSaveName;
  }

  // SetRMS calls ConfigureRMS, which reads GetSaveFileName, so saveName_ has to be settled first.
  SetRMS(CreateRMS());
  if (rms_) rms_->Load();

  const std::string configured = GetConfigString("Language", "auto");
  const bool force = config_.HasState() && config_.GetTableBool("Config", "ForceLang", false);
  const std::string stored = rms_ ? rms_->GetLanguageText() : std::string();
  std::string language;
  const char* source = "configured";
  // Precedence example: with stored "german" and configured "french", the result is german unless
  // ForceLang is true, in which case it is french. A configured "AUTO" (any case) asks the OS.
  // With no store, the stored string is empty, so the configured value decides.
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
  // Writing the checked language back makes it the saved choice for the next LoadConfig.
  if (rms_) rms_->SetLanguage(language);
  LoadLocalization(GetLocalizationPath(language), GetLocalizationPath(kAppEnglish));
}

// --- Start-up --------------------------------------------------------------------------------

void GameApp::CreateGameScript() {
  gameScript_ = std::make_unique<GameScript>();
}

std::unique_ptr<GameRMS> GameApp::CreateRMS() {
  return std::make_unique<GameRMS>();
}

bool GameApp::Init() {
  // Cleared at the start, so a failure anywhere below leaves Tick refusing to run and Shutdown
  // skipping the save.
  initialized_ = false;
  CreateGameScript();
  MountArchive();
  if (!OnStartUp()) return false;
  if (UsesAutoReload()) {
    AutoReload::Instance().SetEnabled(true);
  }
  // Seeds std::rand from the wall clock once per Init.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  if (g_appHooks.consoleRun) g_appHooks.consoleRun("ReloadGame()");
  InitConsole();
  // Registered before LoadResources so every load step can draw a progress frame through
  // LoadingCallback.
  ui::UIManager::Instance().SetLoadingCallback(&GameApp::LoadingCallback, this);
  LoadResources();
  // LoadingCallback draws the panel by itself, so it stays hidden for normal frames.
  if (loadingPanel_) loadingPanel_->SetVisible(false);
  initialized_ = true;
  return true;
}

bool GameApp::OnStartUp() {
  LoadConfig(kConfigFile);
  // The stored full-screen flag is read before SetupDisplay, which starts from fullScreen_.
  if (rms_) fullScreen_ = rms_->GetFullScreen();
  if (!windowHandler_) return false;
  // Graphics is set up only when no instance exists yet, so an existing device is reused as it is.
  if (!Graphics::Instance()) {
    if (!windowHandler_->InitGraphics()) return false;
    if (!SetupDisplay()) return false;
  }
  util::SystemError::Instance().Poll();

  if (rms_) {
    std::string language = rms_->GetLanguageText();
    // An empty saved language becomes English before the check. The language hooks run only when a
    // store exists.
    if (language.empty()) language = kAppEnglish;
    language = CheckedLanguage(language, "saved");
    if (g_appHooks.consoleRun) g_appHooks.consoleRun("OnStartUp()");
    if (g_appHooks.consoleCall) g_appHooks.consoleCall("SetupLanguage", language);
  }
  VLOG(MSG_INIT, "Input initializes");

  ShowSplash();
  // The splash pumps messages, so the user can close the window during it and stop the start-up.
  if (windowHandler_->quit) return false;

  InitFonts();
  const int32_t consoleKey = GetConfigInt("RemapConsole", 0);
  // Negative or zero RemapConsole values are passed as 0.
  if (g_appHooks.consoleInit)
    g_appHooks.consoleInit("scripts/console.lua", consoleKey > 0 ? consoleKey : 0);
  VLOG(MSG_INIT, "Console initialized");
  SwearFilter::Instance().Load("scripts/swear.lua");

  ui::SpriteSet::Instance().Load("ui_img/loadingsprites.lua", true);
  vfs::FileData panelFile;
  loadingPanel_ = nullptr;
  loadingBar_ = nullptr;
  if (vfs::FileSystem::Instance().Open("ui/loading.ui", panelFile)) {
    loadingPanel_ = ui::UIManager::Instance().LoadPanel(panelFile);
  } else {
    VLOG(MSG_ERROR, "Unable to load UI panel ui/loading.ui!");
  }
  // The widget is stored without a type check; LoadingCallback casts it before use.
  if (loadingPanel_) loadingBar_ = loadingPanel_->FindProgress("LoadingProgress");

  // The camera takes its up vector third, before the view values.
  camera_ =
      std::make_unique<camera::FbCamera>(math::Vec3(0, 0, 0), math::Vec3(0, 0, 1),
                                         math::Vec3(0, 1, 0), 60.0f, 1.0f, Vec2(1.0f, 5000.0f));
  camera_->clearColor = 0xFF000000u;
  camera_->LookAt(math::Vec3(0, 20, -20), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0));
  // The view area replaces the constructor's angle and range: 30 degrees, a 4:3 aspect and a range
  // of 5 to 4000.
  camera_->SetViewArea(30.0f, 1.3333334f, Vec2(5.0f, 4000.0f));

  if (Graphics* graphics = Graphics::Instance()) {
    graphics->Clear(camera_->clearColor, 1.0f, 0, true, true, true);
  }
  return true;
}

bool GameApp::SetupDisplay() {
  WindowHandler* handler = windowHandler_.get();
  Graphics* graphics = Graphics::Instance();
  if (!handler || !graphics) return false;
  VLOG(MSG_COMMENT, "Setting up window");
  const uint32_t w = handler->currentWidth;
  const uint32_t h = handler->currentHeight;
  // WantsFullScreen can force full screen, but IsFullScreenAllowed and a portrait desktop are
  // checked later and can still turn it off.
  if (WantsFullScreen()) fullScreen_ = true;
  uint32_t desktopW = 0;
  uint32_t desktopH = 0;
  uint32_t depth = 0;
  handler->GetDesktopMode(&desktopW, &desktopH, &depth);

  if (!fullScreen_) {
    VLOG(MSG_COMMENT, "Setting up windowed mode");
    int frameW = 0;
    int frameH = 0;
    handler->GetFrameSize(&frameW, &frameH);
    // Example: a 1024x768 game area with an 8x30 frame needs 1032x798. On a 1024x768 desktop that
    // does not fit, so full screen is chosen.
    if (w + static_cast<uint32_t>(frameW) > desktopW ||
        h + static_cast<uint32_t>(frameH) > desktopH) {
      VLOG(MSG_WARNING,
           "Computer unable to support windowed mode, resolution too low! Changing to fullscreen");
      fullScreen_ = true;
      // The "too small" prompt is queued only when full screen is actually allowed.
      resolutionTooSmall_ = IsFullScreenAllowed();
    }
  }
  if (!IsFullScreenAllowed()) fullScreen_ = false;
  // A portrait desktop overrides everything above: windowed mode, and the portrait prompt instead
  // of the resolution prompt.
  if (desktopH > desktopW) {
    portraitDesktop_ = true;
    resolutionTooSmall_ = false;
    fullScreen_ = false;
  }

  // A mode search happens only in full screen. A wide desktop picks a widescreen mode; otherwise a
  // wide game area picks a 4:3 mode.
  if (fullScreen_ && (handler->desktopWide || handler->gameAreaWide)) {
    uint32_t modeW = w;
    uint32_t modeH = h;
    if (handler->desktopWide) {
      graphics->FindWidescreenMode(&modeW, &modeH, true);
    } else {
      graphics->Find4By3Mode(&modeW, &modeH, true);
    }
    handler->currentWidth = modeW;
    handler->currentHeight = modeH;
  }
  // Computed before the device is created, from the chosen mode against the window's size.
  ComputeLetterbox();

  bool created =
      graphics->CreateDevice(handler->currentWidth, handler->currentHeight, fullScreen_, 0);
  // Falls back to windowed mode: restores the desktop if it was changed, zeroes the letterbox and
  // uses the window's size.
  if (!created && fullScreen_) {
    VLOG(MSG_ERROR, "**** UNABLE TO START FULLSCREEN ****");
    VLOG(MSG_ERROR, "**** Forcing windowed mode ****");
    fullScreen_ = false;
    if (handler->desktopChanged) handler->RestoreDesktopMode();
    ScreenOffset.x = 0;
    ScreenOffset.y = 0;
    graphics->SetViewportOffset(0, 0);
    handler->currentWidth = static_cast<uint32_t>(handler->GetWindowWidth());
    handler->currentHeight = static_cast<uint32_t>(handler->GetWindowHeight());
    created = graphics->CreateDevice(handler->currentWidth, handler->currentHeight, false, 0);
  }
  // Reached after a windowed-only attempt, or after both attempts failed. The log is flushed
  // before the blocking message box.
  if (!created) {
    VLOG(MSG_ERROR, "Failed again. I'm giving up");
    Log::Instance().Flush();
    MessageBoxA(nullptr,
                "We had a problem initializing the window. It looks like we won't be able to "
                "start the game. ",
                "Unable to init DX8", MB_OK);
    return false;
  }
  graphics->RegisterSurfaceTypes();
  // The graphics object keeps no filter level: bilinear is always wanted.
  graphics->SetBilinearFilter(true);
  handler->fullScreen = fullScreen_;
  return true;
}

void GameApp::ComputeLetterbox() {
  if (!windowHandler_) return;
  int32_t x = 0;
  int32_t y = 0;
  // Both outputs land in the global ScreenOffset and in the viewport offset, keeping UI and
  // rendering aligned.
  ComputeScreenOffset(static_cast<int32_t>(windowHandler_->currentWidth),
                      static_cast<int32_t>(windowHandler_->currentHeight),
                      windowHandler_->GetWindowWidth(), windowHandler_->GetWindowHeight(), &x, &y);
  ScreenOffset.x = x;
  ScreenOffset.y = y;
  if (Graphics* graphics = Graphics::Instance()) graphics->SetViewportOffset(x, y);
}

void GameApp::SetupMainMenu() {
  // Settings are created at most once; later calls only rerun the main-menu hook.
  if (!settings_) {
    settings_ = CreateSettings();
    if (settings_ && g_appHooks.settingsInit) g_appHooks.settingsInit(settings_);
  }
  if (!UsesEngineMainMenu()) return;
  if (g_appHooks.mainMenuSetup) g_appHooks.mainMenuSetup(*this);
}

GameSettings* GameApp::CreateSettings() {
  return g_appHooks.settingsCreate ? g_appHooks.settingsCreate() : nullptr;
}

void GameApp::ShowBuildVersion(int major, int minor) {
  // Silently does nothing when the "main_menu" panel or its "Version" widget is missing.
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("main_menu");
  ui::UIWidget* version = panel ? panel->FindByName("Version") : nullptr;
  if (version) ui::SetTextF(version, "Build version %i.%i", major, minor);
}

// --- Frames ----------------------------------------------------------------------------------

bool GameApp::Tick() {
  WindowHandler* handler = windowHandler_.get();
  if (!initialized_ || !handler) return false;
  // Messages are pumped even in the frame that ends the run; the profiled frame runs only while no
  // quit was requested.
  handler->PumpMessages(GameClock::Instance().frameTime);
  if (!handler->quit) {
    util::Profiler& profiler = util::Profiler::Instance();
    profiler.BeginFrame();
    GameClock::Instance().Update();
    if (g_appHooks.flowTick) g_appHooks.flowTick();
    // Each prompt is shown once, because its flag is cleared here; the resolution prompt takes
    // priority if both are set.
    if (resolutionTooSmall_) {
      if (g_appHooks.showPrompt) {
        g_appHooks.showPrompt("", "RESOLUTION_TOO_SMALL_TXT", "OK_TXT", false, true);
      }
      // Remembering full screen makes the next start skip the windowed attempt that failed.
      if (rms_) rms_->SetFullScreen(true);
      resolutionTooSmall_ = false;
    } else if (portraitDesktop_) {
      if (g_appHooks.showPrompt) {
        g_appHooks.showPrompt("", "PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT", "OK_TXT", false, true);
      }
      if (rms_) rms_->SetFullScreen(false);
      portraitDesktop_ = false;
    }
    profiler.EndFrame();
  }
  // Runs even after a quit request, before the result is returned.
  handler->SleepIfInactive();
  return !IsQuitting();
}

bool GameApp::IsQuitting() {
  return !windowHandler_ || windowHandler_->quit;
}

bool GameApp::Quit() {
  if (windowHandler_) windowHandler_->RequestQuit();
  return true;
}

bool GameApp::ResetDisplay() {
  if (windowHandler_) windowHandler_->ApplyDisplayMode();
  return true;
}

// --- Loading screen --------------------------------------------------------------------------

void GameApp::RunLoadingCallback(void*) {
  ui::CallLoadingCallback();
}

void GameApp::ResetLoadingProgress(int32_t expected) {
  loadingStep_ = 0;
  // A non-positive count keeps the previous expectation and only restarts the step count.
  if (expected > 0) loadingStepsExpected_ = expected;
}

float GameApp::GetLoadingProgress() const {
  // Example: step 3 of 12 gives 0.25, and step 15 of 12 is clamped to 1. With no expectation, it
  // reports complete.
  if (loadingStepsExpected_ <= 0) return 1.0f;
  const float progress =
      static_cast<float>(loadingStep_) / static_cast<float>(loadingStepsExpected_);
  return progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
}

void GameApp::LoadingCallback(void* user) {
  // Called through the UI manager with the registered user pointer, which is the GameApp.
  auto* app = static_cast<GameApp*>(user);
  if (!app) return;
  WindowHandler* handler = app->windowHandler_.get();
  Graphics* graphics = Graphics::Instance();
  // A frame is drawn only while the window has the focus.
  if (!graphics || !handler || !handler->active) return;
  graphics->SetBilinearFilter(true);
  graphics->SetDefaultRenderStates();
  graphics->Clear(kAppLoadingClearColor, 1.0f, 0, true, true, true);
  // A frame that cannot begin is not counted, so progress tracks frames actually drawn.
  if (!graphics->BeginFrame()) return;

  // Progress is therefore the number of drawn loading frames divided by the expected count.
  ++app->loadingStep_;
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
  // Keeps audio streaming while loading blocks the normal frame loop.
  if (g_appHooks.audioUpdate) g_appHooks.audioUpdate(0.1f);
  graphics->EndFrame();
  graphics->Present();
  graphics->SetBilinearFilter(true);
  // On the preload's worker the main thread pumps the messages; only it may.
  if (TaskLoader::IsTaskRunning()) return;
  handler->SleepIfInactive();
  handler->PumpMessages(0.1f);
  // When a quit arrives mid-load, resources are released at once instead of waiting for Shutdown.
  if (handler->quit) handler->ReleaseResources();
}

// --- Shut-down -------------------------------------------------------------------------------

bool GameApp::Shutdown() {
  // Resources are released before the services that may still use them shut down through their
  // hooks.
  if (windowHandler_) windowHandler_->ReleaseResources();
  if (g_appHooks.audioClose) g_appHooks.audioClose();
  VLOG(MSG_INIT, "Server connection shutdown");
  if (g_appHooks.flowShutdown) g_appHooks.flowShutdown();
  VLOG(MSG_INIT, "Gameflow manager shutdown");
  FontManager::Instance().Shutdown();
  VLOG(MSG_INIT, "Font manager shutdown");
  if (g_appHooks.consoleShutdown) g_appHooks.consoleShutdown();
  VLOG(MSG_INIT, "Console shutdown");
  camera_.reset();
  void* user = nullptr;
  // Same ownership check as in the destructor.
  if (ui::GetLoadingCallback(&user) == &GameApp::LoadingCallback && user == this) {
    ui::UIManager::Instance().SetLoadingCallback(nullptr, nullptr);
  }
  ui::UIManager::Instance().DeleteAllPanels();
  loadingPanel_ = nullptr;
  loadingBar_ = nullptr;
  VLOG(MSG_INIT, "UI shutdown");
  if (Graphics* graphics = Graphics::Instance()) {
    graphics->Shutdown();
    // The singleton is deleted and cleared, so a later OnStartUp would set up graphics again.
    delete graphics;
    Graphics::SetInstance(nullptr);
  }
  VLOG(MSG_INIT, "Graphics shutdown");
  gameScript_.reset();
  // The store keeps no changed flag; a run that never started writes nothing back.
  if (rms_ && initialized_ && SaveOnShutdown()) rms_->Save();
  SetRMS(nullptr);
  initialized_ = false;
  return true;
}

// --- Store and cheat mode --------------------------------------------------------------------

void GameApp::SetRMS(std::unique_ptr<GameRMS> rms) {
  // The store is configured before it is installed, and the GameRMS instance always follows rms_,
  // including when it is cleared.
  if (rms) ConfigureRMS(*rms);
  rms_ = std::move(rms);
  GameRMS::SetInstance(rms_.get());
}

void GameApp::ConfigureRMS(GameRMS& rms) {
  std::string folder;
  // Without a handler the folder stays empty for both the store and the file system.
  if (windowHandler_) folder = windowHandler_->GetSaveFolder();
  rms.SetSaveLocation(folder, GetSaveFileName());
  // What the user makes besides the saves (the editors' undo snapshots) goes there too.
  vfs::FileSystem::Instance().SetUserFolder(folder);
  rms.SetCheatName(GetCheatName());
}

void GameApp::SetCheatName(const std::string& name) {
  cheatName_ = name;
  if (rms_) rms_->SetCheatName(name);
}

bool GameApp::IsCheatProfile() const {
  // No store counts as a cheat profile; a store without a current profile does not.
  if (!rms_) return true;
  const RMSProfile* profile = rms_->GetCurrentProfile();
  return profile && profile->cheat != 0;
}

bool GameApp::IsGameAreaLetterboxed() const {
  // True only for a wide layout with a wide game area on a desktop that is not wide.
  return wideLayout_ && windowHandler_ && !windowHandler_->IsDesktopWide() &&
         windowHandler_->IsGameAreaWide();
}

// The table's entries for the lists of empty ones.
namespace {
void ListGameAppHooksEntries(std::vector<vantor::HookState>& out) {
  const GameApp::Hooks& t = GameApp::GetHooks();
  // Each Hooks field read here, including those this file never calls, is passed to
  // vantor::CollectHooks for the table registered below.
  vantor::CollectHooks(out, t.flowTick,
                       t.flowShutdown,
                       t.showPrompt,
                       t.consoleRun,
                       t.consoleCall,
                       t.consoleInit,
                       t.consoleShutdown,
                       t.audioClose,
                       t.audioUpdate,
                       t.playSample,
                       t.stopChannel,
                       t.switchMusic,
                       t.mainMenuSetup,
                       t.settingsCreate,
                       t.settingsInit,
                       t.settingsDelete,
                       t.setMusicVolume,
                       t.setSoundVolume);
}
// Registered at static initialisation under the name "GameApp::Hooks", with the function above
// supplying its entries.
const vantor::HookTableRegistration kGameAppHooksTable("GameApp::Hooks", &ListGameAppHooksEntries);
}  // namespace
