// The travel map "gamemap": one location of the map table shown as a room of its own, its
// game nodes marked visited, current or locked from the profile's progress; the reveal of the
// nodes after a story, the money display, and the map events (actions and trophy popups).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "game/screens/cuc_game_state.h"

struct CucEventsInfo;
struct CucGameMapInfo;
struct CucGameMapNode;
namespace hom {
class HOMItem;
}

class CucGameMapState : public CucGameState {
 public:
  static constexpr const char* kPanelFile = "ui/gamemap.ui";
  enum NodeState : int32_t { kVisited = 0, kCurrent = 1, kLocked = 2 };

  struct MapNodes {
    hom::HOMItem* item = nullptr;
    const CucGameMapNode* node = nullptr;
    int32_t state = kVisited;
    CucGameMapState* owner = nullptr;
  };
  struct Reveal {
    const CucGameMapNode* node = nullptr;
    hom::HOMItem* item = nullptr;
    std::string effect;
    float delay = 0.0f;
  };

  explicit CucGameMapState(camera::AbstractCamera* camera);
  ~CucGameMapState() override;

  bool Enter() override;
  bool Exit() override;
  void Load(const std::string& location) override;
  std::string GetMusicSetName() override;
  void OnUpdate(float dt, bool flag) override;
  // The game state's developer entries, then one menu per map location.
  void BuildDebugMenu() override;
  void RemoveDebugMenuItems() override;

  // False when the table has no such location.
  bool LoadLocation(const std::string& name);
  bool LoadMapRoom();
  void UpdateNodes();
  // While a visit is pending (every story sets it) the map hides its nodes and waits for its
  // flare; else it reveals them and the flare fades out.
  void StartReveal();
  void QueueReveal(const CucGameMapNode* node, hom::HOMItem* item, const std::string& effect,
                   float delay);
  bool FetchEvents();
  bool HasPendingEvents();
  void RunNextEvent();
  void StartSelectedGame();
  void KillEffectItems();
  void BindWidgets();
  void OnBackToShop(int32_t eventId, ui::UIWidget* widget);
  void OnMenu(int32_t eventId, ui::UIWidget* widget);
  // The map's part of START_MAP: the clicked item's name.
  void OnStartMap(const std::string& itemName);
  // Empties the registered map state's pending events and its pending game start.
  static void DropPendingEvents();

  const CucGameMapInfo* GetLocation() const { return location_; }
  const std::string& GetCurrentGame() const { return currentGame_; }
  const std::string& GetPreviousRoom() const { return previousRoom_; }
  const num::NamedSet<MapNodes*>& GetNodes() const { return nodes_; }
  const std::vector<Reveal>& GetRevealQueue() const { return reveals_; }
  const std::vector<const CucEventsInfo*>& GetPendingEvents() const { return pending_; }
  hom::HOMItem* GetRevealTrigger() const { return revealTrigger_; }
  hom::HOMItem* GetSecondSprite() const { return secondSprite_; }
  hom::HOMItem* GetContinent() const { return continent_; }
  hom::HOMItem* GetBanner() const { return banner_; }
  bool IsStartAfterEvents() const { return startAfterEvents_; }
  bool IsFetchEvents() const { return fetchEvents_; }
  bool AreNodesDirty() const { return nodesDirty_; }

 private:
  void ForgetRoomItems();
  // The description box names the node under the cursor, else the current node.
  void ShowHoveredNode();

  CucWidgetWatch watch_;
  const CucGameMapInfo* location_ = nullptr;
  std::string currentGame_;
  std::string previousRoom_;
  bool bindWidgets_ = true;
  bool nodesDirty_ = true;
  bool startAfterEvents_ = false;
  ui::UIWidget* moneyWidget_ = nullptr;
  int32_t shownMoney_ = -1;
  ui::UIWidget* descBox_ = nullptr;
  ui::UIWidget* titleText_ = nullptr;
  ui::UIWidget* descText_ = nullptr;
  const CucGameMapNode* currentNode_ = nullptr;
  const CucGameMapNode* shownNode_ = nullptr;
  // While the map waits for its flare, the description box asks for that click instead of
  // naming a node the player cannot see.
  bool revealPrompt_ = false;
  bool eventsInProgress_ = false;
  bool fetchEvents_ = false;
  std::vector<const CucEventsInfo*> pending_;
  std::vector<Reveal> reveals_;
  num::NamedSet<MapNodes*> nodes_{true};
  hom::HOMItem* secondSprite_ = nullptr;
  hom::HOMItem* revealTrigger_ = nullptr;
  hom::HOMItem* continent_ = nullptr;
  hom::HOMItem* banner_ = nullptr;
};
