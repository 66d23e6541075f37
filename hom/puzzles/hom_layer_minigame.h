// The layer minigames: pieces are overlapping room items; a click brings the clicked item to
// the front layer and moves the items that were in front of it one layer back. The layer
// group shuffles the layers at the start and is won when the items of every group (named by
// the entries' CustomData) lie in consecutive layers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame.h"

namespace hom {

class HOMItem;
class ItemListEntry;

struct LayerPiece {
  HOMItem* item = nullptr;
  const ItemListEntry* entry = nullptr;  // its CustomData names the group
  int32_t homeLayer = 0;
};

class HOMMinigameLayerBase : public HOMMinigameBase {
 public:
  explicit HOMMinigameLayerBase(HOMRoom* room);
  ~HOMMinigameLayerBase() override;

  void LoadData(const MinigameInfo* record) override;
  void Begin() override;
  void End() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override {}
  int32_t OnClick(const HOMMinigameClick& click) override;
  void RequestClose() override;

  virtual void CreatePieces() = 0;
  virtual void NewGame() = 0;
  virtual bool IsPieceActive(LayerPiece* piece) = 0;
  virtual bool IsPieceCorrect(LayerPiece* piece) = 0;
  virtual bool IsSolved() = 0;
  // Front = smallest piece layer, back = largest. Nothing in the family calls it, so the
  // click target stays layer 0.
  virtual void SetUpLayers();
  virtual LayerPiece* AddPiece(const std::string& name, const ItemListEntry* entry);
  virtual int32_t GetTargetLayer(LayerPiece*) { return frontLayer; }
  virtual void SetPieceLayer(LayerPiece* piece, int32_t layer);

  LayerPiece* FindPiece(const HOMItem* item) const;

  std::vector<std::unique_ptr<LayerPiece>> pieces;
  LayerPiece* hovered = nullptr;
  int32_t frontLayer = 0;
  int32_t backLayer = 1;
};

class HOMMinigameLayerGroup : public HOMMinigameLayerBase {
 public:
  explicit HOMMinigameLayerGroup(HOMRoom* room) : HOMMinigameLayerBase(room) {}

  void AutoSolve() override;
  void CreatePieces() override;
  void NewGame() override;
  bool IsPieceActive(LayerPiece*) override { return true; }
  bool IsPieceCorrect(LayerPiece* piece) override;
  bool IsSolved() override;
  void SetPieceLayer(LayerPiece* piece, int32_t layer) override;

  bool reevaluate = false;
};

}  // namespace hom
