// Device contexts, DIB sections, stock brushes and drawing of the GDI stand-in. Fonts and
// their FreeType side are in gdi_font.cpp.
//
// Every handle is checked against the set of live objects, so none, deleted or foreign
// handles fail instead of crashing. Deleting an object that is still selected into a context
// deselects it there. Drawing is clipped to the selected bitmap.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <new>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace gdi::detail {

namespace {

constexpr long long kMaxBitmapPixels = 1LL << 26;  // 256 MiB of pixels at most

// The stock brushes, made once and never destroyed.
BrushObject* MakeStockBrush(COLORREF colour) {
  // The stock flag makes DeleteObject refuse the brush.
  auto* b = new BrushObject(colour);
  b->stock = true;
  return b;
}

BrushObject* StockBrush(int which) {
  // Built on the first call and kept for the program's life. A brush's position in the array is
  // its stock index, WHITE_BRUSH through BLACK_BRUSH.
  static BrushObject* const brushes[] = {
      MakeStockBrush(RGB(255, 255, 255)),  // WHITE_BRUSH
      MakeStockBrush(RGB(192, 192, 192)),  // LTGRAY_BRUSH
      MakeStockBrush(RGB(128, 128, 128)),  // GRAY_BRUSH
      MakeStockBrush(RGB(64, 64, 64)),     // DKGRAY_BRUSH
      MakeStockBrush(RGB(0, 0, 0)),        // BLACK_BRUSH
  };
  if (which < 0 || which >= static_cast<int>(std::size(brushes))) return nullptr;
  return brushes[which];
}

// Stock brushes are never entered in the live set, so they are matched by address against each of
// the five.
bool IsStockBrush(const GdiObject* object) {
  for (int i = 0; i <= BLACK_BRUSH; ++i) {
    if (StockBrush(i) == object) return true;
  }
  return false;
}

// COLORREF (0x00BBGGRR) to a DIB pixel (0x00RRGGBB: bytes B, G, R, reserved).
uint32_t DibPixel(COLORREF c) {
  // Red and blue trade places, so RGB(255, 0, 0), which is 0x0000FF, becomes 0xFF0000.
  const uint32_t r = c & 0xFF;
  const uint32_t g = (c >> 8) & 0xFF;
  const uint32_t b = (c >> 16) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

// Mixes the three colour bytes by coverage a out of 255, with rounding, and the top byte of the
// result is 0. For under 0, over 255 and a = 128 a channel gives (32640 + 127) / 255 = 128.
uint32_t Blend(uint32_t under, uint32_t over, unsigned a) {
  if (a == 0) return under;
  if (a >= 255) return over & 0xFFFFFF;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned u = (under >> shift) & 0xFF;
    const unsigned o = (over >> shift) & 0xFF;
    out |= ((u * (255 - a) + o * a + 127) / 255) << shift;
  }
  return out;
}

// Fills [left, right) x [top, bottom) of the bitmap, clipped; coordinates may be anything.
void Fill(BitmapObject& bm, long long left, long long top, long long right, long long bottom,
          uint32_t pixel) {
  // Bounds are long long, so sums such as left + cx cannot overflow int. An empty or inverted
  // rectangle draws nothing after clipping.
  left = std::max(left, 0LL);
  top = std::max(top, 0LL);
  right = std::min<long long>(right, bm.width);
  bottom = std::min<long long>(bottom, bm.height);
  for (long long y = top; y < bottom; ++y) {
    for (long long x = left; x < right; ++x) bm.At(static_cast<int>(x), static_cast<int>(y)) = pixel;
  }
}

}  // namespace

State& GetState() {
  // Allocated once and never deleted, so the state stays usable while static objects are destroyed
  // at exit.
  static State* state = new State;
  return *state;
}

FontObject* LiveFont(State& s, HGDIOBJ object) {
  // The set lookup comes before kind is read, so a deleted handle is never dereferenced.
  if (!object || !s.objects.count(object) || object->kind != GdiKind::kFont) return nullptr;
  return static_cast<FontObject*>(object);
}

BitmapObject* LiveBitmap(State& s, HGDIOBJ object) {
  if (!object || !s.objects.count(object) || object->kind != GdiKind::kBitmap) return nullptr;
  return static_cast<BitmapObject*>(object);
}

BrushObject* LiveBrush(State& s, HGDIOBJ object) {
  if (!object) return nullptr;
  // Stock brushes are checked first because they are not in the live set.
  if (IsStockBrush(object)) return static_cast<BrushObject*>(object);
  if (!s.objects.count(object) || object->kind != GdiKind::kBrush) return nullptr;
  return static_cast<BrushObject*>(object);
}

GdiContext* LiveContext(State& s, HDC hdc) {
  if (!hdc || !s.contexts.count(hdc)) return nullptr;
  return hdc;
}

}  // namespace gdi::detail

using namespace gdi::detail;

HDC CreateCompatibleDC(HDC) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto* dc = new GdiContext;
  s.contexts.insert(dc);
  return dc;
}

BOOL DeleteDC(HDC hdc) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Checking liveness first makes a second DeleteDC of the same handle return FALSE instead of
  // deleting twice.
  if (!LiveContext(s, hdc)) return FALSE;
  s.contexts.erase(hdc);
  delete hdc;
  return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
  // Cleared first, so every failure leaves the caller's pointer null.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == INT32_MIN) {
    return nullptr;
  }
  const long long width = h.biWidth;
  // A negative height marks a top-down bitmap; the stored height is its magnitude.
  const long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  if (width * height > kMaxBitmapPixels) return nullptr;
  // If the object or its pixels cannot be allocated, the call returns null instead of throwing.
  auto* bm = new (std::nothrow) BitmapObject;
  if (!bm) return nullptr;
  try {
    bm->pixels.assign(static_cast<size_t>(width * height), 0u);
  } catch (const std::bad_alloc&) {
    delete bm;
    return nullptr;
  }
  bm->width = static_cast<int>(width);
  bm->height = static_cast<int>(height);
  bm->topDown = h.biHeight < 0;
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.objects.insert(bm);
  if (bits) *bits = bm->pixels.data();
  return bm;
}

// Only fonts and bitmaps can be selected. Any other handle, brushes included, returns null and
// changes nothing. Success returns the previous selection, which may be null.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  GdiContext* dc = LiveContext(s, hdc);
  if (!dc) return nullptr;
  if (FontObject* font = LiveFont(s, object)) {
    HGDIOBJ before = dc->font;
    dc->font = font;
    return before;
  }
  if (BitmapObject* bm = LiveBitmap(s, object)) {
    HGDIOBJ before = dc->bitmap;
    dc->bitmap = bm;
    return before;
  }
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!object || IsStockBrush(object) || !s.objects.count(object) || object->stock) return FALSE;
  // Clears the object from every context that holds it, so no context keeps a pointer to freed
  // memory.
  for (GdiContext* dc : s.contexts) {
    if (dc->font == object) dc->font = nullptr;
    if (dc->bitmap == object) dc->bitmap = nullptr;
  }
  s.objects.erase(object);
  delete object;
  return TRUE;
}

HGDIOBJ GetStockObject(int which) {
  // Only indices 0 to 4, the brushes StockBrush holds, are answered.
  if (which != WHITE_BRUSH && which != BLACK_BRUSH && (which < 1 || which > 3)) return nullptr;
  return StockBrush(which);
}

namespace {

// Replaces one setting of a live context and answers the one before; failure for a context
// that is not live.
template <typename T>
T ExchangeContextSetting(HDC hdc, T GdiContext::*setting, T value, T failure) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  GdiContext* dc = LiveContext(s, hdc);
  if (!dc) return failure;
  const T before = dc->*setting;
  dc->*setting = value;
  return before;
}

}  // namespace

int SetMapMode(HDC hdc, int mode) {
  // Only MM_TEXT (one logical unit per pixel, y down) is drawn; others are remembered only.
  if (mode < 1 || mode > 8) return 0;
  return ExchangeContextSetting(hdc, &GdiContext::mapMode, mode, 0);
}

DWORD SetMapperFlags(HDC hdc, DWORD flags) {
  return ExchangeContextSetting(hdc, &GdiContext::mapperFlags, flags, GDI_ERROR);
}

UINT SetTextAlign(HDC hdc, UINT align) {
  return ExchangeContextSetting(hdc, &GdiContext::textAlign, align, GDI_ERROR);
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  // Only the low three bytes are kept, so the stored colour is always 0x00BBGGRR.
  return ExchangeContextSetting(hdc, &GdiContext::textColour, colour & 0xFFFFFF, CLR_INVALID);
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
  return ExchangeContextSetting(hdc, &GdiContext::bkColour, colour & 0xFFFFFF, CLR_INVALID);
}

// The brush may be a stock brush. Without a selected bitmap nothing is drawn and 0 is returned.
// Right and bottom edges are excluded.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  GdiContext* dc = LiveContext(s, hdc);
  BrushObject* b = LiveBrush(s, brush);
  if (!dc || !b || !dc->bitmap) return 0;
  Fill(*dc->bitmap, rect->left, rect->top, rect->right, rect->bottom, DibPixel(b->colour));
  return 1;
}

// Text alignment: TA_LEFT | TA_TOP is what the engine uses; TA_RIGHT, TA_CENTER, TA_BOTTOM
// and TA_BASELINE move the reference point as GDI does, TA_UPDATECP is ignored.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text,
                 UINT count, const INT* spacing) {
  // Per-character spacing is not supported, so it fails the call.
  if (spacing || (count > 0 && !text)) return FALSE;
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  GdiContext* dc = LiveContext(s, hdc);
  if (!dc || !dc->font) return FALSE;
  FontObject& font = *dc->font;
  std::vector<const GlyphImage*> glyphs;
  LayoutGlyphs(font, text, count, glyphs);
  long long cx = 0;
  for (const GlyphImage* g : glyphs) cx += g->advance;

  long long left = x;
  long long top = y;
  constexpr UINT kRight = 2, kCenter = 6, kBottom = 8, kBaseline = 24;
  // TA_CENTER's bits include TA_RIGHT's, so the full mask is tested first; otherwise centred text
  // would land right-aligned. TA_BASELINE and TA_BOTTOM work the same way below. With cx = 40,
  // TA_CENTER moves left by 20.
  if ((dc->textAlign & kCenter) == kCenter) {
    left -= cx / 2;
  } else if (dc->textAlign & kRight) {
    left -= cx;
  }
  if ((dc->textAlign & kBaseline) == kBaseline) {
    top -= font.ascent;
  } else if (dc->textAlign & kBottom) {
    top -= font.cell;
  }

  BitmapObject* bm = dc->bitmap;
  // Layout still runs and the call succeeds when no bitmap is selected.
  if (!bm) return TRUE;  // nothing to draw into
  // Without a rectangle, the background fills the text's own box: the string's width, one cell
  // high.
  if (options & ETO_OPAQUE) {
    const uint32_t bk = DibPixel(dc->bkColour);
    if (rect) {
      Fill(*bm, rect->left, rect->top, rect->right, rect->bottom, bk);
    } else {
      Fill(*bm, left, top, left + cx, top + font.cell, bk);
    }
  }
  const uint32_t ink = DibPixel(dc->textColour);
  // Each glyph's top offset is measured upward from this baseline.
  const long long baseline = top + font.ascent;
  long long pen = left;
  for (const GlyphImage* g : glyphs) {
    const long long gx = pen + g->left;
    const long long gy = baseline - g->top;
    pen += g->advance;
    // The clip ranges keep only the glyph columns and rows that land inside the bitmap, so a glyph
    // at gx = −3 skips its first three columns.
    const long long c0 = std::max(0LL, -gx);
    const long long c1 = std::min<long long>(g->width, bm->width - gx);
    const long long r0 = std::max(0LL, -gy);
    const long long r1 = std::min<long long>(g->rows, bm->height - gy);
    for (long long r = r0; r < r1; ++r) {
      const uint8_t* cov = g->coverage.data() + r * g->width;
      for (long long c = c0; c < c1; ++c) {
        // Zero coverage leaves the pixel, top byte included, untouched.
        if (cov[c] == 0) continue;
        uint32_t& p = bm->At(static_cast<int>(gx + c), static_cast<int>(gy + r));
        p = Blend(p & 0xFFFFFF, ink, cov[c]);
      }
    }
  }
  return TRUE;
}
