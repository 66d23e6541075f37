// Widgets that belong to numbered steps (the tutorial fills it): setting the current step
// turns on the widgets of that step and the earlier ones and turns off the later ones; a
// widget revealed for the first time runs its command text and tells the listeners.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/delegate.h"

namespace ui {

class UIWidget;

class UIStepList {
 public:
  using CommandCallback = void (*)(UIWidget* widget, int32_t id, const std::string& command,
                                   uintptr_t user);
  using RevealCallback = void (*)(UIWidget* widget, int32_t id, uintptr_t user);
  using RevealDelegate = Delegate<void(UIWidget*, int32_t)>;

  struct Entry {
    UIWidget* widget = nullptr;  // not owned
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t id = 0;
    int32_t step = 0;
    // 0 or more: an off widget is greyed to (dim, dim, dim, alpha); negative: colours stay.
    float dimLevel = -1.0f;
    bool controlsActive = false;
    bool controlsVisible = false;
    std::string command;
    bool revealed = false;
  };

  static UIStepList& Instance();

  // A step of -1 turns every entry on; it does not replace a step already set.
  void SetStep(int32_t step, bool fire);
  int32_t GetCurrentStep() const { return currentStep; }

  // Back to the state after construction: no entries, no step, the default callbacks.
  void Reset();

  // The default command callback: the command runs as a console line.
  static void RunCommand(UIWidget* widget, int32_t id, const std::string& command, uintptr_t user);

  std::vector<Entry> entries;
  int32_t currentStep = -1;
  CommandCallback commandCallback = &UIStepList::RunCommand;
  uintptr_t commandUser = 0;
  RevealCallback revealCallback = nullptr;
  uintptr_t revealUser = 0;
  RevealDelegate revealDelegate;

 private:
  UIStepList() = default;
};

}  // namespace ui
