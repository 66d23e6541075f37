// Connects the framework game state's folder to the hooks of the folders below it that
// answer from here: the room transitions' view of the state, the minigame rooms and the
// story layer's top minigame.
#pragma once

namespace hom {

// Installs the framework's room-level modules that answer through hooks set from above:
// the minigames behind the room and the story layer, the swap minigames' type names, and the game state's view for room transitions.
// Called once at start-up, after the room hooks.
void InstallFrameworkModules();

}  // namespace hom
