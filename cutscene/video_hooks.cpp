#include "cutscene/video_hooks.h"

#include "app/boot_loader.h"
#include "cutscene/video.h"

namespace cutscene {

namespace {

UIVideoCacheAdapter g_uiVideoCacheAdapter;

void* BootVideoAcquire(const std::string& name) {
  return VideoCache::Instance().Acquire(name);
}
void BootVideoRelease(void* video) {
  VideoCache::Instance().Release(static_cast<Video*>(video));
}
int32_t BootVideoFrameCount(void* video) {
  return static_cast<Video*>(video)->frameCount;
}
float BootVideoPlayTime(void* video) {
  return static_cast<Video*>(video)->GetTime();
}
void BootVideoTick(void* video, float dt) {
  static_cast<Video*>(video)->Tick(dt);
}
void BootVideoRender(void* video) {
  static_cast<Video*>(video)->Render(Vec2(0.0f, 0.0f), 1.0f);
}

}  // namespace

ui::UIVideoClip* UIVideoCacheAdapter::Acquire(const std::string& path) {
  return VideoCache::Instance().Acquire(path);
}

void UIVideoCacheAdapter::Release(ui::UIVideoClip* video) {
  // Every clip this adapter hands out is a cached video.
  VideoCache::Instance().Release(static_cast<Video*>(video));
}

void InstallVideoHooks() {
  ui::SetVideoCache(&g_uiVideoCacheAdapter);
  BootVideoHooks hooks;
  hooks.acquire = &BootVideoAcquire;
  hooks.release = &BootVideoRelease;
  hooks.frameCount = &BootVideoFrameCount;
  hooks.playTime = &BootVideoPlayTime;
  hooks.tick = &BootVideoTick;
  hooks.render = &BootVideoRender;
  BootLoaderVideo::SetHooks(hooks);
}

void DestroyCachedVideos() {
  VideoCache::Instance().Shutdown();
}

}  // namespace cutscene
