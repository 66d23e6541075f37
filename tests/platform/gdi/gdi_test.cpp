/*
 * Tests a GDI-style layer: font file registration and gdi::ResolveFaceFile, which maps a family
 * name and weight to a font file; handle lifetimes and argument checks; rectangle fills; and text
 * drawn into 32-bit DIB sections. The DejaVu files under kDejaVu must be installed, and CopyFont
 * puts copies in a temporary directory so a registered path can be told apart from the shipped
 * one. Canvas owns a memory context with a DIB selected and reads its memory directly as
 * 0x00RRGGBB words. Registrations are process-wide, so each test that registers a file removes it
 * before it ends.
 */
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// The trailing slash lets file names be appended directly.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// With default options std::filesystem::copy_file throws if the target already exists, so each
// name is used once per TempDir.
std::string CopyFont(const TempDir& dir, const std::string& shipped, const std::string& name) {
  const std::string to = dir.File(name);
  std::filesystem::copy_file(kDejaVu + shipped, to);
  return to;
}

// Arguments run height, width, escapement, orientation, weight, italic, underline, strike-out;
// width 0 leaves the glyph width to the face.
HFONT MakeFont(int height, const char* face, int weight = FW_NORMAL, int width = 0) {
  return CreateFontA(height, width, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH,
                     face);
}

// Value-initialised, so any field not set here is 0; a negative height asks for a top-down bitmap.
BITMAPINFO Info(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// A memory context with a top-down (or bottom-up) DIB selected, white text on black.
class Canvas {
 public:
  Canvas(int width, int height, bool topDown = true) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    // Negating the height makes memory row 0 the picture's top row; with topDown false, memory row
    // 0 is the bottom row.
    const BITMAPINFO info = Info(width, topDown ? -height : height);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    SelectObject(dc_, bitmap_);
    // White text on black keeps blue, green and red equal to the coverage; top-left alignment puts
    // the cell's corner at the point passed to Draw.
    SetTextColor(dc_, RGB(255, 255, 255));
    SetBkColor(dc_, RGB(0, 0, 0));
    SetTextAlign(dc_, TA_LEFT | TA_TOP);
  }
  ~Canvas() {
    // The context goes first, then the bitmap and the last font, which Canvas owns.
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    if (font_) DeleteObject(font_);
  }
  // A copy would delete the same handles twice.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Canvas takes ownership of `font`: the previous one is deleted after nullptr is passed to
  // SelectObject, and the new one is selected.
  void UseFont(HFONT font) {
    if (font_) {
      SelectObject(dc_, nullptr);
      DeleteObject(font_);
    }
    font_ = font;
    SelectObject(dc_, font);
  }
  // Memory row r, column c.
  uint32_t Mem(int c, int r) const { return bits_[static_cast<size_t>(r) * width_ + c]; }
  uint32_t& MemRef(int c, int r) { return bits_[static_cast<size_t>(r) * width_ + c]; }
  // width * height * 4 bytes, one 32-bit word per pixel; the size_t cast keeps the product out of
  // int.
  void Clear() { std::memset(bits_, 0, static_cast<size_t>(width_) * height_ * 4); }
  SIZE Extent(const std::u16string& text) {
    // Starting at -1 leaves a failed call visible in the returned size as well as through
    // EXPECT_TRUE.
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size));
    return size;
  }
  // ETO_OPAQUE by default fills the cell with the background colour; no clip rectangle and no
  // spacing array are passed.
  BOOL Draw(int x, int y, const std::u16string& text, UINT options = ETO_OPAQUE) {
    return ExtTextOutW(dc_, x, y, options, nullptr, text.data(),
                       static_cast<UINT>(text.size()), nullptr);
  }
  long long InkSum() const {
    long long sum = 0;
    // Only the blue byte is summed; for white text it equals the coverage, so the sum measures how
    // much ink was drawn.
    for (int i = 0; i < width_ * height_; ++i) sum += bits_[i] & 0xFF;
    return sum;
  }

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  uint32_t* bits() const { return bits_; }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HFONT font_ = nullptr;
  uint32_t* bits_ = nullptr;
};

// --- Registry and face resolution -------------------------------------------------------

TEST(GdiRegistry, RegisteredFileResolvesItsFamilyUntilRemoved) {
  TempDir dir;
  const std::string file = CopyFont(dir, "DejaVuSerif.ttf", "house_face.ttf");
  // Before registration the family resolves to the shipped file.
  EXPECT_EQ(gdi::ResolveFaceFile("DejaVu Serif", FW_NORMAL), kDejaVu + "DejaVuSerif.ttf");
  ASSERT_EQ(1, AddFontResourceA(file.c_str()));
  EXPECT_EQ(file, gdi::ResolveFaceFile("DejaVu Serif", FW_NORMAL));
  // Family names match case-insensitively.
  EXPECT_EQ(file, gdi::ResolveFaceFile("dejavu SERIF", FW_NORMAL));
  // Only a regular style is registered: bold asks still take it (emboldened).
  EXPECT_EQ(file, gdi::ResolveFaceFile("DejaVu Serif", FW_BOLD));
  EXPECT_TRUE(RemoveFontResourceA(file.c_str()));
  EXPECT_EQ(kDejaVu + "DejaVuSerif.ttf", gdi::ResolveFaceFile("DejaVu Serif", FW_NORMAL));
  // A second removal finds nothing registered and fails.
  EXPECT_FALSE(RemoveFontResourceA(file.c_str()));
}

TEST(GdiRegistry, BoldStyleIsPreferredForHeavyWeights) {
  TempDir dir;
  const std::string regular = CopyFont(dir, "DejaVuSansMono.ttf", "a.ttf");
  const std::string bold = CopyFont(dir, "DejaVuSansMono-Bold.ttf", "b.ttf");
  // Bold is added first so the choice cannot come from registration order.
  ASSERT_EQ(1, AddFontResourceA(bold.c_str()));
  ASSERT_EQ(1, AddFontResourceA(regular.c_str()));
  EXPECT_EQ(regular, gdi::ResolveFaceFile("DejaVu Sans Mono", FW_NORMAL));
  // The cut-off is 600: weight 599 still takes the regular file.
  EXPECT_EQ(regular, gdi::ResolveFaceFile("DejaVu Sans Mono", 599));
  EXPECT_EQ(bold, gdi::ResolveFaceFile("DejaVu Sans Mono", 600));
  EXPECT_EQ(bold, gdi::ResolveFaceFile("DejaVu Sans Mono", FW_BOLD));
  EXPECT_TRUE(RemoveFontResourceA(bold.c_str()));
  // With only the regular file registered, bold asks take it rather than the shipped bold file.
  EXPECT_EQ(regular, gdi::ResolveFaceFile("DejaVu Sans Mono", FW_BOLD));
  EXPECT_TRUE(RemoveFontResourceA(regular.c_str()));
  EXPECT_EQ(kDejaVu + "DejaVuSansMono-Bold.ttf",
            gdi::ResolveFaceFile("DejaVu Sans Mono", FW_BOLD));
}

TEST(GdiRegistry, AddingTwiceNeedsTwoRemovals) {
  TempDir dir;
  const std::string file = CopyFont(dir, "DejaVuSans.ttf", "twice.ttf");
  // Each add of the same file returns 1, and one removal leaves it registered.
  ASSERT_EQ(1, AddFontResourceA(file.c_str()));
  ASSERT_EQ(1, AddFontResourceA(file.c_str()));
  EXPECT_TRUE(RemoveFontResourceA(file.c_str()));
  EXPECT_EQ(file, gdi::ResolveFaceFile("DejaVu Sans", FW_NORMAL));
  EXPECT_TRUE(RemoveFontResourceA(file.c_str()));
  EXPECT_EQ(kDejaVu + "DejaVuSans.ttf", gdi::ResolveFaceFile("DejaVu Sans", FW_NORMAL));
}

TEST(GdiRegistry, NonFontsAndBadArgumentsAddNothing) {
  TempDir dir;
  const std::string text = dir.Write("notes.ttf", "this is not a font at all");
  // A file with a font extension but no font data, a missing file, a directory, an empty path and
  // null all add nothing and return 0.
  EXPECT_EQ(0, AddFontResourceA(text.c_str()));
  EXPECT_EQ(0, AddFontResourceA(dir.File("missing.ttf").c_str()));
  EXPECT_EQ(0, AddFontResourceA(dir.path().c_str()));
  EXPECT_EQ(0, AddFontResourceA(""));
  EXPECT_EQ(0, AddFontResourceA(nullptr));
  EXPECT_FALSE(RemoveFontResourceA(text.c_str()));
  EXPECT_FALSE(RemoveFontResourceA(nullptr));
  EXPECT_FALSE(RemoveFontResourceA(""));
}

TEST(GdiRegistry, WellKnownNamesMapToShippedFaces) {
  struct Case {
    const char* face;
    int weight;
    const char* file;
  };
  // Names from other families map onto the DejaVu serif, mono and sans files; unknown and empty
  // names fall back to DejaVu Sans, and weight 600 or more picks bold while 500 stays regular.
  const Case cases[] = {
      {"Times New Roman", FW_NORMAL, "DejaVuSerif.ttf"},
      {"georgia", FW_NORMAL, "DejaVuSerif.ttf"},
      {"Book Antiqua", FW_BOLD, "DejaVuSerif-Bold.ttf"},
      {"Courier New", FW_NORMAL, "DejaVuSansMono.ttf"},
      {"Lucida Console", FW_NORMAL, "DejaVuSansMono.ttf"},
      {"consolas", 600, "DejaVuSansMono-Bold.ttf"},
      {"verdana", FW_NORMAL, "DejaVuSans.ttf"},
      {"Verdana", 500, "DejaVuSans.ttf"},
      {"Arial", FW_BOLD, "DejaVuSans-Bold.ttf"},
      {"Tahoma", FW_NORMAL, "DejaVuSans.ttf"},
      {"No Such Face At All", FW_NORMAL, "DejaVuSans.ttf"},
      {"No Such Face At All", FW_BOLD, "DejaVuSans-Bold.ttf"},
      {"", FW_NORMAL, "DejaVuSans.ttf"},
  };
  for (const Case& c : cases) {
    // Face and weight are streamed so a failure names its case.
    EXPECT_EQ(kDejaVu + c.file, gdi::ResolveFaceFile(c.face, c.weight))
        << c.face << " " << c.weight;
  }
}

// --- Objects and contexts ---------------------------------------------------------------

TEST(GdiObjects, NullAndStaleHandlesFail) {
  // Each call given a null handle reports its own failure value rather than crashing.
  EXPECT_FALSE(DeleteDC(nullptr));
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_EQ(nullptr, SelectObject(nullptr, nullptr));
  EXPECT_EQ(0, SetMapMode(nullptr, MM_TEXT));
  EXPECT_EQ(CLR_INVALID, SetTextColor(nullptr, 0));
  EXPECT_EQ(CLR_INVALID, SetBkColor(nullptr, 0));
  EXPECT_EQ(GDI_ERROR, SetTextAlign(nullptr, 0));
  EXPECT_EQ(0u, GetFontUnicodeRanges(nullptr, nullptr));
  SIZE size{};
  const WCHAR a[] = u"A";
  EXPECT_FALSE(GetTextExtentPoint32W(nullptr, a, 1, &size));
  RECT r{0, 0, 1, 1};
  EXPECT_EQ(0, FillRect(nullptr, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_FALSE(ExtTextOutW(nullptr, 0, 0, ETO_OPAQUE, nullptr, a, 1, nullptr));
  EXPECT_EQ(nullptr, CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0));

  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(nullptr, dc);
  EXPECT_TRUE(DeleteDC(dc));
  // The handle stays invalid after deletion: a second DeleteDC and SetTextColor both fail.
  EXPECT_FALSE(DeleteDC(dc));  // already gone
  EXPECT_EQ(CLR_INVALID, SetTextColor(dc, 0));

  HFONT font = MakeFont(12, "Arial");
  ASSERT_NE(nullptr, font);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font));
  // Stock objects cannot be deleted, and 999 is not a stock index.
  EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(nullptr, GetStockObject(999));

  // Extreme sizes are clamped, not refused.
  for (HFONT extreme : {MakeFont(INT_MIN, "Arial"), MakeFont(INT_MAX, nullptr, 9999, INT_MAX),
                        MakeFont(1, "Arial", -5, -7), MakeFont(-1, "Courier New", 0, 1)}) {
    ASSERT_NE(nullptr, extreme);
    EXPECT_TRUE(DeleteObject(extreme));
  }
}

TEST(GdiObjects, DibSectionArguments) {
  // bits starts non-null so the first check proves a failed call writes nullptr to it.
  void* bits = reinterpret_cast<void*>(1);
  BITMAPINFO info = Info(4, -4);
  // A 24-bit request is refused.
  info.bmiHeader.biBitCount = 24;
  EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  EXPECT_EQ(nullptr, bits);
  // Zero width, zero height, BI_BITFIELDS and a 2^20 by 2^20 bitmap (2^40 pixels) are each
  // refused.
  info = Info(0, -4);
  EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  info = Info(4, 0);
  EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  info = Info(4, -4);
  info.bmiHeader.biCompression = 3;  // BI_BITFIELDS
  EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  info = Info(1 << 20, -(1 << 20));
  EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));

  info = Info(3, -5);
  HBITMAP bm = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(nullptr, bm);
  ASSERT_NE(nullptr, bits);
  const auto* px = static_cast<const uint32_t*>(bits);
  // A 3 x 5 section is 15 pixels, all zero on creation.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(0u, px[i]);
  EXPECT_TRUE(DeleteObject(bm));
}

TEST(GdiObjects, SelectReturnsThePreviousObjectOfItsKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  const BITMAPINFO info = Info(4, -4);
  HBITMAP a = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  HBITMAP b = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  HFONT f = MakeFont(10, "Verdana");
  HFONT g = MakeFont(12, "Times New Roman");
  ASSERT_TRUE(a && b && f && g);
  // Bitmaps and fonts are tracked separately: the first of each kind returns nullptr because
  // nothing of that kind was selected.
  EXPECT_EQ(nullptr, SelectObject(dc, a));
  EXPECT_EQ(nullptr, SelectObject(dc, f));
  EXPECT_EQ(a, SelectObject(dc, b));
  EXPECT_EQ(f, SelectObject(dc, g));
  EXPECT_EQ(g, SelectObject(dc, f));
  // Brushes are not stored, so selecting one returns nullptr and the font slot keeps f.
  EXPECT_EQ(nullptr, SelectObject(dc, GetStockObject(BLACK_BRUSH)));  // brushes not taken
  // Reselecting the current font returns that same font.
  EXPECT_EQ(f, SelectObject(dc, f));

  // A font deleted while selected is no longer the context's font.
  EXPECT_TRUE(DeleteObject(f));
  EXPECT_EQ(0u, GetFontUnicodeRanges(dc, nullptr));
  EXPECT_EQ(nullptr, SelectObject(dc, g));

  // Each setter returns the previous value, which shows the defaults: MM_TEXT, mapper flags 0,
  // black text, white background and TA_LEFT | TA_TOP.
  EXPECT_EQ(MM_TEXT, SetMapMode(dc, MM_TEXT));
  EXPECT_EQ(0u, SetMapperFlags(dc, ASPECT_FILTERING));
  EXPECT_EQ(ASPECT_FILTERING, SetMapperFlags(dc, 0));
  EXPECT_EQ(RGB(0, 0, 0), SetTextColor(dc, RGB(1, 2, 3)));
  EXPECT_EQ(RGB(1, 2, 3), SetTextColor(dc, RGB(4, 5, 6)));
  EXPECT_EQ(RGB(255, 255, 255), SetBkColor(dc, RGB(7, 8, 9)));
  EXPECT_EQ(RGB(7, 8, 9), SetBkColor(dc, 0));
  EXPECT_EQ(TA_LEFT | TA_TOP, SetTextAlign(dc, TA_LEFT | TA_TOP));

  // The context is deleted with b and g still selected; both remain valid handles afterwards.
  EXPECT_TRUE(DeleteDC(dc));
  // Objects selected into a deleted context survive it.
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_TRUE(DeleteObject(g));
}

// --- Filling ----------------------------------------------------------------------------

TEST(GdiFill, ClipsAndExcludesRightAndBottom) {
  Canvas canvas(4, 4);
  const auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RECT r{-5, -5, 2, 3};
  // The fill clips to the bitmap and excludes the right and bottom edges: {-5, -5, 2, 3} paints
  // columns 0 to 1 and rows 0 to 2.
  EXPECT_NE(0, FillRect(canvas.dc(), &r, white));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(x < 2 && y < 3 ? 0xFFFFFFu : 0u, canvas.Mem(x, y)) << x << "," << y;
    }
  }
  r = RECT{3, 3, 100, 100};
  // Only pixel (3, 3) lies inside both the rectangle and the 4 x 4 bitmap.
  EXPECT_NE(0, FillRect(canvas.dc(), &r, white));
  EXPECT_EQ(0xFFFFFFu, canvas.Mem(3, 3));
  EXPECT_EQ(0u, canvas.Mem(2, 3));
  r = RECT{-100, -100, 100, 100};
  EXPECT_NE(0, FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(0, canvas.InkSum());
  // Extreme corners must clip without failing; right minus left alone would not fit in an int.
  r = RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_NE(0, FillRect(canvas.dc(), &r, white));
  // An inverted rectangle is empty: the call succeeds and (2, 2) stays white from the previous
  // fill.
  r = RECT{3, 3, 1, 1};  // empty
  EXPECT_NE(0, FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(0xFFFFFFu, canvas.Mem(2, 2));
  // A null rectangle, a null brush or a bitmap passed as the brush return 0.
  EXPECT_EQ(0, FillRect(canvas.dc(), nullptr, white));
  EXPECT_EQ(0, FillRect(canvas.dc(), &r, nullptr));
  EXPECT_EQ(0, FillRect(canvas.dc(), &r, canvas.bitmap()));  // not a brush
}

TEST(GdiFill, BottomUpBitmapKeepsRowZeroAtTheBottom) {
  Canvas canvas(3, 4, /*topDown=*/false);
  // In a bottom-up bitmap the picture's row 0 is memory row 3, the last one.
  RECT r{0, 0, 3, 1};  // the picture's top row
  EXPECT_NE(0, FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(0xFFFFFFu, canvas.Mem(x, 3));
    EXPECT_EQ(0u, canvas.Mem(x, 0));
  }
}

// --- Fonts ------------------------------------------------------------------------------

TEST(GdiText, GlyphCoverageStaysInsideItsCell) {
  Canvas canvas(32, 32);
  // Tahoma resolves to DejaVu Sans; a positive height of 20 gives a cell exactly 20 pixels tall.
  canvas.UseFont(MakeFont(20, "Tahoma"));
  const SIZE cell = canvas.Extent(u"A");
  ASSERT_GT(cell.cx, 0);
  ASSERT_LT(cell.cx, 32);
  EXPECT_EQ(20, cell.cy);
  ASSERT_TRUE(canvas.Draw(0, 0, u"A"));
  int inside = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const uint32_t p = canvas.Mem(x, y);
      // White on black: blue, green and red carry the same coverage; reserved stays 0.
      EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
      EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
      EXPECT_EQ(0u, p >> 24);
      // Strong coverage (0x80 or more) is counted inside the cell; every pixel outside it must be
      // untouched.
      if (x < cell.cx && y < cell.cy) {
        if ((p & 0xFF) >= 0x80) ++inside;
      } else {
        EXPECT_EQ(0u, p) << x << "," << y;
      }
    }
  }
  // More than ten strongly covered pixels shows the glyph really drew.
  EXPECT_GT(inside, 10);
}

TEST(GdiText, ColoursAreWrittenAsDibPixels) {
  Canvas canvas(40, 40);
  canvas.UseFont(MakeFont(20, "Verdana"));
  SetTextColor(canvas.dc(), RGB(255, 0, 0));
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  const SIZE cell = canvas.Extent(u"\u2588 ");  // full block, space
  ASSERT_TRUE(canvas.Draw(0, 0, u"\u2588 "));
  bool fullInk = false;
  for (int y = 0; y < cell.cy; ++y) {
    for (int x = 0; x < cell.cx; ++x) {
      const uint32_t p = canvas.Mem(x, y);
      // DIB words keep red in bits 16 to 23 and blue in the low byte, so 0x00FF0000 is full red
      // ink.
      if (p == 0x00FF0000u) fullInk = true;
      // Red plus blue is always the full channel: a blend of the two colours.
      EXPECT_NEAR(255, static_cast<int>((p >> 16) & 0xFF) + static_cast<int>(p & 0xFF), 1);
      EXPECT_EQ(0u, (p >> 8) & 0xFF);
    }
  }
  EXPECT_TRUE(fullInk);
  // The cell's last column lies in the space glyph and holds the blue background; column cell.cx
  // lies outside the drawn cell and stays 0.
  EXPECT_EQ(0x000000FFu, canvas.Mem(cell.cx - 1, 0));  // inside the space: background
  EXPECT_EQ(0u, canvas.Mem(cell.cx, 0));
  // (The block may reach a pixel below the cell, as in GDI, which does not clip to it.)
  EXPECT_EQ(0u, canvas.Mem(0, cell.cy + 3));
}

TEST(GdiText, WithoutOpaqueTheBackgroundIsKept) {
  Canvas canvas(40, 40);
  canvas.UseFont(MakeFont(20, "Verdana"));
  canvas.MemRef(0, 0) = 0x00123456u;
  // With options 0 a space draws neither ink nor background, so the seeded pixel survives;
  // ETO_OPAQUE then fills it with the default black background.
  ASSERT_TRUE(canvas.Draw(0, 0, u" ", 0));
  EXPECT_EQ(0x00123456u, canvas.Mem(0, 0));
  ASSERT_TRUE(canvas.Draw(0, 0, u" ", ETO_OPAQUE));
  EXPECT_EQ(0u, canvas.Mem(0, 0));
}

TEST(GdiText, ExtentsFollowTheGlyphsAndTheCellHeight) {
  // Extents do not depend on the bitmap size, so an 8 x 8 canvas serves every height.
  Canvas canvas(8, 8);
  for (int height : {10, 16, 20, 33, 64}) {
    canvas.UseFont(MakeFont(height, "Arial"));
    const SIZE ii = canvas.Extent(u"ii");
    const SIZE ww = canvas.Extent(u"WW");
    EXPECT_LT(ii.cx, ww.cx) << height;
    EXPECT_NEAR(height, ii.cy, 1) << height;
    EXPECT_EQ(ii.cy, ww.cy);
    // An empty string measures width 0 but still reports the cell height.
    const SIZE none = canvas.Extent(u"");
    EXPECT_EQ(0, none.cx);
    EXPECT_EQ(ii.cy, none.cy);
  }
  // A negative height is the character height: the cell is taller.
  canvas.UseFont(MakeFont(-20, "Arial"));
  // Negative 20 sets the character height, and the cell adds space above it, so it measures more
  // than 20.
  EXPECT_GT(canvas.Extent(u"A").cy, 20);
  // Height 0 takes a default.
  canvas.UseFont(MakeFont(0, "Arial"));
  EXPECT_GT(canvas.Extent(u"A").cy, 5);
  // A width widens the glyphs without changing the cell.
  canvas.UseFont(MakeFont(20, "Arial"));
  const SIZE normal = canvas.Extent(u"MMMM");
  canvas.UseFont(MakeFont(20, "Arial", FW_NORMAL, 30));
  const SIZE wide = canvas.Extent(u"MMMM");
  // A requested width of 30 makes MMMM more than half as wide again while the cell height stays
  // the same.
  EXPECT_GT(wide.cx, normal.cx * 3 / 2);
  EXPECT_EQ(normal.cy, wide.cy);
  SIZE size{};
  // A negative count, a null size and a null string each fail.
  EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc(), u"A", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc(), u"A", 1, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc(), nullptr, 1, &size));
}

TEST(GdiText, BoldDrawsMoreInk) {
  Canvas canvas(64, 32);
  canvas.UseFont(MakeFont(20, "Verdana"));
  canvas.Draw(0, 0, u"HH");
  const long long regular = canvas.InkSum();
  // InkSum covers the whole bitmap, so it is cleared between the two draws.
  canvas.Clear();
  canvas.UseFont(MakeFont(20, "Verdana", FW_BOLD));
  canvas.Draw(0, 0, u"HH");
  EXPECT_GT(canvas.InkSum(), regular * 6 / 5);
}

TEST(GdiText, RegisteredRegularFaceIsEmboldenedForBold) {
  TempDir dir;
  const std::string file = CopyFont(dir, "DejaVuSerif.ttf", "serif_only.ttf");
  ASSERT_EQ(1, AddFontResourceA(file.c_str()));
  {
    // The canvas lives in its own scope so its context and font are deleted before the file is
    // unregistered.
    Canvas canvas(64, 32);
    canvas.UseFont(MakeFont(20, "DejaVu Serif"));
    const SIZE regularSize = canvas.Extent(u"HH");
    canvas.Draw(0, 0, u"HH");
    const long long regular = canvas.InkSum();
    canvas.Clear();
    canvas.UseFont(MakeFont(20, "DejaVu Serif", FW_BOLD));
    // The emboldened regular face must measure at least as wide as the regular one and put down
    // over 20 % more ink.
    EXPECT_GE(canvas.Extent(u"HH").cx, regularSize.cx);
    canvas.Draw(0, 0, u"HH");
    EXPECT_GT(canvas.InkSum(), regular * 6 / 5);
  }
  EXPECT_TRUE(RemoveFontResourceA(file.c_str()));
}

TEST(GdiText, DrawingNeverLeavesTheBitmap) {
  // Run under AddressSanitizer: the pixels are one exact allocation.
  Canvas canvas(8, 6);
  canvas.UseFont(MakeFont(100, "Verdana", FW_BOLD));
  const std::u16string text = u"W\u2588gj\u00C9";
  // Spots far off every edge, and near INT_MAX where adding a glyph's width to x would exceed int,
  // must still draw with and without ETO_OPAQUE.
  const int spots[][2] = {{-30, -30}, {-60, 2},    {3, -80},        {5, 5},
                          {7, 5},     {8, 6},      {-1000, -1000},  {INT_MAX - 5, INT_MAX - 5},
                          {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {-3, 0}};
  for (const auto& s : spots) {
    EXPECT_TRUE(canvas.Draw(s[0], s[1], text)) << s[0] << "," << s[1];
    EXPECT_TRUE(canvas.Draw(s[0], s[1], text, 0));
  }
  canvas.Clear();
  // A 100-pixel block at (-20, -20) still reaches the bitmap, so clipping keeps the visible part.
  canvas.Draw(-20, -20, u"\u2588");
  EXPECT_GT(canvas.InkSum(), 0);
}

TEST(GdiText, BadTextArguments) {
  Canvas canvas(8, 8);
  // Drawing with no font selected fails.
  EXPECT_FALSE(canvas.Draw(0, 0, u"A"));  // no font selected
  canvas.UseFont(MakeFont(10, "Arial"));
  const INT spacing[] = {1};
  // A spacing array is refused, as is null text with a count of 1; null text with a count of 0
  // succeeds.
  EXPECT_FALSE(ExtTextOutW(canvas.dc(), 0, 0, ETO_OPAQUE, nullptr, u"A", 1, spacing));
  EXPECT_FALSE(ExtTextOutW(canvas.dc(), 0, 0, ETO_OPAQUE, nullptr, nullptr, 1, nullptr));
  EXPECT_TRUE(ExtTextOutW(canvas.dc(), 0, 0, ETO_OPAQUE, nullptr, nullptr, 0, nullptr));
  // Lone surrogates and characters the face lacks draw without failing.
  EXPECT_TRUE(canvas.Draw(0, 0, u"\xD800\xDC00\xDFFF\xD800\uE000"));
}

TEST(GdiText, CharactersTheFaceLacksDrawItsNotdef) {
  Canvas canvas(32, 32);
  canvas.UseFont(MakeFont(20, "Verdana"));
  // U+E000 lies outside the face's ranges (checked below), yet it has a width and draws ink.
  EXPECT_GT(canvas.Extent(u"\uE000").cx, 0);
  canvas.Draw(0, 0, u"\uE000");
  EXPECT_GT(canvas.InkSum(), 0);
}

TEST(GdiRanges, DejaVuSansRanges) {
  Canvas canvas(8, 8);
  EXPECT_EQ(0u, GetFontUnicodeRanges(canvas.dc(), nullptr));  // no font
  canvas.UseFont(MakeFont(20, "Verdana"));
  // Called with nullptr the function returns the size the full structure needs.
  const DWORD size = GetFontUnicodeRanges(canvas.dc(), nullptr);
  ASSERT_GE(size, sizeof(GLYPHSET));
  // Filling 64 extra bytes with 0xAB lets the test see any write past the reported size.
  std::vector<unsigned char> buffer(size + 64, 0xAB);
  auto* set = reinterpret_cast<GLYPHSET*>(buffer.data());
  set->cbThis = size;
  ASSERT_EQ(size, GetFontUnicodeRanges(canvas.dc(), set));
  EXPECT_EQ(size, set->cbThis);
  EXPECT_EQ(0u, set->flAccel);
  ASSERT_GT(set->cRanges, 10u);
  // The reported size must hold the header plus cRanges WCRANGE entries.
  EXPECT_GE(size, offsetof(GLYPHSET, ranges) + set->cRanges * sizeof(WCRANGE));
  for (size_t i = size; i < buffer.size(); ++i) ASSERT_EQ(0xAB, buffer[i]);  // nothing past

  std::vector<WCRANGE> ranges(set->cRanges);
  std::memcpy(ranges.data(), buffer.data() + offsetof(GLYPHSET, ranges),
              ranges.size() * sizeof(WCRANGE));
  auto holds = [&](uint32_t c) {
    for (const WCRANGE& r : ranges) {
      // The end is widened to 32 bits so a range reaching U+FFFF ends at 0x10000 instead of
      // wrapping.
      if (r.wcLow <= c && c < static_cast<uint32_t>(r.wcLow) + r.cGlyphs) return true;
    }
    return false;
  };
  EXPECT_TRUE(holds('A'));
  EXPECT_TRUE(holds(0xE9));
  EXPECT_TRUE(holds(0x2588));
  EXPECT_FALSE(holds(0xE000));
  EXPECT_FALSE(holds(0x1F));
  uint64_t total = 0;
  uint32_t end = 0;
  for (size_t i = 0; i < ranges.size(); ++i) {
    const WCRANGE& r = ranges[i];
    EXPECT_GT(r.cGlyphs, 0);
    if (i > 0) {
      // Each range must start strictly past the previous end, so adjacent runs are merged and none
      // overlap: a run [0x20, 0x7F) followed by one starting at 0x7F would fail here.
      EXPECT_GT(static_cast<uint32_t>(r.wcLow), end);  // sorted, merged runs
    }
    end = static_cast<uint32_t>(r.wcLow) + r.cGlyphs;
    // No range reaches past U+FFFF.
    EXPECT_LE(end, 0x10000u);
    total += r.cGlyphs;
  }
  // The range lengths add up to cGlyphsSupported.
  EXPECT_EQ(total, set->cGlyphsSupported);
}

TEST(GdiRanges, DifferentFacesHaveDifferentRanges) {
  Canvas canvas(8, 8);
  canvas.UseFont(MakeFont(20, "Courier New"));
  // Courier New resolves to DejaVu Sans Mono and Verdana to DejaVu Sans, so their required sizes
  // differ.
  const DWORD mono = GetFontUnicodeRanges(canvas.dc(), nullptr);
  canvas.UseFont(MakeFont(20, "Verdana"));
  const DWORD sans = GetFontUnicodeRanges(canvas.dc(), nullptr);
  EXPECT_NE(mono, sans);
}

}  // namespace
