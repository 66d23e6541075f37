// The sound table (infos/sounds.lua): per target (item, group, room, minigame, minigame type,
// effect or named event) the sound variants of each event, chosen by keyword conditions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data.h"

namespace hom {

enum SoundTargetKind : int32_t {
  kSoundTargetItem = 0,
  kSoundTargetGroup = 1,
  kSoundTargetRoom = 2,
  kSoundTargetMinigame = 3,
  kSoundTargetGameType = 4,
  kSoundTargetEffect = 5,
  kSoundTargetEvent = 6,
  kSoundTargetCount = 7
};

enum SoundEventId : int32_t {
  kSoundOnPickup = 0,
  kSoundOnUse = 1,
  kSoundOnInventory = 2,
  kSoundOnDrop = 3,
  kSoundOnShow = 4,
  kSoundOnHide = 5,
  kSoundOnHint = 6,
  kSoundOnHover = 7,
  kSoundOnActivate = 8,
  kSoundOnDeactivate = 9,
  kSoundOnEndRound = 10,
  kSoundOnCorrect = 11,
  kSoundOnWrong = 12,
  kSoundOnEnter = 13,
  kSoundActiveLoop = 14,
  kSoundEventCount = 15
};

enum SoundPlayType : int32_t {
  kSoundInstant = 0,
  kSoundLoop = 1,
  kSoundSting = 2,
  kSoundMusic = 3,
  kSoundSet = 4
};

// The kind's name; "item" for a number outside the kinds.
const char* SoundTargetName(int32_t kind);
// The first kind whose name matches (letter case aside), else the item kind.
int32_t ParseSoundTarget(const std::string& text);
// The event's key name; "invalid" for a number outside the events.
const char* SoundEventName(int32_t event);
// "instant", "loop", "sting", "music", "set" (letter case aside); any other text is instant.
int32_t ParseSoundType(const std::string& text);

struct SoundVariant {
  std::string SoundName;
  std::string Condition;  // empty, or keywords that must all be set
  int32_t SoundType = kSoundInstant;
};

struct SoundEvent {
  std::vector<SoundVariant> Variants;
  int32_t DefaultVariant = -1;

  // The sound of the last conditional variant whose keywords all hold, else of the default;
  // empty (type instant) when neither applies. The type goes to *type when given.
  std::string ChooseVariant(int32_t* type = nullptr) const;
};

struct SoundInfo {
  std::string Name;
  int32_t Kind = kSoundTargetItem;
  SoundEvent Events[kSoundEventCount];

  // The slot of an event number; none for a number outside the events, so that no caller
  // reads past the slots.
  const SoundEvent* GetEvent(int32_t event) const;
  // ChooseVariant of the event's slot; empty for a number outside the events.
  std::string ChooseVariant(int32_t event, int32_t* type = nullptr) const;
};

class SoundData : public HOMDataTable<SoundInfo> {
 public:
  static constexpr const char* kFile = "infos/sounds.lua";
  static constexpr const char* kTable = "Sounds";
  // A numbered record makes at most this many records; a larger range is refused.
  static constexpr int64_t kMaxExpansion = 4096;
  static SoundData& Instance();
  SoundData();

  // The record of a target name and kind (key: name, "_", kind name).
  SoundInfo* FindSound(const std::string& name, int32_t kind) const;
  // Stores the record under its key; false (the record dropped) when the key is taken.
  bool AddRecord(std::unique_ptr<SoundInfo> record);
  bool HasGroupSounds() const { return hasGroupSounds_; }

 protected:
  void ClearExtra() override { hasGroupSounds_ = false; }
  void ReadRecord(const LuaPlus::LuaObject& entry) override;

 private:
  bool hasGroupSounds_ = false;
};

}  // namespace hom
