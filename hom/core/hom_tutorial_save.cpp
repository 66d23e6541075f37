/*
 * Keeps the last tutorial step in one function-local string for the whole run and writes or reads
 * it as a save block of start word, text and end word. It also answers the tutorial's click,
 * navigation and pause questions by asking the current HOMContent.
 */
#include "hom/core/hom_tutorial_save.h"

#include <cstdint>

#include "core/log.h"
#include "hom/core/hom_content.h"
#include "hom/core/hom_save_io.h"

namespace hom {

std::string& HOMTutorialSave() {
  static std::string step;
  return step;
}

bool TutorialAllowsClick(const std::string& name) {
  HOMContent* content = HOMContent::Get();
  return !content || content->IsClickAllowed(name);
}

bool TutorialBlocksNavigation() {
  HOMContent* content = HOMContent::Get();
  return content && content->IsNavigationBlocked();
}

bool TutorialPausesGame() {
  HOMContent* content = HOMContent::Get();
  return content && content->IsGamePaused();
}

bool WriteTutorialData(const std::string& step, util::AbstractFile& file) {
  // The writes stop at the first failure, so a failed text write leaves the start word behind with
  // no end word.
  return WriteSaveU32(file, kTutorialSaveStartWord) && WriteSaveText(file, step) &&
         WriteSaveU32(file, kTutorialSaveEndWord);
}

bool ReadTutorialData(std::string& step, vfs::FileData& file) {
  uint32_t word = 0;
  // A short read leaves the position at the end.
  if (!ReadSaveU32(file, word) || word != kTutorialSaveStartWord) return false;
  std::string text;
  if (!ReadSaveText(file, text)) return false;
  step = text;
  if (!ReadSaveU32(file, word) || word != kTutorialSaveEndWord) {
    VLOG(MSG_ERROR, "Tutorial step block has no end word after step '" << step << "'");
    return false;
  }
  return true;
}

}  // namespace hom
