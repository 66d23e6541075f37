/*
 * Builds and runs the visual effects laid on room items, each a HOMVisualFx subclass created by
 * name through HOMVisualFxFactory. Create splits "name[parameter]", falls back to the default glow
 * for an unknown name, and calls Setup once the name and parameter are stored. The item then calls
 * Start, Update and Stop, and the draw hooks DrawItem, DrawFront, GetTint and GetOffset. Hooks
 * that change the item's colour, alpha or scale hold an FxItemLook, so the item is restored when
 * the hook returns. Particle effects of the "partfx_in" kind register a spawn id in a shared map,
 * so the emitter callback can find its effect and kill particles outside the item.
 */
#include "hom/room/hom_visual_fx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "core/game_clock.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/quad_builder.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_kinds.h"
#include "particles/effect_store.h"
#include "particles/emitter_group.h"
#include "ui/input_latch.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

float FxClamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

uint32_t FxPack(const math::Vec4& c) {
  return ::PackColorARGB(c.x, c.y, c.z, c.w);
}

// Tints of the colorize and spectral numbers at a level.
uint32_t FxColorizeTint(int32_t colour, float level) {
  // Numbers 1 to 6 are the ones the factory gives colorize_r, _g, _b, _r2, _g2 and _y; any other
  // number gives white. Numbers 4 and 5 scale the level, so number 5 at level 0.5 gets alpha 0.35.
  switch (colour) {
    case 1:
      return ::PackColorARGB(1.0f, 0.0f, 0.0f, level);
    case 2:
      return ::PackColorARGB(0.0f, 1.0f, 0.0f, level);
    case 3:
      return ::PackColorARGB(0.0f, 0.0f, 1.0f, level);
    case 4:
      return ::PackColorARGB(0.98f, 0.22f, 0.35f, level * 0.4f);
    case 5:
      return ::PackColorARGB(0.4f, 0.9f, 0.07f, level * 0.7f);
    case 6:
      return ::PackColorARGB(1.0f, 1.0f, 0.0f, level);
    default:
      return WhiteWithAlpha(level);
  }
}

uint32_t FxSpecGlowTint(int32_t colour, float level) {
  // Numbers 1 to 6 match spec_glow_r, _g, _b, _c, _m and _y; 0 and any other number give white.
  switch (colour) {
    case 1:
      return ::PackColorARGB(1.0f, 0.0f, 0.0f, level);
    case 2:
      return ::PackColorARGB(0.0f, 1.0f, 0.0f, level);
    case 3:
      return ::PackColorARGB(0.0f, 0.0f, 1.0f, level);
    case 4:
      return ::PackColorARGB(0.0f, 1.0f, 1.0f, level);
    case 5:
      return ::PackColorARGB(1.0f, 0.0f, 1.0f, level);
    case 6:
      return ::PackColorARGB(1.0f, 1.0f, 0.0f, level);
    default:
      return WhiteWithAlpha(level);
  }
}

// Puts the item's colour, alpha and scale back when a draw that changed them ends.
class FxItemLook {
 public:
  // The look is taken when the guard is built at the start of a draw hook, and put back by the
  // destructor. The item must outlive the guard.
  explicit FxItemLook(HOMItem* item)
      : item_(item),
        colour_(item->GetColor()),
        alpha_(item->GetAlpha()),
        scale_(item->GetScale()) {}
  ~FxItemLook() {
    item_->SetColor(colour_);
    item_->SetAlpha(alpha_);
    item_->SetScale(scale_);
  }
  FxItemLook(const FxItemLook&) = delete;
  FxItemLook& operator=(const FxItemLook&) = delete;

 private:
  HOMItem* item_;
  math::Vec4 colour_;
  float alpha_;
  float scale_;
};

// Draws a picture where the sprite kind would draw the item's own.
void FxDrawInItemPlace(ui::UISprite& sprite, HOMItem* item, const Vec2& position,
                       const Vec2& viewOrigin, float zoom, uint32_t colour) {
  const Vec2 itemSize = item->GetSize();
  const float scale = item->GetScale();
  // The picture takes the item's size times its scale and zoom.
  sprite.size = itemSize * scale * zoom;
  sprite.color = colour;
  sprite.rotation = item->GetRotation();
  if (sprite.IsRotated()) {
    // A rotated sprite is placed at the item's centre.
    sprite.position = ((position - viewOrigin) + itemSize * 0.5f) * zoom;
    sprite.RenderRotated();
  } else {
    // An unrotated sprite is shifted by half the space the scale gives up, so it stays centred.
    // For example, size 0.2 at scale 0.8 moves it by 0.02.
    sprite.position = ((position - viewOrigin) + itemSize * ((1.0f - scale) * 0.5f)) * zoom;
    sprite.Render();
  }
}

uint32_t FxItemColour(const HOMItem* item, bool whiteWhenSelected) {
  // A selected item that is updating gets opaque white; otherwise the colour's alpha is multiplied
  // by the item's alpha.
  if (whiteWhenSelected && item->IsUpdating()) return 0xFFFFFFFFu;
  const math::Vec4& c = item->GetColor();
  return ::PackColorARGB(c.x, c.y, c.z, c.w * item->GetAlpha());
}

// The 32-bit user word of the particle spawn callback names the effect through this map.
std::unordered_map<uint32_t, HOMVisualFxPartFx*>& FxSpawnOwners() {
  // Entries are added by HOMVisualFxPartFx::Setup and removed by its destructor.
  static std::unordered_map<uint32_t, HOMVisualFxPartFx*> owners;
  return owners;
}

void FxKillOutside(part2d::Particle* particle, uint32_t user) {
  auto& owners = FxSpawnOwners();
  auto it = owners.find(user);
  // Unknown ids and null particles are ignored.
  if (it == owners.end() || !particle) return;
  // A particle outside the item's hit area is marked dying.
  if (!it->second->item->HitTest(particle->position)) particle->dying = true;
}

template <typename T, typename... A>
std::unique_ptr<HOMVisualFx> FxMake(HOMItem* item, A... a) {
  return std::make_unique<T>(item, a...);
}

}  // namespace

uint32_t WhiteWithAlpha(float v) {
  return ::PackColorARGB(1.0f, 1.0f, 1.0f, FxClamp01(v));
}

// Glow.

void HOMVisualFxGlow::Setup() {
  // For example, "glow[0.5]" gives opacity 0.5; a parameter atof cannot read gives 0.
  opacity = parameter.empty() ? 1.0f : static_cast<float>(std::atof(parameter.c_str()));
}

void HOMVisualFxGlow::Start() {
  active = true;
  strength = 0.0f;
}

void HOMVisualFxGlow::Update(float dt) {
  // This tests the value from before this step's decay, so the glow stays active for one more
  // update after its strength drops below zero, or for as long as the item forces the glow.
  active = !(strength < 0.0f && !item->IsGlowForced());
  strength -= fallRate * dt;
}

void HOMVisualFxGlow::Pulse() {
  // This must be called every frame to beat the decay. If frameTime equals dt, a pulsed frame nets
  // (riseFactor − 1) · fallRate · dt.
  strength += riseFactor * fallRate * GameClock::Instance().frameTime;
  strength = FxClamp01(strength);
}

uint32_t HOMVisualFxGlow::GetTint() {
  strength = FxClamp01(strength);
  // The pulse swings between 0.75 and 1.25. At strength 0.6 the alpha runs from 0.45 to 0.75 times
  // the opacity; at strength 1 it is clipped to 1 at the peak.
  const float pulse = 1.0f + 0.25f * std::sin(3.0f * GameClock::Instance().totalTime);
  return WhiteWithAlpha(FxClamp01(pulse * strength) * opacity);
}

// Highlight, colorize, spectral.

void HOMVisualFxHighlight::Start() {
  active = true;
  level = 0.0f;
  rising = true;
}

void HOMVisualFxHighlight::Update(float dt) {
  // The level moves by speed per second, clipped to 0..1; for example, speed 4 goes from 0 to 1 in
  // 0.25 s.
  level = FxClamp01(level + (rising ? speed * dt : -speed * dt));
  // The effect stays active while rising and until it has fallen back to 0 after rising is
  // cleared.
  active = rising || level > 0.0f;
}

uint32_t HOMVisualFxColorize::GetTint() {
  return FxColorizeTint(colour, level);
}

bool HOMVisualFxSpectral::DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  // At full level the item is not drawn at all; at level 0.3 it is drawn with alpha 0.7.
  if (level >= 1.0f) return true;
  FxItemLook look(item);
  item->SetAlpha(1.0f - level);
  item->Draw(position, viewOrigin, zoom);
  return true;
}

// Spec glow.

void HOMVisualFxSpecGlow::Update(float dt) {
  level += direction * speed * dt;
  // The level bounces between 0.1 and 0.9. For example, 0.85 plus a step of 0.1 gives 0.95, the
  // direction flips, and the clamp sets it to 0.9.
  if (level > 0.9f || level < 0.1f) direction = -direction;
  level = std::clamp(level, 0.1f, 0.9f);
}

bool HOMVisualFxSpecGlow::DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  FxItemLook look(item);
  item->SetAlpha(1.0f - level);
  item->Draw(position, viewOrigin, zoom);
  return true;
}

uint32_t HOMVisualFxSpecGlow::GetTint() {
  return FxSpecGlowTint(colour, level);
}

// Float.

void HOMVisualFxFloat::Start() {
  active = true;
  level = 0.0f;
  rising = true;
}

void HOMVisualFxFloat::Update(float dt) {
  // It settles twice as fast as it lifts.
  level = FxClamp01(level + (rising ? speed * dt : -2.0f * speed * dt));
  // This ends only after rising is cleared and the level reaches 0.
  active = rising || level > 0.0f;
}

Vec2 HOMVisualFxFloat::LiftOffset() const {
  // Pixels become screen fractions through the inverse screen size, scaled by the level.
  return Vec2(liftPixels.x * ScreenMetrics.invWidth * level,
              liftPixels.y * ScreenMetrics.invHeight * level);
}

bool HOMVisualFxFloat::DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  FxItemLook look(item);
  // The shadow is the item drawn black at its unlifted place, with alpha shadowOpacity × level and
  // the grown scale; DrawFront draws the item lifted over it. For example, growth 1.2 at level 0.5
  // adds 0.1 to the scale.
  item->SetColor(math::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  item->SetAlpha(shadowOpacity * level);
  item->SetScale(item->GetScale() + (growth - 1.0f) * level);
  item->Draw(position, viewOrigin, zoom);
  return true;
}

bool HOMVisualFxFloat::DrawFront(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  FxItemLook look(item);
  // A selected item is drawn with a white colour.
  if (item->IsUpdating()) item->SetColor(math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  item->SetScale(item->GetScale() + (growth - 1.0f) * level);
  item->DrawOverlay(position + LiftOffset(), viewOrigin, zoom);
  return true;
}

bool HOMVisualFxFloat::GetOffset(Vec2& offset) {
  // The item gets an offset only while the effect is active.
  if (!active) return false;
  offset = LiftOffset();
  return true;
}

// Sprite.

void HOMVisualFxSprite::Setup() {
  // With no parameter there is no image, and DrawFront draws nothing.
  if (!parameter.empty()) sprite.SetImage(parameter, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  itemSize = item->GetSize();
}

bool HOMVisualFxSprite::DrawFront(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  if (sprite.HasImage()) {
    FxDrawInItemPlace(sprite, item, position, viewOrigin, zoom, FxItemColour(item, false));
  }
  return true;
}

// Animate.

void HOMVisualFxAnimate::Setup() {
  // Only biped items are handled, and the type name is checked before the cast.
  if (item->GetTypeName() != "biped") return;
  if (auto* biped = dynamic_cast<HOMItemBiped*>(item)) {
    savedAnimation = biped->GetBiped().GetAnimationName();
  }
}

void HOMVisualFxAnimate::Start() {
  active = true;
  // For a biped the parameter becomes the item's custom data while the effect runs; Stop puts the
  // saved animation name back.
  if (!parameter.empty() && item->GetTypeName() == "biped") item->SetCustomData(parameter);
}

void HOMVisualFxAnimate::Stop() {
  active = false;
  if (item->GetTypeName() == "biped") item->SetCustomData(savedAnimation);
}

// Throb.

void HOMVisualFxThrob::Start() {
  active = true;
  level = 0.0f;
}

void HOMVisualFxThrob::Update(float dt) {
  // The level runs up to 1 and back down to 0 without end; direction starts from its initial
  // value.
  if (direction < 1) {
    level -= speed * dt;
    if (level <= 0.0f) {
      level = 0.0f;
      direction = 1;
    }
  } else {
    level += speed * dt;
    if (level >= 1.0f) {
      level = 1.0f;
      direction = -1;
    }
  }
}

bool HOMVisualFxThrob::DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  FxItemLook look(item);
  const bool snap = PixelSnap;
  // A resting item keeps its pixels crisp; a growing one moves smoothly.
  PixelSnap = level > -0.000001f && level < 0.000001f;
  if (item->IsUpdating()) item->SetColor(math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  item->SetScale(item->GetScale() + (growth - 1.0f) * level);
  item->Draw(position, viewOrigin, zoom);
  // The global snap flag is put back, so other draws are not affected.
  PixelSnap = snap;
  return true;
}

uint32_t HOMVisualFxThrob::GetTint() {
  return FxPack(item->GetColor());
}

// Particles.

HOMVisualFxPartFx::~HOMVisualFxPartFx() {
  // The id is removed so the callback can no longer reach this effect, and the callback is cleared
  // before the system goes back to the cache.
  if (spawnId != 0) FxSpawnOwners().erase(spawnId);
  if (system) {
    system->SetEmitterCallback(nullptr, 0);
    part2d::Part2DCache::Instance().Release(system);
  }
}

void HOMVisualFxPartFx::Setup() {
  // For example, "partfx_in[sparks]" loads "effects/sparks.p2d". Only the inside variant registers
  // a callback.
  system = part2d::Part2DCache::Instance().Acquire("effects/" + parameter + ".p2d", 0, false);
  if (!system || !inside) return;
  static uint32_t nextSpawnId = 0;
  // Ids skip 0, which means unregistered, and skip any id still in the map after the counter
  // wraps.
  do {
    ++nextSpawnId;
  } while (nextSpawnId == 0 || FxSpawnOwners().count(nextSpawnId));
  spawnId = nextSpawnId;
  FxSpawnOwners()[spawnId] = this;
  system->SetEmitterCallback(FxKillOutside, spawnId);
}

void HOMVisualFxPartFx::Start() {
  active = true;
  emitting = true;
}

void HOMVisualFxPartFx::Stop() {
  emitting = false;
  if (system) system->Reset();
}

void HOMVisualFxPartFx::Update(float dt) {
  if (!system) {
    // Nothing to fade out: the effect ends when asked.
    active = emitting;
    return;
  }
  if (emitting) {
    const Vec2 box = item->GetRotatedSize();
    // The box is centred on the item's centre and sized to its rotated size. For example, position
    // (0.4, 0.3), size (0.2, 0.1) and an unrotated box (0.2, 0.1) give the corner (0.4, 0.3).
    const Vec2 corner = item->GetPosition(true) + item->GetSize() * 0.5f - box * 0.5f;
    system->EmitAlong(dt, corner, box);
    // Keep the box filled: every free particle gets a place.
    for (int32_t e = 0; e < system->GetEmitterCount(); ++e) {
      part2d::Part2DEmitter* emitter = system->GetEmitter(e);
      // Each update asks every emitter for MaxC particles at random places in the box.
      for (int32_t i = 0; emitter && i < emitter->MaxC; ++i) {
        emitter->SpawnParticle(RandomGen::Instance().RandomVec2Between(corner, corner + box));
      }
    }
  }
  system->Tick(dt);
  if (emitting) {
    active = true;
  } else {
    // After Stop the effect stays active while any emitter still has live particles.
    active = false;
    for (int32_t e = 0; e < system->GetEmitterCount(); ++e) {
      if (system->GetEmitter(e) && system->GetEmitter(e)->GetLiveCount() > 0) active = true;
    }
  }
}

bool HOMVisualFxPartFx::DrawFront(const Vec2&, const Vec2& viewOrigin, float zoom) {
  // The position argument is not used; particles were emitted in item coordinates and are drawn
  // through the view origin and zoom.
  if (system) system->Render(viewOrigin, zoom, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  return true;
}

// Outline.

void HOMVisualFxOutline::Start() {
  active = true;
  // The factor is measured only on the first Start. An item of zero width or height keeps the
  // factor it had.
  if (measured) return;
  measured = true;
  const Vec2 size = item->GetSize();
  if (size.x > 0.0f && size.y > 0.0f) {
    // This takes the larger of the two ratios that widen the item by 8 pixels. For example, width
    // 0.1 with invWidth 1/1000 gives (0.1 + 0.008) / 0.1 = 1.08.
    factor = std::max((size.x + 8.0f * ScreenMetrics.invWidth) / size.x,
                      (size.y + 8.0f * ScreenMetrics.invHeight) / size.y);
  }
}

bool HOMVisualFxOutline::DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  FxItemLook look(item);
  // This draws an enlarged black silhouette; DrawFront then draws the item unchanged on top,
  // leaving a black rim.
  item->SetColor(math::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  item->SetScale(item->GetScale() * factor);
  item->Draw(position, viewOrigin, zoom);
  return true;
}

bool HOMVisualFxOutline::DrawFront(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  item->Draw(position, viewOrigin, zoom);
  return true;
}

// Button.

void HOMVisualFxButton::Setup() {
  if (parameter.empty()) return;
  // For example, "a.png,b.png" sets the normal picture a.png and the pressed picture b.png.
  const std::vector<std::string> parts = util::Tokenize(parameter, ",;|");
  if (!parts.empty()) normal.SetImage(parts[0], Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (parts.size() >= 2) pressed.SetImage(parts[1], Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

bool HOMVisualFxButton::DrawFront(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  const bool held = input::IsButtonHeld(0);
  // Button 0 held shows the pressed picture when it has one; otherwise the normal one is used.
  ui::UISprite& picture = (held && pressed.HasImage()) ? pressed : normal;
  if (picture.HasImage()) {
    // An item that is updating is drawn white.
    FxDrawInItemPlace(picture, item, position, viewOrigin, zoom, FxItemColour(item, true));
  }
  return true;
}

// Bobbing.

void HOMVisualFxBobbing::Start() {
  active = true;
  phase = 0.0f;
  if (parameter.empty()) return;
  const size_t comma = parameter.find(',');
  // The parameter is read on every Start. For example, "6,0.5" gives 6 pixels of amplitude at 0.5
  // cycles per second; without a comma only the amplitude is set.
  amplitudePixels = static_cast<float>(std::atof(parameter.substr(0, comma).c_str()));
  if (comma != std::string::npos) {
    speed = static_cast<float>(std::atof(parameter.substr(comma + 1).c_str()));
  }
}

void HOMVisualFxBobbing::Update(float dt) {
  phase += speed * dt;
  while (phase >= 1.0f) phase -= 1.0f;
}

float HOMVisualFxBobbing::GetBobOffset() const {
  // 6.28318 is about 2π, so one phase unit is one sine cycle; the pixel amplitude becomes a screen
  // fraction.
  return std::sin(phase * 6.28318f) * amplitudePixels * ScreenMetrics.invHeight;
}

bool HOMVisualFxBobbing::IsAtRest() const {
  // The item counts as at rest near the sine's zero crossings: phase near 0, near 1 or within
  // 0.001 of 0.5.
  return phase < 0.01f || phase > 0.99f || (phase >= 0.499f && phase <= 0.501f);
}

bool HOMVisualFxBobbing::DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  FxItemLook look(item);
  if (item->IsUpdating()) item->SetColor(math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  item->Draw(position + Vec2(0.0f, GetBobOffset()), viewOrigin, zoom);
  return true;
}

uint32_t HOMVisualFxBobbing::GetTint() {
  return FxPack(item->GetColor());
}

// Video.

HOMVisualFxVideo::~HOMVisualFxVideo() {
  // listenedEvent is set only when Start registered with a video item.
  if (listenedEvent) listenedEvent->Unregister(this);
}

void HOMVisualFxVideo::Start() {
  active = true;
  // Items that are not video items just stay active without a clip change.
  if (item->GetTypeName() != "video") return;
  savedClip = item->GetCustomData();
  item->SetCustomData(parameter);
  if (auto* events = dynamic_cast<HOMVideoEvents*>(item)) {
    listenedEvent = &events->GetVideoEvent();
    listenedEvent->Register(this, &HOMVisualFxVideo::OnVideoEvent, this);
  }
  started = true;
}

void HOMVisualFxVideo::Stop() {
  started = false;
  active = false;
  // The saved clip is put back only when it is not empty and differs from the clip now set.
  if (item->GetTypeName() == "video" && !savedClip.empty() && savedClip != item->GetCustomData()) {
    item->SetCustomData(savedClip);
  }
}

void HOMVisualFxVideo::OnVideoEvent(HOMItem*, num::ListenerKey, void* user) {
  auto* fx = static_cast<HOMVisualFxVideo*>(user);
  // A video event while the effect is not started clears active.
  if (!fx->started) fx->active = false;
}

// Factory.

HOMVisualFxFactory& HOMVisualFxFactory::Instance() {
  static HOMVisualFxFactory factory;
  return factory;
}

HOMVisualFxFactory::HOMVisualFxFactory() {
  // "default" and "glow" make the same effect, and "default" is also the fallback in Create.
  Register("default", [](HOMItem* i) { return FxMake<HOMVisualFxGlow>(i); });
  Register("glow", [](HOMItem* i) { return FxMake<HOMVisualFxGlow>(i); });
  Register("highlight", [](HOMItem* i) { return FxMake<HOMVisualFxHighlight>(i, 4.0f); });
  Register("highlight_s", [](HOMItem* i) { return FxMake<HOMVisualFxHighlight>(i, 2.0f); });
  Register("highlight_f", [](HOMItem* i) { return FxMake<HOMVisualFxHighlight>(i, 20.0f); });
  Register("colorize_r", [](HOMItem* i) { return FxMake<HOMVisualFxColorize>(i, 10.0f, 1); });
  Register("colorize_g", [](HOMItem* i) { return FxMake<HOMVisualFxColorize>(i, 10.0f, 2); });
  Register("colorize_b", [](HOMItem* i) { return FxMake<HOMVisualFxColorize>(i, 10.0f, 3); });
  Register("colorize_r2", [](HOMItem* i) { return FxMake<HOMVisualFxColorize>(i, 10.0f, 4); });
  Register("colorize_g2", [](HOMItem* i) { return FxMake<HOMVisualFxColorize>(i, 10.0f, 5); });
  Register("colorize_y", [](HOMItem* i) { return FxMake<HOMVisualFxColorize>(i, 10.0f, 6); });
  Register("spectral", [](HOMItem* i) { return FxMake<HOMVisualFxSpectral>(i, 10.0f, 0); });
  Register("spectral_r", [](HOMItem* i) { return FxMake<HOMVisualFxSpectral>(i, 10.0f, 1); });
  Register("spectral_g", [](HOMItem* i) { return FxMake<HOMVisualFxSpectral>(i, 10.0f, 2); });
  Register("spectral_b", [](HOMItem* i) { return FxMake<HOMVisualFxSpectral>(i, 10.0f, 3); });
  Register("float", [](HOMItem* i) { return FxMake<HOMVisualFxFloat>(i); });
  Register("sprite", [](HOMItem* i) { return FxMake<HOMVisualFxSprite>(i); });
  Register("animate", [](HOMItem* i) { return FxMake<HOMVisualFxAnimate>(i); });
  Register("throb", [](HOMItem* i) { return FxMake<HOMVisualFxThrob>(i); });
  Register("partfx", [](HOMItem* i) { return FxMake<HOMVisualFxPartFx>(i, false); });
  Register("partfx_in", [](HOMItem* i) { return FxMake<HOMVisualFxPartFx>(i, true); });
  Register("spec_glow", [](HOMItem* i) { return FxMake<HOMVisualFxSpecGlow>(i, 0); });
  Register("spec_glow_r", [](HOMItem* i) { return FxMake<HOMVisualFxSpecGlow>(i, 1); });
  Register("spec_glow_g", [](HOMItem* i) { return FxMake<HOMVisualFxSpecGlow>(i, 2); });
  Register("spec_glow_b", [](HOMItem* i) { return FxMake<HOMVisualFxSpecGlow>(i, 3); });
  Register("spec_glow_c", [](HOMItem* i) { return FxMake<HOMVisualFxSpecGlow>(i, 4); });
  Register("spec_glow_m", [](HOMItem* i) { return FxMake<HOMVisualFxSpecGlow>(i, 5); });
  Register("spec_glow_y", [](HOMItem* i) { return FxMake<HOMVisualFxSpecGlow>(i, 6); });
  Register("outline", [](HOMItem* i) { return FxMake<HOMVisualFxOutline>(i); });
  Register("button", [](HOMItem* i) { return FxMake<HOMVisualFxButton>(i); });
  Register("bobbing", [](HOMItem* i) { return FxMake<HOMVisualFxBobbing>(i); });
  Register("video", [](HOMItem* i) { return FxMake<HOMVisualFxVideo>(i); });
}

std::unique_ptr<HOMVisualFx> HOMVisualFxFactory::Create(const std::string& text,
                                                        HOMItem* item) const {
  std::string name;
  std::string parameter;
  // For example, "highlight[x]" gives the name "highlight" and the parameter "x".
  util::SplitEnclosed(text, '[', ']', name, parameter);
  std::unique_ptr<HOMVisualFx> fx = num::MetaFactory1<HOMVisualFx, HOMItem*>::Create(name, item);
  if (fx) {
    fx->name = name;
    fx->parameter = parameter;
  } else {
    // An unknown name gets the default glow with no parameter, and its name is set to "default".
    fx = num::MetaFactory1<HOMVisualFx, HOMItem*>::Create("default", item);
    fx->name = "default";
  }
  // Setup runs last because several effects read the parameter in it.
  fx->Setup();
  return fx;
}

}  // namespace hom
