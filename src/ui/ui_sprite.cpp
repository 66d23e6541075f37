#include "ui/ui_sprite.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "core/screen_metrics.h"

namespace ui {

namespace {
LoadingCallback g_loadingCallback = nullptr;
void* g_loadingUser = nullptr;
}  // namespace

void SetLoadingCallback(LoadingCallback callback, void* user) {
  g_loadingCallback = callback;
  g_loadingUser = user;
}

LoadingCallback GetLoadingCallback(void** user) {
  if (user) *user = g_loadingUser;
  return g_loadingCallback;
}

void CallLoadingCallback() {
  if (g_loadingCallback) g_loadingCallback(g_loadingUser);
}

UISprite::~UISprite() {
  Release();
}

void UISprite::SetImage(const std::string& name, const Vec2& corner1, const Vec2& corner2,
                        bool add) {
  const bool hadMask = hitMask != nullptr;
  Release();
  uv1 = corner1;
  uv2 = corner2;
  additive = add;
  animationTime = 0.0f;
  Graphics* graphics = Graphics::Instance();
  std::unique_ptr<Image> loaded = graphics ? graphics->LoadTexture(name) : nullptr;
  if (loaded && !loaded->GetSurface()) loaded.reset();
  if (!loaded) {
    VLOG(MSG_ERROR, "Unable to load image " << name);
    return;
  }
  image = std::move(loaded);
  GetSize(size, 1.0f);
  if (hadMask) BuildHitMask();
}

void UISprite::Release() {
  image.reset();
  FreeHitMask();
}

void UISprite::Animate(float dt) {
  // Plain images do not animate; sprite-set frames are not held here.
  (void)dt;
}

void UISprite::GetSize(Vec2& out, float scale) const {
  if (!image) {
    out = Vec2(0.0f, 0.0f);
    return;
  }
  out.x = std::fabs(uv2.x - uv1.x) * static_cast<float>(image->GetWidth()) *
          ScreenMetrics.invWidth * scale;
  out.y = std::fabs(uv2.y - uv1.y) * static_cast<float>(image->GetHeight()) *
          ScreenMetrics.invHeight * scale;
}

void UISprite::BuildHitMask() {
  FreeHitMask();
  Surface* surface = image ? image->GetSurface() : nullptr;
  if (surface) hitMask = surface->CreateHitMask();
}

void UISprite::FreeHitMask() {
  hitMask.reset();
}

bool UISprite::HitTestPixel(const Vec2& point, bool rotated, float tolerance) const {
  if (!hitMask || !hitMask->bits || size.x <= 0.0f || size.y <= 0.0f) return false;
  if (point.x < 0.0f || point.y < 0.0f || point.x > size.x || point.y > size.y) return false;
  float fx = point.x / size.x;
  float fy = point.y / size.y;
  if (rotated) std::swap(fx, fy);
  // Through the UV rectangle to a pixel of the mask.
  const float u = uv1.x + (uv2.x - uv1.x) * fx;
  const float v = uv1.y + (uv2.y - uv1.y) * fy;
  const int32_t px = static_cast<int32_t>(std::floor(u * static_cast<float>(hitMask->width)));
  const int32_t py = static_cast<int32_t>(std::floor(v * static_cast<float>(hitMask->height)));
  const int32_t t = std::clamp(static_cast<int32_t>(tolerance), 0, 64);
  for (int32_t y = py - t; y <= py + t; ++y) {
    for (int32_t x = px - t; x <= px + t; ++x) {
      if (hitMask->Test(x, y)) return true;
    }
  }
  return false;
}

}  // namespace ui
