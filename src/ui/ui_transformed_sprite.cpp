/*
 * Loads and draws a free-form textured quad. LoadImage either borrows the picture of a sprite-set
 * entry or loads a texture that the sprite then owns, and it records the picture's natural size in
 * screen fractions. Setup combines that with the draw switches, colour and texture rectangle. Draw
 * turns the four corners into six screen-space vertices and sets the texture, blending, mip filter
 * and alpha test around a single draw call. The image pointer serves both the borrowed and the
 * owned case, so LoadImage releases any held picture before it takes a new one.
 */
#include "ui/ui_transformed_sprite.h"

#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"

namespace ui {

TrSprite::~TrSprite() {
  ReleaseImage();
}

void TrSprite::ReleaseImage() {
  sprite = nullptr;
  ownedImage_.reset();
  // image pointed at either the entry's picture or ownedImage_, so it is cleared in both cases.
  image = nullptr;
}

void TrSprite::LoadImage(const std::string& imageName) {
  if (image) ReleaseImage();
  // An empty name leaves the sprite with no picture and an empty name.
  if (imageName.empty()) {
    name.clear();
    return;
  }
  std::string resolved = imageName;
  // Only the first "###" is replaced: "menu_###.png" with the language name "en" gives
  // "menu_en.png".
  const size_t mark = resolved.find("###");
  if (mark != std::string::npos) {
    resolved.replace(mark, 3, UIManager::Instance().GetLanguageName());
    localized = true;
  }
  // A sprite-set entry takes precedence over a file of the same name. Its picture is loaded on
  // first use and stays with the entry, and naturalSize comes from the entry's frame size.
  if (SpriteInstance* entry = SpriteSet::Instance().Find(resolved)) {
    if (!entry->IsLoaded()) entry->LoadImage();
    image = entry->image.get();
    sprite = entry;
    entry->GetFrameSize(naturalSize);
  } else {
    Graphics* graphics = Graphics::Instance();
    // Without a graphics device nothing is loaded, and the error below is logged.
    std::unique_ptr<Image> loaded = graphics ? graphics->LoadTexture(resolved) : nullptr;
    // An image without pixels behind it is as good as none.
    if (loaded && !loaded->GetSurface()) loaded.reset();
    if (loaded) {
      // Pixel size times the inverse screen size gives screen fractions: a 256-pixel-wide texture
      // on a 1024-wide screen has a natural width of 0.25.
      naturalSize = Vec2(static_cast<float>(loaded->GetWidth()) * ScreenMetrics.invWidth,
                         static_cast<float>(loaded->GetHeight()) * ScreenMetrics.invHeight);
      ownedImage_ = std::move(loaded);
      image = ownedImage_.get();
    } else {
      VLOG(MSG_ERROR, "Unable to load image " << resolved << " into the TrSprite");
    }
  }
  // name keeps the resolved name even when loading failed.
  name = resolved;
}

void TrSprite::Setup(const std::string& imageName, bool isAdditive, bool mip, bool isEnabled,
                     bool alphaTestOn, uint32_t colour, const Vec2& texMin, const Vec2& texMax) {
  // The switches, colour and texture rectangle are set even when the picture failed to load.
  LoadImage(imageName);
  additive = isAdditive;
  mipFilter = mip;
  enabled = isEnabled;
  alphaTest = alphaTestOn;
  SetColor(colour);
  uv1 = texMin;
  uv2 = texMax;
}

void TrSprite::SetCorners(const Vec2& min, const Vec2& max) {
  // Corners go clockwise from the top left. Draw's vertex order and the per-edge rhw rely on this
  // order.
  corners[kTopLeft] = Vec2(min.x, min.y);
  corners[kTopRight] = Vec2(max.x, min.y);
  corners[kBottomRight] = Vec2(max.x, max.y);
  corners[kBottomLeft] = Vec2(min.x, max.y);
}

void TrSprite::SetColor(uint32_t colour) {
  for (uint32_t& c : cornerColors) c = colour;
}

bool TrSprite::Draw(float depth) {
  Graphics* g = Graphics::Instance();
  if (!enabled || !image || !g) return false;
  // Corners are screen fractions scaled to pixels, moved by half a pixel and shifted by
  // ScreenOffset. For example, x 0.5 on a 1024-wide screen with offset 0 gives 511.5.
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  const float ox = static_cast<float>(ScreenOffset.x);
  const float oy = static_cast<float>(ScreenOffset.y);
  float rhw[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  // With a depth, each vertical edge gets its height divided by depth as rhw, shared by both
  // corners of that edge. Left height 0.4, right height 0.2 and depth 0.8 give 0.5 and 0.25.
  if (depth != 0.0f) {
    const float leftRhw = (corners[kBottomLeft].y - corners[kTopLeft].y) / depth;
    const float rightRhw = (corners[kBottomRight].y - corners[kTopRight].y) / depth;
    rhw[kTopLeft] = rhw[kBottomLeft] = leftRhw;
    rhw[kTopRight] = rhw[kBottomRight] = rightRhw;
  }
  const Vec2 uvs[4] = {Vec2(uv1.x, uv1.y), Vec2(uv2.x, uv1.y), Vec2(uv2.x, uv2.y),
                       Vec2(uv1.x, uv2.y)};
  // Two triangles, bottom-left/top-left/top-right and top-right/bottom-right/bottom-left, cover
  // the quad with six vertices from the scratch buffer.
  static constexpr int kOrder[6] = {kBottomLeft, kTopLeft,     kTopRight,
                                    kTopRight,   kBottomRight, kBottomLeft};
  ScreenVertex* v = GetScratchVertices();
  for (int i = 0; i < 6; ++i) {
    const int c = kOrder[i];
    v[i].x = w * corners[c].x - 0.5f + ox;
    v[i].y = h * corners[c].y - 0.5f + oy;
    v[i].z = 0.0f;
    v[i].rhw = rhw[c];
    v[i].color = cornerColors[c];
    v[i].u = uvs[c].x;
    v[i].v = uvs[c].y;
  }
  g->SetTexture(0, image);
  // Additive blending and the mip filter are switched on only for this draw and reset after it.
  // The alpha-test state is written on every draw.
  if (additive) g->SetAdditiveBlend(true);
  if (mipFilter) g->SetTextureStageState(0, kMipFilterState, kMipFilterLinear);
  g->SetRenderState(GRS_ALPHATEST, alphaTest ? 1u : 0u);
  g->DrawArray(v, 6, GPT_TRIANGLELIST);
  if (additive) g->SetAdditiveBlend(false);
  if (mipFilter) g->SetTextureStageState(0, kMipFilterState, kMipFilterNone);
  return true;
}

}  // namespace ui
