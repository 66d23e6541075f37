// Stage animations of dialog characters: a character walks in from the nearer screen edge to
// its slot, walks out to the nearer edge, slides to another slot, or fades in or out on its
// slot, each over half a second. Kinds are made by name through UIPanelAnimation::Factory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/named_set.h"

namespace cutscene {

class CutsceneObject;
class DialogScenePlayer;
class UIPanelAnimation;
struct DialogScene;

// One character on the dialog stage.
class DialogActor {
 public:
  DialogActor();
  ~DialogActor();
  DialogActor(const DialogActor&) = delete;
  DialogActor& operator=(const DialogActor&) = delete;

  // The bottom centre of the actor's slot, screen units; (0, 0) outside the slots.
  Vec2 GetSlotPosition() const;

  DialogScenePlayer* player = nullptr;
  std::unique_ptr<CutsceneObject> visual;
  std::unique_ptr<UIPanelAnimation> animation;
  const DialogScene* scene = nullptr;
  std::string name;
  std::string type;  // the type the visual was made for
  int32_t slotIndex = -1;
  int32_t priority = 0;
  Vec2 position{0.0f, 0.0f};  // top-left corner of the drawn character, screen units
  math::Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};  // only alpha is used
  uint8_t flipped = 0;
  // Has left the stage; removed at the next quiet frame.
  uint8_t gone = 0;
};

// Moves or fades one actor, which it does not own. Start at once, Update while not done,
// then Finish once; an animation replaced early is deleted without Finish.
class UIPanelAnimation {
 public:
  using FactoryType = num::MetaFactory1<UIPanelAnimation, DialogActor*>;
  // Every animation takes this long.
  static constexpr float kDuration = 0.5f;

  // "enter", "exit", "slide", "fadein", "fadeout" (case ignored); built on first use.
  static FactoryType& Factory();

  explicit UIPanelAnimation(DialogActor* owner);
  virtual ~UIPanelAnimation();
  UIPanelAnimation(const UIPanelAnimation&) = delete;
  UIPanelAnimation& operator=(const UIPanelAnimation&) = delete;

  virtual void Start() {}
  virtual void Finish() {}
  // Moves the actor from A to B; once the time has run out it only reports done.
  virtual void Update(float dt);

  bool IsDone() const { return done != 0; }

  DialogActor* actor = nullptr;
  math::Counter timer{kDuration, kDuration};
  uint8_t done = 0;
  Vec2 start{0.0f, 0.0f};  // A
  Vec2 end{0.0f, 0.0f};    // B

 protected:
  // Advances the timer; false, with done set, once it has run out.
  bool Advance(float dt);
  // The actor's visual and scene are both present.
  bool HasStage() const;
  // Where the actor's top-left corner goes for its bottom centre to stand on its slot.
  Vec2 SlotCorner() const;
};

class UIPanelAnimationEnter : public UIPanelAnimation {
 public:
  using UIPanelAnimation::UIPanelAnimation;
  void Start() override;
  void Finish() override;
};

class UIPanelAnimationExit : public UIPanelAnimation {
 public:
  using UIPanelAnimation::UIPanelAnimation;
  void Start() override;
  void Finish() override;
};

class UIPanelAnimationSlide : public UIPanelAnimation {
 public:
  using UIPanelAnimation::UIPanelAnimation;
  void Start() override;
};

class UIPanelAnimationFade : public UIPanelAnimation {
 public:
  UIPanelAnimationFade(DialogActor* owner, bool fadeOut);
  void Start() override;
  void Update(float dt) override;
  void Finish() override;

  bool IsFadeOut() const { return fadeOut_; }

 private:
  bool fadeOut_;
};

}  // namespace cutscene
