// Shell and file-system services: the per-user application-data folder and folder creation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The application-data folder: $XDG_DATA_HOME, else $HOME/.local/share. Ends without a
// separator. False when neither variable gives a folder.
bool GetAppDataFolder(std::string* out);

// Whether a desktop session can show a dialog: an X11 or Wayland display, and SDL not told
// to run without one.
bool HasDesktopSession();

// Starts a program with an argument list (never through a shell) and does not wait for it;
// false when it could not be started. Tests put a recorder in; an empty one restores the
// real starter. Returns the former starter.
using ProgramStarter = std::function<bool(const std::vector<std::string>& args)>;
ProgramStarter SetProgramStarter(ProgramStarter starter);

}  // namespace platform

struct HWND__;
constexpr int SW_SHOWNORMAL = 1;
// The shell's "open" verb on a file or address: `xdg-open` with it as its one argument.
// Other verbs, parameters and folders are not supported. Above 32 on success, as the
// original; 2 (file not found) when nothing could be started, 31 for an unsupported request.
intptr_t ShellExecuteA(HWND__* window, const char* verb, const char* file, const char* parameters,
                       const char* folder, int showCommand);

// Creates one folder level. True when created; false when it exists or cannot be made
// (errno tells which).
bool CreateDirectoryA(const char* path);
// True when the path names an existing folder.
bool DirectoryExists(const char* path);
