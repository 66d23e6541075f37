/*
 * Builds a light map in a render target and lays it over the screen. LightingScene owns its
 * SceneLights and the light map. Init must run first to make and clear the map. RenderLights then
 * clears the map to the ambient colour and alpha-blends each visible light's sprite into it. Apply
 * multiplies the screen by the map with a doubling blend.
 */
#include "vfx/lighting_scene.h"

#include <algorithm>
#include <cmath>

#include "core/game_clock.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"

namespace vfx {

namespace {

constexpr float kLightPhaseMax = 20.0f;
constexpr uint32_t kLightApplyColour = 0x80808080;  // half the light map: doubled by the blend

}  // namespace

// A light counts as visible when its box, shifted by v and scaled by s, overlaps 0..1 on both
// axes. At s = 0.001 and v = 0, a light at x = 1100 with half-width 200 spans 0.9 to 1.3, so it is
// in on that axis.
bool SceneLight::IsVisible(const Vec2& v, float s) const {
  if (!enabled) return false;
  const Vec2 h = naturalSize * lightScale * 0.5f;
  return (position.x + h.x - v.x) * s >= 0.0f && (position.y + h.y - v.y) * s >= 0.0f &&
         (position.x - h.x - v.x) * s <= 1.0f && (position.y - h.y - v.y) * s <= 1.0f;
}

void SceneLight::Render(const Vec2& v, float s) {
  if (!enabled) return;
  Vec2 size = naturalSize * s * lightScale;
  if (pulsing) {
    // The size swings between (1 - amplitude) and (1 + amplitude) times the natural size: with an
    // amplitude of 0.2, from 0.8 to 1.2.
    const float p = std::sin((GameClock::Instance().totalTime + pulsePhase) * pulseFrequency);
    size = (naturalSize + naturalSize * (p * pulseAmplitude)) * s * lightScale;
  }
  // Alpha is the colour's top byte times the scene intensity: 0xFF with an intensity of 0.5 gives
  // 0.5.
  const float alpha = static_cast<float>(color >> 24) / 255.0f * intensity;
  const uint32_t argb = PackColorARGB(static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                                      static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                                      static_cast<float>(color & 0xFF) / 255.0f, alpha);
  sprite.SetRect(((position - v) - size * 0.5f) * s, size, 0.0f, argb);
  // The sprite is drawn clipped to the unit square.
  sprite.RenderClipped(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
}

LightingScene::~LightingScene() {
  if (lightMap_) Graphics::ReleaseRenderTarget(lightMap_);
}

void LightingScene::Init(int32_t w, int32_t h, int32_t bitsPerPixel) {
  width_ = w;
  height_ = h;
  format_ = bitsPerPixel;
  // A second Init gives back the previous map before taking a new one.
  if (lightMap_) Graphics::ReleaseRenderTarget(lightMap_);
  lightMap_ = Graphics::AcquireRenderTarget(static_cast<uint32_t>(std::max(w, 0)),
                                            static_cast<uint32_t>(std::max(h, 0)),
                                            static_cast<uint32_t>(std::max(bitsPerPixel, 0)),
                                            __FILE__, "vfx::LightingScene::Init", __LINE__);
  // The map starts from a known clear colour, even before any RenderLights call.
  if (lightMap_ && lightMap_->BeginRender()) {
    lightMap_->Clear(kLightMapClear);
    lightMap_->EndRender();
  }
}

SceneLight* LightingScene::AddLight(const std::string& imageName, const Vec2& at, uint32_t argb,
                                    bool flag) {
  auto light = std::make_unique<SceneLight>();
  light->owner = this;
  // A random phase from 0 to 20 offsets each light's pulse.
  light->pulsePhase = RandomGen::Instance().RangeFloat(0.0f, kLightPhaseMax);
  light->position = at;
  light->color = argb;
  light->imageName = imageName;
  light->sprite.SetImage(imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  light->sprite.GetSize(light->naturalSize, 1.0f);
  light->flag2 = flag;
  lights_.push_back(std::move(light));
  return lights_.back().get();
}

void LightingScene::RemoveLight(SceneLight* light) {
  auto it =
      std::find_if(lights_.begin(), lights_.end(),
                   [light](const std::unique_ptr<SceneLight>& l) { return l.get() == light; });
  if (it != lights_.end()) lights_.erase(it);
}

void LightingScene::SetIntensity(float value) {
  for (auto& light : lights_) light->intensity = value;
}

void LightingScene::RenderLights(const Vec2& viewOffset, float scale) {
  Graphics* g = Graphics::Instance();
  // With no lights the map is not redrawn and keeps its last contents.
  if (!lightMap_ || lights_.empty() || !g) return;
  if (!lightMap_->BeginRender()) return;
  // The ambient colour is what remains wherever no light reaches.
  lightMap_->Clear(ambientColor);
  g->SetRenderState(GRS_SRCBLEND, GBLEND_SRCALPHA);
  g->SetRenderState(GRS_DESTBLEND, GBLEND_INVSRCALPHA);
  g->SetRenderState(GRS_ALPHATEST, 0);
  for (auto& light : lights_) {
    if (light->IsVisible(viewOffset, scale)) light->Render(viewOffset, scale);
  }
  g->SetRenderState(GRS_SRCBLEND, GBLEND_SRCALPHA);
  g->SetRenderState(GRS_DESTBLEND, GBLEND_INVSRCALPHA);
  lightMap_->EndRender();
}

void LightingScene::Apply() {
  Graphics* g = Graphics::Instance();
  if (!lightMap_ || !g || width_ <= 0 || height_ <= 0) return;
  ScreenVertex* quad = GetScratchVertices();
  // This is the part of the map the screen covers: 800 / 1024 across for a screen 800 wide.
  const Vec2 used(static_cast<float>(ScreenMetrics.width) / static_cast<float>(width_),
                  static_cast<float>(ScreenMetrics.height) / static_cast<float>(height_));
  BuildQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f),
            Vec2(lightMap_->MapUV(0.0f), lightMap_->MapUV(0.0f)),
            Vec2(lightMap_->MapUV(used.x), lightMap_->MapUV(used.y)), kLightApplyColour, quad);
  lightMap_->Bind(0);
  // MODULATE2 doubles the texel times the 0x80 vertex colour, which keeps the texel about as it
  // is. The blend then gives 2 × map × screen, so a mid-grey texel leaves the screen unchanged,
  // black darkens it fully and brighter texels brighten it.
  g->SetTextureStageState(0, GTSS_COLOROP, GTOP_MODULATE2);
  g->SetRenderState(GRS_ALPHATEST, 0);
  g->SetRenderState(GRS_SRCBLEND, GBLEND_DESTCOLOR);
  g->SetRenderState(GRS_DESTBLEND, GBLEND_SRCCOLOR);
  g->DrawArray(quad, 6, GPT_TRIANGLELIST);
  g->SetRenderState(GRS_SRCBLEND, GBLEND_SRCALPHA);
  g->SetRenderState(GRS_DESTBLEND, GBLEND_INVSRCALPHA);
  // Alpha test, the usual blend and plain modulation are restored for later drawing.
  g->SetRenderState(GRS_ALPHATEST, 1);
  g->SetTextureStageState(0, GTSS_COLOROP, GTOP_MODULATE);
}

}  // namespace vfx
