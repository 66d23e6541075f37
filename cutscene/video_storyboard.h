// A chain of story slides, each a keyframed video with a title, a text, sounds and music,
// faded in from black and out to black on the story panel, with forward, back and skip
// buttons. The slides are the records of "infos/video_storyboard.lua".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "script/state_data.h"

namespace ui {
class UIWidget;
}

namespace cutscene {

class Video;

struct VideoStoryboardSlide {
  std::string name;
  std::string next;
  std::string video;
  std::string text;
  std::string title;
  bool autoAdvance = true;
  float fadeIn = 0.5f;
  float fadeOut = 0.5f;
  float duration = -1.0f;
  bool showUI = true;
  std::string voiceover;
  std::string sound;
  std::string music;
  std::string panel = "story";
};

class VideoStoryboardData : public script::StateDataAbstract<VideoStoryboardSlide> {
 public:
  static constexpr const char* kPath = "infos/video_storyboard.lua";

  // Reads the file when first asked for.
  static VideoStoryboardData& Instance();
  // Reads the file again; false when it holds no slide.
  bool Reload();
  // Forgets every slide (tests start without any).
  void ClearSlides() { records_.Clear(); }
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

class VideoStoryboard {
 public:
  VideoStoryboard();
  virtual ~VideoStoryboard();
  VideoStoryboard(const VideoStoryboard&) = delete;
  VideoStoryboard& operator=(const VideoStoryboard&) = delete;

  virtual void Render(const Vec2& origin, float scale);
  virtual void RenderDebug(const Vec2& origin, float scale);
  // False while no video is shown.
  virtual bool Update(float dt);

  void Start(const std::string& name);
  void Next();
  void Prev();
  void Finish();
  void ShowPanel(bool show);

  bool IsFinished() const { return finished_; }
  int32_t GetIndex() const { return index_; }
  int32_t GetSlideCount() const { return static_cast<int32_t>(slides_.size()); }
  const VideoStoryboardSlide* GetCurrentSlide() const { return current_; }
  Video* GetVideo() const { return video_; }
  ui::UIWidget* GetPanel() const { return panel_; }
  const math::Counter& GetFadeIn() const { return fadeIn_; }
  const math::Counter& GetFadeOut() const { return fadeOut_; }

 private:
  void ShowSlide();
  void Stop();
  void StopSounds();
  void BindButtons(bool bind);
  void OnRightButton(int32_t event, ui::UIWidget* widget);
  void OnLeftButton(int32_t event, ui::UIWidget* widget);
  void OnSkipButton(int32_t event, ui::UIWidget* widget);

  std::string startName_;
  std::vector<VideoStoryboardSlide*> slides_;
  int32_t index_ = 0;
  math::Counter fadeIn_{2.0f, 2.0f};
  math::Counter fadeOut_{2.0f, 2.0f};
  math::Counter duration_{0.0f, 0.0f};
  Video* video_ = nullptr;  // the cache's
  VideoStoryboardSlide* current_ = nullptr;
  bool finished_ = false;
  int64_t voiceover_ = -1;
  int64_t sound_ = -1;
  int64_t startTime_ = 0;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* textContainer_ = nullptr;
  ui::UIWidget* text_ = nullptr;
  ui::UIWidget* title_ = nullptr;
  ui::UIWidget* frame_ = nullptr;
  ui::UIWidget* buttonRight_ = nullptr;
  ui::UIWidget* buttonLeft_ = nullptr;
  ui::UIWidget* buttonSkip_ = nullptr;
};

}  // namespace cutscene
