/*
 * Runs overlay transition animations. Each kind captures the overlay, the screen beneath it or
 * both into render targets padded to powers of two, then draws those captures with zoom or alpha
 * over a timer. The base Update advances the timer and calls Finish once. Closing kinds then mark
 * the overlay closed. While a capture is being drawn, capturing is set so DrawOverlayWithAnim
 * renders the overlay itself instead of drawing the animation into its own capture. A registry
 * maps names to creators and parses requests of the form type[params].
 */
#include "hom/room/hom_overlay_anim.h"

#include <cstdlib>

#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "gameflow/game_transition.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "hom/room/hom_scene_view.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

constexpr float kZoomFadeTime = 0.5f;
constexpr float kFastCrossfadeTime = 0.01f;

Vec2 OverlayAnimScreenCorner(int32_t targetWidth, int32_t targetHeight) {
  // This gives the corner of the texture that holds the screen: an 800×600 screen in a 1024×1024
  // target gives (0.78125, 0.5859375), and a non-positive target size gives the whole texture.
  if (targetWidth <= 0 || targetHeight <= 0) return Vec2(1.0f, 1.0f);
  return Vec2(static_cast<float>(ScreenMetrics.width) / static_cast<float>(targetWidth),
              static_cast<float>(ScreenMetrics.height) / static_cast<float>(targetHeight));
}

void DrawOverlayCapture(ImageCache* target, const Vec2& position, const Vec2& size, const Vec2& uv2,
                        uint32_t color) {
  Graphics* g = Graphics::Instance();
  if (!g || !target) return;
  ScreenVertex* v = GetScratchVertices();
  // One textured quad spans UV (0,0) to uv2 at the given position and size, built in the shared
  // scratch vertices and drawn from texture stage 0.
  const int n = BuildSpriteQuad(0, position, size, Vec2(0.0f, 0.0f), uv2, color, v);
  target->Bind(0);
  g->DrawArray(v, static_cast<uint32_t>(n), GPT_TRIANGLELIST);
}

// The state's scene and the user interface as the screen shows them, into a target whose
// rendering has begun.
void DrawWholeScreen() {
  HOMSceneView* view = HOMSceneView::Get();
  // The scene is drawn only when there is one, while the user interface is always drawn.
  if (view && view->HasScene()) view->WarmUpAndDraw();
  ui::UIManager::Instance().Render();
}

bool HasCurrentState() {
  HOMSceneView* view = HOMSceneView::Get();
  return view && view->HasScene();
}

template <bool Opening, bool NoZoom, bool FixedAlpha>
std::unique_ptr<HOMOverlayAnimBase> MakeZoomFade(HOMOverlay* overlay) {
  // Opening kinds fade alpha from 0 to 1, and closing kinds fade from 1 to 0 and close the overlay
  // when they finish.
  return std::make_unique<HOMOverlayZoomFade>(
      overlay, Opening ? Vec2(0.0f, 1.0f) : Vec2(1.0f, 0.0f), NoZoom, FixedAlpha, !Opening);
}

template <bool Opening>
std::unique_ptr<HOMOverlayAnimBase> MakeStateFade(HOMOverlay* overlay) {
  return std::make_unique<HOMOverlayStateFade>(overlay,
                                               Opening ? Vec2(0.0f, 1.0f) : Vec2(1.0f, 0.0f));
}

std::unique_ptr<HOMOverlayAnimBase> MakeCrossfadeIn(HOMOverlay* overlay) {
  return std::make_unique<HOMOverlayCrossfade>(overlay, true, 1.0f);
}
std::unique_ptr<HOMOverlayAnimBase> MakeFastCrossfadeIn(HOMOverlay* overlay) {
  return std::make_unique<HOMOverlayCrossfade>(overlay, true, kFastCrossfadeTime);
}
std::unique_ptr<HOMOverlayAnimBase> MakeCrossfadeOut(HOMOverlay* overlay) {
  // The duration of 0 falls back to one second in the constructor, but a closing cross-fade ends
  // on its first Update anyway.
  return std::make_unique<HOMOverlayCrossfade>(overlay, false, 0.0f);
}

}  // namespace

ImageCache* AcquireSceneCapture(const char* tag, int line) {
  return Graphics::AcquireRenderTarget(gameflow::NextPowerOfTwo(ScreenMetrics.width),
                                       gameflow::NextPowerOfTwo(ScreenMetrics.height), 32, __FILE__,
                                       tag, line);
}

// --- Base ------------------------------------------------------------------------------------

void HOMOverlayAnimBase::Update(float dt) {
  // A hurried animation runs faster by the speed factor; finished_ guarantees Finish runs only
  // once.
  timer.Advance(IsHurried() ? dt * GetSpeedFactor() : dt);
  if (timer.remaining < 0.0f && !finished_) {
    finished_ = true;
    Finish();
  }
}

float HOMOverlayAnimBase::Progress() const {
  if (timer.duration <= 0.0f) return 1.0f;
  // For example, a duration of 0.5 with 0.125 remaining gives 0.75; a zero duration counts as
  // done.
  const float p = 1.0f - timer.remaining / timer.duration;
  return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
}

// --- Zoom and fade ---------------------------------------------------------------------------

HOMOverlayZoomFade::HOMOverlayZoomFade(HOMOverlay* overlay, const Vec2& alpha, bool noZoom,
                                       bool fixedAlpha, bool finishesOverlay)
    : HOMOverlayAnimBase(overlay),
      alpha_(alpha),
      noZoom_(noZoom),
      fixedAlpha_(fixedAlpha),
      finishesOverlay_(finishesOverlay) {
  // Defaults to half a second; Start may replace this from params.
  timer = math::Counter(kZoomFadeTime, kZoomFadeTime);
}

HOMOverlayZoomFade::~HOMOverlayZoomFade() {
  if (capture_) Graphics::ReleaseRenderTarget(capture_);
}

void HOMOverlayZoomFade::Start() {
  targetWidth_ = static_cast<int32_t>(gameflow::NextPowerOfTwo(ScreenMetrics.width));
  targetHeight_ = static_cast<int32_t>(gameflow::NextPowerOfTwo(ScreenMetrics.height));
  if (!params.empty()) {
    // A request such as "zoomfadein[2]" gives two seconds; unparsable or non-positive text keeps
    // the default.
    const float seconds = static_cast<float>(std::atof(params.c_str()));
    if (seconds > 0.0f) timer = math::Counter(seconds, seconds);
  }
  // Without a picture to zoom the overlay simply appears (or goes).
  capture_ = AcquireSceneCapture("HOMOverlayZoomFade::Start", __LINE__);
  // A negative remaining makes the next Update finish the animation.
  if (!capture_) timer.remaining = -1.0f;
}

void HOMOverlayZoomFade::Update(float dt) {
  HOMOverlayAnimBase::Update(dt);
  // The overlay is recaptured on every running tick, and once the timer ends the last capture is
  // kept.
  if (timer.remaining < 0.0f || !capture_ || !overlay_) return;
  if (!capture_->BeginRender()) return;
  capturing = true;
  capture_->Clear(0);
  overlay_->Render(Vec2(0.0f, 0.0f), 1.0f);
  capture_->EndRender();
  capturing = false;
}

void HOMOverlayZoomFade::GetPlacement(const Vec2* offset, float zoom, Vec2* position, Vec2* size,
                                      float* alpha) const {
  const float p = Progress();
  *alpha = fixedAlpha_ ? 1.0f : alpha_.x + (alpha_.y - alpha_.x) * p;
  if (noZoom_) {
    *size = Vec2(1.0f, 1.0f);
  } else if (alpha_.x <= alpha_.y) {
    *size = Vec2(p, p) * zoom;
  } else {
    *size = Vec2(1.0f - p, 1.0f - p) * zoom;
  }
  *position = Vec2(0.5f, 0.5f) - *size * 0.5f;
  if (offset) *position = *position - *offset;
}

void HOMOverlayZoomFade::Draw(const Vec2* offset, float zoom) {
  // Nothing is drawn until a capture has content.
  if (!capture_ || !capture_->hasContent) return;
  Vec2 position;
  Vec2 size;
  float alpha = 1.0f;
  GetPlacement(offset, zoom, &position, &size, &alpha);
  DrawOverlayCapture(capture_, position, size, OverlayAnimScreenCorner(targetWidth_, targetHeight_),
                     ::PackColorARGB(1.0f, 1.0f, 1.0f, alpha));
}

void HOMOverlayZoomFade::Finish() {
  // Only closing zoom-fades close the overlay.
  if (finishesOverlay_ && overlay_) overlay_->closed = true;
}

// --- State fade ------------------------------------------------------------------------------

HOMOverlayStateFade::HOMOverlayStateFade(HOMOverlay* overlay, const Vec2& alpha)
    : HOMOverlayAnimBase(overlay), alpha_(alpha) {}

HOMOverlayStateFade::~HOMOverlayStateFade() {
  if (capture_) Graphics::ReleaseRenderTarget(capture_);
  // Start may have hidden the interface, so it is made visible again here.
  ui::UIManager::Instance().visible = true;
}

void HOMOverlayStateFade::Start() {
  targetWidth_ = static_cast<int32_t>(gameflow::NextPowerOfTwo(ScreenMetrics.width));
  targetHeight_ = static_cast<int32_t>(gameflow::NextPowerOfTwo(ScreenMetrics.height));
  capture_ = AcquireSceneCapture("HOMOverlayStateFade::Start", __LINE__);
  if (!capture_) timer.remaining = -1.0f;
  ui::UIManager& ui = ui::UIManager::Instance();
  // The whole screen is captured once, and only when there is a state to show and rendering can
  // begin; the interface is forced visible so it appears in the picture.
  if (capture_ && HasCurrentState() && capture_->BeginRender()) {
    ui.visible = true;
    capturing = true;
    capture_->Clear(0);
    DrawWholeScreen();
    capture_->EndRender();
    capturing = false;
  }
  // Fading the old screen in over the overlay: the live interface would show through it.
  ui.visible = alpha_.x > alpha_.y;
}

float HOMOverlayStateFade::GetAlpha() const {
  return alpha_.x + (alpha_.y - alpha_.x) * Progress();
}

void HOMOverlayStateFade::Draw(const Vec2* /*offset*/, float /*zoom*/) {
  if (!capture_) return;
  // The alpha becomes the top byte over white: 0.5 gives 127, so the colour is 0x7FFFFFFF.
  const int a = static_cast<int>(GetAlpha() * 255.0f);
  DrawOverlayCapture(capture_, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f),
                     OverlayAnimScreenCorner(targetWidth_, targetHeight_),
                     (static_cast<uint32_t>(a & 0xFF) << 24) | 0x00FFFFFFu);
}

void HOMOverlayStateFade::Finish() {
  // Only the fade from 1 to 0 closes the overlay.
  if (alpha_.x > alpha_.y && overlay_) overlay_->closed = true;
}

// --- Cross-fade ------------------------------------------------------------------------------

HOMOverlayCrossfade::HOMOverlayCrossfade(HOMOverlay* overlay, bool opening, float duration)
    : HOMOverlayAnimBase(overlay), opening_(opening) {
  // A non-positive duration means one second; the fast kind passes 0.01.
  const float seconds = duration > 0.0f ? duration : 1.0f;
  timer = math::Counter(seconds, seconds);
}

HOMOverlayCrossfade::~HOMOverlayCrossfade() {
  if (stateCapture_) Graphics::ReleaseRenderTarget(stateCapture_);
  if (overlayCapture_) Graphics::ReleaseRenderTarget(overlayCapture_);
}

void HOMOverlayCrossfade::Start() {
  if (!opening_) {
    // A closing cross-fade lets the overlay draw its own content throughout.
    capturing = true;
    return;
  }
  targetWidth_ = static_cast<int32_t>(gameflow::NextPowerOfTwo(ScreenMetrics.width));
  targetHeight_ = static_cast<int32_t>(gameflow::NextPowerOfTwo(ScreenMetrics.height));
  overlayCapture_ = AcquireSceneCapture("HOMOverlayCrossfade::Start", __LINE__);
  // Either failed acquisition ends the animation at once; any target that was acquired is released
  // by the destructor.
  stateCapture_ = AcquireSceneCapture("HOMOverlayCrossfade::Start", __LINE__);
  if (!overlayCapture_ || !stateCapture_) {
    timer.remaining = -1.0f;
    return;
  }
  if (!stateCapture_->BeginRender()) return;
  ui::UIManager& ui = ui::UIManager::Instance();
  ui.visible = true;
  // The overlay is hidden while the screen is captured, so the picture shows only what lies
  // beneath it; it is shown again afterwards.
  if (overlay_) overlay_->visible = false;
  capturing = true;
  stateCapture_->Clear(0);
  DrawWholeScreen();
  stateCapture_->EndRender();
  capturing = false;
  if (overlay_) overlay_->visible = true;
  ui.visible = true;
}

void HOMOverlayCrossfade::Update(float dt) {
  HOMOverlayAnimBase::Update(dt);
  if (timer.remaining < 0.0f) return;
  // A closing cross-fade ends on its first running tick. Setting finished_ here stops the base
  // class from calling Finish again.
  if (!opening_) {
    timer.remaining = -1.0f;
    finished_ = true;
    Finish();
    return;
  }
  // An opening cross-fade recaptures the overlay on every tick.
  if (!overlayCapture_ || !overlay_ || !overlayCapture_->BeginRender()) return;
  capturing = true;
  overlayCapture_->Clear(0);
  overlay_->Render(Vec2(0.0f, 0.0f), 1.0f);
  overlayCapture_->EndRender();
  capturing = false;
}

void HOMOverlayCrossfade::Draw(const Vec2* offset, float zoom) {
  if (!opening_) {
    if (overlay_) overlay_->Render(offset ? *offset : Vec2(0.0f, 0.0f), zoom);
    return;
  }
  const Vec2 uv2 = OverlayAnimScreenCorner(targetWidth_, targetHeight_);
  // The frozen screen is drawn opaque, and the overlay capture is drawn over it with alpha equal
  // to Progress, so the overlay fades in.
  if (stateCapture_) {
    DrawOverlayCapture(stateCapture_, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), uv2, 0xFFFFFFFFu);
  }
  if (overlayCapture_ && overlayCapture_->hasContent) {
    DrawOverlayCapture(overlayCapture_, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), uv2,
                       ::PackColorARGB(1.0f, 1.0f, 1.0f, Progress()));
  }
}

void HOMOverlayCrossfade::Finish() {
  // Only the closing cross-fade closes the overlay.
  if (!opening_ && overlay_) overlay_->closed = true;
}

// --- Registry --------------------------------------------------------------------------------

HOMOverlayAnimKinds& HOMOverlayAnimKinds::Instance() {
  // A function-local static, built on first use with the built-in kinds already registered.
  static HOMOverlayAnimKinds kinds;
  return kinds;
}

HOMOverlayAnimKinds::HOMOverlayAnimKinds() {
  RegisterBuiltIns();
}

void HOMOverlayAnimKinds::RegisterBuiltIns() {
  Register("zoomfadein", &MakeZoomFade<true, false, false>);
  Register("zoomfadeout", &MakeZoomFade<false, false, false>);
  Register("fadein", &MakeZoomFade<true, true, false>);
  Register("fadeout", &MakeZoomFade<false, true, false>);
  Register("zoomin", &MakeZoomFade<true, false, true>);
  Register("zoomout", &MakeZoomFade<false, false, true>);
  Register("statefadein", &MakeStateFade<true>);
  Register("statefadeout", &MakeStateFade<false>);
  Register("crossfadein", &MakeCrossfadeIn);
  Register("crossfadeout", &MakeCrossfadeOut);
  Register("fastcrossfadein", &MakeFastCrossfadeIn);
  // The fast closing kind reuses the plain closing creator.
  Register("fastcrossfadeout", &MakeCrossfadeOut);
}

void HOMOverlayAnimKinds::Register(const std::string& name, Creator create) {
  // A duplicate name is ignored, so the first registration wins until Reset.
  if (kinds_.Contains(name)) return;
  auto entry = std::make_unique<Entry>();
  entry->name = name;
  entry->create = create;
  kinds_.Add(name, std::move(entry));
}

std::unique_ptr<HOMOverlayAnimBase> HOMOverlayAnimKinds::Create(const std::string& request,
                                                                HOMOverlay* overlay) const {
  if (request.empty()) return nullptr;
  std::string type;
  std::string inner;
  // "zoomfadein[1.5]" gives the type "zoomfadein" and params "1.5", which Start reads; an empty or
  // unknown type gives null.
  util::SplitEnclosed(request, '[', ']', type, inner);
  if (type.empty()) return nullptr;
  const Entry* entry = Find(type);
  if (!entry || !entry->create) return nullptr;
  std::unique_ptr<HOMOverlayAnimBase> anim = entry->create(overlay);
  if (anim) anim->params = inner;
  return anim;
}

void HOMOverlayAnimKinds::Reset() {
  // Reset drops every registration, including added ones, and then restores the built-ins.
  kinds_.Clear();
  RegisterBuiltIns();
}

void DrawOverlayWithAnim(HOMOverlay* overlay, const Vec2& offset, float zoom) {
  if (!overlay) return;
  // dynamic_cast means a transition of any other type, or none, falls through to a plain render,
  // as does an animation that is capturing.
  auto* anim = dynamic_cast<HOMOverlayAnimBase*>(overlay->transitionAnim.get());
  if (anim && !anim->capturing) {
    anim->Draw(&offset, zoom);
    return;
  }
  overlay->Render(offset, zoom);
}

}  // namespace hom
