#include "hom/story/hom_chapter_actions.h"

#include "core/log.h"
#include "hom/story/hom_chapters.h"

namespace hom {

namespace {

std::unique_ptr<HOMAction> ChapterActionMake(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<HOMActionStartChapter>(item, record, room);
}

}  // namespace

void HOMActionStartChapter::Execute() {
  done_ = true;
  if (record_->Var1.empty()) {
    VLOG(MSG_BADDATA, record_->Name << " Chapter start needs Var1 set!");
    return;
  }
  GetChapterManager().StartChapter(record_->Var1, true);
}

// Fills the action table's empty START_CHAPTER slot; a creator someone else registered stays.
void RegisterChapterActions() {
  HOMActionRegistry& registry = HOMActionRegistry::Instance();
  if (!registry.FindCreator("START_CHAPTER")) {
    registry.Register("START_CHAPTER", &ChapterActionMake, true);
  }
}

}  // namespace hom
