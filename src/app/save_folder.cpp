/*
 * Finds or creates each level of the save folder under the application-data folder, stopping at
 * the first level that cannot be made.
 */
#include "app/save_folder.h"

#include <cerrno>
#include <cstring>

#include "platform/win32/shell.h"

namespace app {

bool MakeSaveFolder(const std::string& gameFolder, std::string* folder, std::string* error) {
  std::string base;
  if (!platform::GetAppDataFolder(&base)) {
    if (error) *error = "Unable to find the application data folder";
    return false;
  }
  std::string path = base;
  // The data folder itself may be missing on a fresh account: create every level.
  std::string levels = path.substr(1) + "/Quillet";
  if (!gameFolder.empty()) levels += "/" + gameFolder;
  std::string at;
  size_t pos = 0;
  // With base "/data" and game "g", at grows "/data", "/data/Quillet", "/data/Quillet/g"; a level
  // that exists after a failed create still counts.
  while (pos <= levels.size()) {
    size_t next = levels.find('/', pos);
    if (next == std::string::npos) next = levels.size();
    at += "/" + levels.substr(pos, next - pos);
    if (!DirectoryExists(at.c_str()) && !CreateDirectoryA(at.c_str()) &&
        !DirectoryExists(at.c_str())) {
      if (error) *error = "Unable to create folder " + at + ": " + std::strerror(errno);
      return false;
    }
    pos = next + 1;
  }
  if (folder) *folder = at + "/";
  return true;
}

}  // namespace app
