/*
 * Game-side hidden-object searches and their registration. CucMinigameHO pays the find-25 money on
 * each find and, when the framework has no hint, points at a room item that opens a sub-game still
 * hiding something wanted; CucMinigameHOFTD switches the find-25 parts off through IsFind25.
 * CucMinigameHOSlave returns false from both save calls without touching the record, hands unused
 * held items to a fast-shopper master, and drives tutorial steps 9 to 11 from an idle timer that
 * clicks reset. RegisterCucMinigameHO binds the type names to these creators and the find-25 panel
 * to its factory.
 */
#include "game/minigames/cuc_minigame_ho.h"

#include <vector>

#include "core/random_gen.h"
#include "core/string_util.h"
#include "game/minigames/cuc_minigame_find25.h"
#include "game/screens/cuc_game_item.h"
#include "game/screens/cuc_game_state.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_tutorial.h"
#include "game/tables/cuc_tables_shop.h"
#include "game/tables/game_variables.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace {

hom::HOMMinigameBase* CreateCucHO(hom::HOMRoom* room) {
  return new CucMinigameHO(room);
}
hom::HOMMinigameBase* CreateCucHOFTD(hom::HOMRoom* room) {
  return new CucMinigameHOFTD(room);
}
hom::HOMMinigameBase* CreateCucHOSlave(hom::HOMRoom* room) {
  return new CucMinigameHOSlave(room);
}


// Case-insensitive match on the master's row type; false for a null master or a master without
// data.
bool MasterIsFastShopper(const hom::HOMMinigameHO* master) {
  return master && master->data && util::EqualsNoCase(master->data->Type, "ho_fastshopper");
}

}  // namespace

// --- CucMinigameHO ----------------------------------------------------------------------------

CucMinigameHO::CucMinigameHO(hom::HOMRoom* room) : hom::HOMMinigameHO(room) {}

CucMinigameHO::~CucMinigameHO() = default;

std::string CucMinigameHO::GetForcedUIType() {
  if (!IsFind25()) return std::string();
  // A search whose row names a list panel of its own keeps it: the find-25 panel shows one
  // group and its count, and exists only on the game screen. It still pays like one.
  if (data && !data->UIType.empty() && !data->UIPanel.empty()) return std::string();
  return CucFind25UI::kKind;
}

void CucMinigameHO::FoundItem(hom::HOMItem* item, const hom::GroupInfo* group) {
  // The framework's found handling runs first, so the pay always comes after its bookkeeping.
  hom::HOMMinigameHO::FoundItem(item, group);
  OnItemFound(item);
}

void CucMinigameHO::OnItemFound(hom::HOMItem* item) {
  if (!IsFind25()) return;
  const int32_t reward = GetFind25Money();
  // A zero or negative FIND25_MONEY pays nothing and shows no effect.
  if (reward <= 0) return;
  AddMoney(reward);
  CucGameSummaryUI::Instance().AddEarnings(CucGameSummaryUI::kBonusMoney,
                                           static_cast<float>(reward));
  if (!item) return;
  // Grouped with commas every three digits: a reward of 1500 builds the effect name
  // "moneyfx[$1,500]".
  const std::string text = util::IntToGroupedString(reward, ',', 3);
  Vec2 position = item->GetPosition(true);
  // The effect is placed half the item's height above the item's position.
  position.y -= item->GetSize().y * 0.5f;
  hom::HOMEffectFactory::Instance().Create("moneyfx[$" + text + "]", position, item->GetSize(),
                                           true, 0, nullptr);
}

int32_t CucMinigameHO::HintItem(hom::HOMItem** out) {
  const int32_t given = hom::HOMMinigameHO::HintItem(out);
  // Any base result of 1 or more wins; the fallback runs only when the framework gave no hint.
  if (given >= 1) return given;
  std::vector<hom::HOMItem*> starters;
  // Collects items passing IsWantedItem with this search as context; with none, the base result is
  // returned unchanged.
  if (FindSubGameStarterItems(this, starters, &CucMinigameHO::IsWantedItem, this) == 0) {
    return given;
  }
  // A draw from 0 to 0x7fff taken modulo the count: with 3 starters a draw of 7 picks index 1.
  const auto pick =
      static_cast<size_t>(RandomGen::Instance().RangeInt(0, 0x7fff)) % starters.size();
  // With out given, the caller receives the item to show; otherwise the hint effect is shown in
  // the room here.
  if (out) {
    *out = starters[pick];
  } else if (room) {
    room->ShowHintFX(starters[pick], 0);
  }
  return hom::kHintGiven;
}

bool CucMinigameHO::IsWantedItem(const hom::ItemInfo* candidate, void* context) {
  auto* self = static_cast<hom::HOMMinigameHO*>(context);
  if (!candidate || !self) return false;
  for (const hom::HOMMinigameHO::ItemEntry* entry : self->items) {
    // Found entries and entries without a record never match.
    if (entry->found || !entry->info) continue;
    if (util::EqualsNoCase(entry->info->Name, candidate->Name)) return true;
    // The candidate is what a wanted special item needs.
    const CucSpecialItemInfo* special = CucSpecialItemData::Instance().Find(entry->info->Name);
    if (special && !special->ReqItem.empty() &&
        util::EqualsNoCase(special->ReqItem, candidate->Name)) {
      return true;
    }
  }
  for (const hom::HOMMinigameHO::GroupEntry* entry : self->groups) {
    if (entry->IsComplete() || !entry->group) continue;
    // A group without member items matches any record in the group by name; otherwise only the
    // records of its listed members match.
    if (entry->members.empty()) {
      if (hom::ItemInfo::IsInGroup(candidate, entry->group->Name)) return true;
      continue;
    }
    for (const hom::HOMItem* member : entry->members) {
      if (member && member->GetRecord() == candidate) return true;
    }
  }
  return false;
}

// --- CucMinigameHOSlave -----------------------------------------------------------------------

CucMinigameHOSlave::CucMinigameHOSlave(hom::HOMRoom* room) : hom::HOMMinigameHOSlave(room) {}

CucMinigameHOSlave::~CucMinigameHOSlave() = default;

void CucMinigameHOSlave::Begin() {
  hom::HOMMinigameHOSlave::Begin();
  // Begin completes step 10 and End completes step 9.
  CompleteTutorialStep(10);
}

void CucMinigameHOSlave::End() {
  hom::HOMMinigameHOSlave::End();
  CompleteTutorialStep(9);
  if (IsTutorialOn()) {
    CucTutorial::Instance().DismissPrompt();
  }
}

bool CucMinigameHOSlave::RestoreSave(const hom::MinigameInfo*) {
  return false;
}

bool CucMinigameHOSlave::StoreSave(const hom::MinigameInfo*) {
  return false;
}

int32_t CucMinigameHOSlave::OnClick(const hom::HOMMinigameClick& click) {
  const int32_t result = hom::HOMMinigameHOSlave::OnClick(click);
  // Any click result of 1 or more restarts the idle timer.
  if (result >= 1) idle_ = 0.0f;
  return result;
}

void CucMinigameHOSlave::OnHeldItemUnused() {
  // Under any other master an unused held item gets no handling here.
  if (MasterIsFastShopper(parent)) parent->OnHeldItemUnused();
}

void CucMinigameHOSlave::Update(float dt) {
  hom::HOMMinigameHOSlave::Update(dt);
  if (!IsTutorialOn()) return;
  // No step waits behind a bubble the player is still reading.
  if (CucTutorial::IsSuspended()) {
    idle_ = 0.0f;
    return;
  }
  idle_ += dt;
  // As long as step 9 is due and the game is open, step 11 is never checked; step 9 shows again
  // after each further 5 seconds idle.
  if (IsTutorialStepDue(9) && !closeRequested && !solved) {
    if (idle_ > kStep9Idle) {
      CucTutorial::Instance().ShowStepAtItem(9, nullptr, -1.0f);
      idle_ = 0.0f;
    }
    return;
  }
  // Step 11 needs a fast-shopper master, 10 seconds idle and the folio present in the room and
  // listed by the master.
  if (IsTutorialStepDue(11) && room && MasterIsFastShopper(parent) && idle_ > kStep11Idle) {
    hom::HOMItem* folio = room->FindItem("mho001_folio");
    if (folio && parent->IsItemListed(folio, true)) {
      CucTutorial::Instance().ShowStepAtItem(11, folio, -1.0f);
      idle_ = 0.0f;
    }
  }
}

void RegisterCucMinigameHO() {
  hom::HOMMinigameTypeRegistry& types = hom::HOMMinigameTypeRegistry::Instance();
  // "find25" and "ho_normal" both create CucMinigameHO, so both pay and use the find-25 panel.
  types.Add("find25", &CreateCucHO, true);
  types.Add("ho_normal", &CreateCucHO, true);
  types.Add("ho_slave", &CreateCucHOSlave, true);
  types.Add("ho_ftd", &CreateCucHOFTD, true);
  hom::HOMMinigameUIFactory::Instance().Add(CucFind25UI::kKind, &CreateCucFind25UI, true);
}
