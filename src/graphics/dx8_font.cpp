/*
 * Rasterises characters on demand with GDI into a 32-bit top-down DIB and copies them into a
 * 4-bit-alpha atlas texture. Build clears the glyph cache, cuts the atlas into square cells sized
 * from the font height, and makes the device context, DIB, primary and fallback fonts and their
 * Unicode range tables. FindGlyph gives each new code a free cell, or else takes over an older
 * record, and marks it pending. PrepareGlyphs later rasterises every pending glyph with a moving
 * pen, and UploadGlyphs writes each one into its cell. DrawTextW wraps text into the shared tables
 * and draws it, with a black copy first for shadowed fonts.
 */
#include "graphics/dx8_font.h"

#include <algorithm>
#include <cstring>

#include "core/game_clock.h"
#include "core/log.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx_error_text.h"
#include "graphics/graphics.h"

namespace {

// Used for any code whose range table the primary font's check rejects.
constexpr char kFallbackFace[] = "Verdana";
// Reuse only glyphs that are not from this frame: the text being laid out may use them.
constexpr float kMinReuseAge = 0.01f;

// Shared by every rasterising font: drawing text is not re-entrant.
Font::TextLine g_dx8FontLines[Font::kMaxLines];
Font::GlyphData* g_dx8FontGlyphs[DX8Font::kGlyphTableSize];

}  // namespace

DX8Font::DX8Font(const std::string& name) : Font(name) {}

DX8Font::~DX8Font() {
  Release();
}

void DX8Font::Release() {
  // The context goes first, so that nothing is still selected into it when it is deleted.
  if (context_) DeleteDC(context_);
  // Handles are nulled after deletion, so calling Release again, as Build and the destructor both
  // do, deletes nothing twice.
  context_ = nullptr;
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bits_ = nullptr;
  if (primaryFont_) DeleteObject(primaryFont_);
  if (fallbackFont_) DeleteObject(fallbackFont_);
  primaryFont_ = fallbackFont_ = selectedFont_ = nullptr;
  texture_ = nullptr;
  primaryRanges_.clear();
  fallbackRanges_.clear();
  freeCells_.clear();
  rasterised_.clear();
}

void DX8Font::LoadRanges(HFONT font, std::vector<uint8_t>* ranges) {
  // GetFontUnicodeRanges reads the font selected into the context. The first call, given null,
  // returns the size the table needs.
  SelectObject(context_, font);
  selectedFont_ = font;
  const DWORD size = GetFontUnicodeRanges(context_, nullptr);
  ranges->clear();
  if (size < sizeof(GLYPHSET)) return;
  ranges->assign(size, 0);
  auto* set = reinterpret_cast<GLYPHSET*>(ranges->data());
  set->cbThis = size;
  // On failure the table stays empty, and RangesHold then decides by the code alone.
  if (GetFontUnicodeRanges(context_, set) == 0) ranges->clear();
}

bool DX8Font::Build(const std::string& face, int32_t width, int32_t height, int32_t weight,
                    int32_t charSet, bool shadow) {
  Release();
  // The cache starts empty: old records would point at cells of the cleared texture.
  std::vector<uint32_t> stale;
  for (const auto& entry : glyphs_) {
    if (entry.second && !entry.second->control) stale.push_back(entry.first);
  }
  for (uint32_t key : stale) glyphs_.RemoveKey(key);
  pendingCount_ = 0;

  width_ = width;
  height_ = height;
  weight_ = weight;
  shadow_ = shadow;
  atlasWidth_ = kTextureSize;
  atlasHeight_ = kTextureSize;
  if (height <= 0) {
    // No cell size can come of it; such a font draws nothing.
    VLOG(MSG_ERROR, "Unable to build font " << face << " of height " << height);
    return false;
  }

  // With height 20, cells are 36 texels square, and each side holds kTextureSize / 36 of them,
  // rounded down.
  cellSize_ = static_cast<int32_t>(static_cast<float>(height) * 1.8f);
  const int32_t cells = kTextureSize / cellSize_;
  freeCells_.reserve(static_cast<size_t>(cells) * static_cast<size_t>(cells));
  for (int32_t r = 0; r < cells; ++r) {
    for (int32_t c = 0; c < cells; ++c) {
      auto cell = std::make_unique<GlyphData>();
      cell->timeStamp = -1.0f;
      cell->cellX = r * cellSize_;
      cell->cellY = c * cellSize_;
      cell->cellWidth = cellSize_;
      cell->cellHeight = cellSize_;
      cell->textureOrigin = Vec2(static_cast<float>(cell->cellX) / kTextureSize,
                                 static_cast<float>(cell->cellY) / kTextureSize);
      cell->textureSize = Vec2(static_cast<float>(width) / kTextureSize,
                               static_cast<float>(height) / kTextureSize);
      freeCells_.push_back(std::move(cell));
    }
  }

  IDirect3DDevice8* device = CurrentD3DDevice();
  // One level, not the whole chain: glyphs are only ever written into the top level, so smaller
  // levels would stay empty and text drawn below 1:1 would fade to nothing under the mip
  // filter; a chain made from the atlas would also bleed neighbouring cells into each glyph.
  HRESULT hr = device ? device->CreateTexture(kTextureSize, kTextureSize, 1, 0, D3DFMT_A4R4G4B4,
                                              D3DPOOL_MANAGED, texture_.put())
                      : E_FAIL;
  if (FAILED(hr) || !texture_) {
    VLOG(MSG_ERROR, "Unable to create Font texture for " << face << " : " << DxErrorText(hr));
    texture_ = nullptr;
    return false;
  }
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(texture_->LockRect(0, &locked, nullptr, 0))) {
    // Clears kTextureSize rows of Pitch bytes, so every cell starts transparent.
    std::memset(locked.pBits, 0, static_cast<size_t>(kTextureSize) * locked.Pitch);
    texture_->UnlockRect(0);
  }

  context_ = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kTextureSize;
  // A negative height makes the DIB top-down, so row y starts at bits_[y * kTextureSize], as
  // UploadGlyph reads it.
  info.bmiHeader.biHeight = -kTextureSize;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(context_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = bitmap_ ? static_cast<uint32_t*>(bits) : nullptr;
  SetMapMode(context_, MM_TEXT);

  primaryFont_ = CreateFontA(height, width, 0, 0, weight, FALSE, FALSE, FALSE,
                             static_cast<DWORD>(charSet), OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, VARIABLE_PITCH,
                             face.c_str());
  if (!primaryFont_) {
    VLOG(MSG_ERROR, "Unable to create Font Object for " << face);
    return false;
  }
  fallbackFont_ = CreateFontA(height, width, 0, 0, weight, FALSE, FALSE, FALSE,
                              static_cast<DWORD>(charSet), OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH,
                              kFallbackFace);
  // When the fallback cannot be made, its range table stays empty.
  LoadRanges(primaryFont_, &primaryRanges_);
  if (fallbackFont_) LoadRanges(fallbackFont_, &fallbackRanges_);
  return true;
}

Font::GlyphData* DX8Font::FindGlyph(uint32_t character) {
  // Only the low 16 bits are kept: 0x1F600 is looked up as 0xF600.
  const uint16_t code = static_cast<uint16_t>(character & 0xFFFF);
  if (GlyphData* found = glyphs_.FindKey(code)) return found;
  const float now = GameClock::Instance().totalTime;
  if (!freeCells_.empty()) {
    std::unique_ptr<GlyphData> cell = std::move(freeCells_.back());
    freeCells_.pop_back();
    cell->timeStamp = now;
    cell->code = code;
    cell->offset = cell->preOffset = 0;
    cell->pending = true;
    GlyphData* glyph = cell.get();
    glyphs_.AddKey(code, std::move(cell));
    ++pendingCount_;
    return glyph;
  }
  // The youngest record that is not from this frame; the markup records have no cell.
  uint32_t reuseKey = 0;
  GlyphData* reuse = nullptr;
  for (const auto& entry : glyphs_) {
    GlyphData* glyph = entry.second.get();
    if (!glyph || glyph->control) continue;
    const float age = now - glyph->timeStamp;
    // With now 10.0 and stamps of 9.0, 9.995 and 5.0, the ages are 1, 0.005 and 5. The 0.005
    // record is too new, and the age-1 record wins over age 5.
    if (age > kMinReuseAge && (!reuse || age < now - reuse->timeStamp)) {
      reuse = glyph;
      reuseKey = entry.first;
    }
  }
  // Null when every cell holds a glyph stamped within kMinReuseAge. The character then gets no
  // glyph.
  if (!reuse) return nullptr;
  // The record keeps its cell and moves to the new key; reuse still points at it.
  std::unique_ptr<GlyphData> record = glyphs_.RemoveKey(reuseKey);
  record->timeStamp = now;
  record->code = code;
  record->pending = true;
  glyphs_.AddKey(code, std::move(record));
  ++pendingCount_;
  return reuse;
}

bool DX8Font::RangesHold(const std::vector<uint8_t>& ranges, uint16_t code) {
  if (ranges.size() >= sizeof(GLYPHSET)) {
    const auto* set = reinterpret_cast<const GLYPHSET*>(ranges.data());
    // cRanges is clamped to the ranges the buffer can hold.
    const size_t fit = (ranges.size() - offsetof(GLYPHSET, ranges)) / sizeof(WCRANGE);
    const size_t count = std::min<size_t>(set->cRanges, fit);
    for (size_t i = 0; i < count; ++i) {
      const WCRANGE& range = set->ranges[i];
      if (range.wcLow <= code && code < range.wcLow + range.cGlyphs) return true;
    }
  }
  // Codes above 255 count as held even when no range lists them. Codes 0 to 255 need a listed
  // range.
  return code > 255;
}

void DX8Font::ResetPen() {
  // With a border, a one-pixel margin is left for the outline.
  penX_ = border ? 1 : 0;
  penY_ = border ? 1 : 0;
}

void DX8Font::PrepareGlyphs(bool draw) {
  if (pendingCount_ < 1) return;
  drawing_ = draw;
  if (drawing_ && context_) {
    // The DIB is selected so that text lands in bits_. White on black makes every channel carry
    // the coverage.
    SelectObject(context_, bitmap_);
    SelectObject(context_, primaryFont_);
    selectedFont_ = primaryFont_;
    SetTextColor(context_, RGB(255, 255, 255));
    SetBkColor(context_, 0);
    SetTextAlign(context_, TA_LEFT | TA_TOP);
    SetMapperFlags(context_, ASPECT_FILTERING);
  }
  ResetPen();
  // rasterised_ lists the glyphs drawn into the DIB since the last upload.
  rasterised_.clear();
  for (const auto& entry : glyphs_) {
    GlyphData* glyph = entry.second.get();
    if (glyph && glyph->pending) RasteriseGlyph(glyph);
  }
  // When not drawing, the pen only lays glyphs out; pending flags stay set because only
  // UploadGlyph clears them.
  if (drawing_) UploadGlyphs();
  rasterised_.clear();
  pendingCount_ = 0;
}

void DX8Font::RasteriseGlyph(GlyphData* glyph) {
  if (!context_) return;
  const uint16_t code = glyph->code;
  HFONT font = fallbackFont_;
  // The primary font is used when it claims the code; otherwise the fallback is used. The error is
  // logged when the fallback is missing or does not claim the code either.
  if (primaryFont_ && RangesHold(primaryRanges_, code)) {
    font = primaryFont_;
  } else if (!fallbackFont_ || !RangesHold(fallbackRanges_, code)) {
    VLOG(MSG_ERROR, "Unable to find support for glyph " << code << " in either font!");
  }
  if (font && font != selectedFont_) {
    SelectObject(context_, font);
    selectedFont_ = font;
  }
  const WCHAR text[1] = {static_cast<WCHAR>(code)};
  SIZE extent{0, 0};
  GetTextExtentPoint32W(context_, text, 1, &extent);
  const int32_t cx = std::max<LONG>(0, extent.cx);
  const int32_t cy = std::max<LONG>(0, extent.cy);
  // The gap between pen rows is a full cell plus 2, or 3 with a border.
  const int32_t rowStep = cellSize_ + (border ? 3 : 2);

  // A glyph that would pass the right edge moves the pen to the start of the next row.
  if (cx + penX_ + 1 > kTextureSize) {
    penX_ = border ? 1 : 0;
    penY_ += rowStep;
  }
  if (penY_ + rowStep > kTextureSize && !rasterised_.empty()) {
    // The bitmap is full: hand over what is drawn and start again at the top, rather
    // than drawing below the bitmap and caching a blank glyph.
    if (drawing_) UploadGlyphs();
    rasterised_.clear();
    ResetPen();
  }

  if (border) {
    // With a border, the cleared area reaches one pixel further on each side for the outline, and
    // the recorded size grows to match.
    const RECT clear{penX_ - 1, penY_ - 1, penX_ + cx + 3, penY_ + cy + 2};
    FillRect(context_, &clear, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    glyph->atlasX = penX_ - 1;
    glyph->atlasY = penY_ - 1;
    glyph->width = cx + 3;
    glyph->height = cy + 2;
  } else {
    const RECT clear{penX_, penY_, penX_ + cx + 2, penY_ + cy + 1};
    FillRect(context_, &clear, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    glyph->atlasX = penX_;
    glyph->atlasY = penY_;
    glyph->width = cx;
    glyph->height = cy;
  }
  // A glyph bigger than its cell is cut to the cell, so that it never covers a neighbour.
  glyph->width = std::min(glyph->width, cellSize_ - (border ? 1 : 0));
  glyph->height = std::min(glyph->height, cellSize_);
  glyph->textureSize = Vec2(static_cast<float>(glyph->width) / kTextureSize,
                            static_cast<float>(glyph->height) / kTextureSize);
  // ETO_OPAQUE fills the glyph's box with the black background colour.
  if (drawing_) ExtTextOutW(context_, penX_, penY_, ETO_OPAQUE, nullptr, text, 1, nullptr);
  rasterised_.push_back(glyph);
  // The pen always moves a whole cell, not the glyph's width.
  penX_ += cellSize_ + (border ? 4 : 0);
}

bool DX8Font::UploadGlyphs() {
  if (rasterised_.empty() || !texture_) return false;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture_->LockRect(0, &locked, nullptr, 0)) || !locked.pBits) {
    // The glyphs stay pending and are drawn again by the next pass.
    VLOG(MSG_WARNING, "Unable to lock rect!");
    return false;
  }
  auto* texels = static_cast<uint16_t*>(locked.pBits);
  // Pitch is in bytes; each texel takes 2.
  const int32_t pitch = locked.Pitch / 2;
  for (GlyphData* glyph : rasterised_) UploadGlyph(glyph, texels, pitch);
  texture_->UnlockRect(0);
  return true;
}

void DX8Font::UploadGlyph(const GlyphData* glyph, uint16_t* texels, int32_t pitch) {
  auto pixel = [this](int32_t x, int32_t y) -> uint32_t {
    // Reads outside the DIB give 0, so the border scan at its edges finds no ink there.
    if (!bits_ || x < 0 || y < 0 || x >= kTextureSize || y >= kTextureSize) return 0;
    return bits_[static_cast<size_t>(y) * kTextureSize + static_cast<size_t>(x)];
  };
  const int32_t shift = border ? 1 : 0;
  // Writes stay inside the glyph's cell and the texture.
  const int32_t right = std::min(glyph->cellX + cellSize_, kTextureSize);
  const int32_t bottom = std::min(glyph->cellY + cellSize_, kTextureSize);
  for (int32_t r = 0; r < glyph->height; ++r) {
    const int32_t ty = glyph->cellY + r;
    if (ty >= bottom) break;
    for (int32_t c = 0; c < glyph->width; ++c) {
      const int32_t tx = glyph->cellX + c + shift;
      if (tx >= right) break;
      const int32_t sx = glyph->atlasX + c;
      const int32_t sy = glyph->atlasY + r;
      // The top 4 bits of the low byte are the coverage: pixel 0x00C0C0C0 gives 0xC, and the texel
      // 0xCFFF is white with alpha 12/15.
      const uint32_t coverage = (pixel(sx, sy) >> 4) & 0xF;
      uint16_t texel = 0;
      if (coverage != 0) {
        texel = static_cast<uint16_t>((coverage << 12) | 0x0FFF);
      } else if (border) {
        bool inkNearby = false;
        for (int32_t dy = -1; dy <= 1 && !inkNearby; ++dy) {
          for (int32_t dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && pixel(sx + dx, sy + dy) != 0) {
              inkNearby = true;
              break;
            }
          }
        }
        texel = inkNearby ? 0xF000 : 0;
      }
      texels[static_cast<size_t>(ty) * static_cast<size_t>(pitch) + static_cast<size_t>(tx)] =
          texel;
    }
  }
  // Marks only the written region, so the managed texture sends just that part to the device.
  const RECT dirty{glyph->cellX, glyph->cellY, std::min(glyph->cellX + glyph->width + shift, right),
                   std::min(glyph->cellY + glyph->height, bottom)};
  texture_->AddDirtyRect(&dirty);
  const_cast<GlyphData*>(glyph)->pending = false;
}

void DX8Font::BindAtlas(bool) {
  IDirect3DDevice8* device = CurrentD3DDevice();
  if (!device) return;
  device->SetTexture(0, texture_.get());
  device->SetTexture(1, nullptr);
  // Only stage 0 samples the atlas, and alpha testing is off so faint edge texels still blend.
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
}

void DX8Font::DrawTextW(const std::u16string& text, const Vec2& position, const Vec2& area,
                        uint32_t flags, uint32_t colour, uint32_t) {
  // An area with no width, or empty text, draws nothing.
  if (area.x <= 1e-5f || text.empty()) return;
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  NotifyTextDrawn(text, colour);
  graphics->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  graphics->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  graphics->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
  const float screenWidth = graphics->GetWidth();
  const float screenHeight = graphics->GetHeight();
  int lineCount = 0;
  int charCount = 0;
  // The wrap limits are in pixels: area.x 0.5 on 800 wide gives 400.
  WrapText(text, static_cast<int32_t>(screenWidth * area.x),
           static_cast<int32_t>(screenHeight * area.y), g_dx8FontLines, g_dx8FontGlyphs,
           kGlyphTableSize, &lineCount, &charCount);
  if (shadow_ && screenWidth > 0.0f && screenHeight > 0.0f) {
    // The shadow sits 3 pixels left and down: on 800 by 600 that is x -0.00375 and y +0.005.
    const Vec2 shadowAt(position.x - 3.0f / screenWidth, position.y + 3.0f / screenHeight);
    DrawGlyphs(shadowAt, area, 0xFF000000, g_dx8FontLines, g_dx8FontGlyphs, lineCount, charCount,
               flags, true);
  }
  // Drawn after the shadow, so the text lies on top of it.
  DrawGlyphs(position, area, colour, g_dx8FontLines, g_dx8FontGlyphs, lineCount, charCount,
             flags, true);
}
