// The game's match-3 minigame ("match3"): the framework's match-3 minigame over the game's
// well. The data row's CustomData names the level's record in the "Match3" table; a hint
// shakes one available move; a skip flies every block away.
#pragma once

#include "hom/puzzles/hom_match3_minigame.h"

class CucMatch3Well;

class CucMinigameMatch3 : public hom::HOMMinigameMatch3 {
 public:
  static constexpr const char* kTypeName = "match3";

  explicit CucMinigameMatch3(hom::HOMRoom* room);
  ~CucMinigameMatch3() override;

  void AutoSolve() override;
  int32_t Hint(int32_t value) override;
  // The board (CreateWell).
  well::BaseWell* CreateGameObject() override;
  // Sets the board up from the row's Match3 record (SetupLevel).
  void NewGame() override;
  void OnFreshBegin() override {}

  CucMatch3Well* GetWell() const;

  // Registers the type name with the minigame registry.
  static void Register();
};
