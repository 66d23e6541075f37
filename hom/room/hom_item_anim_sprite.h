// The animated-sprite item: a crowd of small animated objects (sprites or bipeds) that
// wander between the waypoints of a layout, rest, bob, turn, leave fading trails and may
// carry a named behaviour; and the registry of those behaviours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/named_set.h"
#include "hom/room/hom_item.h"
#include "ui/biped_instance.h"
#include "ui/ui_sprite.h"

namespace LuaPlus {
class LuaObject;
}

namespace hom {

class HOMAnimObject;
class HOMItemAnimSprite;
class HOMLayout;

// What an animation file ("anim/" + name + ".lua") sets, with its defaults.
struct HOMAnimSpriteConfig {
  std::string Layout;
  std::string IdlePostcat;  // shown while travelling
  std::string MovePostcat;  // shown while resting
  std::string Type = "sprite";
  std::string Behaviour;
  float MoveSpeed = 5.0f;  // pixels per second
  float BobSpeed = 0.0f;   // degrees per second; 0 is no bobbing
  float BobAmplitude = 0.0f;
  float RotateSpeed = 360.0f;
  float IdleTime = 1.0f;
  float TrailTime = 0.0f;
  float TrailDuration = 0.0f;
  float TrailTransparency = 0.1f;
  int32_t TrailCount = 0;
  int32_t ObjectCount = 0;
  bool IsAdditive = false;
  bool ReverseFlip = false;
  bool ClickThru = false;
  bool CanRotate = false;
  bool AvoidVolumes = false;
  bool DisturbWater = false;
  std::vector<std::string> Images;
};

// Something an object does besides wandering.
class HOMBehaviour {
 public:
  explicit HOMBehaviour(HOMAnimObject* object) : object_(object) {}
  virtual ~HOMBehaviour() = default;
  HOMBehaviour(const HOMBehaviour&) = delete;
  HOMBehaviour& operator=(const HOMBehaviour&) = delete;

  // True makes the object skip its own rest handling this frame.
  virtual bool OnRest(float dt, float& restCountdown) = 0;

  HOMAnimObject* GetObject() const { return object_; }

 protected:
  HOMAnimObject* object_;
};

// Behaviours by name (letter case ignored).
class HOMBehaviourRegistry {
 public:
  using Creator = std::unique_ptr<HOMBehaviour> (*)(HOMAnimObject* object);
  struct Record {
    std::string name;
    Creator creator = nullptr;
  };

  static HOMBehaviourRegistry& Instance();

  // A taken name keeps its creator unless replace is set.
  void Register(const std::string& name, Creator creator, bool replace);
  // None for a name without a record or a record without a creator.
  std::unique_ptr<HOMBehaviour> Create(const std::string& name, HOMAnimObject* object) const;
  void Remove(const std::string& name) { records_.Remove(name); }
  void Clear() { records_.Clear(); }
  const num::NamedSet<Record*>& Records() const { return records_; }

 private:
  HOMBehaviourRegistry() = default;

  num::NamedSet<Record*> records_{true};
};

// One wandering object of an animated-sprite item.
class HOMAnimObject {
 public:
  struct TrailRecord {
    Vec2 position;
    math::Counter life;
    float animTime = 0.0f;
    bool mirrored = false;
  };

  // Draws the first rest, takes the turning speed and makes the behaviour.
  explicit HOMAnimObject(HOMItemAnimSprite* owner);
  virtual ~HOMAnimObject();
  HOMAnimObject(const HOMAnimObject&) = delete;
  HOMAnimObject& operator=(const HOMAnimObject&) = delete;

  // Puts the object at its start position.
  virtual void Place(const Vec2& position) = 0;
  // Travel, turning, bobbing, trails, then the rest.
  virtual void Update(float dt);
  virtual void Draw(const Vec2& offset, float scale);
  virtual bool HitTest(const Vec2& point) = 0;
  virtual float GetAnimTime() = 0;
  virtual void SetAnimTime(float time) = 0;
  // Counts the rest down; its end picks the next target.
  virtual void UpdateRest(float dt);
  virtual void DisturbWater(const Vec2& position, bool strong);
  virtual void DrawAt(const Vec2& screenPos, float scale, bool mirrored, bool additive,
                      uint32_t colour) = 0;
  // The image (or animation) of the base name with the travelling or resting suffix.
  virtual void SetPose(bool travelling) = 0;

  HOMItemAnimSprite* GetOwner() const { return owner_; }
  const HOMAnimSpriteConfig& GetConfig() const;
  // A rest length between 0.1 and 1 times IdleTime; 0 when IdleTime is not above 0.
  float DrawRestTime() const;
  // A base name from the image list; the name stays when the list is empty.
  void PickImageName();

  std::string ImageName;
  math::Counter TrailClock;
  Vec2 Position{0.0f, 0.0f};  // screen fractions
  Vec2 Size{0.0f, 0.0f};
  Vec2 Target{0.0f, 0.0f};
  math::AngleFollower Angle{180.0f, 0.0f};
  float RestCountdown = 0.0f;
  std::unique_ptr<HOMBehaviour> Behaviour;
  std::vector<TrailRecord> Trail;
  float BobOffset = 0.0f;
  float BobPhase = 0.0f;
  bool Mirrored = false;
  // Set by the last Update while the object moved.
  bool Travelling = false;

 protected:
  HOMItemAnimSprite* owner_;
};

// An object drawn as one sprite; its position is its centre.
class HOMAnimSpriteObject : public HOMAnimObject {
 public:
  using HOMAnimObject::HOMAnimObject;

  void Place(const Vec2& position) override;
  void Update(float dt) override;
  bool HitTest(const Vec2& point) override;
  float GetAnimTime() override { return Sprite.animationTime; }
  void SetAnimTime(float time) override { Sprite.animationTime = time; }
  void DrawAt(const Vec2& screenPos, float scale, bool mirrored, bool additive,
              uint32_t colour) override;
  void SetPose(bool travelling) override;

  ui::UISprite Sprite;
};

// An object drawn as a biped; its position is the middle of its bottom edge.
class HOMAnimBipedObject : public HOMAnimObject {
 public:
  using HOMAnimObject::HOMAnimObject;

  void Place(const Vec2& position) override;
  void Update(float dt) override;
  bool HitTest(const Vec2& point) override;
  // The biped's own playback time, so that a trail puts back exactly what it changed.
  float GetAnimTime() override { return Biped.GetTime(); }
  void SetAnimTime(float time) override;
  void DrawAt(const Vec2& screenPos, float scale, bool mirrored, bool additive,
              uint32_t colour) override;
  void SetPose(bool travelling) override;

  bones::BipedInstance Biped;
  bool FirstPose = true;
};

// Item kind "animsprite".
class HOMItemAnimSprite : public HOMItem {
 public:
  explicit HOMItemAnimSprite(HOMRoom* room);
  // Deletes the objects and the layout.
  ~HOMItemAnimSprite() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& point) override;
  // Loads the animation file of that name and places the objects.
  void SetCustomData(const std::string& name) override;
  std::string GetTypeName() const override { return "animsprite"; }
  void* GetVisual() override { return &objects_; }
  // Deletes every object and the layout.
  virtual void ClearObjects();

  // Where an object goes when its rest ends: a waypoint at random that is farther than the
  // object's smaller dimension (and, with AvoidVolumes, reachable without crossing a
  // volume), else its own position.
  Vec2 ChooseTarget(const HOMAnimObject& object) const;

  const HOMAnimSpriteConfig& GetConfig() const { return config_; }
  HOMAnimSpriteConfig& MutableConfig() { return config_; }
  const std::vector<std::unique_ptr<HOMAnimObject>>& GetObjects() const { return objects_; }
  HOMLayout* GetLayout() const { return layout_.get(); }

 private:
  void ReadConfig(const LuaPlus::LuaObject& table);

  HOMAnimSpriteConfig config_;
  std::unique_ptr<HOMLayout> layout_;
  std::vector<std::unique_ptr<HOMAnimObject>> objects_;
};

}  // namespace hom
