/*
 * Loads the sound table into SoundInfo records keyed by name, "_" and the target kind's name. Each
 * record holds one slot for each of the kSoundEventCount events, and each slot holds a list of
 * variants. At play time a slot picks its variant by keyword conditions tested against HOMGameRMS,
 * falling back to its default. An entry with FromIdx and ToIdx expands into numbered copies of
 * itself. AddRecord also notes whether any group record was stored. ChooseTableSound and
 * TableHasGroupSounds let the audio manager use the table without these types.
 */
#include "hom/data/hom_data_sounds.h"

#include <iterator>

#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_game_rms.h"
#include "hom/data/hom_data_sound_choice.h"

namespace hom {

namespace {

// The entries are indexed by SoundTargetKind, so their order must match the enum.
const char* const kSoundTargetNames[kSoundTargetCount] = {"item",     "group",  "room", "minigame",
                                                          "gametype", "effect", "event"};

// "OnEnter" comes after "OnWrong": callers pass these numbers.
const char* const kSoundEventNames[kSoundEventCount] = {
    "OnPickup",   "OnUse",     "OnInventory", "OnDrop",     "OnShow",
    "OnHide",     "OnHint",    "OnHover",     "OnActivate", "OnDeactivate",
    "OnEndRound", "OnCorrect", "OnWrong",     "OnEnter",    "ActiveLoop"};

// A name's position is its SoundPlayType value, and ParseSoundType returns that position.
const char* const kSoundTypeNames[] = {"instant", "loop", "sting", "music", "set"};

// One token of the list form: "[condition:]name[[type]]".
SoundVariant SoundsParseToken(const std::string& token) {
  SoundVariant v;
  std::string head = token;
  std::string bracket;
  // The head is the text before the first '['. The type is the text between that '[' and the last
  // ']'. A '[' with no later ']' takes the rest of the token. For "wet:splash[loop]" the head is
  // "wet:splash" and the type text is "loop".
  const size_t open = token.find('[');
  if (open != std::string::npos) {
    head = token.substr(0, open);
    const size_t close = token.rfind(']');
    bracket = close != std::string::npos && close > open ? token.substr(open + 1, close - open - 1)
                                                         : token.substr(open + 1);
  }
  // A token with no bracket, or an empty one, is instant. Unknown type text also ends up instant,
  // through ParseSoundType.
  if (bracket.empty()) bracket = "instant";
  if (head.find(':') != std::string::npos) {
    const std::vector<std::string> parts = util::Tokenize(head, ":", true, "");
    // With "wet:splash" split at ':', the condition is "wet" and the name is "splash". Parts after
    // the second are ignored. A lone part is a name with no condition.
    if (parts.size() >= 2) {
      v.Condition = parts[0];
      v.SoundName = parts[1];
    } else if (parts.size() == 1) {
      v.SoundName = parts[0];
    }
  } else {
    // Untrimmed: a blank before "[" belongs to the name.
    v.SoundName = head;
  }
  v.SoundType = ParseSoundType(bracket);
  return v;
}

void SoundsReadEvent(const LuaPlus::LuaObject& entry, int32_t event, SoundEvent& slot) {
  const char* key = SoundEventName(event);
  const std::string text = script::ReadString(entry, key, "");
  if (text.empty()) return;
  const std::vector<std::string> tokens = util::Tokenize(text, ",", true, "");
  // This is the plain form: one name with no '[' and no ':'. Its type comes from a separate key,
  // the event name plus "_Type" (for example "OnUse_Type"), and the name becomes the slot's
  // default. The untrimmed text is used as the name.
  if (tokens.size() == 1 && text.find_first_of("[:") == std::string::npos) {
    SoundVariant v;
    v.SoundName = text;
    v.SoundType = ParseSoundType(script::ReadString(entry, std::string(key) + "_Type", "instant"));
    slot.Variants.push_back(v);
    slot.DefaultVariant = 0;
    return;
  }
  // This is the list form. The first variant without a condition becomes the default. If every
  // variant has a condition, DefaultVariant stays -1 and ChooseVariant can return empty.
  for (const std::string& token : tokens) {
    slot.Variants.push_back(SoundsParseToken(token));
    if (slot.DefaultVariant < 0 && slot.Variants.back().Condition.empty()) {
      slot.DefaultVariant = static_cast<int32_t>(slot.Variants.size()) - 1;
    }
  }
}

}  // namespace

const char* SoundTargetName(int32_t kind) {
  // Any out-of-range kind maps to the item name, so the array is never indexed out of bounds and
  // keys stay well formed.
  if (kind < 0 || kind >= kSoundTargetCount) return kSoundTargetNames[kSoundTargetItem];
  return kSoundTargetNames[kind];
}

int32_t ParseSoundTarget(const std::string& text) {
  const std::string lower = util::ToLower(text);
  for (int32_t k = 0; k < kSoundTargetCount; ++k) {
    if (lower == kSoundTargetNames[k]) return k;
  }
  return kSoundTargetItem;
}

const char* SoundEventName(int32_t event) {
  if (event < 0 || event >= kSoundEventCount) return "invalid";
  return kSoundEventNames[event];
}

int32_t ParseSoundType(const std::string& text) {
  const std::string lower = util::ToLower(text);
  for (int32_t t = 0; t < static_cast<int32_t>(std::size(kSoundTypeNames)); ++t) {
    if (lower == kSoundTypeNames[t]) return t;
  }
  return kSoundInstant;
}

std::string SoundEvent::ChooseVariant(int32_t* type) const {
  int32_t chosen = -1;
  if (HOMGameRMS* store = HOMGameRMS::Instance()) {
    // The search runs from the back, so the last listed conditional variant whose keywords hold
    // wins over earlier ones. Without a HOMGameRMS instance, only the default is considered.
    for (int32_t i = static_cast<int32_t>(Variants.size()) - 1; i >= 0; --i) {
      const std::string& condition = Variants[static_cast<size_t>(i)].Condition;
      if (!condition.empty() && store->TestKeywords(condition, false)) {
        chosen = i;
        break;
      }
    }
  }
  if (chosen < 0) chosen = DefaultVariant;
  // This covers a slot with no default (-1) and also an empty slot.
  if (chosen < 0 || static_cast<size_t>(chosen) >= Variants.size()) {
    if (type) *type = kSoundInstant;
    return std::string();
  }
  const SoundVariant& v = Variants[static_cast<size_t>(chosen)];
  if (type) *type = v.SoundType;
  return v.SoundName;
}

const SoundEvent* SoundInfo::GetEvent(int32_t event) const {
  if (event < 0 || event >= kSoundEventCount) return nullptr;
  return &Events[event];
}

std::string SoundInfo::ChooseVariant(int32_t event, int32_t* type) const {
  const SoundEvent* slot = GetEvent(event);
  if (!slot) {
    if (type) *type = kSoundInstant;
    return std::string();
  }
  return slot->ChooseVariant(type);
}

SoundData& SoundData::Instance() {
  return DataTableInstance<SoundData>();
}

SoundData::SoundData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

SoundInfo* SoundData::FindSound(const std::string& name, int32_t kind) const {
  // FindSound("door", kSoundTargetRoom) looks up "door_room". Any out-of-range kind looks up name
  // + "_item".
  return Find(name + "_" + SoundTargetName(kind));
}

bool SoundData::AddRecord(std::unique_ptr<SoundInfo> record) {
  if (!record) return false;
  // This key must be built the same way as in FindSound, or stored records could never be found.
  const std::string key = record->Name + "_" + SoundTargetName(record->Kind);
  const bool group = record->Kind == kSoundTargetGroup;
  if (!records_.Add(key, std::move(record))) return false;
  // The flag is set only after the key was accepted, so a dropped duplicate group record does not
  // set it. ClearExtra resets it when the table is cleared.
  if (group) hasGroupSounds_ = true;
  return true;
}

void SoundData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<SoundInfo>();
  r->Name = script::ReadString(entry, "Name", "");
  // Entries without a Name are skipped entirely.
  if (r->Name.empty()) return;
  r->Kind = ParseSoundTarget(script::ReadString(entry, "Type", "item"));
  for (int32_t e = 0; e < kSoundEventCount; ++e) SoundsReadEvent(entry, e, r->Events[e]);
  const int64_t from = script::ReadInt(entry, "FromIdx", -1);
  const int64_t to = script::ReadInt(entry, "ToIdx", -1);
  const int64_t variations = script::ReadInt(entry, "Variation", 0);
  // Without a valid range (FromIdx missing, or ToIdx below it), the record is stored once under
  // its own name.
  if (from < 0 || to < from) {
    AddRecord(std::move(r));
    return;
  }
  // For example, FromIdx 1, ToIdx 3 and Variation 2 give 3 × 2 = 6 records, named by
  // IndexedName(base, i, v) for i in 1..3 and v in 1..2. With Variation 0 they give 3 records,
  // named with variation -1.
  const int64_t count = (to - from + 1) * (variations > 0 ? variations : 1);
  // When the count is too large, the whole entry is logged and dropped, including the unnumbered
  // base record.
  if (count > kMaxExpansion) {
    VLOG(MSG_ERROR,
         "Sound record " << r->Name << ": numbered range of " << count << " records refused");
    return;
  }
  const std::string base = r->Name;
  for (int64_t i = from; i <= to; ++i) {
    const int32_t index = static_cast<int32_t>(i);
    if (variations > 0) {
      for (int64_t v = 1; v <= variations; ++v) {
        // Each copy takes all event slots of r. In this branch r itself is never stored, only its
        // numbered copies.
        auto copy = std::make_unique<SoundInfo>(*r);
        copy->Name = IndexedName(base, index, static_cast<int32_t>(v));
        AddRecord(std::move(copy));
      }
    } else {
      auto copy = std::make_unique<SoundInfo>(*r);
      copy->Name = IndexedName(base, index, -1);
      AddRecord(std::move(copy));
    }
  }
}

bool ChooseTableSound(const std::string& name, int32_t kind, int32_t event, std::string* sound,
                      int32_t* type) {
  const SoundInfo* record = SoundData::Instance().FindSound(name, kind);
  if (!record) return false;
  // The lookup still counts as found when the event has no applicable variant. In that case *sound
  // becomes empty.
  const std::string chosen = record->ChooseVariant(event, type);
  if (sound) *sound = chosen;
  return true;
}

bool TableHasGroupSounds() {
  return SoundData::Instance().HasGroupSounds();
}

}  // namespace hom
