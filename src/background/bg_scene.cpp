/*
 * Keeps a background scene: a tile grid or one background picture, two element layers split by the
 * sign of each element's sort, spline paths with unique IDs, and waypoints. Load and
 * LoadFromScript clear the scene and rebuild it from a `BGScene` script table, whose Info,
 * Background, Paths, BackgroundTiles and Waypoints keys WriteTables writes back in the same shape.
 * RenderBackground draws tiles, the background picture and the back layer, and RenderForeground
 * draws the front layer and any attached editor. Both store the zoom that Tick then uses for
 * camera clamping and for ticking only visible elements. Button, move, wheel and key input goes to
 * the editor while one is open.
 */
#include "background/bg_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/debug_draw.h"
#include "graphics/image.h"
#include "graphics/quad_builder.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/app_services.h"
#include "ui/font_manager.h"
#include "ui/ui_manager.h"

namespace background {

namespace {

// Shared by every scene. Each constructor overwrites it with the current screen size, so
// RescaleFactor stays 1 until SetReferenceSize is called.
Vec2 g_bgReferenceSize(1024.0f, 768.0f);

// Distance in screen units within which a point picks a path.
constexpr float kBGPathPickRadius = 0.0125f;
constexpr uint32_t kBGPathColour = 0x64FFFFFFu;
constexpr uint32_t kBGWaypointColour = 0xFFFF0000u;

// Screen size in pixels, as opposed to the 0..1 screen fractions used for positions.
Vec2 BGScreenSize() {
  return Vec2(static_cast<float>(ScreenMetrics.width), static_cast<float>(ScreenMetrics.height));
}

// Truncated toward zero; held within a million tiles so a degenerate tile size or camera
// cannot overflow the walk.
int32_t BGTileIndex(float v) {
  // A NaN or infinite product gives tile 0 instead of an undefined conversion.
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(std::clamp(v, -1.0e6f, 1.0e6f));
}

// The script state of one load, destroyed on every way out.
struct BGSceneScriptState {
  LuaPlus::LuaState* state = script::CreateState(false);
  ~BGSceneScriptState() {
    if (state) LuaPlus::LuaState::Destroy(state);
  }
};

// Stable, so elements with equal sort keep their insertion order. Later entries are drawn over
// earlier ones, which is why deletion searches from the back.
void SortBGLayer(BGElementList& layer) {
  std::stable_sort(layer.begin(), layer.end(),
                   [](const std::unique_ptr<BGElement>& a, const std::unique_ptr<BGElement>& b) {
                     return a->sort < b->sort;
                   });
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction and the reference size

BGScene::BGScene() : tileSize_(512.0f * ScreenMetrics.invWidth, 512.0f * ScreenMetrics.invHeight) {
  g_bgReferenceSize = BGScreenSize();
}

BGScene::~BGScene() {
  // The editor's brushes hold elements of this scene: it goes first.
  editor_.reset();
  Clear();
}

// Opening needs the app services; without them nothing happens.
void BGScene::ToggleEditor() {
  if (editor_) {
    editor_.reset();
    return;
  }
  if (ui::AppServices* services = ui::AppServices::Get()) {
    editor_ = services->OpenBackgroundEditor(this);
  }
}

Vec2 BGScene::GetReferenceSize() {
  return g_bgReferenceSize;
}

void BGScene::SetReferenceSize(const Vec2& size) {
  g_bgReferenceSize = size;
}

// Reference over screen, per axis, with 1 on a zero-sized screen. Reference (1024, 768) on a 1280
// x 720 screen gives (0.8, 1.0667), which multiplies loaded path nodes and waypoints.
Vec2 BGScene::RescaleFactor() {
  const Vec2 screen = BGScreenSize();
  return Vec2(screen.x > 0.0f ? g_bgReferenceSize.x / screen.x : 1.0f,
              screen.y > 0.0f ? g_bgReferenceSize.y / screen.y : 1.0f);
}

// ---------------------------------------------------------------------------------------
// Reading and writing

bool BGScene::Load(const std::string& fileName) {
  // Kept even when the file fails to load.
  fileName_ = fileName;
  BGSceneScriptState holder;
  if (!holder.state || !script::LoadScriptFile(holder.state, fileName)) {
    VLOG(MSG_ERROR, "Unable to load Background " << fileName << "!");
    return false;
  }
  // Returns true even when the script has no `BGScene` table; the scene is then simply left empty.
  LoadFromTable(script::GetGlobal(holder.state, "BGScene"), true);
  return true;
}

// The state belongs to the caller. The scene is cleared whether or not the global is a table; the
// result only says whether it was one.
bool BGScene::LoadFromScript(LuaPlus::LuaState* state, bool loadImages) {
  if (!state) return false;
  LuaPlus::LuaObject table = script::GetGlobal(state, "BGScene");
  LoadFromTable(table, loadImages);
  return table.IsTable();
}

// Missing keys fall back to the scene's current values. With a grid built, ResizeGrid replaces the
// Min/Max just read with the grid's own extent, so the file's Min/Max only last when no grid is
// made.
void BGScene::ReadInfo(const LuaPlus::LuaObject& info, const LuaPlus::LuaObject& tiles,
                       bool loadImages) {
  backgroundImage_ = script::ReadString(info, "BackgroundImg", "");
  cameraMin = script::ReadVec2(info, "Min", Vec2(0.0f, 0.0f));
  cameraMax = script::ReadVec2(info, "Max", Vec2(1.0f, 1.0f));
  const Vec2 tileSize = script::ReadVec2(info, "TileSize", tileSize_);
  const int32_t width = script::ReadInt(info, "Width", gridWidth_);
  const int32_t height = script::ReadInt(info, "Height", gridHeight_);
  if (width <= 0 || height <= 0 || !loadImages) return;
  // Multiplied in 64 bits so a huge Width x Height cannot overflow before the check.
  if (static_cast<int64_t>(width) * height > kMaxTiles) {
    VLOG(MSG_ERROR, "Background grid of " << width << " x " << height
                                          << " tiles is too large, kept " << gridWidth_ << " x "
                                          << gridHeight_);
    return;
  }
  ResizeGrid(width, height, tileSize);
  if (!tiles.IsTable()) return;
  const int count = tiles.GetLength();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = tiles.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    // Entries without x/y fill the grid row by row: with width 4, entry 6 lands at (1, 1).
    // Coordinates outside the grid are ignored by SetTile.
    const int32_t x = script::ReadInt(entry, "x", (i - 1) % width);
    const int32_t y = script::ReadInt(entry, "y", (i - 1) / width);
    SetTile(x, y, script::ReadString(entry, "Img", ""), script::ReadInt(entry, "Rot", 0));
  }
}

void BGScene::LoadFromTable(const LuaPlus::LuaObject& table, bool loadImages) {
  // Clearing first means a missing or broken table leaves an empty scene. Clear keeps the grid's
  // size, so ReadInfo's defaults are the previous grid.
  Clear();
  if (!table.IsTable()) return;

  LuaPlus::LuaObject info = script::GetField(table, "Info");
  if (info.IsTable()) ReadInfo(info, script::GetField(table, "BackgroundTiles"), loadImages);
  if (loadImages) {
    if (!backgroundImage_.empty()) {
      // A background image replaces any grid just read with a single tile the size of the picture.
      SetBackgroundImage(backgroundImage_);
    } else {
      backgroundSprite_.Release();
    }
  }

  const Vec2 factor = RescaleFactor();
  LuaPlus::LuaObject paths = script::GetField(table, "Paths");
  if (paths.IsTable()) {
    const int count = paths.GetLength();
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = paths.RawGetByIndex(i);
      if (!entry.IsTable()) continue;
      const int32_t id = script::ReadInt(entry, "ID", -1);
      LuaPlus::LuaObject nodes = script::GetField(entry, "Nodes");
      if (!nodes.IsTable()) continue;
      math::SplineCache2D spline(BGPath::kSampleSpacing);
      const int nodeCount = nodes.GetLength();
      // Every node of the file, not only the first few a spline takes by default.
      spline.maxControlPoints = std::max(spline.maxControlPoints, nodeCount);
      for (int n = 1; n <= nodeCount; ++n) {
        const Vec2 p = script::ObjectToVec2(nodes.RawGetByIndex(n), Vec2(0.0f, 0.0f));
        spline.AddControlPoint(Vec2(p.x * factor.x, p.y * factor.y));
      }
      // A missing ID arrives as -1 and makes AddPath pick a fresh one.
      AddPath(spline, id);
    }
  }
  // Paths are kept sorted by ID, so the last one holds the highest. Fresh IDs handed out during
  // this load continued from the earlier value.
  highestPathId_ = paths_.empty() ? 0 : paths_.back()->id;

  LuaPlus::LuaObject elements = script::GetField(table, "Background");
  if (elements.IsTable()) {
    const int count = elements.GetLength();
    for (int i = 1; i <= count; ++i) {
      // Entries with an empty or unknown type come back as none and are skipped.
      std::unique_ptr<BGElement> element = CreateElementFromTable(this, elements.RawGetByIndex(i));
      if (element) AddElement(std::move(element));
    }
  }

  LuaPlus::LuaObject waypoints = script::GetField(table, "Waypoints");
  if (waypoints.IsTable()) {
    const int count = waypoints.GetLength();
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = waypoints.RawGetByIndex(i);
      if (!entry.IsTable()) continue;
      const Vec2 p = script::ReadVec2(entry, "Pos", Vec2(0.0f, 0.0f));
      // A waypoint with no ID gets the lowest free one from AddWaypoint.
      AddWaypoint(Vec2(p.x * factor.x, p.y * factor.y), script::ReadInt(entry, "ID", -1));
    }
  }
}

bool BGScene::Save(const std::string& fileName) {
  // A brush's held element is part of the scene until dropped: it must not be saved.
  if (editor_) editor_->DropBrush();
  WriteLua writer;
  if (!writer.Open(fileName)) return false;
  writer.BeginTable("BGScene");
  WriteTables(writer);
  writer.EndTable(false);
  writer.Close();
  return true;
}

// Front before back; on load AddElement splits them again by sort, and within a layer the stable
// sort keeps file order for equal sorts.
void BGScene::WriteTables(WriteLua& writer) const {
  writer.BeginTable("Info");
  writer.WriteString("BackgroundImg", backgroundImage_);
  writer.WriteVec2("Min", cameraMin);
  writer.WriteVec2("Max", cameraMax);
  writer.WriteInt("Width", gridWidth_);
  writer.WriteInt("Height", gridHeight_);
  writer.WriteVec2("TileSize", tileSize_);
  writer.EndTable(true);

  writer.BeginTable("Background");
  for (const BGElementList* layer : {&frontLayer_, &backLayer_}) {
    for (const auto& element : *layer) {
      // An element a brush holds at the pointer is not part of the scene yet.
      if (!element->selectable) continue;
      writer.BeginTable("");
      element->Save(writer);
      writer.EndTable(true);
    }
  }
  writer.EndTable(true);

  writer.BeginTable("Paths");
  for (const auto& path : paths_) {
    writer.BeginTable("");
    writer.WriteInt("ID", path->id);
    writer.BeginTable("Nodes");
    for (int i = 0; i < path->spline.GetControlPointCount(); ++i) {
      const Vec2& p = path->spline.GetControlPoint(i)->position;
      // Nodes are written as held in scene units, while Load multiplies them by RescaleFactor, so
      // a save and reload keep them unchanged only while that factor is 1.
      writer.Printf("{ %f, %f }, \n", static_cast<double>(p.x), static_cast<double>(p.y));
    }
    writer.EndTable(true);
    writer.EndTable(true);
  }
  writer.EndTable(true);

  // Tiles carry explicit x and y, so the order they are read back in does not matter.
  if (HasGrid()) {
    writer.BeginTable("BackgroundTiles");
    for (const auto& tile : tiles_) {
      writer.BeginTable("");
      writer.WriteString("Img", tile->img);
      writer.WriteInt("x", tile->x);
      writer.WriteInt("y", tile->y);
      writer.WriteInt("Rot", tile->rot);
      writer.EndTable(true);
    }
    writer.EndTable(true);
  }

  if (!waypoints_.empty()) {
    writer.BeginTable("Waypoints");
    for (const auto& waypoint : waypoints_) {
      writer.BeginTable("");
      writer.WriteVec2("Pos", waypoint->position);
      writer.WriteInt("ID", waypoint->id);
      writer.EndTable(true);
    }
    writer.EndTable(true);
  }
}

// ---------------------------------------------------------------------------------------
// Contents

void BGScene::Clear() {
  // The brush lets go of any element it holds before the layers destroy their elements.
  if (editor_) editor_->DropBrush();
  while (!frontLayer_.empty()) frontLayer_.pop_back();
  while (!backLayer_.empty()) backLayer_.pop_back();
  paths_.clear();
  waypoints_.clear();
  // Only the sprites are released; the grid's size, tile names and tile rotations stay.
  for (auto& tile : tiles_) tile->sprite.Release();
}

void BGScene::UnloadResources() {
  for (auto& tile : tiles_) tile->sprite.UnloadResource();
  for (auto& element : backLayer_) element->UnloadResources();
  for (auto& element : frontLayer_) element->UnloadResources();
}

// Closes the editor, rewinds sprite animations and returns every element to what was loaded,
// without reading the file again.
void BGScene::Reset() {
  editorAttached_ = false;
  editor_.reset();
  backgroundSprite_.animationTime = 0.0f;
  for (auto& tile : tiles_) tile->sprite.animationTime = 0.0f;
  for (auto& element : frontLayer_) element->RestoreLoadedState();
  for (auto& element : backLayer_) element->RestoreLoadedState();
}

BGElement* BGScene::AddElement(std::unique_ptr<BGElement> element) {
  if (!element) return nullptr;
  BGElement* added = element.get();
  element->scene = this;
  // The layer is chosen once, at insertion: a negative sort goes behind, and zero or above goes in
  // front. Changing sort later does not move the element to the other layer.
  BGElementList& layer = element->sort < 0.0f ? backLayer_ : frontLayer_;
  layer.push_back(std::move(element));
  SortBGLayer(layer);
  // The scene still owns the element; the pointer stays valid until it is removed or the scene is
  // cleared.
  return added;
}

// Searches the front layer, then the back, each from the topmost entry. It hands ownership back,
// or returns none when the element is not held.
std::unique_ptr<BGElement> BGScene::RemoveElement(BGElement* element) {
  for (BGElementList* layer : {&frontLayer_, &backLayer_}) {
    for (auto it = layer->rbegin(); it != layer->rend(); ++it) {
      if (it->get() != element) continue;
      std::unique_ptr<BGElement> taken = std::move(*it);
      // std::next(it).base() is the forward iterator to the same element the reverse iterator
      // points at.
      layer->erase(std::next(it).base());
      return taken;
    }
  }
  return nullptr;
}

// Deletes at most one element: the topmost selectable one whose rectangle from position to
// position + size contains the point, edges included. Front comes before back.
bool BGScene::DeleteElementAt(const Vec2& point) {
  for (BGElementList* layer : {&frontLayer_, &backLayer_}) {
    for (auto it = layer->rbegin(); it != layer->rend(); ++it) {
      const BGElement& e = **it;
      if (!e.selectable) continue;
      const Vec2 end = e.position + e.size;
      if (point.x < e.position.x || point.y < e.position.y || point.x > end.x || point.y > end.y) {
        continue;
      }
      layer->erase(std::next(it).base());
      return true;
    }
  }
  return false;
}

BGPath* BGScene::AddPath(const math::Spline2D& spline, int32_t id) {
  // A path ID is given once: a new one that an earlier path holds already moves on to a free
  // one, and so does a read ID given twice (past every ID held).
  auto taken = [this](int32_t wanted) {
    // For example, with paths 1, 2 and 5 held and highestPathId_ at 2, an ID of -1 gives 3. A read
    // ID of 2 gives 6, one past the largest held.
    return std::any_of(paths_.begin(), paths_.end(),
                       [wanted](const std::unique_ptr<BGPath>& p) { return p->id == wanted; });
  };
  if (id == -1) {
    id = ++highestPathId_;
    while (taken(id)) id = ++highestPathId_;
  } else if (taken(id)) {
    for (const auto& p : paths_) id = std::max(id, p->id);
    ++id;
  }
  auto path = std::make_unique<BGPath>();
  path->scene = this;
  path->id = id;
  // Raised so that every control point of the source spline is kept.
  path->spline.maxControlPoints =
      std::max(path->spline.maxControlPoints, spline.GetControlPointCount());
  for (int i = 0; i < spline.GetControlPointCount(); ++i) {
    path->spline.AddControlPoint(spline.GetControlPoint(i)->position);
  }
  BGPath* added = path.get();
  paths_.push_back(std::move(path));
  // Kept sorted by ID, which LoadFromTable relies on when it reads the highest ID from the back.
  std::stable_sort(paths_.begin(), paths_.end(),
                   [](const std::unique_ptr<BGPath>& a, const std::unique_ptr<BGPath>& b) {
                     return a->id < b->id;
                   });
  return added;
}

// Returns the first path, in ID order, that lies within the pick radius of the point.
BGPath* BGScene::FindPathAt(const Vec2& point) {
  for (auto& path : paths_) {
    if (path->spline.ProjectPoint(point, nullptr, kBGPathPickRadius)) return path.get();
  }
  return nullptr;
}

bool BGScene::DeletePathAt(const Vec2& point) {
  BGPath* path = FindPathAt(point);
  if (!path) return false;
  paths_.erase(std::find_if(paths_.begin(), paths_.end(),
                            [path](const std::unique_ptr<BGPath>& p) { return p.get() == path; }));
  return true;
}

// A negative ID takes the lowest free one from 1 upward: with 1, 2 and 4 held it gives 3. The
// search stops at kLastFreeWaypointId. Explicit IDs are not checked for duplicates, and
// FindWaypoint returns the first match.
BGWaypoint* BGScene::AddWaypoint(const Vec2& position, int32_t id) {
  if (id < 0) {
    id = 1;
    while (id < kLastFreeWaypointId && FindWaypoint(id)) ++id;
  }
  auto waypoint = std::make_unique<BGWaypoint>();
  waypoint->position = position;
  waypoint->id = id;
  BGWaypoint* added = waypoint.get();
  waypoints_.push_back(std::move(waypoint));
  std::stable_sort(waypoints_.begin(), waypoints_.end(),
                   [](const std::unique_ptr<BGWaypoint>& a, const std::unique_ptr<BGWaypoint>& b) {
                     return a->id < b->id;
                   });
  return added;
}

BGWaypoint* BGScene::FindWaypoint(int32_t id) const {
  for (const auto& waypoint : waypoints_) {
    if (waypoint->id == id) return waypoint.get();
  }
  return nullptr;
}

BGWaypoint* BGScene::FindWaypointAt(const Vec2& point) const {
  // Three pixels either side, compared in scene units without the camera or zoom. The first
  // waypoint in ID order wins.
  const float rx = 3.0f * ScreenMetrics.invWidth;
  const float ry = 3.0f * ScreenMetrics.invHeight;
  for (const auto& waypoint : waypoints_) {
    if (std::fabs(waypoint->position.x - point.x) <= rx &&
        std::fabs(waypoint->position.y - point.y) <= ry) {
      return waypoint.get();
    }
  }
  return nullptr;
}

// With no hit, found is null, and since no entry is null the loop returns none.
std::unique_ptr<BGWaypoint> BGScene::TakeWaypointAt(const Vec2& point) {
  BGWaypoint* found = FindWaypointAt(point);
  for (auto it = waypoints_.begin(); it != waypoints_.end(); ++it) {
    if (it->get() != found) continue;
    std::unique_ptr<BGWaypoint> taken = std::move(*it);
    waypoints_.erase(it);
    return taken;
  }
  return nullptr;
}

// Copies every element whose rectangle overlaps the box from a to b into a new scene with an empty
// grid, with positions made relative to b. The new scene's constructor also resets the shared
// reference size to the screen size.
std::unique_ptr<BGScene> BGScene::MakePrefab(const Vec2& a, const Vec2& b) const {
  auto prefab = std::make_unique<BGScene>();
  prefab->ResizeGrid(0, 0, Vec2(0.0f, 0.0f));
  for (const BGElementList* layer : {&frontLayer_, &backLayer_}) {
    for (const auto& element : *layer) {
      const Vec2 end = element->position + element->size;
      if (element->position.x > b.x || element->position.y > b.y || end.x < a.x || end.y < a.y) {
        continue;
      }
      std::unique_ptr<BGElement> copy = CloneElement(*element);
      if (!copy) continue;
      copy->scene = prefab.get();
      copy->position = element->position - b;
      // A panning copy comes back around its new place rather than the old one.
      copy->panOrigin = copy->position;
      // A copy takes its size from its picture on its first tick, but a prefab is saved
      // before that: without the element's size its decals would load with none.
      copy->size = element->size;
      prefab->AddElement(std::move(copy));
    }
  }
  return prefab;
}

// ---------------------------------------------------------------------------------------
// Grid

BGTile* BGScene::GetTile(int32_t x, int32_t y) const {
  // Tiles are stored row by row: (x, y) sits at y x width + x.
  if (tiles_.empty() || x < 0 || y < 0 || x >= gridWidth_ || y >= gridHeight_) return nullptr;
  return tiles_[static_cast<size_t>(y) * static_cast<size_t>(gridWidth_) + static_cast<size_t>(x)]
      .get();
}

// Negative sizes become 0. Tiles whose coordinates exist in both the old and new grid keep their
// image and rotation: growing 2 x 2 to 3 x 3 keeps four tiles and adds five empty ones. The camera
// bounds are reset to the full grid.
void BGScene::ResizeGrid(int32_t width, int32_t height, const Vec2& tileSize) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<std::unique_ptr<BGTile>> grid;
  grid.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      auto tile = std::make_unique<BGTile>();
      tile->x = x;
      tile->y = y;
      // GetTile still sees the old tiles_ and gridWidth_, which are replaced only after the loop.
      if (const BGTile* old = GetTile(x, y)) {
        tile->x = old->x;
        tile->y = old->y;
        tile->rot = old->rot;
        tile->img = old->img;
        if (old->sprite.HasImage()) {
          tile->sprite.SetImage(old->img, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
        }
      }
      grid.push_back(std::move(tile));
    }
  }
  tiles_ = std::move(grid);
  gridWidth_ = width;
  gridHeight_ = height;
  tileSize_ = tileSize;
  cameraMin = Vec2(0.0f, 0.0f);
  cameraMax = Vec2(static_cast<float>(width) * tileSize.x, static_cast<float>(height) * tileSize.y);
}

void BGScene::SetTile(int32_t x, int32_t y, const std::string& imageName, int32_t mode) {
  BGTile* tile = GetTile(x, y);
  if (!tile) return;
  tile->img = imageName;
  tile->rot = mode;
  tile->sprite.SetImage(imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  tile->sprite.quadMode = mode;
  Vec2 natural(0.0f, 0.0f);
  tile->sprite.GetSize(natural, 1.0f);
  // The natural size comes back as screen fractions; scaling by the screen size gives texels. A
  // 256-texel tile gets UVs from 1/256 to 255/256.
  const float pw = natural.x * static_cast<float>(ScreenMetrics.width);
  const float ph = natural.y * static_cast<float>(ScreenMetrics.height);
  // One texel in from each edge, so neighbouring tiles do not bleed at their seams.
  if (pw > 0.0f && ph > 0.0f) {
    tile->sprite.uv1 = Vec2(1.0f / pw, 1.0f / ph);
    tile->sprite.uv2 = Vec2(1.0f - 1.0f / pw, 1.0f - 1.0f / ph);
  }
}

// The camera bounds set by the last resize stay as they were.
void BGScene::DeleteTiles() {
  gridWidth_ = 0;
  gridHeight_ = 0;
  tiles_.clear();
}

// The name is kept even if the picture fails to load, in which case no tiles remain. On success
// there is one tile the size of the picture, and the camera bounds match it.
void BGScene::SetBackgroundImage(const std::string& imageName) {
  backgroundImage_ = imageName;
  tiles_.clear();
  ui::UISprite probe;
  probe.SetImage(imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (!probe.HasImage()) return;
  Vec2 natural(0.0f, 0.0f);
  probe.GetSize(natural, 1.0f);
  ResizeGrid(1, 1, natural);
  SetTile(0, 0, imageName, 0);
}

// ---------------------------------------------------------------------------------------
// Camera and frame

void BGScene::Tick(float dt) {
  // Clamps the camera again in case the zoom changed since it was last set.
  SetCameraPosition(camera_);
  backgroundSprite_.Animate(dt);
  for (auto& tile : tiles_) tile->sprite.Animate(dt);
  for (const BGElementList* layer : {&backLayer_, &frontLayer_}) {
    // Index walk: a tick may not add elements, but stays safe if the list grows.
    for (size_t i = 0; i < layer->size(); ++i) {
      BGElement* element = (*layer)[i].get();
      // Visibility uses the zoom stored by the last render, so the back layer ticks before the
      // front.
      if (element->IsVisible(camera_, zoom)) element->Tick(dt);
    }
  }
  if (editor_) editor_->Tick(dt);
}

bool BGScene::EdgeScroll(const Vec2& mouse, float dt) {
  const Vec2 start = camera_;
  // mouse is in screen fractions; within kEdgeScrollBorder of an edge the camera moves
  // kEdgeScrollSpeed per second.
  const float step = kEdgeScrollSpeed * dt;
  if (mouse.x < kEdgeScrollBorder) {
    SetCameraPosition(Vec2(start.x - step, start.y));
  } else if (mouse.x > 1.0f - kEdgeScrollBorder) {
    SetCameraPosition(Vec2(start.x + step, start.y));
  }
  // From the entry camera's x as well: in a corner the vertical move wins.
  if (mouse.y < kEdgeScrollBorder) {
    SetCameraPosition(Vec2(start.x, start.y - step));
  } else if (mouse.y > 1.0f - kEdgeScrollBorder) {
    SetCameraPosition(Vec2(start.x, start.y + step));
  }
  return true;
}

// Without wrap or free camera, the view spans 1/zoom scene units and its corner is held between
// cameraMin and cameraMax minus that span. With min 0, max 2 and zoom 1, x stays in [0, 1]. When
// the span exceeds the range, as at zoom 0.25, the camera is pinned at min.
void BGScene::SetCameraPosition(const Vec2& position) {
  if (wrap || freeCamera) {
    camera_ = position;
    return;
  }
  const float view = 1.0f / zoom;
  Vec2 upper(cameraMax.x - view, cameraMax.y - view);
  if (upper.x < cameraMin.x) upper.x = cameraMin.x;
  if (upper.y < cameraMin.y) upper.y = cameraMin.y;
  Vec2 p = position;
  if (p.x < cameraMin.x) p.x = cameraMin.x;
  if (p.x > upper.x) p.x = upper.x;
  if (p.y < cameraMin.y) p.y = cameraMin.y;
  if (p.y > upper.y) p.y = upper.y;
  camera_ = p;
}

void BGScene::RenderTiles(float z) {
  Graphics* g = Graphics::Instance();
  if (!g || tiles_.empty() || gridWidth_ <= 0 || gridHeight_ <= 0) return;
  if (!(tileSize_.x > 0.0f) || !(tileSize_.y > 0.0f) || !(z > 0.0f)) return;
  // Blending is off while tiles are drawn, and the batch is flushed before it is turned back on so
  // the tiles render opaque.
  g->SetRenderState(GRS_ALPHABLEND, 0);
  // Tiles across one screen: with tile size 0.5 and zoom 1 this is 2. A camera x of 1.3 then gives
  // ix 2 and na 3, so columns -1 to 6 are tried.
  const float a = 1.0f / (z * tileSize_.x);
  const float b = 1.0f / (z * tileSize_.y);
  const int32_t ix = BGTileIndex(a * camera_.x);
  const int32_t iy = BGTileIndex(b * camera_.y);
  const int32_t na = BGTileIndex(a) + 1;
  const int32_t nb = BGTileIndex(b) + 1;
  int32_t x0 = ix - na;
  int32_t x1 = ix + na + 1;
  int32_t y0 = iy - nb;
  int32_t y1 = iy + nb + 1;
  // Without wrap the range is clamped into the grid. With wrap, indexes outside are folded by
  // absolute value modulo the size, so column -1 draws column 1.
  if (!wrap) {
    x0 = std::clamp(x0, 0, gridWidth_ - 1);
    x1 = std::clamp(x1, 0, gridWidth_ - 1);
    y0 = std::clamp(y0, 0, gridHeight_ - 1);
    y1 = std::clamp(y1, 0, gridHeight_ - 1);
  }
  for (int32_t x = x0; x <= x1; ++x) {
    for (int32_t y = y0; y <= y1; ++y) {
      BGTile& tile =
          *tiles_[static_cast<size_t>(std::abs(y) % gridHeight_) * static_cast<size_t>(gridWidth_) +
                  static_cast<size_t>(std::abs(x) % gridWidth_)];
      const Vec2 start(static_cast<float>(x) * tileSize_.x, static_cast<float>(y) * tileSize_.y);
      const Vec2 from = (start - camera_) * z;
      const Vec2 to = (start + tileSize_ - camera_) * z;
      // Skips tiles in the widened range that do not overlap the 0..1 screen.
      if (!(from.x < 1.0f && from.y < 1.0f && to.x > 0.0f && to.y > 0.0f)) continue;
      Image* texture = tile.sprite.CurrentImage();
      if (!texture) continue;
      tile.sprite.position = from;
      tile.sprite.size = tileSize_ * z;
      Vec2 uvA = tile.sprite.uv1;
      Vec2 uvB = tile.sprite.uv2;
      // Mirroring swaps the horizontal UVs instead of flipping the quad.
      if (tile.sprite.mirror) std::swap(uvA.x, uvB.x);
      ScreenVertex quad[6];
      BuildSpriteQuad(tile.sprite.quadMode, tile.sprite.position, tile.sprite.size, uvA, uvB,
                      tile.sprite.color, quad);
      batch_.Add(texture, tile.sprite.additive, quad);
    }
  }
  batch_.Flush();
  g->SetRenderState(GRS_ALPHABLEND, 1);
}

void BGScene::RenderBackgroundSprite(float z) {
  Image* picture = backgroundSprite_.CurrentImage();
  if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0 || !(z > 0.0f)) return;
  const Vec2 screen = BGScreenSize();
  const float w = static_cast<float>(picture->GetWidth());
  const float h = static_cast<float>(picture->GetHeight());
  // Camera position converted from screen units to texture coordinates. With a 1024-pixel screen,
  // a 2048-pixel picture, zoom 1 and camera x 0.5, the window runs from u 0.25 to 0.75 and fills
  // the screen.
  backgroundSprite_.uv1 = Vec2(screen.x * camera_.x / w, screen.y * camera_.y / h);
  backgroundSprite_.uv2 = backgroundSprite_.uv1 + Vec2(screen.x / (w * z), screen.y / (h * z));
  backgroundSprite_.position = Vec2(0.0f, 0.0f);
  backgroundSprite_.size = Vec2(1.0f, 1.0f);
  backgroundSprite_.Render();
}

void BGScene::RenderLayer(const BGElementList& layer, float z) {
  for (const auto& element : layer) {
    if (element->IsVisible(camera_, z)) element->Render(camera_, z);
  }
  // Flushing per layer keeps the back layer beneath whatever is drawn after it.
  batch_.Flush();
}

void BGScene::RenderBackground(float z) {
  // Stored for Tick's visibility test and for camera clamping.
  zoom = z;
  RenderTiles(z);
  RenderBackgroundSprite(z);
  RenderLayer(backLayer_, z);
}

void BGScene::RenderForeground(float z) {
  zoom = z;
  // The front layer is hidden while the editor's panel is shown.
  if (!editor_ || !editor_->IsPanelShown()) RenderLayer(frontLayer_, z);
  if (!editor_) return;
  editor_->Render(camera_, z);
  if (editor_ && editor_->WantsDebugDraw()) DrawDebug(camera_, z);
}

void BGScene::DrawDebug(const Vec2& camera, float z) {
  for (auto& element : frontLayer_) element->DrawOutline(camera, z);
  for (auto& element : backLayer_) element->DrawOutline(camera, z);
  dd::DebugDraw& debug = dd::DebugDraw::Instance();
  for (auto& path : paths_) {
    debug.AddSpline2(&path->spline, kBGPathColour, false, camera * z, 1.0f);
    if (path->spline.GetControlPointCount() > 0) {
      // The label sits at the path's first control point, offset by the camera but not scaled by
      // the zoom.
      FontManager::Instance().DrawTextF(path->spline.GetControlPoint(0)->position - camera,
                                        "PATH_%i", path->id);
    }
  }
  const Vec2 half(3.0f * ScreenMetrics.invWidth, 3.0f * ScreenMetrics.invHeight);
  for (auto& waypoint : waypoints_) {
    const Vec2 s = (waypoint->position - camera) * z;
    debug.AddBox2D(s - half, s + half, kBGWaypointColour, false);
    // Waypoints with a negative ID get a box but no label.
    if (waypoint->id >= 0) FontManager::Instance().DrawTextF(s, "WP_%i", waypoint->id);
  }
}

// ---------------------------------------------------------------------------------------
// Input

bool BGScene::OnPointerButton(const Vec2& position) const {
  // A press over active UI is reported as handled and never reaches the editor.
  return ui::UIManager::Instance().IsPointOnActiveUI(position);
}

bool BGScene::OnButtonDown(const input::ButtonRecord& button, const Vec2& position) {
  if (OnPointerButton(position)) return true;
  if (!editor_) return false;
  return editor_->TakeButtonDown(button, position);
}

bool BGScene::OnButtonUp(const input::ButtonRecord& button, const Vec2& position) {
  if (OnPointerButton(position)) return true;
  if (!editor_) return false;
  return editor_->TakeButtonUp(button, position);
}

// Move, wheel and keys only reach an editor.
void BGScene::OnMouseMove(const Vec2& from, const Vec2& to) {
  if (editor_) editor_->OnMouseMove(from, to);
}

void BGScene::OnWheel(int step, const Vec2& position) {
  if (editor_) editor_->OnWheel(step, position);
}

void BGScene::OnKeyDown(const input::KeyRecord& key) {
  // The editor key opens or closes the editor only under a cheat profile. The same key then goes
  // to the editor, including one just opened.
  if (static_cast<int32_t>(key.code) == editorKey) {
    ui::AppServices* services = ui::AppServices::Get();
    if (services && services->IsCheatProfile()) ToggleEditor();
  }
  if (editor_) editor_->OnKeyDown(key);
}

void BGScene::OnKeyHeld(const input::KeyRecord& key) {
  if (editor_) editor_->OnKeyHeld(key);
}

}  // namespace background
