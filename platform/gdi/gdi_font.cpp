// The FreeType side of the GDI stand-in: the registry of font files, face-name resolution,
// font objects (one FT_Face each, one FT_Library shared), glyph rendering, Unicode ranges and
// text extents. This and nothing else in the program includes FreeType.
//
// What CreateFontA honours: height (GDI's cell height when positive, character height when
// negative), width (average character width), weight (600 and above picks a bold face of the
// family, or emboldens the regular one) and italic (slants a face that is not italic itself).
// Underline, strike-out, escapement, orientation, character set, precision, quality and
// pitch are ignored: glyphs are always grayscale anti-aliased (FT_RENDER_MODE_NORMAL), hinted
// by the face's own instructions (or FreeType's auto-hinter).
//
// A character the font has no glyph for draws the face's .notdef glyph (glyph 0), as GDI
// does, and measures its advance.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace gdi::detail {

namespace {

// Where the shipped faces live (Debian's fonts-dejavu-core).
constexpr const char kShippedFontFolder[] = "/usr/share/fonts/truetype/dejavu";

constexpr int kDefaultCellHeight = 16;  // CreateFontA with height 0
constexpr long kMaxPixels = 2048;       // sizes are clamped to this many pixels per em
constexpr size_t kGlyphCacheLimit = 4096;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  const size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string FileKey(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) return path;
  return p.lexically_normal().string();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// One registered face.
struct RegisteredFace {
  std::string file;                // as given to AddFontResourceA
  std::string key;                 // normalised path, for RemoveFontResourceA
  unsigned addId = 0;              // which AddFontResourceA call added it
  long faceIndex = 0;
  std::vector<std::string> names;  // lower-case family names
  bool bold = false;
  bool italic = false;
};

struct FontState {
  FT_Library library = nullptr;
  bool libraryFailed = false;
  std::vector<RegisteredFace> faces;
  unsigned nextAddId = 1;
};

// Part of the immortal state; only touched with GetState().mutex held.
FontState& Fonts() {
  static FontState* fonts = new FontState;
  return *fonts;
}

FT_Library Library() {
  FontState& f = Fonts();
  if (!f.library && !f.libraryFailed) {
    if (FT_Init_FreeType(&f.library) != 0) {
      f.library = nullptr;
      f.libraryFailed = true;
    }
  }
  return f.library;
}

// The Windows family name (name ID 1, Windows platform, UTF-16BE) as lower-case text, with
// characters outside ASCII dropped; empty when the face has none.
std::string WindowsFamilyName(FT_Face face) {
  const FT_UInt n = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < n; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    if (name.platform_id != TT_PLATFORM_MICROSOFT || name.name_id != TT_NAME_ID_FONT_FAMILY)
      continue;
    if (name.encoding_id != TT_MS_ID_UNICODE_CS && name.encoding_id != TT_MS_ID_SYMBOL_CS)
      continue;
    if (name.language_id != TT_MS_LANGID_ENGLISH_UNITED_STATES) continue;
    std::string out;
    for (FT_UInt b = 0; b + 1 < name.string_len; b += 2) {
      const unsigned c = (static_cast<unsigned>(name.string[b]) << 8) | name.string[b + 1];
      if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    }
    return Lower(Trimmed(out));
  }
  return "";
}

struct Resolved {
  std::string file;
  long faceIndex = 0;
  bool embolden = false;  // the face is not bold but bold was asked for
};

const char* AliasFamily(const std::string& lowerFace) {
  static const char* const kSerif[] = {
      "times new roman", "times", "georgia", "book antiqua", "palatino linotype", "palatino",
      "garamond", "cambria", "century schoolbook", "constantia", "serif", "dejavu serif"};
  static const char* const kMono[] = {"courier new", "courier", "lucida console", "consolas",
                                      "lucida sans typewriter", "fixedsys", "terminal",
                                      "monospace", "dejavu sans mono"};
  for (const char* n : kSerif) {
    if (lowerFace == n) return "DejaVuSerif";
  }
  for (const char* n : kMono) {
    if (lowerFace == n) return "DejaVuSansMono";
  }
  return "DejaVuSans";
}

Resolved Resolve(const std::string& faceName, int weight) {
  const std::string face = Lower(Trimmed(faceName));
  const bool wantBold = weight >= 600;
  // Registered families first.
  const RegisteredFace* best = nullptr;
  int bestScore = 0;
  for (const RegisteredFace& r : Fonts().faces) {
    if (std::find(r.names.begin(), r.names.end(), face) == r.names.end()) continue;
    const int score = (r.bold == wantBold ? 0 : 2) + (r.italic ? 1 : 0);
    if (!best || score < bestScore) {
      best = &r;
      bestScore = score;
    }
  }
  if (best) return {best->file, best->faceIndex, wantBold && !best->bold};
  // Then the shipped faces.
  const std::string folder = std::string(kShippedFontFolder) + "/";
  const std::string family = AliasFamily(face);
  std::vector<std::pair<std::string, bool>> candidates;  // file, is bold
  if (wantBold) candidates.emplace_back(folder + family + "-Bold.ttf", true);
  candidates.emplace_back(folder + family + ".ttf", false);
  if (family != "DejaVuSans") {
    if (wantBold) candidates.emplace_back(folder + "DejaVuSans-Bold.ttf", true);
    candidates.emplace_back(folder + "DejaVuSans.ttf", false);
  }
  for (const auto& [file, bold] : candidates) {
    if (FileExists(file)) return {file, 0, wantBold && !bold};
  }
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Font objects

struct FontData {
  FT_Face face = nullptr;
  bool embolden = false;
  bool oblique = false;
  bool symbolMap = false;  // only a symbol charmap: characters 0x20..0xFF sit at 0xF0xx
  std::unordered_map<FT_UInt, GlyphImage> glyphs;
  bool rangesReady = false;
  std::vector<WCRANGE> ranges;
  DWORD glyphsSupported = 0;

  ~FontData() {
    if (face) FT_Done_Face(face);
  }

  FT_UInt GlyphIndex(uint32_t code) const {
    FT_UInt g = FT_Get_Char_Index(face, code);
    if (g == 0 && symbolMap && code < 0x100) g = FT_Get_Char_Index(face, 0xF000 | code);
    return g;
  }

  // The glyph, rendered on first use; an empty image (advance only) when it cannot be.
  const GlyphImage& Glyph(FT_UInt index) {
    auto found = glyphs.find(index);
    if (found != glyphs.end()) return found->second;
    GlyphImage& img = glyphs[index];
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 &&
        FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
      return img;
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (oblique) FT_GlyphSlot_Oblique(slot);
      if (embolden) FT_GlyphSlot_Embolden(slot);
    }
    img.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return img;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0 || !bm.buffer) return img;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return img;
    img.left = slot->bitmap_left;
    img.top = slot->bitmap_top;
    img.width = static_cast<int>(bm.width);
    img.rows = static_cast<int>(bm.rows);
    img.coverage.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.rows), 0);
    const int pitch = bm.pitch;
    for (int r = 0; r < img.rows; ++r) {
      // A negative pitch means the buffer runs bottom-up; row r is still the r-th from the top.
      const unsigned char* src =
          pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(r) * pitch
                     : bm.buffer + static_cast<ptrdiff_t>(img.rows - 1 - r) * -pitch;
      uint8_t* dst = img.coverage.data() + static_cast<size_t>(r) * img.width;
      for (int c = 0; c < img.width; ++c) {
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
          const unsigned levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
          dst[c] = static_cast<uint8_t>(levels == 255 ? src[c] : src[c] * 255u / levels);
        } else {
          dst[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
        }
      }
    }
    return img;
  }

  void MakeRanges() {
    if (rangesReady) return;
    rangesReady = true;
    FT_UInt g = 0;
    FT_ULong code = FT_Get_First_Char(face, &g);
    std::vector<uint32_t> codes;
    while (g != 0 && code <= 0xFFFF) {
      codes.push_back(static_cast<uint32_t>(code));
      code = FT_Get_Next_Char(face, code, &g);
    }
    // Charmaps are sorted, but do not rely on it.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    glyphsSupported = static_cast<DWORD>(codes.size());
    for (uint32_t c : codes) {
      if (!ranges.empty()) {
        WCRANGE& last = ranges.back();
        if (static_cast<uint32_t>(last.wcLow) + last.cGlyphs == c && last.cGlyphs < 0xFFFF) {
          ++last.cGlyphs;
          continue;
        }
      }
      ranges.push_back(WCRANGE{static_cast<WCHAR>(c), 1});
    }
  }
};

FontObject::FontObject() : GdiObject(GdiKind::kFont) {}
FontObject::~FontObject() = default;

void LayoutGlyphs(FontObject& font, const WCHAR* text, size_t count,
                  std::vector<const GlyphImage*>& out) {
  out.clear();
  FontData& d = *font.data;
  if (d.glyphs.size() > kGlyphCacheLimit) d.glyphs.clear();
  for (size_t i = 0; i < count; ++i) {
    uint32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    out.push_back(&d.Glyph(d.GlyphIndex(code)));
  }
}

}  // namespace gdi::detail

using namespace gdi::detail;

// ---------------------------------------------------------------------------------------
// Registry

int AddFontResourceA(const char* fileName) {
  if (!fileName || !*fileName) return 0;
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  FT_Library lib = Library();
  if (!lib || !FileExists(fileName)) return 0;
  FT_Face first = nullptr;
  if (FT_New_Face(lib, fileName, 0, &first) != 0) return 0;
  const long count = first->num_faces;
  FT_Done_Face(first);
  FontState& f = Fonts();
  const unsigned addId = f.nextAddId++;
  int added = 0;
  for (long i = 0; i < count && i < 0x10000; ++i) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fileName, i, &face) != 0) continue;
    RegisteredFace r;
    r.file = fileName;
    r.key = FileKey(fileName);
    r.addId = addId;
    r.faceIndex = i;
    if (face->family_name && *face->family_name)
      r.names.push_back(Lower(Trimmed(face->family_name)));
    const std::string win = WindowsFamilyName(face);
    if (!win.empty() && std::find(r.names.begin(), r.names.end(), win) == r.names.end())
      r.names.push_back(win);
    r.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    r.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FT_Done_Face(face);
    if (r.names.empty()) continue;
    f.faces.push_back(std::move(r));
    ++added;
  }
  return added;
}

BOOL RemoveFontResourceA(const char* fileName) {
  if (!fileName || !*fileName) return FALSE;
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  FontState& f = Fonts();
  const std::string key = FileKey(fileName);
  // The latest addition of that file goes (each AddFontResourceA counts once, as in GDI).
  unsigned latest = 0;
  for (const RegisteredFace& r : f.faces) {
    if (r.key == key) latest = std::max(latest, r.addId);
  }
  if (latest == 0) return FALSE;
  std::erase_if(f.faces, [&](const RegisteredFace& r) { return r.addId == latest; });
  return TRUE;
}

namespace gdi {

std::string ResolveFaceFile(const std::string& face, int weight) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return Resolve(face, weight).file;
}

std::vector<std::string> RegisteredFontFiles() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<std::pair<unsigned, std::string>> added;
  for (const RegisteredFace& r : detail::Fonts().faces) {
    if (std::none_of(added.begin(), added.end(),
                     [&r](const auto& a) { return a.first == r.addId; })) {
      added.emplace_back(r.addId, r.file);
    }
  }
  std::sort(added.begin(), added.end());
  std::vector<std::string> files;
  for (auto& a : added) files.push_back(std::move(a.second));
  return files;
}

}  // namespace gdi

// ---------------------------------------------------------------------------------------
// Fonts

HFONT CreateFontA(int height, int width, int /*escapement*/, int /*orientation*/, int weight,
                  DWORD italic, DWORD /*underline*/, DWORD /*strikeOut*/, DWORD /*charSet*/,
                  DWORD /*outPrecision*/, DWORD /*clipPrecision*/, DWORD /*quality*/,
                  DWORD /*pitchAndFamily*/, const char* face) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  FT_Library lib = Library();
  if (!lib) return nullptr;
  const Resolved where = Resolve(face ? face : "", weight);
  if (where.file.empty()) return nullptr;

  auto data = std::make_unique<FontData>();
  if (FT_New_Face(lib, where.file.c_str(), where.faceIndex, &data->face) != 0) {
    data->face = nullptr;
    return nullptr;
  }
  FT_Face ft = data->face;
  if (FT_Select_Charmap(ft, FT_ENCODING_UNICODE) != 0) {
    if (FT_Select_Charmap(ft, FT_ENCODING_MS_SYMBOL) == 0) {
      data->symbolMap = true;
    } else if (ft->num_charmaps > 0) {
      FT_Set_Charmap(ft, ft->charmaps[0]);
    }
  }
  data->embolden = where.embolden;
  data->oblique = italic != 0 && (ft->style_flags & FT_STYLE_FLAG_ITALIC) == 0;

  // Vertical metrics in font units: GDI's (OS/2 usWinAscent and usWinDescent), else hhea's.
  long upem = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
  long asc = 0;
  long desc = 0;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    asc = os2->usWinAscent;
    desc = os2->usWinDescent;
  } else if (ft->ascender - ft->descender > 0) {
    asc = ft->ascender;
    desc = -ft->descender;
  } else {
    asc = upem * 4 / 5;
    desc = upem - asc;
  }
  const long cellUnits = std::max(1L, asc + desc);

  // Pixels per em, vertically and horizontally, in 26.6.
  long long h = height;
  if (h == 0) h = kDefaultCellHeight;
  const long long absH = std::min<long long>(h < 0 ? -h : h, kMaxPixels);
  double ppemY = h > 0 ? static_cast<double>(absH) * upem / cellUnits : static_cast<double>(absH);
  ppemY = std::clamp(ppemY, 1.0, static_cast<double>(kMaxPixels));
  double ppemX = ppemY;
  if (width > 0) {
    const long avg = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0
                         ? os2->xAvgCharWidth
                         : upem / 2;
    ppemX = std::min<double>(width, kMaxPixels) * upem / std::max(1L, avg);
    ppemX = std::clamp(ppemX, 1.0, static_cast<double>(kMaxPixels));
  }
  if (FT_Set_Char_Size(ft, static_cast<FT_F26Dot6>(std::lround(ppemX * 64)),
                       static_cast<FT_F26Dot6>(std::lround(ppemY * 64)), 72, 72) != 0) {
    return nullptr;
  }
  const FT_Fixed yScale = ft->size->metrics.y_scale;
  const int ascent = static_cast<int>((FT_MulFix(asc, yScale) + 32) >> 6);
  const int descent = static_cast<int>((FT_MulFix(desc, yScale) + 32) >> 6);

  auto* font = new FontObject;
  font->data = std::move(data);
  if (h > 0) {
    // GDI gives exactly the cell asked for.
    font->cell = static_cast<int>(absH);
    font->ascent = std::clamp(ascent, 0, font->cell);
  } else {
    font->ascent = std::max(0, ascent);
    font->cell = std::max(1, font->ascent + std::max(0, descent));
  }
  s.objects.insert(font);
  return font;
}

DWORD GetFontUnicodeRanges(HDC hdc, GLYPHSET* info) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  GdiContext* dc = LiveContext(s, hdc);
  if (!dc || !dc->font) return 0;
  FontData& d = *dc->font->data;
  d.MakeRanges();
  const size_t bytes = std::max(sizeof(GLYPHSET),
                                offsetof(GLYPHSET, ranges) + d.ranges.size() * sizeof(WCRANGE));
  const DWORD size = static_cast<DWORD>(bytes);
  if (!info) return size;
  info->cbThis = size;
  info->flAccel = 0;
  info->cGlyphsSupported = d.glyphsSupported;
  info->cRanges = static_cast<DWORD>(d.ranges.size());
  // Written through a byte pointer: the record is longer than its declared one range.
  if (!d.ranges.empty()) {
    std::memcpy(reinterpret_cast<unsigned char*>(info) + offsetof(GLYPHSET, ranges),
                d.ranges.data(), d.ranges.size() * sizeof(WCRANGE));
  }
  return size;
}

BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int count, SIZE* size) {
  if (!size || count < 0 || (count > 0 && !text)) return FALSE;
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  GdiContext* dc = LiveContext(s, hdc);
  if (!dc || !dc->font) return FALSE;
  std::vector<const GlyphImage*> glyphs;
  LayoutGlyphs(*dc->font, text, static_cast<size_t>(count), glyphs);
  long long cx = 0;
  for (const GlyphImage* g : glyphs) cx += g->advance;
  size->cx = static_cast<LONG>(std::clamp<long long>(cx, 0, 0x7FFFFFFF));
  size->cy = dc->font->cell;
  return TRUE;
}
