// Internal to platform/gdi: the objects behind the GDI handles and the shared state. No
// FreeType type appears here; the FreeType side (gdi_font.cpp) keeps its face behind FontData.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gdi/gdi.h"

enum class GdiKind : uint8_t { kFont, kBitmap, kBrush };

struct GdiObject {
  explicit GdiObject(GdiKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  const GdiKind kind;
  bool stock = false;  // stock objects are never deleted
};

namespace gdi::detail {

// A rendered glyph: grayscale coverage (0..255), rows of `width` bytes, top row first.
struct GlyphImage {
  int advance = 0;  // pixels, rounded
  int left = 0;     // from the pen to the image's left edge
  int top = 0;      // from the baseline up to the image's top row
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;
};

struct FontData;  // FreeType face and glyph cache (gdi_font.cpp)

struct FontObject : GdiObject {
  FontObject();
  ~FontObject() override;  // closes the face (gdi_font.cpp)

  std::unique_ptr<FontData> data;
  int ascent = 0;  // pixels from the cell's top to the baseline
  int cell = 0;    // cell height in pixels (ascent plus descent)
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(GdiKind::kBitmap) {}
  int width = 0;
  int height = 0;       // rows, always positive
  bool topDown = true;  // false: row 0 of the memory is the picture's bottom row
  std::vector<uint32_t> pixels;

  // The pixel at (x, y), y counted from the picture's top; coordinates must be inside.
  uint32_t& At(int x, int y) {
    const size_t row = static_cast<size_t>(topDown ? y : height - 1 - y);
    return pixels[row * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

struct BrushObject : GdiObject {
  explicit BrushObject(COLORREF c) : GdiObject(GdiKind::kBrush), colour(c) {}
  COLORREF colour;
};

}  // namespace gdi::detail

struct GdiContext {
  gdi::detail::FontObject* font = nullptr;
  gdi::detail::BitmapObject* bitmap = nullptr;
  COLORREF textColour = RGB(0, 0, 0);      // GDI's defaults: black text
  COLORREF bkColour = RGB(255, 255, 255);  // on white
  int mapMode = MM_TEXT;
  DWORD mapperFlags = 0;
  UINT textAlign = TA_LEFT | TA_TOP;
};

namespace gdi::detail {

// Everything shared, behind one mutex. Immortal: made once and never destroyed, because fonts
// are deleted and font files removed from static destructors at exit.
struct State {
  std::mutex mutex;
  std::unordered_set<GdiObject*> objects;  // live non-stock objects
  std::unordered_set<GdiContext*> contexts;
};
State& GetState();

// Checks a handle against the live objects (stock objects included); none when it is not a
// live object of that kind. The state's mutex must be held.
FontObject* LiveFont(State& s, HGDIOBJ object);
BitmapObject* LiveBitmap(State& s, HGDIOBJ object);
BrushObject* LiveBrush(State& s, HGDIOBJ object);
GdiContext* LiveContext(State& s, HDC hdc);

// The glyphs for the UTF-16 text (surrogate pairs combined) in the font; the pointers stay
// valid until the next call for that font. The state's mutex must be held.
void LayoutGlyphs(FontObject& font, const WCHAR* text, size_t count,
                  std::vector<const GlyphImage*>& out);

}  // namespace gdi::detail
