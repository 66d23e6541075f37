/*
 * Keeps two sets of profile progress for each save slot, the story side and a demo side, and swaps
 * them in place. Capture takes a snapshot of the live keywords, game variables, inventory, item
 * states, minigame boards and tutorial step into a Side, and Install writes a Side back over them.
 * Enter captures the story side and installs the current slot's demo side. Leave captures the demo
 * side back into its slot and reinstalls the story side, so calls to Enter and Leave must
 * alternate on the same profile. Write and Read store only the demo sides, with boards and
 * tutorial steps in a second section after their own marker.
 */
#include "game/screens/cuc_demo_branch.h"

#include <algorithm>
#include <memory>

#include "audio/keywords.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "core/save_io.h"
#include "game/tables/game_variables.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/core/hom_tutorial_save.h"

namespace {

// A function-local holder, so Instance creates the branch on first use and ResetInstance can
// destroy it.
std::unique_ptr<CucDemoBranch>& DemoBranchSlot() {
  static std::unique_ptr<CucDemoBranch> slot;
  return slot;
}

int DemoBranchCurrentSlot() {
  const GameRMS* rms = GameRMS::Instance();
  if (!rms) return -1;
  const int index = rms->GetRecord().currentProfile;
  // A profile index outside 0 to kSlots−1 counts as no slot. That makes Enter do nothing and skips
  // the keywords and boards of the slot.
  return index >= 0 && index < CucDemoBranch::kSlots ? index : -1;
}

template <typename Writer>
std::vector<uint8_t> DemoBranchWrite(Writer write) {
  util::MemoryFile file;
  // Returns the bytes written so far. A failed open or write gives an empty vector, which Install
  // treats as an instruction to clear.
  if (!file.Open("", 0) || !write(file)) return {};
  return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetPosition());
}

template <typename Reader>
void DemoBranchRead(const std::vector<uint8_t>& bytes, Reader read) {
  // The reader works on a copy that the FileData does not own, so the copy must outlive the read
  // call.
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
      // The local keywords are sorted by ascending order, so Install sets them again in that
      // sequence.
      std::sort(records.begin(), records.end(),
                [](const auto* a, const auto* b) { return a->order < b->order; });
      for (const auto* record : records) side.keywords.emplace_back(record->name, record->value);
    }
  }
  // Every variable number is captured, zeros included; Write later leaves the zeros out.
  side.variables.resize(kGameVariableCount);
  for (int n = 0; n < kGameVariableCount; ++n) side.variables[n] = GetGameVariable(n);
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    side.inventory = DemoBranchWrite([&](util::AbstractFile& f) { return inventory->Save(f); });
  }
  side.itemStates = DemoBranchWrite(
      [](util::AbstractFile& f) { return hom::HOMItemStateStore::Current().Write(f); });
  // A board left half done goes on where it was left only on the side it was played on.
  const int slot = DemoBranchCurrentSlot();
  if (slot >= 0) {
    side.boards = DemoBranchWrite([slot](util::AbstractFile& f) {
      return hom::HOMMinigameSaveRegistry::Instance().WriteProfile(f, slot);
    });
  }
  side.tutorialStep = hom::HOMTutorialSave();
  return side;
}

void CucDemoBranch::Install(const Side& side) {
  hom::HOMGameRMS* store = hom::HOMGameRMS::Instance();
  const int slot = DemoBranchCurrentSlot();
  if (store && slot >= 0) {
    Keywords& keywords = store->GetKeywords();
    // The slot's keywords are cleared before the side's keywords are set, so keywords the side
    // lacks do not survive the swap.
    keywords.ClearProfile(slot);
    for (const auto& [name, value] : side.keywords) keywords.SetValue(name, true, value, false);
    store->RecomputeKeywordLevel();
  }
  // The time played is one count for the profile, whichever side it was spent on.
  const int32_t seconds = GetGameVariable(kVarTotalSeconds);
  for (int n = 0; n < kGameVariableCount; ++n) {
    const size_t i = static_cast<size_t>(n);
    // A side holding fewer values, such as a default Side, resets the remaining variables to 0.
    SetGameVariable(n, i < side.variables.size() ? side.variables[i] : 0);
  }
  SetGameVariable(kVarTotalSeconds, seconds);
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    // An empty byte string means nothing was captured, so the target is cleared instead of read.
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
  hom::HOMMinigameSaveRegistry& boards = hom::HOMMinigameSaveRegistry::Instance();
  if (slot >= 0) {
    if (side.boards.empty()) {
      boards.RemoveProfile(slot, false);
    } else {
      DemoBranchRead(side.boards, [&](vfs::FileData& f) { return boards.ReadProfile(f, slot); });
    }
  }
  hom::HOMTutorialSave() = side.tutorialStep;
}

void CucDemoBranch::Enter() {
  // A second Enter keeps the first snapshot of the story.
  if (IsActive()) return;
  const int slot = DemoBranchCurrentSlot();
  if (slot < 0) return;
  story_ = Capture();
  // A slot that never entered the demo holds a default Side, which installs empty progress.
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
  // The demo progress is stored in its slot before the story side replaces it.
  demo_[static_cast<size_t>(slot_)] = Capture();
  Install(story_);
  story_ = Side();
  slot_ = -1;
}

void CucDemoBranch::ForgetSlot(int slot) {
  // ForgetSlot, DeleteSlot and Forget each leave the demo first, so the live state is the story's
  // before any demo side is dropped.
  Leave();
  if (slot >= 0 && slot < kSlots) demo_[static_cast<size_t>(slot)] = Side();
}

void CucDemoBranch::DeleteSlot(int slot) {
  Leave();
  if (slot < 0 || slot >= kSlots) return;
  // The slots above the deleted one move down by one. For example, with three slots, deleting 0
  // moves 1 to 0 and 2 to 1, then clears 2.
  for (int j = slot; j + 1 < kSlots; ++j) {
    demo_[static_cast<size_t>(j)] = std::move(demo_[static_cast<size_t>(j + 1)]);
  }
  demo_[kSlots - 1] = Side();
}

void CucDemoBranch::Forget() {
  Leave();
  for (Side& side : demo_) side = Side();
}

namespace {

// A block is a 32-bit count followed by that many bytes. An empty block is just the count 0.
bool DemoBranchWriteBytes(util::AbstractFile& file, const std::vector<uint8_t>& bytes) {
  if (!util::WriteSaveU32(file, static_cast<uint32_t>(bytes.size()))) return false;
  return bytes.empty() || file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool DemoBranchReadBytes(vfs::FileData& file, std::vector<uint8_t>& bytes) {
  uint32_t count = 0;
  // A count larger than the bytes left fails before anything is allocated.
  if (!util::ReadSaveU32(file, count) || count > file.size - file.position) return false;
  bytes.resize(count);
  return count == 0 || util::ReadSaveBytes(file, bytes.data(), count);
}

}  // namespace

bool CucDemoBranch::Write(util::AbstractFile& file) const {
  // Layout: a marker, then for each slot a held byte and, for a held side, its keywords, non-zero
  // variables, inventory and item states. Then come the boards marker and, for each held side, its
  // boards and tutorial step.
  if (!util::WriteSaveU32(file, kMarker)) return false;
  for (const Side& side : demo_) {
    if (!util::WriteSaveU8(file, side.held ? 1 : 0)) return false;
    if (!side.held) continue;
    if (!util::WriteSaveI32(file, static_cast<int32_t>(side.keywords.size()))) return false;
    for (const auto& [name, value] : side.keywords) {
      if (!util::WriteSaveText(file, name) || !util::WriteSaveI32(file, value)) return false;
    }
    // Only the numbers in use, with their values.
    int32_t used = 0;
    for (int32_t value : side.variables) used += value != 0 ? 1 : 0;
    if (!util::WriteSaveI32(file, used)) return false;
    for (size_t n = 0; n < side.variables.size(); ++n) {
      if (side.variables[n] == 0) continue;
      if (!util::WriteSaveI32(file, static_cast<int32_t>(n)) ||
          !util::WriteSaveI32(file, side.variables[n])) {
        return false;
      }
    }
    if (!DemoBranchWriteBytes(file, side.inventory) ||
        !DemoBranchWriteBytes(file, side.itemStates)) {
      return false;
    }
  }
  if (!util::WriteSaveU32(file, kBoardsMarker)) return false;
  for (const Side& side : demo_) {
    if (!side.held) continue;
    if (!DemoBranchWriteBytes(file, side.boards) || !util::WriteSaveText(file, side.tutorialStep)) {
      return false;
    }
  }
  return true;
}

bool CucDemoBranch::Read(vfs::FileData& file) {
  std::array<Side, kSlots> sides;
  // Any failure clears every demo side. A successful read replaces all of them at once at the end.
  auto fail = [this] {
    for (Side& side : demo_) side = Side();
    return false;
  };
  uint32_t marker = 0;
  if (!util::ReadSaveU32(file, marker) || marker != kMarker) return fail();
  for (Side& side : sides) {
    uint8_t held = 0;
    if (!util::ReadSaveU8(file, held) || held > 1) return fail();
    if (held == 0) continue;
    side.held = true;
    int32_t count = 0;
    // Each keyword takes a text field and a number.
    if (!util::ReadSaveI32(file, count) || !util::SaveCountFits(file, count, util::kSaveTextBytes + 4)) {
      return fail();
    }
    for (int32_t i = 0; i < count; ++i) {
      std::string name;
      int32_t value = 0;
      if (!util::ReadSaveText(file, name) || !util::ReadSaveI32(file, value)) return fail();
      // Keywords with empty names are read but not kept.
      if (!name.empty()) side.keywords.emplace_back(name, value);
    }
    side.variables.assign(kGameVariableCount, 0);
    // Each variable entry is two 32-bit numbers, and entries whose number is out of range are
    // skipped.
    if (!util::ReadSaveI32(file, count) || !util::SaveCountFits(file, count, 8)) return fail();
    for (int32_t i = 0; i < count; ++i) {
      int32_t number = 0;
      int32_t value = 0;
      if (!util::ReadSaveI32(file, number) || !util::ReadSaveI32(file, value)) return fail();
      if (number >= 0 && number < kGameVariableCount) side.variables[number] = value;
    }
    if (!DemoBranchReadBytes(file, side.inventory) ||
        !DemoBranchReadBytes(file, side.itemStates)) {
      return fail();
    }
  }
  // A file that ends after the first section is accepted, and its sides keep empty boards and a
  // default tutorial step.
  if (file.position < file.size) {
    if (!util::ReadSaveU32(file, marker) || marker != kBoardsMarker) return fail();
    for (Side& side : sides) {
      if (!side.held) continue;
      if (!DemoBranchReadBytes(file, side.boards) || !util::ReadSaveText(file, side.tutorialStep)) {
        return fail();
      }
    }
  }
  demo_ = std::move(sides);
  return true;
}
