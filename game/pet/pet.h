// The pet: a skeletal character that plays animations of the pet animation table, runs one
// pet action at a time, keeps four stats, wears clothing over its bones and tells its owner
// when an animation ends. Kinds derive from Pet and are made by class name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "game/pet/pet_tables.h"
#include "ui/biped_instance.h"

namespace util {
class AbstractFile;
}
namespace vfs {
struct FileData;
}

namespace pet {

class Pet;
class PetAction;
class PetHelperPanel;

// Called when an animation ends with the current action's name; true: handled.
using PetCallback = bool (*)(const std::string& actionName, void* user);
using PetCreator = std::unique_ptr<Pet> (*)(PetInfo* info);
// Called when an action has run its course, with its record (may be null).
using PetActionCallback = void (*)(PetActionInfo* record, void* user);

// The pet record of the save file.
constexpr uint32_t kPetRecordMagic = 0x50455401u;
constexpr uint32_t kPetStatCount = 4;
constexpr size_t kPetNameField = 250;
constexpr float kPetStatMax = 1000.0f;

class Pet {
 public:
  explicit Pet(PetInfo* info);
  virtual ~Pet();
  Pet(const Pet&) = delete;
  Pet& operator=(const Pet&) = delete;

  virtual void Draw(uint32_t flags, float scale);
  virtual void DrawDebug(const Vec2& origin, float scale);
  virtual void Update(float dt);
  virtual void MakeAction(const std::string& name, PetActionCallback callback, void* user,
                          bool toggle);
  virtual void SetAnimation(PetAnimationInfo* record);
  virtual void PlayAnimation(const std::string& name);
  virtual void AddKeyword(const std::string& text);
  virtual bool IsAnimationDone() const { return animationDone_; }
  virtual void ApplyParts();
  virtual void SetCallback(PetCallback callback, void* user);
  virtual void Init();
  virtual bool Save(util::AbstractFile& file);
  virtual bool Load(vfs::FileData& data);
  virtual void RefreshLook();
  virtual bool HasKeyword(const std::string& text);
  virtual std::string GetDefaultName() const { return "default"; }

  float GetStat(int index) const;
  void AddStat(int index, float delta);
  bool HitTest(const Vec2& point);
  void SetMode(int32_t mode);
  int32_t GetMode() const { return mode_; }
  bool IsInitialised() const { return initialised_; }

  bool IsWearing(const std::string& name) const;
  void Wear(const std::string& name);
  void TakeOff(const std::string& name);
  void TakeOffAt(const Vec2& point);
  void CollectMenuActions(const std::string& menu, std::vector<PetActionInfo*>& out);
  void SetPendingAction(const std::string& name) { pendingAction_ = name; }

  PetInfo* GetInfo() const { return info_; }
  PetAction* GetAction() const { return action_.get(); }
  PetHelperPanel* GetPanel() const { return panel_.get(); }
  PetAnimationInfo* GetAnimation() const { return animation_; }
  const std::string& GetPendingAction() const { return pendingAction_; }
  bones::BipedInstance& GetBiped() { return biped_; }
  // Worn clothing names, in the order they were put on.
  std::vector<std::string> GetWornNames() const;
  // The debug text that DrawDebug shows.
  std::string BuildDebugText() const;

  Vec2 position{0.5f, 0.5f};

 private:
  PetInfo* info_;
  int32_t mode_ = 1;
  std::unique_ptr<PetAction> action_;
  bool initialised_ = false;
  std::unique_ptr<PetHelperPanel> panel_;
  PetAnimationInfo* animation_ = nullptr;
  bones::BipedInstance biped_;
  bool animationDone_ = false;
  std::string pendingAction_;
  float stats_[kStatCount] = {0.0f, 0.0f, 0.0f, 0.0f};
  bool statsLoaded_ = false;  // read from a save: Init keeps them
  num::NamedSet<PetClothingInfo*, num::Holding::kBorrowed> worn_{true};
  std::vector<std::string> wornOrder_;  // the worn set's names in order
  PetCallback callback_ = nullptr;
  void* callbackUser_ = nullptr;
  // Actions replaced while their own update runs; deleted once it has returned.
  bool updatingAction_ = false;
  std::vector<std::unique_ptr<PetAction>> retired_;
};

// The creators of the pet kinds by class name (letter case aside).
class PetFactory : public num::MetaFactory1<Pet, PetInfo*> {
 public:
  static PetFactory& Instance();
  // The next Instance() starts empty (tests).
  static void ResetInstance();
};

// A pet of the pet table's record of that name, made by its Class; none when the name or
// the class is unknown.
std::unique_ptr<Pet> CreatePet(const std::string& name);
// A class registered already keeps its first creator.
void RegisterPetClass(const std::string& className, PetCreator creator);
// The plain pet's creator.
std::unique_ptr<Pet> CreatePlainPet(PetInfo* info);

}  // namespace pet
