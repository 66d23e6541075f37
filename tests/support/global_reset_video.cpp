// The globals of videos and the video cache.
#include "cutscene/video.h"
#include "cutscene/video_storyboard.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterVideoGlobals() {
  // The cache starts empty: every video a test left in it is destroyed.
  RegisterReset("video cache", [] { cutscene::VideoCache::Instance().Shutdown(); });
  // No slides: a test that wants some writes the file and reloads.
  RegisterReset("video storyboard slides", [] {
    cutscene::VideoStoryboardData& data = cutscene::VideoStoryboardData::Instance();
    data.ClearSlides();
    data.CloseState();
  });
}

}  // namespace testing_support
