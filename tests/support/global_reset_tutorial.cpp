// The globals of the tutorial, goals and chapters.
#include "hom/core/hom_tutorial_save.h"
#include "hom/story/hom_chapters.h"
#include "hom/story/hom_goal_tracker.h"
#include "hom/story/hom_tutorial.h"
#include "hom/story/tutorial_step_file.h"
#include "support/global_reset.h"

namespace testing_support {

// Resets the tutorial's event, condition and action registries, clears the step data and destroys
// the goal tracker and chapter manager after each test.
void RegisterTutorialGlobals() {
  RegisterReset("tutorial registries", [] {
    tutorial::TutorialEventFactory::ResetInstance();
    tutorial::TutorialConditionTester::ResetInstance();
    tutorial::TutorialActionHandler::ResetInstance();
  });
  // The step data keeps its instance and is only cleared, while the registries above are reset
  // whole.
  RegisterReset("tutorial step data", [] { tutorial::TutorialData::Instance().Clear(); });
  RegisterReset("goal tracker", [] { hom::ResetGoalTrackerInstance(); });
  RegisterReset("chapter manager", [] { hom::DestroyChapterManager(); });
}

}  // namespace testing_support
