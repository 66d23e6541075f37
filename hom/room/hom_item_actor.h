// A cutscene actor that stands for an item already in the current room: the cutscene can
// hit-test it and switch its animation, while the room keeps drawing and updating the item.
#pragma once

#include <cstdint>
#include <string>

#include "cutscene/cutscene_object.h"

namespace hom {

class HOMItem;
class HOMRoom;

class HOMCutsceneRoomItem : public cutscene::CutsceneObject {
 public:
  // The creator of the "roomitem" actor type.
  static cutscene::CutsceneObject* Create(void* owner);

  // Listens to the room pool for freed rooms.
  explicit HOMCutsceneRoomItem(void* owner);
  ~HOMCutsceneRoomItem() override;

  // The cutscene does not update this actor (the room updates the item).
  void Update(float dt) override;
  // The room draws the item.
  void Render(const Vec2& origin, float scale) override;
  // Binds the actor to the current room's item of that name.
  void Init(const std::string& name) override;
  bool HitTest(const Vec2& point) override;
  bool IsUpdatedByOwner() override { return true; }
  // Hands the name to the item as its custom data.
  void SetAnimation(const std::string& name) override;

  // The current room's item of the name (the room taken once), or none.
  HOMItem* SetTarget(const std::string& name);
  // The item's index in the room's list, searched from the end; -1 (and the item forgotten)
  // when it left the list or there is none.
  int32_t GetItemIndex();

  HOMRoom* GetRoom() const { return room_; }
  HOMItem* GetItem() const { return item_; }

 private:
  static void OnRoomFreed(HOMRoom* room, void* user);

  HOMRoom* room_ = nullptr;
  HOMItem* item_ = nullptr;
};

}  // namespace hom
