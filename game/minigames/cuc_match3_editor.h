// The match-3 level editor: the well editor with the tile brush as its only brush. A click
// adds a tile layer to the cell under the cursor (a hole becomes a board cell, a board cell
// gets its first layer, up to the level's TileC), a right click takes one away; F7 and F8
// load and save level files through the file dialogs, Ctrl+F8 rewrites the level's own file,
// Ctrl+X makes every cell a hole, F9 closes the editor.
#pragma once

#include <string>

#include "hom/puzzles/hom_well_editor.h"
#include "hom/puzzles/hom_well_match3.h"

class CucMatch3Well;

class CucMatch3TileBrush : public well::WellBrush {
 public:
  static constexpr uint32_t kColour = 0x80FFFF00;

  CucMatch3TileBrush(well::WellEditor* owner, const std::string& brushName);

  // A box over the cell under the pointer.
  void Draw() override;
  void Clear() override {}
  void SetPosition(const Vec2& point) override { position = point; }
  void Place() override;
  void Rotate(int32_t) override {}
  void SetLayer(int32_t) override {}

  // One layer more, up to the level's TileC.
  static void AddTileLayer(CucMatch3Well& board, hom::HOMMatch3Well::Cell& cell);

  std::string second;
  bool flag = true;
};

class CucMatch3Editor : public well::WellEditor {
 public:
  static constexpr const char* kHelp =
      "F7  - Load\nF8  - Save\nF9  - Shutdown\nK   - Edit Tiles\nX   - Clear Brush";
  static constexpr const char* kBrushName = "tilebrush";
  static constexpr const char* kFolder = "well";

  explicit CucMatch3Editor(CucMatch3Well* editedWell);
  ~CucMatch3Editor() override;

  void EditBackground() override {}
  void EditDecals() override {}
  void EditBlocks() override { SelectTileBrush(); }
  void SaveLevel(bool quick) override { Save(quick); }
  void LoadLevel() override { Load(); }
  void ExitEditor() override { Shutdown(); }
  void ClearAll() override;
  void LoadAdjacentLevel(bool) override {}
  bool HandleErase(const Vec2& point, bool retry) override;
  void DrawStatus() override;

  void SelectTileBrush();
  // False when nothing was written (a cancelled dialog, a failed write).
  bool Save(bool quick);
  bool Load();
  void Shutdown();
  bool EraseTile(const Vec2& point);
  // One layer less; a board cell without layers becomes a hole.
  static void RemoveTileLayer(CucMatch3Well& board, hom::HOMMatch3Well::Cell& cell);

  CucMatch3Well* board;
  std::string helpText = kHelp;
};
