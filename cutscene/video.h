// Keyframed 2D videos: a list of video objects, each with a visual and a keyframe timeline,
// played at 30 frames a second on a clock of float seconds, read from and written to Lua
// files in "cutscenes/"; objects marked as masks cut out what objects marked CanMask show,
// through one off-screen render target. VideoCache hands videos out by file and keeps
// released ones for the next user.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/math_vector.h"
#include "core/notify_event.h"
#include "editor/editor_main.h"
#include "platform/luaplus/luaplus.h"
#include "ui/ui_video_widget.h"

class ImageCache;

namespace cutscene {

class VideoObject;
struct VideoKeyframe;
class VidTimelinePanel;

// The owning list of a video's objects; additions and removals made while it is walked wait
// for the end of the walk.
class VideoObjectList {
 public:
  using PurgeCallback = void (*)(VideoObject* object, void* argument);

  explicit VideoObjectList(bool owning = true) : owns_(owning) { items_.reserve(100); }
  ~VideoObjectList();
  VideoObjectList(const VideoObjectList&) = delete;
  VideoObjectList& operator=(const VideoObjectList&) = delete;

  void Add(VideoObject* object);
  // False when absent; deletes the object when the list owns it and del is set.
  bool Remove(VideoObject* object, bool del);
  void Clear();
  // Deletes every object that is finished and may be purged, from the last to the first.
  void Purge(PurgeCallback callback, void* argument);

  const std::vector<VideoObject*>& Items() const { return items_; }
  std::vector<VideoObject*>& Items() { return items_; }
  size_t Size() const { return items_.size(); }
  bool IsWalking() const { return walking_; }

 private:
  void EndWalk();

  std::vector<VideoObject*> items_;
  std::vector<VideoObject*> pendingAdds_;
  std::vector<std::pair<VideoObject*, bool>> pendingRemovals_;
  bool owns_ = true;
  bool walking_ = false;
};

class Video : public editor::GameBase, public ui::UIVideoClip {
 public:
  using EventCallback = void (*)(VideoObject* object, VideoKeyframe* keyframe, void* user);

  static constexpr uint32_t kKeySpace = 0x20;
  static constexpr uint32_t kKeyF4 = 0x73;
  static constexpr uint32_t kKeyR = 0x52;
  static constexpr uint32_t kKeyX = 0x58;

  Video();
  ~Video() override;
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  bool Save(const std::string& path) override;
  bool Load(const std::string& path) override;
  // Runs before every load the editor makes.
  bool Reset() override { return Clear(); }
  virtual bool Clear();
  const char* GetTypeName() const override { return "gamebase"; }
  void Tick(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  virtual void RenderDebug(const Vec2& origin, float scale);
  virtual void OnMouseOther(const input::ButtonRecord& button, const Vec2& position);
  virtual void OnMouseDown(const input::ButtonRecord& button, const Vec2& position);
  virtual void OnMouseUp(const input::ButtonRecord& button, const Vec2& position);
  virtual void OnMouseMove(const Vec2& from, const Vec2& to);
  virtual void OnMouseWheel(int step, const Vec2& position);
  virtual void OnKeyDown(const input::KeyRecord& key);
  virtual void OnKeyHeld(const input::KeyRecord& key);
  virtual void OnKeyframeEvent(VideoObject* object, VideoKeyframe* keyframe);

  // Reads the two tables from a state that already ran the file at path.
  void ReadFromState(LuaPlus::LuaState* state, const std::string& path);

  // (int) ceil(time x 29.999998).
  int32_t GetFrame() const;
  float GetDuration() const;
  // Clamped to 0..30 seconds.
  void SetTime(float t);
  void SetFrame(int32_t frame);
  float GetTime() const { return time_; }
  void Rewind();
  void RestoreSettings();
  void ReleaseResources();
  // Drops the callbacks and listeners and gives the render targets back (release to the
  // cache).
  void Stop();
  bool IsClickableAt(const Vec2& point) const;
  // The box of the objects' last draws, clamped to the screen; returns its size.
  Vec2 ComputeBounds();
  Vec2 NativeToScreen(const Vec2& p) const;
  void RefreshOrder();
  void MoveObjectBack(VideoObject* object);
  void MoveObjectForward(VideoObject* object);
  void GetObjectsAt(const Vec2& point, std::vector<VideoObject*>& out) const;

  // The video widget's view.
  bool IsFinished() const override { return GetFrame() >= frameCount; }
  bool GetLooping() const override { return looping; }
  void SetLooping(bool on) override { looping = on; }

  // The keyframe editor, while open; the video pauses and hands it its input.
  void AttachEditor(std::unique_ptr<editor::EditorMain> editorObject);
  editor::EditorMain* GetEditor() const { return editor_.get(); }
  // The editor's timeline and properties panels, while the editor is open.
  VidTimelinePanel* GetTimelinePanel() const { return timelinePanel_.get(); }
  // F4 without an editor: the keyframe editor and its panels.
  void OpenEditor();
  void CloseEditor();

  VideoObjectList& Objects() { return objects_; }
  const VideoObjectList& Objects() const { return objects_; }
  const Vec2& GetOrigin() const { return origin_; }
  float GetScale() const { return scale_; }
  const std::string& GetPath() const { return path_; }
  bool IsMaskingActive() const { return maskingActive_; }
  ImageCache* GetMaskTarget() const { return maskTarget_; }
  const Vec2& GetBoundsMin() const { return boundsMin_; }
  const Vec2& GetBoundsMax() const { return boundsMax_; }

  VideoObject* selected = nullptr;
  EventCallback eventCallback = nullptr;
  void* eventUser = nullptr;
  bool looping = true;
  bool loopingAsLoaded = true;
  int32_t frameCount = 300;
  bool paused = false;
  math::Vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};
  int32_t nativeWidth = 0;
  int32_t nativeHeight = 0;
  bool disableMask = false;
  bool disableMaskAsLoaded = false;
  // Fired with the video each time playback passes the end.
  num::NotifyEvent<Video*> finishedEvent;

 private:
  void ReleaseMaskTarget();
  void PrepareMask();
  void CompositeMask();

  VideoObjectList objects_;
  Vec2 origin_{0.0f, 0.0f};
  float scale_ = 1.0f;
  std::unique_ptr<editor::EditorMain> editor_;
  std::unique_ptr<VidTimelinePanel> timelinePanel_;
  float time_ = 0.0f;
  ImageCache* maskTarget_ = nullptr;
  bool maskingActive_ = false;
  std::string path_;
  Vec2 boundsMin_{0.0f, 0.0f};
  Vec2 boundsMax_{0.0f, 0.0f};
};

// The one cache of loaded videos.
class VideoCache {
 public:
  static VideoCache& Instance();
  VideoCache() = default;
  ~VideoCache();
  VideoCache(const VideoCache&) = delete;
  VideoCache& operator=(const VideoCache&) = delete;

  // A bare name means "cutscenes/" + name + ".lua". A released video of that path is reused
  // (rewound and restored); else a new one is loaded; none when it cannot be.
  Video* Acquire(const std::string& name);
  // Stops the video and keeps it for the next Acquire of its path; nothing for null.
  void Release(Video* video);
  // Destroys every video, released and active.
  void Shutdown();

  const std::vector<Video*>& Active() const { return active_; }
  const std::vector<Video*>& Released() const { return released_; }

  static std::string PathOf(const std::string& name);

 private:
  std::vector<Video*> active_;
  std::vector<Video*> released_;
};

}  // namespace cutscene
