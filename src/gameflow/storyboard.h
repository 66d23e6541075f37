// A short illustrated story told page by page: each page shows a background scene that pans
// and zooms, a title and a localised text in the story panel, and may play a voice-over, a
// sound and a music. Pages change through an optional fade; the owner forwards the panel's
// buttons (NextPage, PrevPage, Finish) and watches the finished flag.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "background/bg_scene.h"
#include "core/counter.h"
#include "script/state_holder.h"

class Image;

namespace ui {
class UIWidget;
}

namespace gameflow {

struct StoryboardPage {
  std::string name;
  std::string background;
  std::string text;
  std::string title;
  float fromX = 0.0f, fromY = 0.0f;
  float toX = 0.0f, toY = 0.0f;
  std::string enterEffect = "none";
  std::string exitEffect = "none";
  float panDuration = 1.0f;
  float sceneDuration = 0.0f;  // kept; nothing uses it
  std::string next;
  std::string prev;
  std::string voiceover;
  std::string sound;
  std::string music;
  float scaleDuration = 0.5f;
  float scaleFrom = 1.2f;
  float scaleTo = 1.2f;
  int32_t autoAdvance = 0;
  bool showUI = true;
};

class StoryboardTransition {
 public:
  explicit StoryboardTransition(float duration) : counter(duration, duration) {}
  virtual ~StoryboardTransition() = default;
  virtual void Render() {}
  virtual bool IsDone() const { return counter.remaining < 0.0f; }
  virtual void OnDone() {}
  // Advances the countdown; true once done.
  virtual bool Update(float dt);

  math::Counter counter;
};

class StoryboardTransitionFade : public StoryboardTransition {
 public:
  static constexpr float kDuration = 0.4f;
  explicit StoryboardTransitionFade(bool fadeIn)
      : StoryboardTransition(kDuration), fadeIn(fadeIn) {}
  void Render() override;
  // The black quad's alpha now, 0..255.
  int32_t GetAlpha() const;

  bool fadeIn = true;
};

class Storyboard : public script::StateHolder {
 public:
  static constexpr const char* kPanelFile = "ui/story.ui";
  static constexpr const char* kEnd = "END";

  Storyboard();
  ~Storyboard() override;

  using script::StateHolder::Load;
  virtual void Load(const std::string& path);
  virtual void Start();
  virtual bool Update(float dt);
  virtual bool Render();
  virtual void ResetStage();
  virtual bool GoToPage(const std::string& name);
  virtual bool NextPage();
  virtual bool PrevPage();
  virtual void Finish();
  virtual void ShowPage(bool backgroundChanged);
  virtual void DrawImage(Image* image, float x, float y, bool blend);
  virtual void SetText(const std::string& text, const std::string& title);
  virtual void SetCameraPosition(float x, float y);
  virtual void OnTransitionDone(StoryboardTransition* /*transition*/) {}
  // Data file names are lower case: the file system would correct any capital with an error.
  virtual std::string GetBlankBackground() { return "ui_img/blank_storyboard.jpg"; }

  const std::vector<std::unique_ptr<StoryboardPage>>& GetPages() const { return pages_; }
  const StoryboardPage* GetCurrentPage() const { return current_; }
  const StoryboardPage* GetPendingPage() const { return pending_; }
  StoryboardTransition* GetEnterTransition() const { return enter_.get(); }
  StoryboardTransition* GetExitTransition() const { return exit_.get(); }
  background::BGScene& GetStage() { return stage_; }
  ui::UIWidget* GetPanel() const { return panel_; }
  float GetPageTime() const { return pageTime_; }
  float GetZoom(int index) const { return zoom_[index == 0 ? 0 : 1]; }
  bool IsFinished() const { return finished_; }
  bool fitImages = false;

 private:
  static std::unique_ptr<StoryboardTransition> MakeTransition(const std::string& effect);
  void SetControlsActive(bool active);
  void StopPageAudio();

  std::vector<std::unique_ptr<StoryboardPage>> pages_;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* title_ = nullptr;
  ui::UIWidget* text_ = nullptr;
  ui::UIWidget* textContainer_ = nullptr;
  ui::UIWidget* controls_ = nullptr;
  ui::UIWidget* buttonRight_ = nullptr;
  ui::UIWidget* buttonSkip_ = nullptr;
  ui::UIWidget* buttonLeft_ = nullptr;
  ui::UIWidget* frame_ = nullptr;
  std::unique_ptr<StoryboardTransition> enter_;
  std::unique_ptr<StoryboardTransition> exit_;
  const StoryboardPage* current_ = nullptr;
  const StoryboardPage* pending_ = nullptr;
  background::BGScene stage_;
  float pageTime_ = 0.0f;
  // The current page, advancing by itself, has asked for the next page: asked again in every
  // update, it would restart the exit fade before the switch could run.
  bool autoAsked_ = false;
  float zoom_[2] = {1.2f, 1.2f};
  bool finished_ = false;
  int32_t voiceoverHandle_ = -1;
  int32_t soundHandle_ = -1;
};

}  // namespace gameflow
