// Hands the video cache down to the layers below that play videos: the user interface's
// video widget and the boot splash's video pages (the game's application opens them).
#pragma once

#include <memory>
#include <string>

#include "app/app_base.h"
#include "ui/ui_video_widget.h"

namespace cutscene {

class Video;

// The video cache as the video widget sees it.
class UIVideoCacheAdapter : public ui::UIVideoCache {
 public:
  ui::UIVideoClip* Acquire(const std::string& path) override;
  void Release(ui::UIVideoClip* video) override;
};

// Installs the adapter as the widget's cache.
void InstallVideoHooks();
// A boot page's video from the cache, or null when there is none of that name.
std::unique_ptr<BootVideo> OpenBootVideo(const std::string& name);
// Destroys every cached video (the framework options object's shut-down).
void DestroyCachedVideos();

}  // namespace cutscene
