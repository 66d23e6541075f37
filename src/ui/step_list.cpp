/*
 * SetStep switches each entry's widget on or off against the requested step and, on a move to a
 * higher step, fires the command and reveal listeners of entries not yet revealed.
 */
#include "ui/step_list.h"

#include "ui/console.h"
#include "ui/ui_widget.h"

namespace ui {

UIStepList& UIStepList::Instance() {
  static UIStepList instance;
  return instance;
}

void UIStepList::RunCommand(UIWidget*, int32_t, const std::string& command, uintptr_t) {
  console::Console::Instance().Execute(command);
}

void UIStepList::SetStep(int32_t step, bool fire) {
  // By index: a command may add entries while the pass runs.
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry& e = entries[i];
    UIWidget* w = e.widget;
    const bool on = step == -1 || e.step <= step;
    if (on) {
      if (w) {
        if (e.controlsActive) w->Active = true;
        if (e.controlsVisible) w->Visible = true;
        if (e.dimLevel >= 0.0f) w->SetColor(e.color[0], e.color[1], e.color[2], e.color[3]);
      }
      // Fires only on a move above the current step: after SetStep(4) then SetStep(3), the step-4
      // entries turn off and lose revealed, and a later SetStep(4) fires them again.
      if (fire && !e.revealed && currentStep < step) {
        if (commandCallback && !e.command.empty()) {
          // Copied, and entries[i] is used below instead of e, because a callback may add entries
          // and move the vector.
          const std::string command = e.command;
          commandCallback(w, e.id, command, commandUser);
        }
        if (revealCallback) revealCallback(w, entries[i].id, revealUser);
        if (revealDelegate) revealDelegate(w, entries[i].id);
      }
      entries[i].revealed = true;
    } else {
      if (w) {
        if (e.controlsActive) w->Active = false;
        if (e.controlsVisible) w->Visible = false;
        if (e.dimLevel >= 0.0f) w->SetColor(e.dimLevel, e.dimLevel, e.dimLevel, e.color[3]);
      }
      e.revealed = false;
    }
  }
  if (step != -1 || currentStep == -1) currentStep = step;
}

void UIStepList::Reset() {
  entries.clear();
  currentStep = -1;
  commandCallback = &UIStepList::RunCommand;
  commandUser = 0;
  revealCallback = nullptr;
  revealUser = 0;
  revealDelegate.Clear();
}

}  // namespace ui
