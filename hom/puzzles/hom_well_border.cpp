/*
 * Works out and draws the frame pieces of a well. The constructor sizes one record per grid cell
 * from the owner's width and height and loads one sprite per piece. Rebuild runs UpdateCell on
 * every cell, which stores an eight-bit mask of playable neighbours and, when the mask is
 * non-zero, copies the pieces of the first matching rule. Draw reads only the stored records, so
 * Rebuild, or UpdateCell for a changed cell, must run after the playable area changes.
 */
#include "hom/puzzles/hom_well_border.h"

#include "hom/puzzles/hom_well.h"

namespace well {

namespace {

// A rule matches when every bit it names is set in the cell's mask. Piece slots left out of an
// initializer are zero, which is kPieceNone, and Draw stops a cell's loop at the first one.
struct BorderRule {
  uint8_t bits;
  std::array<int32_t, 4> pieces;
};

// The first rule whose bits are all set decides; the order matters.
const BorderRule kBorderRules[] = {
    {kT | kL | kR | kB, {kPieceClosed}},
    {kL | kR | kB, {kPieceUT}},
    {kT | kL | kB, {kPieceUR}},
    {kT | kR | kB, {kPieceUL}},
    {kT | kL | kR, {kPieceUB}},
    {kT | kL | kBR, {kPieceCornerTL, kPieceEdgeBR}},
    {kT | kR | kBL, {kPieceCornerTR, kPieceEdgeBL}},
    {kTL | kR | kB, {kPieceCornerBR, kPieceEdgeTL}},
    {kTR | kL | kB, {kPieceCornerBL, kPieceEdgeTR}},
    {kR | kB, {kPieceCornerBR}},
    {kT | kL, {kPieceCornerTL}},
    {kT | kR, {kPieceCornerTR}},
    {kL | kB, {kPieceCornerBL}},
    {kT | kB, {kPieceT, kPieceB}},
    {kL | kR, {kPieceL, kPieceR}},
    {kT | kBL | kBR, {kPieceT, kPieceEdgeBL, kPieceEdgeBR}},
    {kTR | kL | kBR, {kPieceL, kPieceEdgeTR, kPieceEdgeBR}},
    {kTL | kTR | kB, {kPieceB, kPieceEdgeTL, kPieceEdgeTR}},
    {kTL | kR | kBL, {kPieceR, kPieceEdgeTL, kPieceEdgeBL}},
    {kT | kBR, {kPieceT, kPieceEdgeBR}},
    {kT | kBL, {kPieceT, kPieceEdgeBL}},
    {kL | kBR, {kPieceL, kPieceEdgeBR}},
    {kTR | kL, {kPieceL, kPieceEdgeTR}},
    {kTL | kB, {kPieceB, kPieceEdgeTL}},
    {kTR | kB, {kPieceB, kPieceEdgeTR}},
    {kR | kBL, {kPieceR, kPieceEdgeBL}},
    {kTL | kR, {kPieceR, kPieceEdgeTL}},
    {kT, {kPieceT}},
    {kL, {kPieceL}},
    {kR, {kPieceR}},
    {kB, {kPieceB}},
    {kTL | kTR | kBL | kBR, {kPieceEdgeTL, kPieceEdgeTR, kPieceEdgeBL, kPieceEdgeBR}},
    {kTL | kTR | kBR, {kPieceEdgeTL, kPieceEdgeTR, kPieceEdgeBR}},
    {kTR | kBL | kBR, {kPieceEdgeTR, kPieceEdgeBR, kPieceEdgeBL}},
    {kTL | kBL | kBR, {kPieceEdgeTL, kPieceEdgeBL, kPieceEdgeBR}},
    {kTL | kTR | kBL, {kPieceEdgeTL, kPieceEdgeTR, kPieceEdgeBL}},
    {kTL | kTR, {kPieceEdgeTL, kPieceEdgeTR}},
    {kTL | kBL, {kPieceEdgeTL, kPieceEdgeBL}},
    {kTL | kBR, {kPieceEdgeTL, kPieceEdgeBR}},
    {kTR | kBL, {kPieceEdgeTR, kPieceEdgeBL}},
    {kTR | kBR, {kPieceEdgeTR, kPieceEdgeBR}},
    {kBL | kBR, {kPieceEdgeBL, kPieceEdgeBR}},
    {kTL, {kPieceEdgeTL}},
    {kTR, {kPieceEdgeTR}},
    {kBL, {kPieceEdgeBL}},
    {kBR, {kPieceEdgeBR}},
};

// Indexed by BorderPiece value, so the entries must follow the enum's order.
const char* const kBorderPieceNames[kPieceCount] = {
    "none",    "l",        "r",        "t",      "b",      "corner_tl", "corner_tr",
    "corner_bl", "corner_br", "u_l",    "u_r",    "u_t",    "u_b",       "edge_tl",
    "edge_tr", "edge_bl",  "edge_br",  "closed"};

}  // namespace

WellBorder::WellBorder(BaseWell* owner, const std::string& prefix, int32_t layerValue)
    : well(owner), layer(layerValue), picturePrefix(prefix) {
  // Width and height are copied once. With a null owner both are zero, so records is empty and
  // GetRecord returns null for every cell.
  width = owner ? owner->width : 0;
  height = owner ? owner->height : 0;
  records.assign(static_cast<size_t>(width) * static_cast<size_t>(height), CellRecord());
  // This runs while the base is being constructed, so WellBorder's own LoadPieces and PieceName
  // are used here, not a derived class's overrides.
  LoadPieces();
}

WellBorder::~WellBorder() = default;

const char* WellBorder::PieceName(int32_t piece) const {
  // Both kPieceNone and any out-of-range value map to "none".
  if (piece <= kPieceNone || piece >= kPieceCount) return "none";
  return kBorderPieceNames[piece];
}

void WellBorder::LoadPieces() {
  // Starts at 1, so the sprite for kPieceNone stays empty. With a prefix "frame", kPieceCornerTL
  // loads "frame_corner_tl".
  for (int32_t piece = 1; piece < kPieceCount; ++piece) {
    ui::UISprite& sprite = sprites[static_cast<size_t>(piece)];
    sprite.SetImage(picturePrefix + "_" + PieceName(piece), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f),
                    false);
    // Each piece is drawn one cell in size.
    if (well) sprite.size = well->cellSize;
  }
}

WellBorder::CellRecord* WellBorder::GetRecord(int32_t x, int32_t y) {
  // Null outside the grid, so UpdateCell quietly ignores such cells.
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  return &records[static_cast<size_t>(width * y + x)];
}

uint8_t WellBorder::NeighbourMask(int32_t x, int32_t y) {
  // Cells that are not frame cells get mask 0, so they carry no pieces.
  if (!IsFrameCell(x, y)) return 0;
  // The offsets run in the same order as the BorderBit values, so offset k sets bit 1 << k. For
  // example, (-1, -1) sets kTL = 1 and (0, 1) sets kB = 64, with y - 1 as the row above.
  static const int32_t kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                         {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
  uint8_t mask = 0;
  for (int32_t k = 0; k < 8; ++k) {
    if (IsPlayable(x + kOffsets[k][0], y + kOffsets[k][1])) mask |= static_cast<uint8_t>(1u << k);
  }
  return mask;
}

void WellBorder::ChoosePieces(CellRecord& record) {
  record.pieces = {};
  if (record.mask == 0) return;
  // For example, playable cells to the left, below and below-left give mask kL | kB | kBL = 104.
  // No earlier rule has all its bits set, so {kL | kB} gives kPieceCornerBL alone, and the
  // inner-corner bit is absorbed.
  for (const BorderRule& rule : kBorderRules) {
    if ((record.mask & rule.bits) == rule.bits) {
      record.pieces = rule.pieces;
      return;
    }
  }
}

void WellBorder::UpdateCell(int32_t x, int32_t y) {
  CellRecord* record = GetRecord(x, y);
  if (!record) return;
  record->mask = NeighbourMask(x, y);
  // When the mask drops to zero, the old pieces stay in the record. Draw skips zero-mask records,
  // so they never show.
  if (record->mask != 0) ChoosePieces(*record);
}

void WellBorder::Rebuild() {
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) UpdateCell(x, y);
  }
}

void WellBorder::Draw() {
  queue.Clear();
  if (!well) return;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Same row-major index as GetRecord.
      const CellRecord& record = records[static_cast<size_t>(width * y + x)];
      if (record.mask == 0) continue;
      const Vec2 p = well->CellToPosition(x, y);
      // Skips a cell whose position lies more than one cell before 0, or past 1, on either axis.
      if (p.x < -well->cellSize.x || p.x > 1.0f || p.y < -well->cellSize.y || p.y > 1.0f) continue;
      for (int32_t piece : record.pieces) {
        // Pieces fill the array from the front, so the first none ends the cell.
        if (piece <= kPieceNone || piece >= kPieceCount) break;
        queue.PushAt(&sprites[static_cast<size_t>(piece)], p);
      }
    }
  }
  // The queue is cleared and refilled on every call.
  queue.Render(Vec2(0.0f, 0.0f), 1.0f, false);
}

}  // namespace well
