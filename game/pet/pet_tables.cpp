/*
 * Loads the five pet script tables: parts, pets, animations, actions and clothing. Each is a
 * lazily built singleton that adds itself to the script data-holder list and reads its file on
 * first Instance(), gaining records through ReadRecord calls for the table's entries. Pets depend
 * on parts: reading the first pet record pulls in the part table to learn the distinct PostCat
 * categories, and each pet then reads one image field per category. Animations are grouped by name
 * and chained through PrevAnim. Actions keep a first-of-name index as well as file-order lists.
 */
#include "game/pet/pet_tables.h"

#include "core/hash.h"
#include "game/tables/cuc_rand.h"
#include "script/script_runtime.h"

namespace pet {

namespace {

std::unique_ptr<PetPartData>& PetPartSlot() {
  // The holder list is made first, so it outlives the table at exit.
  script::DataHolderList::Instance();
  static std::unique_ptr<PetPartData> slot;
  return slot;
}
std::unique_ptr<PetData>& PetDataSlot() {
  // The holder list is made first, so it outlives the table at exit.
  script::DataHolderList::Instance();
  static std::unique_ptr<PetData> slot;
  return slot;
}
std::unique_ptr<PetAnimationData>& PetAnimationSlot() {
  // The holder list is made first, so it outlives the table at exit.
  script::DataHolderList::Instance();
  static std::unique_ptr<PetAnimationData> slot;
  return slot;
}
std::unique_ptr<PetActionData>& PetActionSlot() {
  // The holder list is made first, so it outlives the table at exit.
  script::DataHolderList::Instance();
  static std::unique_ptr<PetActionData> slot;
  return slot;
}
std::unique_ptr<PetClothingData>& PetClothingSlot() {
  // The holder list is made first, so it outlives the table at exit.
  script::DataHolderList::Instance();
  static std::unique_ptr<PetClothingData> slot;
  return slot;
}

// Builds the table in its slot and reads its file on first use.
template <typename Table>
Table& PetTableInstance(std::unique_ptr<Table>& slot) {
  if (!slot) {
    slot = std::make_unique<Table>();
    // Load runs only after the slot is filled, so a call to the same table's Instance() during its
    // load returns this object instead of building another.
    slot->Load();
  }
  return *slot;
}

}  // namespace

// --- Parts ----------------------------------------------------------------------------------

PetPartData& PetPartData::Instance() {
  return PetTableInstance(PetPartSlot());
}
void PetPartData::ResetInstance() {
  PetPartSlot().reset();
}
PetPartData::PetPartData() {
  script::DataHolderList::Instance().Add(this);
}
PetPartData::~PetPartData() {
  script::DataHolderList::Instance().Remove(this);
}

void PetPartData::Load() {
  // The result of ReadLoaded is ignored. A failed read leaves an empty table, not an error.
  StateHolder::Load(kFile);
  ReadLoaded();
}

bool PetPartData::ReadLoaded() {
  // Clearing first means a re-read replaces the records instead of adding to them.
  records_.Clear();
  ordered_.clear();
  // Without a loaded state nothing is read, but CloseState still runs.
  const bool read = HasState() && ReadTable(kTable);
  CloseState();
  return read;
}

void PetPartData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto record = std::make_unique<PetPartInfo>();
  record->Name = script::ReadString(entry, "Name", "");
  record->PostCat = script::ReadString(entry, "PostCat", "");
  PetPartInfo* raw = record.get();
  const std::string key = record->Name;
  // ordered_ receives only records that AddRecord accepted.
  if (AddRecord(key, std::move(record))) ordered_.push_back(raw);
}

// --- Pets -----------------------------------------------------------------------------------

PetData& PetData::Instance() {
  return PetTableInstance(PetDataSlot());
}
void PetData::ResetInstance() {
  PetDataSlot().reset();
}
PetData::PetData() {
  script::DataHolderList::Instance().Add(this);
}
PetData::~PetData() {
  script::DataHolderList::Instance().Remove(this);
}

void PetData::Load() {
  StateHolder::Load(kFile);
  ReadLoaded();
}

bool PetData::ReadLoaded() {
  records_.Clear();
  const bool read = HasState() && ReadTable(kTable);
  CloseState();
  return read;
}

void PetData::ReadRecord(const LuaPlus::LuaObject& entry) {
  // Categories are gathered once per table object. ReadLoaded does not clear categoriesRead_, so a
  // re-read reuses the first list.
  if (!categoriesRead_) {
    categoriesRead_ = true;
    num::NamedSet<std::string*, num::Holding::kBorrowed> seen(true);
    for (PetPartInfo* part : PetPartData::Instance().Ordered()) {
      // Duplicates and empty categories are dropped while part order is kept. For example, parts
      // with PostCat "Hat", "Hat" and "Tail" give the categories "Hat" and "Tail".
      if (part->PostCat.empty() || seen.Find(part->PostCat)) continue;
      seen.Add(part->PostCat, &part->PostCat);
      categories_.push_back(part->PostCat);
    }
  }
  auto record = std::make_unique<PetInfo>();
  record->Name = script::ReadString(entry, "Name", "");
  record->Class = script::ReadString(entry, "Class", "");
  static constexpr const char* kStatKeys[kStatCount] = {"Happy", "Food", "Loyal", "Smart"};
  for (int i = 0; i < kStatCount; ++i) {
    // A missing stat key reads as 1.0. The action factors below default to 0.0 instead.
    record->stats[i] = script::ReadFloat(entry, kStatKeys[i], 1.0f);
  }
  for (const std::string& category : categories_) {
    // Field names join "PostCat" and the category, as in "PostCatHat". An empty value adds no
    // image for that category.
    std::string image = script::ReadString(entry, "PostCat" + category, "");
    if (!image.empty()) record->partImages.Add(category, std::make_unique<std::string>(image));
  }
  const std::string key = record->Name;
  AddRecord(key, std::move(record));
}

// --- Animations -----------------------------------------------------------------------------

PetAnimationData& PetAnimationData::Instance() {
  return PetTableInstance(PetAnimationSlot());
}
void PetAnimationData::ResetInstance() {
  PetAnimationSlot().reset();
}
PetAnimationData::PetAnimationData() {
  script::DataHolderList::Instance().Add(this);
}
PetAnimationData::~PetAnimationData() {
  script::DataHolderList::Instance().Remove(this);
}

void PetAnimationData::Load() {
  StateHolder::Load(kFile);
  ReadLoaded();
}

bool PetAnimationData::ReadLoaded() {
  records_.Clear();
  ordered_.clear();
  const bool read = HasState() && ReadTable(kTable);
  CloseState();
  return read;
}

void PetAnimationData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto record = std::make_unique<PetAnimationInfo>();
  record->Name = script::ReadString(entry, "Name", "");
  record->Anim = script::ReadString(entry, "Anim", "");
  record->PrevAnim = script::ReadString(entry, "PrevAnim", "");
  record->NextAnim = script::ReadString(entry, "NextAnim", "");
  record->PlaySound = script::ReadString(entry, "PlaySound", "");
  record->AddEffect = script::ReadString(entry, "AddEffect", "");
  // An empty name forms a group too.
  if (PetAnimGroup* group = records_.Find(record->Name)) {
    group->records.push_back(std::move(record));
    return;
  }
  auto group = std::make_unique<PetAnimGroup>();
  const std::string key = record->Name;
  group->records.push_back(std::move(record));
  ordered_.push_back(group.get());
  // ordered_ lists groups by the first appearance of their name, which is the order FindFollowUp
  // searches.
  records_.Add(key, std::move(group));
}

PetAnimationInfo* PetAnimationData::FindFollowUp(const std::string& name) const {
  if (name.empty()) return nullptr;
  // Both names go through HashName with the same flag, so a record matches when its PrevAnim hash
  // equals the hash of the given name.
  const uint32_t hash = HashName(name, true);
  std::vector<PetAnimationInfo*> found;
  for (PetAnimGroup* group : ordered_) {
    for (const auto& record : group->records) {
      if (!record->PrevAnim.empty() && HashName(record->PrevAnim, true) == hash) {
        found.push_back(record.get());
      }
    }
  }
  if (found.empty()) return nullptr;
  // One match is picked by CucRand modulo the match count. For example, 3 matches and CucRand 10
  // give index 1.
  return found[static_cast<size_t>(CucRand()) % found.size()];
}

// --- Actions --------------------------------------------------------------------------------

PetActionData& PetActionData::Instance() {
  return PetTableInstance(PetActionSlot());
}
void PetActionData::ResetInstance() {
  PetActionSlot().reset();
}
PetActionData::PetActionData() {
  script::DataHolderList::Instance().Add(this);
}
PetActionData::~PetActionData() {
  script::DataHolderList::Instance().Remove(this);
}

void PetActionData::Load() {
  StateHolder::Load(kFile);
  ReadLoaded();
}

bool PetActionData::ReadLoaded() {
  records_.Clear();
  all_.clear();
  ordered_.clear();
  unindexed_.clear();
  const bool read = HasState() && ReadTable(kTable);
  CloseState();
  return read;
}

void PetActionData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto record = std::make_unique<PetActionInfo>();
  record->Name = script::ReadString(entry, "Name", "");
  record->Type = script::ReadString(entry, "Type", "");
  record->PlayAnimation = script::ReadString(entry, "PlayAnimation", "");
  record->AddKeyword = script::ReadString(entry, "AddKeyword", "");
  record->Menu = script::ReadString(entry, "Menu", "");
  record->HasKeyword = script::ReadString(entry, "HasKeyword", "");
  record->NextAction = script::ReadString(entry, "NextAction", "");
  record->CustomInfo = script::ReadString(entry, "CustomInfo", "");
  static constexpr const char* kFactorKeys[kStatCount] = {"Happy", "Food", "Loyal", "Smart"};
  for (int i = 0; i < kStatCount; ++i) {
    record->factors[i] = script::ReadFloat(entry, kFactorKeys[i], 0.0f);
  }
  // A nameless record is dropped after all its fields have been read, and enters none of the
  // lists.
  if (record->Name.empty()) return;
  PetActionInfo* raw = record.get();
  all_.push_back(raw);
  // With a repeated name, all_ holds both records, ordered_ and the index hold only the first, and
  // unindexed_ owns the later ones.
  if (records_.Find(record->Name)) {
    // The index keeps the first of a name; the file-order list keeps this one too.
    unindexed_.push_back(std::move(record));
    return;
  }
  const std::string key = raw->Name;
  records_.Add(key, std::move(record));
  ordered_.push_back(raw);
}

// --- Clothing -------------------------------------------------------------------------------

PetClothingData& PetClothingData::Instance() {
  return PetTableInstance(PetClothingSlot());
}
void PetClothingData::ResetInstance() {
  PetClothingSlot().reset();
}
PetClothingData::PetClothingData() {
  script::DataHolderList::Instance().Add(this);
}
PetClothingData::~PetClothingData() {
  script::DataHolderList::Instance().Remove(this);
}

void PetClothingData::Load() {
  StateHolder::Load(kFile);
  ReadLoaded();
}

bool PetClothingData::ReadLoaded() {
  records_.Clear();
  const bool read = HasState() && ReadTable(kTable);
  CloseState();
  return read;
}

void PetClothingData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto record = std::make_unique<PetClothingInfo>();
  record->Name = script::ReadString(entry, "Name", "");
  record->Bone = script::ReadString(entry, "Bone", "");
  record->Sprite = script::ReadString(entry, "Sprite", "");
  record->Category = script::ReadString(entry, "Category", "");
  const std::string key = record->Name;
  AddRecord(key, std::move(record));
}

// Each reset destroys a table, which removes it from the holder list. The next Instance() of each
// table builds it again and reloads its file.
void ResetPetTables() {
  PetData::ResetInstance();
  PetAnimationData::ResetInstance();
  PetActionData::ResetInstance();
  PetClothingData::ResetInstance();
  PetPartData::ResetInstance();
}

}  // namespace pet
