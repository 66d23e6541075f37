/*
 * Runs the pair variant of the hidden-object minigame. SetUp keys item-list lines into pairs by
 * their CustomData, keeping static and drawn lines apart. It then draws up to ItemC complete pairs
 * at random, statics first, and hands both items of each pair to the base list. OnClick keeps one
 * pair as the selection: the first click on an open item selects its pair and makes that item
 * glow, a click on the partner finds both items at once, and any other item counts as wrong.
 * HintItem points at the selection's partner, and RestoreSave rebuilds pairs from the unfound
 * entries of a loaded record.
 */
#include "hom/minigame/hom_minigame_ho_pair.h"

#include <algorithm>
#include <memory>

#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_ho_records.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

constexpr int32_t kPairClickBlockCounter = 6;

// Pairs keyed by case-folded name, in insertion order.
struct HOPairSet {
  // Holds each pair until SetUp draws it and hands ownership to the game's own pairs vector; pairs
  // never drawn are freed with the set.
  std::vector<std::unique_ptr<HOMMinigameHOPair::Pair>> pairs;
  HOMMinigameHOPair::Pair* Find(const std::string& name) {
    for (auto& pair : pairs) {
      if (util::EqualsNoCase(pair->name, name)) return pair.get();
    }
    return nullptr;
  }
};

// Null is ignored, so both items of a possibly incomplete pair can be passed without checks.
void HighlightPairItem(HOMItem* item, bool on) {
  if (item) item->SetGlow(on, on, false, std::string());
}

}  // namespace

HOMMinigameBase* CreateHOPairMinigame(HOMRoom* room) {
  return new HOMMinigameHOPair(room);
}

HOMMinigameHOPair::~HOMMinigameHOPair() {
  ClearPairs();
}

// selection points into this list, so it is dropped together with the pairs it could point at.
void HOMMinigameHOPair::ClearPairs() {
  for (Pair* pair : pairs) delete pair;
  pairs.clear();
  selection = nullptr;
}

void HOMMinigameHOPair::LoadParams() {
  HOMMinigameHO::LoadParams();
  // Each switch is on only when the parameter is above zero; the default of -1 leaves it off.
  toggleSelection = GetParam("ToggleSelection", -1.0f) > 0.0f;
  resetOnWrong = GetParam("ResetOnWrong", -1.0f) > 0.0f;
}

void HOMMinigameHOPair::SetUp() {
  if (!data || !room || !itemList) return;
  groupLineCount = 0;
  groupCount = 0;
  ClearPairs();
  HOPairSet statics;
  HOPairSet drawn;
  for (const auto& line : itemList->Entries) {
    const std::string& name = line->Item;
    // CustomData is the pair key, so a line without it cannot join any pair.
    if (line->CustomData.empty()) {
      VLOG(MSG_BADDATA, "Warning: Itemlist item " << name << " does not have any CustomData!!");
      continue;
    }
    if (line->IsExternal || line->IsGroup) {
      VLOG(MSG_WARNING, "Warning: HO Pairs minigame does not support IsExternal or IsGroup for item "
                            << name << " !!");
      continue;
    }
    HOMItem* item = room->FindItem(name);
    if (!item) {
      VLOG(MSG_BADDATA, "Warning: Could not find item " << name << " in room!!");
      continue;
    }
    // Static and drawn lines are keyed in separate sets, so a static line and a drawn line with
    // the same CustomData never form one pair.
    HOPairSet& set = line->IsStatic ? statics : drawn;
    // Find compares case-insensitively, so keys differing only in case join the same pair.
    Pair* pair = set.Find(line->CustomData);
    if (!pair) {
      set.pairs.push_back(std::make_unique<Pair>(Pair{line->CustomData, item, nullptr}));
    } else if (!pair->second) {
      pair->second = item;
    } else {
      VLOG(MSG_BADDATA, "Warning: Item pair " << pair->name << " has more than 2 items!!");
    }
  }
  std::vector<HOMItem*> list;
  // The budget counts pairs, not items: ItemC 3 admits 3 pairs, which is 6 list items.
  int32_t budget = data->ItemC;
  // Statics are drawn first, so drawn pairs only get whatever budget the statics leave.
  for (HOPairSet* set : {&statics, &drawn}) {
    while (budget >= 1 && !set->pairs.empty()) {
      const int32_t size = static_cast<int32_t>(set->pairs.size());
      int32_t index = MinigameRand() % size;
      // In C++ a negative value keeps its sign under %, so a negative random number is moved into
      // range: -2 % 5 is -2, plus 5 gives index 3.
      if (index < 0) index += size;
      std::unique_ptr<Pair> pair = std::move(set->pairs[static_cast<size_t>(index)]);
      set->pairs.erase(set->pairs.begin() + index);
      // An incomplete pair is removed from the set without using up budget.
      if (!pair->first || !pair->second) {
        VLOG(MSG_BADDATA, "Warning!! Item pair " << pair->name << " is incomplete!!");
        continue;
      }
      list.push_back(pair->first);
      list.push_back(pair->second);
      // From here the pairs vector owns the pair, which ClearPairs or CompletePair deletes.
      pairs.push_back(pair.release());
      --budget;
    }
  }
  if (!list.empty()) {
    SetItems(list);
  } else {
    VLOG(MSG_WARNING, "No suitable items found for HO Pair game " << data->Name << " !!");
    // invalid makes OnClick refuse every later click.
    invalid = true;
  }
}

// Found entries are skipped, so an item whose entry is already found no longer counts as open.
HOMMinigameHO::ItemEntry* HOMMinigameHOPair::OpenEntryOf(const HOMItem* item) {
  for (ItemEntry* entry : items) {
    if (!entry->found && entry->item == item) return entry;
  }
  return nullptr;
}

void HOMMinigameHOPair::ClearSelection() {
  if (!selection) return;
  HighlightPairItem(selection->first, false);
  HighlightPairItem(selection->second, false);
  selection = nullptr;
}

// Marks the entries of both items found, hands both items to TakeFoundItem, then removes and
// deletes the pair. An item without an open entry is only logged, and the other item is still
// taken.
void HOMMinigameHOPair::CompletePair(Pair* pair) {
  for (HOMItem* item : {pair->first, pair->second}) {
    ItemEntry* entry = item ? OpenEntryOf(item) : nullptr;
    if (!entry) {
      VLOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
      continue;
    }
    entry->found = true;
    TakeFoundItem(item, nullptr);
  }
  pairs.erase(std::remove(pairs.begin(), pairs.end(), pair), pairs.end());
  // The pair is deleted next, so a selection still pointing at it must be cleared first.
  if (selection == pair) selection = nullptr;
  delete pair;
}

int32_t HOMMinigameHOPair::OnClick(const HOMMinigameClick& click) {
  HOMItem* item = click.item;
  // Solved or invalid games and a busy cursor refuse the click outright, before the end delay is
  // checked.
  if (solved || invalid || HOMCursorManager::Instance().GetBusy(kPairClickBlockCounter) > 0) {
    return kClickNotTaken;
  }
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  if (!item) return kClickNotTaken;
  if (IsItemBusy(item, 0)) return kClickSwallowed;
  // An item without a data record counts as a wrong click, passed on by name only when
  // NamesWrongItem allows it.
  if (!item->GetRecord()) {
    OnItemWrong(NamesWrongItem() ? item : nullptr);
    return kClickSwallowed;
  }
  // Room items outside the game's open entries are left to other handlers.
  if (!OpenEntryOf(item)) return kClickNotTaken;
  if (!CanBeFound(item)) return kClickSwallowed;
  if (selection) {
    // With a selection, a click on an updating item is swallowed and keeps the selection. Only
    // with ToggleSelection does it unselect, and that click counts as taken.
    if (item->IsUpdating()) {
      if (!toggleSelection) {
        SetupItems();
        return kClickSwallowed;
      }
      HighlightPairItem(item, false);
      selection = nullptr;
      SetupItems();
      return kClickTaken;
    }
    // Reached only by an item that is not updating. If it belongs to the selected pair, both items
    // are found together and the selection ends.
    if (item == selection->first || item == selection->second) {
      OnItemCorrect(selection->first, true);
      OnItemCorrect(selection->second, true);
      HighlightPairItem(selection->first, false);
      HighlightPairItem(selection->second, false);
      CompletePair(selection);
      selection = nullptr;
      SetupItems();
      return kClickTaken;
    }
    OnItemWrong(item);
    // Without ResetOnWrong, a wrong click keeps the selection, so the partner can still be clicked
    // afterwards.
    if (resetOnWrong) ClearSelection();
    SetupItems();
    return kClickSwallowed;
  }
  // With no selection, the clicked item's pair becomes the selection, and only the clicked item
  // glows.
  for (Pair* pair : pairs) {
    if (pair->first == item || pair->second == item) {
      selection = pair;
      HighlightPairItem(item, true);
      SetupItems();
      return kClickTaken;
    }
  }
  // An open item that is in no pair is swallowed without effect.
  SetupItems();
  return kClickSwallowed;
}

void HOMMinigameHOPair::OnClickRefused() {
  // With ResetOnWrong, a refused click drops the selection just as a wrong click does.
  if (selection && resetOnWrong) ClearSelection();
}

int32_t HOMMinigameHOPair::HintItem(HOMItem** out) {
  // Without a complete selection, the base hint applies.
  if (!selection || !selection->first || !selection->second) return HOMMinigameHO::HintItem(out);
  // The hint goes to the item that is not updating. If first is not updating, first is hinted even
  // when second is not updating either.
  HOMItem* partner = selection->first->IsUpdating() ? selection->second : selection->first;
  // With out given, the partner is returned instead of the hint effect being shown.
  if (out) {
    *out = partner;
  } else if (room) {
    room->ShowHintFX(partner, 0);
  }
  return kHintGiven;
}

void HOMMinigameHOPair::AutoSolve() {
  for (ItemEntry* entry : items) entry->found = true;
  // Groups count as solved when found reaches required. The pairs list is left unchanged; only the
  // selection is dropped.
  for (GroupEntry* entry : groups) entry->found = entry->required;
  ClearSelection();
}

bool HOMMinigameHOPair::RestoreSave(const MinigameInfo* record) {
  if (!HOMMinigameHO::RestoreSave(record)) return false;
  // The base answers true even when the record could not be applied (no room).
  if (!room) return false;
  ClearPairs();
  // Each unfound entry is matched to its item-list line by name, and that line's CustomData is the
  // key. The first entry with a key starts a new pair, and the next one fills second.
  for (ItemEntry* entry : items) {
    if (entry->found || !entry->item || !entry->info) continue;
    const ItemListEntry* line = nullptr;
    if (itemList) {
      for (const auto& candidate : itemList->Entries) {
        if (candidate->Matches(entry->info->Name)) {
          line = candidate.get();
          break;
        }
      }
    }
    // One unmatched entry fails the whole restore: the pairs are cleared and every room item is
    // reset.
    if (!line || line->CustomData.empty()) {
      VLOG(MSG_BADDATA, "Invalid item " << entry->info->Name << " loaded for minigame "
                                        << (data ? data->Name : std::string()) << " !!");
      ClearPairs();
      for (HOMItem* item : room->Items.Items()) item->Reset();
      return false;
    }
    Pair* pair = nullptr;
    // Unlike in SetUp, static and drawn lines share one key space here, and the last matching pair
    // wins.
    for (Pair* candidate : pairs) {
      if (util::EqualsNoCase(candidate->name, line->CustomData)) pair = candidate;
    }
    if (pair) {
      pair->second = entry->item;
    } else {
      pairs.push_back(new Pair{line->CustomData, entry->item, nullptr});
    }
  }
  return true;
}

}  // namespace hom
