// The rooms' side of the puzzle's item visual: a puzzle object shown as an item of the current
// room binds or makes that item here, and the room draws it.
#pragma once

#include "puzzle/puzzle_visual.h"

namespace hom {

class HOMPuzzleItemHost : public PuzItemHost {
 public:
  void* CurrentRoom() override;
  void* FindItem(void* room, const std::string& name) override;
  void* CreateItem(void* room, const std::string& name) override;
  void DeleteItem(void* room, void* item) override;
  bool IsAlive(void* room, void* item) override;
  std::string GetName(void* item) override;
  Vec2 GetSize(void* item) override;
  void SetPosition(void* item, const Vec2& absolute) override;
  void SetRotation(void* item, float degrees) override;
  int32_t GetSortKey(void* item) override;
  void SetSortKey(void* item, int32_t key) override;
  void SetCustomData(void* item, const std::string& data) override;
  bool HitTest(void* item, const Vec2& point) override;
  void Record(void* item) override;
  void SortItems(void* room) override;
};

// The one host, registered with the framework's modules.
HOMPuzzleItemHost& PuzzleItemHost();

}  // namespace hom
