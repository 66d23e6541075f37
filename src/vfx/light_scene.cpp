/*
 * Provides the two lighting-scene kinds behind one interface, with a light object that wraps each
 * light. The default kind hands lights to a LightingScene whose light map is sized to the screen's
 * power-of-two sides. The alpha-grid kind cuts a falloff zone into a darkening picture drawn
 * through a grid. Each scene owns its wrappers in lights_. Removing a light finds the wrapper,
 * removes the light it wraps and then erases the wrapper. The factory singleton settles the
 * preferred kind once, on first use.
 */
#include "vfx/light_scene.h"

#include <algorithm>

#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "vfx/lighting_scene.h"
#include "vfx/vert_grid.h"

namespace vfx {

namespace {

constexpr char kLightSceneDarkImage[] = "ui_img/black_bg.png";
constexpr float kLightSceneZoneFalloff = 0.5f;

// The smallest power of two from 2 up that is not below n.
int32_t LightScenePowerOfTwo(uint32_t n) {
  // Starts from 2 and stops at 2^30: 800 gives 1024, and 0 or 1 gives 2.
  uint32_t p = 2;
  while (p < n && p < (1u << 30)) p <<= 1;
  return static_cast<int32_t>(p);
}

}  // namespace

// --- light map kind -----------------------------------------------------------------------

VFXLightSceneDefault::VFXLightSceneDefault() : renderer_(std::make_unique<LightingScene>()) {}

// The light objects go first: they point into the renderer's lights.
VFXLightSceneDefault::~VFXLightSceneDefault() {
  // Base-class members are destroyed after the derived ones, so without this clear the wrappers
  // would outlive renderer_.
  lights_.clear();
}

void VFXLightSceneDefault::Init(const std::string& unused) {
  (void)unused;
  renderer_->Init(LightScenePowerOfTwo(ScreenMetrics.width),
                  LightScenePowerOfTwo(ScreenMetrics.height), kLightMapFormat);
}

void VFXLightSceneDefault::Update(float dt) {
  (void)dt;
  // Full darkness gives an opaque black ambient; a darkness of 0.25 gives 191 in each channel,
  // that is 0xFFBFBFBF.
  const uint32_t g = static_cast<uint32_t>(static_cast<int32_t>((1.0f - darkness) * 255.0f));
  renderer_->ambientColor = 0xFF000000u + g * 0x010101u;
  renderer_->SetIntensity(darkness);
  // This uses the origin and scale saved by the last Render, which are zero and 1 before the first
  // one.
  renderer_->RenderLights(origin_, scale_);
}

void VFXLightSceneDefault::Render(const Vec2& origin, float scale) {
  origin_ = origin;
  scale_ = scale;
  renderer_->Apply();
}

VFXLightObj* VFXLightSceneDefault::AddLight(const std::string& imageName, const Vec2& at,
                                            uint32_t argb) {
  SceneLight* light = renderer_->AddLight(imageName, at, argb, true);
  if (!light) return nullptr;
  lights_.push_back(std::make_unique<VFXLightObjDefault>(this, light));
  return lights_.back().get();
}

void VFXLightSceneDefault::RemoveLight(VFXLightObj* light) {
  if (!light) return;
  auto it =
      std::find_if(lights_.begin(), lights_.end(),
                   [light](const std::unique_ptr<VFXLightObj>& l) { return l.get() == light; });
  if (it == lights_.end()) return;
  // The cast holds because this scene only ever stores VFXLightObjDefault wrappers.
  renderer_->RemoveLight(static_cast<SceneLight*>(light->GetHandle()));
  lights_.erase(it);
}

void VFXLightObjDefault::SetPosition(const Vec2& at) {
  // No invalidation is needed here, since the light map is redrawn from the lights on every
  // Update.
  light_->position = at;
}
void VFXLightObjDefault::SetScale(float scale) {
  light_->lightScale = scale;
}
void VFXLightObjDefault::SetEnabled(bool on) {
  light_->enabled = on;
}

// --- alpha grid kind ----------------------------------------------------------------------

VFXLightSceneAlphaGrid::VFXLightSceneAlphaGrid() : grid_(std::make_unique<VFXAlphaGrid>(nullptr)) {}

VFXLightSceneAlphaGrid::~VFXLightSceneAlphaGrid() {
  lights_.clear();
}

void VFXLightSceneAlphaGrid::Init(const std::string& unused) {
  (void)unused;
  // The grid has 50 cells in each direction.
  grid_->Resize(kGridCells, kGridCells);
  sprite_.SetImage(kLightSceneDarkImage, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

void VFXLightSceneAlphaGrid::Render(const Vec2& origin, float scale) {
  // Darkness becomes the alpha of the darkening picture.
  grid_->color[3] = darkness;
  grid_->SetFromSprite(&sprite_, sprite_.uv1, sprite_.uv2);
  grid_->Render(origin, scale);
}

VFXLightObj* VFXLightSceneAlphaGrid::AddLight(const std::string& imageName, const Vec2& at,
                                              uint32_t argb) {
  (void)argb;
  // The probe sprite only measures the image; the picture itself is not drawn, and the colour is
  // ignored in this kind.
  ui::UISprite probe;
  probe.SetImage(imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (!probe.HasImage()) return nullptr;
  Vec2 size(0.0f, 0.0f);
  probe.GetSize(size, 1.0f);
  // The radius is a quarter of width plus height: a 64 × 128 image gives 48.
  AlphaZone* zone = grid_->AddZone(at, (size.x + size.y) * 0.25f, kLightSceneZoneFalloff);
  if (!zone) return nullptr;
  lights_.push_back(std::make_unique<VFXLightObjAlphaZone>(this, zone));
  return lights_.back().get();
}

void VFXLightSceneAlphaGrid::RemoveLight(VFXLightObj* light) {
  if (!light) return;
  auto it =
      std::find_if(lights_.begin(), lights_.end(),
                   [light](const std::unique_ptr<VFXLightObj>& l) { return l.get() == light; });
  if (it == lights_.end()) return;
  grid_->RemoveZone(static_cast<AlphaZone*>(light->GetHandle()), true);
  lights_.erase(it);
  // The grid is rebuilt after the zone and its wrapper are both gone.
  grid_->Invalidate();
}

void VFXLightSceneAlphaGrid::Invalidate(VFXLightObj* light) {
  (void)light;
  grid_->Invalidate();
}

void VFXLightObjAlphaZone::SetPosition(const Vec2& at) {
  zone_->position = at;
  // Each setter changes the zone directly and then asks the scene to rebuild the grid.
  scene_->Invalidate(this);
}

void VFXLightObjAlphaZone::SetScale(float scale) {
  zone_->scale = scale;
  scene_->Invalidate(this);
}

void VFXLightObjAlphaZone::SetEnabled(bool on) {
  zone_->enabled = on;
  scene_->Invalidate(this);
}

// --- factory ------------------------------------------------------------------------------

VFXLightSceneFactory& VFXLightSceneFactory::Instance() {
  // The object is made on the first call, and that is when DecideKind runs.
  static VFXLightSceneFactory factory;
  return factory;
}

int32_t VFXLightSceneFactory::DecideKind() {
  Graphics* g = Graphics::Instance();
  return g && g->GetPool() ? kDefault : kAlphaGrid;
}

std::unique_ptr<VFXLightScene> VFXLightSceneFactory::Create(int32_t kind) const {
  // A preferredKind of 2 still ends up as the default kind, since only 1 selects the grid.
  if (kind == kPreferred) kind = preferredKind;
  if (kind == kAlphaGrid) return std::make_unique<VFXLightSceneAlphaGrid>();
  return std::make_unique<VFXLightSceneDefault>();
}

}  // namespace vfx
