/*
 * Lays out and draws text for every font kind. A draw or measure first runs WrapText, which finds
 * one glyph record per character and splits the text into lines that fit a width. DrawGlyphs then
 * places each glyph as a six-vertex quad in a shared scratch array and tracks the bounds.
 * FlushGlyphs scales and rotates each batch and sends it through the graphics singleton. Measuring
 * runs the same placement with drawing off and reads the bounds back as screen fractions. The
 * bounds fields are shared, so each flush sees the bounds of everything placed so far in the call.
 */
#include "graphics/font.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/lang_rules.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/graphics.h"
#include "graphics/quad_builder.h"

bool g_RenderToTexture = false;

namespace {
// Read only by NotifyTextDrawn; null means nobody is told.
TextDrawObserver g_textDrawObserver = nullptr;
}  // namespace

void SetTextDrawObserver(TextDrawObserver observer) {
  g_textDrawObserver = observer;
}

void NotifyTextDrawn(const std::u16string& text, uint32_t colour) {
  if (g_textDrawObserver) g_textDrawObserver(text, colour);
}

// Each font starts with the two markup records, flagged control, so FindGlyph returns them and
// highlight and atlas switches work before a kind builds anything.
Font::Font(const std::string& name) : name_(name) {
  for (char16_t code : {kHighlightChar, kAltAtlasChar}) {
    auto glyph = std::make_unique<GlyphData>();
    glyph->code = code;
    glyph->control = true;
    glyphs_.AddKey(code, std::move(glyph));
  }
}

Font::~Font() = default;  // the glyph set deletes its records

bool Font::Create(const std::string& face, int32_t width, int32_t height, bool shadow, bool kept,
                  int32_t weight) {
  face_ = face;
  width_ = width;
  height_ = height;
  shadow_ = shadow;
  kept_ = kept;
  weight_ = weight;
  // Copy: a kind's Build may store into the very field it is handed.
  const std::string storedFace = face_;
  // The result is Build's; the base Build does nothing and returns true.
  return Build(storedFace, width_, height_, weight_, charSet_, shadow_);
}

void Font::SetAltImage(const std::string&) {}

void Font::Setup(const std::string& face, int32_t width, int32_t height, int32_t weight,
                 int32_t charSet, bool shadow) {
  // Charset and shadow alone never cause a rebuild, and when this early return is taken the new
  // charset is not stored either.
  if (util::EqualsNoCase(face, face_) && width == width_ && height == height_ && weight == weight_) {
    return;
  }
  charSet_ = charSet;
  // The kept flag is passed on unchanged.
  Create(face, width, height, shadow, kept_, weight);
}

void Font::DrawText(const std::string& text, const Vec2& position, const Vec2& area,
                    uint32_t flags, uint32_t colour, uint32_t spare) {
  DrawTextW(util::Utf8ToWide(text), position, area, flags, colour, spare);
}

void Font::DrawTextCentered(const std::string& text, const Vec2& position, const Vec2& area,
                            uint32_t flags, uint32_t colour, uint32_t spare) {
  DrawTextCenteredW(util::Utf8ToWide(text), position, area, flags, colour, spare);
}

void Font::MeasureText(const std::string& text, const Vec2& area, Vec2* position, Vec2* size,
                       uint32_t flags, int* lineCount) {
  MeasureTextW(util::Utf8ToWide(text), area, position, size, flags, lineCount);
}

// Returns false when the font has no record for the character, and the outputs are left untouched;
// either output may be null.
bool Font::GetGlyphOffsets(uint32_t character, int32_t* offset, int32_t* preOffset) {
  GlyphData* glyph = FindGlyph(character);
  if (!glyph) return false;
  if (offset) *offset = glyph->offset;
  if (preOffset) *preOffset = glyph->preOffset;
  return true;
}

float Font::GetLineHeight() const {
  // A height of 24 on a 768-high game area gives 0.03125.
  return static_cast<float>(height_) / static_cast<float>(ScreenMetrics.height);
}

bool Font::Reload() {
  const std::string face = face_;
  return Create(face, width_, height_, shadow_, kept_, weight_);
}

bool Font::Build(const std::string&, int32_t, int32_t, int32_t, int32_t, bool) {
  return true;
}

void Font::PrepareGlyphs(bool) {}

Font::GlyphData* Font::FindGlyph(uint32_t character) {
  // Only the low 16 bits key the set, so 0x10041 finds the record for 0x0041.
  return glyphs_.FindKey(character & 0xFFFF);
}

bool Font::RestoreDeviceObjects() {
  const std::string face = face_;
  // Setup is handed the stored values, so its early return is taken and nothing is built; the
  // result is always true.
  Setup(face, width_, height_, weight_, charSet_, shadow_);
  return true;
}

// Layout and glyph placement.

namespace {

// The next tab stop: the pen moves a whole tab width to the right.
float FontTabAdvance(float x) {
  // This is not a grid: x = 45 gives (1.5 + 1) * 30 = 75.
  return (x / static_cast<float>(Font::kTabWidth) + 1.0f) * static_cast<float>(Font::kTabWidth);
}

// The code a layout acts on: the record's own when there is one.
char16_t FontLayoutCode(const std::u16string& text, const Font::GlyphData* const* glyphs,
                        int index) {
  const Font::GlyphData* glyph = glyphs[index];
  // A character without a record falls back to the text's code, so newlines and tabs, which
  // WrapText leaves without records, are still recognised.
  return glyph ? static_cast<char16_t>(glyph->code) : text[static_cast<size_t>(index)];
}

bool FontIsMarkup(char16_t code) {
  return code == Font::kNewline || code == Font::kTab || code == Font::kHardSpace ||
         code == Font::kHighlightChar || code == Font::kAltAtlasChar;
}

// A record that the placement turns into a quad.
bool FontIsDrawnGlyph(const Font::GlyphData* glyph) {
  // False for null and for the markup records, including the two control records.
  return glyph && !FontIsMarkup(static_cast<char16_t>(glyph->code));
}

uint32_t FontTintedColour(uint32_t colour, const float* tint) {
  const auto channel = [colour](int shift, float factor) {
    const float value =
        std::clamp(static_cast<float>((colour >> shift) & 0xFF) * factor, -65536.0f, 65536.0f);
    // Each channel is scaled by its tint, truncated toward zero and masked to 8 bits; a red of
    // 0xFF with tint 0.5 gives 127.
    return (static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFF) << shift;
  };
  // The alpha byte takes tint[3], and red, green and blue take tint[0] to tint[2].
  return channel(24, tint[3]) | channel(16, tint[0]) | channel(8, tint[1]) | channel(0, tint[2]);
}

void FontSetVertex(ScreenVertex* v, float px, float py, uint32_t colour, float u, float tv) {
  // The screen offset and half a pixel are added here, after the bounds were taken.
  v->x = static_cast<float>(ScreenOffset.x) + px + 0.5f;
  v->y = static_cast<float>(ScreenOffset.y) + py + 0.5f;
  v->z = 0.0f;
  v->rhw = 1.0f;
  v->color = colour;
  v->u = u;
  v->v = tv;
}

// A text effect may report any count; keep it within the scratch array.
int FontClampVertexCount(int count) {
  // A reported 5000 becomes the capacity, and -1 becomes 0.
  return std::clamp(count, 0, static_cast<int>(kScratchVertexCapacity));
}

// Colour-write masks: the first leaves the target's alpha unwritten while drawing into a texture,
// and the second is restored after each such batch.
constexpr uint32_t kFontColourWriteNoAlpha = GCW_RED | GCW_GREEN | GCW_BLUE;
constexpr uint32_t kFontColourWriteAll = 255;

}  // namespace

void Font::DrawTextCenteredW(const std::u16string& text, const Vec2& position, const Vec2& area,
                             uint32_t flags, uint32_t colour, uint32_t spare) {
  Vec2 measuredPosition(0.0f, 0.0f);
  Vec2 size(0.0f, 0.0f);
  // The measure uses area (1, 1), the whole game area. The given area only affects the draw.
  MeasureTextW(text, Vec2(1.0f, 1.0f), &measuredPosition, &size, kMeasureFlags);
  // The draw starts half the scaled size back, so position becomes the text's centre: a size of
  // (0.2, 0.05) at (0.5, 0.5) with scale 1 draws from (0.4, 0.475).
  DrawTextW(text, position - size * 0.5f * scale, area, flags, colour, spare);
}

void Font::MeasureTextW(const std::u16string& text, const Vec2& area, Vec2* position, Vec2* size,
                        uint32_t flags, int* lineCount) {
  if (text.empty()) return;
  const float gameWidth = static_cast<float>(ScreenMetrics.width);
  const float gameHeight = static_cast<float>(ScreenMetrics.height);
  float w = gameWidth * area.x;
  float h = gameHeight * area.y;
  // An area.x of 0 on a 1024-wide game gives 1024.
  if (w <= 1.0f) w = gameWidth;
  if (h <= 1.0f) h = gameHeight;

  // These arrays are sized to the limits WrapText is given, and it writes no further.
  TextLine lines[kMaxLines];
  GlyphData* glyphs[kGlyphCapacity];
  int count = 0;
  int chars = 0;
  WrapText(text, static_cast<int32_t>(w), static_cast<int32_t>(h), lines, glyphs, kGlyphCapacity,
           &count, &chars);
  const Vec2 start = position ? *position : Vec2(0.0f, 0.0f);
  // With draw false, only the bounds are filled, so the colour is not used. The bounds include the
  // start position.
  DrawGlyphs(start, area, 0xFFFFFFFF, lines, glyphs, count, chars, flags, false);

  // The bounds are in game-area pixels and are divided back into fractions; a placement that
  // places nothing gives all zeros.
  if (position) *position = Vec2(boundsMinX_ / gameWidth, boundsMinY_ / gameHeight);
  if (size) {
    *size = Vec2((boundsMaxX_ - boundsMinX_) / gameWidth, (boundsMaxY_ - boundsMinY_) / gameHeight);
  }
  if (lineCount) *lineCount = count;
}

void Font::WrapText(const std::u16string& text, int32_t maxWidth, int32_t, TextLine* lines,
                    GlyphData** glyphs, int glyphCapacity, int* lineCount, int* charCount, bool) {
  *lineCount = 0;
  *charCount = 0;
  // Only what the caller's glyph array holds is laid out.
  const int length = static_cast<int>(
      std::min<size_t>(text.size(), static_cast<size_t>(std::max(glyphCapacity, 0))));
  if (length == 0) return;

  // Line breaks and tabs are layout, not pictures: no glyph is made for them.
  for (int i = 0; i < length; ++i) {
    const char16_t c = text[static_cast<size_t>(i)];
    glyphs[i] = c == kNewline || c == kTab ? nullptr : FindGlyph(c);
  }
  PrepareGlyphs(true);
  const GlyphData* space = FindGlyph(kSpace);
  // When a language rule exists it may move a break point; otherwise the space or forced break
  // stands.
  const lang::RuleData* rule = lang::Rules::Instance().GetRule();

  // Count is 1-based, so lines[count - 1] is the line being filled.
  int count = 1;
  lines[0] = TextLine();
  float x = 0.0f;
  int lastBreak = 0;
  int lineStart = 0;
  // The first drawn glyph of the current line, -1 while there is none: every line keeps at
  // least one, so a glyph that does not fit an empty line stays on it.
  int firstGlyph = -1;

  for (int i = 0; i < length; ++i) {
    const GlyphData* glyph = glyphs[i];
    const char16_t code = FontLayoutCode(text, glyphs, i);
    // Characters with no record that are not markup take no room and never end a line.
    if (!glyph && !FontIsMarkup(code)) continue;
    if (code == kTab) {
      x = FontTabAdvance(x);
    } else if (code == kNewline) {
      // The newline closes the line at its own index, so it is not inside the line, and the width
      // is the pen position.
      lines[count - 1].end = i;
      lines[count - 1].width = x;
      // At the limit the text stops here, and charCount reports the newline's index as the cut.
      if (count >= kMaxLines) {
        *lineCount = count;
        *charCount = i;
        return;
      }
      ++count;
      lines[count - 1] = TextLine();
      lines[count - 1].start = i + 1;
      lines[count - 1].end = i + 1;
      x = 0.0f;
      lastBreak = lineStart = i + 1;
      firstGlyph = -1;
    } else if (code == kHighlightChar || code == kAltAtlasChar) {
      // Colour and atlas switches take no room.
    } else if (code == kHardSpace) {
      if (space) x += static_cast<float>(space->width);
    } else {
      // A space becomes a break candidate before the fit test, so an overflowing space can itself
      // be the break.
      if (code == kSpace) lastBreak = i;
      if (glyph->width > maxWidth) return;  // cannot be laid out at all
      // The fit counts preOffset but the pen advance does not. A glyph 10 wide with offset 1 and
      // preOffset 2 at x = 90 needs 103, but it moves x only to 101.
      const float needed = x + static_cast<float>(glyph->offset + glyph->preOffset + glyph->width);
      // When firstGlyph < 0, the line's first glyph gets in even when it overflows.
      if (needed <= static_cast<float>(maxWidth) || firstGlyph < 0) {
        x += static_cast<float>(glyph->offset + glyph->width);
        if (firstGlyph < 0) firstGlyph = i;
        continue;
      }
      // The line is full.
      const bool forced = lastBreak == lineStart;
      if (forced) {
        // No space since the line began: the character before i moves on with it, unless it
        // is the line's only glyph.
        lastBreak = std::max(i - 1, firstGlyph + 1);
      }
      if (rule) {
        const int moved = rule->FindBreak(text, lineStart, lastBreak);
        // The rule's break is taken only if it keeps at least the line's first glyph before it.
        if (moved > firstGlyph) lastBreak = moved;
      }
      // End is exclusive, so on a space break the space is the first character not in this line.
      lines[count - 1].end = lastBreak;
      MeasureLine(text, lines[count - 1], glyphs);
      ++count;
      // Reaching the limit drops the line just opened, so count - 1 lines are reported and
      // charCount marks where the text was cut.
      if (count >= kMaxLines) {
        *lineCount = count - 1;
        *charCount = lastBreak;
        return;
      }
      // A space break skips the space itself, while a forced break carries the character at
      // lastBreak into the new line.
      const int next = forced ? lastBreak : lastBreak + 1;
      lines[count - 1] = TextLine();
      lines[count - 1].start = next;
      lines[count - 1].end = next;
      x = 0.0f;
      lastBreak = lineStart = next;
      firstGlyph = next < length && FontIsDrawnGlyph(glyphs[next]) ? next : -1;
      // The new line's first character is not counted in the fit.
      i = next;
    }
  }

  // A trailing newline leaves an empty last line that starts and ends at length.
  lines[count - 1].end = length;
  MeasureLine(text, lines[count - 1], glyphs);
  *lineCount = count;
  *charCount = length;
}

// Recomputes a line's width as the placement advances: preOffset is left out, and characters with
// no record that are not markup add nothing.
void Font::MeasureLine(const std::u16string& text, TextLine& line, GlyphData* const* glyphs) {
  const GlyphData* space = FindGlyph(kSpace);
  float width = 0.0f;
  for (int j = line.start; j < line.end; ++j) {
    const GlyphData* glyph = glyphs[j];
    const char16_t code = FontLayoutCode(text, glyphs, j);
    if (code == kTab) {
      // Tab stops count from the line's start, not from the text's.
      width = FontTabAdvance(width);
    } else if (code == kHardSpace) {
      if (space) width += static_cast<float>(space->width);
    } else if (code == kNewline || code == kHighlightChar || code == kAltAtlasChar) {
      // No width.
    } else if (glyph) {
      width += static_cast<float>(glyph->offset + glyph->width);
    }
  }
  line.width = width;
}

void Font::DrawGlyphs(const Vec2& position, const Vec2& area, uint32_t colour, TextLine* lines,
                      GlyphData* const* glyphs, int lineCount, int, uint32_t flags, bool draw) {
  const float gameWidth = static_cast<float>(ScreenMetrics.width);
  const float gameHeight = static_cast<float>(ScreenMetrics.height);
  const Vec2 p(gameWidth * position.x, gameHeight * position.y);
  const Vec2 a(gameWidth * area.x, gameHeight * area.y);
  // With height 20, spacing 4 and three lines the block is 72 high. With scale 1, kMiddle in a
  // 200-high area puts the top 64 below p.y.
  const float lineHeight = static_cast<float>(height_ + lineSpacing);

  const GlyphData* space = FindGlyph(kSpace);
  // The bounds start inverted so the first placed glyph sets all four.
  boundsMinX_ = boundsMinY_ = 1000000.0f;
  boundsMaxX_ = boundsMaxY_ = -1000000.0f;

  const float blockHeight = static_cast<float>(lineCount) * lineHeight;
  float top = p.y;
  // kBottom wins over kMiddle, and kCentre wins over kRight below.
  if (flags & kBottom) {
    top = p.y + a.y - blockHeight * scale;
  } else if (flags & kMiddle) {
    top = p.y + (a.y - blockHeight * scale) * 0.5f;
  }
  top += static_cast<float>(verticalOffset);

  ScreenVertex* vertices = GetScratchVertices();
  // The highlight and atlas toggles carry across lines and reset only with each call.
  uint32_t current = colour;
  bool highlight = false;
  bool alternate = false;
  int vertexCount = 0;
  int placed = 0;

  for (int k = 0; k < lineCount; ++k) {
    TextLine& line = lines[k];
    // Line positions are unscaled; FlushGlyphs scales the vertices about the minimum bound.
    const float y = static_cast<float>(k) * lineHeight + top;
    float x = p.x;
    if (flags & kCentre) {
      x = p.x + (a.x - scale * line.width) * 0.5f;
    } else if (flags & kRight) {
      x = p.x + a.x - scale * line.width;
    }
    // The pen is kept for the underline pass and for text effects, which are handed the lines.
    line.penX = x;
    line.penY = y;

    for (int j = line.start; j < line.end; ++j) {
      const GlyphData* glyph = glyphs[j];
      // Markup below is recognised by the record's code, so only markup that has a record acts
      // here.
      if (!glyph) continue;
      switch (glyph->code) {
        case kTab:
          x = FontTabAdvance(x);
          continue;
        case kHighlightChar:
          highlight = !highlight;
          current = highlight ? highlightColour : colour;
          continue;
        case kAltAtlasChar:
          if (draw) {
            // Quads built for the old atlas are sent before switching. During a measure nothing is
            // sent and the atlas flag does not change.
            FlushGlyphs(vertices, vertexCount, alternate);
            alternate = !alternate;
            vertexCount = 0;
          }
          continue;
        case kHardSpace:
          if (space) x += static_cast<float>(space->width);
          continue;
        case kNewline:
          continue;
        default:
          break;
      }

      // Flooring snaps quads to whole pixels, and preOffset moves the quad but not the pen.
      const float gx = std::floor(x + static_cast<float>(glyph->preOffset));
      const float gy = std::floor(y);
      const float gw = static_cast<float>(glyph->width);
      const float gh = static_cast<float>(glyph->height);
      if (draw) {
        // Flush before the next quad would overrun the scratch array.
        if (vertexCount + 6 > static_cast<int>(kScratchVertexCapacity)) {
          FlushGlyphs(vertices, vertexCount, alternate);
          vertexCount = 0;
        }
        const float left = glyph->textureOrigin.x;
        const float topV = glyph->textureOrigin.y;
        // Pixel size divided by atlas size gives the UV extent: 16 pixels on a 256-wide atlas is
        // 0.0625.
        const float right = left + gw / static_cast<float>(atlasWidth_);
        const float bottom = topV + gh / static_cast<float>(atlasHeight_);
        const uint32_t tinted = FontTintedColour(current, tint);
        ScreenVertex* v = vertices + vertexCount;
        // The corners go bottom-left, top-left, bottom-right, top-right; copying vertices 2 and 1
        // completes the second triangle of the list.
        FontSetVertex(&v[0], gx, gy + gh, tinted, left, bottom);
        FontSetVertex(&v[1], gx, gy, tinted, left, topV);
        FontSetVertex(&v[2], gx + gw, gy + gh, tinted, right, bottom);
        FontSetVertex(&v[3], gx + gw, gy, tinted, right, topV);
        v[4] = v[2];
        v[5] = v[1];
        vertexCount += 6;
        if (textEffect) {
          // The effect may add or remove vertices, so the count is clamped back into the array.
          textEffect->OnGlyph(this, glyph, lines, k, j, vertices, &vertexCount);
          vertexCount = FontClampVertexCount(vertexCount);
        }
      }
      boundsMinX_ = std::min(boundsMinX_, gx);
      boundsMinY_ = std::min(boundsMinY_, gy);
      boundsMaxX_ = std::max(boundsMaxX_, gx + gw);
      boundsMaxY_ = std::max(boundsMaxY_, gy + gh);
      ++placed;
      x += static_cast<float>(glyph->offset) + gw;
    }

    // Each line ends with a flush, so a batch never spans two lines.
    if (draw && vertexCount > 0) {
      FlushGlyphs(vertices, vertexCount, alternate);
      vertexCount = 0;
    }
  }

  if (placed == 0) boundsMinX_ = boundsMinY_ = boundsMaxX_ = boundsMaxY_ = 0.0f;

  Graphics* graphics = Graphics::Instance();
  if (draw && underline && lineCount > 0 && graphics) {
    // Underlines reuse the scratch array at six vertices per line, so lines beyond capacity / 6
    // get none.
    lineCount = std::min(lineCount, static_cast<int>(kScratchVertexCapacity / 6));
    for (int k = 0; k < lineCount; ++k) {
      const TextLine& line = lines[k];
      // Each underline starts at the line's pen, three quarters of the font height down. It is as
      // wide as the unscaled line and one game pixel high, in opaque black.
      BuildQuad(Vec2(line.penX / gameWidth,
                     (line.penY + 0.75f * static_cast<float>(height_)) / gameHeight),
                Vec2(line.width / gameWidth, 1.0f / gameHeight), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f),
                0xFF000000, vertices + 6 * k);
    }
    graphics->DrawArray(vertices, static_cast<uint32_t>(6 * lineCount), GPT_TRIANGLELIST);
  }
}

void Font::FlushGlyphs(ScreenVertex* vertices, int count, bool alternate) {
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;  // nothing to draw on; the bounds are already known
  // Values within about a millionth of 1 and 0 count as no scaling and no rotation, which skips
  // the per-vertex loop.
  const bool scaling = !(scale > 0.99999899f && scale < 1.0000010f);
  const bool rotating = !(rotation > -0.000001f && rotation < 0.000001f);

  // With render-to-texture set, the target's alpha stays unwritten for this batch, and all
  // channels are re-enabled after the draw.
  if (g_RenderToTexture) graphics->SetRenderState(GRS_COLORWRITE, kFontColourWriteNoAlpha);
  BindAtlas(alternate);
  if (textEffect) {
    // The effect sees the bounds of everything placed so far in this call, not just this batch.
    textEffect->OnBatch(this, GetBoundsMin(), GetBoundsMax(), vertices, &count);
    count = FontClampVertexCount(count);
  }

  if (scaling || rotating) {
    const Vec2 minimum = GetBoundsMin();
    Vec2 centre(0.0f, 0.0f);
    float s = 0.0f;
    float c = 1.0f;
    if (rotating) {
      // The pivot is the centre of the box after it is scaled about its minimum corner.
      centre = minimum + (GetBoundsMax() - minimum) * (scale * 0.5f);
      // 0.01745 approximates degrees to radians. The angle is negated, so with rotation 90 a
      // vertex one pixel right of the centre moves one pixel up, a counterclockwise turn with y
      // pointing down.
      const float angle = (360.0f - rotation) * 0.01745f;
      s = std::sin(angle);
      c = std::cos(angle);
    }
    for (int i = 0; i < count; ++i) {
      float vx = vertices[i].x;
      float vy = vertices[i].y;
      if (scaling) {
        // Scaling is about the minimum bound, so the text's top-left corner stays in place.
        vx = (vx - minimum.x) * scale + minimum.x;
        vy = (vy - minimum.y) * scale + minimum.y;
      }
      if (rotating) {
        const float dx = vx - centre.x;
        const float dy = vy - centre.y;
        vx = dx * c - dy * s + centre.x;
        vy = dy * c + dx * s + centre.y;
      }
      vertices[i].x = vx;
      vertices[i].y = vy;
    }
  }

  graphics->DrawArray(vertices, static_cast<uint32_t>(count), GPT_TRIANGLELIST);
  if (g_RenderToTexture) graphics->SetRenderState(GRS_COLORWRITE, kFontColourWriteAll);
}
