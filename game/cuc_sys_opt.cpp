#include "game/cuc_sys_opt.h"

#include "game/cuc_effects.h"
#include "game/cuc_game_map_state.h"
#include "game/cuc_minigame_picswap.h"
#include "game/cuc_strategy_guide.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_console_commands.h"

namespace hom {

CucSysOpt::CucSysOpt() {
  m_halfRateHintParticles = true;
}

CucSysOpt::~CucSysOpt() = default;

void CucSysOpt::Init() {
  HOMSysOpt::Init();
}

void CucSysOpt::RegisterTypes() {
  HOMSysOpt::RegisterTypes();
  // Rooms remember which state took them, so a state that forgets one is reported.
  HOMRoomPool::Instance().TrackOwners = true;
  CucStrategyGuide::Instance().Init();
  // The console's framework commands, less the room change: the game moves between rooms
  // only through its own screens.
  Install();
  RegisterCommand("room", nullptr, 0, false);
  RegisterEndSurveyAction();
  // The game's picture swap in place of the framework's.
  CucMinigamePicswap::Register();
  RegisterCucEffects();
  RegisterMapActions();
}

void CucSysOpt::Shutdown() {
  HOMSysOpt::Shutdown();
  Uninstall();
  CucStrategyGuide::Instance().Shutdown();
}

}  // namespace hom
