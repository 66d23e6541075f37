// The framework's dialog overlay: runs one dialog scene in the context of a room and an
// optional speaking item, and runs its close actions once when the scene has ended.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/notify_event.h"
#include "cutscene/dialog_player.h"
#include "hom/core/hom_overlay.h"

namespace hom {

class HOMRoom;
class HOMItem;

class HOMDialog : public HOMOverlay {
 public:
  HOMDialog(HOMRoom* room, const std::string& closeActions);
  ~HOMDialog() override;

  bool ReplacesSameType() override { return true; }
  bool ReservedFlag() override { return true; }
  void Open(const std::string& openTransition, const std::string& stateAnimation) override;
  void Close(const std::string& closeTransition) override;
  void CloseNow() override;
  void UpdateAnims(float dt) override;
  void Render(const Vec2& scroll, float zoom) override;
  void RenderTop(const Vec2& scroll, float zoom) override;
  virtual bool SetDialogName(const std::string& dialogName);

  void SetItem(HOMItem* speaker);
  // The room pool let go of a room, or the item registry lost an item.
  static void OnRoomEvent(HOMRoom* released, void* user);
  static void OnItemEvent(HOMItem* removed, void* user);
  // An option's action text, run in the dialog's room.
  static void OnPlayerAction(const std::string& actions, void* user);

  HOMRoom* room = nullptr;  // not owned
  HOMItem* item = nullptr;  // not owned
  std::unique_ptr<cutscene::DialogScenePlayer> player;
  std::string dialogName;
  std::string closeActions;
  bool drawOnTop = false;

 private:
  void ForgetItem();
};

// The options object's dialog overlay for the room, or the framework's own where the options
// make none (or there are no options).
HOMDialog* CreateRoomDialog(HOMRoom* room, const std::string& closeActions);

}  // namespace hom
