/*
 * Plays one biped animation from the shared set. SetAnimation finds the animation, and
 * RebuildSlots matches its bone definitions to slots by name hash. LoadImages gives each slot its
 * sprite and stacking keys. Update advances time_, counted in frames at rate frames per second.
 * Render draws each slot as a band placed by the pose that GetPose interpolates for the current
 * time. Poses and hit tests are in screen fractions relative to position: pixels are divided by
 * the screen size and scaled by scale times VerticalDisplayScale. Slots outlive animation changes,
 * so a bone keeps its sprite and suffix when the next animation has a bone with the same hash.
 */
#include "ui/biped_instance.h"

#include <algorithm>
#include <cmath>

#include "core/hash.h"
#include "core/string_util.h"
#include "ui/biped_file.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "graphics/quad_builder.h"
#include "core/screen_metrics.h"

namespace bones {

namespace {

// Whole frames of a time, safe for any float: non-finite times count as 0 and huge ones
// are held where a double still counts whole numbers.
int64_t WholeFrames(double t) {
  if (!std::isfinite(t)) return 0;
  // Converting a double outside the int64 range is undefined, so the clamp must come before the
  // cast. The cast truncates toward zero, so -1.5 gives -1.
  t = std::clamp(t, -9.0e15, 9.0e15);
  return static_cast<int64_t>(t);
}

// i modulo count, never negative; count must be above 0.
int64_t Wrap(int64_t i, int64_t count) {
  // In C++, % keeps the sign of i. Wrap(-1, 4) gives -1 % 4 = -1, then -1 + 4 = 3.
  int64_t m = i % count;
  return m < 0 ? m + count : m;
}

// A frame index of a bone of count frames (count above 0): as is inside the bone, else
// wrapped when looping and the last frame when not.
int64_t MapFrame(int64_t i, int64_t count, bool loop) {
  // With count 10 and looping, 12 gives 2 and -1 gives 9. Without looping, 12 gives 9 and -1 gives
  // 0.
  if (i >= 0 && i < count) return i;
  if (loop) return Wrap(i, count);
  return i < 0 ? 0 : count - 1;
}

Vec2 RotationVector(float degrees) {
  // 0 degrees gives (0, -1) and 90 gives (-1, 0), so growing angles turn from negative y toward
  // negative x.
  const float r = degrees * math::kDegToRad;
  return Vec2(-std::sin(r), -std::cos(r));
}

float Cross(const Vec2& a, const Vec2& b) {
  return a.x * b.y - a.y * b.x;
}

// Whether the point lies inside (or on) the convex quadrilateral a, b, c, d; a quad without
// area holds nothing.
bool InsideQuad(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
  // The cross product of the two diagonals is twice the quad's signed area. The negated test also
  // treats a NaN area as no area.
  const float area = Cross(c - a, d - b);
  if (!(std::fabs(area) > 1e-12f)) return false;
  const Vec2 corners[4] = {a, b, c, d};
  bool negative = false;
  bool positive = false;
  // The point is inside when no two edges see it on opposite sides. A zero cross product counts
  // for neither side, so points on edges and corners are inside.
  for (int i = 0; i < 4; ++i) {
    float s = Cross(corners[(i + 1) % 4] - corners[i], p - corners[i]);
    if (s < 0.0f) negative = true;
    if (s > 0.0f) positive = true;
  }
  return !(negative && positive);
}

float DistanceToSegmentSq(const Vec2& p, const Vec2& a, const Vec2& b) {
  const Vec2 ab = b - a;
  // The projection divides by ab.LengthSq(), so callers pass a segment of non-zero length;
  // HitTestCapsule skips shorter ones. A point projecting past either end is clamped to that end.
  const float t = std::clamp((p - a).Dot(ab) / ab.LengthSq(), 0.0f, 1.0f);
  const Vec2 q = a + ab * t;
  return (p - q).LengthSq();
}

float ScreenW() {
  return static_cast<float>(ScreenMetrics.width);
}
float ScreenH() {
  return static_cast<float>(ScreenMetrics.height);
}

}  // namespace

BipedInstance::~BipedInstance() {
  Clear();
}

bool BipedInstance::SetAnimation(const std::string& name, bool force) {
  // The comparison uses the full name, while the lookup below uses only its file base name.
  if (!force && util::ToLower(name) == util::ToLower(animationName_)) return false;
  // When the lookup fails, animation_ stays null, the name is still stored and the slots are left
  // as they were.
  animation_ = BipedAnimSet::Instance().Find(util::GetFileBaseName(name));
  animationName_ = name;
  time_ = 0.0f;
  frame_ = 0;
  if (animation_) RebuildSlots();
  return animation_ != nullptr;
}

void BipedInstance::RebuildSlots() {
  if (!animation_) {
    slots_.clear();
    return;
  }
  // Every slot first loses its definition. A bone missing from the new animation keeps its sprite
  // but has no pose, so it is neither drawn nor hit.
  for (const auto& s : slots_) {
    if (s) s->def = nullptr;
  }
  // The mask flag starts off for each new animation; SetUseMask(on, true) turns it on again.
  useMask_ = false;
  // The vector only grows, and new entries start empty. With 5 slots and a 7-bone animation it
  // grows to 7; with a 3-bone animation it stays at 5.
  if (static_cast<size_t>(animation_->BoneCount()) > slots_.size()) {
    slots_.resize(static_cast<size_t>(animation_->BoneCount()));
  }
  for (const BipedBoneDef& def : animation_->bones) {
    BipedBone* slot = nullptr;
    // Matching by hash first lets a carried-over bone keep its sprite, suffix and name.
    for (const auto& s : slots_) {
      if (s && s->nameHash == def.nameHash) {
        slot = s.get();
        break;
      }
    }
    if (!slot) {
      auto empty = std::find(slots_.begin(), slots_.end(), nullptr);
      if (empty == slots_.end()) continue;  // no room: the bone is skipped
      *empty = std::make_unique<BipedBone>();
      slot = empty->get();
    }
    // Bones read from binary data have no name, so an earlier name is kept rather than cleared.
    if (!def.name.empty()) slot->name = def.name;
    slot->nameHash = def.nameHash;
    // def points into the shared animation, which the set keeps until the program ends.
    slot->def = &def;
    // Any matched bone marks the order stale; LoadImages re-sorts it.
    sortDirty_ = true;
  }
}

void BipedInstance::SortSlots() {
  // Empty entries move to the back first so that the sort below sees only live slots.
  std::stable_partition(slots_.begin(), slots_.end(),
                        [](const std::unique_ptr<BipedBone>& s) { return s != nullptr; });
  const auto end = std::find(slots_.begin(), slots_.end(), nullptr);
  const bool byRight = mirrored_;
  // The mirrored view sorts by sortRight. Keys are compared by the integer part of their
  // difference, so keys less than 1 apart compare equal, and the stable sort keeps their current
  // order.
  std::stable_sort(slots_.begin(), end, [byRight](const std::unique_ptr<BipedBone>& a,
                                                  const std::unique_ptr<BipedBone>& b) {
    float ka = byRight ? a->sortRight : a->sortLeft;
    float kb = byRight ? b->sortRight : b->sortLeft;
    return static_cast<int>(ka - kb) < 0;
  });
  sortDirty_ = false;
}

bool BipedInstance::LoadImages() {
  for (const auto& s : slots_) {
    if (s) s->sprite.Release();
  }
  for (const auto& s : slots_) {
    // Every sprite was released above, so a bone without a definition or a default image ends up
    // with no image.
    if (!s || !s->def || s->def->defaultImage.empty()) continue;
    // The suffix is appended to the image name, so "arm" with "_red" loads "arm_red".
    const std::string image = s->def->defaultImage + s->imageSuffix;
    if (!image.empty()) s->sprite.SetImage(image, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  }
  // The stacking keys are copied on every load so that the sort below uses the current animation's
  // keys.
  for (const auto& s : slots_) {
    if (!s || !s->def) continue;
    s->sortLeft = s->def->sortLeft;
    s->sortRight = s->def->sortRight;
  }
  time_ = 0.0f;
  if (sortDirty_) SortSlots();
  int withImage = 0;
  for (const auto& s : slots_) {
    if (s && s->sprite.HasImage()) ++withImage;
  }
  // With 5 slots and 3 images the result is true, and with 2 slots and 2 images also true. With 4
  // slots and 2 images it is false. Empty slots count toward the total.
  return withImage > 2 || withImage == static_cast<int>(slots_.size());
}

bool BipedInstance::Update(float dt) {
  if (!animation_) return true;
  // An animation without frames plays as one frame.
  const int64_t n = std::max(animation_->frameCount, 1);
  // loops counts whole passes through n frames. With n = 10, a time of 9.5 gives loops 0 and frame
  // 9. Adding 1 frame gives 10.5, which is frame 0 and loops 1, so the callback fires and the
  // return is false.
  const int64_t loops0 = WholeFrames(static_cast<double>(time_) / n);
  const int64_t frame0 = Wrap(WholeFrames(time_), n);
  // time_ counts frames: at rate 30, a dt of 0.5 adds 15.
  time_ += dt * rate;
  const int64_t frame1 = Wrap(WholeFrames(time_), n);
  const int64_t loops1 = WholeFrames(static_cast<double>(time_) / n);
  // frame_ always wraps, even without looping; GetPose holds the last frame instead.
  frame_ = static_cast<int>(frame1);
  for (const auto& s : slots_) {
    // Sprites animate in seconds, not frames.
    if (s) s->sprite.Animate(dt);
  }
  // The callback fires at most once per tick, however many loops were passed.
  if (loops1 != loops0 && loopCallback) loopCallback(this, animation_, loopUser);
  // Only the wrapped frames are compared, so a step across several loops that lands on a later
  // frame returns true while the callback still fires.
  return frame0 <= frame1;
}

bool BipedInstance::GetPose(const BipedBone& slot, Pose& pose) const {
  if (!slot.def || slot.def->frames.empty()) return false;
  const std::vector<BipedFrame>& frames = slot.def->frames;
  const int64_t count = static_cast<int64_t>(frames.size());
  // Each bone uses its own frame count, so a bone shorter than the animation wraps or holds at its
  // own length.
  const int64_t i = WholeFrames(time_);
  // At time 3.25, i is 3 and f is 0.25: the pose is 25% of the way from frame 3 to frame 4.
  const float f = std::isfinite(time_) ? time_ - static_cast<float>(i) : 0.0f;
  const BipedFrame& a = frames[static_cast<size_t>(MapFrame(i, count, loop))];
  // Without looping, the last frame maps b back onto a, so the pose holds. With looping, the last
  // frame blends toward frame 0.
  const BipedFrame& b = frames[static_cast<size_t>(MapFrame(i + 1, count, loop))];

  const Vec2 pixel(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
  const Vec2 ua = RotationVector(a.rotation);
  const Vec2 ub = RotationVector(b.rotation);
  // Blending direction vectors rather than angles takes the short way round: 350 and 10 degrees
  // meet at 0, not 180.
  Vec2 u = ua + (ub - ua) * f;
  u.Normalize();

  const float W = ScreenW();
  const float H = ScreenH();
  const float k = scale * VerticalDisplayScale;
  // A pivot at 100 pixels on an 800-pixel-wide screen, with k = 1, gives 0.125.
  pose.pivot = Vec2(pixel.x / W, pixel.y / H) * k;
  // x is multiplied by H / W so that a step of d screen heights along the direction moves d·u.x·H
  // pixels sideways, matching d·u.y·H vertically.
  pose.direction = Vec2(u.x * H / W, u.y);
  // Mirroring reflects across the vertical line through position.
  if (mirrored_) {
    pose.pivot.x = -pose.pivot.x;
    pose.direction.x = -pose.direction.x;
  }
  return true;
}

bool BipedInstance::IsVisible(const BipedBone& slot) const {
  if (!slot.def || slot.def->frames.empty()) return false;
  // This index always wraps, also when the biped does not loop.
  const int64_t count = static_cast<int64_t>(slot.def->frames.size());
  // Visibility uses bit 0 of the current frame's flags, without any blending.
  return slot.def->frames[static_cast<size_t>(Wrap(WholeFrames(time_), count))].flags &
         kFrameVisible;
}

void BipedInstance::Render(const Vec2& offset) {
  if (!animation_ || !Graphics::Instance()) return;
  // The bounds restart on each render and are widened by every bone that DrawBone draws.
  if (trackBounds) {
    drawnMin = Vec2(1e11f, 1e11f);
    drawnMax = Vec2(-1e11f, -1e11f);
  }
  // Slot order is stacking order: a later slot is drawn over earlier ones.
  for (const auto& s : slots_) {
    if (s) DrawBone(*s, offset);
  }
}

void BipedInstance::DrawBone(BipedBone& slot, const Vec2& offset) {
  if (!slot.def || !slot.sprite.HasImage() || !IsVisible(slot)) return;
  Pose pose;
  if (!GetPose(slot, pose)) return;
  Graphics* g = Graphics::Instance();
  const float k = scale * VerticalDisplayScale;
  ui::UISprite& sprite = slot.sprite;
  // This writes the scale-1 size into the sprite itself; HitTest later overwrites it with a scaled
  // size.
  sprite.GetSize(sprite.size, 1.0f);
  const Vec2 pivot = position - offset + pose.pivot;
  const Vec2 end = pivot + pose.direction * (sprite.size.y * k);
  const float halfWidth = 0.5f * sprite.size.x * k;
  Vec2 uvA = sprite.uv1;
  Vec2 uvB = sprite.uv2;
  // Swapping the horizontal texture coordinates flips the image across the bone.
  if (mirrored_) std::swap(uvA.x, uvB.x);

  // Additive blending is turned off again at the end of this method.
  if (additive) g->SetAdditiveBlend(true);
  ScreenVertex* v = GetScratchVertices();
  // The band fills six vertices, drawn as two triangles.
  BuildSquareBandUV(pivot, end, halfWidth, color, color, uvA, uvB, v);
  if (sprite.image) g->SetTexture(0, sprite.image);
  g->DrawArray(v, 6, GPT_TRIANGLELIST);
  if (trackBounds) {
    int32_t vx = 0;
    int32_t vy = 0;
    g->GetViewportOffset(&vx, &vy);
    // Each vertex goes back to screen fractions: floored, minus the viewport offset, then divided
    // by the screen size.
    for (int i = 0; i < 6; ++i) {
      const Vec2 q((std::floor(v[i].x) - static_cast<float>(vx)) / ScreenW(),
                   (std::floor(v[i].y) - static_cast<float>(vy)) / ScreenH());
      drawnMin.x = std::min(drawnMin.x, q.x);
      drawnMin.y = std::min(drawnMin.y, q.y);
      drawnMax.x = std::max(drawnMax.x, q.x);
      drawnMax.y = std::max(drawnMax.y, q.y);
    }
  }
  if (additive) g->SetAdditiveBlend(false);
}

void BipedInstance::Rewind() {
  // Rewinding leaves the animation and the slots as they are.
  frame_ = 0;
  time_ = 0.0f;
}

void BipedInstance::Clear() {
  // Deleting the slots also deletes their sprites, suffixes and names.
  animation_ = nullptr;
  animationName_.clear();
  sortDirty_ = true;
  slots_.clear();
}

void BipedInstance::SetMirrored(bool on) {
  // The stacking keys differ between the views, so the order is re-sorted only when the view
  // changes.
  if (on == mirrored_) return;
  mirrored_ = on;
  SortSlots();
}

void BipedInstance::SetUseMask(bool on, bool force) {
  // Force rebuilds the masks, for example for sprites loaded after the flag was set.
  if (!force && on == useMask_) return;
  useMask_ = on;
  for (const auto& s : slots_) {
    if (!s || !s->sprite.HasImage()) continue;
    if (on) {
      s->sprite.BuildHitMask();
    } else {
      s->sprite.FreeHitMask();
    }
  }
}

BipedBone* BipedInstance::HitTest(const Vec2& point, float tolerance) {
  // The point is taken relative to position, the origin of every pose; Render's offset is not
  // applied here.
  const Vec2 local = point - position;
  const float k = scale * VerticalDisplayScale;
  const float aspect = ScreenW() / ScreenH();
  // Last drawn is on top: search from the top of the stack down.
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
    BipedBone* s = it->get();
    if (!s || !s->sprite.HasImage()) continue;
    Pose pose;
    if (!GetPose(*s, pose)) continue;
    // The size at scale 1 from the image, not what an earlier test left in the sprite.
    Vec2 size;
    s->sprite.GetSize(size, 1.0f);
    const float w = size.x * k;
    const float l = size.y * k;

    // The band the drawing builds, in screen fractions.
    const Vec2 start = pose.pivot;
    // This is the same end point DrawBone uses.
    const Vec2 end = pose.pivot + pose.direction * l;
    // Square to the bone in pixels, as drawn.
    const float dx = (end.x - start.x) * ScreenW();
    const float ny = (start.y - end.y) * ScreenH();
    float len = std::sqrt(dx * dx + ny * ny);
    // A zero-length bone gets len 1 to avoid dividing by zero. Its side vector is then zero, the
    // quad has no area and InsideQuad rejects it.
    if (len == 0.0f) len = 1.0f;
    const float half = 0.5f * w;
    // (ny, dx) / len is the unit perpendicular in pixels. half is treated as a fraction of the
    // screen width, so the y part is scaled by W / H to cover the same pixels.
    const Vec2 side((ny / len) * half, (dx / len) * half * aspect);
    // The four corners go round the band in order, as InsideQuad needs.
    if (!InsideQuad(local, start - side, start + side, end + side, end - side)) continue;
    if (!useMask_) return s;

    // The point is measured from the band's center, rotated by the direction's angle, then shifted
    // by half the band, so the center maps to (w/2, l/2).
    Vec2 inBone = local - (pose.pivot + pose.direction * (l * 0.5f));
    inBone.RotateDeg(math::VectorToAngleDeg(pose.direction));
    inBone += Vec2(w * 0.5f, l * 0.5f);
    // A mirrored bone shows its image flipped across the bone.
    if (mirrored_) inBone.x = w - inBone.x;
    s->sprite.position = Vec2(0.0f, 0.0f);
    // The sprite's rectangle is set to the band at the origin for the pixel test, and stays
    // changed after it.
    s->sprite.size = Vec2(w, l);
    // The bone's tolerance counts mask pixels.
    const int32_t t = std::clamp(static_cast<int32_t>(tolerance), 0, 64);
    if (s->sprite.HitTestPixelSpan(inBone, false, t, t)) return s;
  }
  return nullptr;
}

BipedBone* BipedInstance::HitTestCapsule(const Vec2& point) {
  if (!animation_) return nullptr;
  const Vec2 local = point - position;
  Vec2 min;
  Vec2 max;
  GetExtents(min, max);
  // Points outside the animation's overall extents are rejected before any bone is tested.
  if (local.x < min.x || local.y < min.y || local.x > max.x || local.y > max.y) return nullptr;
  // r is 10 pixels as a width fraction; the test uses 2r, a 20-pixel radius. Unlike HitTest, no
  // image is needed.
  const float r = 10.0f / ScreenW();
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
    BipedBone* s = it->get();
    Pose pose;
    if (!s || !GetPose(*s, pose)) continue;
    // The height is in pixels and is divided by the screen height, without scale.
    const Vec2 end = pose.pivot + pose.direction * (s->def->height / ScreenH());
    if ((end - pose.pivot).Length() < 1e-6f) continue;
    if (DistanceToSegmentSq(local, pose.pivot, end) < (2.0f * r) * (2.0f * r)) return s;
  }
  return nullptr;
}

bool BipedInstance::CalcBounds(Vec2& min, Vec2& max) {
  min = Vec2(1000.0f, 1000.0f);
  max = Vec2(-1000.0f, -1000.0f);
  const float k = scale * VerticalDisplayScale;
  bool any = false;
  for (const auto& s : slots_) {
    Pose pose;
    if (!s || !s->sprite.HasImage() || !GetPose(*s, pose)) continue;
    Vec2 size;
    s->sprite.GetSize(size, 1.0f);
    const Vec2 e = pose.pivot + pose.direction * (size.y * k);
    // With a size of (0.1, 0.3), r is 0.1. The margin surrounds only the end point; the pivot
    // joins the box without a margin.
    const float r = (size.x + size.y) * 0.25f;
    min.x = std::min({min.x, e.x - r, pose.pivot.x});
    min.y = std::min({min.y, e.y - r, pose.pivot.y});
    max.x = std::max({max.x, e.x + r, pose.pivot.x});
    max.y = std::max({max.y, e.y + r, pose.pivot.y});
    any = true;
  }
  // When no bone is drawable, the box comes from the animation's extents. Without an animation it
  // keeps the start values above.
  if (!any) GetExtents(min, max);
  return any;
}

void BipedInstance::GetExtents(Vec2& min, Vec2& max) const {
  if (!animation_) return;
  // These are pixels divided by the screen size, without scale or mirroring.
  min = Vec2(animation_->extentsMin.x / ScreenW(), animation_->extentsMin.y / ScreenH());
  max = Vec2(animation_->extentsMax.x / ScreenW(), animation_->extentsMax.y / ScreenH());
}

float BipedInstance::GetDuration() const {
  return animation_ ? animation_->duration : 1.0f;
}

int BipedInstance::GetFrameCount() const {
  return animation_ ? animation_->frameCount : 0;
}

BipedBone* BipedInstance::FindSlot(const std::string& bone) const {
  // The hash is case folded, so "Arm" and "arm" find the same slot.
  const uint32_t hash = HashName(bone, true);
  for (const auto& s : slots_) {
    if (s && s->nameHash == hash) return s.get();
  }
  return nullptr;
}

void BipedInstance::SetBoneImageName(const std::string& bone, const std::string& suffix) {
  // The suffix takes effect at the next LoadImages or SetBoneImage; nothing is reloaded here.
  if (BipedBone* s = FindSlot(bone)) s->imageSuffix = suffix;
}

void BipedInstance::SetBoneImage(const std::string& bone, const std::string& image, int) {
  BipedBone* s = FindSlot(bone);
  if (!s) return;
  const std::string name = image + s->imageSuffix;
  if (!name.empty()) s->sprite.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

int BipedInstance::ReleaseBoneImage(const std::string& bone) {
  if (slots_.empty()) return -1;
  BipedBone* s = FindSlot(bone);
  if (!s) return -1;
  s->sprite.Release();
  return 0;
}

}  // namespace bones
