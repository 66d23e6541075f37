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

// The saved step name (empty at first).
std::string& HOMTutorialSave();

bool WriteTutorialData(const std::string& step, util::AbstractFile& file);
// True only when both words match; the step is replaced by what was read.
bool ReadTutorialData(std::string& step, vfs::FileData& file);

}  // namespace hom
