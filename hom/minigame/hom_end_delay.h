// What a minigame plays between being solved and being closed, and between rounds, and the
// factory that makes it from a kind text "kind[parameter]". Kinds are registered by their own
// modules; an unknown kind falls back to the "default" kind when one is registered.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/math_vector.h"

namespace hom {

class HOMMinigameBase;

class HOMMinigameEndDelay {
 public:
  explicit HOMMinigameEndDelay(HOMMinigameBase* minigame) : minigame(minigame) {}
  virtual ~HOMMinigameEndDelay() = default;
  HOMMinigameEndDelay(const HOMMinigameEndDelay&) = delete;
  HOMMinigameEndDelay& operator=(const HOMMinigameEndDelay&) = delete;

  virtual void Start() { running = true; }
  virtual void Reset() {
    running = false;
    finished = false;
  }
  virtual void Update(float) {}
  virtual void Draw(const Vec2&, float) {}
  virtual void DrawTop(const Vec2&, float) {}
  // Ends the delay now; true when it ended.
  virtual bool Skip(bool /*force*/) {
    running = false;
    finished = true;
    return true;
  }

  HOMMinigameBase* minigame;
  std::string param;
  bool running = false;
  bool finished = false;
};

class HOMEndDelayFactory {
 public:
  using Creator = HOMMinigameEndDelay* (*)(HOMMinigameBase* minigame);
  static HOMEndDelayFactory& Instance();

  void Add(const std::string& kind, Creator creator, bool replace);
  HOMMinigameEndDelay* Create(const std::string& text, HOMMinigameBase* minigame) const;
  size_t Count() const { return creators_.size(); }
  void Clear() { creators_.clear(); }

 private:
  std::map<uint32_t, Creator> creators_;
};

// Splits "kind[parameter]" at the first "[" and the last "]"; a text without "[" is all kind.
void SplitKindText(const std::string& text, std::string& kind, std::string& param);

}  // namespace hom
