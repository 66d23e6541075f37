// The opening ("gamestart") and closing ("gameend") animation of a minigame overlay: the
// minigame is captured into a render target every frame and drawn zoomed, faded, moved and
// turned between a point of the screen and its own place. A command list in the kind's
// brackets ("nozoom|rotate[2]|pos[0.2,0.3]|time[1]") tunes it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/math_vector.h"
#include "hom/room/hom_overlay_anim.h"

class ImageCache;

namespace hom {

class HOMMinigameBase;

class HOMMinigameOverlayAnim : public HOMOverlayAnimBase {
 public:
  static constexpr float kDefaultSeconds = 0.5f;

  HOMMinigameOverlayAnim(HOMOverlay* overlay, bool opening);
  // Gives the image back to the pool.
  ~HOMMinigameOverlayAnim() override;

  void Start() override;
  void Finish() override;
  void Update(float dt) override;
  void Draw(const Vec2* offset, float zoom) override;
  // Runs a "|"-separated list of commands; unknown ones are logged and skipped.
  void ApplyParameters(const std::string& commands);
  // The point a command moves: the start when opening, the end when closing.
  Vec2& FreePoint() { return opening ? startPoint : endPoint; }

  // Fills the command registry and registers "gamestart" and "gameend" with the overlay
  // animation kinds.
  static void RegisterCommands();

  HOMMinigameBase* minigame = nullptr;
  ImageCache* image = nullptr;  // the render-target pool's
  Vec2 range{0.0f, 1.0f};
  Vec2 pos{0.0f, 0.0f};
  Vec2 size{1.0f, 1.0f};
  Vec2 startPoint{0.5f, 0.5f};
  Vec2 endPoint{0.5f, 0.5f};
  Vec2 uvMin{0.0f, 0.0f};
  Vec2 uvMax{1.0f, 1.0f};
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  int32_t turns = 0;
  bool opening;
  bool zoom = true;
  bool fade = true;
  bool closing;

 private:
  void FailStart() { timer.remaining = -1.0f; }
};

// Commands of the animation's command list by name, letter case folded.
class HOMMinigameOverlayAnimCommands {
 public:
  using Handler = void (*)(HOMMinigameOverlayAnim* anim, const std::string& value, uintptr_t word);
  struct Entry {
    std::string name;
    Handler handler = nullptr;
    uintptr_t word = 0;
  };

  static HOMMinigameOverlayAnimCommands& Instance();

  // Keeps an existing name.
  void Register(const std::string& name, Handler handler, uintptr_t word);
  // False for an unknown name.
  bool Apply(HOMMinigameOverlayAnim* anim, const std::string& name, const std::string& value) const;
  size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  std::map<uint32_t, Entry> entries_;
};

}  // namespace hom
