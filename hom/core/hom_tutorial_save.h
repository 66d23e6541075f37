// The tutorial step the player last reached, kept for the whole program and saved with
// the profiles as a block of its own.
#pragma once

#include <string>

namespace util {
class AbstractFile;
}
namespace vfs {
struct FileData;
}

namespace hom {

constexpr unsigned kTutorialSaveStartWord = 0x484D4701;
constexpr unsigned kTutorialSaveEndWord = 0x454F4301;

constexpr unsigned kTutorialSaveBlockBytes = 258;

// The saved step name (empty at first).
std::string& HOMTutorialSave();

// A name longer than 249 bytes is cut at a character boundary (logged).
bool WriteTutorialData(const std::string& step, util::AbstractFile& file);
// True only when both words match. The step is replaced by the name read (a field without
// a zero ends after 250 bytes) even when the end word then fails.
bool ReadTutorialData(std::string& step, vfs::FileData& file);

// What framework code below the story layer asks of the running tutorial, through the
// content (HOMContent). Without content every click is allowed, navigation is free and the
// game runs.
bool TutorialAllowsClick(const std::string& name);
bool TutorialBlocksNavigation();
bool TutorialPausesGame();

}  // namespace hom
