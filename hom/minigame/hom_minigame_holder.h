// Runs one minigame over a parent room: finds its record, loads its room, makes the minigame
// and its panel, activates and deactivates it, routes input into it, polls it for won
// rounds and completes it (keywords, rewards, actions, saving, the next minigame).
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"

namespace input {
struct KeyRecord;
}

namespace hom {

class HOMItem;
class HOMMinigameBase;
class HOMMinigameOverlay;
class HOMMinigameUIBase;
class HOMRoom;
class MinigameInfo;

class HOMMinigameHolder {
 public:
  explicit HOMMinigameHolder(HOMRoom* parentRoom);
  virtual ~HOMMinigameHolder();
  HOMMinigameHolder(const HOMMinigameHolder&) = delete;
  HOMMinigameHolder& operator=(const HOMMinigameHolder&) = delete;

  virtual void Release();
  virtual bool Open(const std::string& name);
  virtual bool ChangeData(const std::string& name, bool activate);
  virtual void Activate();
  virtual void Deactivate();
  virtual void Update(float dt);
  virtual void Draw(const Vec2& offset, float scale, bool drawRoom, bool intoImage);
  virtual void DrawRoomEditor(const Vec2& offset, float scale);
  // Every input operation answers true: the overlay takes what reaches it.
  virtual bool OnKeyDown(const input::KeyRecord& key);
  // Held keys reach the room's editors (the arrow steps of a puzzle editor opened with F4).
  bool OnKeyHeld(const input::KeyRecord& key);
  virtual bool OnMouseDown(const Vec2& point, bool secondary);
  virtual bool OnMouseUp(const Vec2& point, bool secondary);
  // A click on a panel of the interface drawn over the board's room: it picks nothing there,
  // but a click beside a board still closes it, one during the end delay still continues, and
  // its release still reaches the room (the bar's entries, the held item).
  bool OnPanelClick(const Vec2& point, bool secondary);
  virtual bool OnMouseMove(const Vec2& from, const Vec2& to);
  virtual bool OnHintRequest(int32_t value);
  virtual bool OnGlintRequest();
  virtual void NextGame(const std::string& text);
  virtual void Complete(bool completed, const MinigameInfo* record);
  virtual HOMRoom* LoadRoom(const MinigameInfo* record);
  virtual HOMItem* FindTriggerItem(const MinigameInfo* record);
  virtual HOMItem* FindExitItem(const MinigameInfo* record);
  virtual HOMMinigameBase* CreateMinigame(const MinigameInfo* record, HOMRoom* room);
  virtual HOMMinigameUIBase* CreateUI(const MinigameInfo* record, HOMMinigameBase* minigame);

  // Applies the MinigameTransitions record of the pair (from's Name followed by to's):
  // the new minigame's opening animation, the old one's closing animation and, with
  // ForceClose, the old one's close. False when any side or the record is missing.
  static bool ApplyTransition(HOMMinigameHolder* from, HOMMinigameHolder* to);
  static bool ApplyTransitionOverlays(HOMMinigameOverlay* from, HOMMinigameOverlay* to);
  static bool ApplyTransitionTo(HOMMinigameHolder* from, HOMMinigameOverlay* to);

  // Runs an action list in the parent room; a leading "@" defers the rest.
  void RunInParent(const std::string& actions);

  HOMRoom* parent;
  HOMRoom* room = nullptr;
  const MinigameInfo* data = nullptr;
  HOMMinigameBase* minigame = nullptr;  // owned
  HOMMinigameUIBase* ui = nullptr;      // owned
  HOMItem* triggerItem = nullptr;
  HOMItem* exitItem = nullptr;
  int32_t round = 0;
  bool active = false;
  bool closing = false;
  bool ignoreCompletion = false;
  bool triggerArmed = false;
  std::string completeWith;
  std::string pendingStart;
  std::string openAnim;
  std::string closeAnim;
  // Why the last Open said no: the minigame's completion keyword is set (its completed
  // message shown instead), a refusal the data asks for. False after any other answer.
  bool refusedAsCompleted = false;

 private:
  static void OnRoomReplaced(HOMRoom* room, void* user);
  void ListenToPool();
  void ForgetPool();
  bool InputGuards();
  // Whether the left button's latest press completes a double click on the thing that opened
  // the board (the board does not take it), judged once for each press: the first press after
  // the opening ends the wait for one.
  bool PressRepeatsOpening();
  void FindItems();
  // Gives the room back to the pool when the holder holds a reference to it.
  void FreeRoom();
  bool listening_ = false;
  // A parent room the pool does not know is never given back (the pool would delete it).
  bool roomCounted_ = false;
  // Where the pointer was when the board opened, and when (game time); whether the second
  // click of that opening may still come.
  Vec2 openingPoint_{0.0f, 0.0f};
  float openingTime_ = 0.0f;
  bool awaitingRepeat_ = false;
  // The left button's press count at the opening and at the last press judged.
  uint32_t openingPresses_ = 0;
  uint32_t judgedPresses_ = 0;
  bool repeatIgnored_ = false;
};

}  // namespace hom
