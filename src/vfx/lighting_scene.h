// The lighting renderer: lights (pictures with a colour, an intensity and an optional pulse)
// drawn into a light map cleared to a dark ambient colour, which is then multiplied over the
// finished screen picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace vfx {

class LightingScene;

struct SceneLight {
  // Whether any of its rectangle lies on screen through the view offset and scale.
  bool IsVisible(const Vec2& viewOffset, float scale) const;
  // Draws the picture into whatever is being rendered, clipped to the screen.
  void Render(const Vec2& viewOffset, float scale);

  LightingScene* owner = nullptr;
  Vec2 position{0.0f, 0.0f};  // centre, before the view offset
  Vec2 naturalSize{0.0f, 0.0f};
  bool enabled = true;
  uint32_t color = 0xFFFFFFFF;
  float intensity = 1.0f;  // multiplies the colour's alpha
  std::string imageName;
  ui::UISprite sprite;
  float lightScale = 1.0f;
  bool pulsing = false;
  float pulseFrequency = 1.0f;
  float pulseAmplitude = 1.0f;
  float pulsePhase = 0.0f;
  bool flag1 = true;  // read by the owners only
  bool flag2 = true;
};

class LightingScene {
 public:
  static constexpr uint32_t kLightMapClear = 0xFF000000;

  LightingScene() = default;
  ~LightingScene();
  LightingScene(const LightingScene&) = delete;
  LightingScene& operator=(const LightingScene&) = delete;

  // Takes the light map of exactly that size from the pool and clears it to opaque black.
  void Init(int32_t w, int32_t h, int32_t bitsPerPixel);
  // The scene keeps the light; the caller may hold it and write its position, light scale
  // and enabled flag.
  SceneLight* AddLight(const std::string& imageName, const Vec2& at, uint32_t argb, bool flag);
  // Nothing for a light that is not the scene's.
  void RemoveLight(SceneLight* light);
  void SetIntensity(float value);
  // Redraws the light map: ambient colour, then every visible light. Nothing without a light
  // map or without lights.
  void RenderLights(const Vec2& viewOffset, float scale);
  // Multiplies the light map over what is on screen.
  void Apply();

  ImageCache* GetLightMap() const { return lightMap_; }
  const std::vector<std::unique_ptr<SceneLight>>& GetLights() const { return lights_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetFormat() const { return format_; }

  uint32_t ambientColor = 0xFF090909;

 private:
  ImageCache* lightMap_ = nullptr;
  int32_t width_ = 1024;
  int32_t height_ = 1024;
  int32_t format_ = 8;
  std::vector<std::unique_ptr<SceneLight>> lights_;
};

}  // namespace vfx
