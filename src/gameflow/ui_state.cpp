/*
 * Implements the panel-and-scene game state. Construction loads a panel hidden and gives the
 * embedded scene a first tick. The game-state machine then calls PreEnter (the warm-up), Enter,
 * Update and Render each frame, and finally Exit. Enter and Exit switch panel visibility, the
 * console commands and the keyboard and mouse listeners together, so input reaches the scene only
 * between them. Render draws one layer order inside the camera's Begin and End: scene back layer,
 * RenderBeforeUI, panels, scene front layer, RenderAfterUI, text, debug drawing, then the flow
 * manager's running transition. The binding helpers look up widgets by case-insensitive name
 * across every panel and hand them to the popup and transition managers.
 */
#include "gameflow/ui_state.h"

#include <algorithm>
#include <cctype>

#include "app/app_base.h"
#include "app/window_handler.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "core/string_util.h"
#include "audio/audio.h"
#include "audio/audio_manager.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "graphics/camera.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"
#include "ui/console.h"
#include "ui/font_manager.h"
#include "ui/ui_manager.h"

namespace gameflow {

namespace {

// The scene file that goes with a panel: "ui/Main.ui" -> "ui/main.lua"; a name without "."
// gives just ".lua".
std::string UIStateCompanionFile(const std::string& panelFile) {
  // Only the last "." counts, so "data/Menu.Main.ui" gives "data/menu.main.lua", directory part
  // lower-cased too.
  const size_t dot = panelFile.rfind('.');
  // Without a dot the stem is empty rather than the whole name, so the result is just ".lua".
  std::string stem = dot == std::string::npos ? std::string() : panelFile.substr(0, dot);
  // The character goes through unsigned char because std::tolower is undefined for negative values
  // other than EOF.
  std::transform(stem.begin(), stem.end(), stem.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return stem + ".lua";
}

void LogMissingUIStateWidget(const std::string& widgetName, const std::string& stateName) {
  VLOG(MSG_ERROR, "No ui Widget " << widgetName << " exists in the panel/state " << stateName);
}

}  // namespace

// Only the constructor's panel file is recorded in panelFiles_; later LoadPanel calls add panels
// but no file names.
UIState::UIState(camera::AbstractCamera* camera, const std::string& panelFile,
                 const std::string& enterCommand, const std::string& exitCommand)
    : camera_(camera), enterCommand_(enterCommand), exitCommand_(exitCommand) {
  // Registered with the devices by the listener bases; deaf until entered.
  EnableListeners(false);
  // With an empty file the state has no panels, so FindWidget logs an error for every name and
  // Enter shows nothing.
  if (!panelFile.empty()) {
    panelFiles_.push_back(panelFile);
    LoadPanel(panelFile, false);
  }
  // The scene is ticked even when no panel or companion scene was loaded.
  scene_.Tick(kSceneWarmUpTime);
}

UIState::~UIState() = default;

void UIState::EnableListeners(bool enable) {
  input::KeyboardListener::SetEnabled(enable);
  input::MouseListener::SetEnabled(enable);
}

void UIState::SetPanelsVisible(bool visible) {
  for (ui::UIWidget* panel : panels_) panel->SetVisible(visible);
}

void UIState::RunConsoleLine(const std::string& line) {
  console::Console::Instance().Execute(line);
}

void UIState::PlaySample(const char* sample) {
  audio::Audio::Instance().PlaySample(sample, 1.0f);
}

// Order matters: the base enters first, OnEntered sees the music already selected and runs before
// the enter command, and listeners come on last so no input reaches the scene during these steps.
// Always returns true.
bool UIState::Enter() {
  GameState::Enter();
  SetPanelsVisible(true);
  if (!music.empty()) audio::AudioManager::Instance().SetMusicTrack(music, true);
  OnEntered();
  if (!enterCommand_.empty()) RunConsoleLine(enterCommand_);
  // Nothing draws it: loading it keeps the picture at hand.
  fadeBackground_.SetImage(kFadeImage, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  fadeBackground_.SetRect(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), 0.0f, 0xFFFFFFFFu);
  if (camera_) {
    // The panels' particle widgets draw only while the manager holds a camera.
    ui::UIManager::Instance().camera = camera_;
    // The camera is re-aimed at every Enter, 20 units down negative z looking at the origin with y
    // up, so any movement since the last visit is undone.
    camera_->LookAt(math::Vec3(0.0f, 0.0f, -20.0f), math::Vec3(0.0f, 0.0f, 0.0f),
                    math::Vec3(0.0f, 1.0f, 0.0f));
  }
  EnableListeners(true);
  return true;
}

// Listeners go off before the panels hide and before the exit command runs. Always returns true.
bool UIState::Exit() {
  GameState::Exit();
  EnableListeners(false);
  SetPanelsVisible(false);
  if (!exitCommand_.empty()) RunConsoleLine(exitCommand_);
  return true;
}

// Ticks in a fixed order each call: scene, editor edge scroll, panel activation, interface, camera
// idle.
bool UIState::Update(float dt) {
  ++updateCount;
  scene_.Tick(dt);
  const bool editing = scene_.HasEditor();
  // Only the editor scrolls the scene with the mouse.
  if (editing) {
    scene_.EdgeScroll(input::MouseDevice::Instance().position, GameClock::Instance().frameTime);
  }
  // While the editor is open the panel leaves the input to it.
  if (!panels_.empty()) panels_.front()->SetActive(!editing);
  ui::UIManager::Instance().Tick(dt);
  if (camera_) camera_->Idle();
  return true;
}

bool UIState::Render() {
  // A missing camera or a failed Begin returns before anything is drawn, and End is then not
  // called.
  if (!camera_ || !camera_->Begin()) return false;
  Graphics* graphics = Graphics::Instance();
  if (graphics) graphics->SetDefaultRenderStates();
  scene_.RenderBackground(1.0f);
  RenderBeforeUI();

  // The bilinear setting is saved here and restored after the text. The scene's back layer
  // therefore draws with whatever filter was set, while panels, foreground and text draw filtered.
  const bool bilinear = graphics && graphics->IsBilinear();
  if (graphics) graphics->SetBilinearFilter(true);
  ui::UIManager::Instance().Render();
  scene_.RenderForeground(1.0f);
  RenderAfterUI();

  FontManager& fonts = FontManager::Instance();
  if (showFrameRate) {
    fonts.DrawTextF(Vec2(0.0f, 0.5f), "FPS: %.2f",
                    static_cast<double>(GameClock::Instance().framesPerSecond));
  }
  console::Console::Instance().Render();
  fonts.RenderQueuedText();
  if (graphics) graphics->SetBilinearFilter(bilinear);
  dd::DebugDraw::Instance().Render();

  // Drawn after console and debug drawing, so the transition covers them; the window handler's
  // drawing still comes on top.
  if (drawTransitions) RenderFlowTransitions();
  AppBase* app = AppBase::Get();
  if (app && app->GetWindowHandler()) app->GetWindowHandler()->OnRender(0);

  camera_->End();
  // Only the frame-buffer camera shows its frame.
  if (auto* fb = dynamic_cast<camera::FbCamera*>(camera_)) fb->Present();
  return true;
}

// Unlike Render, this does no camera Begin or End, no render-state reset and no text. With
// drawFront false, both the scene's front layer and RenderAfterUI are skipped.
void UIState::DrawWithFlags(bool drawFront, bool drawUI) {
  scene_.RenderBackground(1.0f);
  RenderBeforeUI();
  if (drawUI) ui::UIManager::Instance().Render();
  if (drawFront) {
    scene_.RenderForeground(1.0f);
    RenderAfterUI();
  }
}

void UIState::WarmUp() {
  // With all zeros this only focuses the widget at navigationIndex, if valid: no index change, no
  // sound, no press.
  Navigate(0, 0, 0);
  scene_.Tick(kSceneWarmUpTime);
  scene_.RenderBackground(1.0f);
  scene_.RenderForeground(1.0f);
  // Every state picture once at animation time 0, children included.
  for (ui::UIWidget* panel : panels_) panel->RenderAllSprites();
}

// Vertical steps wrap once. With 3 widgets, index 2 plus 1 gives 3, which becomes 0, and index 0
// minus 1 gives -1, which becomes 2. A step of +2 from index 2 also lands on 0, not 1.
void UIState::Navigate(int horizontal, int vertical, int press) {
  // A back press with a next state wins over any movement and changes neither focus nor index.
  if (press == -1 && !nextState.empty()) {
    GoToNextState();
    return;
  }
  if (navigationWidgets.empty()) return;
  const int32_t count = static_cast<int32_t>(navigationWidgets.size());
  if (vertical != 0) {
    navigationIndex += vertical;
    if (navigationIndex < 0) {
      navigationIndex = count - 1;
    } else if (navigationIndex >= count) {
      navigationIndex = 0;
    }
    // The rollover sound plays for any vertical step, even when the index wraps back onto the same
    // widget.
    PlaySample(kRolloverSample);
  }
  // navigationIndex is public, so it may be out of range or stale after the list changed; then
  // nothing is focused.
  if (navigationIndex < 0 || navigationIndex >= count) return;
  ui::UIWidget* w = navigationWidgets[static_cast<size_t>(navigationIndex)];
  if (!w) return;
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.SetFocusWidget(w);

  if (press == 1) {
    const ui::EventDelegate& click = w->delegates[ui::kEventLmbRelease];
    // A copy: the line may reload the panel that holds the widget.
    const std::string line = w->eventChunks[ui::kEventLmbRelease];
    // Both the delegate and the console line run when both are set, but the press sound plays
    // once.
    const bool ran = click.IsSet() || !line.empty();
    if (click.IsSet()) click(ui::kEventLmbRelease, w);
    if (!line.empty()) RunConsoleLine(line);
    if (ran) PlaySample(kPressSample);
  }

  // Left and right go to the focused widget as key events; a press and a horizontal step in one
  // call both take effect.
  bool fired = false;
  if (horizontal == -1) {
    fired = w->FireEvent(ui::kEventLeftKey);
  } else if (horizontal == 1) {
    fired = w->FireEvent(ui::kEventRightKey);
  } else {
    return;
  }
  if (!fired) return;
  PlaySample(kPressSample);
  // The fired handler may have moved focus. If the new focus is another navigation widget, the
  // index follows it; otherwise focus is put back on w.
  ui::UIWidget* focus = manager.GetFocusWidget();
  if (focus == w) return;
  auto at = std::find(navigationWidgets.begin(), navigationWidgets.end(), focus);
  if (focus && at != navigationWidgets.end()) {
    navigationIndex = static_cast<int32_t>(at - navigationWidgets.begin());
  } else {
    manager.SetFocusWidget(w);
  }
}

void UIState::LoadPanel(const std::string& panelFile, bool clear) {
  // Clearing only forgets the earlier panels in this state's list; the widgets themselves are not
  // released here.
  if (clear) panels_.clear();
  vfs::FileData file;
  // A file that cannot be opened is still handed to the UI manager, carrying just its name.
  if (!vfs::FileSystem::Instance().Open(panelFile, file)) file.name = panelFile;
  ui::UIWidget* panel = ui::UIManager::Instance().LoadPanel(file);
  // When no panel comes back, the companion scene is not loaded either.
  if (!panel) return;
  // Enter shows it.
  panel->SetVisible(false);
  panels_.push_back(panel);
  const std::string sceneFile = UIStateCompanionFile(panelFile);
  // Each loaded panel with an existing companion file loads it into the same single scene.
  if (vfs::FileSystem::Instance().Exists(sceneFile)) scene_.Load(sceneFile);
}

namespace {

// Depth-first, letter case ignored: data names a state's widgets in any case, as for popups.
ui::UIWidget* FindStateWidget(ui::UIWidget* root, const std::string& widgetName) {
  // Pre-order search: a matching node wins before its children, and each child's whole subtree is
  // searched before the next child.
  if (!root) return nullptr;
  if (util::EqualsNoCase(root->name, widgetName)) return root;
  for (size_t i = 0; i < root->Size(); ++i) {
    if (ui::UIWidget* found = FindStateWidget(root->At(i), widgetName)) return found;
  }
  return nullptr;
}

}  // namespace

ui::UIWidget* UIState::FindWidget(const std::string& widgetName) {
  for (ui::UIWidget* panel : panels_) {
    if (ui::UIWidget* found = FindStateWidget(panel, widgetName)) return found;
  }
  // name here is the state's own name, used only in the log.
  LogMissingUIStateWidget(widgetName, name);
  return nullptr;
}

void UIState::SetWidgetCallback(const std::string& widgetName, const ui::EventDelegate& callback,
                                int32_t eventId) {
  // A widget that is not found gets nothing; FindWidget has already logged it.
  if (ui::UIWidget* widget = FindWidget(widgetName)) widget->SetEventDelegate(eventId, callback);
}

void UIState::BindPopupButton(const std::string& widgetName, const std::string& popupName,
                              const PopupCallback& beforeShow, const PopupCallback& onShow) {
  ui::UIWidget* widget = FindWidget(widgetName);
  // The widget may be null when the name was not found; it is passed on as is.
  UIPopupManager::Instance().BindPopupButton(widget, popupName, beforeShow, onShow);
}

void UIState::BindStateButton(const std::string& widgetName, const std::string& stateName,
                              const std::string& transitionName, const TransitionCallback& first,
                              const TransitionCallback& second) {
  ui::UIWidget* widget = FindWidget(widgetName);
  if (!widget) {
    LogMissingUIStateWidget(widgetName, name);
    return;
  }
  GameFlowManager::Instance().GetTransitions().BindWidget(widget, stateName, transitionName, first,
                                                          second);
}

void UIState::RenderFlowTransitions() {
  TransitionManager& transitions = GameFlowManager::Instance().GetTransitions();
  GameTransition* running = transitions.GetRunning();
  if (!running) return;
  // The UI and text drawing change render states, so they are reset before the transition draws.
  if (Graphics* graphics = Graphics::Instance()) graphics->SetDefaultRenderStates();
  running->Render();
}

void UIState::OnKeyDown(const input::KeyRecord& key) {
  scene_.OnKeyDown(key);
}

void UIState::OnKeyHeld(const input::KeyRecord& key) {
  scene_.OnKeyHeld(key);
}

void UIState::OnButtonDown(const input::ButtonRecord& button, const Vec2& position) {
  scene_.OnButtonDown(button, position);
}

void UIState::OnButtonUp(const input::ButtonRecord& button, const Vec2& position) {
  scene_.OnButtonUp(button, position);
}

void UIState::OnMove(const Vec2& from, const Vec2& to) {
  scene_.OnMouseMove(from, to);
}

void UIState::OnWheel(int step, const Vec2& position) {
  scene_.OnWheel(step, position);
}

}  // namespace gameflow
