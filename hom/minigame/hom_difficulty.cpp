/*
 * Keeps, for each difficulty level, the shares of easy, medium and hard items, and picks items for
 * a round by those shares. Reload reads the Lua global Difficulty and normalises each level's
 * three weights to sum to 1. Any level without usable weights gets an even split. PickItems turns
 * the eligible items into (index, class) candidates. Pick converts the wanted count into per-class
 * quotas and draws at random inside each class, passing shortfalls forward. It then fills any
 * remaining gap from whatever is left. MinigameRand uses a registered MinigameRandom source when
 * there is one, and std::rand otherwise.
 */
#include "hom/minigame/hom_difficulty.h"

#include <cmath>
#include <cstdlib>

#include "core/string_util.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "script/script_runtime.h"

namespace hom {

namespace {

int32_t ClampClass(int32_t c) {
  // Item difficulty values below 0 count as easy, and values above 2 count as hard.
  return c < 0 ? 0 : (c > 2 ? 2 : c);
}

// Moves random elements of the bucket to picked while the quota lasts; answers the quota left.
int32_t DrawFromBucket(std::vector<int32_t>& bucket, std::vector<int32_t>& picked,
                       int32_t quota) {
  while (quota > 0 && !bucket.empty()) {
    // Each drawn element is erased from its bucket, so no candidate can be picked twice.
    const size_t at = static_cast<size_t>(MinigameRand()) % bucket.size();
    picked.push_back(bucket[at]);
    bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(at));
    --quota;
  }
  return quota;
}

}  // namespace

int32_t MinigameRand() {
  // Both sources give values from 0 to 32767.
  if (MinigameRandom* source = MinigameRandom::Get()) return source->Next() & 0x7FFF;
  return std::rand() % 32768;
}

DifficultyData& DifficultyData::Instance() {
  static DifficultyData table;
  return table;
}

DifficultyData::DifficultyData() {
  Reload();
}

void DifficultyData::Reload() {
  for (auto& level : weights) {
    for (float& w : level) w = 0.0f;
  }
  script::StateHolder::Load(kFile);
  // Without a loaded state, every level is normalised from zeros to an even split.
  if (HasState()) {
    LoadFromState(GetState());
  } else {
    Normalise();
  }
  CloseState();
}

void DifficultyData::LoadFromState(LuaPlus::LuaState* state) {
  if (!state) return;
  LuaPlus::LuaObject table = state->GetGlobal("Difficulty");
  if (!table.IsTable()) {
    Normalise();
    return;
  }
  for (auto& level : weights) {
    for (float& w : level) w = 0.0f;
  }
  const int count = table.GetTableCount();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = table.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    const std::string name = script::ReadString(entry, "Difficulty", std::string());
    if (name.empty()) continue;
    // Unknown level names count as level 0 and overwrite the easy weights. When a level appears
    // twice, the later entry wins.
    const int32_t level = LevelIndex(name);
    for (int32_t c = 0; c < kClasses; ++c) {
      const float w = script::ReadFloat(entry, ClassName(c), 0.0f);
      // NaN counts as nothing as well.
      weights[level][c] = w > 0.0f ? w : 0.0f;
    }
  }
  Normalise();
}

void DifficultyData::Normalise() {
  for (auto& level : weights) {
    const float sum = level[0] + level[1] + level[2];
    // A sum below 1e-6, NaN or infinite gives an even split. Otherwise the weights are scaled: 2,
    // 1, 1 becomes 0.5, 0.25, 0.25.
    if (!(sum >= 1e-6f) || !std::isfinite(sum)) {
      for (float& w : level) w = 0.33333334f;
    } else if (sum != 1.0f) {
      const float scale = 1.0f / sum;
      for (float& w : level) w *= scale;
    }
  }
}

void DifficultyData::SetEven() {
  for (auto& level : weights) {
    for (float& w : level) w = 0.0f;
  }
  Normalise();
}

std::string DifficultyData::LevelName(int32_t level) {
  switch (level) {
    case 1:
      return "medium";
    case 2:
      return "hard";
    case 3:
      return "insane";
    default:
      return "easy";
  }
}

std::string DifficultyData::ClassName(int32_t itemClass) {
  switch (itemClass) {
    case 1:
      return "medium";
    case 2:
      return "hard";
    default:
      return "easy";
  }
}

int32_t DifficultyData::LevelIndex(const std::string& name) {
  for (int32_t i = 0; i < kLevels; ++i) {
    // The comparison ignores letter case. A name matching no level gives 0.
    if (util::EqualsNoCase(LevelName(i), name)) return i;
  }
  return 0;
}

std::vector<int32_t> DifficultyData::Pick(
    const std::vector<std::pair<int32_t, int32_t>>& candidates, int32_t wanted, int32_t level) {
  std::vector<int32_t> picked;
  if (wanted < 1 || level < 0 || level >= kLevels) return picked;
  const float w = static_cast<float>(wanted);
  int32_t quota[kClasses];
  // The first two quotas are rounded and the hard class takes the rest. With 10 wanted and weights
  // 0.5, 0.3, 0.2: easy gets floor(5.5) = 5, medium gets floor(3.5) = 3, and hard gets 10 - 5 - 3
  // = 2.
  quota[0] = static_cast<int32_t>(std::floor(w * weights[level][0] + 0.5f));
  quota[1] = static_cast<int32_t>(std::floor(w * weights[level][1] + 0.5f));
  const int32_t rest = wanted - quota[0] - quota[1];
  quota[2] = rest >= 0 ? rest : 0;
  std::vector<int32_t> buckets[kClasses];
  for (const auto& candidate : candidates) {
    buckets[ClampClass(candidate.second)].push_back(candidate.first);
  }
  for (int32_t c = 0; c < kClasses; ++c) {
    // What a class could not give passes on to the next one.
    if (c > 0 && quota[c - 1] > 0) quota[c] += quota[c - 1];
    quota[c] = DrawFromBucket(buckets[c], picked, quota[c]);
  }
  // A shortfall left by the hard class is filled from the remaining candidates of any class,
  // taking easy first, then medium, then hard.
  for (int32_t c = 0; c < kClasses; ++c) {
    const int32_t missing = wanted - static_cast<int32_t>(picked.size());
    if (missing <= 0) break;
    DrawFromBucket(buckets[c], picked, missing);
  }
  return picked;
}

int32_t DifficultyData::PickItems(std::vector<HOMItem*>& out, const std::vector<HOMItem*>& items,
                                  int32_t wanted, int32_t level, Filter filter, uintptr_t user) {
  if (items.empty()) return 0;
  // Sized to this call's items each time.
  std::vector<std::pair<int32_t, int32_t>> candidates;
  candidates.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    HOMItem* item = items[i];
    const ItemInfo* record = item ? item->GetRecord() : nullptr;
    if (!record) continue;
    // Items without a record are skipped. Without a filter, only records marked IsVisible are
    // eligible. The candidate keeps its position in items, so picks can map back to it.
    const bool take = filter ? filter(item, user) : record->IsVisible;
    if (take) candidates.emplace_back(static_cast<int32_t>(i), record->Difficulty);
  }
  if (candidates.empty()) return 0;
  const std::vector<int32_t> picked = Pick(candidates, wanted, level);
  // The picks are appended to out, which is never cleared here. The return value counts only this
  // call's items.
  for (int32_t index : picked) out.push_back(items[static_cast<size_t>(index)]);
  return static_cast<int32_t>(picked.size());
}

}  // namespace hom

VANTOR_SEAM_DEFINE(hom::MinigameRandom, "hom::MinigameRandom")
