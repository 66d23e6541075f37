/*
 * Holds the tangram grid: element bases (shapes) and grid elements, each a placed and turned base
 * with displacement vectors. Save and Load write and read it as a Lua table through the state
 * cache. BuildPositions then grows places from the elements by stepping each place along its
 * element's displacements, keeping new places that lie inside the bounds; these become the nodes
 * the editor toggles and collects. Editing calls set dirty, and Update rebuilds only while a grid
 * editor is attached. Nodes point into positions and elements, so both are cleared before elements
 * are erased.
 */
#include "hom/puzzles/hom_tanagram_grid.h"

#include <algorithm>
#include <cmath>

#include "core/file_system.h"
#include "core/log.h"
#include "script/script_runtime.h"
#include "script/state_cache.h"
#include "script/write_lua.h"

namespace hom {

// Keeps the last folder and the file name. "data/levels/grid.lua" gives "levels/grid.lua",
// "grid.lua" stays as it is, and "/grid.lua" gives "grid.lua".
std::string TanagramDataPath(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) return path;
  const std::string folder = path.substr(0, cut);
  const std::string file = path.substr(cut + 1);
  const size_t folderCut = folder.find_last_of("/\\");
  const std::string last = folderCut == std::string::npos ? folder : folder.substr(folderCut + 1);
  return last.empty() ? file : last + "/" + file;
}

namespace {

// The editors' undo snapshots: saving or loading one never renames the grid, or a level
// saved afterwards would name the snapshot as its grid.
bool IsSnapshotPath(const std::string& path) {
  const std::string folder = vfs::FileSystem::Instance().GetUserFolder() + "autosave";
  // rfind at position 0 is a prefix test, done for either separator.
  return path.rfind(folder + "/", 0) == 0 || path.rfind(folder + "\\", 0) == 0;
}

}  // namespace

TanagramGrid::~TanagramGrid() { Clear(); }

void TanagramGrid::ClearNodes() {
  nodes.clear();
  positions.clear();
}

bool TanagramGrid::Clear() {
  // Nodes go first, since they point at elements.
  ClearNodes();
  elements.clear();
  bases.clear();
  return true;
}

bool TanagramGrid::Save(const std::string& file) {
  WriteLua writer;
  if (!writer.Open(file)) {
    VLOG(MSG_ERROR, "Unable to open file!");
    return false;
  }
  writer.BeginTable("TangramGrid");
  writer.WriteInt("RotationCount", RotationCount);
  writer.BeginTable("ElementBases");
  for (const auto& base : bases) {
    writer.BeginTable("");
    base->Save(writer);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  writer.BeginTable("Elements");
  for (const auto& e : elements) {
    writer.BeginTable("");
    writer.WriteInt("ElementBase", e->base ? e->base->index : -1);
    writer.WriteInt("Rotation", e->Rotation);
    writer.WriteVec2("Pos", e->Pos);
    writer.BeginTable("Displacements");
    for (const Vec2& d : e->Displacements) {
      // Each displacement is written as an inline table, in the form ReadFromState reads back with
      // x and y.
      writer.PrintLine("{ x = %f, y = %f },", static_cast<double>(d.x), static_cast<double>(d.y));
    }
    writer.EndTable(true);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  writer.EndTable(false);
  const bool ok = writer.Close();
  // The cache is reloaded so a later Load of this file reads what was just written.
  script::StateCache::Instance().Reload(file);
  // Save stores the shortened path, while Load stores the path as given.
  if (!IsSnapshotPath(file)) fileName = TanagramDataPath(file);
  return ok;
}

bool TanagramGrid::Load(const std::string& file) {
  script::StateCache& cache = script::StateCache::Instance();
  LuaPlus::LuaState* state = cache.Get(file);
  if (!state) return false;
  const bool read = ReadFromState(state, file);
  cache.Release(state);
  if (!read) return false;
  if (!IsSnapshotPath(file)) fileName = file;
  BuildPositions();
  return true;
}

bool TanagramGrid::ReadFromState(LuaPlus::LuaState* state, const std::string& file) {
  // Reading starts from an empty grid, so a file with no TangramGrid table leaves it empty and
  // returns false.
  Clear();
  LuaPlus::LuaObject grid = script::GetGlobal(state, "TangramGrid");
  if (grid.IsTable()) {
    RotationCount = script::ReadInt(grid, "RotationCount", 0);
    if (RotationCount < 1 || RotationCount > kMaxRotationCount) {
      VLOG(MSG_BADDATA, "Tangram grid " << file << ": RotationCount " << RotationCount
                                        << " is outside 1..12, using 1");
      RotationCount = 1;
    }
    LuaPlus::LuaObject list = script::GetField(grid, "ElementBases");
    if (list.IsTable()) {
      const int count = list.GetLength();
      for (int i = 1; i <= count; ++i) {
        LuaPlus::LuaObject entry = list.RawGetByIndex(i);
        if (!entry.IsTable()) continue;
        auto base = std::make_unique<TanagramElementBase>(this);
        base->Load(entry);
        // Bases are numbered from 0 in file order, the numbers that element entries' ElementBase
        // and pieces' Idx refer to.
        base->index = i - 1;
        const int32_t n = base->RotationCount;
        // A period outside 1..12, or one that does not divide the grid's count, falls back to 1.
        // With 12 grid steps, 5 becomes 1.
        if (n < 1 || n > kMaxRotationCount || RotationCount % n != 0) {
          VLOG(MSG_BADDATA, "Tangram grid " << file << ": element base " << base->index
                                            << " RotationCount " << n << " does not divide "
                                            << RotationCount << ", using 1");
          base->RotationCount = 1;
        }
        bases.push_back(std::move(base));
      }
    }
    list = script::GetField(grid, "Elements");
    if (list.IsTable()) {
      const int count = list.GetLength();
      for (int i = 1; i <= count; ++i) {
        LuaPlus::LuaObject entry = list.RawGetByIndex(i);
        if (!entry.IsTable()) continue;
        TanagramElementBase* base = GetBase(script::ReadInt(entry, "ElementBase", -1));
        LuaPlus::LuaObject moves = script::GetField(entry, "Displacements");
        // An element with no known base or no Displacements table is skipped.
        if (!base || !moves.IsTable()) continue;
        auto element = std::make_unique<TanagramGridElement>();
        element->base = base;
        element->Pos = script::ReadVec2(entry, "Pos", Vec2(0.0f, 0.0f));
        element->Rotation = script::ReadInt(entry, "Rotation", 0);
        const int moveCount = moves.GetLength();
        for (int k = 1; k <= moveCount; ++k) {
          LuaPlus::LuaObject d = moves.RawGetByIndex(k);
          element->Displacements.emplace_back(script::ReadFloat(d, "x", 0.0f),
                                              script::ReadFloat(d, "y", 0.0f));
        }
        elements.push_back(std::move(element));
      }
    }
  }
  // Success means at least one base was read.
  return !bases.empty();
}

bool TanagramGrid::PositionMatches(const TanagramPosition& a, const TanagramPosition& b,
                                   int32_t rotationOffset, float tolerance) const {
  // Matches when b, turned by rotationOffset steps, has a's orientation under a's symmetry, the
  // same base index, and lies within tolerance x a's image size on each axis. Example: size
  // (0.2,0.1) and tolerance 0.5 allow 0.1 in x and 0.05 in y.
  if (!a.base || !b.base) return false;
  const int32_t n = a.base->GetStepCount();
  const int32_t r = (((b.rotation + rotationOffset) % n) + n) % n;
  if (!a.base->IsSameOrientation(r, a.rotation)) return false;
  if (b.base->index != a.base->index) return false;
  const Vec2 size = a.base->GetImageSize();
  return std::fabs(b.position.x - a.position.x) < tolerance * size.x &&
         std::fabs(b.position.y - a.position.y) < tolerance * size.y;
}

void TanagramGrid::BuildPositions() {
  ClearNodes();
  // An empty grid still clears dirty, so Update stops rebuilding.
  if (elements.empty()) {
    dirty = false;
    return;
  }
  for (const auto& e : elements) {
    auto p = std::make_unique<TanagramPosition>();
    p->base = e->base;
    p->position = e->Pos;
    p->rotation = e->Rotation;
    auto node = std::make_unique<TanagramSearchNode>();
    node->position = p.get();
    node->element = e.get();
    positions.push_back(std::move(p));
    nodes.push_back(std::move(node));
  }
  // nodes grows inside this loop, so new places are expanded in turn, breadth first. Expansion
  // ends when no node is left or after kMaxNodes + 1 nodes.
  for (size_t i = 0; i < nodes.size() && i <= kMaxNodes; ++i) {
    TanagramGridElement* e = nodes[i]->element;
    const Vec2 from = nodes[i]->position->position;
    for (const Vec2& d : e->Displacements) {
      const Vec2 p = from + d;
      // Places outside boundsMin..boundsMax are never added.
      if (p.x < boundsMin.x || p.y < boundsMin.y || p.x > boundsMax.x || p.y > boundsMax.y) {
        continue;
      }
      TanagramPosition candidate;
      candidate.base = e->base;
      candidate.rotation = e->Rotation;
      candidate.position = p;
      bool known = false;
      for (const auto& existing : positions) {
        // A candidate within 0.1 of an image size of a known place with the same base and
        // orientation is a duplicate.
        if (PositionMatches(*existing, candidate, 0, 0.1f)) {
          known = true;
          break;
        }
      }
      if (known) continue;
      auto added = std::make_unique<TanagramPosition>(candidate);
      auto node = std::make_unique<TanagramSearchNode>();
      node->position = added.get();
      // A generated node shares its source element, so it carries that element's displacements and
      // rotation.
      node->element = e;
      positions.push_back(std::move(added));
      nodes.push_back(std::move(node));
    }
  }
  dirty = false;
}

void TanagramGrid::Update() {
  if (dirty && gridEditor) BuildPositions();
}

TanagramGridElement* TanagramGrid::AddElement(const std::string& imageName, int32_t rotation) {
  TanagramElementBase* base = nullptr;
  // Reuses a base with the same image name; with several matches the last one wins.
  for (const auto& b : bases) {
    if (b->GetImageName() == imageName) base = b.get();
  }
  if (!base) {
    auto made = std::make_unique<TanagramElementBase>(this);
    made->SetImage(TanagramElementBase::kMainSlot, imageName);
    // A new base takes the grid's full count as its period and the next index.
    made->RotationCount = RotationCount;
    made->index = static_cast<int32_t>(bases.size());
    base = made.get();
    bases.push_back(std::move(made));
  }
  auto element = std::make_unique<TanagramGridElement>();
  element->base = base;
  // New elements start at boundsMin.
  element->Pos = boundsMin;
  element->Rotation = rotation;
  elements.push_back(std::move(element));
  dirty = true;
  return elements.back().get();
}

void TanagramGrid::RemoveElement(TanagramGridElement* element) {
  auto it = std::find_if(elements.begin(), elements.end(),
                         [element](const auto& e) { return e.get() == element; });
  if (it == elements.end()) return;
  TanagramElementBase* base = element->base;
  // Nodes point at the element: drop the generated places with it.
  ClearNodes();
  elements.erase(it);
  dirty = true;
  const bool used = std::any_of(elements.begin(), elements.end(),
                                [base](const auto& e) { return e->base == base; });
  // The base is kept while another element still uses it.
  if (used || !base) return;
  bases.erase(std::remove_if(bases.begin(), bases.end(),
                             [base](const auto& b) { return b.get() == base; }),
              bases.end());
  // Renumbers so each index equals the base's place in the list.
  for (size_t i = 0; i < bases.size(); ++i) bases[i]->index = static_cast<int32_t>(i);
}

void TanagramGrid::RotateElement(TanagramGridElement* element, int32_t delta) {
  if (!element || RotationCount < 1) return;
  // Example: count 4, rotation 2 and delta -7 give (2 + 4 - 7) % 4 = -1, and (-1 + 4) % 4 = 3.
  element->Rotation = (((element->Rotation + RotationCount + delta) % RotationCount) +
                       RotationCount) % RotationCount;
  dirty = true;
}

void TanagramGrid::SetElementPos(TanagramGridElement* element, const Vec2& position) {
  if (!element) return;
  element->Pos = position;
  dirty = true;
}

int32_t TanagramGrid::SetDisplacement(TanagramGridElement* element, const Vec2& vector,
                                      int32_t index) {
  if (!element) return -1;
  dirty = true;
  // A negative index appends and returns the new index. An index out of range changes nothing and
  // returns -1, though dirty is still set.
  if (index < 0) {
    element->Displacements.push_back(vector);
    return static_cast<int32_t>(element->Displacements.size()) - 1;
  }
  if (static_cast<size_t>(index) >= element->Displacements.size()) return -1;
  element->Displacements[static_cast<size_t>(index)] = vector;
  return index;
}

Vec2 TanagramGrid::GetDisplacement(const TanagramGridElement* element, int32_t index) const {
  if (!element || index < 0 || static_cast<size_t>(index) >= element->Displacements.size()) {
    return Vec2(0.0f, 0.0f);
  }
  return element->Displacements[static_cast<size_t>(index)];
}

void TanagramGrid::ClearDisplacements(TanagramGridElement* element) {
  if (!element) return;
  element->Displacements.clear();
  dirty = true;
}

void TanagramGrid::SetRotationCount(int32_t n) {
  if (n < 1 || n > kMaxRotationCount) return;
  for (const auto& e : elements) {
    // Rotations at or above the new count are set to n itself, not wrapped: lowering the count to
    // 4 turns rotation 6 into 4.
    if (e->Rotation >= n) e->Rotation = n;
  }
  RotationCount = n;
  dirty = true;
}

void TanagramGrid::TogglePositionsAt(const Vec2& point, bool all) {
  // Both node->selected and the place's marked flag flip together.
  for (const auto& node : nodes) {
    TanagramPosition* p = node->position;
    const bool hit = p->base && p->base->HitTest(point - p->position, p->rotation, 0.0f);
    if (hit) {
      node->selected = !node->selected;
      p->marked = !p->marked;
      // Without all, only the first hit place flips and the loop ends. With all, every hit place
      // flips and every other place is cleared.
      if (!all) return;
    } else if (all) {
      node->selected = false;
      p->marked = false;
    }
  }
}

void TanagramGrid::CollectMarked(std::vector<TanagramPosition*>& out) const {
  for (const auto& node : nodes) {
    // Collects by the node's selected flag, in node order.
    if (node->selected) out.push_back(node->position);
  }
}

void TanagramGrid::DrawPositions(const Vec2& offset, float) {
  for (const auto& node : nodes) {
    TanagramPosition* p = node->position;
    // Selected places use tint slot 14 and the others slot 15.
    if (p->base) p->base->Draw(p->position + offset, node->selected ? 14 : 15, p->rotation, 0.0f);
  }
}

}  // namespace hom
