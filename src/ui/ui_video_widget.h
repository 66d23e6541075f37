// Widgets that put animated content of other subsystems into a panel: UIVideoWidget plays
// keyframed videos taken from the shared video cache, optionally picking further videos at
// random from a set; UIBipedWidget shows a skeletal sprite animation fitted into the
// widget's rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/seam.h"
#include "ui/ui_widget.h"

class RandomGen;

namespace ui {

// A keyframed video as the video widget plays it. The videos and their cache live in the
// cutscene layer above this one; it installs the cache below.
class UIVideoClip {
 public:
  virtual ~UIVideoClip() = default;
  // Advances the time; past the end it starts again when looping, else stays at the end.
  virtual void Tick(float dt) = 0;
  // The current frame shifted by the offset.
  virtual void Render(const Vec2& offset, float alpha) = 0;
  // The current frame is at or past the frame count.
  virtual bool IsFinished() const = 0;
  virtual bool GetLooping() const = 0;
  virtual void SetLooping(bool looping) = 0;
};

// The shared cache of loaded videos. The cutscene layer above owns the videos: it
// registers its cache at start-up; with none registered no video widget gets a video (after
// the seam's ERROR line).
class UIVideoCache {
  VANTOR_SEAM(UIVideoCache)

 public:
  virtual ~UIVideoCache() = default;
  // The video of that file (a released one is reused, rewound), or null when it cannot be
  // loaded. The caller gives it back with Release.
  virtual UIVideoClip* Acquire(const std::string& path) = 0;
  // Rewinds the video and keeps it for the next Acquire of its file; nothing for null.
  virtual void Release(UIVideoClip* video) = 0;
};


class UIVideoWidget : public UIWidget {
 public:
  UIVideoWidget(UIWidget* parentWidget, const std::string& widgetName);
  ~UIVideoWidget() override;

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  void OnRestore() override;
  UIWidget* Clone() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  // Gives the held video back and takes "cutscenes/" + name + ".lua" (none for an empty
  // name). Playing the widget's own video name starts it again from its beginning.
  void Play(const std::string& videoName);
  void SetLooping(bool flag);
  const std::string& GetVideoName() const { return videoName_; }
  UIVideoClip* GetVideo() const { return video_; }

  math::Counter delay{1.0f, 1.0f};
  std::vector<std::string> AnimSet;
  bool RenderAtPos = false;
  // Picks the next video of the set; tests seed their own.
  RandomGen* random;

 private:
  UIVideoClip* video_ = nullptr;  // the cache's
  std::string videoName_;
};

}  // namespace ui
