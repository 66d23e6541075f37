// The game-screen user interface on the panel "game_screen": the sliding sub-panels, the
// inventory slots that slide with the inventory, the hint button with its recharge bar and
// the pet on it, the five-digit play clock, the money text, the tooltip and the clock
// blockers. Beside it the game-mode popup of the main menu.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/delegate.h"
#include "core/math_vector.h"
#include "game/screens/cuc_game_state.h"

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIProgress;
class UIRollerWidget;
class UIWidget;
}  // namespace ui
namespace pet {
class Pet;
class PetWidget;
}  // namespace pet
namespace hom {
class HOMItem;
class HOMRoom;
class ItemRecordView;
}

class CucGameUI {
 public:
  static constexpr int kSubPanelCount = 7;
  static constexpr const char* const kSubPanelNames[kSubPanelCount] = {
      "panel_main",     "panel_inventory",     "panel_levelname", "panel_fastshopper",
      "panel_pickycustomer", "panel_find25", "panel_minigame"};
  static constexpr int kClockDigits = 5;
  static constexpr float kSubPanelSlide = 0.5f;
  static constexpr float kSlotSlide = 0.25f;
  enum SubPanelState : int32_t { kHidden = 0, kSlidingIn = 1, kShown = 2, kSlidingOut = 3 };

  struct SubPanel {
    int32_t state = kHidden;
    math::Counter timer{kSubPanelSlide, -1.0f};
    Vec2 shownPosition{0.0f, 0.0f};
    Vec2 hiddenPosition{0.0f, 0.0f};
    ui::UIWidget* widget = nullptr;
  };
  struct Slot {
    ui::UIWidget* widget = nullptr;
    math::Counter timer{kSlotSlide, -1.0f};
    Vec2 shownPosition{0.0f, 0.0f};
    Vec2 hiddenPosition{0.0f, 0.0f};
    Vec2 start{0.0f, 0.0f};
    Vec2 end{0.0f, 0.0f};
    bool shown = false;
  };

  // Built on first use.
  static CucGameUI& Instance();
  // Deletes the object; the next Instance builds it again (tests).
  static void ResetInstance();
  // The object when it exists (null before the first Instance and after its destruction).
  static CucGameUI* Existing();

  CucGameUI();
  ~CucGameUI();
  CucGameUI(const CucGameUI&) = delete;
  CucGameUI& operator=(const CucGameUI&) = delete;

  void BeginGame();
  void Update(float dt);
  // Moves the sub-panels that slide in or out; Update does it, and so does the demo screen's
  // host, whose boards slide the minigame sub-panel in.
  void UpdateSubPanels(float dt);
  // A room shown outside the game (the demo screen's rooms) still speaks through the
  // tooltip: the panel shows with every sub-panel slid away, and the host fades the tooltip
  // each frame. End puts the panel away again.
  void BeginTooltipOnly();
  void EndTooltipOnly();
  void UpdateTooltip(float dt);
  void SetClock(bool running, bool set, float seconds);
  void AddClockTime(float seconds, bool force);
  void UpdateHintButton(float dt);
  void RestartHintRecharge();
  void SpeedUpHint();
  void AddHintPenalty();
  void SetTooltipWide(const std::u16string& text, float timeout, int32_t priority);
  void SetTooltip(const std::string& text, float timeout, int32_t priority);
  // The tooltip now showing names this item: it goes when the item does (taken, served).
  void SetTooltipItem(const hom::HOMItem* item);
  // The thing the player last pressed in a room: while that room is the game's, the tooltip
  // keeps off it (a drawer that opens, a box that shuts) until the next press. Null forgets it.
  void SetActedItem(const hom::HOMRoom* room, const hom::HOMItem* item);
  // Takes the tooltip away whatever its priority: a screen's start or end must not leave a
  // held message waiting to show again with the next room.
  void DropTooltip();
  bool IsTooltipShown() const { return !tooltipText_.empty(); }
  void ShowLevelName(const std::string& text);
  void ShowPanel(int index);
  void HidePanel(int index);
  void ShowMinigamePanel(int index);
  ui::UIWidget* GetPanelWidget(int index) const;
  void ShowInventoryPanel(bool show);
  void SetClockBlocker(bool add, const void* object);

  ui::UIWidget* GetPanel() const { return panel_; }
  const SubPanel& GetSubPanel(int index) const { return subPanels_[index]; }
  const std::vector<Slot>& GetSlots() const { return slots_; }
  float GetClock() const { return clock_; }
  bool IsClockRunning() const { return clockRunning_; }
  bool HasClockBlocker() const { return !blockers_.empty(); }
  // The level's time stands while a blocker holds it or a popup the player must answer shows
  // or waits (the pause menu, an award): its clock, the hint's recharge, the quick-find window.
  bool IsLevelTimeHeld() const;
  const math::Counter& GetHintTimer() const { return hintTimer_; }
  bool IsHintSpedUp() const { return hintSpeedUp_; }
  const std::u16string& GetTooltipText() const { return tooltipText_; }
  int32_t GetTooltipPriority() const { return tooltipPriority_; }
  float GetTooltipAlpha() const { return tooltipAlpha_; }
  int32_t GetShownMoney() const { return shownMoney_; }
  pet::PetWidget* GetPetWidget() const;

 private:
  static bool ValidIndex(int index) { return index >= 0 && index < kSubPanelCount; }
  void OnMenuButton(int32_t eventId, ui::UIWidget* widget);
  void OnHintButton(int32_t eventId, ui::UIWidget* widget);
  void RefreshSlots(bool instant);
  // The slots' places are kept as on the shown inventory bar; they ride with the bar while it
  // slides (the bar's distance from its shown place).
  Vec2 SlotOffset() const;
  void StopListening();
  void ShowMoney(int32_t value);
  static void OnInventoryChanged(const hom::ItemRecordView* record, void* user);
  static void OnPetChanged(pet::Pet* first, pet::Pet* second, int64_t key, void* user);
  // The hint button's word: right of the pet when there is one, else in the middle.
  void PlaceHintText(bool withPet);

  CucWidgetWatch watch_;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* moneyText_ = nullptr;
  int32_t shownMoney_ = 0;
  SubPanel subPanels_[kSubPanelCount];
  std::u16string tooltipText_;
  // The item an item tooltip describes (compared, never dereferenced before the registry
  // says it lives).
  const hom::HOMItem* tooltipItem_ = nullptr;
  int32_t tooltipPriority_ = -1;
  float tooltipTimeout_ = -1.0f;
  float tooltipElapsed_ = -1.0f;
  float tooltipAlpha_ = 0.0f;
  ui::UIWidget* tooltipPanel_ = nullptr;
  // Where the panel file puts the tooltip, relative to its parent; the tooltip moves from
  // there when it would cover a thing still to find.
  Vec2 tooltipHome_{0.0f, 0.0f};
  // By name: the room pool hands a freed room's object and its items' memory to the next room.
  std::string actedRoom_;
  std::string actedItem_;
  // Puts the tooltip where it covers nothing of the item the player pressed, of the items
  // moved out of their first state (a drawer left open) and of a close-up open over the room,
  // and then the fewest of the open search's wanted items.
  void PlaceTooltip();
  ui::UIWidget* tooltipTextWidget_ = nullptr;
  ui::UIWidget* hintButton_ = nullptr;
  ui::UIWidget* hintProgress_ = nullptr;
  math::Counter hintTimer_{30.0f, 30.0f};
  bool hintSpeedUp_ = false;
  // Recharges restarted so far: a hint that showed a thing restarts it.
  uint32_t hintRecharges_ = 0;
  ui::UIWidget* rollers_[kClockDigits] = {};
  float clock_ = 0.0f;
  bool clockRunning_ = false;
  std::vector<const void*> blockers_;
  ui::UIWidget* petWidget_ = nullptr;  // a pet::PetWidget
  std::vector<Slot> slots_;
  bool inventoryChanged_ = false;
  void* inventory_ = nullptr;  // the inventory whose events this object listens to
};

// The play-mode question of the main menu: "TimedWidget" and "UntimedWidget", and
// "CancelWidget" (or Escape, through Cancel) to go back to the menu without choosing.
class CucGameModeUI {
 public:
  using Choice = Delegate<void(int32_t, ui::UIWidget*)>;
  static constexpr const char* kPanelFile = "ui/gamemode.ui";
  static constexpr const char* kPopupName = "gamemode";

  static CucGameModeUI& Instance();
  static void ResetInstance();

  CucGameModeUI();
  void Show(const Choice& timed, const Choice& untimed);
  // Whether the question is on screen.
  bool IsShown() const;
  // Closes the question with no choice made (once it has opened); false when it was not
  // shown.
  bool Cancel();
  bool IsCancelPending() const { return cancelLater_; }

 private:
  // The box's per-frame callback: a Cancel asked while it opened is done once it has.
  static void OnPopupUpdate(gameflow::UIPopup* popup, uintptr_t user);
  void OnCancel(int32_t eventId, ui::UIWidget* widget);
  void OnTimed(int32_t eventId, ui::UIWidget* widget);
  void OnUntimed(int32_t eventId, ui::UIWidget* widget);
  void Bind();

  ui::UIWidget* panel_ = nullptr;
  Choice timed_;
  Choice untimed_;
  bool cancelLater_ = false;
};
