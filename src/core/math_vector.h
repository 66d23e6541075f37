// The engine's math vocabulary: 2-, 3- and 4-float vectors, the plane and matrix records,
// degree-based angle helpers, an angle follower, geometric tests and a sorted key list.
//
// Angles are degrees. Direction 0 points up the screen (0, -1), 90 left, 180 down, 270 right:
// angles grow counter-clockwise on a screen whose y axis points down. Vec2::RotateDeg is the
// one operation that turns the other way (clockwise on screen for positive angles).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace math {

// Constants exactly as the rest of the engine uses them (a half turn is 3.14158, not pi).
constexpr float kDegToRad = 0.01745f;
constexpr float kRadToDeg = 57.2957f;
constexpr float kQuarterTurnRad = 1.57079f;
constexpr float kHalfTurnRad = 3.14158f;
constexpr float kEpsilon = 0.000001f;
constexpr float kAxisSwitch = 0.99f;

}  // namespace math

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float vx, float vy) : x(vx), y(vy) {}

  void SetZero() { x = y = 0.0f; }
  void Fill(float v) { x = y = v; }

  Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(const float& f) {
    x *= f;
    y *= f;
    return *this;
  }

  Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
  Vec2 Sub(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
  Vec2 operator-(const Vec2& o) const { return Sub(o); }
  Vec2 operator-() const { return Vec2(-x, -y); }
  Vec2 operator*(float f) const { return Vec2(x * f, y * f); }
  // Multiplies by the reciprocal; a zero divisor is the caller's business.
  Vec2 operator/(float f) const {
    float inv = 1.0f / f;
    return Vec2(x * inv, y * inv);
  }

  float Dot(const Vec2& o) const { return x * o.x + y * o.y; }
  float LengthSq() const { return x * x + y * y; }
  float Length() const { return std::sqrt(x * x + y * y); }

  // Scales to length 1; a zero vector stays (0, 0).
  void Normalize() {
    float len = Length();
    if (len > 0.0f) {
      float inv = 1.0f / len;
      x *= inv;
      y *= inv;
    }
  }

  // (y, -x) of unit length; (0, 0) for a zero vector.
  Vec2 PerpendicularUnit() const {
    Vec2 p(y, -x);
    p.Normalize();
    return p;
  }

  // The plain rotation matrix, which on the y-down screen turns clockwise for positive degrees.
  void RotateDeg(float degrees) {
    float r = degrees * math::kDegToRad;
    float c = std::cos(r);
    float s = std::sin(r);
    float nx = x * c - y * s;
    float ny = x * s + y * c;
    x = nx;
    y = ny;
  }

  // Both components differ by less than 1e-6 (a difference of exactly 1e-6 is not near).
  bool IsNear(const Vec2& o) const {
    return std::fabs(x - o.x) < math::kEpsilon && std::fabs(y - o.y) < math::kEpsilon;
  }
};

// A float times a vector.
inline Vec2 ScaleVec2(float f, const Vec2& v) {
  return Vec2(f * v.x, f * v.y);
}

namespace math {

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

  void SetZero() { x = y = z = 0.0f; }
  void Set(const Vec3& o) { *this = o; }

  Vec3 operator+(const Vec3& o) const { return Vec3(x + o.x, y + o.y, z + o.z); }
  Vec3 operator-(const Vec3& o) const { return Vec3(x - o.x, y - o.y, z - o.z); }
  Vec3 operator*(float f) const { return Vec3(x * f, y * f, z * f); }
  float Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  // this x o
  Vec3 Cross(const Vec3& o) const {
    return Vec3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
  }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }

  // Scales to length 1; a zero vector is left as it is.
  void Normalize() {
    float len = Length();
    if (len > 0.0f) {
      float inv = 1.0f / len;
      x *= inv;
      y *= inv;
      z *= inv;
    }
  }
};

// Four floats; as a colour (r, g, b, a), as a rectangle (x, y, width, height).
struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vec4() = default;
  constexpr Vec4(float vx, float vy, float vz, float vw) : x(vx), y(vy), z(vz), w(vw) {}

  Vec4& SetXYZW(float vx, float vy, float vz, float vw) {
    x = vx;
    y = vy;
    z = vz;
    w = vw;
    return *this;
  }
  void Set(const Vec4& o) { *this = o; }

  // out = a + b, out = a - b (out may be a or b).
  static Vec4& Add(Vec4& out, const Vec4& a, const Vec4& b) {
    return out.SetXYZW(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
  }
  static Vec4& Sub(Vec4& out, const Vec4& a, const Vec4& b) {
    return out.SetXYZW(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
  }
  // This record times a float, and a float times a record.
  Vec4 Scale(float f) const { return Vec4(x * f, y * f, z * f, w * f); }
  static Vec4 ScaledBy(float f, const Vec4& v) { return Vec4(f * v.x, f * v.y, f * v.z, f * v.w); }
};

// Normal (x, y, z) and distance d; the default plane is normal (0, 1, 0) at distance 0.
struct Plane {
  float x = 0.0f;
  float y = 1.0f;
  float z = 0.0f;
  float d = 0.0f;
};

// 16 floats in the graphics device's transform order: m[row][column], translation in row 3.
struct Matrix4 {
  float m[4][4] = {};

  static Matrix4 Identity() {
    Matrix4 r;
    r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
    return r;
  }
  void Assign(const Matrix4& o) { *this = o; }
  const float* Data() const { return &m[0][0]; }
};
static_assert(sizeof(Matrix4) == 64, "Matrix4 is handed to the device as 16 packed floats");

// --- Floats --------------------------------------------------------------------------------

// a and b differ by less than 1e-6 (exactly 1e-6 apart is not equal).
inline bool NearlyEqual(const float& a, float b) {
  return std::fabs(a - b) < kEpsilon;
}

// --- Angles (degrees) -----------------------------------------------------------------------

// (-sin r, -cos r): 0 is up the screen, 90 left.
Vec2 AngleToVector(float angle);
Vec2 AngleToVectorRef(const float& angle);
// As AngleToVector with y multiplied by the screen's width over height.
Vec2 AngleToScreenVector(float angle);
Vec2 AngleToVectorScaled(const float& angle);
// The direction of angle + 90: (-cos r, sin r).
Vec2 AngleToSideVectorRef(const float& angle);
// atan2(x, y) * 57.2957 + 180: the inverse of AngleToVector, in 0..360 (360 for straight up).
float VectorToAngleDeg(const Vec2& v);
// The direction from a to b.
float AngleBetween(const Vec2& a, const Vec2& b);
// The direction from a to b after scaling both by the screen's size in pixels.
float ScreenAngleBetween(const Vec2& a, const Vec2& b);
// Mathematical convention, not wrapped: (atan2(b.y, b.x) - atan2(a.y, a.x)) * 57.2957.
float AngleBetweenVectors(const Vec2& a, const Vec2& b);
// Into [0, 360).
void WrapAngle(float& angle);
// Clamps into [min, max]; inside it, snaps to the nearest of n equal steps (midpoints go up).
// Nothing happens when n < 2 or min > max.
void SnapToStep(float& value, int n, float min, float max);

// Turns an angle toward a target the shorter way at a fixed speed.
class AngleFollower {
 public:
  AngleFollower(float speed, float angle) : current(angle), target(angle), speed(speed) {}

  void Update(float dt);
  // Angular distance between current and target the shorter way round (0..180).
  float GetDistance() const;
  // Current and target at once.
  void SetAngle(float angle) { current = target = angle; }

  float current;
  float target;
  float speed;  // degrees per second
  bool active = true;
};

// --- Geometry -------------------------------------------------------------------------------

// Corners a0..a1 and b0..b1 (second corner the larger); rectangles that only touch do not overlap.
bool RectsOverlap(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1);
// The point of line a-b nearest p; with clamp set the line parameter is kept in [0, 1].
// A line whose ends coincide gives a.
void ClosestPointOnLine(Vec2& out, const Vec2& a, const Vec2& b, const Vec2& p, bool clamp);
float DistanceToSegment(const Vec2& a, const Vec2& b, const Vec2& p);
// True with the crossing point when both segment parameters lie in [0, 1]; parallel is false.
bool SegmentsIntersect(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1, Vec2& out);
inline bool SegmentsCross(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1,
                          Vec2& out) {
  return SegmentsIntersect(a0, a1, b0, b1, out);
}
// Even-odd rule; an empty polygon holds nothing.
bool PointInPolygon(const Vec2& p, const Vec2* corners, int count);
// The rectangle turned by angle degrees; with centred set pos is its centre, else a corner.
bool PointInRotatedRect(const Vec2& p, const Vec2& pos, const Vec2& size, float angle,
                        bool centred);
// A circle against a segment with a radius of its own: depth and unit normal on contact.
bool CircleSegmentContact(const Vec2& centre, float radius, const Vec2& a, const Vec2& b,
                          float segmentRadius, float& depth, Vec2& normal);

// Outcode bits of a point against an axis-aligned box.
constexpr uint32_t kOutRight = 0x01;
constexpr uint32_t kOutLeft = 0x02;
constexpr uint32_t kOutAbove = 0x04;  // y beyond max
constexpr uint32_t kOutBelow = 0x08;  // y below min
constexpr uint32_t kOutNear = 0x10;   // z below min
constexpr uint32_t kOutFar = 0x20;    // z beyond max
uint32_t BoxOutcode(const Vec3& p, const Vec3& min, const Vec3& max);
// Where the segment s-e meets the box; an end inside the box is returned as it is.
bool ClipSegmentToBox(const Vec3& min, const Vec3& max, const Vec3& s, const Vec3& e, Vec3& out);
bool SegmentHitsRect(const Vec2& rmin, const Vec2& rmax, const Vec2& s, const Vec2& e, Vec2& out);

// A unit vector orthogonal to the normal n.
Vec3 OrthogonalFromZ(const Vec3& n);
Vec3 OrthogonalFromX(const Vec3& n);

// --- Key list -------------------------------------------------------------------------------

inline bool FloatLess(float a, float b) {
  return a < b;
}

// Float keys sorted ascending by AddKey (the two constructor keys are kept as given).
class KeyList {
 public:
  KeyList(float k0, float k1) : keys_{k0, k1} {}

  // Ignored when a key lies within 1e-6 of x.
  void AddKey(float x);
  // The first index from 1 upward whose key is above x; the last index when none is.
  int FindSegment(float x) const;
  // Where x lies between the keys of its segment, clamped to [0, 1].
  float GetSegmentFraction(float x) const;

  const std::vector<float>& Keys() const { return keys_; }

 private:
  std::vector<float> keys_;
};

}  // namespace math
