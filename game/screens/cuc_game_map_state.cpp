/*
 * Runs the travel-map screen. It loads the current location's map room from the pool, marks each
 * game node visited, current or locked from the profile's current subgame, and plays the nodes'
 * reveal. Enter and LoadLocation rebuild the nodes only while nodesDirty_ is set, and Exit sets it
 * again. OnUpdate drives the screen each frame in a fixed priority: queued reveals first, then
 * pending events one at a time once transitions and effects are over, then a single event fetch,
 * then tutorial prompts. A START_MAP click on the reveal trigger ends the pending visit; any other
 * START_MAP click starts the selected game, after any pending events.
 */
#include "game/screens/cuc_game_map_state.h"

#include "core/log.h"
#include "core/string_util.h"
#include "game/screens/cuc_dev_menu.h"
#include "game/screens/cuc_pause_ui.h"
#include "game/screens/cuc_trophy_ui.h"
#include "game/screens/cuc_tutorial.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_profile_data.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// Sets the removed flag, refreshing the item's visibility when it changed.
void MapSetRemoved(hom::HOMItem* item, bool removed) {
  // Does nothing when the item already has the requested state, so OnVisibilityChanged runs only
  // on a real change.
  if (!item || item->IsRemoved() == removed) return;
  item->SetRemoved(removed);
  item->OnVisibilityChanged();
}

bool MapTransitionRunning() {
  return gameflow::GameFlowManager::Instance().GetTransitions().IsRunning();
}

}  // namespace

// The watch list receives the addresses of the widget pointer members, not their current values.
CucGameMapState::CucGameMapState(camera::AbstractCamera* camera)
    : CucGameState(camera, kPanelFile) {
  for (ui::UIWidget** w : {&moneyWidget_, &descBox_, &titleText_, &descText_}) watch_.Watch(w);
}

// room_ is cleared before the room goes back to the pool, so the member never points at a freed
// room.
CucGameMapState::~CucGameMapState() {
  nodes_.Clear();
  if (room_) {
    hom::HOMRoom* room = room_;
    room_ = nullptr;
    hom::HOMRoomPool::Instance().Free(room);
  }
}

std::string CucGameMapState::GetMusicSetName() {
  return location_ ? location_->MusicSet : std::string();
}

// The per-visit event state is reset before the base Enter runs. The room is loaded here if no
// room is held. If that load fails, nodesDirty_ stays set, so the next Enter tries again.
bool CucGameMapState::Enter() {
  shownMoney_ = -1;
  fetchEvents_ = true;
  eventsInProgress_ = false;
  startAfterEvents_ = false;
  pending_.clear();
  if (bindWidgets_) BindWidgets();
  CucGameState::Enter();
  if (nodesDirty_ && location_) {
    if (room_ || LoadMapRoom()) {
      UpdateNodes();
      StartReveal();
      nodesDirty_ = false;
    }
  }
  // Progress is only logged and has no effect on the screen.
  float current = 0.0f;
  float total = 0.0f;
  if (CucGameMapData::Instance().GetProgress(current, total)) {
    VLOG(MSG_COMMENT, "Entered map screen, current progress is " << current
                                                                 << ", total progress is " << total);
  }
  return true;
}

// Marks the nodes dirty so the next entry rebuilds them from the profile. It also kills effect
// items and drops queued reveals.
bool CucGameMapState::Exit() {
  nodesDirty_ = true;
  CucGameState::Exit();
  fetchEvents_ = true;
  pending_.clear();
  KillEffectItems();
  return true;
}

void CucGameMapState::Load(const std::string& location) {
  LoadLocation(location);
}

// Returns true even when the room fails to load; only an unknown name gives false. For the same
// location, clean nodes mean nothing is done, and a held room means only the nodes are refreshed.
// In every other case the room is reloaded.
bool CucGameMapState::LoadLocation(const std::string& name) {
  const CucGameMapInfo* found = CucGameMapData::Instance().Find(name);
  if (!found) {
    VLOG(MSG_WARNING, "Could not load game map data " << name << " !!!");
    return false;
  }
  if (found == location_) {
    if (!nodesDirty_) return true;
    if (room_) {
      UpdateNodes();
      StartReveal();
      nodesDirty_ = false;
      return true;
    }
  } else {
    location_ = found;
  }
  // A failed room load leaves nodesDirty_ set, so a later call retries.
  if (!LoadMapRoom()) return true;
  UpdateNodes();
  StartReveal();
  nodesDirty_ = false;
  return true;
}

// Every cached item pointer is dropped before the room that owns those items is freed.
void CucGameMapState::ForgetRoomItems() {
  reveals_.clear();
  nodes_.Clear();
  secondSprite_ = nullptr;
  revealTrigger_ = nullptr;
  continent_ = nullptr;
  banner_ = nullptr;
}

// Any room already held is freed first, even when location_ is null. Items of type "sprite" are
// counted in room order: the second becomes secondSprite_, the third revealTrigger_ and the fourth
// continent_, while the first is not kept. A room with fewer sprites leaves the later pointers
// null.
bool CucGameMapState::LoadMapRoom() {
  ForgetRoomItems();
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  if (room_) {
    hom::HOMRoom* old = room_;
    room_ = nullptr;
    pool.Free(old);
  }
  if (!location_) return false;
  hom::HOMRoom* room = pool.Allocate(this);
  if (!room->Load(location_->Name)) {
    pool.Free(room);
    return false;
  }
  room_ = room;
  room_->Reset();
  int sprites = 0;
  for (hom::HOMItem* item : room_->Items.Items()) {
    if (!util::EqualsNoCase(item->GetTypeName(), "sprite")) continue;
    ++sprites;
    if (sprites == 2) secondSprite_ = item;
    if (sprites == 3) revealTrigger_ = item;
    if (sprites == 4) {
      continent_ = item;
      break;
    }
  }
  if (!location_->Banner.empty()) banner_ = room_->FindItem(location_->Banner);
  return true;
}

// Rebuilds the node entries and sets each node's three pictures: the item, item_locked and
// item_current. The current game comes from the profile's current subgame, or else from the
// location's first node. Example: for nodes A, B and C with B current, A shows its plain picture,
// B its _current picture and C its _locked picture.
void CucGameMapState::UpdateNodes() {
  nodes_.Clear();
  currentNode_ = nullptr;
  shownNode_ = nullptr;
  currentGame_.clear();
  previousRoom_.clear();
  if (hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent()) {
    if (hom::HOMSubgame* record = profile->GetCurrentSubgame()) {
      currentGame_ = record->currentRoom;
      previousRoom_ = record->previousRoom;
    }
  }
  if (!location_) return;
  if (currentGame_.empty() && !location_->NodeList.empty()) {
    currentGame_ = location_->NodeList.front()->GameID;
  }
  bool found = false;
  for (const CucGameMapNode* node : location_->NodeList) {
    MapNodes* entry = nodes_.Find(node->Item);
    // Only the first node whose GameID matches becomes current; once found is set, every later
    // node is locked.
    const bool current = !found && util::EqualsNoCase(node->GameID, currentGame_);
    // When an item name already has an entry, a later node with the same item is skipped unless it
    // is the current node, which then takes the entry over.
    if (!current && entry) continue;
    if (!entry) {
      auto made = std::make_unique<MapNodes>();
      made->owner = this;
      entry = made.get();
      nodes_.Add(node->Item, std::move(made));
    }
    entry->node = node;
    // Without a room, only the node link is stored and entry->item stays null.
    if (!room_) continue;
    if (hom::HOMItem* plain = room_->FindItem(node->Item)) {
      // Each picture is visible only when it matches the node's state, and only the _current
      // picture is made clickable.
      const bool visible = !current && !found;
      plain->SetVisible(visible);
      plain->SetActiveFlag(false);
      if (visible) {
        entry->item = plain;
        entry->state = kVisited;
      }
    }
    if (hom::HOMItem* locked = room_->FindItem(node->Item + "_locked")) {
      const bool visible = !current && found;
      locked->SetVisible(visible);
      locked->SetActiveFlag(false);
      if (visible) {
        entry->item = locked;
        entry->state = kLocked;
      }
    }
    if (hom::HOMItem* now = room_->FindItem(node->Item + "_current")) {
      now->SetVisible(current);
      now->SetActiveFlag(current);
      if (current) {
        entry->item = now;
        entry->state = kCurrent;
      }
    }
    if (current) {
      if (titleText_) titleText_->SetText(node->LocationName);
      if (descText_) descText_->SetText(node->LocationDesc);
      currentNode_ = node;
      shownNode_ = node;
      found = true;
    }
  }
}

void CucGameMapState::StartReveal() {
  // pending means the map still waits for the player to click the reveal trigger. The prompt texts
  // are shown only when there is a trigger to click.
  const bool pending = GetGameVariable(kVarMapVisitPending) > 0;
  revealPrompt_ = pending && revealTrigger_;
  if (revealPrompt_) {
    if (titleText_) titleText_->SetText("MAP_REVEAL_TITLE");
    if (descText_) descText_->SetText("MAP_REVEAL_DESC");
  }
  // The node's own lines come back with the next look at the pointer.
  shownNode_ = nullptr;
  // While pending, the banner, second sprite, continent and every node picture are removed.
  // Otherwise they are restored, and the continent and the nodes get their reveal effects.
  MapSetRemoved(banner_, pending);
  if (secondSprite_) {
    MapSetRemoved(secondSprite_, pending);
    if (!pending) secondSprite_->RunActions("SHOW_ITEM");
  }
  if (revealTrigger_) {
    // Shown on every entry: it glows while the map waits, else it fades out (also on a map
    // revealed before), never clickable then.
    revealTrigger_->SetVisible(true);
    revealTrigger_->SetActiveFlag(pending);
    if (pending) {
      if (room_) room_->CreateEffectOnItem("reveal_mapnode[1]", revealTrigger_, nullptr, 1);
    } else {
      revealTrigger_->RunActions("HIDE_ITEM");
    }
  }
  if (continent_) {
    MapSetRemoved(continent_, pending);
    if (!pending && room_) {
      // When there is a trigger, the continent effect carries the trigger's name in brackets.
      const std::string effect =
          revealTrigger_ ? "reveal_mapcontinent[" + revealTrigger_->GetName() + "]"
                         : std::string("reveal_mapcontinent");
      room_->CreateEffectOnItem(effect, continent_, nullptr, 1);
    }
  }
  // The set's own (hash) order numbers the entries; an entry without an item keeps its gap.
  int k = 0;
  for (auto& kv : nodes_) {
    MapNodes* entry = kv.second.get();
    if (entry && entry->item) {
      if (pending) {
        MapSetRemoved(entry->item, true);
      } else {
        // Delays grow by 0.1 s per entry from 0.5 s, so the entry with k = 3 appears after 0.8 s.
        // The current node uses the reveal_mapnode[1] effect.
        QueueReveal(entry->node, entry->item,
                    entry->state == kCurrent ? "reveal_mapnode[1]" : "reveal_mapnode",
                    0.5f + 0.1f * static_cast<float>(k));
      }
    }
    ++k;
  }
}

// A node that is already queued has its item, effect and delay replaced in place, without removing
// the new item. A new entry removes its item until the reveal fires.
void CucGameMapState::QueueReveal(const CucGameMapNode* node, hom::HOMItem* item,
                                  const std::string& effect, float delay) {
  for (Reveal& reveal : reveals_) {
    if (reveal.node != node) continue;
    reveal.item = item;
    reveal.effect = effect;
    reveal.delay = delay;
    return;
  }
  reveals_.push_back(Reveal{node, item, effect, delay});
  MapSetRemoved(item, true);
}

void CucGameMapState::BuildDebugMenu() {
  CucGameState::BuildDebugMenu();
  AddMapDevMenus();
}

void CucGameMapState::RemoveDebugMenuItems() {
  CucGameState::RemoveDebugMenuItems();
  RemoveMapDevMenus();
}

void CucGameMapState::OnUpdate(float dt, bool) {
  // Sampled before this frame's work. Once HasPendingEvents has set eventsInProgress_, one event
  // runs at the end of every frame whatever transitions or effects are doing. A waiting game start
  // is reached only after that queue is empty.
  const bool runNow = eventsInProgress_ && !pending_.empty();
  if (moneyWidget_) {
    const int32_t money = GetGameVariable(kVarMoney);
    // shownMoney_ starts at -1, so the first frame always writes the text; later frames write it
    // only on a change. Example: 1234567 is shown as "1,234,567".
    if (money != shownMoney_) {
      shownMoney_ = money;
      moneyWidget_->SetText(util::IntToGroupedString(money, ',', 3));
    }
  }
  ShowHoveredNode();
  if (!reveals_.empty()) {
    // Reveal timers count down only while no transition runs.
    if (!MapTransitionRunning()) {
      // The index runs downwards, so erasing entry i leaves the entries still to be visited where
      // they are. A reveal fires once its delay drops below zero.
      for (size_t i = reveals_.size(); i-- > 0;) {
        Reveal& reveal = reveals_[i];
        reveal.delay -= dt;
        if (reveal.delay >= 0.0f) continue;
        MapSetRemoved(reveal.item, false);
        if (room_) room_->CreateEffectOnItem(reveal.effect, reveal.item, nullptr, 1);
        reveals_.erase(reveals_.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  } else if (!pending_.empty()) {
    // An event waits until no transition runs and the room reports no effect items.
    if (!MapTransitionRunning() && (!room_ || room_->GetItemsOfType("effect", nullptr, true) == 0)) {
      RunNextEvent();
      return;
    }
  } else if (fetchEvents_) {
    // Fetching happens only when no reveals are queued and nothing is pending. fetchEvents_ is set
    // again by Enter, by Exit and after the last event has run.
    FetchEvents();
  } else {
    if (IsTutorialStepDue(1)) {
      if (revealTrigger_) CucTutorial::Instance().ShowStepAtItem(1, revealTrigger_, 2.5f);
    } else if (IsTutorialStepDueAfter(2, 1) && room_) {
      if (hom::HOMItem* node = room_->FindItem("map001_floatplane_current")) {
        CucTutorial::Instance().ShowStepAtItem(2, node, 5.0f);
      }
    }
  }
  if (runNow) {
    RunNextEvent();
    return;
  }
  if (startAfterEvents_) {
    startAfterEvents_ = false;
    StartSelectedGame();
    CompleteTutorialStep(2);
  }
}

void CucGameMapState::ShowHoveredNode() {
  // Does nothing while the reveal prompt owns the description box. When the cursor is over active
  // UI, the current node is shown.
  if (revealPrompt_ || !location_ || !room_ || (!titleText_ && !descText_)) return;
  const Vec2 mouse = input::MouseDevice::Instance().position;
  const CucGameMapNode* shown = currentNode_;
  if (!ui::UIManager::Instance().IsPointOnActiveUI(mouse)) {
    // Visited and locked nodes take no clicks, so test their pictures' rectangles directly.
    const Vec2 p = room_->scale > 0.0f ? mouse * (1.0f / room_->scale) + room_->position : mouse;
    for (const CucGameMapNode* node : location_->NodeList) {
      const MapNodes* entry = nodes_.Find(node->Item);
      const hom::HOMItem* item = entry ? entry->item : nullptr;
      if (!item || !item->IsVisible() || item->IsRemoved()) continue;
      const Vec2 at = item->GetPosition(true);
      const Vec2& size = item->GetSize();
      if (at.x <= p.x && p.x <= at.x + size.x && at.y <= p.y && p.y <= at.y + size.y) {
        shown = entry->node;
        break;
      }
    }
  }
  // The texts are rewritten only when the shown node changes. StartReveal clears shownNode_ to
  // force one rewrite.
  if (!shown || shown == shownNode_) return;
  shownNode_ = shown;
  if (titleText_) titleText_->SetText(shown->LocationName);
  if (descText_) descText_->SetText(shown->LocationDesc);
}

// Appends to the queue instead of replacing it. fetchEvents_ is cleared even when nothing was
// found, so an empty fetch is not repeated every frame.
bool CucGameMapState::FetchEvents() {
  fetchEvents_ = false;
  std::vector<CucEventsInfo*> active;
  CucEventsData::Instance().GetActiveEvents(active, true);
  pending_.insert(pending_.end(), active.begin(), active.end());
  return !pending_.empty();
}

// Setting eventsInProgress_ makes OnUpdate run one event per frame.
bool CucGameMapState::HasPendingEvents() {
  if (!pending_.empty() || FetchEvents()) {
    eventsInProgress_ = true;
    return true;
  }
  return false;
}

// The trophy popup appears only when both the description and the image are set. Each event is
// marked notified before it leaves the queue, and emptying the queue arms a new fetch.
void CucGameMapState::RunNextEvent() {
  if (pending_.empty()) return;
  const CucEventsInfo* event = pending_.front();
  if (!event->Action.empty() && room_) room_->RunActions(event->Action, false, std::string());
  if (!event->Desc.empty() && !event->Image.empty()) {
    CucTrophyUI::Instance().Show(event->Name, event->Desc, event->Image);
  }
  CucEventsData::Instance().MarkNotified(event);
  pending_.erase(pending_.begin());
  if (pending_.empty()) fetchEvents_ = true;
}

void CucGameMapState::StartSelectedGame() {
  if (currentGame_.empty()) return;
  GoToPlayState(currentGame_, previousRoom_ == currentGame_, this);
}

// Effect items are marked killed rather than removed, and queued reveals are dropped so that none
// of them fires later.
void CucGameMapState::KillEffectItems() {
  reveals_.clear();
  if (!room_) return;
  for (hom::HOMItem* item : room_->Items.Items()) {
    if (util::EqualsNoCase(item->GetTypeName(), "effect")) item->SetKilled(true);
  }
}

// Needs the state's first panel; without it nothing is bound. The title and description widgets
// are looked up only inside desc_box, so without that box they stay null.
void CucGameMapState::BindWidgets() {
  if (GetPanels().empty() || !GetPanels().front()) return;
  ui::UIWidget* panel = GetPanels().front();
  if (ui::UIWidget* back = panel->FindByName("back_shop_btn")) {
    back->SetEventDelegate(ui::kEventLmbClick,
                           ui::EventDelegate::Make<&CucGameMapState::OnBackToShop>(this));
  }
  if (ui::UIWidget* menu = panel->FindByName("menu_btn")) {
    menu->SetEventDelegate(ui::kEventLmbClick,
                           ui::EventDelegate::Make<&CucGameMapState::OnMenu>(this));
  }
  moneyWidget_ = panel->FindByName("money_counter");
  if (moneyWidget_) moneyWidget_->SetText(std::string());
  descBox_ = panel->FindByName("desc_box");
  if (descBox_) {
    titleText_ = descBox_->FindByName("title_text");
    descText_ = descBox_->FindByName("desc_text");
  }
}

// Ignored while a state switch is already queued. It also cancels a game start that was waiting
// for events.
void CucGameMapState::OnBackToShop(int32_t, ui::UIWidget*) {
  if (!GetNextStateName().empty()) return;
  startAfterEvents_ = false;
  GoToShopState(std::string(), nullptr);
}

void CucGameMapState::OnMenu(int32_t, ui::UIWidget*) {
  // Ignored while a state switch is already queued. It also cancels a game start that was waiting
  // for events.
  if (!GetNextStateName().empty()) return;
  startAfterEvents_ = false;
  CucPauseUI::Instance().Show();
}

void CucGameMapState::OnStartMap(const std::string& itemName) {
  // A click on the shown reveal trigger clears the pending visit and calls StartReveal again,
  // which now reveals the nodes.
  if (revealTrigger_ && revealTrigger_->IsShown() &&
      util::EqualsNoCase(revealTrigger_->GetName(), itemName)) {
    SetGameVariable(kVarMapVisitPending, 0);
    StartReveal();
    if (GetGameVariable(kVarTutorialStepFirst + 1) == 1) CucTutorial::Instance().DismissPrompt();
    CompleteTutorialStep(1);
    return;
  }
  // Any other click starts the current game, but waits for pending events when there are any.
  if (HasPendingEvents()) {
    startAfterEvents_ = true;
    return;
  }
  StartSelectedGame();
  CompleteTutorialStep(2);
}

void CucGameMapState::DropPendingEvents() {
  // Works on whatever state is registered as "gamemap". fetchEvents_ is cleared so the dropped
  // events are not fetched back until the next Enter or Exit.
  auto* map = dynamic_cast<CucGameMapState*>(gameflow::GameFlowManager::Instance().Find("gamemap"));
  if (!map) return;
  map->pending_.clear();
  map->fetchEvents_ = false;
  map->startAfterEvents_ = false;
}
