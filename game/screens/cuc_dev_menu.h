// The game's entries of the developer menu (there only while the options object's debug-menu
// switch is on): the shop's "Shop" menu (money, trophies, the next story step) and one menu
// per map location whose entries start the node's game from the map.
#pragma once

#include <cstdint>

namespace hom {
class HOMGameState;
}

// The font the game's states give the developer menu.
inline constexpr const char* kCucDevMenuFont = "gamefont";
inline constexpr const char* kCucShopMenu = "Shop";
inline constexpr int32_t kCucAddMoneyAmount = 500;

// Awards the shop's trophies: arg1 is the shop state as handed to AddShopDevMenu, arg2 is 1
// for all of them, 0 for the next one.
using CucTrophyAward = void (*)(uintptr_t shopState, uintptr_t all);

// "Add Money", "Add Trophy", "Add All Trophies" and "StartNextStory" in the menu "Shop".
void AddShopDevMenu(hom::HOMGameState* shopState, CucTrophyAward award);
void RemoveShopDevMenu();
// One entry per node of every map location, in the location's menu.
void AddMapDevMenus();
void RemoveMapDevMenus();

// The entries' actions (arg1 as the entries carry it).
void DevMenuAddMoney(uintptr_t amount, uintptr_t);
// Only while the current state is "shop": the first story step not yet reached, its game's
// next room recorded, then the cutscene state with the step.
void DevMenuStartNextStory(uintptr_t, uintptr_t);
// Only while the current state is "gamemap": the node's game, not resumed.
void DevMenuStartNodeGame(uintptr_t node, uintptr_t);
