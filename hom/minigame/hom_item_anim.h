// The item animation of a minigame (how its items appear, move and leave) and the factory
// that makes one from a kind text "kind[parameter]". Kinds are registered by their own
// modules; an unknown kind makes none.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/math_vector.h"

namespace hom {

class HOMItem;
class HOMMinigameBase;

class HOMMinigameItemAnim {
 public:
  explicit HOMMinigameItemAnim(HOMMinigameBase* minigame) : minigame(minigame) {}
  virtual ~HOMMinigameItemAnim() = default;
  HOMMinigameItemAnim(const HOMMinigameItemAnim&) = delete;
  HOMMinigameItemAnim& operator=(const HOMMinigameItemAnim&) = delete;

  virtual void Start() {}
  virtual void Stop() {}
  virtual void Update(float) {}
  virtual void Draw(const Vec2&, float) {}
  virtual void DrawTop(const Vec2&, float) {}
  virtual void DrawOverlay(const Vec2&, float) {}
  virtual void SetActive(bool on) { active = on; }
  virtual void SetMinigameFlag(bool on) { minigameFlag = on; }
  virtual bool IsBusy() { return false; }
  virtual bool IsItemBusy(HOMItem*, int32_t) { return false; }
  virtual void OnItemCorrect(HOMItem*, int32_t) {}
  virtual void OnItemWrong(HOMItem*, int32_t) {}

  HOMMinigameBase* minigame;
  std::string param;
  bool active = false;
  bool minigameFlag = false;
  bool finished = false;
};

class HOMItemAnimFactory {
 public:
  using Creator = HOMMinigameItemAnim* (*)(HOMMinigameBase* minigame);
  static HOMItemAnimFactory& Instance();

  void Add(const std::string& kind, Creator creator, bool replace);
  HOMMinigameItemAnim* Create(const std::string& text, HOMMinigameBase* minigame) const;
  size_t Count() const { return creators_.size(); }
  void Clear() { creators_.clear(); }

 private:
  std::map<uint32_t, Creator> creators_;
};

}  // namespace hom
