// The per-user save folder: the application-data folder plus "Quillet/<game>/".
#pragma once

#include <string>

namespace app {

// Finds or creates each level of the save folder and returns it with a trailing "/".
// False, with the reason in *error, when a level cannot be created; never falls back to
// another folder.
bool MakeSaveFolder(const std::string& gameFolder, std::string* folder, std::string* error);

}  // namespace app
