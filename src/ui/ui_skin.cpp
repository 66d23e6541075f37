/*
 * Reads skin definitions from the global "Skin" table of a Lua script into the UISkin singleton,
 * then sizes, draws and hit-tests them. Each skin holds one element per mouse state, and each
 * element is either a single stretched picture or a nine-piece frame whose corner cell size is
 * taken from its pictures. SnapSize rounds a requested size to whole frame cells. Drawing and the
 * opacity test share ForEachPiece, so both lay the nine pieces over a rectangle in the same way.
 * Load clears the set before reading.
 */
#include "ui/ui_skin.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/profiler.h"
#include "core/screen_metrics.h"
#include "script/script_runtime.h"

namespace ui {

namespace {

// Index s names the key read into elements[s] by ReadSkin.
const char* const kSkinStateKeys[kSkinStateCount] = {"MouseOff", "MouseOver", "MouseClick"};
// Row-major 3x3 order: the piece at c + 3 * r holds column c of row r, as ForEachPiece indexes it.
const char* const kSkinPieceKeys[9] = {"TL", "TC", "TR", "CL", "CC", "CR", "BL", "BC", "BR"};

// Loads a picture with its natural size; an empty name leaves the piece without one.
void LoadSkinPiece(UISprite& piece, const std::string& name) {
  if (name.empty()) {
    piece.Release();
    return;
  }
  piece.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

void ReadSkinElement(const LuaPlus::LuaObject& value, UISkinElement& element) {
  // A string gives one picture and a table gives nine keyed pieces, where a missing key leaves
  // that piece empty; any other value leaves the element untouched, cell size included.
  if (value.IsString()) {
    element.singlePicture = true;
    LoadSkinPiece(element.pieces[UISkinElement::kSinglePiece], value.GetString());
  } else if (value.IsTable()) {
    element.singlePicture = false;
    for (int i = 0; i < 9; ++i) {
      LoadSkinPiece(element.pieces[i], script::ReadString(value, kSkinPieceKeys[i], ""));
    }
  } else {
    return;
  }
  // Reset first, so an element without a picture keeps a zero cell, and SnapSkinAxis then returns
  // sizes unsnapped.
  element.cellSize = Vec2(0.0f, 0.0f);
  if (element.HasPicture()) element.CellPiece().GetSize(element.cellSize, 1.0f);
}

std::unique_ptr<UISkinData> ReadSkin(const LuaPlus::LuaObject& entry) {
  auto skin = std::make_unique<UISkinData>();
  skin->name = script::ReadString(entry, "Name", "");
  skin->clampSize = script::ReadBool(entry, "ClampSize", true);
  for (int s = 0; s < kSkinStateCount; ++s) {
    ReadSkinElement(script::GetField(entry, kSkinStateKeys[s]), skin->elements[s]);
  }
  return skin;
}

// n whole cells covering the request, forgiving half a pixel of overshoot.
float SnapSkinAxis(float requested, float cell, float halfPixel) {
  if (cell <= 0.0f) return requested;  // a frame without a corner picture cannot snap
  // With cell 32 and halfPixel 0.0004, a request of 100 gives ceil(3.1246) = 4, so 128; a request
  // of 96.005 gives ceil(3.00016 - 0.0004) = 3, so 96.
  return std::ceil(requested / cell - halfPixel) * cell;
}

}  // namespace

UISkin& UISkin::Instance() {
  static UISkin set;
  return set;
}

void UISkin::Load(const std::string& fileName) {
  // Clearing first means a failed load leaves no skins from an earlier file.
  Clear();
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, fileName)) {
    VLOG(MSG_ERROR, "Unable to load UI theme " << fileName << "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return;
  }
  ReadState(state);
  LuaPlus::LuaState::Destroy(state);
}

void UISkin::ReadState(LuaPlus::LuaState* state) {
  LuaPlus::LuaObject list = script::GetGlobal(state, "Skin");
  if (!list.IsTable()) return;
  // Lua arrays start at 1, hence i + 1 below; a negative length reads nothing.
  const int count = std::max(0, list.GetLength());
  for (int i = 0; i < count; ++i) {
    LuaPlus::LuaObject entry = list.RawGetByIndex(i + 1);
    if (!entry.IsTable()) continue;
    std::unique_ptr<UISkinData> skin = ReadSkin(entry);
    // The name is copied before the skin is moved into Add.
    const std::string name = skin->name;
    Add(name, std::move(skin));  // a name held already keeps its first skin
  }
}

std::unique_ptr<UISkinInstance> CreateSkinInstance(const std::string& skinName) {
  auto instance = std::make_unique<UISkinInstance>();
  instance->skinName = skinName;
  // Only the key is stored; the skin itself is looked up later through GetSkin.
  instance->skinKey = UISkin::Instance().Key(skinName);
  return instance;
}

Vec2 SnapSize(const UISkinInstance* instance, const Vec2& requested) {
  const UISkinData* skin = instance ? instance->GetSkin() : nullptr;
  if (!skin || !skin->clampSize) return requested;
  const UISkinElement& off = skin->elements[kSkinOff];
  const Vec2 cell = off.cellSize;
  // A near-zero request gets the default size: one cell for a single picture, or three cells per
  // axis (corner, middle, corner) for a frame.
  if (requested.Length() < 0.001f) return off.singlePicture ? cell : cell * 3.0f;
  if (off.singlePicture) return requested;
  return Vec2(SnapSkinAxis(requested.x, cell.x, 0.5f * ScreenMetrics.invWidth),
              SnapSkinAxis(requested.y, cell.y, 0.5f * ScreenMetrics.invHeight));
}

namespace {

// The element of the state that is drawn: a state without a picture falls back to off; none
// when the skin has no picture.
UISkinElement* DrawnElement(UISkinInstance* instance, int state) {
  UISkinData* skin = instance ? instance->GetSkin() : nullptr;
  if (!skin) return nullptr;
  // An out-of-range state is drawn as off.
  if (state < 0 || state >= kSkinStateCount) state = kSkinOff;
  UISkinElement* element = &skin->elements[state];
  if (!element->HasPicture()) element = &skin->elements[kSkinOff];
  return element->HasPicture() ? element : nullptr;
}

// Calls piece(sprite, place, size) for each piece of the element laid over the rectangle,
// until one answers true; reports whether one did.
template <typename Piece>
bool ForEachPiece(UISkinElement& element, const Vec2& position, const Vec2& size, Piece piece) {
  if (element.singlePicture) {
    return piece(element.pieces[UISkinElement::kSinglePiece], position, size);
  }
  const Vec2 cell = element.cellSize;
  // The stretched middle span; it is negative when the size is under two cells.
  const Vec2 inner = size - cell * 2.0f;
  const float columnX[3] = {position.x, position.x + cell.x, position.x + cell.x + inner.x};
  const float rowY[3] = {position.y, position.y + cell.y, position.y + cell.y + inner.y};
  const float columnW[3] = {cell.x, inner.x, cell.x};
  const float rowH[3] = {cell.y, inner.y, cell.y};
  for (int r = 0; r < 3; ++r) {
    // With cell 32 and height 40, inner is -24, so the middle row is skipped and the bottom row
    // starts at y + 8, overlapping the top. With height 20, only the top row is used.
    if (r == 1 && inner.y < 0.0f) continue;
    if (r == 2 && size.y < cell.y) continue;
    for (int c = 0; c < 3; ++c) {
      if (c == 1 && inner.x < 0.0f) continue;
      if (c == 2 && size.x < cell.x) continue;
      if (piece(element.pieces[c + 3 * r], Vec2(columnX[c], rowY[r]), Vec2(columnW[c], rowH[r]))) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void RenderSkinElement(UISkinInstance* instance, int state, const Vec2& position,
                       const Vec2& size, uint32_t color) {
  util::ProfilingScope scope("UISkinElement");
  UISkinElement* element = DrawnElement(instance, state);
  if (!element) return;
  const Vec2 cell = element->cellSize;
  // The inverse is computed once, while it is not positive; a zero cell gives 0 instead of
  // dividing by zero.
  if (instance->invCellSize.x <= 0.0f || instance->invCellSize.y <= 0.0f) {
    instance->invCellSize = Vec2(cell.x > 0.0f ? 1.0f / cell.x : 0.0f,
                                 cell.y > 0.0f ? 1.0f / cell.y : 0.0f);
  }
  ForEachPiece(*element, position, size,
               [color](UISprite& piece, const Vec2& at, const Vec2& extent) {
                 piece.SetRect(at, extent, 0.0f, color);
                 piece.Render();
                 // Answering false keeps the walk going, so every piece is drawn.
                 return false;
               });
}

bool SkinElementOpaqueAt(UISkinInstance* instance, int state, const Vec2& position,
                         const Vec2& size, const Vec2& point) {
  UISkinElement* element = DrawnElement(instance, state);
  // True as soon as any laid-out piece reports the point opaque; false when no picture is drawn.
  return element && ForEachPiece(*element, position, size,
                                 [&point](UISprite& piece, const Vec2& at, const Vec2& extent) {
                                   return piece.OpaqueAt(point, at, extent);
                                 });
}

}  // namespace ui
