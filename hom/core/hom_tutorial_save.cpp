#include "hom/core/hom_tutorial_save.h"

#include <cstdint>

#include "core/log.h"
#include "hom/core/hom_save_io.h"

namespace hom {

std::string& HOMTutorialSave() {
  static std::string step;
  return step;
}

namespace {

TutorialQueries& TutorialQuerySlot() {
  static TutorialQueries queries;
  return queries;
}

}  // namespace

TutorialQueries SetTutorialQueries(const TutorialQueries& queries) {
  TutorialQueries before = TutorialQuerySlot();
  TutorialQuerySlot() = queries;
  return before;
}

const TutorialQueries& GetTutorialQueries() {
  return TutorialQuerySlot();
}

bool TutorialAllowsClick(const std::string& name) {
  const TutorialQueries& q = TutorialQuerySlot();
  return !q.isClickAllowed || q.isClickAllowed(name);
}

bool TutorialBlocksNavigation() {
  const TutorialQueries& q = TutorialQuerySlot();
  return q.isNavigationBlocked && q.isNavigationBlocked();
}

bool TutorialPausesGame() {
  const TutorialQueries& q = TutorialQuerySlot();
  return q.isGamePaused && q.isGamePaused();
}

bool WriteTutorialData(const std::string& step, util::AbstractFile& file) {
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
