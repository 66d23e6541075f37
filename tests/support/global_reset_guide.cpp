// The globals of the strategy guide.
#include "hom/story/guide_data.h"
#include "hom/story/guide_layout.h"
#include "hom/story/guide_manager.h"
#include "support/global_reset.h"

namespace testing_support {

// Drops the guide's three data tables, its layout manager and its page factory after each test
// through their ResetInstance calls.
void RegisterGuideGlobals() {
  // The three tables reset together under one name, as a single step.
  RegisterReset("guide data tables", [] {
    guide::GuideEntryData::ResetInstance();
    guide::GuideChapterData::ResetInstance();
    guide::GuideImageData::ResetInstance();
  });
  RegisterReset("guide layout manager", [] { guide::GuideLayoutManager::ResetInstance(); });
  RegisterReset("guide page factory", [] { guide::GuidePageFactory::ResetInstance(); });
}

}  // namespace testing_support
