// The drop minigames: the item list names sources, which carry a value (a colour, a
// property), and targets, which need one value each. The player picks a source up and drops
// its value on targets; the game is won when every target has its own value. A kind decides
// how a record's room item is found, how a value is shown and how the held source is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame.h"

namespace hom {

class HOMItem;
class ItemListEntry;

struct DropItemRecord {
  HOMItem* item = nullptr;               // not owned; found by the kind
  const ItemListEntry* entry = nullptr;  // the item list's
  std::string value;                     // a target's required value, or a source's value
  std::string currentValue;              // the value last given to a target
  std::string startValue;                // a target's value at a fresh start (may be empty)
  bool source = false;
  bool done = false;
};

class HOMMinigameDropBase : public HOMMinigameBase {
 public:
  explicit HOMMinigameDropBase(HOMRoom* room);
  ~HOMMinigameDropBase() override;

  void LoadData(const MinigameInfo* record) override;
  void LoadParams() override;
  void Begin() override;
  void End() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override;
  void DrawTop(const Vec2& offset, float scale) override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t mode) override;
  void OnClickRefused() override;
  void RequestClose() override;
  int32_t OnSecondaryClick(const HOMMinigameClick& click) override;

  virtual void BuildDropItems();
  virtual bool ReadDropData(DropItemRecord* record, const std::string& customData);
  virtual bool IsMatch(const DropItemRecord* record, const std::string& value);
  virtual void ScrambleTargets();
  virtual bool FindDropItem(DropItemRecord* record) = 0;
  virtual void ApplyValue(DropItemRecord* record, const std::string& value) = 0;
  virtual void DrawHeld(DropItemRecord* held, const Vec2& offset, float scale) = 0;

  DropItemRecord* FindRecord(const HOMItem* item) const;
  void DeleteRecords();

  std::vector<DropItemRecord*> records;  // owned, in item-list order
  DropItemRecord* held = nullptr;
  bool lockCorrect = false;
  bool keepCursor = false;
  bool enableFX = false;
};

}  // namespace hom
