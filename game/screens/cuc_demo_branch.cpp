#include "game/screens/cuc_demo_branch.h"

#include <algorithm>
#include <memory>

#include "audio/keywords.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "game/tables/game_variables.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_item_state_store.h"

namespace {

std::unique_ptr<CucDemoBranch>& DemoBranchSlot() {
  static std::unique_ptr<CucDemoBranch> slot;
  return slot;
}

int DemoBranchCurrentSlot() {
  const GameRMS* rms = GameRMS::Instance();
  if (!rms) return -1;
  const int index = rms->GetRecord().currentProfile;
  return index >= 0 && index < CucDemoBranch::kSlots ? index : -1;
}

template <typename Writer>
std::vector<uint8_t> DemoBranchWrite(Writer write) {
  util::MemoryFile file;
  if (!file.Open("", 0) || !write(file)) return {};
  return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetPosition());
}

template <typename Reader>
void DemoBranchRead(const std::vector<uint8_t>& bytes, Reader read) {
  std::vector<uint8_t> copy = bytes;
  vfs::FileData file;
  file.name = "demo branch";
  file.data = copy.data();
  file.size = static_cast<uint32_t>(copy.size());
  file.ownsData = false;
  if (!read(file)) VLOG(MSG_ERROR, "The demo branch's state did not read back");
}

}  // namespace

CucDemoBranch& CucDemoBranch::Instance() {
  std::unique_ptr<CucDemoBranch>& slot = DemoBranchSlot();
  if (!slot) slot = std::make_unique<CucDemoBranch>();
  return *slot;
}

void CucDemoBranch::ResetInstance() {
  DemoBranchSlot().reset();
}

CucDemoBranch::Side CucDemoBranch::Capture() {
  Side side;
  side.held = true;
  if (hom::HOMGameRMS* store = hom::HOMGameRMS::Instance()) {
    if (const Keywords::KeywordSet* set = store->GetKeywords().GetLocalSet()) {
      std::vector<const Keywords::KEYWORD_DATA*> records;
      for (const auto& entry : *set) records.push_back(&*entry.second);
      std::sort(records.begin(), records.end(),
                [](const auto* a, const auto* b) { return a->order < b->order; });
      for (const auto* record : records) side.keywords.emplace_back(record->name, record->value);
    }
  }
  side.variables.resize(kGameVariableCount);
  for (int n = 0; n < kGameVariableCount; ++n) side.variables[n] = GetGameVariable(n);
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    side.inventory = DemoBranchWrite([&](util::AbstractFile& f) { return inventory->Save(f); });
  }
  side.itemStates = DemoBranchWrite(
      [](util::AbstractFile& f) { return hom::HOMItemStateStore::Current().Write(f); });
  return side;
}

void CucDemoBranch::Install(const Side& side) {
  hom::HOMGameRMS* store = hom::HOMGameRMS::Instance();
  const int slot = DemoBranchCurrentSlot();
  if (store && slot >= 0) {
    Keywords& keywords = store->GetKeywords();
    keywords.ClearProfile(slot);
    for (const auto& [name, value] : side.keywords) keywords.SetValue(name, true, value, false);
    store->RecomputeKeywordLevel();
  }
  // The time played is one count for the profile, whichever side it was spent on.
  const int32_t seconds = GetGameVariable(kVarTotalSeconds);
  for (int n = 0; n < kGameVariableCount; ++n) {
    const size_t i = static_cast<size_t>(n);
    SetGameVariable(n, i < side.variables.size() ? side.variables[i] : 0);
  }
  SetGameVariable(kVarTotalSeconds, seconds);
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    if (side.inventory.empty()) {
      inventory->Clear(false);
    } else {
      DemoBranchRead(side.inventory, [&](vfs::FileData& f) { return inventory->Load(f); });
    }
  }
  hom::HOMItemStateStore& states = hom::HOMItemStateStore::Current();
  if (side.itemStates.empty()) {
    states.ClearRecords();
  } else {
    DemoBranchRead(side.itemStates, [&](vfs::FileData& f) { return states.Read(f); });
  }
}

void CucDemoBranch::Enter() {
  if (IsActive()) return;
  const int slot = DemoBranchCurrentSlot();
  if (slot < 0) return;
  story_ = Capture();
  Install(demo_[static_cast<size_t>(slot)]);
  slot_ = slot;
}

void CucDemoBranch::Leave() {
  if (!IsActive()) return;
  if (DemoBranchCurrentSlot() != slot_) {
    // The profile changed under the Demo: its side is the story's of the old slot, kept.
    VLOG(MSG_ERROR, "The demo branch was left on another profile");
    slot_ = -1;
    story_ = Side();
    return;
  }
  demo_[static_cast<size_t>(slot_)] = Capture();
  Install(story_);
  story_ = Side();
  slot_ = -1;
}

void CucDemoBranch::Forget() {
  Leave();
  for (Side& side : demo_) side = Side();
}
