// Registers the link minigame kinds "untangle", "linkmatch", "linkpuzzle" and "linkmaze"; a
// name already present keeps its creator.
#pragma once

namespace hom {

void RegisterLinkKinds();

}  // namespace hom
