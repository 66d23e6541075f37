/*
 * Queues debug shapes in screen fractions and draws them in one pass. The Add calls drop shapes
 * that lie wholly beyond one screen edge and fill the next free pooled record. Render sets
 * untextured, alpha-blended, depth-free state and walks every pool, and each record turns itself
 * into pre-transformed pixel vertices through DrawContext. DrawContext batches line-list vertices
 * until its buffer is nearly full, while a filled shape flushes the pending lines and then draws
 * its own triangles at once. A static sink routes the splines' own debug drawing into the same
 * pools.
 */
#include "graphics/debug_draw.h"

#include <cmath>

#include "core/spline.h"
#include "core/screen_metrics.h"

namespace dd {

namespace {

// Forwards the splines' own debug drawing into the queue.
class SplineSink : public math::SplineDebugSink {
 public:
  void AddLine2D(const Vec2& from, const Vec2& to, uint32_t argb, bool flag) override {
    DebugDraw::Instance().AddLine2D(from, to, argb, flag);
  }
  void AddBox2D(const Vec2& min, const Vec2& max, uint32_t argb, bool flag) override {
    DebugDraw::Instance().AddBox2D(min, max, argb, flag);
  }
};

SplineSink g_splineSink;

// Both points lie beyond the same edge of the screen.
bool BothOffScreen(const Vec2& a, const Vec2& b) {
  // With a=(-0.1,0.5) and b=(-0.2,0.9), both x values are below 0, so the shape is dropped. A line
  // whose ends lie on opposite sides of the screen is kept.
  return (a.x < 0.0f && b.x < 0.0f) || (a.x > 1.0f && b.x > 1.0f) || (a.y < 0.0f && b.y < 0.0f) ||
         (a.y > 1.0f && b.y > 1.0f);
}

}  // namespace

// --- DrawContext ---------------------------------------------------------------------------

void DrawContext::Begin(Graphics* graphics) {
  graphics_ = graphics;
  capacity_ = kCapacity;
  count_ = 0;
  // The size is read on every pass, so a change of game area takes effect on the next Render.
  width_ = static_cast<float>(ScreenMetrics.width);
  height_ = static_cast<float>(ScreenMetrics.height);
  if (!vertices_) vertices_ = std::make_unique<ScreenVertex[]>(kCapacity);
}

void DrawContext::FlushIfFull() {
  // Flushes when two more vertices would reach the capacity: with 3000, a count of 2998 flushes.
  // So an AddLine never writes past 2999.
  if (count_ + 2 >= capacity_ && count_ > 0) FlushLines();
}

void DrawContext::Write(const Vec2& point, uint32_t colour) {
  ScreenVertex& v = vertices_[count_++];
  // A fraction maps to pixels plus the game area's offset: x 0.5 on 800 wide with offset 0 gives
  // 400.
  v.x = point.x * width_ + static_cast<float>(ScreenOffset.x);
  v.y = point.y * height_ + static_cast<float>(ScreenOffset.y);
  v.z = 0.0f;
  // An rhw of 1 with z 0 marks a screen-space vertex that the device does not transform.
  v.rhw = 1.0f;
  v.color = colour;
  v.u = 0.0f;
  v.v = 0.0f;
}

void DrawContext::AddVertex(const Vec2& point, uint32_t colour) {
  FlushIfFull();
  Write(point, colour);
}

void DrawContext::AddLine(const Vec2& a, const Vec2& b, uint32_t colour) {
  FlushIfFull();
  Write(a, colour);
  Write(b, colour);
}

void DrawContext::FlushLines() {
  if (count_ > 0) graphics_->DrawArray(vertices_.get(), count_, GPT_LINELIST);
  count_ = 0;
}

void DrawContext::DrawTriangles() {
  if (count_ > 0) graphics_->DrawArray(vertices_.get(), count_, GPT_TRIANGLELIST);
  count_ = 0;
}

// --- Primitives ----------------------------------------------------------------------------

void Line2D::Init(const Vec2& from, const Vec2& to, uint32_t argb, bool withArrow) {
  a = from;
  b = to;
  colour = argb;
  arrow = withArrow;
  // The head points lie 20% back along the line and 10% of its length to either side. For a=(0,0)
  // and b=(1,0), d=(1,0) and n=(0,-1), giving (0.8,-0.1) and (0.8,0.1).
  Vec2 d = b - a;
  Vec2 n(d.y, -d.x);
  head[0] = b;
  head[1] = b - d * 0.2f + n * 0.1f;
  head[2] = b;
  head[3] = b - d * 0.2f - n * 0.1f;
}

void Line2D::Draw(DrawContext& context) const {
  context.AddLine(a, b, colour);
  if (!arrow) return;
  for (const Vec2& point : head) context.AddLine(b, point, colour);
}

void Box2D::Init(const Vec2& from, const Vec2& to, uint32_t argb, bool fill) {
  a = from;
  b = to;
  colour = argb;
  filled = fill;
}

void Box2D::Draw(DrawContext& context) const {
  float w = b.x - a.x;
  float h = b.y - a.y;
  if (filled) {
    // Pending line vertices are drawn first, since the triangles use the same buffer and would
    // otherwise be drawn together with them.
    context.FlushLines();
    // The lowest corner and absolute sizes let a and b be any two opposite corners.
    Vec2 corner(std::fmin(a.x, b.x), std::fmin(a.y, b.y));
    float aw = std::fabs(w);
    float ah = std::fabs(h);
    context.AddVertex(corner, kFillColour);
    context.AddVertex(corner + Vec2(aw, 0.0f), kFillColour);
    context.AddVertex(corner + Vec2(aw, ah), kFillColour);
    context.AddVertex(corner, kFillColour);
    context.AddVertex(corner + Vec2(aw, ah), kFillColour);
    context.AddVertex(corner + Vec2(0.0f, ah), kFillColour);
    context.DrawTriangles();
  }
  // The outline is drawn from both given corners, so it needs no sorting.
  context.AddLine(a, a + Vec2(w, 0.0f), colour);
  context.AddLine(a, a + Vec2(0.0f, h), colour);
  context.AddLine(b, b - Vec2(w, 0.0f), colour);
  context.AddLine(b, b - Vec2(0.0f, h), colour);
}

void Circle2D::Init(const Vec2& c, float r, uint32_t argb, bool fill) {
  centre = c;
  radius = r;
  colour = argb;
  filled = fill;
}

void Circle2D::Draw(DrawContext& context) const {
  static const float kStep = 6.28318f / static_cast<float>(kSegments);
  // heightOverWidth keeps the circle round in pixels; angles run clockwise from the right.
  Vec2 points[kSegments + 1];
  // Point kSegments lands back at the start angle and closes the ring. With heightOverWidth 0.75
  // and radius 0.1 on 800 by 600, x spans 0.075*800 = 60 px and y spans 0.1*600 = 60 px.
  for (int k = 0; k <= kSegments; ++k) {
    float angle = static_cast<float>(k) * kStep;
    points[k] = centre + Vec2(std::cos(angle) * ScreenMetrics.heightOverWidth * radius,
                              std::sin(angle) * radius);
  }
  if (filled) {
    context.FlushLines();
    // Each segment is one triangle from the centre: 16 * 3 = 48 vertices.
    for (int k = 0; k < kSegments; ++k) {
      context.AddVertex(centre, kFillColour);
      context.AddVertex(points[k], kFillColour);
      context.AddVertex(points[k + 1], kFillColour);
    }
    context.DrawTriangles();
  }
  for (int k = 0; k < kSegments; ++k) context.AddLine(points[k], points[k + 1], colour);
}

void Spline2::Init(const math::Spline2D* s, uint32_t argb, bool withControlPoints, const Vec2& o,
                   float sc) {
  spline = s;
  colour = argb;
  controlPoints = withControlPoints;
  origin = o;
  scale = sc;
}

void Spline2::Draw(DrawContext& context) const {
  if (!spline) return;
  int count = spline->GetControlPointCount();
  // A spline with no segment draws nothing.
  if (count < 2) return;
  auto place = [this](const Vec2& p) { return (p - origin) * scale; };
  // Each segment is sampled at k/n for k from 1 to n. With n of 0 or less, the inner loop draws no
  // curve.
  int n = spline->drawSubdivisions;
  for (int i = 0; i + 1 < count; ++i) {
    Vec2 from;
    spline->GetSegmentPoint(from, i, 0.0f);
    for (int k = 1; k <= n; ++k) {
      Vec2 to;
      spline->GetSegmentPoint(to, i, static_cast<float>(k) / static_cast<float>(n));
      context.AddLine(place(from), place(to), colour);
      from = to;
    }
  }
  if (!controlPoints) return;
  // 5 pixels at 800 by 600.
  float sx = scale * 0.00625f;
  float sy = scale * 0.008333334f;
  for (int i = 0; i < count; ++i) {
    Vec2 p = place(spline->GetControlPoint(i)->position);
    Vec2 c0(p.x - sx, p.y - sy), c1(p.x + sx, p.y - sy), c2(p.x + sx, p.y + sy),
        c3(p.x - sx, p.y + sy);
    context.AddLine(c0, c1, colour);
    context.AddLine(c1, c2, colour);
    context.AddLine(c2, c3, colour);
    context.AddLine(c3, c0, colour);
  }
}

// --- DebugDraw -----------------------------------------------------------------------------

DebugDraw& DebugDraw::Instance() {
  // Built on first use. The constructor installs the spline sink then.
  static DebugDraw instance;
  return instance;
}

DebugDraw::DebugDraw() {
  InstallSplineSink();
}

DebugDraw::~DebugDraw() {
  if (math::SplineDebugSink::IsRegistered()) {
    // Register returns the sink it replaces. Ours is taken out, and any other sink found there is
    // put back.
    math::SplineDebugSink* current = math::SplineDebugSink::Register(nullptr);
    if (current != &g_splineSink) math::SplineDebugSink::Register(current);
  }
}

void DebugDraw::Clear() {
  lines_.count = 0;
  boxes_.count = 0;
  circles_.count = 0;
  splines_.count = 0;
}

void DebugDraw::InstallSplineSink() {
  math::SplineDebugSink::Register(&g_splineSink);
}

void DebugDraw::AddLine2D(const Vec2& a, const Vec2& b, uint32_t colour, bool arrow) {
  if (BothOffScreen(a, b)) return;
  // Next returns null when the pool is full, so the shape is dropped silently.
  if (Line2D* line = lines_.Next()) line->Init(a, b, colour, arrow);
}

void DebugDraw::AddBox2D(const Vec2& a, const Vec2& b, uint32_t colour, bool filled) {
  if (BothOffScreen(a, b)) return;
  if (Box2D* box = boxes_.Next()) box->Init(a, b, colour, filled);
}

void DebugDraw::AddCircle2D(const Vec2& centre, float radius, uint32_t colour, bool filled) {
  // The circle is rejected only when its centre lies further than the radius beyond an edge.
  if (centre.x + radius < 0.0f || centre.y + radius < 0.0f || centre.x - radius > 1.0f ||
      centre.y - radius > 1.0f) {
    return;
  }
  if (Circle2D* circle = circles_.Next()) circle->Init(centre, radius, colour, filled);
}

void DebugDraw::AddSpline2(const math::Spline2D* spline, uint32_t colour, bool controlPoints,
                           const Vec2& origin, float scale) {
  if (Spline2* record = splines_.Next()) record->Init(spline, colour, controlPoints, origin, scale);
}

void DebugDraw::Render() {
  if (Graphics* graphics = Graphics::Instance()) {
    context_.Begin(graphics);

    graphics->SetTransform(GTS_WORLD, math::Matrix4::Identity());
    graphics->SetTexture(0, nullptr);
    graphics->SetRenderState(GRS_ZENABLE, 0);
    graphics->SetRenderState(GRS_ZWRITE, 0);
    graphics->SetRenderState(GRS_LIGHTING, 0);
    graphics->SetRenderState(GRS_ALPHABLEND, 1);
    graphics->SetRenderState(GRS_SRCBLEND, GBLEND_SRCALPHA);
    graphics->SetRenderState(GRS_DESTBLEND, GBLEND_INVSRCALPHA);
    // Untextured: colour and alpha come from the vertices.
    graphics->SetTextureStageState(0, GTSS_COLOROP, GTOP_SELECTARG1);
    graphics->SetTextureStageState(0, GTSS_COLORARG1, GTA_DIFFUSE);
    graphics->SetTextureStageState(0, GTSS_COLORARG2, GTA_TEXTURE);
    graphics->SetTextureStageState(0, GTSS_ALPHAOP, GTOP_SELECTARG1);
    graphics->SetTextureStageState(0, GTSS_ALPHAARG1, GTA_DIFFUSE);
    graphics->SetTextureStageState(0, GTSS_ALPHAARG2, GTA_TEXTURE);
    graphics->SetTextureStageState(1, GTSS_COLOROP, GTOP_DISABLE);

    // Later kinds draw over earlier ones. A filled box or circle flushes all lines queued before
    // it, so those lines end up beneath the fill.
    for (uint32_t i = 0; i < lines_.count; ++i) lines_.records[i].Draw(context_);
    for (uint32_t i = 0; i < splines_.count; ++i) splines_.records[i].Draw(context_);
    for (uint32_t i = 0; i < boxes_.count; ++i) boxes_.records[i].Draw(context_);
    for (uint32_t i = 0; i < circles_.count; ++i) circles_.records[i].Draw(context_);
    // Draws the lines still pending after the last record.
    context_.FlushLines();
  }
  // The pools are emptied even when there was no device to draw with.
  lines_.count = 0;
  boxes_.count = 0;
  circles_.count = 0;
  splines_.count = 0;
}

}  // namespace dd
