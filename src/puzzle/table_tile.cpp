/*
 * Draws tiles from three sprites in the tile's colour, each piece going to the tile's draw queue
 * when it has one and drawn at once otherwise. Render finds the cell's position through the
 * layer's board and applies the neighbour rules; RenderAt skips them and draws only the face.
 * Decorations are single sprites whose rotation lives in the sprite's quad mode.
 */
#include "puzzle/table_tile.h"

#include <utility>

#include "puzzle/table_base.h"
#include "ui/ui_draw_queue.h"

// ---------------------------------------------------------------------------------------------
// TableTile

void TableTile::Tick(float dt) {
  face.Animate(dt);
  leftEdge.Animate(dt);
  bottomEdge.Animate(dt);
}

void TableTile::RenderAt(const Vec2& position) {
  RenderPieces(position, false);
}

void TableTile::Render() {
  RenderPieces(GetScreenPosition(), true);
}

TableBase* TableTile::GetBoard() const {
  return layer ? layer->GetBoard() : nullptr;
}

Vec2 TableTile::GetScreenPosition() const {
  const TableBase* board = GetBoard();
  if (!board) return Vec2(0.0f, 0.0f);
  return board->GridToPosition(column, row) + layer->GetLayerOffset();
}

void TableTile::RenderPieces(const Vec2& position, bool edges) {
  const TableBase* board = GetBoard();
  // A tile on no layer draws nothing, even through RenderAt, so a tile in flight must still lie on
  // a layer.
  if (!board) return;
  if (edges) {
    // A neighbour two cells away touches this tile's side and hides the edge there.
    if (!layer->IsOccupied(column - 2, row)) {
      DrawLeftEdge(position - Vec2(board->leftEdgeSize.x, 0.0f), board->leftEdgeSize);
    }
    if (!layer->IsOccupied(column, row + 2)) {
      // Starts one cell height down and one edge width left, under the left edge; a tile at
      // (column + 1, row + 2) covers the right half, so only the left half is drawn.
      DrawBottomEdge(position + Vec2(-board->leftEdgeSize.x, board->cellSize.y),
                     board->bottomEdgeSize, layer->IsOccupied(column + 1, row + 2));
    }
    // When the layer reports the cell occupied above, only the edges are drawn.
    if (layer->IsOccupiedAbove(column, row)) return;
  }
  DrawFace(position, board->cellSize);
}

void TableTile::DrawFace(const Vec2& position, const Vec2& size) {
  DrawPiece(face, position, size);
}

void TableTile::DrawLeftEdge(const Vec2& position, const Vec2& size) {
  DrawPiece(leftEdge, position, size);
}

void TableTile::DrawBottomEdge(const Vec2& position, const Vec2& size, bool halfOnly) {
  if (!halfOnly) {
    DrawPiece(bottomEdge, position, size);
    return;
  }
  bottomEdge.position = position;
  bottomEdge.size = size;
  bottomEdge.color = colour;
  // Clipped to the left half: a size of (0.1, 0.02) clips at x + 0.05.
  const Vec2 clipMax = position + Vec2(size.x * 0.5f, size.y);
  if (drawQueue) {
    drawQueue->PushSprite(&bottomEdge, position, clipMax);
  } else {
    bottomEdge.RenderClipped(position, clipMax);
  }
}

void TableTile::DrawPiece(ui::UISprite& sprite, const Vec2& position, const Vec2& size) {
  sprite.position = position;
  sprite.size = size;
  sprite.color = colour;
  if (drawQueue) {
    drawQueue->PushAt(&sprite, position);
  } else {
    sprite.Render();
  }
}

// ---------------------------------------------------------------------------------------------
// TableDecoration

void TableDecoration::SetImage(const std::string& image) {
  sprite.SetImage(image, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  imageName = image;
}

void TableDecoration::Tick(float dt) {
  sprite.Animate(dt);
}

void TableDecoration::Render(const Vec2& offset) {
  RenderAt(position - offset);
}

void TableDecoration::RenderAt(const Vec2& point) {
  sprite.position = point;
  sprite.Render();
}

void TableDecoration::SetRotation(int32_t quarterTurns) {
  // Wraps negatives too: -1 gives 3, 5 gives 1.
  sprite.quadMode = ((quarterTurns % 4) + 4) % 4;
}

bool TableDecoration::HitTest(const Vec2& point) const {
  Vec2 size = sprite.size;
  if (sprite.quadMode == 1 || sprite.quadMode == 3) std::swap(size.x, size.y);
  // All four edges count as inside.
  return point.x >= position.x && point.x <= position.x + size.x && point.y >= position.y &&
         point.y <= position.y + size.y;
}
