// The game's options object: the framework's, with the game's singletons added at start-up
// and shut-down, the game's types registered, and the answers where the game differs.
#pragma once

#include <string>

#include "hom/state/hom_framework_sys_opt.h"

namespace hom {

// The developer switch: off unless the program was started with "--developer" (or a scenario
// asks for it). On, the options object answers yes for the developer mode, the editors and
// the debug menu, so the console runs its commands. One setting for the whole process.
void SetCucDeveloperSwitch(bool on);
bool CucDeveloperSwitch();

class CucSysOpt : public HOMFrameworkSysOpt {
 public:
  CucSysOpt();
  ~CucSysOpt() override;

  void Init() override;
  // The framework's registrations first, then the game's; run once near the end of
  // start-up, when the window and the data exist.
  void RegisterTypes() override;
  void Shutdown() override;

  // A found item shows its own picture, not its large icon.
  bool HeldItemSkipsRoomImage() override { return false; }
  bool UseScriptStateCache() override { return true; }
  bool DrawDialogOnTop() override { return true; }
  std::string GetFoundItemTransition() override { return "found_item_ui"; }
  // The game ships with the editors and developer aids off, whoever plays, unless the
  // developer switch is on.
  bool IsEditorEnabled() override { return CucDeveloperSwitch(); }
  bool IsDeveloperMode() override { return CucDeveloperSwitch(); }
  bool IsDebugMenuEnabled() override { return CucDeveloperSwitch(); }
  // The game's room and dialog (the dialog holds the play clock while it exists).
  HOMRoom* CreateRoom() override;
  HOMDialog* CreateDialog(HOMRoom* room, const std::string& dialogData) override;
};

}  // namespace hom
