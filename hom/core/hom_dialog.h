// The framework's dialog overlay: runs one dialog scene in the context of a room and an
// optional speaking item, and runs its close actions once when the scene has ended.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/notify_event.h"
#include "hom/core/hom_overlay.h"

namespace hom {

class HOMRoom;
class HOMItem;

// Stands in for the dialog scene player until it exists: it plays nothing, so it is idle
// and empty from the start and a dialog opens, runs its close actions and closes.
class HOMDialogPlayer {
 public:
  void Start(const std::string& sceneName) { requestedScene = sceneName; }
  void Update(float /*dt*/) {}
  bool HasScene() const { return false; }  // current or pending
  int32_t CountActors() const { return 0; }
  void EndScene() {}
  void Stop() {}
  void Render() {}

  std::string requestedScene;
  std::function<void(const std::string& actions)> onAction;
};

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

  HOMRoom* room = nullptr;  // not owned
  HOMItem* item = nullptr;  // not owned
  std::unique_ptr<HOMDialogPlayer> player;
  std::string dialogName;
  std::string closeActions;
  bool drawOnTop = false;

 private:
  void ForgetItem();
};

}  // namespace hom
