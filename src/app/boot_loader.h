// The boot splash: the distribution's pages (logos and short keyframed videos) that fade in
// from black, stay, fade out, optionally with a sound, optionally cut short by a click or a
// key. The pages are listed in a Lua file (global table `Pages`). The splash task loads,
// ticks and draws the loader on its worker thread until it is done.
//
// A click or key arrives on the main thread (the devices call the listeners from its message
// pump). It is only recorded there; the worker takes it at its next tick, so a skip never
// interleaves with the tick of the same page.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/named_set.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"

namespace LuaPlus {
class LuaState;
}
#include "ui/ui_sprite.h"

class BootLoader;
class BootVideo;

class BootLoaderState {
 public:
  explicit BootLoaderState(BootLoader* owner);
  // Stops the page's sound when one plays.
  virtual ~BootLoaderState();
  BootLoaderState(const BootLoaderState&) = delete;
  BootLoaderState& operator=(const BootLoaderState&) = delete;

  // The three durations; each counter restarts.
  virtual void SetTimes(float stay, float fadeIn, float fadeOut);
  virtual void Load(const std::string& imageName) { imageName_ = imageName; }
  // A negative sound time plays the sound when the fade-in ends.
  virtual void SetSound(const std::string& soundName, float soundTime);
  virtual void Render() {}
  // Advances the first unfinished of fade-in, stay and fade-out; plays the sound once its
  // delay ran out.
  virtual void Tick(float dt);
  virtual bool IsValid() { return true; }
  virtual void Start() {}

  // Fade-in progress during the fade-in, 1 during the stay, then 1 - fade-out progress.
  float GetFade() const;
  bool IsFinished() const { return finished_; }

  math::Counter fadeIn{1.0f, 1.0f};
  math::Counter stay{1.0f, 1.0f};
  math::Counter fadeOut{1.0f, 1.0f};
  math::Counter soundDelay{0.0f, 0.0f};
  std::string typeName;
  std::string soundName;
  int32_t soundChannel = 0;
  bool allowSkip = true;
  bool playDuringFadeIn = false;

 protected:
  std::string imageName_;
  bool finished_ = false;
  BootLoader* owner_ = nullptr;
};

class BootLoaderSprite : public BootLoaderState {
 public:
  explicit BootLoaderSprite(BootLoader* owner) : BootLoaderState(owner) {}
  void Load(const std::string& imageName) override;
  void Render() override;
  void Tick(float dt) override;
  bool IsValid() override { return sprite_.HasImage(); }
  const Vec2& GetNaturalSize() const { return naturalSize_; }

 private:
  ui::UISprite sprite_;
  Vec2 naturalSize_{0.0f, 0.0f};
};

// The keyframed video of a video page is opened by the running application
// (AppBase::OpenBootVideo); a video page without one is dropped.
class BootLoaderVideo : public BootLoaderState {
 public:
  static constexpr float kFramesPerSecond = 30.0f;

  explicit BootLoaderVideo(BootLoader* owner);
  ~BootLoaderVideo() override;
  void Load(const std::string& imageName) override;
  void Render() override;
  void Tick(float dt) override;
  bool IsValid() override { return video_ != nullptr; }

 private:
  bool ReachedEnd() const;
  std::unique_ptr<BootVideo> video_;
};

class BootStateFactory : public num::MetaFactory1<BootLoaderState, BootLoader*> {
 public:
  static BootStateFactory& Instance();

 private:
  BootStateFactory();
};

// The pages' sounds go through the registered sound output (ui/sound_output.h).
class BootLoader : public input::KeyboardListener, public input::MouseListener {
 public:
  explicit BootLoader(bool skippable);
  ~BootLoader() override;

  void Load(const std::string& fileName);
  // Adds the pages of a page file already run in the state (its global table Pages).
  void ReadState(LuaPlus::LuaState* state);
  void Tick();
  void Render();
  // Cuts the current page short (its fade-out still plays); called on the ticking thread.
  void Skip();
  // From any thread: the next tick takes it.
  void RequestSkip() { skipRequested_.store(true); }

  bool IsDone() const { return done_; }
  int32_t GetCurrentPage() const { return currentPage_; }
  size_t GetPageCount() const { return pages_.size(); }
  BootLoaderState* GetPage(size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
  }
  bool IsSkipping() const { return skipping_; }

  // Input listeners: a key release or a mouse button release asks for a skip.
  void OnKeyUp(const input::KeyRecord& key) override;
  void OnButtonUp(const input::ButtonRecord& button, const Vec2& position) override;

 private:
  void GoToPage(int32_t index);
  void SetListening(bool on);
  bool ValidIndex(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < pages_.size();
  }

  std::vector<std::unique_ptr<BootLoaderState>> pages_;
  int32_t currentPage_ = -1;
  bool done_ = false;
  bool skippable_ = true;
  bool skipping_ = false;
  float lastTime_ = -1.0f;
  std::atomic<bool> skipRequested_{false};
};
