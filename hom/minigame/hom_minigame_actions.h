// The actions that open and close minigames: START_MINIGAME (Var1 the record, Var2 the
// opening animation, Var3 the closing animation of the minigame already open) and
// CLOSE_MINIGAME (Var1 the open minigame, Var2 non-zero closes even when it refuses clicks).
#pragma once

#include <string>

#include "hom/room/hom_action.h"

namespace hom {

class HOMActionStartMinigame : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

class HOMActionCloseMinigame : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

class HOMRoom;

// Opens the minigame of the record over the parent room: makes the overlay, applies the
// MinigameTransitions record from the minigame already open (else the given animations,
// asking that one to close when a closing animation is given) and hands the overlay to the
// popup manager. False (logged by the holder) when it cannot be opened; then
// *refusedAsCompleted, when given, tells whether the holder refused it as completed.
// START_MINIGAME passes ignoreCompletion false, the developer console true.
bool OpenMinigameOverlay(HOMRoom* parent, const std::string& name, bool ignoreCompletion,
                         const std::string& openAnim = std::string(),
                         const std::string& closeAnim = std::string(),
                         bool* refusedAsCompleted = nullptr);

// The developer console's form: completed minigames open too.
void OpenMinigameFromConsole(HOMRoom* parent, const std::string& name);

// Registers both, replacing whatever stands under their names.
void RegisterMinigameActions();

}  // namespace hom
