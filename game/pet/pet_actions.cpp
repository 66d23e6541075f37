/*
 * Implements pet actions and the factory that makes them. An action is built around a pet and an
 * action-table record. Start applies the record's animation, stat growth and keyword to the pet,
 * and Update reports completion through the action callback once SetFinished has been called.
 * PetActionWear also puts on, or takes off, the clothing named by CustomInfo. The factory is a
 * lazily built singleton that maps class names to creators, and Create chooses a creator from the
 * record's Type.
 */
#include "game/pet/pet_actions.h"

#include "core/log.h"

namespace pet {

PetAction::PetAction(Pet* target, PetActionInfo* record) : record_(record), target_(target) {}

PetAction::~PetAction() = default;

void PetAction::Start() {
  // With no pet or no record, Start does nothing at all: no animation, stats or keyword.
  if (!target_ || !record_) return;
  target_->PlayAnimation(record_->PlayAnimation);
  // Growth is proportional to the current value. For example, stat 200 with factor 0.1 adds 20,
  // and factor 0 leaves the stat unchanged.
  for (int i = 0; i < kStatCount; ++i) {
    target_->AddStat(i, target_->GetStat(i) * record_->factors[i]);
  }
  if (!record_->AddKeyword.empty()) target_->AddKeyword(record_->AddKeyword);
}

void PetAction::Update(float) {
  // Nothing here clears finished_, so once SetFinished has been called, every later Update runs
  // NotifyFinished again.
  if (IsFinished()) NotifyFinished();
}

void PetAction::NotifyFinished() {
  if (callback_) callback_(record_, callbackUser_);
}

std::string PetAction::GetNextAction() const {
  return record_ ? record_->NextAction : "";
}

void PetAction::SetCallback(PetActionCallback callback, void* user) {
  callback_ = callback;
  callbackUser_ = user;
}

std::string PetAction::GetName() const {
  return record_ ? record_->Name : "";
}

void PetActionWear::Start() {
  if (!record_ || !target_) return;
  // The base Start runs first, so the animation, stats and keyword apply both when wearing and
  // when undoing. An empty CustomInfo stops after those effects.
  PetAction::Start();
  if (record_->CustomInfo.empty()) return;
  if (undo_) {
    target_->TakeOff(record_->CustomInfo);
  } else {
    target_->Wear(record_->CustomInfo);
  }
}

bool PetActionWear::IsInPlace() const {
  // Checks whether the record's CustomInfo item is worn, without checking undo_.
  return record_ && target_ && target_->IsWearing(record_->CustomInfo);
}

// --- Factory ----------------------------------------------------------------------------

namespace {

std::unique_ptr<PetAction> MakePlainPetAction(Pet* pet, PetActionInfo* record) {
  return std::make_unique<PetAction>(pet, record);
}

std::unique_ptr<PetAction> MakeWearPetAction(Pet* pet, PetActionInfo* record) {
  return std::make_unique<PetActionWear>(pet, record);
}

std::unique_ptr<PetActionFactory>& PetActionFactorySlot() {
  static std::unique_ptr<PetActionFactory> slot;
  return slot;
}

}  // namespace

PetActionFactory& PetActionFactory::Instance() {
  std::unique_ptr<PetActionFactory>& slot = PetActionFactorySlot();
  // The factory, and with it the "default" and "wear" registrations, is built on the first
  // Instance() after start-up or after ResetInstance.
  if (!slot) slot = std::make_unique<PetActionFactory>();
  return *slot;
}

void PetActionFactory::ResetInstance() {
  PetActionFactorySlot().reset();
}

PetActionFactory::PetActionFactory() {
  Register("default", &MakePlainPetAction);
  Register("wear", &MakeWearPetAction);
}

void PetActionFactory::Register(const std::string& className, PetActionCreator creator) {
  // The first registration of a name wins. To replace a creator, Unregister the name first.
  if (entries_.Find(className)) return;
  entries_.Add(className, std::make_unique<Entry>(Entry{className, creator}));
}

void PetActionFactory::Unregister(const std::string& className) {
  entries_.Remove(className);
}

std::unique_ptr<PetAction> PetActionFactory::Create(Pet* pet, const std::string& name) const {
  PetActionInfo* record = PetActionData::Instance().Find(name);
  // An unknown name gives a null record and an empty class. Both end at "default", whose creator
  // then receives the null record. For example, Type "wear" uses the wear creator, while an
  // unregistered Type "jump" falls back to "default".
  const std::string className = record ? record->Type : std::string();
  Entry* entry = className.empty() ? nullptr : entries_.Find(className);
  if (!entry || !entry->creator) entry = entries_.Find("default");
  if (!entry || !entry->creator) {
    VLOG(MSG_ERROR, "Cannot find default pet action!");
    return nullptr;
  }
  return entry->creator(pet, record);
}

}  // namespace pet
