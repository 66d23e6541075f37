// The Simon-says panel: the generic panel that shows the minigame's messages as a prompt.
#pragma once

#include <string>

#include "hom/minigame/hom_minigame_ui.h"

namespace hom {

class HOMMinigameSimonSaysUI : public HOMGenUI {
 public:
  HOMMinigameSimonSaysUI(HOMRoom* room, ui::UIWidget* panel) : HOMGenUI(room, panel) {}

  bool ShowsMessages() override { return true; }
  // The prompt shows the second text in its first place and the first in its second.
  void ShowMessage(const std::u16string& first, const std::u16string& second) override;
};

HOMMinigameUIBase* MakeSimonSaysPanel(HOMRoom* room, ui::UIWidget* panel);

}  // namespace hom
