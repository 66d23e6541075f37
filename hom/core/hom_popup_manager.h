// The framework's manager of the layers over a game state: registered popup panels, shown
// and hidden through the engine's popup manager with update, open and close callbacks, and
// overlays kept in an ordered list (index 0 on top), opened and closed with their
// animations, updated, drawn and offered input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "core/notify_event.h"

namespace background {
class BGScene;
}
namespace gameflow {
class UIPopup;
}
namespace input {
struct KeyRecord;
}

namespace hom {

class HOMOverlay;

class HOMPopupManager {
 public:
  // The user word carries a pointer (the framework popups pass themselves).
  using PopupCallback = void (*)(gameflow::UIPopup* popup, uintptr_t userWord);

  struct PopupRecord {
    std::string name;
    gameflow::UIPopup* enginePopup = nullptr;  // the engine popup manager's
    PopupCallback onUpdate = nullptr;
    PopupCallback onOpen = nullptr;
    PopupCallback onClose = nullptr;
    uintptr_t userWord = 0;
  };
  struct OverlayEntry {
    HOMOverlay* overlay = nullptr;  // owned
    std::string openTransition;
    std::string closeTransition;
    std::string stateAnimation;
    // Closing has started: once its transition has played the overlay is closed without
    // a second transition.
    bool closeRequested = false;
  };
  struct PendingEntry {
    OverlayEntry entry;
    bool modal = false;
  };

  static HOMPopupManager& Instance();
  // Deletes every overlay and record and zeroes the counters (for tests).
  static void ResetInstance();

  HOMPopupManager() = default;
  ~HOMPopupManager();
  HOMPopupManager(const HOMPopupManager&) = delete;
  HOMPopupManager& operator=(const HOMPopupManager&) = delete;

  // "ui/buy_furniture.ui" registers "buy_furniture": the text between the first "/" and
  // the last "."; a path without such a part keeps its whole text.
  static std::string PopupNameOf(const std::string& path);
  gameflow::UIPopup* RegisterPopup(const std::string& path, PopupCallback onUpdate,
                                   PopupCallback onOpen, PopupCallback onClose, uintptr_t userWord);
  gameflow::UIPopup* OpenPopup(const std::string& name, bool a, bool b);
  bool ClosePopup(const std::string& name, bool a);
  bool IsNoPopupOpen() const { return openPopupCount < 1; }
  bool IsAnimating() const;

  // The manager owns the overlay from here on.
  void AddOverlay(HOMOverlay* overlay, bool modal, const std::string& openTransition,
                  const std::string& closeTransition, const std::string& stateAnimation);
  // type -1 takes any type, an empty name any name.
  HOMOverlay* FindOverlay(const std::string& name, int32_t type, const HOMOverlay* exclude) const;
  bool IsOverlayOpen(const std::string& name, bool openedOnly) const;
  background::BGScene* GetInputReceiver() const;
  void CloseAll(bool animated);
  // Deletes the overlays not in the list: those queued and not yet inserted, and the closed
  // ones waiting until they can be deleted. A game state going away takes them with it: they
  // hold its rooms, and left to the manager's own end at exit they would outlive what their
  // destructors reach (the open-minigame list, the room pool).
  void DeleteUnlisted();
  bool AllOverlaysShowRoom() const;
  bool IsPausing() const;

  bool OnKey(const input::KeyRecord& key);
  bool OnKeyHeld(const input::KeyRecord& key);
  bool OnMouseUp(const Vec2& mouse, bool notLeft);
  bool OnMouseUpOverUI(const Vec2& mouse, bool notLeft);
  bool OnMouseMove(const Vec2& from, const Vec2& to);
  bool OnHint(int32_t mode);
  bool OnSparkle();

  void RenderOverlays(const Vec2& scroll, float zoom);
  void RenderTop(const Vec2& scroll, float zoom);
  void RenderDebug(const Vec2& scroll, float zoom);

  void Update(float dt);
  void DebugDump() const;

  const std::vector<OverlayEntry>& GetOverlays() const { return overlays; }
  const std::vector<PendingEntry>& GetPending() const { return pending; }
  const std::vector<HOMOverlay*>& GetRetired() const { return retired; }
  const std::vector<PopupRecord*>& GetPopupOrder() const { return popupOrder; }
  PopupRecord* FindPopup(const std::string& name) const { return popups.Find(name); }

  int32_t openPopupCount = 0;
  int32_t visiblePopupCount = 0;
  int32_t overlayCount = 0;
  int32_t activityCount = 0;
  bool anyTransitioning = false;
  num::NotifyEvent<HOMOverlay*> opened;
  num::NotifyEvent<HOMOverlay*> closing;

 private:
  template <typename Fn>
  bool OfferInput(Fn handler, bool finishTransition);
  void InsertPending(PendingEntry& entry);
  void OpenEntry(OverlayEntry& entry);
  // The walks of the list: a CloseAll from an overlay's callback deletes after the walk.
  void BeginWalk() { ++walking_; }
  void EndWalk();
  void DeleteAllOverlays();
  void Clear();

  num::NamedSet<PopupRecord*> popups;
  std::vector<PopupRecord*> popupOrder;
  std::vector<OverlayEntry> overlays;
  std::vector<PendingEntry> pending;
  std::vector<HOMOverlay*> retired;
  int32_t walking_ = 0;
  bool deleteAllAfterWalk_ = false;
};

}  // namespace hom
