/*
 * Hooks the subgame item into the framework's picture swap and registers the kind under
 * "pictureswap". The room item is hidden before the framework's Begin runs and revealed before the
 * framework's own completion.
 */
#include "game/minigames/cuc_minigame_picswap.h"

#include <vector>

#include "hom/minigame/hom_minigame_registry.h"

namespace hom {

namespace {

HOMMinigameBase* MakePicswap(HOMRoom* room) { return new CucMinigamePicswap(room); }

}  // namespace

CucMinigamePicswap::~CucMinigamePicswap() = default;

void CucMinigamePicswap::Register() {
  HOMMinigameTypeRegistry::Instance().Add("pictureswap", &MakePicswap, true);
}

void CucMinigamePicswap::Begin() {
  subgame_.Begin(*this);
  HOMMinigamePictureSwap::Begin();
}

void CucMinigamePicswap::OnComplete() {
  std::vector<HOMItem*> pieces;
  // Null swap pieces are skipped, and the rest keep record order for the effect name.
  for (const SwapPiece* piece : Pieces) {
    if (piece) pieces.push_back(piece->Item);
  }
  subgame_.Complete(*this, pieces, true);
  HOMMinigameBase::OnComplete();
}

}  // namespace hom
