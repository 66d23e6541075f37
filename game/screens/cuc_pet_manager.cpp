/*
 * Keeps one process-wide pet manager, plus an adopted-pet slot, in function-local statics. When
 * the save store has a current profile, the profile takes ownership of the pet. SetPet hands the
 * pet to that profile, takes it back out of the adopted slot, makes OnPetAnimationEnd the pet's
 * callback and fires the change event. That callback then moves the pose between default,
 * mouse-over and inactive. ReleasePet must run before a pet is deleted so that no pet widget under
 * the UI panels keeps pointing at it. OnPetChosen ties the choice together: set the pet, collect
 * its play actions and complete tutorial step 0.
 */
#include "game/screens/cuc_pet_manager.h"

#include <cstdlib>

#include "core/log.h"
#include "core/string_util.h"
#include "game/pet/pet_tables.h"
#include "game/pet/pet_widget.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_game_state.h"
#include "game/screens/cuc_game_ui.h"
#include "hom/core/hom_game_rms.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// Filled lazily by Instance and emptied by ResetInstance; Existing reads it without building
// anything.
std::unique_ptr<CucPetManager>& PetManagerSlot() {
  static std::unique_ptr<CucPetManager> slot;
  return slot;
}

// A chosen pet that no profile could take (no save store or no profile): the manager keeps
// it alive while it is current.
std::unique_ptr<pet::Pet>& AdoptedPet() {
  // Owns a pet only while no profile can; SetPet releases it into the store, and ReleasePet or
  // ResetInstance deletes it.
  static std::unique_ptr<pet::Pet> slot;
  return slot;
}

// Depth-first walk: every PetWidget in the subtree that shows the pet is cleared, and children are
// visited whether or not a match was found.
void ForgetPetInTree(ui::UIWidget* widget, pet::Pet* gone) {
  if (!widget) return;
  if (auto* view = dynamic_cast<pet::PetWidget*>(widget)) {
    if (view->GetPet() == gone) view->SetPet(nullptr);
  }
  for (size_t i = 0; i < widget->Size(); ++i) ForgetPetInTree(widget->At(i), gone);
}

}  // namespace

// A null pet ends here, since a null comparison would wrongly clear every widget that shows no
// pet.
void ForgetPetInViews(pet::Pet* gone) {
  if (!gone) return;
  for (ui::UIWidget* panel : ui::UIManager::Instance().GetPanels()) ForgetPetInTree(panel, gone);
}

// --- CucPetPuppy ------------------------------------------------------------------------------

CucPetPuppy::CucPetPuppy(pet::PetInfo* info) : pet::Pet(info) {}

CucPetPuppy::~CucPetPuppy() = default;

void CucPetPuppy::AddKeyword(const std::string& list) {
  // Only the player's own pet speaks for the profile: a dog on show (the choose ring, the demo
  // screen) would otherwise mark a dog adopted that nobody chose.
  if (CucPetManager::Instance().GetPet() != this) return;
  // Without a HOM save store the keyword list is dropped silently.
  if (hom::HOMGameRMS* store = hom::HOMGameRMS::Instance()) store->SetKeywords(list, false, 0, true);
}

// With no store every test answers false.
bool CucPetPuppy::HasKeyword(const std::string& list) {
  hom::HOMGameRMS* store = hom::HOMGameRMS::Instance();
  return store && store->TestKeywords(list, false);
}

std::unique_ptr<pet::Pet> CucPetPuppy::Create(pet::PetInfo* info) {
  return std::make_unique<CucPetPuppy>(info);
}

// --- CucPetManager ----------------------------------------------------------------------------

CucPetManager& CucPetManager::Instance() {
  std::unique_ptr<CucPetManager>& slot = PetManagerSlot();
  // The first call builds the manager, and its constructor registers the "dog" class.
  if (!slot) slot = std::make_unique<CucPetManager>();
  return *slot;
}

CucPetManager* CucPetManager::Existing() {
  return PetManagerSlot().get();
}

void CucPetManager::ResetInstance() {
  PetManagerSlot().reset();
  // The adopted pet goes too, so a rebuilt manager starts with no pet it does not know.
  AdoptedPet().reset();
}

CucPetManager::CucPetManager() {
  // Runs on each construction, so after ResetInstance the next Instance registers "dog" again.
  pet::RegisterPetClass("dog", &CucPetPuppy::Create);
}

CucPetManager::~CucPetManager() = default;

// Any value other than the two named states, for example 7, plays "default".
std::string CucPetManager::GetStateActionName(int32_t state) {
  switch (state) {
    case kMouseOver:
      return "mouseover";
    case kInactive:
      return "inactive";
    default:
      return "default";
  }
}

void CucPetManager::SetPet(pet::Pet* pet) {
  // pet_ never owns: ownership sits with the profile's store or the adopted slot.
  pet_ = pet;
  if (pet) {
    // The callback's user is this pet itself, so hit-testing in OnPetAnimationEnd uses the pet
    // whose animation ended.
    pet->SetCallback(&CucPetManager::OnPetAnimationEnd, pet);
    // Mode and state are reset on every call, even when the same pet is set again.
    pet->SetMode(0);
    state_ = kDefault;
    auto* store = CucGameRMS::Instance();
    if (store && store->HasCurrentProfile() && store->GetPet() != pet) {
      // Views let go of the profile's former pet before the store replaces it.
      if (pet::Pet* old = store->GetPet()) ForgetPetInViews(old);
      // The profile takes the pet over from whoever held it.
      if (AdoptedPet().get() == pet) (void)AdoptedPet().release();
      store->SetPet(std::unique_ptr<pet::Pet>(pet));
    }
  }
  // Listeners get the pet as both arguments; SetPet(nullptr) clears the current pet and reports
  // null.
  NotifyPetChanged(pet, pet);
}

void CucPetManager::ReleasePet(pet::Pet* pet) {
  if (!pet) return;
  // Any view lets go first, current pet or not: the pet is about to be deleted.
  ForgetPetInViews(pet);
  // A pet that is not current only leaves the views; the manager and its listeners are untouched.
  if (pet != pet_) return;
  pet_ = nullptr;
  NotifyPetChanged(nullptr, nullptr);
  // The adopted pet is deleted only after listeners have heard that it is gone.
  if (AdoptedPet().get() == pet) AdoptedPet().reset();
}

void CucPetManager::NotifyPetChanged(pet::Pet* first, pet::Pet* second) {
  Fire(first, second);
}

void CucPetManager::AddListener(num::ListenerKey id, TwoPetCallback callback, void* user) {
  Register(id, callback, user);
}

void CucPetManager::AddListenerOne(num::ListenerKey id, OnePetCallback callback, void* user) {
  Register1(id, callback, user);
}

void CucPetManager::SetPetState(int32_t state, bool force) {
  // Without force, a changed state plays nothing now; its pose appears at the next animation end.
  if (state == state_ && !force) return;
  state_ = state;
  if (force && pet_) pet_->MakeAction(GetStateActionName(state), nullptr, nullptr, false);
}

void CucPetManager::CollectPlayActions() {
  playActions_.clear();
  // -1 matches no index, so the first click may pick any action.
  lastPlay_ = -1;
  hom::HOMGameRMS* store = hom::HOMGameRMS::Instance();
  for (pet::PetActionInfo* record : pet::PetActionData::Instance().GetRecords()) {
    // The name must contain "play_" somewhere, for example "play_ball".
    if (!record || record->Name.find("play_") == std::string::npos) continue;
    // A record with a keyword list is kept only when the store passes the test; with no store it
    // is skipped.
    if (!record->HasKeyword.empty() && !(store && store->TestKeywords(record->HasKeyword, false)))
      continue;
    playActions_.push_back(record->Name);
  }
}

void CucPetManager::OnPetClicked() {
  if (!pet_ || playActions_.empty()) return;
  const int32_t size = static_cast<int32_t>(playActions_.size());
  int32_t index = std::rand() % size;
  while (size >= 2 && index == lastPlay_) index = std::rand() % size;
  pet_->MakeAction(playActions_[static_cast<size_t>(index)], nullptr, nullptr, false);
  lastPlay_ = index;
}

void CucPetManager::Update(float dt) {
  if (pet_) pet_->Update(dt);
}

// Reaches the manager through Instance because the callback gets only the pet; it returns false
// and plays nothing in the default state.
bool CucPetManager::OnPetAnimationEnd(const std::string&, void* user) {
  CucPetManager& manager = Instance();
  auto* pet = static_cast<pet::Pet*>(user);
  int32_t state = manager.state_;
  if (state == kMouseOver) {
    const bool over = pet && pet->HitTest(input::MouseDevice::Instance().position);
    // A cursor still over the pet keeps the mouse-over pose, which then replays.
    if (!over) state = kDefault;
  } else if (state == kInactive) {
    // The pose ends once the game screen's hint is ready again.
    CucGameUI* screen = CucGameUI::Existing();
    const float left = screen ? screen->GetHintTimer().remaining : 0.0f;
    // With no game screen, left is 0, not below zero, so the pose stays inactive; a timer at -0.1
    // brings back the default.
    if (left < 0.0f) state = kDefault;
  } else {
    return false;
  }
  manager.state_ = state;
  // The resulting state's action plays even when the state is unchanged, so a held pose loops.
  if (manager.pet_) manager.pet_->MakeAction(GetStateActionName(state), nullptr, nullptr, false);
  return true;
}

void OnPetChosen(pet::Pet* pet, void*) {
  if (!pet) {
    VLOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
    return;
  }
  auto* store = CucGameRMS::Instance();
  // With no store or no profile the adopted slot takes the pet, deleting any pet it held before.
  if (!(store && store->HasCurrentProfile())) AdoptedPet().reset(pet);
  CucPetManager& manager = CucPetManager::Instance();
  manager.SetPet(pet);
  manager.CollectPlayActions();
  // Step 0 is completed again on every choice.
  CompleteTutorialStep(0);
}
