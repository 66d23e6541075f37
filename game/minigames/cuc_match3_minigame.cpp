/*
 * Wires the game's match-3 minigame into the framework. The registry entry under "match3" builds
 * it, its game object is a CucMatch3Well, and NewGame sets that well up from the CucMatch3Data
 * record named by the row's CustomData. Auto-solve runs the base solve, then sends every block
 * flying through the well's Skip. A hint picks one available move at random, shakes its blocks and
 * restarts the hint recharge.
 */
#include "game/minigames/cuc_match3_minigame.h"

#include <vector>

#include "game/minigames/cuc_match3_well.h"
#include "game/screens/cuc_game_ui.h"
#include "game/tables/cuc_tables_shop.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_minigame_registry.h"

namespace {

hom::HOMMinigameBase* MakeCucMatch3(hom::HOMRoom* room) { return new CucMinigameMatch3(room); }

}  // namespace

CucMinigameMatch3::CucMinigameMatch3(hom::HOMRoom* minigameRoom)
    : HOMMinigameMatch3(minigameRoom) {}

CucMinigameMatch3::~CucMinigameMatch3() = default;

CucMatch3Well* CucMinigameMatch3::GetWell() const {
  return dynamic_cast<CucMatch3Well*>(GetGameObject());
}

// The minigame passes itself both as the well's owning minigame and as its owner object.
well::BaseWell* CucMinigameMatch3::CreateGameObject() { return new CucMatch3Well(this, this); }

void CucMinigameMatch3::NewGame() {
  CucMatch3Well* board = GetWell();
  const CucMatch3Info* record =
      data ? CucMatch3Data::Instance().Find(data->CustomData) : nullptr;
  if (board && record) board->SetupLevel(record);
}

void CucMinigameMatch3::AutoSolve() {
  HOMMinigameMatch3::AutoSolve();
  if (CucMatch3Well* board = GetWell()) board->Skip();
}

int32_t CucMinigameMatch3::Hint(int32_t /*value*/) {
  CucMatch3Well* board = GetWell();
  if (!board) return hom::kHintNone;
  std::vector<hom::HOMMatch3Well::Match> moves;
  // A zero result or an empty list both mean no hint, which also keeps the modulo below from
  // dividing by zero.
  if (board->FindMoves(&moves, true, true, true, 0) == 0 || moves.empty()) return hom::kHintNone;
  // Example: with 5 moves and a random value of 13, the move at index 3 is shaken.
  const auto pick = static_cast<size_t>(hom::MinigameRand()) % moves.size();
  const hom::HOMMatch3Well::Match& move = moves[pick];
  for (int32_t i = 0; i < move.count; ++i) board->HintBlock(move.blocks[static_cast<size_t>(i)]);
  // The recharge restarts only when a hint was actually given.
  CucGameUI::Instance().RestartHintRecharge();
  return hom::kHintGiven;
}

void CucMinigameMatch3::Register() {
  hom::HOMMinigameTypeRegistry::Instance().Add(kTypeName, &MakeCucMatch3, true);
}
