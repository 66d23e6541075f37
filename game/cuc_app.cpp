#include "game/cuc_app.h"

#include "app/game_script.h"
#include "app/loading_task.h"
#include "audio/audio.h"
#include "audio/audio_manager.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_popup.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_actions_navigation.h"
#include "hom/core/hom_console_story.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_groups.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_actions_navigation_items.h"
#include "hom/room/hom_flee_mouse.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/story/hom_chapter_actions.h"
#include "hom/story/hom_guide.h"
#include "hom/story/hom_tutorial.h"
#include "app/window_cursor.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "cutscene/character.h"
#include "cutscene/dialog_data.h"
#include "cutscene/video_hooks.h"
#include "editor/bg_editor.h"
#include "game/cuc_game_rms.h"
#include "game/cuc_rand.h"
#include "game/demo_room_state.h"
#include "game/demo_state.h"
#include "game/pet.h"
#include "game/pet_widget.h"
#include "gameflow/credit_state.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_settings.h"
#include "gameflow/popup_animation.h"
#include "gameflow/popup_manager.h"
#include "gameflow/ui_state.h"
#include "graphics/graphics.h"
#include "part2d/particle_ui_source.h"
#include "script/write_lua.h"
#include "ui/console.h"
#include "ui/font_manager.h"
#include "ui/sprite_set.h"
#include "ui/swear_filter.h"
#include "ui/ui_screen_border.h"
#include "ui/ui_manager.h"
#include "ui/ui_skin.h"
#include "core/file_system.h"
#include "graphics/camera.h"

namespace {

void TickFlow() {
  gameflow::GameFlowManager::Instance().Tick();
}

void ShutdownFlow() {
  gameflow::GameFlowManager::Instance().Shutdown();
}

// Interface states name their music by its sound-map name.
void SelectMusic(const std::string& track, bool play) {
  audio::AudioManager::Instance().SetMusicTrack(track, play);
}

void LanguageChanged() {
  gameflow::GameFlowManager::Instance().OnLanguageChanged();
}

void ConsoleInit(const char* script, int keyCode) {
  console::Console& con = console::Console::Instance();
  con.Init(script);
  if (keyCode > 0) con.toggleKey = static_cast<uint32_t>(keyCode);
  con.SetDisabled(false);
}

void ConsoleRun(const char* line) {
  console::Console::Instance().Execute(line);
}

// The argument goes in as an escaped string literal, so it is a value, never code.
void ConsoleCall(const char* function, const std::string& argument) {
  console::Console::Instance().Execute(std::string(function) + "(\"" +
                                       WriteLua::Escape(argument) + "\")");
}

void ConsoleShutdown() {
  console::Console::Instance().Shutdown();
}

// The demo's About box: its panel and close button are all it needs.
class CucAboutPopup : public hom::HOMUIPopup {
 public:
  std::string GetPanelName() override { return "about"; }
  void SetupPanel(ui::UIWidget* /*panel*/) override {}
  bool Prepare(bool /*a*/, bool /*b*/) override { return true; }
};

}  // namespace

void InstallGameHooks() {
  GameApp::Hooks hooks = GameApp::GetHooks();
  hooks.flowTick = &TickFlow;
  hooks.flowShutdown = &ShutdownFlow;
  hooks.consoleInit = &ConsoleInit;
  hooks.consoleRun = &ConsoleRun;
  hooks.consoleCall = &ConsoleCall;
  hooks.consoleShutdown = &ConsoleShutdown;
  GameApp::SetHooks(hooks);
  GameScript::SetLanguageChangedHook(&LanguageChanged);
  gameflow::SetMusicSelector(&SelectMusic);
  audio::InstallAudioHooks();
  console::InstallConsoleHooks();
  gameflow::InstallPopupAndConsoleHooks();
  gameflow::InstallPopupParticleSource();
  part2d::InstallWidgetParticleSource();
  background::InstallBackgroundEditor();
  ui::SetLoadingTaskQuery(&TaskLoader::IsTaskRunning);
  cutscene::InstallVideoHooks();
  cutscene::SetCharacterRandom(&CucRand);
  hom::InstallFleeMouseHook();
  hom::InstallActionSetLookup();
  hom::InstallStoryHooks();
  hom::SysOptHooks sysOptHooks = hom::GetSysOptHooks();
  sysOptHooks.destroyCachedVideos = &cutscene::DestroyCachedVideos;
  hom::SetSysOptHooks(sysOptHooks);
}

CucApp::CucApp(std::unique_ptr<WindowHandler> handler, const std::string& logPath)
    : GameApp(std::move(handler), logPath) {
  gameflow::GameFlowManager::AttachWindow(GetWindowHandler());
}

CucApp::~CucApp() = default;

std::unique_ptr<GameRMS> CucApp::CreateRMS() {
  return std::make_unique<CucGameRMS>();
}

void CucApp::InitFonts() {
  FontManager::Instance().Init("times new roman", 6, 12, 0);
  const std::string language = GetRMS() ? GetRMS()->GetLanguageText() : "";
  if (GameScript* script = GetGameScript()) {
    script->LoadLanguageFonts(language.empty() ? GetDefaultLanguage() : language);
  }
}

void CucApp::ShowSplash() {
  ui::LoadSpriteSet("distro/sprites.lua");
  TaskLoaderSplash splash(this, "distro/distro.lua");
  splash.Run();
}

void CucApp::LoadResources() {
  // The framework's sound bank and cursors, once the window exists.
  if (hom::HOMSysOpt* options = hom::HOMSysOpt::Instance()) options->InitAudio();
  // Sprite sets and skins load on the worker while the window keeps answering.
  TaskLoaderAssets preload(this, {"ui_img/sprites.lua", "ui_img/bordersprites.lua"},
                           {"ui/skins.skin"}, true, false);
  preload.Run();
  gameflow::UIPopupManager::Instance().SetFadePanel("ui/fade_panel.ui");
  // The pictures beside the game area on wide displays.
  border_ = std::make_unique<ui::UIScreenBorder>("border_left", "border_right", "", "");
  if (Graphics* g = Graphics::Instance()) g->SetScreenBorder(border_.get());
  WindowCursor::Instance();
  vfs::FileData tips;
  if (vfs::FileSystem::Instance().Open("ui/tips.ui", tips)) {
    ui::UIManager::Instance().LoadPanel(tips);
  }

  // The framework's action creators first: the options object's types may replace them.
  hom::RegisterRoomActions();
  hom::RegisterNavigationActions();
  hom::InstallRoomHooks();
  hom::SetGuideLocationQuery(&hom::CurrentRoomLocation);
  hom::RegisterChapterActions();
  hom::InstallNavigationRoomHooks();
  hom::InstallStoryConsoleCommand();
  if (hom::HOMSysOpt* options = hom::HOMSysOpt::Instance()) options->RegisterTypes();
  // The dialog files are read now, before the first dialog opens.
  cutscene::DialogDataSet::Instance();
  // Developer check: every framework data table with its record count in the log.
  hom::LogDataTables();
  // The pet widget of panel files and the dog, a plain pet for now.
  pet::RegisterPetWidgetType();
  pet::RegisterPetClass("dog", &pet::CreatePlainPet);
  std::unique_ptr<hom::HOMUIPopup> about = std::make_unique<CucAboutPopup>();
  hom::HOMPopupContainer::Instance().Add(about);
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  flow.Register("demo", new CucDemoState(GetCamera()));
  flow.Register(CucDemoState::kRoomHostState, new CucDemoRoomState(GetCamera()));
  // The option screens and the credits, reached from the demo's first screen.
  GameSettings::InstallHooks();
  if (auto* credits =
          static_cast<CreditState*>(flow.Register("credits", new CreditState(GetCamera())))) {
    credits->BindStateButton("ReturnWidget", "demo", "", {}, {});
  }
  SetupMainMenu();
  flow.Jump("demo");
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
  if (!GameApp::Tick()) return false;
  audio::AudioManager::Instance().Update(GameClock::Instance().frameTime);
  // The framework's per-frame duties until a framework game state runs them.
  hom::HOMAudioManager::Instance().Update(GameClock::Instance().frameTime);
  hom::HOMPopupManager::Instance().Update(GameClock::Instance().frameTime);
  hom::HOMCursorManager::Instance().Update(false);
  WindowCursor::Instance().Update(0);
  return true;
}

bool CucApp::Shutdown() {
  if (Graphics* g = Graphics::Instance()) g->SetScreenBorder(nullptr);
  border_.reset();
  return GameApp::Shutdown();
}
