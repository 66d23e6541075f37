// The demo screen's second page, the caravan's workshop: a scrolled cargo list, a choice of
// the next town whose note grows to fit, a sales chart that rises as the page opens, a lamp
// clip in a pulsing halo, a lantern built step by step in a row that stays centred, and a
// list of the screen transitions with a button that tries the chosen one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_sprite.h"

namespace gameflow {
class UIState;
}
namespace ui {
class UIWidget;
}

class CucDemoWorkshop {
 public:
  static constexpr const char* kPanelFile = "ui/demo_workshop.ui";
  static constexpr const char* kBuildRow = "workshop_build";
  static constexpr const char* kShowroom = "showroom";
  // The screen transitions the page offers: table ScreenTransitions, Kind and Text per row.
  static constexpr const char* kTransitionsFile = "ui/demo_transitions.lua";

  // The page's panel is loaded by the state; this binds its widgets.
  explicit CucDemoWorkshop(gameflow::UIState* state);
  ~CucDemoWorkshop();
  CucDemoWorkshop(const CucDemoWorkshop&) = delete;
  CucDemoWorkshop& operator=(const CucDemoWorkshop&) = delete;

  void Open();
  void Close();
  bool IsOpen() const { return open_; }
  // Draws the page outside the interface's own pass (into a captured picture).
  void DrawPage();
  // The state's Enter shows every panel; the page stays as it was.
  void OnEntered();

 private:
  void OnTownChosen(int32_t eventId, ui::UIWidget* widget);
  void OnNextStep(int32_t eventId, ui::UIWidget* widget);
  void OnBack(int32_t eventId, ui::UIWidget* widget);
  void OnShowroom(int32_t eventId, ui::UIWidget* widget);
  void OnTryTransition(int32_t eventId, ui::UIWidget* widget);
  void OnPartAdded(ui::UIWidget* widget, int32_t id);
  void LoadTransitions();
  void StartBuild();
  bool DrawHalo(bool force);

  gameflow::UIState* state_;
  ui::UIWidget* page_ = nullptr;
  ui::UIWidget* halo_ = nullptr;
  ui::UIWidget* buildParts_[4] = {};
  ui::UIWidget* buildDone_ = nullptr;
  // The kind of each option of "transition_choice", in the list's order.
  std::vector<std::string> transitionKinds_;
  ui::UISprite haloSprite_;
  float time_ = 0.0f;
  bool open_ = false;
};
