// The globals of cutscene objects, characters and actors.
#include "cutscene/character.h"
#include "cutscene/cutscene_object.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterCutsceneGlobals() {
  // The records are read from the working folder of the test that first asks for them.
  RegisterReset("character records", [] { cutscene::CharacterInfoSet::Shutdown(); });
  RegisterGlobal(
      "character random source", [] { return cutscene::GetCharacterRandom(); },
      [](cutscene::CharacterRandom saved) { cutscene::SetCharacterRandom(saved); });
  RegisterGlobal(
      "cutscene object creation count", [] { return cutscene::CutsceneObject::GetCreationCount(); },
      [](int32_t saved) { cutscene::CutsceneObject::SetCreationCount(saved); });
}

}  // namespace testing_support
