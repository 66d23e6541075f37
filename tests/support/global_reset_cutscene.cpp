// The globals of cutscene objects, characters and actors.
#include "cutscene/character.h"
#include "cutscene/cutscene_object.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterCutsceneGlobals() {
  // The records are read from the working folder of the test that first asks for them.
  RegisterReset("character records", [] { cutscene::CharacterInfoSet::Shutdown(); });
  RegisterGlobal(
      "character random source",
      [] {
        cutscene::CharacterRandom* source = cutscene::CharacterRandom::Register(nullptr);
        cutscene::CharacterRandom::Register(source);
        return source;
      },
      [](cutscene::CharacterRandom* saved) { cutscene::CharacterRandom::Register(saved); });
  RegisterGlobal(
      "cutscene object creation count", [] { return cutscene::CutsceneObject::GetCreationCount(); },
      [](int32_t saved) { cutscene::CutsceneObject::SetCreationCount(saved); });
}

}  // namespace testing_support
