/*
 * Edits a board by hand. The editor holds one tool at a time and passes mouse, wheel and key input
 * to it. A TableTileTool keeps a preview tile that it takes off the board and puts back whenever
 * it moves. Placing hands the preview to the board and makes a fresh one. Any board lookup or
 * deletion first lifts the preview, so the preview is never found or freed as if it were a real
 * tile.
 */
#include "puzzle/table_editor.h"

#include "puzzle/table_base.h"
#include "ui/font_manager.h"
#include "ui/ui_manager.h"

// ---------------------------------------------------------------------------------------------
// TableTileTool

TableTileTool::TableTileTool(TableEditor* owner, const std::string& tile, int32_t tileValue)
    : TableTool(owner, tile), value(tileValue) {
  if (TableBase* board = editor ? editor->GetBoard() : nullptr) {
    preview_ = board->CreateTile(tileName, value);
  }
}

TableTileTool::~TableTileTool() {
  Lift();
  // A preview that is still on a layer belongs to that layer now.
  if (preview_ && !preview_->layer) delete preview_;
  preview_ = nullptr;
}

bool TableTileTool::PutPreview(uint32_t colour) {
  TableBase* board = editor ? editor->GetBoard() : nullptr;
  if (!board || !preview_) return false;
  // The preview comes off the board first. If the point maps to no cell, or the cell is not free,
  // it stays off the board and nothing is drawn.
  board->RemoveTile(preview_);
  int32_t column = 0;
  int32_t row = 0;
  if (!board->PositionToGrid(position + board->viewOffset, column, row)) return false;
  preview_->colour = colour;
  return board->PlaceTile(preview_, layerIndex, column, row);
}

void TableTileTool::Preview() {
  PutPreview(kPreviewColour);
}

void TableTileTool::Place() {
  if (!PutPreview(kPlacedColour)) return;
  // The board keeps the tile; the next one becomes the preview.
  preview_ = nullptr;
  if (TableBase* board = editor->GetBoard()) preview_ = board->CreateTile(tileName, value);
}

void TableTileTool::Lift() {
  TableBase* board = editor ? editor->GetBoard() : nullptr;
  if (board && preview_) board->RemoveTile(preview_);
}

void TableTileTool::ChangeLayer(int32_t step) {
  TableBase* board = editor ? editor->GetBoard() : nullptr;
  const int32_t top = board ? board->GetLayerCount() : 0;
  // The sum is done in 64 bits so a large step cannot overflow. It is clamped to 0 up to the layer
  // count inclusive: with 3 layers, index 3 plus 1 gives 4, which is held at 3.
  const int64_t next = static_cast<int64_t>(layerIndex) + step;
  layerIndex = static_cast<int32_t>(next < 0 ? 0 : (next > top ? top : next));
}

// ---------------------------------------------------------------------------------------------
// TableEditor

TableEditor::TableEditor(TableBase* board) : board_(board) {}

TableEditor::~TableEditor() {
  DropTool();
  // Only clears the board's link when it still points at this editor, so a newer editor stays
  // attached.
  if (board_ && board_->GetEditor() == this) board_->SetEditor(nullptr);
}

void TableEditor::Render() {
  if (!board_) return;
  if (tool_) tool_->Preview();
  if (helpShown) FontManager::Instance().DrawTextF(Vec2(0.0f, 0.5f), "%s", helpText.c_str());
}

void TableEditor::ShowStatus() {
  if (!board_ || !tool_) return;
  FontManager& fonts = FontManager::Instance();
  const auto* tileTool = dynamic_cast<const TableTileTool*>(tool_);
  fonts.DrawTextF(Vec2(0.01f, 0.01f), "Layer : %i", tileTool ? tileTool->layerIndex : 0);
  // Lifting the preview lets the lookup report the real tile under the cursor instead of the
  // preview.
  tool_->Lift();
  const TableTile* top = board_->FindTileAt(tool_->position);
  fonts.DrawTextF(Vec2(0.01f, 0.02f), "Top : %i", top && top->layer ? top->layer->index : 0);
  tool_->Refresh();
}

void TableEditor::OnButtonDown(const input::ButtonRecord& button, const Vec2& point) {
  if (!board_ || ui::UIManager::Instance().IsPointOnActiveUI(point)) return;
  if (!tool_) return;
  tool_->SetPosition(point);
  if (button.button == 0) {
    tool_->Place();
    return;
  }
  // The right button erases one item at the point: first a decoration, then a tile, then a
  // transient element. The remove calls give ownership back, so the editor deletes the item.
  if (button.button != 1) return;
  tool_->Lift();
  const Vec2 p = point + board_->viewOffset;
  if (TableDecoration* deco = board_->FindDecorationAt(p)) {
    board_->RemoveDecoration(deco);
    delete deco;
  } else if (TableTile* tile = board_->FindTileAt(p)) {
    board_->RemoveTile(tile);
    delete tile;
  } else if (TransientElement* element = board_->FindElementAt(p)) {
    board_->RemoveElement(element, true);
  }
  tool_->Refresh();
}

void TableEditor::OnButtonHeld(const input::ButtonRecord& button, const Vec2& point) {
  if (active && button.button == 0) OnButtonDown(button, point);
}

void TableEditor::OnMouseMove(const Vec2& point) {
  if (!tool_) return;
  tool_->SetPosition(point);
  const input::ButtonRecord& left = input::MouseDevice::Instance().buttons[0];
  // Moving with the left button held places along the path.
  if (left.down) OnButtonDown(left, point);
}

void TableEditor::OnWheel(int delta) {
  if (!tool_) return;
  // A delta of zero counts as a step down.
  if (delta > 0) {
    tool_->LayerUp();
  } else {
    tool_->LayerDown();
  }
}

void TableEditor::OnKeyDown(const input::KeyRecord& key) {
  switch (key.code) {
    case kKeySpace:
      DropTool();
      break;
    case kKeyUp:
      if (tool_) tool_->LayerUp();
      break;
    case kKeyDown:
      if (tool_) tool_->LayerDown();
      break;
    case kKeyHelp:
      helpShown = !helpShown;
      break;
    default:
      break;
  }
}

void TableEditor::SelectTileTool(const std::string& tileName, int32_t value) {
  active = true;
  auto* tool = new TableTileTool(this, tileName, value);
  DropTool();
  tool_ = tool;
}

void TableEditor::DropTool() {
  // Deleting the tool runs its destructor, which lifts the preview off the board.
  delete tool_;
  tool_ = nullptr;
}
