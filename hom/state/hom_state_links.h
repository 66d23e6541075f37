// Connects the framework game state to the modules it drives that stand in the folders
// below it: item and room transitions, the reward popup, the touch scroll, the minigame
// overlay, the room's clicks and hints, and the framework effects.
#pragma once

namespace hom {

// Fills every entry of the game state's call table that is still empty. Called once at
// start-up by InstallGameStateServices.
void LinkGameStateModules();

// Installs the framework's room-level modules that answer through hooks set from above:
// overlay animations and background effects, the reward popup behind ADD_REWARD, the
// minigames behind the room and the story layer, the swap minigames' type names, and the
// game state's view for room transitions. Called once at start-up, after the room hooks.
void InstallFrameworkModules();

}  // namespace hom
