// Shell and file-system services: the per-user application-data folder and folder creation.
#pragma once

#include <string>

namespace platform {

// The application-data folder: $XDG_DATA_HOME, else $HOME/.local/share. Ends without a
// separator. False when neither variable gives a folder.
bool GetAppDataFolder(std::string* out);

// Whether a desktop session can show a dialog: an X11 or Wayland display, and SDL not told
// to run without one.
bool HasDesktopSession();

}  // namespace platform

// Creates one folder level. True when created; false when it exists or cannot be made
// (errno tells which).
bool CreateDirectoryA(const char* path);
// True when the path names an existing folder.
bool DirectoryExists(const char* path);
