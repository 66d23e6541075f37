// The demo room host: a framework game state that runs the demo rooms taken from the room
// pool, with the inventory bar and the item held on the cursor. It starts in the demo room,
// changes room when the room or the console asks, and returns to the first screen on Escape
// once no box, board, close-up or story is open.
#pragma once

#include <ctime>
#include <string>

#include "hom/state/hom_game_state.h"

class CucClock;

class CucDemoRoomState : public hom::HOMGameState {
 public:
  static constexpr const char* kRoomName = "demo_room";
  static constexpr const char* kInventoryPanel = "ui/inventory.ui";
  static constexpr const char* kInventoryWidget = "inventory";
  static constexpr const char* kReturnState = "demo";
  static constexpr const char* kSpriteFile = "anim/sprites.lua";
  // Set by the framework tutorial's first step once it holds: the player has met it.
  static constexpr const char* kTutorialMetKeyword = "TUTORIAL_MET";

  explicit CucDemoRoomState(camera::AbstractCamera* camera);
  ~CucDemoRoomState() override;

  bool Enter() override;
  bool Exit() override;
  std::string GetTypeName() const override { return "demo_room_state"; }
  void OnKeyDown(const input::KeyRecord& key) override;

  // Gives the room back and loads the named one from the pool; the room stays empty when it
  // does not load.
  void Load(const std::string& roomName) override;
  void OnUpdate(float dt, bool flag) override;
  bool Update(float dt) override;

  // Loads the demo room; false when it does not load (the room is given back).
  bool BuildRoom();
  // Gives the room back to the pool.
  void ClearRoom();
  // Starts the framework tutorial for a player new to it, or resumes a saved profile's step.
  void BeginTutorial();

  // The room the next entry opens instead of the demo room (the workshop page's showroom);
  // used once.
  static void RequestRoom(const std::string& roomName) { requestedRoom_ = roomName; }

  // The clock the time played is read from (not owned; it outlives the state).
  void SetClock(const CucClock& clock) { clock_ = &clock; }

 private:
  // A board's minigame panel is out (the inventory bar is put away meanwhile).
  bool boardPanelOut_ = false;
  const CucClock* clock_;
  std::time_t enterTime_ = 0;
  // The profile (slot and name) the tutorial was begun for: another player does not take it
  // over.
  std::string tutorialPlayer_;
  static inline std::string requestedRoom_;
};
