/*
 * Implements the background effects and their registry. The creators below are registered under
 * names in HOMBackgroundFxKinds. Create splits a request into a type and a bracketed parameter,
 * builds the effect, then stores the parameter in params. Effects are driven through Start, then
 * Update and Draw, then Stop, and report that they have finished through done. Blurs also share a
 * list of live blurs: the newest one takes over the screen by suppressing the others, and
 * destroying a blur hands the screen back to the newest one left.
 */
#include "hom/room/hom_background_fx.h"

#include <algorithm>

#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "hom/room/hom_overlay_anim.h"
#include "hom/room/hom_scene_view.h"
#include "vfx/blur_capture.h"

namespace hom {

namespace {

// Fade speeds are alpha per unit of dt. Fading in at 2, a blur reaches its 0.67 target after about
// 0.34 of dt.
constexpr float kBlurFadeInSpeed = 2.0f;
constexpr float kBlurFadeOutSpeed = 3.0f;
constexpr float kBackFadeOutFactor = 3.0f;
// A blur at or above this alpha tells the popup manager it no longer needs the scene drawn below.
constexpr float kSceneHiddenAlpha = 0.99f;
// The shadow sits 0.025 up and left of the overlay and is 0.1 larger than the overlay's scale,
// both before zoom is applied.
const Vec2 kShadowLead(-0.025f, -0.025f);
const Vec2 kShadowGrowth(0.1f, 0.1f);

// Blurs are kept in construction order, so back() is always the newest live blur.
std::vector<HOMBackgroundBlur*>& LiveBlurList() {
  static std::vector<HOMBackgroundBlur*> blurs;
  return blurs;
}

void DrawBackgroundQuad(const Vec2& position, const Vec2& size, const Vec2& uv2, uint32_t color,
                        ImageCache* texture) {
  Graphics* g = Graphics::Instance();
  if (!g) return;
  ScreenVertex* v = GetScratchVertices();
  // Texture coordinates run from 0,0 to uv2. With no texture, the quad is drawn as a flat colour.
  const int n = BuildQuad(position, size, Vec2(0.0f, 0.0f), uv2, color, v);
  if (texture) {
    texture->Bind(0);
  } else {
    g->SetTexture(0, nullptr);
  }
  g->DrawArray(v, static_cast<uint32_t>(n), GPT_TRIANGLELIST);
}

std::unique_ptr<HOMBackgroundFxBase> MakeBackgroundShadow(HOMOverlay* overlay) {
  return std::make_unique<HOMBackgroundShadow>(overlay);
}

// Grey tenths, downsample in 1/1000, target alpha in 1/100: template arguments must be
// integers.
template <int GreyTenths, int DownsampleMilli, int TargetPercent, int Passes>
std::unique_ptr<HOMBackgroundFxBase> MakeBackgroundBlur(HOMOverlay* overlay) {
  // For example, <10, 250, 67, 5> gives grey 1.0, downsample 0.25, target alpha 0.67 and 5 passes.
  // The dark kinds use grey 5, which becomes 0.5.
  return std::make_unique<HOMBackgroundBlur>(overlay, GreyTenths / 10.0f, DownsampleMilli / 1000.0f,
                                             TargetPercent / 100.0f, Passes);
}

std::unique_ptr<HOMBackgroundFxBase> MakeBackgroundCache(HOMOverlay* overlay) {
  return std::make_unique<HOMBackgroundCache>(overlay);
}

std::unique_ptr<HOMBackgroundFxBase> MakeBackgroundFadeToBlack(HOMOverlay* overlay) {
  return std::make_unique<HOMBackgroundFadeToBlack>(overlay);
}

}  // namespace

// --- Shadow ----------------------------------------------------------------------------------

void HOMBackgroundShadow::OnStart() {
  // An empty parameter falls back to the default drop-shadow picture.
  sprite_.SetImage(params.empty() ? std::string(kDefaultPicture) : params, Vec2(0.0f, 0.0f),
                   Vec2(1.0f, 1.0f), false);
}

void HOMBackgroundShadow::Draw(const Vec2* offset, float zoom) {
  if (!sprite_.HasImage() || !overlay_) return;
  const Vec2 shift = offset ? *offset : Vec2(0.0f, 0.0f);
  sprite_.position = (overlay_->position + kShadowLead - shift) * zoom;
  sprite_.size = (overlay_->scale + kShadowGrowth) * zoom;
  sprite_.Render();
}

// --- Blur ------------------------------------------------------------------------------------

HOMBackgroundBlur::HOMBackgroundBlur(HOMOverlay* overlay, float grey, float downsample,
                                     float targetAlpha, int32_t passes)
    : HOMBackgroundFxBase(overlay),
      red_(grey),
      green_(grey),
      blue_(grey),
      downsample_(downsample),
      targetAlpha_(targetAlpha),
      passes_(passes) {
  LiveBlurList().push_back(this);
}

HOMBackgroundBlur::~HOMBackgroundBlur() {
  std::vector<HOMBackgroundBlur*>& blurs = LiveBlurList();
  blurs.erase(std::remove(blurs.begin(), blurs.end(), this), blurs.end());
  // After removal, the newest remaining blur is shown again.
  if (!blurs.empty()) blurs.back()->suppressed_ = false;
}

void HOMBackgroundBlur::ClearLiveBlurs() {
  LiveBlurList().clear();
}

void HOMBackgroundBlur::OnStart() {
  // The screen is captured one update after the overlay opens.
  skipUpdate_ = true;
}

void HOMBackgroundBlur::OnStop() {
  // The count includes this blur. Only a lone blur fades out; when another blur is live, this one
  // ends at once.
  if (LiveBlurList().size() < 2) {
    fadingOut_ = true;
  } else {
    done = true;
  }
}

void HOMBackgroundBlur::Update(float dt) {
  if (suppressed_) return;
  if (skipUpdate_) {
    skipUpdate_ = false;
    return;
  }
  // The blur is created on the first real update, sized to the screen. It is captured with force
  // and then takes the screen from older blurs.
  if (!blur_) {
    blur_ = std::make_unique<vfx::VFXBlur>();
    blur_->Init(static_cast<int32_t>(ScreenMetrics.width),
                static_cast<int32_t>(ScreenMetrics.height), 32, downsample_, passes_);
    Capture(true);
    TakeOverScreen();
  }
  if (fadingOut_) {
    // Ends once alpha falls below zero or is already zero. For example, 0.67 falling by 0.3 each
    // update goes 0.37, 0.07, -0.23, and is done on the third update.
    if (alpha_ > 0.0f) {
      alpha_ -= kBlurFadeOutSpeed * dt;
      if (alpha_ < 0.0f) done = true;
    } else {
      done = true;
    }
  } else if (alpha_ < targetAlpha_) {
    alpha_ += kBlurFadeInSpeed * dt;
  }
  // Clamping trims fade-in overshoot. For example, 0.6 + 2 × 0.05 = 0.7 becomes 0.67.
  alpha_ = std::clamp(alpha_, 0.0f, targetAlpha_);
  // Without force, Capture first tries to restore the saved contents and only redraws the scene if
  // that fails.
  if (blur_->NeedsRefresh()) Capture(false);
}

void HOMBackgroundBlur::TakeOverScreen() {
  for (HOMBackgroundBlur* other : LiveBlurList()) {
    if (other == this) continue;
    other->suppressed_ = true;
    // Starting from the highest alpha among the blurs it suppresses means the screen does not
    // flash back to unblurred.
    alpha_ = std::max(alpha_, other->alpha_);
  }
}

void HOMBackgroundBlur::Capture(bool force) {
  Graphics* g = Graphics::Instance();
  if (!blur_ || !g || !g->IsDeviceReady() || blur_->IsCapturing()) return;
  // When force is false and the saved contents restore, there is nothing to redraw.
  if (!force && blur_->RestoreContents()) return;
  HOMSceneView* view = HOMSceneView::Get();
  if (!view || !view->HasScene()) return;
  if (!blur_->BeginCapture(0xFF000000) || !blur_->IsCapturing()) return;
  Vec2 offset(0.0f, 0.0f);
  float zoom = 0.0f;
  view->GetView(&offset, &zoom);
  const bool bilinear = g->IsBilinear();
  // The own overlay is hidden while the scene is drawn, so it does not end up in its own blur.
  if (overlay_) overlay_->visible = false;
  // The scene is drawn at the reduced zoom with bilinear filtering on; both settings are put back
  // afterwards.
  if (zoom * downsample_ > 0.0f) view->SetZoom(zoom * downsample_);
  g->SetBilinearFilter(true);
  view->Draw();
  g->SetBilinearFilter(bilinear);
  if (overlay_) overlay_->visible = true;
  if (zoom > 0.0f) view->SetZoom(zoom);
  blur_->EndCapture();
  blur_->SaveContents();
}

void HOMBackgroundBlur::Draw(const Vec2* offset, float zoom) {
  if (suppressed_ || !blur_) return;
  // If the contents are lost and cannot be restored, nothing is drawn this frame.
  if (blur_->NeedsRefresh() && !blur_->RestoreContents()) return;
  // The single grey value is used for all three colour channels.
  blur_->color = ::PackColorARGB(red_, green_, blue_, alpha_);
  blur_->Render(offset ? *offset : Vec2(0.0f, 0.0f), zoom);
}

bool HOMBackgroundBlur::KeepsSceneDrawn() const {
  // alpha_ is clamped to targetAlpha_, and every built-in target (0.67 or 0.85) is below 0.99, so
  // the built-in blurs always keep the scene drawn.
  return alpha_ < kSceneHiddenAlpha;
}

// --- Cache -----------------------------------------------------------------------------------

HOMBackgroundCache::~HOMBackgroundCache() {
  // The render target is released here too, since the destructor can run without OnStop.
  if (picture_) Graphics::ReleaseRenderTarget(picture_);
}

void HOMBackgroundCache::OnStart() {
  // The capture is taken only when no picture is already held.
  if (!picture_) picture_ = AcquireSceneCapture("HOMBackgroundCache::OnStart", __LINE__);
}

void HOMBackgroundCache::OnStop() {
  if (picture_) Graphics::ReleaseRenderTarget(picture_);
  picture_ = nullptr;
  HOMBackgroundFxBase::OnStop();
}

void HOMBackgroundCache::Draw(const Vec2* offset, float zoom) {
  if (!picture_) return;
  // A pooled target keeps the copy its previous holder saved.
  if (!restored_) restored_ = picture_->RestoreContent();
  // Until the restore succeeds, nothing is drawn, and KeepsSceneDrawn stays true so the scene
  // still shows.
  if (!restored_ || ScreenMetrics.width == 0) return;
  // The quad is zoom by zoom, and its texture coordinates run to 1 across and to height over width
  // down. For example, 768 over 1024 gives 0.75.
  const float v = static_cast<float>(ScreenMetrics.height) / ScreenMetrics.width;
  DrawBackgroundQuad(offset ? *offset : Vec2(0.0f, 0.0f), Vec2(zoom, zoom), Vec2(1.0f, v),
                     0xFFFFFFFFu, picture_);
}

// --- Fade to black ---------------------------------------------------------------------------

void HOMBackgroundFadeToBlack::OnStart() {
  // Resetting here makes a restarted effect fade in again from clear.
  alpha_ = 0.0f;
  fadingIn_ = true;
}

void HOMBackgroundFadeToBlack::Update(float dt) {
  if (fadingIn_) {
    if (alpha_ < 1.0f) alpha_ += dt * speed_;
  } else {
    // Fading out runs three times faster than fading in, so full black clears in about a third of
    // the time it took to fill.
    alpha_ -= dt * speed_ * kBackFadeOutFactor;
    if (alpha_ < 0.0f) done = true;
  }
  alpha_ = std::clamp(alpha_, 0.0f, 1.0f);
}

void HOMBackgroundFadeToBlack::Draw(const Vec2* /*offset*/, float /*zoom*/) {
  // Covers the unit screen with no offset or zoom, so the black stays put however the view
  // scrolls.
  DrawBackgroundQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f),
                     ::PackColorARGB(0.0f, 0.0f, 0.0f, alpha_), nullptr);
}

// --- Registry --------------------------------------------------------------------------------

HOMBackgroundFxKinds& HOMBackgroundFxKinds::Instance() {
  static HOMBackgroundFxKinds kinds;
  return kinds;
}

HOMBackgroundFxKinds::HOMBackgroundFxKinds() {
  // The built-in kinds are registered on construction, so Instance() always returns a filled
  // registry.
  RegisterBuiltIns();
}

void HOMBackgroundFxKinds::RegisterBuiltIns() {
  Register("shadow", &MakeBackgroundShadow, false);
  // Template values are grey tenths, downsample thousandths, target alpha hundredths and pass
  // count.
  Register("blur", &MakeBackgroundBlur<10, 250, 67, 5>, false);
  Register("blur_less", &MakeBackgroundBlur<10, 250, 67, 3>, false);
  Register("blur_more", &MakeBackgroundBlur<10, 125, 85, 5>, false);
  Register("darkblur", &MakeBackgroundBlur<5, 250, 67, 5>, false);
  Register("darkblur_less", &MakeBackgroundBlur<5, 250, 67, 3>, false);
  Register("darkblur_more", &MakeBackgroundBlur<5, 125, 85, 5>, false);
  Register("cache", &MakeBackgroundCache, false);
  Register("fadetoblack", &MakeBackgroundFadeToBlack, false);
}

void HOMBackgroundFxKinds::Register(const std::string& name, Creator create, bool replace) {
  // A name already known keeps its creator unless replace is set. No second entry is ever added
  // for it.
  if (Entry* known = kinds_.Find(name)) {
    if (replace) known->create = create;
    return;
  }
  auto entry = std::make_unique<Entry>();
  entry->name = name;
  entry->create = create;
  kinds_.Add(name, std::move(entry));
}

std::unique_ptr<HOMBackgroundFxBase> HOMBackgroundFxKinds::Create(const std::string& request,
                                                                  HOMOverlay* overlay) const {
  if (request.empty()) return nullptr;
  std::string type;
  std::string inner;
  // For example, "shadow[ui_img/x.png]" gives the type shadow and the parameter ui_img/x.png.
  util::SplitEnclosed(request, '[', ']', type, inner);
  const Entry* entry = Find(type);
  if (!entry || !entry->create) return nullptr;
  std::unique_ptr<HOMBackgroundFxBase> fx = entry->create(overlay);
  // params is set only after construction, so effects read it in OnStart and not in their
  // constructors.
  if (fx) fx->params = inner;
  return fx;
}

void HOMBackgroundFxKinds::Reset() {
  // Any kinds registered beyond the built-ins are dropped.
  kinds_.Clear();
  RegisterBuiltIns();
}

}  // namespace hom
