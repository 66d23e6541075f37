/*
 * Builds a cloth-like body from a script: a grid of mass nodes joined by springs, some nodes
 * pinned in place, plus optional forces. Load reads and checks the script table, Create lays out
 * the nodes at their rest positions and links them, and SetClamping pins nodes. Update then runs
 * fixed-size Steps that apply forces, spring pulls with tension limits, gravity, damping, an
 * optional floor and an optional rule that keeps grid neighbours from crossing. Render writes the
 * nodes into shared scratch vertex and index arrays, as a textured grid or, when the grid is one
 * row or column, as a ribbon. Those arrays are why FitsScratch bounds the size of every body.
 */
#include "vfx/soft_body.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/log.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/debug_draw.h"
#include "script/script_runtime.h"

namespace vfx {

namespace {

// Degrees to radians, π/180 to four places.
constexpr float kSoftbodyDegToRad = 0.01745f;
constexpr float kSoftbodyMinSpringLength = 0.0001f;

// The state a load runs its script in, destroyed on every way out.
struct SoftbodyScriptState {
  LuaPlus::LuaState* state = script::CreateState(false);
  ~SoftbodyScriptState() {
    if (state) LuaPlus::LuaState::Destroy(state);
  }
};

}  // namespace

SFXSoftbody::SFXSoftbody(bool imageSpace) : imageSpace_(imageSpace) {}

SFXSoftbody::~SFXSoftbody() {
  Clear();
}

uint32_t SFXSoftbody::SpringSetOf(const std::string& typeName) {
  if (util::EqualsNoCase(typeName, "paper")) {
    // Paper has no corner springs, and cloth also drops the springs between nodes two apart.
    return kSpringNeighbours | kSpringDiagonals | kSpringSecond;
  }
  if (util::EqualsNoCase(typeName, "cloth")) return kSpringNeighbours | kSpringDiagonals;
  // Any other name, including the default "rigid", gets every spring set.
  return kSpringNeighbours | kSpringDiagonals | kSpringSecond | kSpringCorners;
}

uint32_t SFXSoftbody::PinMaskOf(const std::string& clampingName) {
  // Names are matched without regard to case. Each names corner pins, plus the edge between them
  // for left, right and top.
  static const std::pair<const char*, uint32_t> kMasks[] = {
      {"flag_left", kPinTopLeft | kPinBottomLeft},
      {"flag_right", kPinTopRight | kPinBottomRight},
      {"flag_top", kPinTopLeft | kPinTopRight},
      {"left", kPinTopLeft | kPinBottomLeft | kPinLeftEdge},
      {"right", kPinTopRight | kPinBottomRight | kPinRightEdge},
      {"top", kPinTopLeft | kPinTopRight | kPinTopEdge},
      {"banner", kPinTopLeft | kPinTopRight | kPinBottomLeft | kPinBottomRight},
  };
  for (const auto& entry : kMasks) {
    if (util::EqualsNoCase(clampingName, entry.first)) return entry.second;
  }
  // An unknown name pins nothing.
  return 0;
}

bool SFXSoftbody::FitsScratch(int32_t columns, int32_t rows) {
  if (columns < 1 || rows < 1) return false;
  const int64_t c = columns;
  const int64_t r = rows;
  // A ribbon writes two vertices per node. The 64-bit products keep huge sizes from wrapping below
  // the limits.
  if (c == 1 || r == 1) return 2 * c * r <= kScratchVertexCapacity;
  // A grid needs one vertex per node and six indices per cell: 10 × 8 nodes need 80 vertices and 6
  // × 9 × 7 = 378 indices.
  return c * r <= kScratchVertexCapacity && 6 * (c - 1) * (r - 1) <= kScratchIndexCapacity;
}

bool SFXSoftbody::Load(const std::string& fileName) {
  SoftbodyScriptState holder;
  if (!holder.state || !script::LoadScriptFile(holder.state, fileName)) {
    VLOG(MSG_ERROR, "\t Error loading Softbody object " << fileName);
    return false;
  }
  LuaPlus::LuaObject table = script::GetGlobal(holder.state, "Softbody");
  // Without a global table named Softbody there is no body.
  if (!table.IsTable()) return false;

  const std::string imageName = script::ReadString(table, "Image", "");
  const std::string typeName = script::ReadString(table, "Type", "rigid");
  const std::string clamping = script::ReadString(table, "Clamping", "");
  const Vec2 tension = script::ReadVec2(table, "SpringTension", Vec2(0.0f, 0.0f));
  const int32_t columns = script::ReadInt(table, "Width", 0);
  const int32_t rows = script::ReadInt(table, "Height", 0);
  const float tilt = script::ReadFloat(table, "Tilt", 0.0f);
  const float mass = script::ReadFloat(table, "Mass", 1.0f);
  const float strength = script::ReadFloat(table, "SpringStrength", 3.0f);
  const float gravityValue = script::ReadFloat(table, "Gravity", 1.0f);
  const float frictionValue = script::ReadFloat(table, "Friction", 0.2f);
  const bool canOverlap = script::ReadBool(table, "CanOverlap", true);
  const bool floor = script::ReadBool(table, "HasFloor", false);
  const Vec2 startTime = script::ReadVec2(table, "StartTime", Vec2(0.0f, 0.0f));

  // Any missing or non-positive size, mass, strength or friction fails the load. The negated tests
  // also reject NaN.
  if (imageName.empty() || typeName.empty() || columns <= 0 || rows <= 0 || !(mass > 0.0f) ||
      !(strength > 0.0f) || !(frictionValue > 0.0f)) {
    return false;
  }
  // The drawing arrays are shared and fixed: a larger body would write past them.
  if (!FitsScratch(columns, rows)) {
    VLOG(MSG_ERROR, "Softbody " << fileName << " has " << columns << " x " << rows
                                << " nodes, more than the drawing arrays hold");
    return false;
  }

  gravity = gravityValue;
  friction = frictionValue;
  hasFloor = floor;
  keepApart = !canOverlap;
  tilt_ = tilt;
  // Below the low ratio springs go soft and above the high one they stiffen. The clamps keep low
  // in [0.0001, 1] and high in [1, 2].
  tensionLow_ = std::clamp(tension.x, 0.0001f, 1.0f);
  tensionHigh_ = std::clamp(tension.y, 1.0f, 2.0f);
  // Only the magnitude is turned into sine and cosine. The sign of tilt_ picks the turning
  // direction in GetRestPosition.
  const float radians = std::fabs(tilt) * kSoftbodyDegToRad;
  tiltSin_ = std::sin(radians);
  tiltCos_ = std::cos(radians);

  Create(imageName, columns, rows, SpringSetOf(typeName), mass, strength);
  // Without its picture the body has nothing to draw: that is a failed load, not a body.
  if (!built_) return false;
  // Runs after Create, which clears the pins, and only on a built body, as SetClamping requires.
  if (!clamping.empty()) SetClamping(PinMaskOf(clamping));

  auto addForce = [this](const LuaPlus::LuaObject& forceTable) {
    const std::string name = script::ReadString(forceTable, "Type", "invalid");
    std::unique_ptr<SFXSoftbodyForce> force = CreateForce(name, this);
    if (!force) return;
    force->Load(forceTable);
    forces_.push_back(std::move(force));
  };
  // Forces is a Lua array read from index 1. A lone Force table is used only when there is no such
  // array, and types that CreateForce does not make are skipped.
  LuaPlus::LuaObject forces = script::GetField(table, "Forces");
  if (forces.IsTable()) {
    const int count = forces.GetTableCount();
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = forces.RawGetByIndex(i);
      if (entry.IsTable()) addForce(entry);
    }
  } else {
    LuaPlus::LuaObject force = script::GetField(table, "Force");
    if (force.IsTable()) addForce(force);
  }

  startTime_ = startTime;
  // A start range other than (0, 0) pre-runs the body for a random time within it before it is
  // first drawn. For example, (1, 3) might simulate 2 seconds.
  if (startTime.x * startTime.x + startTime.y * startTime.y > 1e-7f) {
    const float t = RandomGen::Instance().RangeFloat(startTime.x, startTime.y);
    if (t > 0.0f) Update(t);
  }
  return true;
}

Vec2 SFXSoftbody::GetRestPosition(int32_t column, int32_t row) const {
  // World layout: column i sits at i / columns_ of the width, shifted by half the width in x and
  // by -0.7 of the height in y. For example, 4 columns of width 1 give x = -0.5, -0.25, 0 and
  // 0.25.
  if (!imageSpace_) {
    return Vec2(
        static_cast<float>(column) * size_.x / static_cast<float>(columns_) - 0.5f * size_.x,
        static_cast<float>(row) * size_.y / static_cast<float>(rows_) - 0.7f * size_.y);
  }
  // Image space spans the picture exactly from 0 to its size. A single column or row sits at 0.
  Vec2 p(
      columns_ > 1 ? static_cast<float>(column) * size_.x / static_cast<float>(columns_ - 1) : 0.0f,
      rows_ > 1 ? static_cast<float>(row) * size_.y / static_cast<float>(rows_ - 1) : 0.0f);
  // Tilts within 0.005 degrees of zero are ignored.
  if (tilt_ < -0.005f || tilt_ > 0.005f) {
    const Vec2 half = size_ * 0.5f;
    const Vec2 d = p - half;
    const float s = tiltSin_;
    const float k = tiltCos_;
    const Vec2 turned = tilt_ > 0.0f ? Vec2(d.x * k - d.y * s, d.x * s + d.y * k)
                                     : Vec2(d.x * k + d.y * s, -d.x * s + d.y * k);
    // The turn is about the picture's centre, and x is then scaled by the screen's height-to-width
    // ratio.
    p = Vec2(ScreenMetrics.heightOverWidth * turned.x + half.x, turned.y + half.y);
  }
  return p;
}

SFXSoftbody::Node* SFXSoftbody::GetNode(int32_t column, int32_t row) const {
  // Returns null when the body is unbuilt or the cell is outside the grid. The neighbour clamps in
  // Step depend on this at the borders.
  if (!built_ || column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
  return grid_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
               static_cast<size_t>(column)];
}

void SFXSoftbody::AddSpring(Node* a, Node* b, float stiffness) {
  if (!a || !b) return;
  auto spring = std::make_unique<Spring>();
  spring->a = a;
  spring->b = b;
  // The rest length is the distance at creation, so the nodes must already sit at their rest
  // positions.
  spring->restLength = (a->position - b->position).Length();
  spring->stiffness = stiffness;
  springs_.push_back(std::move(spring));
}

void SFXSoftbody::Create(const std::string& imageName, int32_t columns, int32_t rows,
                         uint32_t springSet, float mass, float strength) {
  // Clears first, so a failed build leaves an empty, unbuilt body.
  Clear();
  if (!FitsScratch(columns, rows)) {
    VLOG(MSG_ERROR,
         "Softbody of " << columns << " x " << rows << " nodes does not fit the drawing arrays");
    return;
  }
  image_.SetImage(imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (!image_.HasImage()) return;
  image_.GetSize(size_, 1.0f);
  columns_ = columns;
  rows_ = rows;
  mass_ = mass;
  springSet_ = springSet;
  strength_ = strength;
  // Row-major lookup at r × columns + c, the same order in which RenderMesh writes vertices.
  grid_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), nullptr);
  // built_ is still false here, so look the grid up directly.
  auto at = [this](int32_t c, int32_t r) -> Node* {
    if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return nullptr;
    return grid_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)];
  };

  for (int32_t c = 0; c < columns; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      auto node = std::make_unique<Node>();
      node->position = GetRestPosition(c, r);
      // Only world-space nodes include offset in their positions.
      if (!imageSpace_) node->position += offset;
      node->column = c;
      node->row = r;
      node->mass = mass;
      grid_[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)] =
          node.get();
      nodes_.push_back(std::move(node));
    }
  }
  for (int32_t c = 0; c < columns; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      Node* n = at(c, r);
      // Each node links only to its left, upper, upper-left and upper-right neighbours and to
      // those two away, so each pair gets one spring. At the borders the lookups return null and
      // AddSpring skips them.
      if (springSet & kSpringNeighbours) {
        AddSpring(at(c - 1, r), n, strength);
        AddSpring(at(c, r - 1), n, strength);
      }
      if (springSet & kSpringDiagonals) {
        AddSpring(at(c - 1, r - 1), n, strength);
        AddSpring(at(c + 1, r - 1), n, strength);
      }
      if (springSet & kSpringSecond) {
        // Springs between nodes two apart are twice as stiff.
        AddSpring(at(c - 2, r), n, 2.0f * strength);
        AddSpring(at(c, r - 2), n, 2.0f * strength);
        AddSpring(at(c - 2, r - 2), n, 2.0f * strength);
      }
    }
  }
  // Six springs join the corners. The top edge and the bottom-left to top-right diagonal are six
  // times the base strength.
  if (springSet & kSpringCorners) {
    Node* tl = at(0, 0);
    Node* tr = at(columns - 1, 0);
    Node* bl = at(0, rows - 1);
    Node* br = at(columns - 1, rows - 1);
    AddSpring(tl, bl, 2.0f * strength);
    AddSpring(tl, br, 2.0f * strength);
    AddSpring(bl, br, 2.0f * strength);
    AddSpring(tr, br, 2.0f * strength);
    AddSpring(tl, tr, 6.0f * strength);
    AddSpring(bl, tr, 6.0f * strength);
  }
  built_ = true;
}

void SFXSoftbody::SetClamping(uint32_t pinMask) {
  // The same mask again does nothing. Otherwise every pin is cleared before the new ones are set.
  if (!built_ || pinMask == pinMask_ || columns_ < 1 || rows_ < 1) return;
  for (auto& node : nodes_) node->pinned = false;
  const int32_t lastC = columns_ - 1;
  const int32_t lastR = rows_ - 1;
  auto pin = [this](int32_t c, int32_t r) {
    if (Node* n = GetNode(c, r)) n->pinned = true;
  };
  if (pinMask & kPinTopLeft) pin(0, 0);
  if (pinMask & kPinTopRight) pin(lastC, 0);
  if (pinMask & kPinBottomLeft) pin(0, lastR);
  if (pinMask & kPinBottomRight) pin(lastC, lastR);
  // Edge pins skip the two end nodes, which only the corner bits pin.
  if (pinMask & kPinLeftEdge) {
    for (int32_t r = 1; r < lastR; ++r) pin(0, r);
  }
  if (pinMask & kPinRightEdge) {
    for (int32_t r = 1; r < lastR; ++r) pin(lastC, r);
  }
  if (pinMask & kPinTopEdge) {
    for (int32_t c = 1; c < lastC; ++c) pin(c, 0);
  }
  if (pinMask & kPinBottomEdge) {
    for (int32_t c = 1; c < lastC; ++c) pin(c, lastR);
  }
  pinMask_ = pinMask;
}

void SFXSoftbody::Clear() {
  // Springs are cleared before nodes, since they hold raw pointers into them.
  forces_.clear();
  springs_.clear();
  nodes_.clear();
  grid_.clear();
  // The pins went with the nodes: a rebuilt body takes its clamping afresh.
  pinMask_ = 0;
  built_ = false;
}

void SFXSoftbody::Update(float dt) {
  // A step never starts another round of steps.
  if (!built_ || inStep_ || !(dt > 0.0f)) return;
  // Runs whole fixed steps until dt is covered, so the time is rounded up: a dt of 2.5 steps runs
  // 3.
  float done = 0.0f;
  while (done < dt) {
    // Set around each step so that an Update reached from inside a step returns at once.
    inStep_ = true;
    Step(kStep);
    inStep_ = false;
    done += kStep;
  }
}

void SFXSoftbody::Step(float h) {
  // Forces are updated and applied to springs first. They act on nodes only after the spring pass.
  for (auto& force : forces_) {
    force->Update(h);
    force->ApplyToSprings(h, springs_);
  }

  const bool limited = tensionLow_ * tensionLow_ + tensionHigh_ * tensionHigh_ > 1e-7f;
  for (auto& spring : springs_) {
    Node* a = spring->a;
    Node* b = spring->b;
    const Vec2 d = a->position - b->position;
    const float length = d.Length();
    if (length < kSoftbodyMinSpringLength) continue;
    const Vec2 n = d / length;
    // Half the extension times stiffness. d points from b to a, so a stretched spring pulls a
    // toward b and b toward a, each scaled by its own mass.
    float f = (length - spring->restLength) * spring->stiffness * 0.5f;
    // The limit compares the length with the grid's rest spacing, not with restLength. With a high
    // ratio of 1.2, a spring at 1.5 times its spacing pulls 1.5 × 3 / 1.2 = 3.75 times as hard.
    // Below the low ratio the force is scaled by q × 0.33 / low.
    if (limited && !(a->pinned && b->pinned)) {
      const float rest =
          (GetRestPosition(b->column, b->row) - GetRestPosition(a->column, a->row)).Length();
      if (rest > 0.0f) {
        const float q = length / rest;
        if (q < tensionLow_) {
          f = f / tensionLow_ * q * 0.33f;
        } else if (q > tensionHigh_) {
          f = f / tensionHigh_ * q * 3.0f;
        }
      }
    }
    if (!a->pinned) a->velocity -= n * (f / a->mass);
    if (!b->pinned) b->velocity += n * (f / b->mass);
  }

  for (auto& force : forces_) force->ApplyToNodes(h, nodes_);

  // The floor is the bottom row's rest height.
  float floorY = GetRestPosition(0, rows_ - 1).y;
  if (!imageSpace_) floorY += offset.y;
  // Velocity decays by exp(-h / friction) each step, so an h of 0.01 with friction 0.2 keeps about
  // 95%.
  const float damping = std::exp(-h / friction);
  // Two pixels in screen-width units.
  const float margin = 2.0f * ScreenMetrics.invWidth;
  for (auto& node : nodes_) {
    if (node->pinned) continue;
    // Gravity changes the velocity before the move, so this step's fall already includes it.
    node->velocity.y += h * gravity;
    node->position += node->velocity * h;
    if (hasFloor && node->position.y > floorY) node->position.y = floorY;
    node->velocity *= damping;
    // Keeps each node at least margin below the node above it and above the one below, and
    // likewise between left and right neighbours. It uses neighbours' positions as already updated
    // in this step, so the grid cannot fold through itself.
    if (!keepApart) continue;
    const int32_t c = node->column;
    const int32_t r = node->row;
    if (const Node* above = GetNode(c, r - 1)) {
      node->position.y = std::max(node->position.y, above->position.y + margin);
    }
    if (const Node* below = GetNode(c, r + 1)) {
      node->position.y = std::min(node->position.y, below->position.y - margin);
    }
    if (const Node* left = GetNode(c - 1, r)) {
      node->position.x = std::max(node->position.x, left->position.x + margin);
    }
    if (const Node* right = GetNode(c + 1, r)) {
      node->position.x = std::min(node->position.x, right->position.x - margin);
    }
  }
}

void SFXSoftbody::RenderMesh(const Vec2& camera, float zoom, ScreenVertex* v, uint16_t* ix,
                             uint32_t* vertexCount, uint32_t* indexCount) {
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  const float ox = static_cast<float>(ScreenOffset.x);
  const float oy = static_cast<float>(ScreenOffset.y);
  float u1 = image_.uv1.x;
  float u2 = image_.uv2.x;
  if (mirrored) std::swap(u1, u2);
  const float v1 = image_.uv1.y;
  const float v2 = image_.uv2.y;
  for (int32_t r = 0; r < rows_; ++r) {
    for (int32_t c = 0; c < columns_; ++c) {
      const Node* node = GetNode(c, r);
      ScreenVertex& out = v[r * columns_ + c];
      // Node positions become pixels: scaled by screen size, scale and zoom, shifted by the offset
      // less the zoomed camera, plus the screen offset.
      out.x = w * scale * zoom * node->position.x + w * (offset.x - camera.x * zoom) + ox;
      out.y = h * scale * zoom * node->position.y + h * (offset.y - camera.y * zoom) + oy;
      out.z = 0.0f;
      out.rhw = 1.0f;
      out.color = color;
      // Texture coordinates spread evenly over the grid. columns_ and rows_ are both above 1
      // whenever this runs.
      out.u = u1 + static_cast<float>(c) / static_cast<float>(columns_ - 1) * (u2 - u1);
      out.v = v1 + static_cast<float>(r) / static_cast<float>(rows_ - 1) * (v2 - v1);
    }
  }
  *vertexCount = static_cast<uint32_t>(rows_ * columns_);
  uint32_t n = 0;
  auto triangle = [&](int32_t a, int32_t b, int32_t c) {
    uint16_t i0 = static_cast<uint16_t>(a);
    uint16_t i1 = static_cast<uint16_t>(b);
    uint16_t i2 = static_cast<uint16_t>(c);
    if (!keepApart) {
      const ScreenVertex& p0 = v[i0];
      const ScreenVertex& p1 = v[i1];
      const ScreenVertex& p2 = v[i2];
      // One winding for all, so a folded sheet is not culled in parts.
      if ((p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x) < 0.0f) std::swap(i1, i2);
    }
    ix[n++] = i0;
    ix[n++] = i1;
    ix[n++] = i2;
  };
  // Each cell, from the bottom row to the top, gives two triangles and six indices, which is the
  // count FitsScratch checks.
  for (int32_t r = rows_ - 2; r >= 0; --r) {
    for (int32_t c = 0; c <= columns_ - 2; ++c) {
      const int32_t tl = r * columns_ + c;
      const int32_t bl = (r + 1) * columns_ + c;
      triangle(tl, bl + 1, bl);
      triangle(tl, tl + 1, bl + 1);
    }
  }
  *indexCount = n;
}

void SFXSoftbody::RenderRibbon(const Vec2& camera, float zoom, ScreenVertex* v, uint16_t* ix,
                               uint32_t* vertexCount, uint32_t* indexCount) {
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  const float ox = static_cast<float>(ScreenOffset.x);
  const float oy = static_cast<float>(ScreenOffset.y);
  const int32_t count = static_cast<int32_t>(nodes_.size());
  // One row lays the nodes along x and one column along y. A 1 × 1 body counts as a row.
  const bool alongRow = rows_ == 1;
  const float half = alongRow ? size_.x * 0.5f : size_.y * 0.5f;
  const float u1 = image_.uv1.x;
  const float u2 = image_.uv2.x;
  const float v1 = image_.uv1.y;
  const float v2 = image_.uv2.y;
  auto nodeAt = [&](int32_t i) { return alongRow ? GetNode(i, 0) : GetNode(0, i); };
  for (int32_t i = 0; i < count; ++i) {
    const Vec2 p = nodeAt(i)->position;
    // Direction to the next node, with the last node wrapping to the first. Coincident nodes leave
    // the direction zero, and so no width, instead of dividing by zero.
    Vec2 d = nodeAt((i + 1) % count)->position - p;
    float length = d.Length();
    if (length == 0.0f) length = 1.0f;
    d = d / length;
    // The ribbon's two edges lie half the picture's size to either side of the node, across the
    // direction to the next node.
    const Vec2 side = Vec2(d.y, -d.x) * half;
    // t runs as i / count, so the last node stays short of the texture's far end.
    const float t = static_cast<float>(i) / static_cast<float>(count);
    const Vec2 ends[2] = {p - side, p + side};
    for (int k = 0; k < 2; ++k) {
      ScreenVertex& out = v[2 * i + k];
      out.x = w * scale * zoom * ends[k].x + w * (offset.x - camera.x) * zoom + ox;
      out.y = h * scale * zoom * ends[k].y + h * (offset.y - camera.y) * zoom + oy;
      out.z = 0.0f;
      out.rhw = 1.0f;
      out.color = color;
      if (alongRow) {
        out.u = k == 0 ? u1 : u2;
        out.v = v1 + t * (v2 - v1);
      } else {
        out.u = u1 + t * (u2 - u1);
        out.v = k == 0 ? v1 : v2;
      }
    }
  }
  *vertexCount = static_cast<uint32_t>(2 * count);
  uint32_t n = 0;
  // Two triangles per segment between node i and i + 1. A single node gives none, and Render then
  // draws nothing.
  for (int32_t i = 0; i + 1 < count; ++i) {
    const uint16_t a = static_cast<uint16_t>(2 * i);
    const uint16_t indices[6] = {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 3),
                                 a, static_cast<uint16_t>(a + 3), static_cast<uint16_t>(a + 2)};
    for (uint16_t index : indices) ix[n++] = index;
  }
  *indexCount = n;
}

void SFXSoftbody::Render(const Vec2& camera, float zoom) {
  Graphics* g = Graphics::Instance();
  if (!built_ || !g) return;
  // These are the shared fixed-size arrays that Load and Create keep bodies within.
  ScreenVertex* v = GetScratchVertices();
  uint16_t* ix = GetScratchIndices();
  uint32_t vertexCount = 0;
  uint32_t indexCount = 0;
  // A grid with both dimensions above 1 is drawn as a mesh, anything else as a ribbon.
  if (columns_ > 1 && rows_ > 1) {
    RenderMesh(camera, zoom, v, ix, &vertexCount, &indexCount);
  } else {
    RenderRibbon(camera, zoom, v, ix, &vertexCount, &indexCount);
  }
  if (indexCount == 0) return;
  // Additive blending is switched on only for this draw and off again after it.
  if (additive) g->SetAdditiveBlend(true);
  g->SetTexture(0, image_.CurrentImage());
  g->DrawIndexedArray(v, vertexCount, ix, indexCount, GPT_TRIANGLELIST);
  if (additive) g->SetAdditiveBlend(false);
}

void SFXSoftbody::RenderDebug(const Vec2& camera, float zoom) {
  if (!built_) return;
  dd::DebugDraw& debug = dd::DebugDraw::Instance();
  // Debug lines use node positions with offset and zoom, but without scale.
  const Vec2 base = (offset - camera) * zoom;
  // Node ticks reach 5 pixels each way, times scale.
  const Vec2 tick(5.0f * scale * ScreenMetrics.invWidth, 5.0f * scale * ScreenMetrics.invHeight);
  for (const auto& node : nodes_) {
    const Vec2 p = base + node->position * zoom;
    debug.AddLine2D(p - tick, p + tick, 0xFFFF0000u);
  }
  for (const auto& spring : springs_) {
    debug.AddLine2D(base + spring->a->position * zoom, base + spring->b->position * zoom,
                    0xFF00FF00u);
  }
}

}  // namespace vfx
