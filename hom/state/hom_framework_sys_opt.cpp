/*
 * Adds the framework's own parts to the core options object. Init must register the save-record
 * kinds before the base Init runs, whereas RegisterTypes and Shutdown run the base part first.
 * Each Create method returns a fresh heap object made with new, which the caller then owns.
 */
#include "hom/state/hom_framework_sys_opt.h"

#include "cutscene/video_hooks.h"
#include "hom/minigame/hom_minigame_ho_records.h"
#include "hom/minigame/hom_minigame_overlay_anim.h"
#include "hom/puzzles/hom_minigame_colordropper.h"
#include "hom/room/hom_flee_mouse.h"
#include "hom/story/hom_chapters.h"
#include "hom/story/hom_help_popup.h"
#include "hom/story/hom_journal_popup.h"
#include "hom/story/hom_touch_scroll.h"
#include "hom/story/hom_tutorial.h"

namespace hom {

void HOMFrameworkSysOpt::Init() {
  RegisterColorDropSaveRecord();
  // The hidden-object save records are built from the m_slaveMinigames list held by the options
  // object.
  RegisterHOSaveRecords(m_slaveMinigames);
  RegisterHOSubsetSaveRecord();
  HOMSysOpt::Init();
}

void HOMFrameworkSysOpt::RegisterTypes() {
  HOMSysOpt::RegisterTypes();
  RegisterTutorialConditions();
  RegisterTutorialEvents();
  HOMMinigameOverlayAnim::RegisterCommands();
  HOMFleeMouse::Register();
}

void HOMFrameworkSysOpt::Shutdown() {
  HOMSysOpt::Shutdown();
  cutscene::DestroyCachedVideos();
  ShutdownChapterManager();
}

// Each call allocates a new popup; nothing here keeps or frees it.
HOMJournalPopup* HOMFrameworkSysOpt::CreateJournalPopup() {
  return new HOMJournalPopup();
}

HOMHelpPopup* HOMFrameworkSysOpt::CreateHelpPopup() {
  return new HOMHelpPopup();
}

HOMTutorial* HOMFrameworkSysOpt::CreateTutorial(HOMGameState* state) {
  return new HOMTutorial(state);
}

HOMTouchScroll* HOMFrameworkSysOpt::CreateTouchScroll() {
  return new HOMTouchScroll();
}

// This resets the chapter manager, whereas Shutdown calls ShutdownChapterManager to end it.
void HOMFrameworkSysOpt::ResetChapters() {
  ResetChapterManager();
}

}  // namespace hom
