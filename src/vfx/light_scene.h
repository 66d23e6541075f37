// Lighting scenes: the whole screen darkened with lights showing through, behind one
// interface in two kinds (lights composed in a light map, or holes cut into a darkening
// picture through an alpha grid), and the light objects through which callers move, scale,
// switch and remove each light.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "ui/ui_sprite.h"

namespace vfx {

class VFXLightScene;
class LightingScene;
class VFXAlphaGrid;
struct SceneLight;
struct AlphaZone;

class VFXLightObj {
 public:
  explicit VFXLightObj(VFXLightScene* scene) : scene_(scene) {}
  virtual ~VFXLightObj() = default;
  VFXLightObj(const VFXLightObj&) = delete;
  VFXLightObj& operator=(const VFXLightObj&) = delete;

  virtual void SetPosition(const Vec2& at) = 0;
  virtual void SetScale(float scale) = 0;
  virtual void SetEnabled(bool on) = 0;
  // The light inside the scene: a SceneLight or an AlphaZone, by the scene's kind.
  virtual void* GetHandle() const = 0;

 protected:
  VFXLightScene* scene_ = nullptr;
};

class VFXLightScene {
 public:
  VFXLightScene() = default;
  // Deletes every light object.
  virtual ~VFXLightScene() = default;
  VFXLightScene(const VFXLightScene&) = delete;
  VFXLightScene& operator=(const VFXLightScene&) = delete;

  virtual void Init(const std::string& unused) = 0;
  virtual void Update(float dt) = 0;
  virtual void Render(const Vec2& origin, float scale) = 0;
  // None when the light cannot be made; the scene keeps the object.
  virtual VFXLightObj* AddLight(const std::string& imageName, const Vec2& at, uint32_t argb) = 0;
  // Nothing for none or for an object that is not the scene's.
  virtual void RemoveLight(VFXLightObj* light) = 0;
  // A light object changed.
  virtual void Invalidate(VFXLightObj* light) { (void)light; }

  const std::vector<std::unique_ptr<VFXLightObj>>& GetLights() const { return lights_; }

  float darkness = 1.0f;  // 0 none, 1 full

 protected:
  std::vector<std::unique_ptr<VFXLightObj>> lights_;
};

// Lights composed in a light map by the lighting renderer.
class VFXLightSceneDefault : public VFXLightScene {
 public:
  static constexpr int32_t kLightMapFormat = 16;

  VFXLightSceneDefault();
  ~VFXLightSceneDefault() override;

  void Init(const std::string& unused) override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  VFXLightObj* AddLight(const std::string& imageName, const Vec2& at, uint32_t argb) override;
  void RemoveLight(VFXLightObj* light) override;

  LightingScene& GetRenderer() { return *renderer_; }

 private:
  std::unique_ptr<LightingScene> renderer_;
  Vec2 origin_{0.0f, 0.0f};
  float scale_ = 1.0f;
};

// A darkening picture drawn through an alpha grid with a hole round each light.
class VFXLightSceneAlphaGrid : public VFXLightScene {
 public:
  static constexpr uint32_t kGridCells = 50;

  VFXLightSceneAlphaGrid();
  ~VFXLightSceneAlphaGrid() override;

  void Init(const std::string& unused) override;
  void Update(float dt) override { (void)dt; }
  void Render(const Vec2& origin, float scale) override;
  VFXLightObj* AddLight(const std::string& imageName, const Vec2& at, uint32_t argb) override;
  void RemoveLight(VFXLightObj* light) override;
  void Invalidate(VFXLightObj* light) override;

  VFXAlphaGrid& GetGrid() { return *grid_; }
  ui::UISprite& GetSprite() { return sprite_; }

 private:
  std::unique_ptr<VFXAlphaGrid> grid_;
  ui::UISprite sprite_;
};

class VFXLightObjDefault : public VFXLightObj {
 public:
  VFXLightObjDefault(VFXLightScene* scene, SceneLight* light) : VFXLightObj(scene), light_(light) {}
  void SetPosition(const Vec2& at) override;
  void SetScale(float scale) override;
  void SetEnabled(bool on) override;
  void* GetHandle() const override { return light_; }

 private:
  SceneLight* light_;
};

class VFXLightObjAlphaZone : public VFXLightObj {
 public:
  VFXLightObjAlphaZone(VFXLightScene* scene, AlphaZone* zone) : VFXLightObj(scene), zone_(zone) {}
  void SetPosition(const Vec2& at) override;
  void SetScale(float scale) override;
  void SetEnabled(bool on) override;
  void* GetHandle() const override { return zone_; }

 private:
  AlphaZone* zone_;
};

class VFXLightSceneFactory {
 public:
  enum Kind : int32_t { kDefault = 0, kAlphaGrid = 1, kPreferred = 2 };

  // Decides the preferred kind on first use.
  static VFXLightSceneFactory& Instance();
  // The light-map kind when the graphics object has its render-target pool, else the grid.
  static int32_t DecideKind();
  // Kind 2 is the preferred kind; 1 the alpha grid; every other value the default kind.
  std::unique_ptr<VFXLightScene> Create(int32_t kind) const;

  int32_t preferredKind = kDefault;

 private:
  VFXLightSceneFactory() : preferredKind(DecideKind()) {}
};

}  // namespace vfx
