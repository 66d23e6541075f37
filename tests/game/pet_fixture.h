// A working folder holding small pet tables, skeletal animations of three frames made in
// memory for every animation the tables name, and a pet class "dog".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/hash.h"
#include "game/pet/pet.h"
#include "game/pet/pet_actions.h"
#include "game/pet/pet_tables.h"
#include "game/tables/cuc_rand.h"
#include "script/script_fixture.h"
#include "ui/biped_file.h"

namespace pet_test {

// "Fur" and "fur" name one category; no pet has an "Ears" field.
inline const char* kPetParts = R"(pet_parts = {
  { Name = "head", PostCat = "Fur" },
  { Name = "tail", PostCat = "fur" },
  { Name = "ear", PostCat = "Ears" },
})";

// Stray's class "cat" is never registered, and the nameless record is dropped on load.
inline const char* kPets = R"(pets = {
  { Name = "Rex", Class = "dog", PostCatFur = "_tan", Happy = 5 },
  { Name = "Stray", Class = "cat" },
  { Class = "dog" },
})";

// Two records named "default" form one group, and the nameless record groups under the empty name.
inline const char* kPetAnimations = R"(pet_animation = {
  { Name = "default", Anim = "dog_idle" },
  { Name = "default", Anim = "dog_idle2" },
  { Name = "sit", Anim = "dog_sit", NextAnim = "wag", PlaySound = "" },
  { Name = "wag", Anim = "dog_wag" },
  { Name = "beg", Anim = "dog_beg", PrevAnim = "WAG" },
  { Name = "jump", Anim = "dog_jump", AddEffect = "sparkle" },
  { Anim = "dog_jump" },
})";

// play_fetch is listed twice; the "wear" types differ in case; wear_nothing has no CustomInfo; and
// "wiggle" is an unknown type.
inline const char* kPetActions = R"(pet_actions = {
  { Name = "default", PlayAnimation = "default" },
  { Name = "mouseover", PlayAnimation = "wag" },
  { Name = "inactive", PlayAnimation = "sit" },
  { Name = "play_fetch", PlayAnimation = "sit", NextAction = "mouseover", Menu = "Play" },
  { Name = "boost", PlayAnimation = "jump", Happy = 0.5, Smart = -1 },
  { Name = "wear_collar", Type = "wear", CustomInfo = "red_collar", Menu = "Closet" },
  { Name = "wear_bow", Type = "WEAR", CustomInfo = "bow", Menu = "closet" },
  { Name = "wear_scarf", Type = "wear", CustomInfo = "scarf", Menu = "Closet" },
  { Name = "wear_nothing", Type = "wear", PlayAnimation = "jump" },
  { Name = "odd", Type = "wiggle", PlayAnimation = "jump" },
  { Name = "play_fetch", PlayAnimation = "jump" },
})";

// Categories "neck" and "NECK" differ only in case; scarf has an empty Category and hat has none.
inline const char* kPetClothing = R"(pet_clothing = {
  { Name = "red_collar", Bone = "neck", Sprite = "pet_collar_red", Category = "neck" },
  { Name = "bow", Bone = "neck", Sprite = "pet_bow", Category = "NECK" },
  { Name = "scarf", Bone = "body", Sprite = "pet_scarf", Category = "" },
  { Name = "hat", Bone = "head", Sprite = "pet_hat" },
})";

class PetFixture : public script_test::ScriptFixture {
 protected:
  // The files are written before the pet tables are reset, so the tables read these texts. Seed 1
  // makes random picks repeat, registering "dog" lets CreatePet build Rex, and every Anim the
  // animation table names gets a biped animation.
  void SetUp() override {
    ScriptFixture::SetUp();
    Write("infos/pet_parts.lua", kPetParts);
    Write("infos/pets.lua", kPets);
    Write("infos/pet_animation.lua", kPetAnimations);
    Write("infos/pet_actions.lua", kPetActions);
    Write("infos/pet_clothing.lua", kPetClothing);
    pet::ResetPetTables();
    CucSeedRand(1);
    pet::RegisterPetClass("dog", &pet::CreatePlainPet);
    for (const char* name :
         {"dog_idle", "dog_idle2", "dog_sit", "dog_wag", "dog_beg", "dog_jump"}) {
      AddAnimation(name);
    }
  }

  // Three frames of four bones.
  static void AddAnimation(const std::string& name) {
    // Each bone has three visible frames at x 0, 1 and 2, played over 0.1 seconds.
    auto anim = std::make_unique<bones::BipedAnimation>();
    anim->name = name;
    anim->path = "anim/" + name + ".sbp";
    for (const char* boneName : {"body", "head", "neck", "tail"}) {
      bones::BipedBoneDef bone;
      bone.name = boneName;
      bone.nameHash = HashName(boneName, true);
      bone.defaultImage = std::string("dog_") + boneName;
      bone.height = 20.0f;
      for (int f = 0; f < 3; ++f) {
        bones::BipedFrame frame;
        frame.x = static_cast<float>(f);
        frame.flags = bones::kFrameVisible;
        bone.frames.push_back(frame);
      }
      anim->bones.push_back(bone);
    }
    anim->frameCount = 3;
    anim->duration = 0.1f;
    bones::BipedAnimSet::Instance().Add(name, std::move(anim));
  }

  // Steps the pet a frame at a time until its animation has ended once.
  static void FinishAnimation(pet::Pet& pet) {
    // Ten steps of 1/30 second cover a third of a second, well past the 0.1 second animation; it
    // returns at the first step where the animation reports done, otherwise a failure is recorded.
    for (int i = 0; i < 10; ++i) {
      pet.Update(1.0f / 30.0f);
      if (pet.IsAnimationDone()) return;
    }
    ADD_FAILURE() << "the animation never ended";
  }

  static std::string AnimationName(const pet::Pet& pet) {
    // "(none)" stands in when no animation is set, so a failed comparison prints something
    // readable.
    return pet.GetAnimation() ? pet.GetAnimation()->Name : std::string("(none)");
  }
  static std::string ActionName(const pet::Pet& pet) {
    return pet.GetAction() ? pet.GetAction()->GetName() : std::string("(none)");
  }
};

}  // namespace pet_test
