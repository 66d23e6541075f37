// Actions that move an item, put it on another item's place, change its hover cursor, play an
// animation on it, and start an in-room cutscene item.
#pragma once

#include <string>

#include "core/math_vector.h"
#include "hom/room/hom_action.h"

namespace cutscene {
struct CharacterAnim;
class Video;
}  // namespace cutscene
namespace bones {
struct BipedAnimation;
class BipedInstance;
}  // namespace bones

namespace hom {

// MOVE_ITEM[x|y|seconds]: a straight move from where the item stands to a pixel target.
class HOMActionMoveItem : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
  void Finish() override;
  void Update(float dt) override;

 private:
  Vec2 start_{0.0f, 0.0f};
  Vec2 target_{0.0f, 0.0f};
};

// SET_ANIMATION[name|endList] (restores the animation it replaced) and CHANGE_ANIMATION
// (keeps the new one). Ends with the animation, when something else changes it, or by timer.
class HOMActionSetAnimation : public HOMAction {
 public:
  HOMActionSetAnimation(HOMItem* item, ActionInfo* record, HOMRoom* room, bool restore);
  // Leaves the biped, video or character it listens to: actions are deleted without Finish.
  ~HOMActionSetAnimation() override;
  void Execute() override;
  void Finish() override;
  void Update(float dt) override;
  bool IsBlocking() const override { return false; }

  const std::string& GetSavedName() const { return savedName_; }

 private:
  void ReleaseListener();
  static void OnBipedEnd(bones::BipedInstance* biped, bones::BipedAnimation* anim, void* user);
  static void OnVideoFinished(cutscene::Video* video, void* user);
  static void OnCharacterEnded(const cutscene::CharacterAnim* anim, void* user);

  std::string savedName_;
  bool restore_;
};

// MOVE_ITEM, PLACE_ITEM, SET_CURSOR, SET_ANIMATION, CHANGE_ANIMATION and START_CUTSCENE.
void RegisterPlacementActions();

}  // namespace hom
