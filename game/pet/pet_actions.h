// Pet actions: one thing the pet does (an animation, stat growth, keywords, and for "wear"
// putting clothing on or taking it off), made by name through the action factory, which
// picks the class from the action record's Type.
#pragma once

#include <memory>
#include <string>

#include "core/named_set.h"
#include "game/pet/pet.h"
#include "game/pet/pet_tables.h"

namespace pet {

class PetAction {
 public:
  PetAction(Pet* target, PetActionInfo* record);
  virtual ~PetAction();
  PetAction(const PetAction&) = delete;
  PetAction& operator=(const PetAction&) = delete;

  virtual void Start();
  // A finished action calls its callback.
  virtual void Update(float dt);
  virtual void NotifyFinished();
  virtual bool IsFinished() const { return finished_; }
  // Whether the action's effect is in place already (a worn item, for "wear").
  virtual bool IsInPlace() const { return false; }
  virtual std::string GetNextAction() const;
  virtual void SetCallback(PetActionCallback callback, void* user);

  std::string GetName() const;
  void SetFinished() { finished_ = true; }
  void SetUndo(bool undo) { undo_ = undo; }
  bool IsUndo() const { return undo_; }
  PetActionInfo* GetRecord() const { return record_; }
  Pet* GetTarget() const { return target_; }

 protected:
  PetActionInfo* record_;
  Pet* target_;
  bool finished_ = false;
  bool undo_ = false;
  PetActionCallback callback_ = nullptr;
  void* callbackUser_ = nullptr;
};

// Puts the clothing named by CustomInfo on, or takes it off when made as an undo.
class PetActionWear : public PetAction {
 public:
  using PetAction::PetAction;
  void Start() override;
  bool IsInPlace() const override;
};

using PetActionCreator = std::unique_ptr<PetAction> (*)(Pet* pet, PetActionInfo* record);

class PetActionFactory {
 public:
  static PetActionFactory& Instance();
  // The next Instance() builds the factory afresh (tests).
  static void ResetInstance();
  // Registers "default" and "wear".
  PetActionFactory();

  // A class registered already keeps its creator.
  void Register(const std::string& className, PetActionCreator creator);
  void Unregister(const std::string& className);
  // An action of the named record's class ("default" for an unknown or empty Type and for
  // a name the table does not know); none when "default" is not registered either.
  std::unique_ptr<PetAction> Create(Pet* pet, const std::string& name) const;

 private:
  struct Entry {
    std::string name;
    PetActionCreator creator = nullptr;
  };
  num::NamedSet<Entry*> entries_{true};
};

}  // namespace pet
