// The game's pet: the dog kind whose keywords are the profile's, the manager that holds the
// current pet (owned by the profile's slot of the save store), steers it between its default,
// mouse-over and inactive poses, plays a play action when it is clicked and tells listeners
// when the pet changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/notify_event.h"
#include "game/pet/pet.h"

class CucPetPuppy : public pet::Pet {
 public:
  explicit CucPetPuppy(pet::PetInfo* info);
  ~CucPetPuppy() override;

  // The profile's keywords: dropped or failing without a save store.
  void AddKeyword(const std::string& list) override;
  bool HasKeyword(const std::string& list) override;

  static std::unique_ptr<pet::Pet> Create(pet::PetInfo* info);
};

class CucPetManager : public num::NotifyEventEx<pet::Pet*, pet::Pet*> {
 public:
  enum PetState : int32_t { kDefault = 0, kMouseOver = 1, kInactive = 2 };
  using TwoPetCallback = void (*)(pet::Pet* first, pet::Pet* second, num::ListenerKey key,
                                  void* user);
  using OnePetCallback = void (*)(pet::Pet* first, num::ListenerKey key, void* user);

  // Built on first use; registers the "dog" class.
  static CucPetManager& Instance();
  // Forgets the manager (tests); the next Instance builds it again.
  static void ResetInstance();
  // The manager when it exists (none before the first Instance and after its end).
  static CucPetManager* Existing();

  CucPetManager();
  ~CucPetManager();

  static std::string GetStateActionName(int32_t state);

  void SetPet(pet::Pet* pet);
  // Every view forgets the pet (it is about to be deleted); for the current pet the manager
  // then holds none and tells its listeners.
  void ReleasePet(pet::Pet* pet);
  void NotifyPetChanged(pet::Pet* first, pet::Pet* second);
  void AddListener(num::ListenerKey id, TwoPetCallback callback, void* user);
  void AddListenerOne(num::ListenerKey id, OnePetCallback callback, void* user);
  void SetPetState(int32_t state, bool force);
  void CollectPlayActions();
  void OnPetClicked();
  void Update(float dt);
  static bool OnPetAnimationEnd(const std::string& actionName, void* user);

  pet::Pet* GetPet() const { return pet_; }
  int32_t GetState() const { return state_; }
  const std::vector<std::string>& GetPlayActions() const { return playActions_; }
  int32_t GetLastPlay() const { return lastPlay_; }

 private:
  pet::Pet* pet_ = nullptr;
  int32_t state_ = kDefault;
  std::vector<std::string> playActions_;
  int32_t lastPlay_ = -1;
};

// Every pet widget of the loaded panels that shows the pet lets go of it.
void ForgetPetInViews(pet::Pet* pet);

// The choose-pet menu's callback: the new pet becomes current and the profile's (the shop
// adds its own step after it).
void OnPetChosen(pet::Pet* pet, void* user);
