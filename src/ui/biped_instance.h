// A playing skeletal sprite animation: one slot per bone with a sprite for the bone's image,
// time advanced in frames, every bone drawn as a textured band from its pivot along its
// direction, in a stacking order that differs for the mirrored view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "ui/ui_sprite.h"

namespace bones {

struct BipedAnimation;
struct BipedBoneDef;
class BipedInstance;

// One bone slot, created and deleted by the biped.
struct BipedBone {
  uint32_t nameHash = 0;  // HashName of the name, case folded
  std::string name;       // empty when the animation came from binary data
  std::string imageSuffix;
  ui::UISprite sprite;
  float sortLeft = 0.0f;  // stacking keys of the normal and the mirrored view
  float sortRight = 0.0f;
  const BipedBoneDef* def = nullptr;  // none while the bone is not in the animation
};

using BipedLoopCallback = void (*)(BipedInstance* biped, BipedAnimation* animation, void* user);

class BipedInstance {
 public:
  BipedInstance() = default;
  ~BipedInstance();
  BipedInstance(const BipedInstance&) = delete;
  BipedInstance& operator=(const BipedInstance&) = delete;

  // Switches to the animation stored under the name's file base name. Without force, the
  // current name (ignoring case) changes nothing and gives false. True when it was found.
  bool SetAnimation(const std::string& name, bool force);
  // Loads every bone's default image (plus its suffix); true when more than two bones, or
  // all slots, got an image. Rewinds the time.
  bool LoadImages();
  // Advances by dt seconds at the biped's rate; false in the tick the frame number wrapped.
  bool Update(float dt);
  // Draws every bone at position - offset (screen fractions).
  void Render(const Vec2& offset);
  void Rewind();
  void Clear();
  void SetMirrored(bool on);
  bool IsMirrored() const { return mirrored_; }
  void SetUseMask(bool on, bool force);
  bool GetUseMask() const { return useMask_; }

  // The topmost bone under the point (screen fractions), or none.
  BipedBone* HitTest(const Vec2& point, float tolerance);
  // The topmost bone whose segment passes near the point, or none.
  BipedBone* HitTestCapsule(const Vec2& point);
  // Box of the current pose relative to position; false (and the extents) when no bone
  // has an image.
  bool CalcBounds(Vec2& min, Vec2& max);
  // The animation's extents in screen fractions; outputs untouched without an animation.
  void GetExtents(Vec2& min, Vec2& max) const;
  float GetDuration() const;
  int GetFrameCount() const;

  void SetBoneImageName(const std::string& bone, const std::string& suffix);
  void SetBoneImage(const std::string& bone, const std::string& image, int unused);
  // -1 when there are no slots or no such bone, else 0.
  int ReleaseBoneImage(const std::string& bone);

  const std::vector<std::unique_ptr<BipedBone>>& Slots() const { return slots_; }
  BipedAnimation* GetAnimation() const { return animation_; }
  const std::string& GetAnimationName() const { return animationName_; }
  int GetFrame() const { return frame_; }
  float GetTime() const { return time_; }

  // Set directly by users.
  Vec2 drawnMin{0.0f, 0.0f};
  Vec2 drawnMax{0.0f, 0.0f};
  bool trackBounds = false;
  Vec2 position{0.5f, 0.9f};
  bool loop = true;
  BipedLoopCallback loopCallback = nullptr;
  void* loopUser = nullptr;
  float scale = 1.0f;
  float rate = 30.0f;
  uint32_t color = 0xFFFFFFFFu;
  bool additive = false;

 private:
  struct Pose {
    Vec2 pivot;      // screen fractions relative to position
    Vec2 direction;  // unit length measured in screen heights
  };

  void RebuildSlots();
  void SortSlots();
  BipedBone* FindSlot(const std::string& bone) const;
  // False for a bone that has no pose (no definition or no frames).
  bool GetPose(const BipedBone& slot, Pose& pose) const;
  bool IsVisible(const BipedBone& slot) const;
  void DrawBone(BipedBone& slot, const Vec2& offset);

  std::vector<std::unique_ptr<BipedBone>> slots_;  // entries may be empty; never shrinks
  BipedAnimation* animation_ = nullptr;
  int frame_ = 0;
  float time_ = 0.0f;
  std::string animationName_;
  bool mirrored_ = false;
  bool sortDirty_ = false;
  bool useMask_ = false;
};

}  // namespace bones
