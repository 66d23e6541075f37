/*
 * Implements the match-3 level editor over the well editor framework, with one tile brush. Placing
 * raises the tile value of the cell under the pointer by one, up to the record's TileC, and
 * erasing lowers it by one down to -1, a hole. Every single-cell change refreshes the border
 * around that cell. Save and Load go through file dialogs in the "well" folder, log and record
 * failures in the history, and Load always ends with the tile brush selected again. Shutdown takes
 * the board out of editing.
 */
#include "game/minigames/cuc_match3_editor.h"

#include "core/log.h"
#include "editor/editor_main.h"
#include "game/minigames/cuc_match3_well.h"
#include "game/tables/cuc_tables_shop.h"
#include "graphics/debug_draw.h"
#include "ui/font_manager.h"

namespace {

// "folder/file" from a dialog's path: the last folder name and the file name, split at
// either separator; the well reads its levels through the data folders.
std::string LevelPathFromDialog(const std::string& path) {
  // Example: "C:\data\well\level1.lua" is cut at the last backslash, giving folder "C:\data\well",
  // last folder "well" and the result "well/level1.lua".
  const size_t cut = path.find_last_of("/\\");
  // A bare file name with no separator comes back unchanged.
  if (cut == std::string::npos) return path;
  const std::string folder = path.substr(0, cut);
  const size_t folderCut = folder.find_last_of("/\\");
  const std::string last = folderCut == std::string::npos ? folder : folder.substr(folderCut + 1);
  const std::string file = path.substr(cut + 1);
  // A path such as "/level1.lua" leaves an empty folder name, so only "level1.lua" is returned.
  return last.empty() ? file : last + "/" + file;
}

}  // namespace

// ---- the tile brush ------------------------------------------------------------------------

CucMatch3TileBrush::CucMatch3TileBrush(well::WellEditor* owner, const std::string& brushName)
    : WellBrush(owner, brushName) {}

void CucMatch3TileBrush::Draw() {
  // With no well being edited there is nothing to mark.
  well::BaseWell* w = editor->edited->GetWell();
  if (!w) return;
  int32_t x = 0;
  int32_t y = 0;
  // The pointer is snapped to its cell, and the box covers that whole cell from its top-left
  // corner.
  w->PositionToCell(position, x, y);
  const Vec2 topLeft = w->CellToPosition(x, y);
  dd::DebugDraw::Instance().AddBox2D(topLeft, topLeft + w->cellSize, kColour);
}

void CucMatch3TileBrush::Place() {
  auto* board = dynamic_cast<CucMatch3Well*>(editor->edited->GetWell());
  if (!board) return;
  if (hom::HOMMatch3Well::Cell* cell = board->GetCellAtPoint(position)) {
    AddTileLayer(*board, *cell);
  }
}

void CucMatch3TileBrush::AddTileLayer(CucMatch3Well& board, hom::HOMMatch3Well::Cell& cell) {
  // Without a record the cap is 1. Example with TileC 3: a hole at -1 becomes a board cell at 0,
  // then gains layers 1, 2 and 3, after which clicks change nothing.
  const int32_t most = board.record ? board.record->TileC : 1;
  if (cell.tile >= most) return;
  board.SetCellTiles(cell, cell.x, cell.y, cell.tile + 1);
  // Frame pieces depend on whether neighbouring cells are board cells, so the cell and its
  // neighbours are rebuilt.
  board.RebuildBorderAround(cell.x, cell.y);
}

// ---- the editor ----------------------------------------------------------------------------

CucMatch3Editor::CucMatch3Editor(CucMatch3Well* editedWell)
    : WellEditor(editedWell), board(editedWell) {
  title = "Match-3 well editor";
  subtitle = helpText;
  SelectTileBrush();
}

CucMatch3Editor::~CucMatch3Editor() = default;

void CucMatch3Editor::DrawStatus() {
  // The subtitle is reset from helpText before each base status draw, so changes to helpText show
  // on the next frame.
  subtitle = helpText;
  WellEditor::DrawStatus();
}

void CucMatch3Editor::SelectTileBrush() {
  ClearBrush();
  // The previous brush is cleared before its replacement is made, and the new brush starts at the
  // current mouse position, so its box shows before the mouse moves.
  brush = new CucMatch3TileBrush(this, kBrushName);
  brush->SetPosition(mouse);
}

void CucMatch3Editor::ClearAll() {
  // Every cell becomes a hole. Blocks are then cleared, and the border is rebuilt once for the
  // whole board instead of cell by cell.
  for (hom::HOMMatch3Well::Cell* cell : board->cells) {
    board->SetCellTiles(*cell, cell->x, cell->y, -1);
  }
  board->ClearBlocks();
  if (board->border) board->border->Rebuild();
}

bool CucMatch3Editor::HandleErase(const Vec2& point, bool retry) {
  // Only a call with retry set erases; any other call reports that nothing was handled.
  return retry && EraseTile(point);
}

bool CucMatch3Editor::EraseTile(const Vec2& point) {
  hom::HOMMatch3Well::Cell* cell = board->GetCellAtPoint(point);
  if (!cell) return false;
  RemoveTileLayer(*board, *cell);
  return true;
}

void CucMatch3Editor::RemoveTileLayer(CucMatch3Well& wellBoard, hom::HOMMatch3Well::Cell& cell) {
  // A hole stays a hole; a board cell at 0 drops to -1 and becomes one.
  if (cell.tile < 0) return;
  wellBoard.SetCellTiles(cell, cell.x, cell.y, cell.tile - 1);
  wellBoard.RebuildBorderAround(cell.x, cell.y);
}

bool CucMatch3Editor::Save(bool quick) {
  const std::string file =
      quick ? board->GetFileName() : editor::SaveFileDialog("lua", "Save Well", kFolder);
  // A name of three characters or fewer counts as no file, and nothing is written. A quick save
  // uses the board's own file name, and both kinds of path reach SaveAll as they are, without
  // LevelPathFromDialog.
  if (file.size() <= 3) return false;
  // On failure the error is logged and recorded in the editor history, and false is returned.
  if (!board->SaveAll(file)) {
    VLOG(MSG_ERROR, "Unable to save the well to " << file);
    AddHistory("Save failed: " + file);
    return false;
  }
  AddHistory("Saved " + file);
  return true;
}

bool CucMatch3Editor::Load() {
  const std::string chosen = editor::OpenFileDialog("lua", "Load Well", kFolder);
  if (chosen.size() <= 3) {
    // The load key dropped the brush; a cancelled load gives it back.
    SelectTileBrush();
    return false;
  }
  // Unlike saving, loading trims the chosen path to "folder/file" before handing it to the board.
  const std::string file = LevelPathFromDialog(chosen);
  const bool loaded = board->LoadLevelFile(file);
  if (!loaded) {
    VLOG(MSG_ERROR, "Unable to load the well from " << file);
    AddHistory("Load failed: " + file);
  }
  // The brush is selected again whether the load worked or not.
  SelectTileBrush();
  return loaded;
}

// The board's SetEditing(false) deletes this editor, so nothing may use the editor after this call
// returns.
void CucMatch3Editor::Shutdown() { board->SetEditing(false); }
