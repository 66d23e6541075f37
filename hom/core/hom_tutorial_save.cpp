#include "hom/core/hom_tutorial_save.h"

#include <cstdint>

#include "hom/core/hom_save_io.h"

namespace hom {

std::string& HOMTutorialSave() {
  static std::string step;
  return step;
}

bool WriteTutorialData(const std::string& step, util::AbstractFile& file) {
  return WriteSaveU32(file, kTutorialSaveStartWord) && WriteSaveText(file, step) &&
         WriteSaveU32(file, kTutorialSaveEndWord);
}

bool ReadTutorialData(std::string& step, vfs::FileData& file) {
  uint32_t word = 0;
  if (!ReadSaveU32(file, word) || word != kTutorialSaveStartWord) return false;
  std::string text;
  if (!ReadSaveText(file, text)) return false;
  step = text;
  return ReadSaveU32(file, word) && word == kTutorialSaveEndWord;
}

}  // namespace hom
