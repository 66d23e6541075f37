// What a minigame plays between being solved and being closed, and between rounds: a wait
// ("default"), a particle-grid effect ("graphfx") or a keyframed video ("video"), made from a
// kind text "kind[parameter]". An unknown kind falls back to "default".
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "particles/vfx_grid_set.h"

namespace cutscene {
class Video;
}

namespace hom {

class HOMMinigameBase;

// The "default" kind: a wait of WinDelay seconds (else the options' end-delay time), or until a
// click when the record asks for ClickContinue.
class HOMMinigameEndDelay {
 public:
  explicit HOMMinigameEndDelay(HOMMinigameBase* minigame);
  virtual ~HOMMinigameEndDelay() = default;
  HOMMinigameEndDelay(const HOMMinigameEndDelay&) = delete;
  HOMMinigameEndDelay& operator=(const HOMMinigameEndDelay&) = delete;

  virtual void Start();
  virtual void Reset();
  // A click (force clear) or the minigame's own skip (force set); true when the delay ends.
  virtual bool Skip(bool force);
  virtual void Update(float dt);
  virtual void Draw(const Vec2&, float) {}
  virtual void DrawTop(const Vec2&, float) {}
  // Keeps the click-to-continue prompt up while running, clears it once finished.
  void UpdatePrompt();
  void OnFinished();

  HOMMinigameBase* minigame;
  std::string param;
  math::Counter timer;
  bool timed = true;
  bool running = false;
  bool finished = false;
};

class HOMMinigameEndDelayGraphFX : public HOMMinigameEndDelay {
 public:
  explicit HOMMinigameEndDelayGraphFX(HOMMinigameBase* minigame);
  void Start() override;
  void Reset() override;
  bool Skip(bool force) override;
  void Update(float dt) override;
  void DrawTop(const Vec2& offset, float scale) override;

  vfx::VFXGridSet effects;
  bool skipped = false;
};

class HOMMinigameEndDelayVideo : public HOMMinigameEndDelay {
 public:
  explicit HOMMinigameEndDelayVideo(HOMMinigameBase* minigame);
  ~HOMMinigameEndDelayVideo() override;
  void Start() override;
  void Reset() override;
  bool Skip(bool force) override;
  void Update(float dt) override;
  void DrawTop(const Vec2& offset, float scale) override;

  cutscene::Video* video = nullptr;  // the video cache's
  bool skipped = false;

 private:
  bool AtLastFrame() const;
};

class HOMEndDelayFactory {
 public:
  using Creator = HOMMinigameEndDelay* (*)(HOMMinigameBase* minigame);
  // Built with "default", "graphfx" and "video".
  static HOMEndDelayFactory& Instance();
  HOMEndDelayFactory() { RegisterBuiltIns(); }

  // Names match without regard to case; a present name is kept unless replace is set.
  void Add(const std::string& kind, Creator creator, bool replace);
  // Never null while "default" is registered.
  HOMMinigameEndDelay* Create(const std::string& text, HOMMinigameBase* minigame) const;
  size_t Count() const { return creators_.size(); }
  void Clear() { creators_.clear(); }
  // Back to the three built-in kinds.
  void Reset() {
    Clear();
    RegisterBuiltIns();
  }

 private:
  void RegisterBuiltIns();

  std::map<uint32_t, Creator> creators_;
};

// Splits "kind[parameter]" at the first "[" and the last "]"; a text without "[" is all kind.
void SplitKindText(const std::string& text, std::string& kind, std::string& param);

}  // namespace hom
