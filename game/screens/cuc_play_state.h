// The screen "play": one game of the game table at a time, a room with its main minigame
// opened over it. It pays the quick-find bonus, starts and banks the running game's summary,
// wires the special items and the game-screen UI to the framework's events, and decides where
// a finished game leads: the next game in place, a story, the shop, the map or the credits.
#pragma once

#include <cstdint>
#include <string>

#include "core/counter.h"
#include "game/screens/cuc_game_state.h"

struct CucGameInfo;
namespace hom {
class HOMItem;
class HOMMinigameBase;
class ItemRecordView;
class HOMOverlay;
class HOMRoom;
}  // namespace hom

class CucPlayState : public CucGameState {
 public:
  static constexpr const char* kPanelFile = "ui/game_screen.ui";
  static constexpr const char* kStateName = "play";
  static constexpr float kDefaultQuickFindTime = 5.0f;
  static constexpr float kDefaultQuickTimeBonus = 10.0f;

  explicit CucPlayState(camera::AbstractCamera* camera);
  ~CucPlayState() override;

  // The registered state "play" when it is a play state, else null.
  static CucPlayState* Find();

  bool Enter() override;
  bool Exit() override;
  bool Update(float dt) override;
  void OnFocusLost() override;
  // The framework's load slot: LoadGame with the name.
  void Load(const std::string& name) override;
  // The play screen changes by game name: the game's room is checked.
  std::string RoomChangeFault(const std::string& name) override;
  // Declined: here a room is a game, and a room's GO_ROOM would restart it or load another.
  void TakeRoomAction(const std::string& name) override;
  // False for an unknown game, a game without room or a room that fails to load.
  bool LoadGame(const std::string& name);
  std::string GetMusicSetName() override;
  // The game hook: opens the main minigame, or handles the end of the game.
  void OnUpdate(float dt, bool flag) override;
  void OnKeyDown(const input::KeyRecord& key) override;

  // The game is left through the pause (Main menu, Back to the shop) before its end led on:
  // once its main minigame is won, what the end gives is given now (the summary's rewards
  // and keywords, the next game as the profile's current one, the last game marked done),
  // and the end leads nowhere from here; its story waits, due and unplayed, for the next
  // Play (GoToPendingStory). False when the game is not won or its end was kept already.
  bool KeepEndOfLeftGame();
  // The program ends (its window closed, a signal, its display gone) with the play screen
  // current: a won game keeps its end as above, and the time bonus its summary has not yet
  // counted into the purse is banked, as leaving the screen banks it, so that the last save
  // holds the level won. False when no won game's end was kept.
  static bool KeepEndAsProgramEnds();
  bool IsEndKept() const { return endKept_; }
  // The main minigame is won: completed, or every thing found with the last still flying.
  bool IsGameWon() const;
  // Stops the quick-find timer and zeroes the shopper achievement counters.
  void ResetQuickFindStreak();
  void SetResumed(bool resumed) override { resumed_ = resumed; }
  // The main minigame chain completed: the next game hook handles the end of the game.
  void SetEndPending() { endPending_ = true; }
  bool IsResumed() const { return resumed_; }
  const CucGameInfo* GetCurrentGame() const { return game_; }
  hom::HOMMinigameBase* GetCurrentMinigame() const { return minigame_; }
  bool IsStartPending() const { return startPending_; }
  bool IsEndPending() const { return endPending_; }
  const math::Counter& GetQuickFindTimer() const { return quickFind_; }

  // The listeners (public for the event lists).
  static void OnOverlayOpened(hom::HOMOverlay* overlay, void* user);
  static void OnOverlayClosing(hom::HOMOverlay* overlay, void* user);
  static void OnMinigameOpened(void* minigame, uint64_t key, uintptr_t user);
  static void OnMinigameCompleted(void* minigame, uint64_t key, uintptr_t user);
  static void OnNextMinigame(void* minigame, uint64_t key, uintptr_t user);
  static void OnMinigameResumed(void* resumed, void* closed, uint64_t key, uintptr_t user);
  static void OnItemCorrect(void* minigame, void* item, uint64_t key, uintptr_t user);
  static void OnItemWrong(void* minigame, void* item, uint64_t key, uintptr_t user);
  static void OnMinigameClosed(void* minigame, uint64_t key, uintptr_t user);

 private:
  void PrepareGame();
  void RememberGame();
  void OpenMainMinigame();
  void EndGame();
  // The game is over: a room change its room asked for while it ran is not made.
  void DropRoomChangeOfEndedGame();
  void Listen();
  void Unlisten();
  void HandleItemCorrect(hom::HOMMinigameBase* minigame, hom::HOMItem* item);
  void HandleItemWrong(hom::HOMMinigameBase* minigame, hom::HOMItem* item);
  static void OnInventoryAdd(const hom::ItemRecordView* record, void* user);
  static void OnInventoryUsed(const hom::ItemRecordView* record, void* user);

  const CucGameInfo* game_ = nullptr;
  hom::HOMMinigameBase* minigame_ = nullptr;
  bool startPending_ = false;
  bool endPending_ = false;
  bool gameOver_ = false;  // the main minigame completed: the room takes no input
  bool endKept_ = false;   // the won game was left through the pause: its end is given
  bool resumed_ = false;
  math::Counter quickFind_{0.0f, 0.0f};
  void* inventory_ = nullptr;  // the inventory listened to
};

// Resets the quick-find streak of the current state when it is "play".
void BreakQuickFindStreak();
// Resets a minigame chain from the named record on (following NextGame when asked).
void ResetMinigameChain(const std::string& name, bool follow);
