// The player's shop "shop": a room of the shop table in which the owned furniture shows and
// the rest hides, the pet stands as a room item, the shop's story dialogs play once, pending
// story events are announced one a frame, and seven buttons lead to the map, the pause popup,
// the catalogue, the pet menu, the play state, the achievements and the more-games popup. A
// profile without a pet chooses one here first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/cuc_game_state.h"

class Achievements;
struct CucEventsInfo;
struct CucShopInfo;
class CucItemPet;
namespace hom {
class HOMItem;
}
namespace pet {
class Pet;
}

class CucShopState : public CucGameState {
 public:
  static constexpr const char* kPanelFile = "ui/shop.ui";
  static constexpr const char* kStateName = "shop";
  static constexpr const char* kPetItemName = "__test_pet";

  explicit CucShopState(camera::AbstractCamera* camera);
  ~CucShopState() override;

  bool Enter() override;
  bool Exit() override;
  bool Update(float dt) override;
  void Load(const std::string& name) override;
  std::string GetMusicSetName() override;
  void OnUpdate(float dt, bool flag) override;
  // Holds the achievements' award popups, or lets them open again.
  void HoldAwards(bool hold);
  void OnKeyDown(const input::KeyRecord& key) override;
  // The game state's developer entries and the "Shop" menu.
  void BuildDebugMenu() override;
  void RemoveDebugMenuItems() override;

  // False for an unknown shop or a room that does not load.
  bool LoadShop(const std::string& name);
  void PlaceRoomItems(bool immediate);
  hom::HOMItem* FindPetItem() const;
  void QueueShopDialog();
  void BindButtons();
  void ClosePetMenus();
  void AwardTrophies(bool all);

  void OnMapButton(int32_t eventId, ui::UIWidget* widget);
  void OnMenuButton(int32_t eventId, ui::UIWidget* widget);
  void OnBuyButton(int32_t eventId, ui::UIWidget* widget);
  void OnPetButton(int32_t eventId, ui::UIWidget* widget);
  void OnPlayButton(int32_t eventId, ui::UIWidget* widget);
  void OnMoreGamesButton(int32_t eventId, ui::UIWidget* widget);
  void OnAwardButton(int32_t eventId, ui::UIWidget* widget);

  const CucShopInfo* GetCurrentShop() const { return shop_; }
  std::string GetLoadedName() const override;
  const std::vector<const CucEventsInfo*>& GetPendingEvents() const { return pending_; }
  const std::string& GetPendingDialog() const { return pendingDialog_; }
  bool IsEventPass() const { return eventPass_; }
  bool IsGoToMap() const { return goToMap_; }
  void SetGoToMap(bool on) { goToMap_ = on; }
  // The tutorial points at the shop's buttons once the player has gone past the first game.
  static bool TutorialPointsHere();
  // The tutorial was switched on during this visit and points here: a pet chosen now keeps
  // the player in the shop, where the bubble shows, instead of going on to the map.
  bool KeepsPlayerForTutorial() const { return tutorialPointer_ && TutorialPointsHere(); }
  // The achievement manager the shop reports to: the application's from the start.
  Achievements* GetAchievements() const { return achievements_; }
  void SetAchievements(Achievements* achievements) { achievements_ = achievements; }
  ui::UIWidget* GetMoneyCounter() const { return moneyCounter_; }

 private:
  bool HasPet() const;
  void ShowGameOver();

  CucWidgetWatch watch_;
  const CucShopInfo* shop_ = nullptr;
  bool eventPass_ = false;
  std::vector<const CucEventsInfo*> pending_;
  std::string pendingDialog_;
  bool dialogKeyword_ = false;
  ui::UIWidget* mapButton_ = nullptr;
  ui::UIWidget* menuButton_ = nullptr;
  ui::UIWidget* buyButton_ = nullptr;
  ui::UIWidget* petButton_ = nullptr;
  ui::UIWidget* playButton_ = nullptr;
  ui::UIWidget* moreGamesButton_ = nullptr;
  ui::UIWidget* awardButton_ = nullptr;
  ui::UIWidget* moneyCounter_ = nullptr;
  int32_t shownMoney_ = -1;
  // Seconds an award popup still waits for a bought piece to appear in the room (below 0:
  // none waits), and whether this state holds the achievements' popups now.
  float revealHold_ = -1.0f;
  bool holdingAwards_ = false;
  bool buttonsUnbound_ = true;
  bool goToMap_ = false;
  bool tutorialPointer_ = false;
  // Tutorials were on when the flag above was last set: a Yes to the question during this
  // visit sets the flag again, so the bubble points at the shop's buttons at once.
  bool tutorialWasOn_ = false;
  Achievements* achievements_ = nullptr;  // not owned
};

// The registered "shop" state goes to the map at its next frame.
void SetShopGoToMap();
// The registered "shop" state, or none.
CucShopState* FindShopState();
