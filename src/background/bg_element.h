// The animated things of a background scene: decals that stand still, pan, rotate, bob,
// scroll their texture or glow; bipeds; soft bodies; particle systems. Each reads and
// writes itself as one entry of the scene file's `Background` list and is ticked and drawn
// by its scene while it is near the view. Kinds are made by name; names no kind answers to
// go to the custom component factory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "platform/luaplus/luaplus.h"
#include "ui/ui_sprite.h"

class WriteLua;

namespace bones {
class BipedInstance;
}
namespace part2d {
class Part2DSystem;
}
namespace vfx {
class SFXSoftbody;
}

namespace editor {
class EditorBrush;
class EditorMain;
}  // namespace editor

namespace background {

class BGScene;

// Kind numbers; the file stores the kind's name, never the number.
enum BGElementKind : int32_t {
  kBGPartSys = 0,
  kBGDecal = 1,
  kBGUVDecal = 2,
  kBGBobDecal = 3,
  kBGRotDecal = 4,
  kBGGlowDecal = 5,
  kBGPanDecal = 6,
  kBGBiped = 7,
  kBGSoftbody = 8,
  kBGCustom = 10,
  kBGUnknown = 11,
};

// The nine kind names; "unknown" for any other number.
std::string GetKindName(int32_t kind);

class BGElement {
 public:
  // What Load took from the file, so the scene's Reset can put it back.
  struct LoadedState {
    Vec2 position{0.0f, 0.0f};
    Vec2 size{0.0f, 0.0f};
    Vec2 direction{0.0f, 0.0f};
    Vec2 panOrigin{0.0f, 0.0f};
    float sort = 0.0f;
    float rotation = 0.0f;
  };

  explicit BGElement(BGScene* owner);
  virtual ~BGElement();
  BGElement(const BGElement&) = delete;
  BGElement& operator=(const BGElement&) = delete;

  virtual void Render(const Vec2& camera, float zoom) = 0;
  virtual void DrawOutline(const Vec2& camera, float zoom);
  virtual void Tick(float dt);
  // The common keys: Pos, Size, Dir (rescaled), Sort, Rotation.
  virtual void Load(const LuaPlus::LuaObject& table);
  virtual void Save(WriteLua& writer) const;
  virtual void UpdateExtent();
  virtual void UnloadResources();
  virtual void ResetState();
  virtual bool UsesResource(const std::string& text) const;
  virtual std::string GetResourceName() const;
  // Position, direction, sort, rotation and the loaded state; not the size.
  virtual void CopyFrom(const BGElement& other);
  virtual void SetResource(const std::string& resourceName) = 0;

  // Back to what Load read, then the kind's own reset; nothing without a loaded state.
  void RestoreLoadedState();
  // The screen centre with the camera and zoom, wrapped around the scene's Max when the
  // scene wraps.
  Vec2 ScreenCentre(const Vec2& camera, float zoom) const;
  // Within the view plus a margin of 0.05 screen.
  bool IsVisible(const Vec2& camera, float zoom) const;
  // The name written as `Type`.
  std::string GetTypeName() const;
  BGScene* GetScene() const { return scene; }

  std::string name;
  int32_t kind = kBGUnknown;
  BGScene* scene;
  Vec2 position{0.0f, 0.0f};
  Vec2 size{0.0f, 0.0f};
  Vec2 direction{0.0f, 0.0f};
  // Where a panning decal comes back on the axis it does not move along.
  Vec2 panOrigin{0.0f, 0.0f};
  // Half-extent of the visibility test.
  Vec2 extent;
  float sort = 0.0f;
  float rotation = 0.0f;
  // Only selectable elements are found by the scene's delete-at-point.
  bool selectable = true;
  LoadedState loaded;
  bool hasLoadedState = false;
};

// A picture; the base of the animated decals.
class BGDecal : public BGElement {
 public:
  explicit BGDecal(BGScene* owner);

  void Render(const Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(WriteLua& writer) const override;
  void UnloadResources() override;
  void ResetState() override;
  bool UsesResource(const std::string& text) const override;
  std::string GetResourceName() const override;
  void CopyFrom(const BGElement& other) override;
  void SetResource(const std::string& resourceName) override;

  bool additive = false;
  ui::UISprite picture;
  std::string spriteImg;
  float phase = 0.0f;
  float alpha = 1.0f;
  float loadedAlpha = 1.0f;
  bool loadedAdditive = false;
  bool pictureLoaded = false;
  // Set by Load: a decal from a file keeps the size it read.
  bool keepSize = false;

 protected:
  // Queues the picture centred at the screen point with the given size onto the scene's
  // batch; nothing while there is no picture.
  void DrawAt(const Vec2& centre, const Vec2& drawSize);
  uint32_t Colour() const;
};

// Moves along its direction and comes back at the far side once out of view.
class BGPanDecal : public BGDecal {
 public:
  explicit BGPanDecal(BGScene* owner);
  void Tick(float dt) override;
};

// Turns by (Dir.x + Dir.y) x 300 degrees a second.
class BGRotDecal : public BGDecal {
 public:
  explicit BGRotDecal(BGScene* owner);
  void Tick(float dt) override;
};

// Swings around its place by a tenth of Dir on a sine.
class BGBobDecal : public BGDecal {
 public:
  explicit BGBobDecal(BGScene* owner);
  void Tick(float dt) override;
  void Render(const Vec2& camera, float zoom) override;
};

// Scrolls its texture by twice Dir a second.
class BGUVDecal : public BGDecal {
 public:
  explicit BGUVDecal(BGScene* owner);
  void Tick(float dt) override;
  void Render(const Vec2& camera, float zoom) override;

  Vec2 textureOffset{0.0f, 0.0f};
};

// Pulses its opacity between 0.5 and 1, drawn additive.
class BGGlowDecal : public BGDecal {
 public:
  explicit BGGlowDecal(BGScene* owner);
  void Tick(float dt) override;
  void Render(const Vec2& camera, float zoom) override;
};

class BGSoftbody : public BGElement {
 public:
  explicit BGSoftbody(BGScene* owner);
  ~BGSoftbody() override;

  void Render(const Vec2& camera, float zoom) override;
  void DrawOutline(const Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(WriteLua& writer) const override;
  void ResetState() override;
  std::string GetResourceName() const override { return softbodyFile; }
  void CopyFrom(const BGElement& other) override;
  void SetResource(const std::string& resourceName) override;

  std::unique_ptr<vfx::SFXSoftbody> softbody;
  std::string softbodyFile;
  float alpha = 1.0f;
  float loadedAlpha = 1.0f;
  bool additive = false;
  bool loadedAdditive = false;
};

class BGBiped : public BGElement {
 public:
  explicit BGBiped(BGScene* owner);
  ~BGBiped() override;

  void Render(const Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(WriteLua& writer) const override;
  void UpdateExtent() override;
  void ResetState() override;
  std::string GetResourceName() const override { return bipedName; }
  void CopyFrom(const BGElement& other) override;
  void SetResource(const std::string& resourceName) override;

  std::unique_ptr<bones::BipedInstance> animation;
  std::string bipedName;
};

class BGPartSys : public BGElement {
 public:
  explicit BGPartSys(BGScene* owner);
  ~BGPartSys() override;

  void Render(const Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(WriteLua& writer) const override;
  void ResetState() override;
  std::string GetResourceName() const override { return partSysFile; }
  void CopyFrom(const BGElement& other) override;
  void SetResource(const std::string& resourceName) override;

  // Taken from the particle cache and given back to it.
  part2d::Part2DSystem* system = nullptr;
  std::string partSysFile;
};

// Components registered by name from outside; the engine registers none.
using ComponentCreator = BGElement* (*)(BGScene* scene);
// The component's brush, registered with the background editor when it is attached.
using ComponentBrushCreator = std::unique_ptr<editor::EditorBrush> (*)(editor::EditorMain* editor);

struct CreateComponentData {
  std::string name;
  int32_t keyCode = 0;
  ComponentCreator create = nullptr;
  ComponentBrushCreator createBrush = nullptr;
};

class CustomComponentFactory {
 public:
  static CustomComponentFactory& Instance();

  // False when the name is taken.
  bool Register(const std::string& componentName, int32_t keyCode, ComponentCreator create,
                ComponentBrushCreator createBrush);
  // A new element of kind 10 carrying the name, or none.
  std::unique_ptr<BGElement> Create(const std::string& componentName, BGScene* scene) const;
  const CreateComponentData* Find(const std::string& componentName) const {
    return components_.Find(componentName);
  }
  template <typename Fn>
  void ForEach(Fn fn) const {
    components_.ForEach([](CreateComponentData* d, void* user) { (*static_cast<Fn*>(user))(*d); },
                        const_cast<Fn*>(&fn));
  }
  void Clear() { components_.Clear(); }

 private:
  num::NamedSet<CreateComponentData*> components_;
};

// Made by kind name (any case); other names go to the custom component factory.
std::unique_ptr<BGElement> CreateElement(BGScene* scene, const std::string& typeName);
// Reads `Type` and then the element's keys; none for an empty or unknown type.
std::unique_ptr<BGElement> CreateElementFromTable(BGScene* scene, const LuaPlus::LuaObject& table);
// The same kind with the element's values; it loads its picture on its first tick.
std::unique_ptr<BGElement> CloneElement(const BGElement& element);

}  // namespace background
