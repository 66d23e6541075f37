// The base of the minigames in which the player arranges or enters a sequence of items and
// asks for it to be judged: item-list entries typed "node", "trigger" or "guide" (plus the
// family's own), a click on a trigger requests the check, and the rounds are the
// minigame's own, counted from 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame.h"

namespace hom {

class HOMItem;
class ItemListEntry;

struct SequenceRecord {
  HOMItem* item = nullptr;  // the room's; first field, as the item-animation helpers expect
  const ItemListEntry* entry = nullptr;
  int32_t type = -1;  // 0 node, 1 trigger, 2 guide; families may use 3 to 8
  std::string data;
  int32_t slot = 0;
  bool active = false;
};

// Splits item-list custom data "type[data]" at the first "[" and the last "]".
void SplitSequenceCustomData(const std::string& text, std::string& type, std::string& data);

class HOMMinigameSequencer : public HOMMinigameBase {
 public:
  enum RecordType : int32_t { kNode = 0, kTrigger = 1, kGuide = 2 };

  explicit HOMMinigameSequencer(HOMRoom* room);
  ~HOMMinigameSequencer() override;

  void LoadData(const MinigameInfo* record) override;
  void Begin() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override;
  bool NextRound(int32_t) override { return false; }
  bool IsRoundInRange(int32_t from, int32_t to) override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  bool IsBusy() override;

  virtual void InitItems();
  virtual void StartRound(int32_t round);
  virtual bool CheckSequence() = 0;
  virtual bool CanSolve() = 0;
  virtual bool AllowRepeats() { return true; }
  virtual bool ResetOnWrong() { return false; }
  virtual bool HandleEntry(const ItemListEntry*, const std::string&, const std::string&) {
    return false;
  }
  virtual bool IsOrderLocked() { return false; }
  virtual bool CanFinishRound() { return true; }
  virtual int32_t TypeFromName(const std::string& name);
  virtual SequenceRecord* MakeRecord() { return new SequenceRecord(); }
  virtual void AddRecord(SequenceRecord* record);
  virtual int32_t OnNodeClick(SequenceRecord*) { return kClickSwallowed; }
  virtual int32_t OnTriggerClick(SequenceRecord*);
  virtual int32_t OnGuideClick(SequenceRecord*) { return kClickNotTaken; }
  virtual int32_t OnOtherClick(SequenceRecord*) { return kClickNotTaken; }
  virtual bool IsActiveNode(const SequenceRecord* record);

  bool AppendToOrder(SequenceRecord* record);
  int32_t CollectRecords(std::vector<SequenceRecord*>& out, int32_t type, bool activeOnly) const;
  int32_t FindRecordIndex(const SequenceRecord* record, bool inOrder) const;
  SequenceRecord* FindRecordByItemName(const std::string& name) const;
  SequenceRecord* FindRecordByItem(const HOMItem* item) const;

  std::vector<SequenceRecord*> records;  // owned
  std::vector<SequenceRecord*> order;
  int32_t currentRound = 0;
  int32_t roundCount = 1;
  bool checkRequested = false;
  bool roundComplete = false;

 private:
  void ShowRecordItem(SequenceRecord* record, bool show);
};

}  // namespace hom
