#include "cutscene/video_hooks.h"

#include "app/app_base.h"
#include "cutscene/video.h"

namespace cutscene {

namespace {

UIVideoCacheAdapter g_uiVideoCacheAdapter;

// A boot page's video from the cache, given back when the page is done with it.
class CachedBootVideo : public BootVideo {
 public:
  explicit CachedBootVideo(Video* video) : video_(video) {}
  ~CachedBootVideo() override { VideoCache::Instance().Release(video_); }
  int32_t GetFrameCount() override { return video_->frameCount; }
  float GetPlayTime() override { return video_->GetTime(); }
  void Tick(float dt) override { video_->Tick(dt); }
  void Render() override { video_->Render(Vec2(0.0f, 0.0f), 1.0f); }

 private:
  Video* video_;
};

}  // namespace

ui::UIVideoClip* UIVideoCacheAdapter::Acquire(const std::string& path) {
  return VideoCache::Instance().Acquire(path);
}

void UIVideoCacheAdapter::Release(ui::UIVideoClip* video) {
  // Every clip this adapter hands out is a cached video.
  VideoCache::Instance().Release(static_cast<Video*>(video));
}

void InstallVideoHooks() {
  ui::UIVideoCache::Register(&g_uiVideoCacheAdapter);
}

std::unique_ptr<BootVideo> OpenBootVideo(const std::string& name) {
  Video* video = VideoCache::Instance().Acquire(name);
  if (!video) return nullptr;
  return std::make_unique<CachedBootVideo>(video);
}

void DestroyCachedVideos() {
  VideoCache::Instance().Shutdown();
}

}  // namespace cutscene
