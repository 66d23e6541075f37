/*
 * Draws a page turn from two captured page pictures. Setup acquires two power-of-two render
 * targets large enough for the book's screen rectangle and records how much of each one the
 * picture fills. CaptureFront and CaptureBack then draw a page object into them, shifted so that
 * the book's top-left lands at the target's origin. StartTurn, Hurry and StopTurn drive one
 * countdown that Tick advances. Each frame, Render reads the countdown's progress, draws the still
 * half of the spread, and splits the turning half along a fold into a flat part and a turned flap,
 * each drawn as a triangle fan from one target.
 */
#include "vfx/page_flip_book.h"

#include <algorithm>
#include <cmath>

#include "core/screen_metrics.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace vfx {

namespace {

constexpr uint32_t kBookColour = 0xFFFFFFFF;
constexpr float kBookHurry = 0.2f;
constexpr float kBookLift = 0.1f;
constexpr float kBookPi = 3.14f;
constexpr int kBookMaxPoints = 8;

// The smallest 2^i (i from 1 to 31) not below n; 0 when none is.
uint32_t BookTargetSide(int64_t n) {
  for (int i = 1; i <= 31; ++i) {
    const int64_t side = int64_t{1} << i;
    if (side >= n) return static_cast<uint32_t>(side);
  }
  return 0;
}

// A polygon of the fold walk with the texture coordinate of each point.
struct BookPolygon {
  Vec2 points[kBookMaxPoints];
  Vec2 uvs[kBookMaxPoints];
  int count = 0;
  // Points past kBookMaxPoints are dropped; Render adds at most six to a polygon.
  void Add(const Vec2& p, const Vec2& uv = Vec2(0.0f, 0.0f)) {
    if (count >= kBookMaxPoints) return;
    points[count] = p;
    uvs[count] = uv;
    ++count;
  }
};

ScreenVertex BookVertex(const Vec2& p, const Vec2& uv) {
  // Screen fractions become pixels, moved by ScreenOffset and by half a pixel.
  const float px =
      static_cast<float>(ScreenOffset.x) + p.x * static_cast<float>(ScreenMetrics.width) - 0.5f;
  const float py =
      static_cast<float>(ScreenOffset.y) + p.y * static_cast<float>(ScreenMetrics.height) - 0.5f;
  return ScreenVertex{px, py, 0.0f, 1.0f, kBookColour, uv.x, uv.y};
}

// Triangles (P0, Pi, Pi+1) for i from 0 to count - 2 (the first one is degenerate).
void BookDrawFan(Graphics* g, const BookPolygon& polygon) {
  if (polygon.count < 2) return;
  ScreenVertex* out = GetScratchVertices();
  uint32_t n = 0;
  // A polygon of count points gives 3 * (count - 1) vertices, for example 15 for six points.
  for (int i = 0; i + 1 < polygon.count; ++i) {
    out[n++] = BookVertex(polygon.points[0], polygon.uvs[0]);
    out[n++] = BookVertex(polygon.points[i], polygon.uvs[i]);
    out[n++] = BookVertex(polygon.points[i + 1], polygon.uvs[i + 1]);
  }
  g->DrawArray(out, n, GPT_TRIANGLELIST);
}

}  // namespace

// --- page object of a panel ---------------------------------------------------------------

VFXBookUIObj::VFXBookUIObj(const std::string& panelName, const std::string& widgetName)
    : panel_(ui::UIManager::Instance().FindPanel(panelName)) {
  // The widget is looked up only inside a found panel and for a non-empty name; otherwise the
  // panel itself is the page.
  if (panel_ && !widgetName.empty()) widget_ = panel_->FindByName(widgetName);
}

void VFXBookUIObj::Render(const Vec2& offset) {
  if (!panel_) return;
  // The panel is moved by -offset for the capture, and the target's Visible flag is forced on.
  // Both the position and the flag are restored afterwards. g_RenderToTexture is raised only
  // around the draw call.
  const Vec2 saved = panel_->position;
  panel_->SetScreenPos(saved - offset);
  ui::UIWidget* target = widget_ ? widget_ : panel_;
  const bool wasVisible = target->Visible;
  target->Visible = true;
  g_RenderToTexture = true;
  target->Render(false);
  target->Visible = wasVisible;
  g_RenderToTexture = false;
  panel_->SetScreenPos(saved);
}

Vec2 VFXBookUIObj::GetPosition() const {
  if (widget_) return widget_->position;
  if (panel_) return panel_->position;
  return Vec2(0.0f, 0.0f);
}

Vec2 VFXBookUIObj::GetSize() const {
  if (widget_) return widget_->size;
  if (panel_) return panel_->size;
  return Vec2(1.0f, 1.0f);
}

// --- book ---------------------------------------------------------------------------------

VFXBook::~VFXBook() {
  ReleaseTargets();
}

// Nulls both pointers, so calling it again, as Setup and the destructor both do, releases nothing
// twice.
void VFXBook::ReleaseTargets() {
  if (front_) Graphics::ReleaseRenderTarget(front_);
  if (back_) Graphics::ReleaseRenderTarget(back_);
  front_ = nullptr;
  back_ = nullptr;
}

void VFXBook::Tick(float dt) {
  if (!turning_) return;
  countdown_.Advance(dt);
  // turning_ falls once the countdown goes below zero.
  if (countdown_.remaining < 0.0f) turning_ = false;
}

void VFXBook::StartTurn(float duration, bool reversed) {
  // Both counter values are set to duration. Clearing hurried_ allows one Hurry for this turn.
  countdown_ = math::Counter(duration, duration);
  turning_ = true;
  reversed_ = reversed;
  hurried_ = false;
}

void VFXBook::Hurry() {
  if (hurried_) return;
  // Scales the duration by kBookHurry and sets remaining from the progress read first: duration 1
  // at p = 0.6 becomes duration 0.2 with 0.08 remaining.
  const float p = countdown_.GetProgress();
  countdown_.duration *= kBookHurry;
  countdown_.remaining = (1.0f - p) * countdown_.duration;
  hurried_ = true;
}

void VFXBook::StopTurn() {
  countdown_.remaining = -1.0f;
}

void VFXBook::SetupFromObject(const VFXBookObj& object) {
  Setup(object.GetPosition(), object.GetSize());
}

void VFXBook::Setup(const Vec2& at, const Vec2& extent) {
  ReleaseTargets();
  position = at;
  size = extent;
  const float screenW = static_cast<float>(ScreenMetrics.width);
  const float screenH = static_cast<float>(ScreenMetrics.height);
  // Sides are in pixels, rounded up to powers of two. A 1280-wide screen and size.x 0.6 give 768
  // pixels and a 1024 target, so used_.x = 0.75. That is the share of the target the picture
  // fills, and Render multiplies it into every texture coordinate.
  const uint32_t w = BookTargetSide(static_cast<int64_t>(screenW * size.x));
  const uint32_t h = BookTargetSide(static_cast<int64_t>(screenH * size.y));
  used_ = Vec2(w ? screenW * size.x / static_cast<float>(w) : 0.0f,
               h ? screenH * size.y / static_cast<float>(h) : 0.0f);
  // A book too large for any target gets none rather than a target of no size.
  if (!w || !h) return;
  // Both targets have the same size. Either may come back null, and Render and Capture then do
  // nothing.
  front_ =
      Graphics::AcquireRenderTarget(w, h, kTargetFormat, __FILE__, "vfx::VFXBook::Setup", __LINE__);
  back_ =
      Graphics::AcquireRenderTarget(w, h, kTargetFormat, __FILE__, "vfx::VFXBook::Setup", __LINE__);
  // Cleared to kTargetClear so that parts the page object does not cover stay transparent.
  if (front_) front_->Clear(kTargetClear);
  if (back_) back_->Clear(kTargetClear);
}

void VFXBook::Capture(ImageCache* target, VFXBookObj& object) {
  if (!front_ || !back_) return;
  // A failed BeginRender leaves the target unchanged. The object draws with position as its
  // offset, so whatever sits at the book's top-left lands at the target's origin.
  if (!target->BeginRender()) return;
  target->Clear(kTargetClear);
  object.Render(position);
  target->EndRender();
}

void VFXBook::CaptureFrontPanel(const std::string& panelName, const std::string& widgetName) {
  // The book keeps nothing of the page object after the capture, so a temporary is enough.
  VFXBookUIObj object(panelName, widgetName);
  CaptureFront(object);
}

void VFXBook::CaptureFront(VFXBookObj& object) {
  Capture(front_, object);
}

void VFXBook::CaptureBackPanel(const std::string& panelName, const std::string& widgetName) {
  VFXBookUIObj object(panelName, widgetName);
  CaptureBack(object);
}

void VFXBook::CaptureBack(VFXBookObj& object) {
  Capture(back_, object);
}

Vec2 VFXBook::LiftedCorner(float p, float x, float y, float w, float h) {
  // The corner's x moves linearly from x at p = 0 to x + w at p = 1. Its y is moved towards y + h
  // by kBookLift * sin(kBookPi * p), which is largest near p = 0.5. It is kept between one pixel
  // below the top edge and the bottom edge.
  Vec2 c(std::clamp(x + p * w, x, x + w), 0.0f);
  const float lowest = y + h;
  const float highest = std::min(y + ScreenMetrics.invHeight, lowest);
  c.y = std::clamp(y + kBookLift * std::sin(kBookPi * p), highest, lowest);
  // The corner stays within reach of the spine top: the page cannot stretch.
  const Vec2 spineTop(x + w * 0.5f, y);
  const Vec2 d = c - spineTop;
  const float distance = d.Length();
  // For example, with x 0.1, w 0.6 and p 0.5, c = (0.4, y + about 0.1), which is 0.1 from the
  // spine top and inside the 0.3 reach, so it is kept. At p = 0 the corner (0.1, y + one pixel)
  // lies slightly beyond 0.3 and is pulled back onto the circle.
  if (distance > w * 0.5f && distance > 0.0f) c = spineTop + d * (w * 0.5f / distance);
  return c;
}

void VFXBook::Render(const Vec2& origin, float scale) {
  Graphics* g = Graphics::Instance();
  if (!g || !front_ || !back_) return;
  const Vec2 at = (position - origin) * scale;
  const Vec2 extent = size * scale;
  const float x = at.x;
  const float y = at.y;
  const float w = extent.x;
  const float h = extent.y;
  // The negated tests also return on NaN. A zero-sized book would divide by zero in the texture
  // coordinates below.
  if (!(w > 0.0f) || !(h > 0.0f)) return;
  const float mx = x + w * 0.5f;
  const float u = used_.x;
  const float v = used_.y;

  // The half that does not move.
  ScreenVertex* quad = GetScratchVertices();
  // The still half is the right half, textured from the right half of back_, for a forward turn.
  // For a reversed turn it is the left half, textured from the left half of front_.
  if (!reversed_) {
    BuildQuad(Vec2(mx, y), Vec2(w * 0.5f, h), Vec2(u * 0.5f, 0.0f), Vec2(u, v), kBookColour, quad);
    back_->Bind(0);
  } else {
    BuildQuad(Vec2(x, y), Vec2(w * 0.5f, h), Vec2(0.0f, 0.0f), Vec2(u * 0.5f, v), kBookColour,
              quad);
    front_->Bind(0);
  }
  g->DrawArray(quad, 6, GPT_TRIANGLELIST);

  // The moving half.
  const Vec2 spineTop(mx, y);
  const Vec2 spineBottom(mx, y + h);
  // a is the outer top corner of the turning half: on the right for a forward turn and on the left
  // for a reversed one.
  const Vec2 a(reversed_ ? x : x + w, y);
  const Vec2 outerBottom(a.x, y + h);

  float p = countdown_.GetProgress();
  if (reversed_) p = 1.0f - p;
  const Vec2 c = LiftedCorner(p, x, y, w, h);

  // The fold is the perpendicular bisector of c and a: m is their midpoint and n is a unit vector
  // along the fold, flipped for a reversed turn. When c reaches a, n stays zero.
  const Vec2 m = (c + a) * 0.5f;
  const Vec2 d = a - c;
  const float dLength = d.Length();
  Vec2 n(0.0f, 0.0f);
  if (dLength > 0.0f) n = Vec2(d.y, -d.x) / dLength;
  if (reversed_) n = -n;
  const Vec2 towardsA = dLength > 0.0f ? d / dLength : Vec2(0.0f, 0.0f);

  BookPolygon flat;
  BookPolygon turned;
  flat.Add(spineTop);
  turned.Add(c, Vec2(0.0f, 0.0f));
  Vec2 hit;
  // The fold is tested as the segment m to m + 2n against the top edge, and as m to m - 2n against
  // the outer and bottom edges. Each hit becomes a point of both polygons. Without a hit on the
  // top edge, the flap reaches the spine top.
  if (math::SegmentsIntersect(spineTop, a, m, m + n * 2.0f, hit)) {
    flat.Add(hit);
    // Flap texture x is the distance from the outer edge over the book width, so the flap shows
    // the page mirrored. A hit at the spine gives 0.5, which becomes the middle of the used part
    // of the target once scaled by u.
    turned.Add(hit, Vec2((a.x - hit.x) / w, 0.0f));
  } else {
    turned.Add(spineTop, Vec2((a.x - spineTop.x) / w, 0.0f));
  }
  if (math::SegmentsIntersect(a, outerBottom, m, m - n * 2.0f, hit)) {
    flat.Add(hit);
    flat.Add(outerBottom);
    turned.Add(hit, Vec2(0.0f, (c - hit).Length() / h));
  }
  if (math::SegmentsIntersect(spineBottom, outerBottom, m, m - n * 2.0f, hit)) {
    flat.Add(hit);
    turned.Add(hit, Vec2((a.x - hit.x) / w, 1.0f));
    // This is a point as far from hit as hit is from outerBottom, stepped against towardsA, and it
    // is given flap coordinates (0, 1).
    const Vec2 turnedCorner = hit - towardsA * (hit - outerBottom).Length();
    turned.Add(turnedCorner, Vec2(0.0f, 1.0f));
  }
  flat.Add(spineBottom);

  // The flat part shows the page under the turning one.
  for (int i = 0; i < flat.count; ++i) {
    // Flat points map to where they sit in the book, scaled by the used fraction; for example, the
    // spine top maps to (u / 2, 0).
    flat.uvs[i] = Vec2((flat.points[i].x - x) / w * u, (flat.points[i].y - y) / h * v);
  }
  if (!reversed_) {
    front_->Bind(0);
  } else {
    // A reversed turn draws both fans with clockwise culling, and the cull mode is set back to
    // counter-clockwise after the flap.
    g->SetRenderState(GRS_CULLMODE, GCULL_CW);
    back_->Bind(0);
  }
  BookDrawFan(g, flat);

  // The turned part shows the other side of the page.
  for (int i = 0; i < turned.count; ++i) {
    const Vec2 st = turned.uvs[i];
    turned.uvs[i] = Vec2(st.x * u + (reversed_ ? u : 0.0f), st.y * v);
  }
  if (!reversed_) {
    back_->Bind(0);
  } else {
    front_->Bind(0);
  }
  BookDrawFan(g, turned);
  if (reversed_) g->SetRenderState(GRS_CULLMODE, GCULL_CCW);
}

}  // namespace vfx
