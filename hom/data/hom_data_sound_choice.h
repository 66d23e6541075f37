// The sound table (infos/sounds.lua) as the audio manager asks it, without the table's own
// types, whose event and type names the audio manager's header also uses.
#pragma once

#include <cstdint>
#include <string>

namespace hom {

// False when no record has that target name and kind; otherwise the sound and type of the
// event's chosen variant (an empty sound when none applies).
bool ChooseTableSound(const std::string& name, int32_t kind, int32_t event, std::string* sound,
                      int32_t* type);
bool TableHasGroupSounds();

}  // namespace hom
