#include "game/cuc_app.h"

#include <cstdio>

#include "app/game_script.h"
#include "app/loading_task.h"
#include "app/window_cursor.h"
#include "audio/audio.h"
#include "audio/audio_manager.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/hook.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "cutscene/character.h"
#include "cutscene/dialog_data.h"
#include "cutscene/ui_panel_anim.h"
#include "cutscene/video_hooks.h"
#include "editor/bg_editor.h"
#include "game/cuc_sys_opt.h"
#include "game/minigames/cuc_match3_edit_state.h"
#include "game/pet/pet.h"
#include "game/pet/pet_widget.h"
#include "game/screens/cuc_credits_state.h"
#include "game/screens/cuc_cutscene_state.h"
#include "game/screens/cuc_game_map_state.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_level_end.h"
#include "game/screens/cuc_main_menu_state.h"
#include "game/screens/cuc_pause_ui.h"
#include "game/screens/cuc_pet_manager.h"
#include "game/screens/cuc_play_state.h"
#include "game/screens/cuc_settings.h"
#include "game/screens/cuc_strategy_guide.h"
#include "game/screens/cuc_trophy_ui.h"
#include "game/screens/demo_room_state.h"
#include "game/screens/demo_state.h"
#include "game/shop/cuc_pet_menu_ui.h"
#include "game/shop/cuc_shop.h"
#include "game/tables/cuc_rand.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_settings.h"
#include "gameflow/popup_animation.h"
#include "gameflow/popup_manager.h"
#include "gameflow/ui_state.h"
#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "hom/room/hom_actions_navigation.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_popup.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_groups.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/state/hom_framework_content.h"
#include "hom/state/hom_game_state.h"
#include "hom/state/hom_state_links.h"
#include "hom/story/hom_chapter_actions.h"
#include "hom/story/hom_guide.h"
#include "hom/story/hom_tutorial.h"
#include "particles/effect_store.h"
#include "particles/widget_effect_source.h"
#include "script/write_lua.h"
#include "platform/luaplus/luaplus.h"
#include "ui/console.h"
#include "ui/font_manager.h"
#include "ui/sprite_set.h"
#include "ui/swear_filter.h"
#include "ui/ui_manager.h"
#include "ui/ui_screen_border.h"
#include "ui/ui_skin.h"

namespace {

// The demo's About box: its panel and close button are all it needs.
class CucAboutPopup : public hom::HOMUIPopup {
 public:
  std::string GetPanelName() override { return "about"; }
  void SetupPanel(ui::UIWidget* /*panel*/) override {}
  bool Prepare(bool /*a*/, bool /*b*/) override { return true; }
};

// F3 and F4: the frame being drawn is saved when it ends (Graphics::SaveScreenshot), whole or
// at half size, in the save folder under the first free number.
constexpr int kMaxScreenshots = 10000;

void RequestNumberedScreenshot(const char* stem, bool halfSize) {
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  const std::string folder = vfs::FileSystem::Instance().GetUserFolder();
  for (int i = 0; i < kMaxScreenshots; ++i) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s_%04d", stem, i);
    const std::string path = folder + name;
    if (util::FileIO::Exists(path + ".bmp")) continue;
    graphics->RequestScreenshot(path, halfSize);
    return;
  }
  VLOG(MSG_WARNING, "No free screenshot number left for " << stem);
}

int LuaCaptureAutoScreenshot(lua_State*) {
  RequestNumberedScreenshot("screenshot", false);
  return 0;
}

int LuaCaptureMiniScreenshot(lua_State*) {
  RequestNumberedScreenshot("screenshot_mini", true);
  return 0;
}

// The game's seedable generator serves the characters' and the minigames' picks.
class CucCharacterRandom : public cutscene::CharacterRandom {
 public:
  int32_t Next() override { return CucRand(); }
};
class CucMinigameRandom : public hom::MinigameRandom {
 public:
  int32_t Next() override { return CucRand(); }
};

}  // namespace

void InstallGameHooks() {
  static CucCharacterRandom characterRandom;
  static CucMinigameRandom minigameRandom;
  cutscene::InstallVideoHooks();
  cutscene::CharacterRandom::Register(&characterRandom);
  hom::MinigameRandom::Register(&minigameRandom);
  hom::InstallStoryHooks();
  hom::HOMContent::Register(&hom::FrameworkContent());
}

const char* const CucApp::kSpriteSetFiles[CucApp::kSpriteSetFileCount] = {
    "ui_img/sprites.lua",      "decals/sprites.lua",     "effects/sprites.lua",
    "backgrounds/sprites.lua", "closeups/sprites.lua",   "character/sprites.lua",
    "img/sprites.lua",         "collection/sprites.lua", "cutscene/sprites.lua",
    "sprites/sprites.lua",     "swap/sprites.lua",       "storyboard/sprites.lua",
    "multisquare/sprites.lua", "well/sprites.lua"};

const char* const CucApp::kStateNames[CucApp::kStateCount] = {
    "loading", "MainMenu", "play", "shop", "welleditor", "gamemap", "cutscene", "credits"};

CucAchievements::~CucAchievements() = default;

void CucAchievements::CreatePopup() {
  hom::HOMAchievements::CreatePopup();
  // The award popup drops in and lifts out whole: a fade would leave its frame see-through
  // while its medal, texts and button stand opaque over the boxes under it.
  if (gameflow::UIPopup* popup = GetAwardPopup()) {
    popup->SetStartAnimations("AwardDropIn", false);
    popup->SetEndAnimations("AwardLiftOut", false);
  }
}

std::string CucAchievements::FormatProgress(const AchievementInfo* record,
                                            const AchievementTriggerInfo* trigger, int32_t current,
                                            int32_t bound, bool above) {
  // A bound already met needs no progress text; a higher level's bound waits until the level
  // under it is earned, so the list counts towards the next medal only.
  if (above ? current >= bound : current <= bound) return "";
  if (record && trigger && trigger->Level > 1 && !HasAchievement(record->Name, trigger->Level - 1)) {
    return "";
  }
  return Achievements::FormatProgress(record, trigger, current, bound, above);
}

CucApp::CucApp(std::unique_ptr<WindowHandler> handler, const std::string& logPath)
    : GameApp(std::move(handler), logPath) {}

std::unique_ptr<BootVideo> CucApp::OpenBootVideo(const std::string& name) {
  return cutscene::OpenBootVideo(name);
}

CucApp::~CucApp() {
  if (Graphics* g = Graphics::Instance()) g->SetScreenBorder(nullptr);
  border_.reset();
}

std::string CucApp::GetSaveFileName() {
  // The name becomes part of a path in the save folder: no folders, no way out of it.
  std::string name = GetSaveName();
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos) {
    VLOG(MSG_WARNING,
         "Refusing the save name \"" << name << "\"; using " << GameApp::kDefaultSaveName);
    name = GameApp::kDefaultSaveName;
  }
  return "cuca_" + name + ".rms";
}

void CucApp::MountArchive() {
  // The demo ships its data as loose files; a packed build brings the archive.
  if (!util::FileIO::Exists(kArchive)) {
    VLOG(MSG_COMMENT, "No archive " << kArchive << ": reading the data folder");
    return;
  }
  vfs::FileSystem::Instance().MountArchive(kArchive);
}

std::unique_ptr<GameRMS> CucApp::CreateRMS() {
  // The journal switch follows the configuration; it must be set before the store reads the
  // profiles, whose game records hold a journal only while it is on.
  hom::JournalEnabled = GetConfigInt("Journal", 0) != 0;
  return std::make_unique<CucGameRMS>();
}

Achievements* CucApp::CreateAchievements() {
  return new CucAchievements();
}

GameSettings* CucApp::CreateSettings() {
  return new CucGameSettings();
}

void CucApp::ShowSplash() {
  console::Console::Instance().echo = false;
  if (hom::HOMSysOpt* options = hom::HOMSysOpt::Instance()) options->InitAudio();
  ui::SpriteSet::Instance().SetLazyLoading(true);
  ui::LoadSpriteSet("distro/sprites.lua");
  TaskLoaderSplash splash(this, "distro/distro.lua");
  splash.Run();
}

void CucApp::InitFonts() {
  FontManager::Instance().Init("times new roman", 6, 12, 0);
  const std::string language = GetRMS() ? GetRMS()->GetLanguageText() : "";
  if (GameScript* script = GetGameScript()) {
    script->LoadLanguageFonts(language.empty() ? GetDefaultLanguage() : language);
  }
  VLOG(MSG_INIT, "Font manager initialized");
}

void CucApp::InitConsole() {
  console::Console& con = console::Console::Instance();
  con.Execute("ReloadGame()");
  if (LuaPlus::LuaState* state = con.GetState()) {
    state->Register("CaptureAutoScreenshot", &LuaCaptureAutoScreenshot);
    state->Register("CaptureMiniScreenshot", &LuaCaptureMiniScreenshot);
  }
  // Bound keys run although the console itself takes no input in the game.
  con.BindKey(114, "CaptureAutoScreenshot()");  // F3
  con.BindKey(115, "CaptureMiniScreenshot()");  // F4
  // The developer switch opens the console from the start, profile or not.
  con.SetDisabled(!hom::CucDeveloperSwitch());
}

void CucApp::RedrawLoadingBar() {
  ui::CallLoadingCallback();
}

void CucApp::LoadResources() {
  WindowHandler* handler = GetWindowHandler();
  auto quitting = [handler] { return !handler || handler->quit; };
  if (quitting()) return;
  ui::LoadSpriteSet("ui_img/bordersprites.lua");
  // The pictures beside the game area on wide displays.
  border_ = std::make_unique<ui::UIScreenBorder>("border_left", "border_right", "", "");
  if (Graphics* g = Graphics::Instance()) g->SetScreenBorder(border_.get());
  if (quitting()) return;

  // The first loading screen's bar in 14 steps, from where it stands (a bar that expects
  // nothing is not divided by). Every frame the loading callback draws adds a step, so with
  // many pictures loaded at once the bar may stand full before the end.
  const int64_t expected = GetLoadingStepsExpected();
  const int64_t step = expected > 0 ? int64_t{GetLoadingStep()} * 1000 / expected : 0;
  SetLoadingProgress(static_cast<int32_t>(step), kLoadingBarSteps);
  RedrawLoadingBar();

  ui::SpriteSet::Instance().SetLazyLoading(true);
  {
    // Sprite sets and skins load on the worker while the window keeps answering.
    const std::vector<std::string> sprites(kSpriteSetFiles, kSpriteSetFiles + kSpriteSetFileCount);
    const std::vector<std::string> skins = {kSkinFile};
    TaskLoaderAssets assets(this, sprites, skins, true, false);
    assets.Run();

    part2d::Part2DCache::Instance().PreloadFolder("effects", 0);
    RedrawLoadingBar();

    // The framework's action creators first: the options object's types may replace them.
    hom::RegisterRoomActions();
    hom::RegisterNavigationActions();
    hom::RegisterChapterActions();
    hom::InstallFrameworkModules();
    hom::InstallGameStateServices();
    if (hom::HOMSysOpt* options = hom::HOMSysOpt::Instance()) options->RegisterTypes();
    // The dialog files are read now, before the first dialog opens.
    cutscene::DialogDataSet::Instance();
    cutscene::UIPanelAnimation::Factory();
    RedrawLoadingBar();

    VLOG(MSG_COMMENT,
         "Loading units : " << GetLoadingStep() << ", total units " << GetLoadingStepsExpected());
    // One step short of the end: the redraw counts the last one, under the screens and popups
    // made below.
    SetLoadingProgress(GetLoadingStepsExpected() - 1, GetLoadingStepsExpected());
    RedrawLoadingBar();
    PixelSnap = true;

    WindowCursor::Instance();
    vfs::FileData tips;
    if (vfs::FileSystem::Instance().Open("ui/tips.ui", tips)) {
      ui::UIManager::Instance().LoadPanel(tips);
    }
    // The room's message popups, shown by name.
    for (const char* popup : {"ui/basic_popup.ui", "ui/image_popup.ui"}) {
      hom::HOMPopupManager::Instance().RegisterPopup(popup, nullptr, nullptr, nullptr, 0);
    }
    // Developer check: every framework data table with its record count in the log.
    hom::LogDataTables();
    // Every minigame type is registered by now: a Type nothing can build is told at once.
    hom::ReportUnknownMinigameTypes();
    // The pet widget of panel files; the pet manager registers the dog.
    pet::RegisterPetWidgetType();
    CucPetManager::Instance();
    std::unique_ptr<hom::HOMUIPopup> about = std::make_unique<CucAboutPopup>();
    hom::HOMPopupContainer::Instance().Add(about);

    // The game's screens that exist, in the game's order; the demo's screens after them.
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    flow.Register(kStateNames[0], new gameflow::UIState(GetCamera(), "ui/loading.ui", "", ""));
    auto* mainMenu = new CucMainMenuState(GetCamera());
    flow.Register(kStateNames[1], mainMenu);
    // Without its panel the game would show a black screen for ever.
    if (mainMenu->GetPanels().empty() || !mainMenu->GetPanels().front()) {
      startFailure_ = std::string("The main menu (") + CucMainMenuState::kPanelFile +
                      ") could not be loaded.";
    }
    flow.Register(kStateNames[2], new CucPlayState(GetCamera()));
    flow.Register(kStateNames[3], new CucShopState(GetCamera()));
    flow.Register(kStateNames[4], new CucMatch3EditState(GetCamera()));
    flow.Register(kStateNames[5], new CucGameMapState(GetCamera()));
    flow.Register(kStateNames[6], new CucCutsceneState(GetCamera()));
    flow.Register(kStateNames[7], new CucCreditsState(GetCamera()));
    flow.Register("demo", new CucDemoState(GetCamera()));
    flow.Register(CucDemoState::kRoomHostState, new CucDemoRoomState(GetCamera()));

    CreatePopups();
    // The game-screen UI and the trophy popup exist from start-up.
    CucGameUI::Instance();
    CucTrophyUI::Instance();
    CucCompletedUI::Instance();
    CucPauseUI::Instance();
    CucLoseFocusUI::Instance();
    CucLevelCheatUI::Instance();
    CucPromptIconUI::Instance();
    // Everything is wired by now: a developer sees which seams still lead nowhere.
    if (hom::CucDeveloperSwitch()) vantor::LogEmptyHooks();
    ShowBuildVersion(kBuildMajor, kBuildMinor);
    ready_ = true;
    flow.GoTo(kStateNames[0], 0.0f);
    flow.TransitionTo("fade", kStateNames[1], "", {});

    // Later loading shows the second loading screen, counted afresh.
    ui::UIWidget* panel = nullptr;
    vfs::FileData loading2;
    if (vfs::FileSystem::Instance().Open("ui/loading2.ui", loading2)) {
      panel = ui::UIManager::Instance().LoadPanel(loading2);
    }
    if (panel) panel->SetVisible(false);
    SetLoadingPanel(panel, panel ? panel->FindProgress("LoadingProgress") : nullptr);
    ResetLoadingProgress(kDefaultLoadingSteps);
    SetLoadingScreenShown(false);
    if (ui::UIWidget* first = ui::UIManager::Instance().FindPanel("Loading")) {
      first->ReleaseImages();
    }
  }
}

void CucApp::CreatePopups() {
  GameApp::SetupMainMenu();
  vfs::FileData dialog;
  if (vfs::FileSystem::Instance().Open("ui/dialog.ui", dialog)) {
    if (ui::UIWidget* panel = ui::UIManager::Instance().LoadPanel(dialog)) {
      panel->SetVisible(false);
    }
  }
  gameflow::UIPopupManager::Instance().SetFadePanel("ui/fade_panel.ui");
  auto* menu =
      dynamic_cast<gameflow::UIState*>(gameflow::GameFlowManager::Instance().Find(kStateNames[1]));
  if (!menu) return;
  BindMenuButtons(*menu);
  // The main menu's play button is its own; the demo button leads to the demo's screens.
  menu->SetWidgetCallback("DEMO_SCREEN", ui::EventDelegate::Make<&CucApp::OnPlayButton>(this),
                          ui::kEventLmbRelease);
}

void CucApp::OnPlayButton(int32_t, ui::UIWidget*) {
  gameflow::GameFlowManager::Instance().Jump("demo");
}

bool CucApp::Shutdown() {
  // An open guide page reopens the contents page as it closes: that must happen while the
  // panels still exist, not at the options object's shut-down after the UI has gone.
  CucStrategyGuide::Instance().CloseAll();
  return GameApp::Shutdown();
}

void CucApp::SetFrameLimit(long frames, std::string screenshotPath) {
  frameLimit_ = frames;
  screenshotPath_ = std::move(screenshotPath);
}

bool CucApp::Tick() {
  if (frameLimit_ >= 0 && frame_ >= frameLimit_) return false;
  ++frame_;
  if (!screenshotPath_.empty() && frame_ == frameLimit_) {
    if (Graphics* g = Graphics::Instance()) g->RequestScreenshot(screenshotPath_, false);
  }
  const bool running = GameApp::Tick();
  const float dt = GameClock::Instance().frameTime;
  if (ready_) {
    playTime_ += dt;
    WindowHandler* handler = GetWindowHandler();
    if (handler && (handler->mouseInside || handler->fullScreen))
      WindowCursor::Instance().Update(0);
    CucStrategyGuide& guide = CucStrategyGuide::Instance();
    if (handler && handler->active && guide.IsOpen()) guide.Tick(dt);
    // The framework's per-frame duties while no framework game state runs them.
    if (!hom::HOMGameState::Current()) {
      hom::HOMAudioManager::Instance().Update(dt);
      hom::HOMPopupManager::Instance().Update(dt);
      hom::HOMCursorManager::Instance().Update(false);
    }
  }
  audio::AudioManager::Instance().Update(dt);
  return running;
}
