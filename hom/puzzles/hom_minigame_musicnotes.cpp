/*
 * Reads named melodies from a Lua table into a map keyed by name hash, and runs a puzzle where
 * notes are dragged onto guide lines. StartRound picks the round's melody, ranks the guides by
 * position and drops each note onto a random guide. A finished drag snaps the note to the nearest
 * guide and sounds that guide once. CheckSequence judges every note against the melody and starts
 * playback, which Update then steps through on stepTimer. The shared state is melody, order,
 * playbackStep and stepTimer. They drive the note pictures, the busy cursors and the music fade.
 */
#include "hom/puzzles/hom_minigame_musicnotes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/hash.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_lists.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "script/script_runtime.h"

namespace hom {

// ---- the melody table ----

MusicNotesData& MusicNotesData::Instance() {
  // Built on the first call, and its constructor loads the file, so the melodies are read once at
  // first use.
  static MusicNotesData table;
  return table;
}

MusicNotesData::MusicNotesData() {
  Reload();
}

void MusicNotesData::Reload() {
  // Clearing first means the table ends up empty when the file fails to load or has no usable
  // table.
  entries.clear();
  script::StateHolder::Load(kFile);
  // Entries keep their own string copies, so the Lua state can be closed right after parsing.
  if (HasState()) LoadFromState(GetState());
  CloseState();
}

void MusicNotesData::LoadFromState(LuaPlus::LuaState* state) {
  if (!state) return;
  LuaPlus::LuaObject table = state->GetGlobal(kTable);
  if (!table.IsTable()) return;
  const int count = table.GetTableCount();
  // Lua arrays are 1-based, so both this loop and the step loop run from 1 to the count inclusive.
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject item = table.RawGetByIndex(i);
    if (!item.IsTable()) continue;
    MusicNotesEntry entry;
    entry.Name = script::ReadString(item, "Name", std::string());
    // An entry without a name can never be found, so it is dropped whole.
    if (entry.Name.empty()) continue;
    LuaPlus::LuaObject sequence = item.RawGet("Sequence");
    if (sequence.IsTable()) {
      const int steps = sequence.GetTableCount();
      for (int s = 1; s <= steps; ++s) {
        LuaPlus::LuaObject stepTable = sequence.RawGetByIndex(s);
        MusicNotesStep step;
        if (stepTable.IsTable()) {
          step.Guide = script::ReadString(stepTable, "Guide", std::string());
          // A missing Time falls back to 0.1 seconds.
          step.Time = script::ReadFloat(stepTable, "Time", 0.1f);
        } else {
          // A step that is not a table gets an empty guide, so the check below rejects it.
          step.Guide.clear();
        }
        // Writing the test as !(Time > 0) also rejects a NaN time. A bad step is skipped and the
        // rest of the entry is kept.
        if (step.Guide.empty() || !(step.Time > 0.0f)) {
          VLOG(MSG_BADDATA, "Error!! Invalid sequence entry in '" << entry.Name << "' !!");
          continue;
        }
        entry.Sequence.push_back(std::move(step));
      }
    }
    if (entry.Sequence.empty()) {
      VLOG(MSG_BADDATA, "Error!! MusicNotes entry '" << entry.Name << "' has no entries!!");
      continue;
    }
    // Find hashes with the same call, so stored and looked-up names must match under that hash.
    // Two different names with equal hashes behave like duplicates, and the later one is dropped.
    const uint32_t key = HashName(entry.Name, true);
    entries.emplace(key, std::move(entry));  // a later duplicate is not stored
  }
}

const MusicNotesEntry* MusicNotesData::Find(const std::string& name) const {
  auto it = entries.find(HashName(name, true));
  // The pointer points into entries, so Reload or Clear leaves it dangling; melody holds such a
  // pointer.
  return it == entries.end() ? nullptr : &it->second;
}

// ---- the minigame ----

HOMMinigameBase* CreateMusicNotesMinigame(HOMRoom* room) {
  return new HOMMinigameMusicNotes(room);
}

HOMMinigameMusicNotes::HOMMinigameMusicNotes(HOMRoom* room) : HOMMinigameSequencer(room) {
  // this is passed as the user data that OnDragEnded casts back. The destructor's Unregister must
  // stay paired with this call.
  HOMItemRegistry::Instance()
      .GetEvent(HOMItemRegistry::kDragEnded)
      .Register(this, &HOMMinigameMusicNotes::OnDragEnded, this);
}

HOMMinigameMusicNotes::~HOMMinigameMusicNotes() {
  HOMItemRegistry::Instance().GetEvent(HOMItemRegistry::kDragEnded).Unregister(this);
  // Releases the busy cursors and the music fade if the game is destroyed during playback.
  SetPlaybackLock(false);
}

void HOMMinigameMusicNotes::OnDragEnded(HOMItem* item, void* self) {
  auto* game = static_cast<HOMMinigameMusicNotes*>(self);
  if (SequenceRecord* record = game->FindRecordByItem(item)) game->SnapToNearestGuide(record);
}

void HOMMinigameMusicNotes::LoadParams() {
  HOMMinigameSequencer::LoadParams();
  // The value is truncated to an int. With the default 2, guides one rank apart count as "close"
  // in NodeState.
  correctProximity = static_cast<int32_t>(GetParam("CorrectProximity", 2.0f));
  // Both flags are on only for a positive param; the -1 default leaves them off.
  vertical = GetParam("Vertical", -1.0f) > 0.0f;
  alignBottom = GetParam("AlignBottom", -1.0f) > 0.0f;
}

bool HOMMinigameMusicNotes::HandleEntry(const ItemListEntry* entry, const std::string& typeName,
                                        const std::string& extra) {
  // Returning false leaves entries of any other type unclaimed.
  if (typeName != "notes") return false;
  if (extra.empty()) {
    VLOG(MSG_BADDATA, "Invalid data '" << entry->CustomData << "' for ItemList entry '"
                                       << entry->Item << "' !!");
    // An empty melody name is logged and the entry is consumed without adding a round.
    return true;
  }
  rounds.push_back(MusicNotesRound{extra, entry->RoundMin, entry->RoundMax});
  return true;
}

void HOMMinigameMusicNotes::AddRecord(SequenceRecord* record) {
  HOMMinigameSequencer::AddRecord(record);
  if (!record || record->type != kNode) return;
  if (record->item && !record->item->GetState()) {
    VLOG(MSG_BADDATA, "Warning!! Item '" << record->item->GetName()
                                         << "' does not have any item states!! This node is not "
                                            "draggable!!");
  }
  if (record->entry && record->entry->ImageSet.Empty() &&
      record->entry->ImageSet.GetDefault().empty()) {
    VLOG(MSG_COMMENT, "Item '" << record->entry->Item
                               << "' does not have any imagesets, image will not be changed "
                                  "during the playback sequence...");
  }
}

bool HOMMinigameMusicNotes::IsBusy() {
  // Playback counts as busy on top of whatever the sequencer reports.
  if (playbackStep >= 0) return true;
  return HOMMinigameSequencer::IsBusy();
}

bool HOMMinigameMusicNotes::CanSolve() {
  // Solvable only when no playback runs and the step timer has run out. ScatterNodes sets the
  // timer to -1, so a fresh round qualifies.
  return playbackStep == -1 && stepTimer.remaining < 0.0f;
}

void HOMMinigameMusicNotes::StartRound(int32_t round) {
  HOMMinigameSequencer::StartRound(round);
  melody = nullptr;
  // The first entry with a name whose round range matches wins. The loop stops even when Find
  // returns null, so a later matching entry is never tried.
  for (const MusicNotesRound& entry : rounds) {
    if (entry.melody.empty() || !IsRoundInRange(entry.roundMin, entry.roundMax)) continue;
    melody = MusicNotesData::Instance().Find(entry.melody);
    break;
  }
  // Guides are ranked even without a melody, so their slots are always set for the round.
  RankGuides();
  if (!melody) {
    VLOG(MSG_ERROR, "No music sequence found for round " << (round + 1) << " !!");
    return;
  }
  // Without a melody the function returns above, so no notes are scattered.
  ScatterNodes();
}

void HOMMinigameMusicNotes::RankGuides() {
  std::vector<SequenceRecord*> guides;
  CollectRecords(guides, kGuide, true);
  // The sort is by centre y on a horizontal staff and centre x on a vertical one; a guide without
  // an item counts as sitting at the origin. Centres at y 300, 100 and 200 get slots 2, 0 and 1.
  // The stable sort keeps list order for ties.
  std::stable_sort(guides.begin(), guides.end(),
                   [this](const SequenceRecord* a, const SequenceRecord* b) {
                     const Vec2 ca = a->item ? a->item->GetCenter(true) : Vec2(0.0f, 0.0f);
                     const Vec2 cb = b->item ? b->item->GetCenter(true) : Vec2(0.0f, 0.0f);
                     return vertical ? ca.x < cb.x : ca.y < cb.y;
                   });
  for (size_t i = 0; i < guides.size(); ++i) guides[i]->slot = static_cast<int32_t>(i);
}

void HOMMinigameMusicNotes::ScatterNodes() {
  order.clear();
  std::vector<SequenceRecord*> nodes;
  std::vector<SequenceRecord*> guides;
  CollectRecords(nodes, kNode, true);
  CollectRecords(guides, kGuide, true);
  if (nodes.empty()) {
    VLOG(MSG_BADDATA, "Error!! No valid nodes for round " << currentRound << " !!");
    return;
  }
  if (guides.empty()) {
    VLOG(MSG_BADDATA, "Error!! No valid guides for round " << currentRound << " !!");
    return;
  }
  // When the counts differ only min(nodes, steps) notes are placed and added to order. For
  // example, 5 nodes and 4 steps place the first 4, and the fifth stays outside order.
  size_t n = nodes.size();
  if (melody && n != melody->Sequence.size()) {
    VLOG(MSG_BADDATA, "Warning!! Number of available nodes does not match the sequence length!!");
    n = std::min(n, melody->Sequence.size());
  }
  for (size_t i = 0; i < n; ++i) {
    // Guides are drawn with repetition, so several notes may start on the same line.
    SequenceRecord* guide = guides[static_cast<size_t>(std::rand()) % guides.size()];
    AppendToOrder(nodes[i]);
    AlignNode(nodes[i], guide, false);
  }
  playbackStep = -1;
  stepTimer.remaining = -1.0f;
  // Resetting playbackStep and the timer makes CanSolve true again before the pictures are
  // refreshed.
  UpdateNodeStates();
}

// Only the coordinate across the staff changes, so a note keeps its column. For a guide at y 100,
// 40 high, and a note 20 high, centring gives 100 + (40 - 20) * 0.5 = 110, and alignBottom gives
// 100 + 40 - 20 = 120.
void HOMMinigameMusicNotes::AlignNode(SequenceRecord* note, SequenceRecord* guide, bool notify) {
  if (!note || !guide || !note->item || !guide->item) return;
  Vec2 p = note->item->GetPosition(true);
  const Vec2 size = note->item->GetSize();
  const Vec2 g = guide->item->GetPosition(true);
  const Vec2 gs = guide->item->GetSize();
  if (!vertical) {
    p.y = alignBottom ? g.y + gs.y - size.y : g.y + (gs.y - size.y) * 0.5f;
  } else {
    p.x = g.x + (gs.x - size.x) * 0.5f;
  }
  // The animated move is tried only when notify is set and ui and itemAnim exist. Otherwise, or if
  // MoveItem returns false, the note jumps straight to the spot.
  const bool moved = notify && ui && itemAnim && itemAnim->MoveItem(note->item, p.x, p.y,
                                                                    nullptr, nullptr);
  if (!moved) note->item->SetPosition(p, true);
  if (note->type == kNode && guide->type == kGuide) {
    const int32_t index = FindRecordIndex(guide, false);
    // A note's slot holds the guide's index from FindRecordIndex, with a negative result stored as
    // 0. PlayStep and CheckSequence use it as an index into records.
    note->slot = index < 0 ? 0 : index;
  }
}

float HOMMinigameMusicNotes::GuideDistance(const SequenceRecord* note,
                                           const SequenceRecord* guide) const {
  // Both records must have items; callers check this before calling.
  const Vec2 np = note->item->GetPosition(true);
  const Vec2 ns = note->item->GetSize();
  const Vec2 gp = guide->item->GetPosition(true);
  const Vec2 gs = guide->item->GetSize();
  if (vertical) return std::fabs((np.x + ns.x * 0.5f) - (gp.x + gs.x * 0.5f));
  if (!alignBottom) return std::fabs((np.y + ns.y * 0.5f) - (gp.y + gs.y * 0.5f));
  // alignBottom changes the measure only on a horizontal staff; a vertical staff always compares
  // centres.
  return std::fabs((np.y + ns.y) - (gp.y + gs.y));
}

void HOMMinigameMusicNotes::SnapToNearestGuide(SequenceRecord* record) {
  if (!record || record->type != kNode || !record->item) return;
  SequenceRecord* best = nullptr;
  float bestDistance = 0.0f;
  for (SequenceRecord* guide : records) {
    if (guide->type != kGuide || !guide->active || !guide->item) continue;
    const float d = GuideDistance(record, guide);
    // The strict < keeps the first guide found on equal distances.
    if (!best || d < bestDistance) {
      best = guide;
      bestDistance = d;
    }
  }
  if (!best) {
    VLOG(MSG_WARNING, "No guides to align node to!!");
    return;
  }
  AlignNode(record, best, true);
  // PlayStep treats the returned index as a position in order and does nothing if it is negative.
  // A drag therefore sounds one note without starting playback.
  PlayStep(FindRecordIndex(record, true));
}

void HOMMinigameMusicNotes::PlayStep(int32_t step) {
  if (!melody || step < 0 || step >= static_cast<int32_t>(melody->Sequence.size()) ||
      step >= static_cast<int32_t>(order.size())) {
    return;
  }
  SequenceRecord* note = order[static_cast<size_t>(step)];
  if (note->slot < 0 || note->slot >= static_cast<int32_t>(records.size())) return;
  SequenceRecord* target = records[static_cast<size_t>(note->slot)];
  const std::string entryName = target->entry ? target->entry->Item : std::string();
  if (target->type == kGuide) {
    if (!target->data.empty()) {
      HOMAudioManager::Instance().PlaySfx(target->data, 1.0f);
    } else {
      VLOG(MSG_WARNING, "Could not play sound because guide " << entryName
                                                              << " has empty data!!");
    }
    const float time = melody->Sequence[static_cast<size_t>(step)].Time;
    // Setting remaining lets Update count this step's duration down. A target that is not a guide
    // starts no timer.
    stepTimer.duration = time;
    stepTimer.remaining = time;
  } else {
    VLOG(MSG_WARNING, "Could not play sound because item " << entryName << " is not a guide!!");
  }
}

bool HOMMinigameMusicNotes::CheckSequence() {
  if (!melody) return false;
  // The answer is right only when the lengths match and each note at position i lies on the guide
  // whose item name equals step i's Guide, with an exact, case-sensitive compare.
  bool right = order.size() == melody->Sequence.size();
  for (size_t i = 0; right && i < order.size(); ++i) {
    const int32_t slot = order[i]->slot;
    if (slot < 0 || slot >= static_cast<int32_t>(records.size())) {
      right = false;
      break;
    }
    const SequenceRecord* guide = records[static_cast<size_t>(slot)];
    right = guide->type == kGuide && guide->entry && guide->entry->Item == melody->Sequence[i].Guide;
  }
  // Playback starts whether the answer is right or wrong, so the player hears the melody they
  // built.
  playbackStep = 0;
  PlayStep(0);
  UpdateNodeStates();
  return right;
}

void HOMMinigameMusicNotes::SetPlaybackLock(bool on) {
  // The early return keeps each push matched by exactly one pop.
  if (playbackLock == on) return;
  playbackLock = on;
  HOMCursorManager& cursors = HOMCursorManager::Instance();
  if (on) {
    cursors.PushBusy(3);
    cursors.PushBusy(6);
  } else {
    cursors.PopBusy(3);
    cursors.PopBusy(6);
  }
  HOMAudioManager::Instance().FadeMusic(on);
}

void HOMMinigameMusicNotes::Update(float dt) {
  HOMMinigameSequencer::Update(dt);
  // The timer runs only while remaining is non-negative. With a 3-step melody, playbackStep goes
  // 0, 1, 2 as each step's timer expires, and after step 2 it becomes 3, which is at least 3, so
  // it resets to -1.
  if (melody && stepTimer.remaining >= 0.0f) {
    stepTimer.Advance(dt);
    if (stepTimer.remaining < 0.0f) {
      // A timer started by a drag snap leaves playbackStep at -1, so its expiry only refreshes the
      // pictures.
      if (playbackStep >= 0) {
        ++playbackStep;
        if (playbackStep >= static_cast<int32_t>(melody->Sequence.size()) ||
            playbackStep >= static_cast<int32_t>(order.size())) {
          playbackStep = -1;
        } else {
          PlayStep(playbackStep);
        }
      }
      UpdateNodeStates();
    }
  }
  // The lock follows playbackStep every frame, so it is released in the same Update that ends
  // playback.
  if (playbackLock && playbackStep < 0) {
    SetPlaybackLock(false);
  } else if (!playbackLock && playbackStep >= 0) {
    SetPlaybackLock(true);
  }
}

std::string HOMMinigameMusicNotes::NodeState(const SequenceRecord* node, bool* highlight) const {
  *highlight = false;
  // Only the note sounding in the current playback step gets a state. Every other note gets an
  // empty one and no highlight.
  if (!melody || playbackStep < 0 || playbackStep >= static_cast<int32_t>(order.size()) ||
      order[static_cast<size_t>(playbackStep)] != node) {
    return std::string();
  }
  *highlight = true;
  if (playbackStep >= static_cast<int32_t>(melody->Sequence.size())) return std::string();
  if (node->slot < 0 || node->slot >= static_cast<int32_t>(records.size())) return std::string();
  const SequenceRecord* current = records[static_cast<size_t>(node->slot)];
  const SequenceRecord* expected =
      FindRecordByItemName(melody->Sequence[static_cast<size_t>(playbackStep)].Guide);
  if (!expected) return std::string();
  if (current == expected) return "correct";
  // Ranks come from RankGuides. With proximity 2, an expected rank of 3 and a current rank of 4
  // differ by 1, which is "close"; rank 5 is "wrong".
  if (std::abs(expected->slot - current->slot) < correctProximity) return "close";
  return "wrong";
}

void HOMMinigameMusicNotes::UpdateNodeStates() {
  if (!melody) return;
  for (SequenceRecord* record : records) {
    if (record->type != kNode || !record->item || !record->entry) continue;
    // A node is skipped only when it is both inactive and hidden.
    if (!record->active && !record->item->IsShown()) continue;
    bool highlight = false;
    const std::string state = NodeState(record, &highlight);
    const num::StringSet& images = record->entry->ImageSet;
    if (!images.Empty() || !images.GetDefault().empty()) {
      record->item->SetGlow(false, false, true, std::string());
      // A note that is not sounding (empty state) goes back to the set's plain picture.
      const std::string image = images.Get(state, state.empty());
      // The compare ignores case, so the image is not reset when only the case differs.
      if (!image.empty() && !util::EqualsNoCase(image, record->item->GetCustomData())) {
        record->item->SetCustomData(image);
      }
    } else {
      // A note without pictures shows its state through the glow instead.
      record->item->SetGlow(highlight, false, true, state);
    }
  }
}

int32_t HOMMinigameMusicNotes::Hint(int32_t) {
  if (!melody) return kHintNone;
  // While busy the click is swallowed, so no hint is spent during playback.
  if (IsBusy()) return kClickSwallowed;
  std::vector<std::pair<SequenceRecord*, SequenceRecord*>> pairs;
  for (size_t i = 0; i < order.size() && i < melody->Sequence.size(); ++i) {
    SequenceRecord* note = order[i];
    SequenceRecord* expected = FindRecordByItemName(melody->Sequence[i].Guide);
    if (!expected) continue;
    // A note counts as misplaced when its slot differs from the expected guide's index. AlignNode
    // stores the same index, so the note drops out of this list after the hint.
    if (FindRecordIndex(expected, false) == note->slot) continue;
    pairs.emplace_back(note, expected);
  }
  if (pairs.empty()) return kHintNone;
  // One misplaced note is picked at random, highlighted and moved onto its guide.
  const auto& pick = pairs[static_cast<size_t>(std::rand()) % pairs.size()];
  if (room && pick.first->item) room->ShowHintFXList({pick.first->item});
  AlignNode(pick.first, pick.second, true);
  return kHintGiven;
}

void HOMMinigameMusicNotes::AutoSolve() {
  HOMMinigameSequencer::AutoSolve();
  // Notes are placed only when the base left roundComplete set, no end delay is running and a
  // melody exists.
  if (IsEndDelayRunning() || !roundComplete || !melody) return;
  for (size_t i = 0; i < order.size() && i < melody->Sequence.size(); ++i) {
    SequenceRecord* expected = FindRecordByItemName(melody->Sequence[i].Guide);
    if (expected && FindRecordIndex(expected, false) != order[i]->slot) {
      AlignNode(order[i], expected, true);
    }
  }
}

}  // namespace hom
