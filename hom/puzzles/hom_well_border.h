// The frame around the playable area of a well: every cell outside the area that touches it
// carries up to four of seventeen border pieces, chosen by which of its eight neighbours are
// playable. The owner decides what is playable and rebuilds after setting a level up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_draw_queue.h"
#include "ui/ui_sprite.h"

namespace well {

class BaseWell;

enum BorderPiece : int32_t {
  kPieceNone = 0,
  kPieceL,
  kPieceR,
  kPieceT,
  kPieceB,
  kPieceCornerTL,
  kPieceCornerTR,
  kPieceCornerBL,
  kPieceCornerBR,
  kPieceUL,
  kPieceUR,
  kPieceUT,
  kPieceUB,
  kPieceEdgeTL,
  kPieceEdgeTR,
  kPieceEdgeBL,
  kPieceEdgeBR,
  kPieceClosed,
  kPieceCount,
};

// Neighbour bits.
enum BorderBit : uint8_t {
  kTL = 1,
  kT = 2,
  kTR = 4,
  kL = 8,
  kR = 16,
  kBL = 32,
  kB = 64,
  kBR = 128,
};

class WellBorder {
 public:
  struct CellRecord {
    uint8_t mask = 0;
    std::array<int32_t, 4> pieces{};
  };

  WellBorder(BaseWell* owner, const std::string& prefix, int32_t layerValue);
  virtual ~WellBorder();
  WellBorder(const WellBorder&) = delete;
  WellBorder& operator=(const WellBorder&) = delete;

  virtual void UpdateCell(int32_t x, int32_t y);
  virtual void Draw();
  virtual void LoadPieces();
  virtual bool IsFrameCell(int32_t x, int32_t y) = 0;
  virtual bool IsPlayable(int32_t x, int32_t y) = 0;
  virtual const char* PieceName(int32_t piece) const;

  void Rebuild();
  uint8_t NeighbourMask(int32_t x, int32_t y);
  static void ChoosePieces(CellRecord& record);
  CellRecord* GetRecord(int32_t x, int32_t y);

  BaseWell* well;
  int32_t layer;
  ui::UIDrawQueue queue;
  std::string picturePrefix;
  std::array<ui::UISprite, kPieceCount> sprites;
  std::vector<CellRecord> records;
  int32_t width = 0;
  int32_t height = 0;
};

}  // namespace well
