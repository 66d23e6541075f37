// The pieces a table-top board holds: tiles (the base of each game's own tile class) and
// free-standing decorations.
//
// A tile covers a block of two by two cells, so cell coordinates count half tiles and
// neighbouring tiles may overlap by half. It draws a face and, where no neighbour hides them,
// a left edge and a bottom edge, so that stacked layers read as thick pieces.
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "ui/ui_sprite.h"

namespace ui {
class UIDrawQueue;
}

class TableBase;
class TableLayer;

class TableTile {
 public:
  static constexpr uint32_t kWhite = 0xFFFFFFFF;
  // The states the base's setters give; the games give them their meaning.
  static constexpr int32_t kStateNormal = 0;
  static constexpr int32_t kStateSelected = 2;
  static constexpr int32_t kStateHighlighted = 3;
  static constexpr int32_t kStateDisabled = 4;

  TableTile() = default;
  TableTile(const std::string& tileName, int32_t tileValue) : name(tileName), value(tileValue) {}
  virtual ~TableTile() = default;
  TableTile(const TableTile&) = delete;
  TableTile& operator=(const TableTile&) = delete;

  // Animates the face and both edges.
  virtual void Tick(float dt);
  // The face alone at an explicit position (a tile in flight).
  virtual void RenderAt(const Vec2& position);
  // At its place on the board, edges and face by the neighbour rules.
  virtual void Render();
  virtual void Refresh() {}
  virtual void Select() { state = kStateSelected; }
  virtual void Deselect() { state = kStateNormal; }
  virtual void Highlight() { state = kStateHighlighted; }
  virtual void Disable() { state = kStateDisabled; }
  virtual bool IsMoving() const { return false; }
  virtual void DrawFace(const Vec2& position, const Vec2& size);
  virtual void DrawLeftEdge(const Vec2& position, const Vec2& size);
  // With halfOnly only the left half of the edge is drawn.
  virtual void DrawBottomEdge(const Vec2& position, const Vec2& size, bool halfOnly);

  // With edges the neighbour rules apply at that position; without, the face alone.
  void RenderPieces(const Vec2& position, bool edges);
  // The board through the tile's layer; none while the tile lies on no layer.
  TableBase* GetBoard() const;
  // Its cell's position plus its layer's offset.
  Vec2 GetScreenPosition() const;

  TableLayer* layer = nullptr;
  int32_t column = 0;
  int32_t row = 0;
  std::string name;
  int32_t value = 0;
  ui::UISprite face;
  ui::UISprite leftEdge;
  ui::UISprite bottomEdge;
  uint32_t colour = kWhite;
  int32_t state = kStateNormal;
  bool saveFlag = true;  // only such tiles are written
  ui::UIDrawQueue* drawQueue = nullptr;

 protected:
  // Places the sprite and draws it, through the draw queue when the tile has one.
  void DrawPiece(ui::UISprite& sprite, const Vec2& position, const Vec2& size);
};

// A picture placed on the board by its top-left corner, in front of the tiles from layer 5.
class TableDecoration {
 public:
  static constexpr int32_t kFrontLayer = 5;

  TableDecoration() = default;
  virtual ~TableDecoration() = default;
  TableDecoration(const TableDecoration&) = delete;
  TableDecoration& operator=(const TableDecoration&) = delete;

  virtual void SetImage(const std::string& image);
  virtual void Tick(float dt);
  // At its position less the view offset.
  virtual void Render(const Vec2& offset);
  virtual void RenderAt(const Vec2& point);

  // Quarter turns 0 to 3 (others wrap), kept in the sprite.
  void SetRotation(int32_t quarterTurns);
  int32_t GetRotation() const { return sprite.quadMode; }
  // The sprite's rectangle at the position, width and height swapped for odd quarter turns.
  bool HitTest(const Vec2& point) const;

  ui::UISprite sprite;
  std::string imageName;
  int32_t layer = kFrontLayer;
  Vec2 position{0.0f, 0.0f};
};
