/*
 * Reads the sound bank from a Lua script and plays its names through the owning audio object. Load
 * gathers the records into subsets by name and can load every sample at once. Play picks a variant
 * at random, loads it on first use, then applies its bias and any random pitch. The mutex is held
 * only around generator draws.
 */
#include "audio/audio_set.h"

#include <algorithm>
#include <memory>

#include "audio/audio.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/random_gen.h"
#include "script/script_runtime.h"
#include "ui/ui_sprite.h"

namespace audio {

// When the script fails, the set stays empty, so every Play answers kNotInBank. Records that are
// not tables are skipped, and a record with no Name is filed under the empty name.
void AudioSet::Load(const std::string& path, bool preload) {
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load audio-set " << path << "!");
    LuaPlus::LuaState::Destroy(state);
    return;
  }
  LuaPlus::LuaObject bank = script::GetGlobal(state, "SoundBank");
  if (bank.IsTable()) {
    const int n = bank.GetTableCount();
    for (int i = 1; i <= n; ++i) {
      LuaPlus::LuaObject record = bank.RawGetByIndex(i);
      if (!record.IsTable()) continue;
      const std::string name = script::ReadString(record, "Name", "");
      AudioSubset::Entry entry;
      entry.file = script::ReadString(record, "Filename", "");
      // A bias of 2.0 becomes 1.0, and 0 becomes 0.1.
      entry.soundBias =
          std::clamp(script::ReadFloat(record, "SoundBias", 1.0f), kMinBias, kMaxBias);
      entry.pitchRand = script::ReadFloat(record, "PitchRand", 0.0f);
      entry.pitchRandMin = script::ReadFloat(record, "PitchRandMin", 0.0f);
      entry.pitchRandMax = script::ReadFloat(record, "PitchRandMax", 0.0f);

      AudioSubset* subset = Find(name);
      if (!subset) {
        auto made = std::make_unique<AudioSubset>(name);
        subset = made.get();
        Add(name, std::move(made));
      }
      // A failed preload leaves sampleId 0 without marking the entry broken, so Play tries the
      // file again. Its length is then 0.
      if (preload) {
        entry.sampleId = owner_.GetSample(entry.file, false);
        if (entry.sampleId == 0) VLOG(MSG_WARNING, "SFX: error loading sample " << entry.file);
        entry.length = owner_.GetSampleLength(entry.sampleId);
      }
      subset->entries.push_back(std::move(entry));
      ui::CallLoadingCallback();
    }
  }
  LuaPlus::LuaState::Destroy(state);

  // Only preloaded entries have a length, so without preload bytes is 0. Shifting by 10 gives
  // kilobytes.
  uint32_t count = 0;
  uint32_t bytes = 0;
  GetTotals(count, bytes);
  VLOG(MSG_WARNING, "Audio files " << count << "(" << (bytes >> 10) << "kb)");
}

uint32_t AudioSet::Play(const std::string& name) {
  AudioSubset* subset = Find(name);
  if (!subset || subset->entries.empty()) return kNotInBank;
  std::unique_lock<std::mutex> lock(randomLock_);
  // The lock is released before any load or play. The reference stays valid because entries are
  // only added during Load.
  AudioSubset::Entry& entry = subset->entries[random_.Next() % subset->entries.size()];
  lock.unlock();
  // A broken variant answers kNotInBank without touching its file. A failed first load marks the
  // entry, logs once, and falls through with id 0, which plays nothing and returns 0.
  if (entry.sampleId == 0) {
    if (entry.broken) return kNotInBank;
    entry.sampleId = owner_.GetSample(entry.file, false);
    if (entry.sampleId == 0) {
      entry.broken = true;
      // A file that is there but does not decode is not "not found".
      const bool present = vfs::FileSystem::Instance().Exists(entry.file);
      VLOG(MSG_WARNING, "SFX: error playing sample "
                            << subset->name
                            << (present ? ", couldn't read file " : ", couldn't find file ")
                            << entry.file);
    }
  }
  const uint32_t channel = owner_.PlaySampleById(entry.sampleId, entry.soundBias);
  if (channel == 0) return 0;
  // A min/max range takes precedence, and its draw is used as the factor itself. PitchRand 0.2
  // instead gives factors from 0.8 to 1.2.
  if (entry.pitchRandMax > entry.pitchRandMin) {
    std::unique_lock<std::mutex> pitchLock(randomLock_);
    const float pitch = random_.RangeFloat(entry.pitchRandMin, entry.pitchRandMax);
    pitchLock.unlock();
    owner_.SetPitch(channel, pitch);
  } else if (entry.pitchRand > 0.0f) {
    // A spread around the natural pitch: the bare draw would sit near 0 and play at the
    // device's lowest rate.
    std::unique_lock<std::mutex> pitchLock(randomLock_);
    const float draw = random_.RangeFloat(-entry.pitchRand, entry.pitchRand);
    pitchLock.unlock();
    owner_.SetPitch(channel, SpreadPitch(draw));
  }
  return channel;
}

void AudioSet::GetTotals(uint32_t& count, uint32_t& bytes) const {
  count = 0;
  bytes = 0;
  for (const auto& kv : *this) {
    for (const AudioSubset::Entry& e : kv.second->entries) {
      ++count;
      bytes += e.length;
    }
  }
}

}  // namespace audio
