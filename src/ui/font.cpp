/*
 * Base font bookkeeping: the two control-character records every font starts with, the stored
 * build parameters that RestoreDeviceObjects replays through Setup, and glyph lookup.
 */
#include "ui/font.h"

#include "core/screen_metrics.h"

Font::Font(const std::string& name) : glyphs_(false), name_(name) {
  for (uint16_t code : {kHighlightChar, kAltPageChar}) {
    auto glyph = std::make_unique<GlyphData>();
    glyph->code = code;
    glyph->control = true;
    glyphs_.AddKey(code, std::move(glyph));
  }
}

Font::~Font() = default;  // the glyph set deletes its records

bool Font::Setup(const std::string& face, int32_t width, int32_t height, bool outline, bool shadow,
                 int32_t weight) {
  face_ = face;
  width_ = width;
  height_ = height;
  outline_ = outline;
  shadow_ = shadow;
  weight_ = weight;
  return OnSetup();
}

float Font::GetLineHeight() const {
  // Pixels over screen pixels: an 18-pixel font on a 720-pixel screen gives 0.025.
  return static_cast<float>(height_) / static_cast<float>(ScreenMetrics.height);
}

bool Font::RestoreDeviceObjects() {
  // Copies: Setup stores into the very fields it is given.
  std::string face = face_;
  return Setup(face, width_, height_, outline_, shadow_, weight_);
}

Font::GlyphData* Font::FindGlyph(uint32_t code) {
  // Only the low 16 bits key the set, so 0x1F600 looks up 0xF600.
  return glyphs_.FindKey(code & 0xFFFF);
}
