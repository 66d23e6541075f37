/*
 * Turns named game events into audio through one lazily created manager. Each Fire* method tries
 * the object's own name, then its groups or game type, and then a generic event, stopping at the
 * first result that is not kFireUnbound. FireEvent asks the sound-event table for a variant and
 * hands it to PlayChosen, which plays a sound, sting, track or set, or adds the owner to a shared
 * loop kept in activeLoops_. Update must run every frame: it advances the ambient-loop fades and
 * the music-volume fade. The music fade gives way when the volume no longer matches lastSet_.
 */
#include "hom/core/hom_sound_event_manager.h"

#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "audio/audio_manager.h"
#include "core/hash.h"
#include "core/log.h"
#include "hom/core/hom_content.h"
#include "hom/core/hom_sound_bank.h"
#include "hom/core/hom_sys_opt.h"

namespace hom {

namespace {

// A function-local static, so the manager is built on first use and can be dropped by
// ResetInstance.
std::unique_ptr<HOMAudioManager>& AudioManagerSlot() {
  static std::unique_ptr<HOMAudioManager> manager;
  return manager;
}

// A fade of no length has ended; otherwise 1 - remaining / duration within 0..1.
bool SoundFadeEnded(const math::Counter& fade) {
  return fade.remaining < 0.0f || fade.duration <= 0.0f;
}

float SoundFadeProgress(const math::Counter& fade) {
  // Called only after SoundFadeEnded is false, so the duration is above zero. Example: duration 2
  // and remaining 0.5 give 0.75.
  return std::clamp(1.0f - fade.remaining / fade.duration, 0.0f, 1.0f);
}

const char* GenericSoundName(int32_t kind, int32_t event) {
  switch (kind) {
    case kSoundKindItem:
    case kSoundKindGroup:
      switch (event) {
        case kEventOnPickup:
          return "GENERIC_ITEM_PICKUP";
        case kEventOnUse:
          return "GENERIC_ITEM_USE";
        case kEventOnInventory:
          return "GENERIC_ITEM_INVENTORY";
        case kEventOnDrop:
          return "GENERIC_ITEM_DROP";
        case kEventOnHint:
          return "GENERIC_ITEM_HINT";
        case kEventOnCorrect:
          return "GENERIC_ITEM_CORRECT";
        case kEventOnWrong:
          return "GENERIC_ITEM_WRONG";
        default:
          return nullptr;
      }
    case kSoundKindRoom:
      switch (event) {
        case kEventOnActivate:
          return "GENERIC_ROOM_ACTIVATE";
        case kEventOnDeactivate:
          return "GENERIC_ROOM_DEACTIVATE";
        case kEventOnEnter:
          return "GENERIC_ROOM_ENTER";
        default:
          return nullptr;
      }
    case kSoundKindMinigame:
    case kSoundKindGameType:
      switch (event) {
        case kEventOnActivate:
          return "GENERIC_MINIGAME_ACTIVATE";
        case kEventOnDeactivate:
          return "GENERIC_MINIGAME_DEACTIVATE";
        case kEventOnCorrect:
          return "GENERIC_MINIGAME_COMPLETE";
        default:
          return nullptr;
      }
    default:
      return nullptr;
  }
}

}  // namespace

SoundEventTable* GetSoundEventTable() {
  HOMContent* content = HOMContent::Get();
  // Without content there is no table, and FireEvent then reports kFireUnbound.
  return content ? content->GetSoundEventTable() : nullptr;
}

HOMAudioManager& HOMAudioManager::Instance() {
  auto& slot = AudioManagerSlot();
  // After ResetInstance, the next call builds a fresh manager with empty loops and no bank.
  if (!slot) slot = std::make_unique<HOMAudioManager>();
  return *slot;
}

void HOMAudioManager::ResetInstance() {
  AudioManagerSlot().reset();
}

HOMAudioManager::HOMAudioManager() = default;

HOMAudioManager* HOMAudioManager::Init(const std::string& soundMapFile, bool genericSounds) {
  HOMSysOpt* options = HOMSysOpt::Instance();
  HOMSoundBank* bank = options ? options->CreateSoundBank(soundMapFile) : nullptr;
  if (!bank) return nullptr;
  // The audio manager gets its generic flag from the options, while generic_ below comes from the
  // argument and gates FireGenericEvent.
  audio::AudioManager::Instance().Init(bank, true, options->UseGenericSounds());
  bank_ = bank;
  generic_ = genericSounds;
  return this;
}

void HOMAudioManager::Update(float dt) {
  UpdateAmbientLoops(dt);
  // A negative remaining marks that no music fade is running.
  if (musicFade_.remaining < 0.0f) return;
  audio::Audio& back = audio::Audio::Instance();
  // Somebody else set the volume (the player's slider): the fade gives way.
  if (static_cast<int32_t>(back.GetMusicVolume()) != lastSet_) {
    musicFade_.remaining = -1.0f;
    return;
  }
  musicFade_.Advance(dt);
  if (SoundFadeEnded(musicFade_)) {
    musicFade_.remaining = -1.0f;
    lastSet_ = fadeTarget_;
    back.SetMusicVolume(fadeTarget_);
    return;
  }
  const float t = SoundFadeProgress(musicFade_);
  // Example: from 80 toward 0 at progress 0.25, the volume set is 60.
  lastSet_ = static_cast<int32_t>(static_cast<float>(fadeStart_) +
                                  t * static_cast<float>(fadeTarget_ - fadeStart_));
  back.SetMusicVolume(lastSet_);
}

int32_t HOMAudioManager::FireEvent(const std::string& name, int32_t kind, int32_t event,
                                   const void* owner) {
  if (name.empty()) return kFireNothing;
  // Events outside 0..kSoundEventCount-1 are reported as unbound, so callers go on to their
  // fallbacks.
  if (event < 0 || event >= kSoundEventCount) return kFireUnbound;
  if (event == kEventOnHover && owner) {
    // A hover sound plays once per object until another object is hovered.
    if (owner == lastHover_) return kFireNothing;
    lastHover_ = owner;
  }
  SoundEventTable* table = GetSoundEventTable();
  if (!table) {
    VLOG(MSG_ERROR, "not connected: the sound-event table (sound of " << name << ")");
    return kFireUnbound;
  }
  SoundEventTable::Choice choice;
  // With no record for this name and kind, callers may try groups or generic sounds.
  if (!table->Choose(name, kind, event, &choice)) return kFireUnbound;
  switch (event) {
    case kEventOnDrop:
    case kEventOnHide:
    case kEventOnDeactivate:
      // Ending events first drop the owner from this record's active-loop sound, so the loop
      // started by kEventActiveLoop stops with its object.
      if (owner) {
        SoundEventTable::Choice loop;
        if (table->Choose(name, kind, kEventActiveLoop, &loop) && !loop.sound.empty()) {
          RemoveLoopOwner(loop.sound, owner);
        }
      }
      if (choice.sound.empty()) {
        // Without a sound of its own, the event still lets go of every loop the owner holds,
        // without stopping their audio.
        ReleaseOwnerLoops(owner, false);
        return kFireNoSound;
      }
      PlayChosen(choice, owner);
      return kFirePlayed;
    case kEventActiveLoop:
      // A loop needs an owner to hold it; an ownerless activation plays nothing.
      if (!owner) return kFireNothing;
      if (choice.sound.empty()) return kFireNoSound;
      AddLoopOwner(choice.sound, owner);
      return kFirePlayed;
    default:
      if (choice.sound.empty()) return kFireNoSound;
      PlayChosen(choice, owner);
      return kFirePlayed;
  }
}

void HOMAudioManager::PlayChosen(const SoundEventTable::Choice& choice, const void* owner) {
  if (choice.sound.empty()) return;
  audio::AudioManager& manager = audio::AudioManager::Instance();
  switch (choice.type) {
    case kSoundLoop:
      // A loop chosen for an ordinary event is held by the owner; without an owner nothing plays.
      if (owner) AddLoopOwner(choice.sound, owner);
      break;
    case kSoundSting:
      manager.PlayMusic(choice.sound);
      break;
    case kSoundMusic:
      manager.SetMusicTrack(choice.sound, true);
      break;
    case kSoundSet:
      if (bank_) bank_->PlaySet(choice.sound, false);
      break;
    default:
      manager.PlaySound(choice.sound, false);
      break;
  }
}

int32_t HOMAudioManager::FireItemEvent(const SoundItemView* item, int32_t event) {
  if (!item) return kFireNothing;
  int32_t result = FireEvent(item->GetName(), kSoundKindItem, event, item);
  if (result != kFireUnbound) return result;
  SoundEventTable* table = GetSoundEventTable();
  // Groups are tried only when the table has group records at all; the first group bound to the
  // event wins.
  if (item->GetGroupCount() > 0 && table && table->HasGroupRecords()) {
    for (int i = 0; i < item->GetGroupCount(); ++i) {
      result = FireEvent(item->GetGroupName(i), kSoundKindGroup, event, item);
      if (result != kFireUnbound) return result;
    }
  }
  const ItemRecordView* record = item->GetItemRecord();
  // An item whose record turns off generic sounds ends here as unbound.
  if (record && record->DisablesGenericSound()) return kFireUnbound;
  return FireGenericEvent(kSoundKindItem, event);
}

int32_t HOMAudioManager::FireItemInfoEvent(const ItemRecordView* record, int32_t event) {
  if (!record) return kFireNothing;
  int32_t result = FireEvent(record->GetName(), kSoundKindItem, event, record);
  if (result != kFireUnbound) return result;
  // Unlike FireItemEvent, groups are tried even when the table has no group records.
  for (int i = 0; i < record->GetGroupCount(); ++i) {
    result = FireEvent(record->GetGroupName(i), kSoundKindGroup, event, record);
    if (result != kFireUnbound) return result;
  }
  if (record->DisablesGenericSound()) return kFireUnbound;
  return FireGenericEvent(kSoundKindItem, event);
}

int32_t HOMAudioManager::FireRoomEvent(const SoundRoomView* room, int32_t event) {
  if (!room || !room->HasRoomRecord()) return kFireNothing;
  const int32_t result = FireEvent(room->GetRecordName(), kSoundKindRoom, event, room);
  if (result != kFireUnbound) return result;
  if (room->DisablesGenericSound()) return kFireUnbound;
  return FireGenericEvent(kSoundKindRoom, event);
}

int32_t HOMAudioManager::FireMinigameEvent(const SoundMinigameView* minigame, int32_t event) {
  if (!minigame || !minigame->HasData()) return kFireNothing;
  int32_t result = FireEvent(minigame->GetDataName(), kSoundKindMinigame, event, minigame);
  if (result != kFireUnbound) return result;
  // The game type is the minigame's second lookup before the generic sound.
  result = FireEvent(minigame->GetGameType(), kSoundKindGameType, event, minigame);
  if (result != kFireUnbound) return result;
  if (minigame->DisablesGenericSound()) return kFireUnbound;
  return FireGenericEvent(kSoundKindMinigame, event);
}

int32_t HOMAudioManager::FireEffectEvent(const void* effect, const std::string& effectName,
                                         int32_t event) {
  const int32_t result = FireEvent(effectName, kSoundKindEffect, event, effect);
  if (result != kFireUnbound) return result;
  // FireGenericEvent returns kFireNothing for the effect kind, so an unbound effect ends there.
  return FireGenericEvent(kSoundKindEffect, event);
}

int32_t HOMAudioManager::FireGenericEvent(int32_t kind, int32_t event) {
  // The kind bound limits generic sounds to items, groups, rooms, minigames and game types.
  if (!generic_ || kind < 0 || kind > kSoundKindGameType) return kFireNothing;
  const char* name = GenericSoundName(kind, event);
  if (!name) return kFireUnbound;
  // The generic record is always fired as an activation of an event-kind record. Example: an item
  // drop fires GENERIC_ITEM_DROP with kEventOnActivate.
  return FireNamedEvent(name, kEventOnActivate);
}

int32_t HOMAudioManager::FireNamedEvent(const std::string& name, int32_t event) {
  if (name.empty()) return kFireNothing;
  return FireEvent(name, kSoundKindEvent, event, nullptr);
}

void HOMAudioManager::PlaySfx(const std::string& name, float volume) {
  audio::AudioManager& manager = audio::AudioManager::Instance();
  // Volumes within 0.000005 of 1 use the plain call.
  if (std::fabs(volume - 1.0f) <= 0.000005f) {
    manager.PlaySound(name, false);
  } else {
    manager.PlaySoundVolume(name, volume, false);
  }
}

void HOMAudioManager::PlaySet(const std::string& name, bool force) {
  if (bank_) bank_->PlaySet(name, force);
}

void HOMAudioManager::PlayMusic(const std::string& music, const std::string& sting) {
  if (bank_) bank_->PlayMusic(music, sting);
}

void HOMAudioManager::FadeMusic(bool down) {
  audio::Audio& back = audio::Audio::Instance();
  const int32_t volume = static_cast<int32_t>(back.GetMusicVolume());
  // No fade is running: going down stores the volume to come back to, and going up needs a stored
  // volume of at least 1.
  if (musicFade_.remaining < 0.0f) {
    if (down) {
      // A zero volume replaces the stored one only when that is below 1, so fading down twice
      // keeps the first volume.
      if (volume > 0 || savedVolume_ < 1) savedVolume_ = volume;
      fadeTarget_ = 0;
    } else {
      if (savedVolume_ < 1) return;
      fadeTarget_ = savedVolume_;
    }
  } else if (down) {
    // A fade that is already going down, or up to a target below 1, is left alone.
    if (fadeTarget_ < 1) return;
    fadeTarget_ = 0;
  } else {
    // A fade that is already rising is left alone; a falling one is turned back toward the stored
    // volume.
    if (fadeStart_ < fadeTarget_) return;
    fadeTarget_ = savedVolume_;
  }
  // The fade restarts from the current volume, and lastSet_ matches it so the next Update does not
  // take it for a change made elsewhere.
  fadeStart_ = volume;
  lastSet_ = volume;
  musicFade_.remaining = musicFade_.duration;
  back.SetMusicVolume(volume);
}

HOMAudioManager::AmbientLoop* HOMAudioManager::FindAmbient(uint32_t hash) const {
  for (const auto& loop : ambient_) {
    // A linear search by hash; the list holds only the loops that are fading or playing.
    if (loop->hash == hash) return loop.get();
  }
  return nullptr;
}

bool HOMAudioManager::IsAmbientLoop(const std::string& name) const {
  return !name.empty() && FindAmbient(HashName(name, true)) != nullptr;
}

void HOMAudioManager::AddAmbientLoop(const std::string& name, float fade) {
  // A name that is already ambient is not started twice, even while it fades out.
  if (name.empty() || IsAmbientLoop(name)) return;
  auto loop = std::make_unique<AmbientLoop>();
  loop->name = name;
  loop->hash = HashName(name, true);
  // The counter starts full, so progress and volume begin at 0.
  loop->fade = math::Counter(fade, fade);
  loop->state = kFadingIn;
  ambient_.push_back(std::move(loop));
  audio::AudioManager& manager = audio::AudioManager::Instance();
  manager.StartLoop(name);
  // The loop starts almost silent, and Update raises it along the fade.
  manager.SetLoopVolume(name, 0.01f);
}

void HOMAudioManager::StopAmbientLoop(const std::string& name, float fade) {
  const uint32_t hash = name.empty() ? 0 : HashName(name, true);
  for (const auto& loop : ambient_) {
    // An empty name matches every ambient loop, as Reset uses it.
    if (!name.empty() && loop->hash != hash) continue;
    math::Counter& counter = loop->fade;
    if (loop->state == kSteady) {
      loop->state = kFadingOut;
      // A steady loop fades out over the full new length.
      counter.duration = fade;
      counter.remaining = fade;
      continue;
    }
    if (loop->state == kFadingIn) {
      loop->state = kFadingOut;
      // Turning a fade-in around keeps the volume continuous. Example: duration 2 and remaining
      // 0.5 (volume 0.75) become remaining 1.5, so fade-out progress 0.25 gives volume 0.75.
      counter.remaining = counter.duration - counter.remaining;
    }
    // A fade already under way is only shortened, never lengthened.
    if (fade < counter.duration) {
      counter.duration = fade;
      counter.remaining = std::min(fade, counter.remaining);
    }
  }
}

void HOMAudioManager::UpdateAmbientLoops(float dt) {
  audio::AudioManager& manager = audio::AudioManager::Instance();
  // The loop runs backward so erasing a finished loop does not skip the next one.
  for (size_t i = ambient_.size(); i-- > 0;) {
    AmbientLoop& loop = *ambient_[i];
    if (loop.state == kSteady) continue;
    loop.fade.Advance(dt);
    if (SoundFadeEnded(loop.fade)) {
      if (loop.state == kFadingIn) {
        loop.state = kSteady;
        manager.SetLoopVolume(loop.name, 1.0f);
      } else {
        manager.StopLoop(loop.name, false);
        // A finished fade-out stops the loop and drops its entry, so the name can be added again.
        ambient_.erase(ambient_.begin() + static_cast<long>(i));
      }
      continue;
    }
    const float t = SoundFadeProgress(loop.fade);
    // A fade-out falls from 1 to 0 as its progress rises.
    manager.SetLoopVolume(loop.name, loop.state == kFadingIn ? t : 1.0f - t);
  }
}

void HOMAudioManager::AddLoopOwner(const std::string& name, const void* owner) {
  // A name in use as ambience cannot also be an owned loop.
  if (IsAmbientLoop(name)) {
    VLOG(MSG_WARNING, "Sound " << name
                               << " is being used as ambient loop; ignoring this "
                                  "EVENT_ACTIVELOOP event!!!");
    return;
  }
  ActiveLoop* loop = activeLoops_.Find(name);
  if (!loop) {
    auto made = std::make_unique<ActiveLoop>();
    made->name = name;
    loop = made.get();
    activeLoops_.Add(name, std::move(made));
  }
  // A repeated owner is ignored; each new owner makes its own StartLoop call.
  if (std::find(loop->owners.begin(), loop->owners.end(), owner) != loop->owners.end()) return;
  loop->owners.push_back(owner);
  audio::AudioManager::Instance().StartLoop(name);
}

void HOMAudioManager::RemoveLoopOwner(const std::string& name, const void* owner) {
  ActiveLoop* loop = activeLoops_.Find(name);
  if (!loop) return;
  auto it = std::find(loop->owners.begin(), loop->owners.end(), owner);
  if (it == loop->owners.end()) return;
  // Each owner removed makes one StopLoop call, matching the one StartLoop it made.
  audio::AudioManager::Instance().StopLoop(name, false);
  loop->owners.erase(it);
}

void HOMAudioManager::StartActiveLoop(const std::string& name, const void* owner) {
  if (!owner) {
    VLOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
    return;
  }
  AddLoopOwner(name, owner);
}

void HOMAudioManager::StopActiveLoop(const std::string& name, const void* owner) {
  if (!owner) {
    VLOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
    return;
  }
  RemoveLoopOwner(name, owner);
}

void HOMAudioManager::ReleaseOwnerLoops(const void* owner, bool stop) {
  std::vector<uint32_t> emptied;
  for (auto& entry : activeLoops_) {
    ActiveLoop* loop = entry.second.get();
    loop->owners.erase(std::remove(loop->owners.begin(), loop->owners.end(), owner),
                       loop->owners.end());
    if (!loop->owners.empty()) continue;
    if (stop) audio::AudioManager::Instance().StopLoop(loop->name, true);
    // Keys are collected and removed after the walk so the set does not change while it is being
    // iterated; loops that already had no owners are removed too.
    emptied.push_back(entry.first);
  }
  for (uint32_t key : emptied) activeLoops_.RemoveKey(key);
}

void HOMAudioManager::ReleaseRoomLoops(const SoundRoomView* room) {
  if (!room || activeLoops_.Size() == 0) return;
  ReleaseOwnerLoops(room, true);
  // The room's items are released only while any active loop remains.
  for (int i = 0; i < room->GetItemCount() && activeLoops_.Size() > 0; ++i) {
    ReleaseOwnerLoops(room->GetItem(i), true);
  }
}

void HOMAudioManager::Reset(bool fadeAmbience) {
  lastHover_ = nullptr;
  audio::AudioManager& manager = audio::AudioManager::Instance();
  // Every active loop is stopped and forgotten, whatever its owners; ambient loops only fade when
  // asked to.
  for (auto& entry : activeLoops_) manager.StopLoop(entry.second->name, true);
  activeLoops_.Clear();
  if (fadeAmbience) StopAmbientLoop("", kResetAmbientFade);
}

}  // namespace hom
