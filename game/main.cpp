// Program entry: the game's start-up (game/cuc_main.cpp) with the quick-check settings.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/cuc_main.h"

int main(int argc, char** argv) {
  // "--developer" turns the console, the editors and the debug menu on; "--data DIR" names
  // the data folder.
  std::string dataFolder;
  const std::vector<std::string> ignored = ReadCucArguments(
      std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), &dataFolder);
  for (const std::string& arg : ignored)
    std::fprintf(stderr, "cuca: unknown argument %s\n", arg.c_str());
  // The data is read from the current folder: found next to the program when the program
  // was started elsewhere.
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string found =
      FindCucDataFolder(dataFolder, ec ? std::string() : program.parent_path().string());
  if (found.empty() || chdir(found.c_str()) != 0) {
    const std::string where = dataFolder.empty()
                                  ? "in the current folder or next to the program"
                                  : "in " + dataFolder;
    ReportCucStartFailure("The game's data (config.ini) was not found " + where +
                          ". Start the game from its data folder, or name that folder: "
                          "cuca --data FOLDER");
    return 2;
  }
  return RunCucProgram(nullptr, [](CucApp& app) {
    // VANTOR_FRAMES=N stops after N frames; VANTOR_SCREENSHOT=<path> then saves the last
    // frame as <path>.bmp.
    if (const char* frames = std::getenv("VANTOR_FRAMES")) {
      const char* shot = std::getenv("VANTOR_SCREENSHOT");
      app.SetFrameLimit(std::strtol(frames, nullptr, 10), shot ? shot : "");
    }
  });
}
