/*
 * Keeps a room item's set of line paths and draws them. Each path is a list of points with a
 * colour and a flag that chooses between the main textured line and an optional second one. Paths
 * get ids from one counter shared by every item and sit in a map, so they draw in the order they
 * were added. Each segment between consecutive points is drawn on its own by moving the one chosen
 * line object, with the path colour scaled channel by channel by the item's colour and alpha.
 */
#include "hom/puzzles/hom_link_graph.h"

#include <cmath>

#include "vfx/textured_line.h"

namespace hom {

namespace {

// Scales one 8-bit channel of a packed colour, truncating and capping at 255: channel 0x80 with
// factor 0.5 gives 64 (0x40), and with factor 2 gives 256, which is capped to 0xFF.
uint32_t LinkTintChannel(uint32_t colour, int shift, float factor) {
  const float value = static_cast<float>((colour >> shift) & 0xFFu) * factor;
  const auto channel = static_cast<uint32_t>(value);  // truncated
  return (channel > 0xFFu ? 0xFFu : channel) << shift;
}

}  // namespace

// The item's destructor has already emptied the set using its own ownership flag, so this deletes
// only records still held.
HOMLinkPathSet::~HOMLinkPathSet() { Clear(true); }

void HOMLinkPathSet::Clear(bool owning) {
  if (owning) {
    for (auto& entry : paths) delete entry.second;
  }
  paths.clear();
}

uint32_t& HOMLinkGraphItem::NextPathId() {
  // Starts at 1, so 0 is never a path id and AddPath can return it to mean nothing was made.
  static uint32_t next = 1;
  return next;
}

HOMLinkGraphItem::HOMLinkGraphItem(HOMRoom* room)
    : HOMItem(room), mainLine(new vfx::VFXTexturedLine()) {}

HOMLinkGraphItem::~HOMLinkGraphItem() {
  delete mainLine;
  delete altLine;
  // Emptying here with ownsPaths keeps the set's own destructor, which always deletes, from
  // deleting paths the item does not own.
  pathSet.Clear(ownsPaths);
}

void HOMLinkGraphItem::Init(const std::string& name, const std::string& customData, int32_t x,
                            int32_t y, int32_t width, int32_t height, int32_t layer,
                            const std::string& extra) {
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  // Picture precedence is extra, then custom data, then the name.
  if (!extra.empty()) {
    SetImage(extra);
  } else if (!customData.empty()) {
    SetImage(customData);
  } else {
    SetImage(name);
  }
}

void HOMLinkGraphItem::Update(float dt) {
  HOMItem::Update(dt);
  mainLine->Update(dt);
  if (altLine) altLine->Update(dt);
}

void HOMLinkGraphItem::SetImage(const std::string& name) {
  imageName = name;
  mainLine->SetImage(name, 0, -1.0f);
  // Takes the half width the line holds after loading the picture.
  lineWidth = mainLine->halfWidth;
}

void HOMLinkGraphItem::SetAltImage(const std::string& name) {
  if (!altLine) altLine = new vfx::VFXTexturedLine();
  altLine->SetImage(name, 0, -1.0f);
  // Copies the main line's width and overlap so both pictures draw alike.
  altLine->halfWidth = mainLine->halfWidth;
  altLine->overlap = mainLine->overlap;
}

void HOMLinkGraphItem::SetLineWidth(float width) {
  lineWidth = width;
  mainLine->halfWidth = width;
  if (altLine) altLine->halfWidth = width;
}

void HOMLinkGraphItem::ClearPaths() { pathSet.Clear(ownsPaths); }

uint32_t HOMLinkGraphItem::AddPath(const std::vector<Vec2>& points, uint32_t tag, uint32_t colour,
                                   bool alternate) {
  if (points.size() < 2) return 0;
  auto* path = new LinkPath();
  path->id = NextPathId()++;
  path->tag = tag;
  path->colour = colour;
  path->alternate = alternate;
  path->points = points;
  pathSet.paths[path->id] = path;
  return path->id;
}

void HOMLinkGraphItem::RemovePath(uint32_t id) {
  auto it = pathSet.paths.find(id);
  if (it == pathSet.paths.end()) return;
  if (ownsPaths) delete it->second;
  pathSet.paths.erase(it);
}

void HOMLinkGraphItem::UpdatePath(uint32_t id, const std::vector<Vec2>* points, uint32_t colour,
                                  bool alternate) {
  auto it = pathSet.paths.find(id);
  if (it == pathSet.paths.end()) return;
  LinkPath* path = it->second;
  // Colour and the alternate flag are replaced even when the points are kept.
  if (points && points->size() >= 2) path->points = *points;
  path->colour = colour;
  path->alternate = alternate;
}

const LinkPath* HOMLinkGraphItem::FindPath(uint32_t id) const {
  auto it = pathSet.paths.find(id);
  return it == pathSet.paths.end() ? nullptr : it->second;
}

// The position, view origin and zoom are not used; points are drawn as stored, at scale 1.
void HOMLinkGraphItem::Draw(const Vec2&, const Vec2&, float) {
  const math::Vec4& colour = GetColor();
  const math::Vec4 tint(colour.x, colour.y, colour.z, colour.w * GetAlpha());
  for (const auto& entry : pathSet.paths) DrawPath(*entry.second, tint);
}

void HOMLinkGraphItem::DrawPath(const LinkPath& path, const math::Vec4& tint) {
  const uint32_t c = path.colour;
  const uint32_t colour = LinkTintChannel(c, 24, tint.w) | LinkTintChannel(c, 16, tint.x) |
                          LinkTintChannel(c, 8, tint.y) | LinkTintChannel(c, 0, tint.z);
  // Falls back to the main line when no alternate picture has been given.
  vfx::VFXTexturedLine* line = (path.alternate && altLine) ? altLine : mainLine;
  // A path of n points draws n - 1 segments.
  for (size_t i = 1; i < path.points.size(); ++i) {
    line->SetPoints(path.points[i - 1], path.points[i]);
    line->color = colour;
    line->Render(Vec2(0.0f, 0.0f), 1.0f);
  }
}

}  // namespace hom
