// The base of everything that acts in an in-room cutscene, a dialog scene or a room item:
// characters, biped and decal actors, and the room-item actor. Owners drive an object through
// the virtual operations below without knowing its kind.
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"

namespace cutscene {

// The kind word of a cutscene object.
constexpr int32_t kObjectCharacter = 0;
constexpr int32_t kObjectBiped = 1;
constexpr int32_t kObjectDecal = 2;
constexpr int32_t kObjectOther = 4;

class CutsceneObject {
 public:
  // The owner is the cutscene, dialog scene or room item holding the object; may be null.
  explicit CutsceneObject(void* owner);
  virtual ~CutsceneObject();
  CutsceneObject(const CutsceneObject&) = delete;
  CutsceneObject& operator=(const CutsceneObject&) = delete;

  // Advances by dt seconds.
  virtual void Update(float dt) = 0;
  // Positions are taken relative to origin and multiplied by scale.
  virtual void Render(const Vec2& origin, float scale) = 0;
  // Sets the object up from a data name.
  virtual void Init(const std::string& name) = 0;
  virtual bool HitTest(const Vec2& point);
  // True: a cutscene holding the object neither updates nor deletes it.
  virtual bool IsUpdatedByOwner();
  virtual void SetAnimation(const std::string& name) = 0;
  virtual void SetScale(float value);
  virtual void SetPosition(const Vec2& value);
  virtual void SetFlipped(bool value);
  virtual void SetSpeed(float value);
  virtual void SetAlpha(float value);
  virtual void SetSort(float value);
  // A kind calls it when its animation has played to its end.
  virtual void OnAnimationEnd();

  // The process-wide creation counter that gives new objects their sort value. It only
  // grows; the setter exists for the test listener that restores globals.
  static int32_t GetCreationCount();
  static void SetCreationCount(int32_t count);

  void* owner = nullptr;
  int32_t kind = kObjectOther;
  std::string name;
  Vec2 position{0.0f, 0.0f};
  // The drawn extent, written by the kind's Render.
  Vec2 size{0.0f, 0.0f};
  float scale = 1.0f;
  // Multiplies the time step of the kind's own animation.
  float speed = 1.0f;
  // Lower values are drawn first.
  float sort = 0.0f;
  float alpha = 1.0f;
  bool flipped = false;
  int32_t frame = 0;
  // Zero for kinds that keep no frame count.
  int32_t frameCount = 0;
};

}  // namespace cutscene
