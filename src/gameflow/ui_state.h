// The engine's concrete game state: a screen made of user-interface panels over an embedded
// background scene. Entering shows the panels, selects the music, runs the enter command and
// aims the camera; every frame ticks scene, interface and camera and draws the whole frame in
// a fixed layer order; leaving hides the panels and runs the exit command. Panel buttons can
// be bound to callbacks, popups and state changes. Input reaches the scene while the state is
// entered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "background/bg_scene.h"
#include "core/delegate.h"
#include "gameflow/game_state.h"
#include "gameflow/game_transition.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace camera {
class AbstractCamera;
}

namespace gameflow {

// Callbacks of a popup button: the first is called with 0 before the popup is shown, the
// second goes with the show request.
using PopupCallback = Delegate<void(int32_t)>;

class UIState : public GameState, public input::MouseListener, public input::KeyboardListener {
 public:
  static constexpr const char* kFadeImage = "ui_img/fade_bg.png";
  static constexpr const char* kRolloverSample = "button_rollover";
  static constexpr const char* kPressSample = "button_press";
  // Seconds of the scene's first tick at construction and at the warm-up.
  static constexpr float kSceneWarmUpTime = 0.1f;

  // Loads the panel file (when not empty) hidden, with its companion scene. The camera is
  // not owned; a state that is ever drawn needs one.
  UIState(camera::AbstractCamera* camera, const std::string& panelFile,
          const std::string& enterCommand, const std::string& exitCommand);
  ~UIState() override;

  bool Enter() override;
  bool Exit() override;
  bool Update(float dt) override;
  // The whole frame; false when it could not be begun or shown.
  bool Render() override;
  // The warm-up, run just before Enter.
  void PreEnter() override { WarmUp(); }
  // Draws the state into a frame the caller manages.
  void DrawWithFlags(bool drawFront, bool drawUI) override;
  std::string GetTypeName() const override { return "ui_state"; }
  // Keyboard and pad steps through the navigation widgets; press -1 goes to nextState.
  void Navigate(int horizontal, int vertical, int press) override;

  // Drawn between the scene's back layer and the panels.
  virtual bool RenderBeforeUI() { return true; }
  // Drawn after the scene's front layer.
  virtual bool RenderAfterUI() { return true; }
  // Called by Enter once the music is selected; the result is not examined.
  virtual bool OnEntered() { return true; }

  // Puts the scene's and every panel's pictures on the device before the first frame.
  virtual void WarmUp();

  // Loads a panel through the UI manager, hidden, and the scene from its companion file
  // (the panel file's name up to its last ".", lower-cased, plus ".lua") when that exists.
  void LoadPanel(const std::string& panelFile, bool clear);
  // The first match in the panels in list order; logs an error and gives null when none has
  // it.
  ui::UIWidget* FindWidget(const std::string& name);
  // The callback becomes the widget's handler of the event (14: a click).
  void SetWidgetCallback(const std::string& widgetName, const ui::EventDelegate& callback,
                         int32_t eventId);
  void BindPopupButton(const std::string& widgetName, const std::string& popupName,
                       const PopupCallback& beforeShow, const PopupCallback& onShow);
  // A click on the widget changes to the state through a screen transition.
  void BindStateButton(const std::string& widgetName, const std::string& stateName,
                       const std::string& transitionName, const TransitionCallback& first,
                       const TransitionCallback& second);
  // Draws the game-state machine's running transition into the frame.
  void RenderFlowTransitions();

  camera::AbstractCamera* GetCamera() const { return camera_; }
  const std::vector<ui::UIWidget*>& GetPanels() const { return panels_; }
  const std::vector<std::string>& GetPanelFiles() const { return panelFiles_; }
  const std::string& GetEnterCommand() const { return enterCommand_; }
  const std::string& GetExitCommand() const { return exitCommand_; }
  background::BGScene& GetScene() { return scene_; }
  const ui::UISprite& GetFadeBackground() const { return fadeBackground_; }

  // Input: every event goes to the scene.
  void OnKeyDown(const input::KeyRecord& key) override;
  void OnKeyHeld(const input::KeyRecord& key) override;
  void OnButtonDown(const input::ButtonRecord& button, const Vec2& position) override;
  void OnButtonUp(const input::ButtonRecord& button, const Vec2& position) override;
  void OnMove(const Vec2& from, const Vec2& to) override;
  void OnWheel(int step, const Vec2& position) override;

  // Selected at every Enter when not empty; derived states set it.
  std::string music;
  // What Navigate steps through, in order (derived states fill it); not owned.
  std::vector<ui::UIWidget*> navigationWidgets;
  int32_t navigationIndex = 0;
  // Render draws the running screen transition.
  bool drawTransitions = true;
  // Render writes the frames per second.
  bool showFrameRate = false;

 private:
  void EnableListeners(bool enable);
  void SetPanelsVisible(bool visible);
  static void RunConsoleLine(const std::string& line);
  static void PlaySample(const char* sample);

  camera::AbstractCamera* camera_ = nullptr;
  std::vector<ui::UIWidget*> panels_;
  std::vector<std::string> panelFiles_;
  std::string enterCommand_;
  std::string exitCommand_;
  ui::UISprite fadeBackground_;
  background::BGScene scene_;
};

}  // namespace gameflow
