// Random bytes as the script of each pet table in turn, read like the table's own file,
// then walked and searched.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/log.h"
#include "game/pet/pet_tables.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace pet_tables_fuzz {

namespace {

// Runs the bytes in the table's own state and reads the table from it.
template <typename Table>
class FuzzPetTable : public Table {
 public:
  bool LoadBytes(const uint8_t* data, size_t size) {
    this->CloseState();
    this->state_ = script::CreateState(false);
    if (!this->state_) return false;
    fuzz_support::RunBudgetedScript(this->state_, data, size, "infos/pet_fuzz.lua");
    return this->ReadLoaded();
  }
};

}  // namespace

VANTOR_FUZZ_TARGET(pet_tables_fuzz)(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  if (size > fuzz_support::kMaxScriptInput) return 0;
  // The same script is every table; each reads the global of its own name.
  FuzzPetTable<pet::PetPartData> parts;
  parts.LoadBytes(data, size);
  FuzzPetTable<pet::PetData> pets;
  pets.LoadBytes(data, size);
  FuzzPetTable<pet::PetAnimationData> animations;
  animations.LoadBytes(data, size);
  FuzzPetTable<pet::PetActionData> actions;
  actions.LoadBytes(data, size);
  FuzzPetTable<pet::PetClothingData> clothing;
  clothing.LoadBytes(data, size);

  for (pet::PetAnimGroup* group : animations.Ordered()) {
    for (const auto& record : group->records) (void)animations.FindFollowUp(record->Name);
  }
  for (pet::PetActionInfo* action : actions.GetRecords()) (void)actions.Find(action->Name);
  for (const auto& kv : pets.Records()) {
    for (const auto& image : kv.second->partImages) (void)image.second->size();
  }
  return 0;
}

}  // namespace pet_tables_fuzz
