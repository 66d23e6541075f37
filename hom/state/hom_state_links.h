// Connects the framework game state's folder to the folders below it: the one view of the
// state that rooms, minigames and stories ask, and the modules that start with it.
#pragma once

#include "hom/room/hom_scene_view.h"

namespace hom {

// The view of the current framework game state; InstallFrameworkModules registers it.
HOMSceneView& FrameworkSceneView();

// Installs the framework's room-level modules: the minigames and their kinds, the swap
// minigames' type names, and the one view of the framework game state that the rooms,
// minigames and stories ask.
// Called once at start-up, after the room hooks.
void InstallFrameworkModules();

}  // namespace hom
