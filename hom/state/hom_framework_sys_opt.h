// The framework's own options object: the options object's base answers for what the
// framework folders above its core build (minigame save records, tutorial kinds, overlay
// animation commands, item behaviours, the journal and help popups, touch scrolling, the
// video cache and the chapter manager). A game derives its options class from this one.
#pragma once

#include "hom/core/hom_sys_opt.h"

namespace hom {

class HOMFrameworkSysOpt : public HOMSysOpt {
 public:
  HOMFrameworkSysOpt() = default;
  ~HOMFrameworkSysOpt() override = default;

  // Registers the minigame save-record kinds, then the core's part.
  void Init() override;
  // The core's part, then the tutorial conditions and events, the overlay animation
  // commands and the "flee_mouse" behaviour, in that order.
  void RegisterTypes() override;
  // The core's part, then every cached video and the chapter manager.
  void Shutdown() override;
  HOMJournalPopup* CreateJournalPopup() override;
  HOMHelpPopup* CreateHelpPopup() override;
  HOMTutorial* CreateTutorial(HOMGameState* state) override;
  HOMTouchScroll* CreateTouchScroll() override;
  void ResetChapters() override;
};

}  // namespace hom
