/*
 * Implements the "gamestart" and "gameend" overlay animations and the registry of their bracketed
 * commands. Start reads the minigame's bounds. It fixes the end point (opening) or the start point
 * (closing) at the play rectangle's centre and takes a power-of-two render target. It then applies
 * the command list, which moves the other point and tunes zoom, fade, turns and time. Each Update
 * renders the overlay into the image with capturing set. Draw interpolates centre, scale, alpha
 * and angle by Progress between range.x and range.y. Finish marks the overlay closed for a closing
 * animation only.
 */
#include "hom/minigame/hom_minigame_overlay_anim.h"

#include <cmath>
#include <cstdlib>

#include "core/hash.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// Bounds narrower or shorter than this fraction of the screen fail Start.
constexpr float kOverlayAnimMinSize = 0.000001f;

// Smallest power of two, at least 2, not below the value.
int32_t OverlayAnimImageSide(float pixels) {
  const double wanted = std::ceil(static_cast<double>(pixels));
  int32_t side = 2;
  while (side < wanted && side < (1 << 30)) side <<= 1;
  return side;
}

// Two numbers of a "x,y" value; false when fewer than two parts are given.
bool OverlayAnimPair(const std::string& value, float& x, float& y) {
  // Parts past the second are ignored, and non-numeric parts read as 0: "3,4,5" gives (3,4).
  const std::vector<std::string> parts = util::Tokenize(value, ",");
  if (parts.size() < 2) return false;
  x = static_cast<float>(std::atof(parts[0].c_str()));
  y = static_cast<float>(std::atof(parts[1].c_str()));
  return true;
}

void OverlayCmdNoZoom(HOMMinigameOverlayAnim* anim, const std::string&, uintptr_t) {
  anim->zoom = false;
}

void OverlayCmdNoFade(HOMMinigameOverlayAnim* anim, const std::string&, uintptr_t) {
  anim->fade = false;
}

void OverlayCmdRotate(HOMMinigameOverlayAnim* anim, const std::string& value, uintptr_t) {
  // A bare "rotate" means one turn; a negative count turns the other way in Draw.
  anim->turns = value.empty() ? 1 : std::atoi(value.c_str());
}

void OverlayCmdItem(HOMMinigameOverlayAnim* anim, const std::string& value, uintptr_t) {
  HOMItem* item = HOMItemRegistry::Instance().FindByName(value, false);
  if (!item) {
    VLOG(MSG_ERROR, "Could not find item " << value << " !!!");
    return;
  }
  // The free point becomes the item's centre. For an unknown item it is left as it was.
  anim->FreePoint() = item->GetPosition(true) + item->GetSize() * 0.5f;
}

void OverlayCmdPos(HOMMinigameOverlayAnim* anim, const std::string& value, uintptr_t) {
  float x = 0.0f;
  float y = 0.0f;
  if (!OverlayAnimPair(value, x, y)) {
    VLOG(MSG_BADDATA, "Property 'pos' requires two numbers!!!");
    return;
  }
  anim->FreePoint() = Vec2(x, y);
}

void OverlayCmdPixels(HOMMinigameOverlayAnim* anim, const std::string& value, uintptr_t) {
  const std::vector<std::string> parts = util::Tokenize(value, ",");
  if (parts.size() < 2) {
    VLOG(MSG_BADDATA, "Property 'px' requires two numbers!!!");
    return;
  }
  // Screen pixels become screen fractions, with a zero screen dimension treated as 1. For example,
  // "400,300" on 800x600 gives (0.5,0.5); atoi drops any fraction.
  const float w = ScreenMetrics.width > 0 ? static_cast<float>(ScreenMetrics.width) : 1.0f;
  const float h = ScreenMetrics.height > 0 ? static_cast<float>(ScreenMetrics.height) : 1.0f;
  anim->FreePoint() = Vec2(static_cast<float>(std::atoi(parts[0].c_str())) / w,
                           static_cast<float>(std::atoi(parts[1].c_str())) / h);
}

void OverlayCmdMove(HOMMinigameOverlayAnim* anim, const std::string& value, uintptr_t) {
  float dx = 0.0f;
  float dy = 0.0f;
  if (!OverlayAnimPair(value, dx, dy)) {
    VLOG(MSG_BADDATA, "Property 'move' requires two numbers!!!");
    return;
  }
  // Start fixes the other point at the play rectangle's centre before the commands run, so move
  // offsets the free point from that centre. A later pos, px, item, mouse or self in the same list
  // overrides it.
  if (anim->opening) {
    anim->startPoint = anim->endPoint + Vec2(dx, dy);
  } else {
    anim->endPoint = anim->startPoint + Vec2(dx, dy);
  }
}

void OverlayCmdMouse(HOMMinigameOverlayAnim* anim, const std::string&, uintptr_t) {
  anim->FreePoint() = input::MouseDevice::Instance().GetCursorPos();
}

void OverlayCmdSelf(HOMMinigameOverlayAnim* anim, const std::string&, uintptr_t) {
  // The free point becomes the play rectangle's centre, so the animation does not travel.
  anim->FreePoint() = anim->pos + anim->size * 0.5f;
}

void OverlayCmdTime(HOMMinigameOverlayAnim* anim, const std::string& value, uintptr_t) {
  if (value.empty()) {
    VLOG(MSG_BADDATA, "Property 'time' requires a valid floating point number!!!");
    return;
  }
  const float seconds = static_cast<float>(std::atof(value.c_str()));
  // Zero, negative or unparseable times keep the default 0.5 seconds.
  if (seconds > 0.0f) {
    anim->timer.duration = seconds;
    anim->timer.remaining = seconds;
  }
}

template <bool Opening>
std::unique_ptr<HOMOverlayAnimBase> MakeMinigameOverlayAnim(HOMOverlay* overlay) {
  return std::make_unique<HOMMinigameOverlayAnim>(overlay, Opening);
}

}  // namespace

// Opening runs range 0 to 1 (grows and fades in); closing runs 1 to 0.
HOMMinigameOverlayAnim::HOMMinigameOverlayAnim(HOMOverlay* overlay, bool opening)
    : HOMOverlayAnimBase(overlay),
      range(opening ? Vec2(0.0f, 1.0f) : Vec2(1.0f, 0.0f)),
      opening(opening),
      closing(!opening) {
  timer = math::Counter(kDefaultSeconds, kDefaultSeconds);
}

HOMMinigameOverlayAnim::~HOMMinigameOverlayAnim() {
  if (image) Graphics::ReleaseRenderTarget(image);
}

void HOMMinigameOverlayAnim::Start() {
  // Each failure sets remaining to -1 through FailStart, so Update never captures.
  if (!overlay_ || overlay_->type != HOMOverlay::kMinigame) {
    VLOG(MSG_WARNING, "Overlay is not the correct type!!! Expecting minigame overlay!!!");
    FailStart();
    return;
  }
  auto* owner = dynamic_cast<HOMMinigameOverlay*>(overlay_);
  minigame = owner && owner->holder ? owner->holder->minigame : nullptr;
  if (!minigame) {
    VLOG(MSG_WARNING, "Could not get minigame from overlay!!!");
    FailStart();
    return;
  }
  Vec2 topLeft;
  Vec2 bottomRight;
  minigame->GetBounds(topLeft, bottomRight);
  pos = topLeft;
  size = bottomRight - topLeft;
  if (size.x < kOverlayAnimMinSize || size.y < kOverlayAnimMinSize) {
    VLOG(MSG_WARNING, "Invalid minigame size!!!");
    FailStart();
    return;
  }
  const Vec2 centre = pos + size * 0.5f;
  if (opening) {
    endPoint = centre;
  } else {
    startPoint = centre;
  }
  // Example: an 800x600 screen with size (0.5,0.5) needs 400x300 pixels. That takes a 512x512
  // image, so uvMax is about (0.78,0.59) and only the filled corner is sampled.
  const float screenW = static_cast<float>(ScreenMetrics.width);
  const float screenH = static_cast<float>(ScreenMetrics.height);
  imageWidth = OverlayAnimImageSide(screenW * size.x);
  imageHeight = OverlayAnimImageSide(screenH * size.y);
  image = Graphics::AcquireRenderTarget(static_cast<uint32_t>(imageWidth),
                                        static_cast<uint32_t>(imageHeight), 32, __FILE__,
                                        "HOMMinigameOverlayAnim::Start", __LINE__);
  if (!image) {
    VLOG(MSG_FATAL, "Error creating ImageCache!!!");
    FailStart();
    return;
  }
  uvMax = Vec2(screenW * size.x / static_cast<float>(imageWidth),
               screenH * size.y / static_cast<float>(imageHeight));
  // Commands run last so they see pos, size and the fixed point, and can override the timer set in
  // the constructor.
  if (!params.empty()) ApplyParameters(params);
}

void HOMMinigameOverlayAnim::Finish() {
  if (closing && overlay_) overlay_->closed = true;
}

void HOMMinigameOverlayAnim::Update(float dt) {
  HOMOverlayAnimBase::Update(dt);
  // Capturing stops once the timer runs out or rendering cannot begin. While capturing is set, the
  // overlay's Render draws the holder instead of this animation's image.
  if (timer.remaining < 0.0f || !image || !overlay_ || !image->BeginRender()) return;
  capturing = true;
  image->Clear(0);
  // The play rectangle lands at the image's origin.
  overlay_->Render(pos, 1.0f);
  image->EndRender();
  capturing = false;
}

void HOMMinigameOverlayAnim::Draw(const Vec2* offset, float scale) {
  Graphics* g = Graphics::Instance();
  if (!g || !image || !image->hasContent) return;
  const Vec2 shift = offset ? *offset : Vec2(0.0f, 0.0f);
  // For example, opening at t=0.25: value 0.25, so the quad is a quarter of its size, alpha is
  // 0.25 and the centre is a quarter of the way from startPoint to endPoint.
  const float t = Progress();
  const Vec2 centre = startPoint + (endPoint - startPoint) * t;
  const float value = range.x + (range.y - range.x) * t;
  const float z = (zoom ? value : 1.0f) * scale;
  const float alpha = fade ? value : 1.0f;
  float angle = 0.0f;
  if (turns != 0) {
    // Examples: turns 2 at t=0.3 gives 216 degrees, and turns -2 gives 144. At t=1 the modulo
    // gives 0, so the final frame uses the unrotated quad.
    angle = std::fmod(static_cast<float>(std::abs(turns)) * t * 360.0f, 360.0f);
    if (turns < 0) angle = 360.0f - angle;
  }
  const Vec2 quadSize = size * z;
  const uint32_t color = ::PackColorARGB(1.0f, 1.0f, 1.0f, alpha);
  ScreenVertex* v = GetScratchVertices();
  int n = 0;
  if (turns == 0 || std::fabs(angle) < 0.000001f) {
    n = BuildSpriteQuad(0, centre - quadSize * 0.5f - shift, quadSize, uvMin, uvMax, color, v);
  } else {
    n = BuildRotatedQuad(centre - shift, quadSize, angle, uvMin, uvMax, color, v);
  }
  image->Bind(0);
  g->DrawArray(v, static_cast<uint32_t>(n), GPT_TRIANGLELIST);
}

void HOMMinigameOverlayAnim::ApplyParameters(const std::string& commands) {
  const HOMMinigameOverlayAnimCommands& registry = HOMMinigameOverlayAnimCommands::Instance();
  // "rotate[2]" splits into name "rotate" and value "2". Parts with an empty name are skipped.
  for (const std::string& part : util::Tokenize(commands, "|")) {
    std::string name;
    std::string value;
    util::SplitEnclosed(part, '[', ']', name, value);
    if (name.empty()) continue;
    if (!registry.Apply(this, name, value)) {
      VLOG(MSG_BADDATA, "Unrecognized parameter " << name << " !!!");
    }
  }
}

void HOMMinigameOverlayAnim::RegisterCommands() {
  HOMMinigameOverlayAnimCommands& commands = HOMMinigameOverlayAnimCommands::Instance();
  commands.Register("nozoom", &OverlayCmdNoZoom, 0);
  commands.Register("nofade", &OverlayCmdNoFade, 0);
  commands.Register("rotate", &OverlayCmdRotate, 0);
  commands.Register("item", &OverlayCmdItem, 0);
  commands.Register("pos", &OverlayCmdPos, 0);
  commands.Register("px", &OverlayCmdPixels, 0);
  commands.Register("move", &OverlayCmdMove, 0);
  commands.Register("mouse", &OverlayCmdMouse, 0);
  commands.Register("self", &OverlayCmdSelf, 0);
  commands.Register("time", &OverlayCmdTime, 0);
  HOMOverlayAnimKinds& kinds = HOMOverlayAnimKinds::Instance();
  kinds.Register("gamestart", &MakeMinigameOverlayAnim<true>);
  kinds.Register("gameend", &MakeMinigameOverlayAnim<false>);
}

HOMMinigameOverlayAnimCommands& HOMMinigameOverlayAnimCommands::Instance() {
  static HOMMinigameOverlayAnimCommands commands;
  return commands;
}

void HOMMinigameOverlayAnimCommands::Register(const std::string& name, Handler handler,
                                              uintptr_t word) {
  if (name.empty() || !handler) return;
  // emplace keeps the first registration under a hash. The hash folds letter case, so "NoZoom"
  // finds "nozoom".
  entries_.emplace(HashName(name, true), Entry{name, handler, word});
}

bool HOMMinigameOverlayAnimCommands::Apply(HOMMinigameOverlayAnim* anim, const std::string& name,
                                           const std::string& value) const {
  auto it = entries_.find(HashName(name, true));
  if (it == entries_.end()) return false;
  it->second.handler(anim, value, it->second.word);
  return true;
}

}  // namespace hom
