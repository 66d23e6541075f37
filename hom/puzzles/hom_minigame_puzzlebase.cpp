/*
 * Runs a minigame whose play happens inside the room's "puzzle" items. LoadData gathers them into
 * records and then restores a save or starts a new game. IsWon and Hint, along with AutoSolve,
 * walk the records to reach each item's PuzzleSystem. The editor hooks move from one puzzle's
 * hosted editor to the next.
 */
#include "hom/puzzles/hom_minigame_puzzlebase.h"

#include "core/log.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/puzzles/hom_puzzlebase_edit.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "puzzle/puzzle_editor.h"
#include "puzzle/puzzle_system.h"

namespace hom {

HOMMinigamePuzzle::HOMMinigamePuzzle(HOMRoom* minigameRoom) : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilyPuzzle;
}

// Records own only their own structs, so clearing them leaves the room's items alone.
HOMMinigamePuzzle::~HOMMinigamePuzzle() { records.clear(); }

void HOMMinigamePuzzle::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  if (!data) return;
  FindItemList(data);
  if (!data->ItemAnim.empty()) SetItemAnim(data->ItemAnim);
  StartEndDelay(false);
  GatherPuzzles();
  // freshStart is cleared only on a successful restore, which is how Begin knows to call
  // OnRestored.
  if (RestoreSave(data)) {
    freshStart = false;
  } else {
    NewGame();
  }
}

void HOMMinigamePuzzle::Begin() {
  if (!freshStart) OnRestored();
  HOMMinigameBase::Begin();
}

void HOMMinigamePuzzle::GatherPuzzles() {
  if (!room) {
    VLOG(MSG_ERROR, "--- PROGRAMMER ASSERT!!! ---");
    return;
  }
  bool found = false;
  for (HOMItem* item : room->Items.Items()) {
    if (!item || item->GetTypeName() != "puzzle") continue;
    AddRecord(item, 0, true);
    found = true;
  }
  if (!found) {
    VLOG(MSG_BADDATA, "Warning!!! No puzzle objects found in room of minigame "
                          << (data ? data->Name : std::string()) << " !!!");
  }
}

PuzzleRecord* HOMMinigamePuzzle::AddRecord(HOMItem* item, int32_t tag, bool isPuzzle) {
  for (const auto& r : records) {
    // An item already recorded only gets its tag updated; its isPuzzle flag stays as it was.
    if (r->item == item) {
      r->tag = tag;
      return r.get();
    }
  }
  auto record = std::make_unique<PuzzleRecord>();
  record->item = item;
  record->tag = tag;
  record->isPuzzle = isPuzzle;
  if (item) {
    // Only new records activate and show their item.
    item->SetActive(true);
    if (itemAnim) itemAnim->ShowItem(item, 0, 0);
  }
  records.push_back(std::move(record));
  return records.back().get();
}

PuzzleSystem* HOMMinigamePuzzle::GetPuzzle(const PuzzleRecord& record) const {
  if (!record.isPuzzle) return nullptr;
  if (!record.item) {
    VLOG(MSG_ERROR, "--- PROGRAMMER ASSERT!!! ---");
    return nullptr;
  }
  auto* item = dynamic_cast<HOMItemPuzzle*>(record.item);
  // An item of any other type yields null and counts as having no puzzle.
  return item ? item->GetPuzzle() : nullptr;
}

bool HOMMinigamePuzzle::AreAllSolved() {
  for (const auto& r : records) {
    auto* item = r->isPuzzle ? dynamic_cast<HOMItemPuzzle*>(r->item) : nullptr;
    // A puzzle item with an object still being dragged blocks the win even when its puzzle is
    // solved.
    if (item && item->IsDragging()) return false;
    PuzzleSystem* puzzle = GetPuzzle(*r);
    if (puzzle && !puzzle->IsSolved()) return false;
  }
  // No records, or only non-puzzle records, count as all solved.
  return true;
}

bool HOMMinigamePuzzle::IsWon() {
  // Once the end delay runs, the result is whether it has finished; before that this always
  // returns false.
  if (IsEndDelayRunning()) return IsEndDelayDone();
  // OnSolved runs once, the first time every puzzle is solved; solved keeps it from running again.
  if (!solved && AreAllSolved()) OnSolved();
  if (solved && !IsBusy() && CanFinish()) {
    StartWinSequence(false);
    if (itemAnim) {
      for (const auto& r : records) {
        // Only items still shown are hidden, so an item is not hidden twice.
        if (r->item && r->item->IsShown()) itemAnim->HideItem(r->item, 1, 0);
      }
    }
    if (data && data->ClickContinue && room) room->ShowTooltip(room->GetContinueText(), 4.0f, 0);
  }
  return false;
}

int32_t HOMMinigamePuzzle::Hint(int32_t) {
  for (const auto& r : records) {
    PuzzleSystem* puzzle = GetPuzzle(*r);
    // Hints go to the first puzzle in record order whose SolveNext reports progress.
    if (puzzle && puzzle->SolveNext()) return kHintGiven;
  }
  return kHintNone;
}

void HOMMinigamePuzzle::AutoSolve() {
  // A skip during the end delay only shortens that delay.
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  for (const auto& r : records) {
    if (PuzzleSystem* puzzle = GetPuzzle(*r)) puzzle->SolveAll();
  }
  StartWinSequence(false);
}

void HOMMinigamePuzzle::OpenEditor(bool) {
  // Only one editor exists at a time; a second call does nothing while editor is set.
  if (editor) return;
  auto* made = new PuzzleMinigameEditor(this);
  editor = made;
  made->Activate();
  made->SetDialog(NextPuzzleToEdit());
}

void HOMMinigamePuzzle::OnEditorClosed() {
  // The dialogs went with the editor.
  for (const auto& r : records) {
    if (PuzzleSystem* puzzle = GetPuzzle(*r)) puzzle->ForgetEditor();
  }
}

std::unique_ptr<PuzzleEditor> HOMMinigamePuzzle::NextPuzzleToEdit() {
  PuzzleSystem* first = nullptr;
  PuzzleSystem* edited = nullptr;
  PuzzleSystem* chosen = nullptr;
  for (const auto& r : records) {
    PuzzleSystem* puzzle = GetPuzzle(*r);
    if (!puzzle) continue;
    if (!first) first = puzzle;
    // Checking chosen before setting edited picks the puzzle after the edited one. For P1, P2 and
    // P3 with P2 edited, chosen is P3. If P3 is the edited one, or none is, chosen falls back to
    // P1.
    if (edited && !chosen) chosen = puzzle;
    if (!edited && puzzle->HasEditor()) edited = puzzle;
  }
  if (!chosen) chosen = first;
  if (edited) edited->ForgetEditor();
  if (!chosen) return nullptr;
  return chosen->OpenHostedEditor();
}

}  // namespace hom
