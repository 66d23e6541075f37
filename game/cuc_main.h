// The program's start-up, shared by the program entry and the scenario runner: the window
// handler and its save folder, the game's options object, the application, the window, then
// the application's start-up, frames and shut-down.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window_handler.h"
#include "game/cuc_app.h"

// The game's window: a 1024 x 768 game area whose save folder ends in the short name, with
// the program's own icon.
class CucWin32Handler : public WindowHandlerWin32 {
 public:
  static constexpr const char* kShortName = "CUCA";
  CucWin32Handler();
  ~CucWin32Handler() override;
  std::string GetShortName() const { return kShortName; }
  // Both window icons are the program's icon resource.
  HICON GetIcon() override;
  HICON GetSmallIcon() override;
};

// The program's arguments (without the program's name): "--developer" turns the developer
// switch on (the console, the editors and the debug menu); "--data DIR" names the data
// folder (given to dataFolder when the caller asks for it); every other argument is ignored
// and returned, for the caller to report.
std::vector<std::string> ReadCucArguments(const std::vector<std::string>& args,
                                          std::string* dataFolder = nullptr);

// Whether a folder holds the game's data: its settings file or its archive.
bool IsCucDataFolder(const std::string& folder);
// The data folder: the one given (when it holds the data), else the current folder, else
// the program's folder, a "data" folder in it, or a "data" folder up to two levels above it
// (a build tree beside the sources). Empty when none holds the data.
std::string FindCucDataFolder(const std::string& given, const std::string& programFolder);

// Shows the player why the game cannot start (a message box, and standard error).
void ReportCucStartFailure(const std::string& why);

// Makes the application from the window handler and the log path.
using CucAppMaker =
    std::function<std::unique_ptr<CucApp>(std::unique_ptr<WindowHandler>, const std::string&)>;

// Runs the program: the maker makes the application (none: a plain CucApp), and prepare is
// called with it before its window is made. The program's exit code: 0, -1 when the window
// could not be made (no display to show it on, told on the terminal in one line; a display
// that goes while the window is made ends the process there, with -1 too), 1 when the start-up
// found something missing (told in a message box) or lost its display.
int RunCucProgram(const CucAppMaker& maker = nullptr,
                  const std::function<void(CucApp&)>& prepare = nullptr);
