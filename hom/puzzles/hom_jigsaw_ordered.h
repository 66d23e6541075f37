// Two jigsaw kinds: the ordered jigsaw, whose pieces may have to wait for others
// ("BlockedBy"), and the multi-round jigsaw on top of it, whose pieces come in rounds
// ("Round") with background items ("Bg") shown only during their round.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hom/puzzles/hom_jigsaw.h"

namespace hom {

struct OrderedJigsawRecord : JigsawItemRecord {
  std::vector<std::string> blockedBy;  // item names still to be placed first
};

struct MultiroundJigsawRecord : OrderedJigsawRecord {
  int32_t round = 1;
};

class HOMMinigameOrderedJigsaw : public HOMMinigameJigsaw {
 public:
  explicit HOMMinigameOrderedJigsaw(HOMRoom* room) : HOMMinigameJigsaw(room) {}

  void AutoSolve() override;
  void OnItemCorrect(HOMItem* item, bool playSound) override;
  void OnItemWrong(HOMItem* item) override;
  bool CanDragPiece(JigsawItemRecord* record) override;
  bool IsPieceCorrect(JigsawItemRecord* record) override;
  void BuildPieces() override;
  JigsawItemRecord* CreatePieceRecord() override;
  void ReadPieceData(JigsawItemRecord* record, const std::string& head,
                     const std::string& inner) override;

  // Takes the name (exact text) off the blocked-by lists of the loose pieces.
  void RemoveBlocker(const std::string& name);
  static bool IsBlocked(const JigsawItemRecord* record);
};

class HOMMinigameMultiroundJigsaw : public HOMMinigameOrderedJigsaw {
 public:
  explicit HOMMinigameMultiroundJigsaw(HOMRoom* room) : HOMMinigameOrderedJigsaw(room) {}

  void AutoSolve() override;
  void OnItemCorrect(HOMItem* item, bool playSound) override;
  bool CanDragPiece(JigsawItemRecord* record) override;
  bool IsPieceCorrect(JigsawItemRecord* record) override;
  JigsawItemRecord* CreatePieceRecord() override;
  void ReadPieceData(JigsawItemRecord* record, const std::string& head,
                     const std::string& inner) override;
  bool SkipListEntry(HOMItem* item, const ItemListEntry* entry) override;
  virtual void AdvanceRound();

  bool IsOtherRound(const JigsawItemRecord* record) const;

  std::vector<std::pair<HOMItem*, int32_t>> roundItems;
  int32_t currentRound = 1;
};

}  // namespace hom
