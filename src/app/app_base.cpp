/*
 * Implements the application base shared by the game and the tools. Construction registers the
 * object as the running application, loads the localisation table for the operating system's
 * language, and opens the log. SetupDisplay picks windowed or full-screen mode from the handler's
 * desktop mode and frame size, then computes the letter-box offset and creates the graphics
 * device; a failed full-screen start is retried once in a window. SetRMS configures a save store
 * with the save folder, save-file name and cheat name before making it the running store. Loading
 * progress is a step counter read against an expected count.
 */
#include "app/app_base.h"

#include "app/game_script.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "platform/win32/message_box.h"

VANTOR_SEAM_DEFINE(AppBase, "AppBase")

namespace {

constexpr const char* kAppEnglish = "english";

}  // namespace

AppBase::AppBase(std::unique_ptr<WindowHandler> handler, const std::string& logPath)
    : windowHandler_(std::move(handler)) {
  // First, so that the handler's language lookup below can ask the application.
  Register(this);
  if (windowHandler_) {
    // The engine's own rule here: a derived class is not constructed yet.
    const std::string language = CheckedLanguage(windowHandler_->GetOSLanguage(), "system");
    // The English path is used only when the chosen language's file is missing; when both files
    // are missing, no table is loaded.
    LoadLocalization(LocalizationPathOf(language), LocalizationPathOf(kAppEnglish));
  }
  if (!logPath.empty()) {
    Log& log = Log::Instance();
    // The progress levels are masked before the file opens, so the "Logfile created" line below
    // stays off the terminal.
    KeepProgressOffTerminal();
    log.Open(logPath.c_str());
    VLOG(MSG_INIT, "Logfile created");
  }
}

AppBase::~AppBase() {
  // SetRMS with no store deletes the current one and clears the running-store pointer along with
  // it.
  SetRMS(nullptr);
  // Unregisters only when this object is the registered one, so deleting another application
  // leaves the current registration alone.
  if (IsRegistered() && Get() == this) Register(nullptr);
}

void AppBase::KeepProgressOffTerminal() {
  // The file keeps the whole log; the terminal (the platform's debugger output) gets only
  // what a person running the program must see: bad data, failures and warnings.
  Log& log = Log::Instance();
  // Only these four levels lose terminal output; warnings, errors and every other level keep their
  // masks unchanged.
  for (int level : {MSG_INIT, MSG_LOAD, MSG_COMMENT, MSG_SCRIPT}) {
    log.outputMask[level] &= ~LOG_OUT_DEBUGGER;
  }
}

std::string AppBase::LocalizationPathOf(const std::string& language) {
  // For example, "french" gives "localization/french.bin"; the name itself is not checked here.
  return "localization/" + language + ".bin";
}

std::string AppBase::CheckedLanguage(const std::string& language, const char* source) {
  // Anything IsBareLanguageName rejects is replaced by the default language and logged with its
  // source, such as "system" from the constructor.
  if (GameScript::IsBareLanguageName(language)) return language;
  const std::string fallback = GetDefaultLanguage();
  VLOG(MSG_WARNING, "Ignoring the " << source << " language \"" << language
                                    << "\": not a language name; using " << fallback);
  return fallback;
}

void AppBase::LoadLocalization(const std::string& path, const std::string& englishPath) {
  if (util::FileIO::Exists(path)) {
    lang::StrMan::Instance().Load(path);
  } else if (util::FileIO::Exists(englishPath)) {
    lang::StrMan::Instance().Load(englishPath);
  }
}

std::string AppBase::GetConfigString(const std::string& key, const std::string& def) {
  // With no configuration state loaded, every lookup answers the caller's default.
  if (!config_.HasState()) return def;
  return config_.GetTableString("Config", key, def);
}

int32_t AppBase::GetConfigInt(const std::string& key, int32_t def) {
  if (!config_.HasState()) return def;
  return config_.GetTableInt("Config", key, def);
}

void AppBase::CreateGameScript() {
  gameScript_ = std::make_unique<GameScript>();
}

std::unique_ptr<GameRMS> AppBase::CreateRMS() {
  return std::make_unique<GameRMS>();
}

std::unique_ptr<BootVideo> AppBase::OpenBootVideo(const std::string& name) {
  // Only the game's application plays keyframed videos; a page asking for one here is dropped.
  VLOG(MSG_ERROR, "No boot videos in this application: " << name);
  return nullptr;
}

bool AppBase::SetupDisplay() {
  WindowHandler* handler = windowHandler_.get();
  Graphics* graphics = Graphics::Instance();
  if (!handler || !graphics) return false;
  VLOG(MSG_COMMENT, "Setting up window");
  // The requested size is copied here because the handler's current size may be replaced by a
  // found mode below.
  const uint32_t w = handler->currentWidth;
  const uint32_t h = handler->currentHeight;
  // WantsFullScreen can only switch full screen on; a false answer keeps whatever SetFullScreen
  // set earlier.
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
    // Example: a 1024x768 request with a 16x38 frame on a 1024x768 desktop is 1040 wide, which
    // does not fit, so full screen is chosen. The too-small flag is set only when full screen is
    // allowed, since the next check puts the window back otherwise.
    if (w + static_cast<uint32_t>(frameW) > desktopW ||
        h + static_cast<uint32_t>(frameH) > desktopH) {
      VLOG(MSG_WARNING,
           "Computer unable to support windowed mode, resolution too low! Changing to fullscreen");
      fullScreen_ = true;
      resolutionTooSmall_ = IsFullScreenAllowed();
    }
  }
  // A game that disallows full screen stays windowed even when the window does not fit the
  // desktop.
  if (!IsFullScreenAllowed()) fullScreen_ = false;
  // A desktop taller than it is wide forces windowed mode and drops the too-small message in
  // favour of the portrait one.
  if (desktopH > desktopW) {
    portraitDesktop_ = true;
    resolutionTooSmall_ = false;
    fullScreen_ = false;
  }

  // In full screen, a wide desktop gets a wide mode and a wide game area on a narrower desktop
  // gets a 4:3 mode. The mode found replaces the handler's current size.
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
  // Computed from the current size after any mode change and before the device exists, so the
  // viewport offset matches the device made below.
  ComputeLetterbox();

  bool created =
      graphics->CreateDevice(handler->currentWidth, handler->currentHeight, fullScreen_, 0);
  // A failed full-screen start restores a changed desktop mode, zeroes the letter-box offset and
  // retries once windowed, at the handler's window size.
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
  // The log is flushed before the modal box, so the failure is already written while the box waits
  // for the user.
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
  // The handler learns the final mode only on success; after a failure it keeps its earlier flag.
  handler->fullScreen = fullScreen_;
  return true;
}

void AppBase::ComputeLetterbox() {
  if (!windowHandler_) return;
  int32_t x = 0;
  int32_t y = 0;
  // The game's current size is placed inside the window size, and the resulting offsets go both to
  // the global ScreenOffset and to the viewport.
  ComputeScreenOffset(static_cast<int32_t>(windowHandler_->currentWidth),
                      static_cast<int32_t>(windowHandler_->currentHeight),
                      windowHandler_->GetWindowWidth(), windowHandler_->GetWindowHeight(), &x, &y);
  ScreenOffset.x = x;
  ScreenOffset.y = y;
  if (Graphics* graphics = Graphics::Instance()) graphics->SetViewportOffset(x, y);
}

bool AppBase::IsQuitting() {
  // Without a handler the application counts as quitting, which ends loops that poll this.
  return !windowHandler_ || windowHandler_->quit;
}

bool AppBase::Quit() {
  // This only asks the handler to quit, and answers true even when there is no handler.
  if (windowHandler_) windowHandler_->RequestQuit();
  return true;
}

bool AppBase::ResetDisplay() {
  if (windowHandler_) windowHandler_->ApplyDisplayMode();
  return true;
}

void AppBase::ResetLoadingProgress(int32_t expected) {
  loadingStep_ = 0;
  // An expected count of zero or less keeps the previous one, so only the step restarts.
  if (expected > 0) loadingStepsExpected_ = expected;
}

float AppBase::GetLoadingProgress() const {
  // A non-positive expected count reads as complete rather than dividing by zero. For example,
  // step 250 of 1000 gives 0.25, and step 1200 clamps to 1.0.
  if (loadingStepsExpected_ <= 0) return 1.0f;
  const float progress =
      static_cast<float>(loadingStep_) / static_cast<float>(loadingStepsExpected_);
  return progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
}

void AppBase::SetRMS(std::unique_ptr<GameRMS> rms) {
  // The store is configured before it becomes the instance, so code reaching it through GameRMS
  // sees its location and cheat name already set. A null store skips configuration and clears the
  // instance.
  if (rms) ConfigureRMS(*rms);
  rms_ = std::move(rms);
  GameRMS::SetInstance(rms_.get());
}

void AppBase::ConfigureRMS(GameRMS& rms) {
  std::string folder;
  // Without a handler the folder stays empty, and both the store and the file system receive the
  // empty folder.
  if (windowHandler_) folder = windowHandler_->GetSaveFolder();
  rms.SetSaveLocation(folder, GetSaveFileName());
  // What the user makes besides the saves (the editors' undo snapshots) goes there too.
  vfs::FileSystem::Instance().SetUserFolder(folder);
  // GetCheatName is virtual, so a game's override decides the name the store gets.
  rms.SetCheatName(GetCheatName());
}

void AppBase::SetCheatName(const std::string& name) {
  cheatName_ = name;
  // The setting is kept even without a store; a store made later receives it in ConfigureRMS
  // through the default GetCheatName.
  if (rms_) rms_->SetCheatName(name);
}

bool AppBase::IsCheatProfile() const {
  // Without a store every profile counts as a cheat profile; with a store, a missing current
  // profile counts as not one.
  if (!rms_) return true;
  const RMSProfile* profile = rms_->GetCurrentProfile();
  return profile && profile->cheat != 0;
}

bool AppBase::IsGameAreaLetterboxed() const {
  return wideLayout_ && windowHandler_ && !windowHandler_->IsDesktopWide() &&
         windowHandler_->IsGameAreaWide();
}
