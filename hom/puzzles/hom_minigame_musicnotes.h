// The melody puzzle: notes dragged onto the lines of a staff, each line with its sound; a
// play button plays the notes in item-list order and judges the melody against the round's
// entry of "infos/musicnotes.lua".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/counter.h"
#include "hom/puzzles/hom_minigame_sequencer.h"
#include "script/state_holder.h"

namespace LuaPlus {
class LuaState;
}

namespace hom {

struct MusicNotesStep {
  std::string Guide;
  float Time = 0.1f;
};

struct MusicNotesEntry {
  std::string Name;
  std::vector<MusicNotesStep> Sequence;
};

// The melodies by the folded-case hash of their names.
class MusicNotesData : public script::StateHolder {
 public:
  static constexpr const char* kFile = "infos/musicnotes.lua";
  static constexpr const char* kTable = "MusicNotes";

  // Read once, at the first use.
  static MusicNotesData& Instance();
  MusicNotesData();

  void Reload();
  void LoadFromState(LuaPlus::LuaState* state);
  void Clear() { entries.clear(); }
  const MusicNotesEntry* Find(const std::string& name) const;

  std::map<uint32_t, MusicNotesEntry> entries;
};

struct MusicNotesRound {
  std::string melody;
  int32_t roundMin = -1;
  int32_t roundMax = -1;
};

class HOMMinigameMusicNotes : public HOMMinigameSequencer {
 public:
  explicit HOMMinigameMusicNotes(HOMRoom* room);
  ~HOMMinigameMusicNotes() override;

  void LoadParams() override;
  void Update(float dt) override;
  void AutoSolve() override;
  int32_t Hint(int32_t value) override;
  bool IsBusy() override;
  void StartRound(int32_t round) override;
  bool CheckSequence() override;
  bool CanSolve() override;
  bool AllowRepeats() override { return false; }
  bool HandleEntry(const ItemListEntry* entry, const std::string& typeName,
                   const std::string& extra) override;
  bool CanFinishRound() override { return playbackStep == -1; }
  // The press goes on to the room, whose item state drags the note.
  int32_t OnNodeClick(SequenceRecord*) override { return kClickNotTaken; }
  void AddRecord(SequenceRecord* record) override;

  virtual void ScatterNodes();
  virtual void UpdateNodeStates();
  virtual void RankGuides();
  virtual void SnapToNearestGuide(SequenceRecord* record);

  void AlignNode(SequenceRecord* note, SequenceRecord* guide, bool notify);
  void PlayStep(int32_t step);
  float GuideDistance(const SequenceRecord* note, const SequenceRecord* guide) const;
  // The state a node shows now: "", "correct", "close" or "wrong".
  std::string NodeState(const SequenceRecord* node, bool* highlight) const;

  std::vector<MusicNotesRound> rounds;
  const MusicNotesEntry* melody = nullptr;
  math::Counter stepTimer{0.0f, 0.0f};
  int32_t playbackStep = -1;
  int32_t correctProximity = 2;
  bool vertical = false;
  bool alignBottom = false;
  bool playbackLock = false;

 private:
  static void OnDragEnded(HOMItem* item, void* self);
  void SetPlaybackLock(bool on);
};

HOMMinigameBase* CreateMusicNotesMinigame(HOMRoom* room);

}  // namespace hom
