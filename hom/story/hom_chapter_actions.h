// The action START_CHAPTER (Var1: the chapter's name), which starts a story chapter with
// warnings about every correction it has to make.
#pragma once

#include "hom/room/hom_action.h"

namespace hom {

class HOMActionStartChapter : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// Registers START_CHAPTER with the action registry (an existing entry stays).
void RegisterChapterActions();

}  // namespace hom
