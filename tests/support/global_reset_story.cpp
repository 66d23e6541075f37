// The globals of the story players, the story overlay and the navigation actions.
#include "hom/room/hom_actions_navigation.h"
#include "hom/room/hom_story_player.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterStoryGlobals() {
  // A test that played a story drops the player in its fixture, while the panel's widgets
  // still live; this only catches a player made without a story.
  RegisterReset("story player", [] { hom::HOMStoryPlayer::ResetInstance(); });
  RegisterReset("story kinds", [] { hom::HOMStoryFactory::Instance().ResetToDefaults(); });
  RegisterReset("yes/no asker", [] { hom::HOMActionStartYesNo::ResetAsker(); });
}

}  // namespace testing_support
