#include "game/cuc_sys_opt.h"

#include <memory>

#include "game/minigames/cuc_match3_minigame.h"
#include "game/minigames/cuc_minigame_fastshopper.h"
#include "game/minigames/cuc_minigame_ho.h"
#include "game/minigames/cuc_minigame_jigsaw.h"
#include "game/minigames/cuc_minigame_picswap.h"
#include "game/minigames/cuc_minigame_tabbedjigsaw.h"
#include "game/screens/cuc_actions.h"
#include "game/screens/cuc_effects.h"
#include "game/screens/cuc_game_map_state.h"
#include "game/screens/cuc_game_room.h"
#include "game/screens/cuc_level_end.h"
#include "game/screens/cuc_page_flip_book.h"
#include "game/screens/cuc_reward_items.h"
#include "game/screens/cuc_strategy_guide.h"
#include "game/shop/cuc_item_pet.h"
#include "game/shop/cuc_moregames_ui.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_console_commands.h"

namespace hom {

namespace {
bool g_developerSwitch = false;
}  // namespace

void SetCucDeveloperSwitch(bool on) {
  g_developerSwitch = on;
}

bool CucDeveloperSwitch() {
  return g_developerSwitch;
}

CucSysOpt::CucSysOpt() {
  m_halfRateHintParticles = true;
}

CucSysOpt::~CucSysOpt() = default;

void CucSysOpt::Init() {
  HOMFrameworkSysOpt::Init();
  CucFastShopperSaveData::Register();
}

void CucSysOpt::RegisterTypes() {
  HOMFrameworkSysOpt::RegisterTypes();
  // Rooms remember which state took them, so a state that forgets one is reported.
  HOMRoomPool::Instance().TrackOwners = true;
  CucStrategyGuide::Instance().Init();
  // The level end takes over the end of every game's main minigame.
  CucLevelEnd::Instance().Init();
  // The console's framework commands, less the room change: the game moves between rooms
  // only through its own screens.
  Install();
  RegisterCommand("room", nullptr, 0, false);
  RegisterEndSurveyAction();
  // The game's picture swap in place of the framework's.
  CucMinigamePicswap::Register();
  // The jigsaw family with its subgame item, the chained kinds and the piece animations.
  RegisterCucJigsawKinds();
  RegisterCucTabbedJigsaw();
  CucMinigameMatch3::Register();
  RegisterCucEffects();
  // The game's actions and hidden-object searches;
  // the special items become the room's click interceptor.
  RegisterCucActions();
  RegisterCucMinigameHO();
  RegisterCucCustomerGames();
  CucSpecialItems::Instance();
  // The pet as a room item, the game's item flights and the more-games popup.
  RegisterCucItemPet();
  RegisterCucItemTransitions();
  std::unique_ptr<HOMUIPopup> moreGames = std::make_unique<CucMoregamesUI>();
  HOMPopupContainer::Instance().Add(moreGames);
}

HOMRoom* CucSysOpt::CreateRoom() {
  return new CucRoom();
}

HOMDialog* CucSysOpt::CreateDialog(HOMRoom* room, const std::string& dialogData) {
  return new CucDialog(room, dialogData);
}

void CucSysOpt::Shutdown() {
  HOMFrameworkSysOpt::Shutdown();
  Uninstall();
  CucStrategyGuide::Instance().Shutdown();
  CucLevelEnd::Instance().Shutdown();
  ReleasePageFlipBook();
}

}  // namespace hom
