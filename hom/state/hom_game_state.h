// The game-flow state every hidden-object screen stands on. It owns the state's room (taken
// from the room pool), runs one frame of the framework in a fixed order, draws the room,
// overlays and framework layers around the user interface, and routes every mouse and key
// event through a fixed chain of receivers. A game state derives from it and loads its room in
// Load; OnUpdate is its own per-frame work. Exactly one is current between Enter and Exit.
#pragma once

#include "core/hook.h"

#include <cstdint>
#include <memory>
#include <string>

#include "app/scrolling.h"
#include "gameflow/ui_state.h"

namespace background {
class BGScene;
}
namespace gameflow {
class GameTransition;
class UIPopup;
}
namespace vfx {
class VFXGridSet;
class VFXPartGridEditor;
}  // namespace vfx

namespace hom {

class HOMGameState;
class HOMItem;
class HOMLayout;
class HOMRoom;
class HOMTutorial;
struct GlobalHintInfo;
struct RoomInfo;
class ItemInfo;
struct TransitionInfo;

// A mouse or key event offered to the room.
struct RoomInputEvent {
  enum Kind { kDown, kUp, kUpOverUI, kHeld, kMove, kWheel, kKeyHeld, kDownOverUI };
  Kind kind = kDown;
  uint32_t button = 0;
  bool notLeft = false;
  Vec2 position;
  Vec2 from;
  int32_t wheel = 0;
  uint32_t key = 0;
};

class HOMGameState : public gameflow::UIState, public math::Scrolling {
 public:
  static constexpr int32_t kLockConstructed = 5;
  static constexpr int32_t kLockEntered = 3;
  static constexpr int32_t kLockExited = 4;
  static constexpr int32_t kLockTutorialPause = 2;
  static constexpr int32_t kLockBusy = 1;
  // Busy counters of the cursor manager that block room mouse and key input.
  static constexpr int32_t kMouseBlockCounter = 1;
  static constexpr int32_t kKeyBlockCounter = 2;
  static constexpr float kGlobalHintSeconds = 4.0f;
  static constexpr int32_t kGlobalHintValue = 99;

  HOMGameState(camera::AbstractCamera* camera, const std::string& panelFile,
               const std::string& enterCommand, const std::string& exitCommand);
  ~HOMGameState() override;

  // The entered state; null outside Enter..Exit.
  static HOMGameState* Current();
  // Forgets the current state without leaving it. For tests.
  static void ClearCurrent();
  // With a current state the offset moves by its scroll position and the scale multiplies
  // by its zoom; a scale of 0 or less gives the point unchanged.
  static Vec2 ScreenToWorld(const Vec2& screenPos, Vec2 offset, float scale);

  bool Enter() override;
  bool Exit() override;
  virtual void Reload();
  bool Update(float dt) override;
  bool UpdateInTransition(float dt) override;
  void DrawWithFlags(bool drawFront, bool drawUI) override;
  // The interface's warm-up, then both framework layers once, so their pictures are on the
  // device before the first frame.
  void WarmUp() override;
  std::string GetTypeName() const override { return "hom_game_state"; }
  bool RenderBeforeUI() override { return RenderBelowUI(); }
  bool RenderAfterUI() override { return RenderAboveUI(); }
  virtual bool RenderBelowUI();
  virtual bool RenderAboveUI();
  virtual void ReleaseRoom();

  virtual bool ShowHint(int32_t mode);
  virtual void ShowSparkle();
  virtual bool ShowGlobalHint(int32_t mode, HOMRoom* room);
  virtual const GlobalHintInfo* GetNextGlobalHint();
  virtual bool IsGlobalHintAvailable(const GlobalHintInfo* record);

  // The game's state loads the named room into room_.
  virtual void Load(const std::string& roomName) = 0;
  // The script file a change to the named room would fail on, or empty: a change that
  // would fail is not started, and the player stays where they are. The name is a room
  // record's by default; a state that loads by other names maps them.
  virtual std::string RoomChangeFault(const std::string& name);
  // A room's own GO_ROOM (a door's, a general hint's): becomes the room request. A state
  // whose rooms are not places to walk between declines it.
  virtual void TakeRoomAction(const std::string& name) { RequestRoom(name); }
  virtual bool ReservedQuery(uintptr_t) { return true; }
  virtual void StartTutorial(const std::string& stepName);
  virtual void RestoreTutorial();
  virtual void ReleaseTutorial();
  virtual bool IsNavigation(const std::string&) { return true; }
  virtual bool IsInputLocked() const { return inputLock_ >= 1; }
  virtual bool IsInputCaptured();
  virtual void DebugDump();
  virtual std::string GetMusicSetName() { return std::string(); }
  virtual std::string GetMusicName() { return std::string(); }
  virtual std::string GetMusicIntroName() { return std::string(); }
  virtual std::string GetTransitionName() { return std::string(); }
  virtual std::string GetTransitionNameFor(const std::string&) { return GetTransitionName(); }
  virtual bool ShowSafeFrame() { return false; }
  virtual bool TicksAchievements() { return true; }
  virtual bool RunsBlockingEffects() { return true; }
  // The game's per-frame work, on frames in which the room runs.
  virtual void OnUpdate(float dt, bool flag) = 0;
  virtual void AddPlayTime(float dt);
  virtual void OnTutorialFinished() {}
  virtual void StartMusic(bool entering);
  virtual bool OnDeveloperKey(const input::KeyRecord& key);
  // Escape's one step back, before the screen's own Escape: the top popup closes as its
  // Cancel, Close or OK would; else an open board or close-up closes as its Close does, a
  // story is skipped, or the tutorial's message is answered as a click answers it (one that
  // cannot be answered so keeps the key). False when none of them is open (the screen's
  // Escape then acts). A popup on its way in or still opening keeps the key until it has
  // opened: the screen is then given the Escape again.
  virtual bool StepBack();
  // An Escape waits for the opening of this popup (compared only, never followed).
  bool IsEscapeHeldFor(const gameflow::UIPopup* popup) const {
    return popup && heldEscapeFor_ == popup;
  }
  virtual void StartRoomTransition(const RoomInfo* fromRecord, const std::string& toName);
  virtual void BuildDebugMenu();
  virtual void RemoveDebugMenuItems();
  void ToggleDebugRendering();

  // Input.
  void OnButtonDown(const input::ButtonRecord& button, const Vec2& position) override;
  void OnButtonUp(const input::ButtonRecord& button, const Vec2& position) override;
  void OnButtonHeld(const input::ButtonRecord& button, const Vec2& position) override;
  void OnWheel(int step, const Vec2& position) override;
  void OnMove(const Vec2& from, const Vec2& to) override;
  void OnKeyDown(const input::KeyRecord& key) override;
  void OnKeyHeld(const input::KeyRecord& key) override;
  // The button may be let go over the window that took the focus, where this state never
  // hears it: a drag out of the inventory bar ends and its entry goes back to its slot.
  void OnFocusLost() override;

  // Scrolling.
  bool CanScroll() override;
  void GetScrollBounds(Vec2& lower, Vec2& upper) override;

  // Queues a room change (delay -1: at once); closeOverlays starts every overlay closing.
  void SetNextRoom(const std::string& name, float delay, bool closeOverlays);
  void SetNextState(const std::string& name, float delay, bool closeOverlays);
  bool IsBusy() const;
  // The room asked for a room change (an action's request); taken over by Update.
  void RequestRoom(const std::string& name) { roomRequest_ = name; }
  const std::string& GetRoomRequest() const { return roomRequest_; }

  HOMRoom* GetRoom() const { return room_; }
  int32_t GetInputLock() const { return inputLock_; }
  const std::string& GetNextRoomName() const { return nextRoomName_; }
  const std::string& GetNextStateName() const { return nextStateName_; }
  float GetChangeDelay() const { return changeDelay_; }
  int32_t GetGlobalHintCursor() const { return globalHintCursor_; }
  float GetPlayTime() const { return playTime_; }
  bool IsEntered() const { return entered_; }
  bool IsDebugRendering() const { return debugRendering_; }
  bool IsPressTakenByUI() const { return pressTakenByUI_; }
  bool OverlaysShowRoom() const { return overlaysShowRoom_; }
  gameflow::GameTransition* GetRoomTransitionOut() const { return roomTransitionOut_.get(); }
  gameflow::GameTransition* GetRoomTransitionIn() const { return roomTransitionIn_.get(); }
  HOMTutorial* GetTutorial() const { return tutorial_.get(); }
  vfx::VFXPartGridEditor* GetGridEditor() const { return gridEditor_.get(); }

  bool sceneTakesInput = false;
  bool registerRoomNames = true;
  int32_t exitMode = 0;

 protected:
  // An editor (layout or particle grid) takes input.
  bool EditorOpen() const;
  bool Blocked(bool mouse) const;
  // The room's own transitions only: the screen transition between game states is drawn
  // whatever is open, so a popup on the new screen does not hide its fade-in.
  void SetRoomTransitionFlag(bool on) { roomTransitionsShown_ = on; }
  void HandToRegistry();
  void DeleteRoomTransitions();
  // Steps of Update from the queued room change on; false when the change was carried out.
  bool UpdateRoomChange(float dt);
  // The ERROR line and the message box of a room change that was not made.
  void ReportRoomNotLoaded(const std::string& name, const std::string& file);
  // The room's input, only while the room is not locked.
  bool OfferRoom(const RoomInputEvent& event);
  // The top overlay's background scene while an editor is attached to it.
  background::BGScene* AcceptingReceiver() const;
  // The receivers in front of the room, in their order: an edited layout swallows the
  // event, the grid editor takes it, then the state's own scene (taking it when toScene says
  // so) or else an accepting background-scene receiver. True when one of them took it.
  template <typename ToGrid, typename ToScene, typename ToReceiver>
  bool RouteToFront(ToGrid toGrid, ToScene toScene, ToReceiver toReceiver);
  // F1 with the editors on: a fresh copy of the shown room and its layout, made editable,
  // under the layout editor. False when the room has no record.
  bool OpenLayoutEditor();
  // Whether the scene answered the last event it was given.
  bool sceneTookLast_ = false;
  // The popup an Escape came for while it opened; once it has opened the screen gets the
  // Escape again, once it has gone or something else is on top the Escape is dropped.
  const gameflow::UIPopup* heldEscapeFor_ = nullptr;
  void ReleaseHeldEscape();
  // A popup opened over a drag out of the inventory bar takes the pointer from it: the drag
  // ends and its entry goes back to its slot. Popups shown when the drag began are counted.
  int32_t barDragPopups_ = 0;
  void EndBarDragUnderPopup();

  HOMRoom* room_ = nullptr;  // the pool's
  HOMLayout* editedLayout_ = nullptr;
  std::unique_ptr<HOMTutorial> tutorial_;
  bool journalPopup_ = false;
  std::unique_ptr<vfx::VFXPartGridEditor> gridEditor_;
  // Made with the state and deleted with it.
  std::unique_ptr<vfx::VFXGridSet> gridSet_;
  bool pressTakenByUI_ = false;
  bool inScreenTransition_ = false;
  bool debugRendering_ = false;
  std::unique_ptr<gameflow::GameTransition> roomTransitionOut_;
  std::unique_ptr<gameflow::GameTransition> roomTransitionIn_;
  int32_t globalHintCursor_ = 0;
  float playTime_ = 0.0f;
  int32_t inputLock_ = kLockConstructed;
  std::string nextRoomName_;
  std::string nextStateName_;
  std::string roomRequest_;
  float changeDelay_ = -1.0f;
  // A room transition was started for the queued change (it may have made no halves).
  bool transitionStarted_ = false;
  bool overlaysShowRoom_ = true;
  bool roomTransitionsShown_ = true;
  bool entered_ = false;
};

// Escape on a shown popup: a click on its escape widget, or its close widget's close. False
// when it has neither, shown.
bool StepBackPopup(gameflow::UIPopup* popup);
// Escape on the room's own search when it is the top layer and its list offers Leave: a click
// on Leave (the room stays). False otherwise. For screens where the search is something the
// player opened, not the level itself.
bool StepBackOwnSearch();

// Registers the framework state's console commands and END_SURVEY. Called once at start-up
// after the options object exists.
void InstallGameStateServices();

}  // namespace hom
