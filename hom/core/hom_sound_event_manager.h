// Turns game events into sounds: items, rooms, minigames and effects report events, the
// manager looks them up in the sound-event table and plays the chosen variant through the
// audio manager as a one-shot sound, a loop held by its owners, a sting, a music track or a
// music set. Objects without a sound of their own fall back to their groups and then to a
// generic sound of the event. It also fades room ambience and the music.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/named_set.h"
#include "hom/core/hom_records.h"

namespace hom {

class HOMSoundBank;

enum SoundEventKind : int32_t {
  kSoundKindItem = 0,
  kSoundKindGroup = 1,
  kSoundKindRoom = 2,
  kSoundKindMinigame = 3,
  kSoundKindGameType = 4,
  kSoundKindEffect = 5,
  kSoundKindEvent = 6,
};

enum SoundEvent : int32_t {
  kEventOnPickup = 0,
  kEventOnUse = 1,
  kEventOnInventory = 2,
  kEventOnDrop = 3,
  kEventOnShow = 4,
  kEventOnHide = 5,
  kEventOnHint = 6,
  kEventOnHover = 7,
  kEventOnActivate = 8,
  kEventOnDeactivate = 9,
  kEventOnEndRound = 10,
  kEventOnCorrect = 11,
  kEventOnWrong = 12,
  kEventOnEnter = 13,
  kEventActiveLoop = 14,
  kSoundEventCount = 15,
};

enum SoundType : int32_t {
  kSoundInstant = 0,
  kSoundLoop = 1,
  kSoundSting = 2,
  kSoundMusic = 3,
  kSoundSet = 4,
};

// Results of the firing operations.
enum SoundFireResult : int32_t {
  kFireNothing = 0,  // nothing happened
  kFireUnbound = 1,  // nothing is bound to the event: the caller may fall back
  kFireNoSound = 2,  // a record exists but gives no sound
  kFirePlayed = 3,   // a sound played or a loop owner was added
};

// The sound-event table (infos/sounds.lua) as the manager reads it.
class SoundEventTable {
 public:
  struct Choice {
    std::string sound;  // empty when no variant of the event holds
    int32_t type = kSoundInstant;
  };

  virtual ~SoundEventTable() = default;
  // False when there is no record of that name and kind; otherwise the chosen variant of
  // the event (the last whose keyword condition holds).
  virtual bool Choose(const std::string& name, int32_t kind, int32_t event, Choice* out) = 0;
  // On when the table holds at least one record of kind group.
  virtual bool HasGroupRecords() const = 0;
};

// The content's sound-event table (HOMContent); none without content.
SoundEventTable* GetSoundEventTable();

class HOMAudioManager {
 public:
  struct ActiveLoop {
    std::string name;
    std::vector<const void*> owners;
  };
  enum AmbientState : int32_t { kFadingIn = 0, kFadingOut = 1, kSteady = 2 };
  struct AmbientLoop {
    std::string name;
    uint32_t hash = 0;
    math::Counter fade;
    int32_t state = kFadingIn;
  };

  static constexpr float kDefaultMusicFade = 1.0f;
  static constexpr float kResetAmbientFade = 2.0f;

  static HOMAudioManager& Instance();
  // Back to the state of first use. For tests.
  static void ResetInstance();

  HOMAudioManager();
  HOMAudioManager(const HOMAudioManager&) = delete;
  HOMAudioManager& operator=(const HOMAudioManager&) = delete;

  // Makes the bank through the options object and hands it to the audio manager; none
  // when no bank is made.
  HOMAudioManager* Init(const std::string& soundMapFile, bool genericSounds);
  void Update(float dt);

  int32_t FireEvent(const std::string& name, int32_t kind, int32_t event, const void* owner);
  int32_t FireItemEvent(const SoundItemView* item, int32_t event);
  int32_t FireItemInfoEvent(const ItemRecordView* record, int32_t event);
  int32_t FireRoomEvent(const SoundRoomView* room, int32_t event);
  int32_t FireMinigameEvent(const SoundMinigameView* minigame, int32_t event);
  int32_t FireEffectEvent(const void* effect, const std::string& effectName, int32_t event);
  int32_t FireGenericEvent(int32_t kind, int32_t event);
  int32_t FireNamedEvent(const std::string& name, int32_t event);

  void PlaySfx(const std::string& name, float volume);
  void PlaySet(const std::string& name, bool force);
  void PlayMusic(const std::string& music, const std::string& sting);
  void FadeMusic(bool down);
  // The length of a music fade in seconds; 0 ends a fade at its first update.
  void SetMusicFadeTime(float seconds) { musicFade_.duration = seconds; }

  void AddAmbientLoop(const std::string& name, float fade);
  void StopAmbientLoop(const std::string& name, float fade);
  bool IsAmbientLoop(const std::string& name) const;

  void StartActiveLoop(const std::string& name, const void* owner);
  void StopActiveLoop(const std::string& name, const void* owner);
  void AddLoopOwner(const std::string& name, const void* owner);
  void RemoveLoopOwner(const std::string& name, const void* owner);
  void ReleaseOwnerLoops(const void* owner, bool stop);
  void ReleaseRoomLoops(const SoundRoomView* room);

  void Reset(bool fadeAmbience);

  HOMSoundBank* GetSoundBank() const { return bank_; }
  bool UsesGenericSounds() const { return generic_; }
  const void* GetLastHoverOwner() const { return lastHover_; }
  const ActiveLoop* FindActiveLoop(const std::string& name) const {
    return activeLoops_.Find(name);
  }
  size_t GetActiveLoopCount() const { return activeLoops_.Size(); }
  const std::vector<std::unique_ptr<AmbientLoop>>& GetAmbientLoops() const { return ambient_; }
  const math::Counter& GetMusicFade() const { return musicFade_; }
  int32_t GetMusicFadeTarget() const { return fadeTarget_; }

 private:
  void PlayChosen(const SoundEventTable::Choice& choice, const void* owner);
  void UpdateAmbientLoops(float dt);
  AmbientLoop* FindAmbient(uint32_t hash) const;

  HOMSoundBank* bank_ = nullptr;
  const void* lastHover_ = nullptr;
  bool generic_ = false;
  num::NamedSet<ActiveLoop*> activeLoops_{true};
  std::vector<std::unique_ptr<AmbientLoop>> ambient_;
  math::Counter musicFade_{kDefaultMusicFade, -1.0f};
  int32_t fadeStart_ = 0;
  int32_t fadeTarget_ = 0;
  int32_t lastSet_ = 0;
  int32_t savedVolume_ = 0;
};

}  // namespace hom
