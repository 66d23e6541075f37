/*
 * Puts the game's entries into the developer menu and carries out what they do. Each entry carries
 * its argument as a uintptr_t: the money amount, the shop state, or a map node pointer that
 * DevMenuStartNodeGame casts back. The story and node actions first check the current flow state
 * by name, so pressing them from any other state does nothing. Add and Remove calls pair up by
 * menu name: the shop's entries sit under "Shop" and the map's under each location's name.
 */
#include "game/screens/cuc_dev_menu.h"

#include <string>

#include "core/string_util.h"
#include "game/screens/cuc_game_state.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_profile_data.h"
#include "ui/debug_menu.h"

namespace {

bool CurrentStateIs(const char* name) {
  return util::EqualsNoCase(gameflow::GameFlowManager::Instance().GetCurrentStateName(), name);
}

hom::HOMGameState* StateNamed(const char* name) {
  return dynamic_cast<hom::HOMGameState*>(gameflow::GameFlowManager::Instance().Find(name));
}

}  // namespace

void DevMenuAddMoney(uintptr_t amount, uintptr_t) {
  // AddShopDevMenu passes kCucAddMoneyAmount (500) as arg1, so the entry adds 500; the value is
  // narrowed to int32_t here.
  AddMoney(static_cast<int32_t>(amount));
}

void DevMenuStartNextStory(uintptr_t, uintptr_t) {
  if (!CurrentStateIs("shop")) return;
  const CucStoryboardInfo* step = CucStoryboardData::Instance().GetFirstUnreachedStory();
  if (!step) return;
  // The game is found by the step's keyword. A step with no matching game does nothing, and its
  // keyword is not set.
  const CucGameInfo* game = CucGameData::Instance().FindByCompletedKeyword(step->Keyword);
  if (!game) return;
  if (hom::HOMGameRMS* store = hom::HOMGameRMS::Instance()) {
    // The keyword is set before the cutscene starts, so the story data no longer reports this step
    // as the first unreached one.
    store->SetKeywords(step->Keyword, false, 0, true);
  }
  // A game with no next room leaves the profile's current room as it is.
  if (!game->Next.empty()) {
    if (hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent()) {
      profile->SetCurrentRoom(game->Next, false);
    }
  }
  GoToCutsceneState(step->Name, StateNamed("shop"));
}

void DevMenuStartNodeGame(uintptr_t node, uintptr_t) {
  // arg1 is the node pointer that AddMapDevMenus stored. The entry must be removed by
  // RemoveMapDevMenus before the map data frees its nodes.
  const auto* mapNode = reinterpret_cast<const CucGameMapNode*>(node);
  if (!mapNode || !CurrentStateIs("gamemap")) return;
  GoToPlayState(mapNode->GameID, false, StateNamed("gamemap"));
}

void AddShopDevMenu(hom::HOMGameState* shopState, CucTrophyAward award) {
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  const auto state = reinterpret_cast<uintptr_t>(shopState);
  menu.AddItem("Add Money", kCucShopMenu, 0, false, &DevMenuAddMoney, kCucAddMoneyAmount);
  // The award callback gets the shop state and 0 for "Add Trophy", or 1 for "Add All Trophies".
  menu.AddItem("Add Trophy", kCucShopMenu, 1, false, award, state, 0);
  menu.AddItem("Add All Trophies", kCucShopMenu, 2, true, award, state, 1);
  menu.AddItem("StartNextStory", kCucShopMenu, 3, true, &DevMenuStartNextStory);
  menu.SetFont(kCucDevMenuFont);
}

void RemoveShopDevMenu() {
  dd::DebugMenu::Instance().RemoveItems(kCucShopMenu);
}

void AddMapDevMenus() {
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  for (const CucGameMapInfo* location : CucGameMapData::Instance().Locations()) {
    if (!location) continue;
    // order also counts null nodes, so each entry's place matches its node's index; with a null
    // second node, the third node still gets order 2.
    int32_t order = 0;
    for (const CucGameMapNode* node : location->NodeList) {
      if (node) {
        menu.AddItem(node->GameID, location->Name, order, true, &DevMenuStartNodeGame,
                     reinterpret_cast<uintptr_t>(node));
      }
      ++order;
    }
  }
}

void RemoveMapDevMenus() {
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  for (const CucGameMapInfo* location : CucGameMapData::Instance().Locations()) {
    if (location) menu.RemoveItems(location->Name);
  }
}
