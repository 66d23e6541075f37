#include "hom/story/hom_chapter_actions.h"

#include "core/log.h"
#include "hom/story/hom_chapters.h"

namespace hom {

namespace {

HOMAction* ChapterActionMake(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return new HOMActionStartChapter(item, record, room);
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

void RegisterChapterActions() {
  HOMActionRegistry::Instance().Register("START_CHAPTER", &ChapterActionMake, false);
}

}  // namespace hom
