// The font kind that draws any face the platform's font engine knows: glyphs are rasterised
// on demand into a memory bitmap and copied into cells of one 1024 x 1024 texture, which
// the glyph records point into. When every cell is taken, the record allocated most
// recently (but not this frame) gives its cell to the new character.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/font.h"
#include "platform/d3d8/com_ref.h"
#include "platform/d3d8/d3d8.h"
#include "platform/gdi/gdi.h"

class DX8Font : public Font {
 public:
  static constexpr int32_t kTextureSize = 1024;
  // The rasterising kind lays out this many characters of a text.
  static constexpr int kGlyphTableSize = 1024;

  explicit DX8Font(const std::string& name);
  ~DX8Font() override;

  // (Re)creates the texture, the cells, the bitmap and the two fonts; the glyph cache
  // starts empty. A height of 0 or below is refused.
  bool Build(const std::string& face, int32_t width, int32_t height, int32_t weight,
             int32_t charSet, bool shadow) override;
  void DrawTextW(const std::u16string& text, const Vec2& position, const Vec2& area,
                 uint32_t flags, uint32_t colour, uint32_t spare = 0) override;
  // Rasterises the glyphs found missing since the last pass and uploads them with one lock.
  void PrepareGlyphs(bool draw) override;
  GlyphData* FindGlyph(uint32_t character) override;
  void BindAtlas(bool alternate) override;
  virtual void Release();

  int32_t GetCellSize() const { return cellSize_; }
  size_t GetFreeCellCount() const { return freeCells_.size(); }
  int32_t GetPendingCount() const { return pendingCount_; }
  IDirect3DTexture8* GetTexture() const { return texture_.get(); }
  // The memory bitmap the glyphs are drawn into (kTextureSize squared, 32-bit, top-down).
  const uint32_t* GetBitmapPixels() const { return bits_; }

 private:
  // Whether the font's Unicode ranges hold the character (absent characters above 255
  // count as held).
  static bool RangesHold(const std::vector<uint8_t>& ranges, uint16_t code);
  void LoadRanges(HFONT font, std::vector<uint8_t>* ranges);
  void RasteriseGlyph(GlyphData* glyph);
  // Copies the glyphs rasterised since the last upload into the texture.
  bool UploadGlyphs();
  void UploadGlyph(const GlyphData* glyph, uint16_t* texels, int32_t pitch);
  void ResetPen();

  ComRef<IDirect3DTexture8> texture_;
  HDC context_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
  HFONT primaryFont_ = nullptr;
  HFONT fallbackFont_ = nullptr;
  HFONT selectedFont_ = nullptr;
  std::vector<uint8_t> primaryRanges_;
  std::vector<uint8_t> fallbackRanges_;
  std::vector<std::unique_ptr<GlyphData>> freeCells_;
  std::vector<GlyphData*> rasterised_;  // drawn into the bitmap, not yet uploaded
  int32_t pendingCount_ = 0;
  int32_t cellSize_ = 0;
  int32_t penX_ = 0;
  int32_t penY_ = 0;
  bool drawing_ = false;
};
