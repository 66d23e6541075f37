// Skins: nine-slice widget frames (or one stretched picture) in three mouse states, read
// from Lua skin files and kept by case-folded name. A skinned widget holds a skin instance
// that snaps its size to whole frame cells and draws the frame of its current state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "ui/ui_sprite.h"

namespace LuaPlus {
class LuaState;
}

namespace ui {

// One state of a skin: pieces 0..8 of the frame (piece = column + 3 * row, from the top
// left) and piece 9, the single stretched picture.
struct UISkinElement {
  static constexpr int kPieceCount = 10;
  static constexpr int kSinglePiece = 9;

  UISprite pieces[kPieceCount];
  bool singlePicture = false;

  // The piece that carries the cell size: piece 0 of a frame, piece 9 of a single picture.
  const UISprite& CellPiece() const { return pieces[singlePicture ? kSinglePiece : 0]; }
  bool HasPicture() const { return CellPiece().HasImage(); }

  // The natural size of the cell piece when loaded (drawing resizes the pieces); zero
  // without a picture.
  Vec2 cellSize{0.0f, 0.0f};
};

enum UISkinState { kSkinOff = 0, kSkinOver = 1, kSkinPressed = 2, kSkinStateCount = 3 };

struct UISkinData {
  std::string name;
  UISkinElement elements[kSkinStateCount];  // off, over, pressed
  bool clampSize = true;
};

// The skin set: owns its skins, keyed by the case-folded name.
class UISkin : public num::NamedSet<UISkinData*> {
 public:
  static UISkin& Instance();

  // Replaces every skin by those of the Lua file (global table `Skin`). A file that does not
  // run is logged and leaves the set empty. Of two skins with one name the first is kept.
  void Load(const std::string& fileName);
  // Adds the skins of a skin file already run in the state.
  void ReadState(LuaPlus::LuaState* state);

 private:
  UISkin() : num::NamedSet<UISkinData*>(true) {}
};

// A widget's hold on a skin. The skin is looked up by name when used, so a skin file loaded
// again never leaves the widget with a deleted skin.
struct UISkinInstance {
  std::string skinName;
  uint32_t skinKey = 0;
  // 1 / the cell size of the element last drawn; filled on first draw.
  Vec2 invCellSize{0.0f, 0.0f};

  // The skin of that name now, or none.
  UISkinData* GetSkin() const { return UISkin::Instance().FindKey(skinKey); }
};

std::unique_ptr<UISkinInstance> CreateSkinInstance(const std::string& skinName);

// The size a skinned widget gets for the requested size: unchanged without a skin or when
// the skin does not clamp; else whole cells of the off element (three each way when no size
// is asked for), or the single picture's own size when none is asked for.
Vec2 SnapSize(const UISkinInstance* instance, const Vec2& requested);

// Draws the element of the state (0 off, 1 over, 2 pressed; any other counts as off) over
// the rectangle; a state without a picture falls back to the off element.
void RenderSkinElement(UISkinInstance* instance, int state, const Vec2& position,
                       const Vec2& size, uint32_t color);
// Whether that drawing shows a pixel that is not transparent at the point.
bool SkinElementOpaqueAt(UISkinInstance* instance, int state, const Vec2& position,
                         const Vec2& size, const Vec2& point);

}  // namespace ui
