// Font registration and glyph rasterising in the shape the engine calls them: memory device
// contexts with a 32-bit DIB section selected, fonts made by face name, text drawn into the
// bitmap. Faces come from registered font files; a face name nobody registered maps to a
// shipped default face, so every face name gives a font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

// Display text is UTF-16 here as it is everywhere in the engine.
using WCHAR = char16_t;
using USHORT = uint16_t;
using COLORREF = DWORD;

struct GdiObject;  // font, bitmap or brush
struct GdiContext;
using HGDIOBJ = GdiObject*;
using HFONT = GdiObject*;
using HBITMAP = GdiObject*;
using HBRUSH = GdiObject*;
using HDC = GdiContext*;
using HANDLE = void*;

struct SIZE {
  LONG cx;
  LONG cy;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows run top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct WCRANGE {
  WCHAR wcLow;
  USHORT cGlyphs;
};

// Variable length: cRanges entries follow in place of ranges[1].
struct GLYPHSET {
  DWORD cbThis;
  DWORD flAccel;
  DWORD cGlyphsSupported;
  DWORD cRanges;
  WCRANGE ranges[1];
};

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr int MM_TEXT = 1;
constexpr int BLACK_BRUSH = 4;
constexpr int WHITE_BRUSH = 0;
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr DWORD ASPECT_FILTERING = 0x0001;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD CLEARTYPE_QUALITY = 5;
constexpr DWORD VARIABLE_PITCH = 2;
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}

// Makes the faces of a font file (.ttf, .otf) known by their family names. Returns the
// number of faces added, 0 when the file is not a font.
int AddFontResourceA(const char* fileName);
// Forgets the faces the file added; FALSE when it was never added.
BOOL RemoveFontResourceA(const char* fileName);

// A memory context; the argument is ignored (there is no screen to be compatible with).
HDC CreateCompatibleDC(HDC hdc);
// Deletes the context; the objects selected into it are not deleted.
BOOL DeleteDC(HDC hdc);
// Only 32-bit BI_RGB bitmaps; *bits receives the zero-filled pixels, stride width times 4.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits,
                         HANDLE section, DWORD offset);
// Fonts made by face name. A height above 0 is the cell height (ascent plus descent) in
// pixels, below 0 the character height; 0 takes a default. A width of 0 keeps the face's
// own proportions, else it is the average character width. Weights from 600 draw bold.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  const char* face);
// Selects a font or a bitmap (brushes are only used by FillRect) and returns the object of
// that kind selected before, none the first time; none for an object the call cannot take.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Deletes a font, bitmap or brush that is not a stock object; FALSE for none or a stock one.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);

int SetMapMode(HDC hdc, int mode);
DWORD SetMapperFlags(HDC hdc, DWORD flags);
UINT SetTextAlign(HDC hdc, UINT align);
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF SetBkColor(HDC hdc, COLORREF colour);

// With info none, the size in bytes the selected font's record needs; else fills the record
// (which must hold that many bytes) and returns the size. 0 without a selected font.
DWORD GetFontUnicodeRanges(HDC hdc, GLYPHSET* info);
// Size of the text in the selected font: the sum of the advances and the cell height.
BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int count, SIZE* size);
// Fills the rectangle (right and bottom exclusive) of the selected bitmap with the brush's
// colour, clipped to the bitmap.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// Draws the text with its cell's top-left at (x, y) in the text colour, anti-aliased over
// the bitmap; with ETO_OPAQUE the text's cell is first filled with the background colour.
// Clipped to the bitmap. The spacing array is not supported and must be none.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text,
                 UINT count, const INT* spacing);

namespace gdi {

// The file a face name resolves to (registered families first, then the shipped faces the
// well-known names map to, then the default face); empty when no font file can be found.
std::string ResolveFaceFile(const std::string& face, int weight);
// The files registered and not yet removed, once per registration, oldest first.
std::vector<std::string> RegisteredFontFiles();

}  // namespace gdi
