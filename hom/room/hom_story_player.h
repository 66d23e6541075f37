// The one story player: plays a page storyboard or a video storyboard full screen on the
// panel "story", with skip, back and forward buttons, a text line and a click-to-advance
// rule. A story is named "name[type]"; the type picks the story kind ("video", or the page
// storyboard for anything else).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/named_set.h"

namespace background {
class BGScene;
}
namespace cutscene {
class VideoStoryboard;
}
namespace gameflow {
class Storyboard;
}
namespace input {
struct KeyRecord;
}
namespace ui {
class UIWidget;
}

namespace hom {

class HOMStoryPlayer;

// One kind of story; the player owns it.
class HOMStory {
 public:
  explicit HOMStory(HOMStoryPlayer* player) : player_(player) {}
  virtual ~HOMStory() = default;
  HOMStory(const HOMStory&) = delete;
  HOMStory& operator=(const HOMStory&) = delete;

  virtual void CreateContent() = 0;
  virtual void Start(const std::string& name) = 0;
  virtual void End() = 0;
  virtual void Update(float dt) = 0;
  virtual void Render(const Vec2& origin, float scale) = 0;
  virtual void RenderDebug(const Vec2& /*origin*/, float /*scale*/) {}
  // After each refresh of the player's widgets.
  virtual void OnUIRefreshed() {}
  virtual void Skip() = 0;
  virtual void Prev() = 0;
  virtual void Next() = 0;
  virtual bool IsAtEnd() = 0;
  virtual bool WantsSummary() = 0;
  // Between pages: the end is not taken yet.
  virtual bool IsBusy() { return false; }
  virtual bool ShowUI() = 0;
  virtual bool AutoAdvance() = 0;
  virtual bool ToggleDebug() {
    debug_ = !debug_;
    return debug_;
  }
  virtual std::string GetText() { return std::string(); }
  virtual background::BGScene* GetInputReceiver() { return nullptr; }

  bool IsDebug() const { return debug_; }

 protected:
  HOMStoryPlayer* player_;  // not used further
  bool debug_ = false;
};

// "storyboard": the pages of "infos/cutscene.lua".
class HOMStoryboardStory : public HOMStory {
 public:
  static constexpr const char* kFile = "infos/cutscene.lua";

  explicit HOMStoryboardStory(HOMStoryPlayer* player);
  ~HOMStoryboardStory() override;

  void CreateContent() override;
  void Start(const std::string& name) override;
  void End() override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void Skip() override;
  void Prev() override;
  void Next() override;
  bool IsAtEnd() override;
  bool WantsSummary() override { return false; }
  bool IsBusy() override;
  bool ShowUI() override;
  bool AutoAdvance() override;
  std::string GetText() override;
  background::BGScene* GetInputReceiver() override;

  gameflow::Storyboard* GetContent() const { return content_.get(); }

 private:
  // Logs a programmer assert without content.
  bool HasContent() const;

  std::unique_ptr<gameflow::Storyboard> content_;
};

// "video": a chain of "infos/video_storyboard.lua".
class HOMVideoStory : public HOMStory {
 public:
  explicit HOMVideoStory(HOMStoryPlayer* player);
  ~HOMVideoStory() override;

  void CreateContent() override;
  void Start(const std::string& name) override;
  void End() override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void RenderDebug(const Vec2& origin, float scale) override;
  void Skip() override;
  void Prev() override;
  void Next() override;
  bool IsAtEnd() override;
  bool WantsSummary() override;
  bool ShowUI() override;
  bool AutoAdvance() override;
  std::string GetText() override;

  cutscene::VideoStoryboard* GetContent() const { return content_.get(); }

 private:
  std::unique_ptr<cutscene::VideoStoryboard> content_;
};

// The story kinds by name, compared without letter case.
class HOMStoryFactory : public num::MetaFactory1<HOMStory, HOMStoryPlayer*> {
 public:
  static HOMStoryFactory& Instance();
  HOMStoryFactory();
  // Back to the two framework kinds (for tests).
  void ResetToDefaults();
};

class HOMStoryPlayer {
 public:
  static constexpr const char* kPanelName = "story";
  static constexpr const char* kPanelFile = "ui/story.ui";
  static constexpr float kAdvanceCooldown = 0.5f;
  static constexpr uint32_t kKeyDebugText = 0x76;  // F7
  static constexpr uint32_t kKeyRecreate = 0x77;   // F8

  static HOMStoryPlayer& Instance();
  // The player when one was made, else none.
  static HOMStoryPlayer* Existing();
  // Drops the player and its story (tests; the framework state's exit deletes the story).
  static void ResetInstance();

  HOMStoryPlayer();
  ~HOMStoryPlayer();
  HOMStoryPlayer(const HOMStoryPlayer&) = delete;
  HOMStoryPlayer& operator=(const HOMStoryPlayer&) = delete;

  // Ignored while a story plays.
  void Start(const std::string& specification);
  void CreateStory(const std::string& type);
  void Update(float dt);
  void Render(bool force);
  void Stop();
  void Next();
  void RefreshUI();
  void OnKey(const input::KeyRecord& key);
  // The framework state deletes the story when it is left.
  void DeleteStory();

  bool IsActive() const { return active_; }
  bool IsEnded() const { return ended_; }
  HOMStory* GetStory() const { return story_.get(); }
  const std::string& GetStoryName() const { return storyName_; }
  const std::string& GetStoryType() const { return storyType_; }
  math::Counter& Cooldown() { return cooldown_; }
  ui::UIWidget* GetPanel() const { return panel_; }
  ui::UIWidget* GetMainFrame() const { return mainFrame_; }
  ui::UIWidget* GetText2() const { return text2_; }

 private:
  void OnSkipClicked(int32_t event, ui::UIWidget* widget);
  void OnBackClicked(int32_t event, ui::UIWidget* widget);
  void OnForwardClicked(int32_t event, ui::UIWidget* widget);
  bool IsPlaying() const { return active_ && !ended_ && story_; }
  void SetText2();

  std::unique_ptr<HOMStory> story_;
  bool active_ = false;
  bool ended_ = false;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* mainFrame_ = nullptr;
  ui::UIWidget* buttonSkip_ = nullptr;
  ui::UIWidget* buttonLeft_ = nullptr;
  ui::UIWidget* buttonRight_ = nullptr;
  ui::UIWidget* textContainer_ = nullptr;
  ui::UIWidget* text2_ = nullptr;
  std::string storyName_;
  std::string storyType_;
  math::Counter cooldown_{kAdvanceCooldown, -1.0f};
};

}  // namespace hom
