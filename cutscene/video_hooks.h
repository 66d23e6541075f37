// Hands the video cache down to the layers below that play videos: the user interface's
// video widget and the boot splash's video pages.
#pragma once

#include <string>

#include "ui/ui_video_widget.h"

namespace cutscene {

class Video;

// The video cache as the video widget sees it.
class UIVideoCacheAdapter : public ui::UIVideoCache {
 public:
  ui::UIVideoClip* Acquire(const std::string& path) override;
  void Release(ui::UIVideoClip* video) override;
};

// Installs the adapter as the widget's cache and the boot loader's video hooks.
void InstallVideoHooks();
// Destroys every cached video (the framework options object's shut-down).
void DestroyCachedVideos();

}  // namespace cutscene
