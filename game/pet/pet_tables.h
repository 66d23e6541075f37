// The five read-only pet tables of "infos/": pets, pet animations (grouped by name), pet
// actions, clothing and body parts. Each is built and read on first use and keeps its
// records in an index keyed by the case-folded name hash; a later record of a name already
// indexed is not indexed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "script/state_data.h"

namespace pet {

enum Stat { kHappy = 0, kFood = 1, kLoyal = 2, kSmart = 3, kStatCount = 4 };

struct PetInfo {
  std::string Name;
  std::string Class;
  // Image name per part category (the PostCat values of the part table).
  num::NamedSet<std::string*> partImages{true};
  float stats[kStatCount] = {1.0f, 1.0f, 1.0f, 1.0f};  // Happy, Food, Loyal, Smart
};

struct PetAnimationInfo {
  std::string Name;
  std::string Anim;
  std::string PrevAnim;
  std::string NextAnim;
  std::string PlaySound;
  std::string AddEffect;  // kept; nothing acts on it
};

// Every animation record of one name, in file order.
struct PetAnimGroup {
  std::vector<std::unique_ptr<PetAnimationInfo>> records;
};

struct PetActionInfo {
  std::string Name;
  std::string Type;
  std::string PlayAnimation;
  std::string AddKeyword;
  std::string Menu;
  std::string HasKeyword;
  std::string NextAction;
  std::string CustomInfo;
  float factors[kStatCount] = {0.0f, 0.0f, 0.0f, 0.0f};  // Happy, Food, Loyal, Smart
};

struct PetClothingInfo {
  std::string Name;
  std::string Bone;
  std::string Sprite;
  std::string Category;
};

struct PetPartInfo {
  std::string Name;
  std::string PostCat;
};

class PetPartData : public script::StateDataAbstract<PetPartInfo> {
 public:
  static constexpr const char* kFile = "infos/pet_parts.lua";
  static constexpr const char* kTable = "pet_parts";
  static PetPartData& Instance();
  static void ResetInstance();
  PetPartData();
  ~PetPartData() override;
  void Load() override;
  // Reads the table from the state the holder has, then closes it.
  bool ReadLoaded();
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
  // Records in file order (those the index holds).
  const std::vector<PetPartInfo*>& Ordered() const { return ordered_; }

 private:
  std::vector<PetPartInfo*> ordered_;
};

class PetData : public script::StateDataAbstract<PetInfo> {
 public:
  static constexpr const char* kFile = "infos/pets.lua";
  static constexpr const char* kTable = "pets";
  static PetData& Instance();
  static void ResetInstance();
  PetData();
  ~PetData() override;
  void Load() override;
  bool ReadLoaded();
  void ReadRecord(const LuaPlus::LuaObject& entry) override;

 private:
  std::vector<std::string> categories_;  // distinct PostCat values, collected before reading
  bool categoriesRead_ = false;
};

class PetAnimationData : public script::StateDataAbstract<PetAnimGroup> {
 public:
  static constexpr const char* kFile = "infos/pet_animation.lua";
  static constexpr const char* kTable = "pet_animation";
  static PetAnimationData& Instance();
  static void ResetInstance();
  PetAnimationData();
  ~PetAnimationData() override;
  void Load() override;
  bool ReadLoaded();
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
  // A random record whose PrevAnim names the animation (letter case aside), or none.
  PetAnimationInfo* FindFollowUp(const std::string& name) const;
  // The groups in the order their names first appear in the file.
  const std::vector<PetAnimGroup*>& Ordered() const { return ordered_; }

 private:
  std::vector<PetAnimGroup*> ordered_;
};

class PetActionData : public script::StateDataAbstract<PetActionInfo> {
 public:
  static constexpr const char* kFile = "infos/pet_actions.lua";
  static constexpr const char* kTable = "pet_actions";
  static PetActionData& Instance();
  static void ResetInstance();
  PetActionData();
  ~PetActionData() override;
  void Load() override;
  bool ReadLoaded();
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
  // Every stored record in file order, those of a name indexed before included.
  std::vector<PetActionInfo*> GetRecords() const { return all_; }
  // The indexed records in file order.
  const std::vector<PetActionInfo*>& Ordered() const { return ordered_; }

 private:
  std::vector<PetActionInfo*> all_;
  std::vector<PetActionInfo*> ordered_;
  std::vector<std::unique_ptr<PetActionInfo>> unindexed_;
};

class PetClothingData : public script::StateDataAbstract<PetClothingInfo> {
 public:
  static constexpr const char* kFile = "infos/pet_clothing.lua";
  static constexpr const char* kTable = "pet_clothing";
  static PetClothingData& Instance();
  static void ResetInstance();
  PetClothingData();
  ~PetClothingData() override;
  void Load() override;
  bool ReadLoaded();
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

// Drops all five tables; the next use reads them again (tests).
void ResetPetTables();

}  // namespace pet
