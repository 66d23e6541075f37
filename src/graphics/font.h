// The font base of every font kind. It owns the glyph records (one per character code),
// wraps a text into lines that fit a box, and places the glyphs of those lines as textured
// quads. Kinds supply the atlas, the building and the drawing entry point.
//
// Positions and sizes handed to a font are screen fractions; inside, the font works in
// pixels of the game area (the screen metrics).
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "core/named_set.h"

struct ScreenVertex;
class TextEffect;

// While set, text is drawn without writing the target's alpha (pages drawn into textures).
extern bool g_RenderToTexture;

// Told of every text a font is asked to draw, with its colour (ARGB): the scenario runner
// checks what reaches the screen. None by default.
using TextDrawObserver = void (*)(const std::u16string& text, uint32_t colour);
void SetTextDrawObserver(TextDrawObserver observer);
void NotifyTextDrawn(const std::u16string& text, uint32_t colour);

class Font {
 public:
  // One glyph record, keyed in the glyph set by its 16-bit character code.
  struct GlyphData {
    uint16_t code = 0;
    bool pending = false;  // the picture must still be put into the atlas
    bool control = false;  // one of the two markup records every font has
    float timeStamp = 0.0f;
    int32_t atlasX = 0, atlasY = 0;  // where a rasterising kind drew the picture
    int32_t width = 0, height = 0;   // the quad; the width is also the advance
    int32_t offset = 0;     // added to the advance after the glyph
    int32_t preOffset = 0;  // shifts the quad right of the pen; counts only in the fit test
    int32_t cellX = 0, cellY = 0, cellWidth = 0, cellHeight = 0;
    Vec2 textureOrigin;
    Vec2 textureSize;
  };

  // One wrapped line: characters start to end - 1.
  struct TextLine {
    int32_t start = 0;
    int32_t end = 0;
    float width = 0.0f;
    float penX = 0.0f, penY = 0.0f;  // where the placement put the line
  };

  // Markup characters.
  static constexpr char16_t kNewline = 0x000A;
  static constexpr char16_t kTab = 0x0009;
  static constexpr char16_t kSpace = 0x0020;
  static constexpr char16_t kHardSpace = 0x00B7;      // advances like a space, never breaks
  static constexpr char16_t kHighlightChar = 0x00A3;  // toggles the highlight colour
  static constexpr char16_t kAltAtlasChar = 0x007C;   // toggles the alternate atlas

  // Layout flags shared by the draw and measure operations; other bits mean nothing here.
  static constexpr uint32_t kCentre = 0x4;
  static constexpr uint32_t kRight = 0x8;
  static constexpr uint32_t kMiddle = 0x10;
  static constexpr uint32_t kBottom = 0x20;
  static constexpr uint32_t kMeasureFlags = 0x40;

  static constexpr int kMaxLines = 100;
  static constexpr int kTabWidth = 30;
  // Characters the measure and draw operations lay out; longer texts are cut.
  static constexpr int kGlyphCapacity = 1021;

  explicit Font(const std::string& name);
  virtual ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Stores the six values and builds.
  virtual bool Create(const std::string& face, int32_t width, int32_t height, bool shadow,
                      bool kept, int32_t weight);
  virtual void SetAltImage(const std::string& name);
  // Builds again only when the face (any letter case), width, height or weight differ.
  virtual void Setup(const std::string& face, int32_t width, int32_t height, int32_t weight,
                     int32_t charSet, bool shadow);
  // Draws a text laid out in an area; position and area in screen fractions. The spare word
  // is read by no kind.
  virtual void DrawTextW(const std::u16string& text, const Vec2& position, const Vec2& area,
                         uint32_t flags, uint32_t colour, uint32_t spare = 0) = 0;
  virtual void DrawText(const std::string& text, const Vec2& position, const Vec2& area,
                        uint32_t flags, uint32_t colour, uint32_t spare = 0);
  virtual void DrawTextCenteredW(const std::u16string& text, const Vec2& position,
                                 const Vec2& area, uint32_t flags, uint32_t colour,
                                 uint32_t spare = 0);
  virtual void DrawTextCentered(const std::string& text, const Vec2& position, const Vec2& area,
                                uint32_t flags, uint32_t colour, uint32_t spare = 0);
  // The bounds of the laid-out text in screen fractions. An empty text leaves the outputs
  // as they were; an area of at most one pixel measures against the whole game area.
  virtual void MeasureTextW(const std::u16string& text, const Vec2& area, Vec2* position,
                            Vec2* size, uint32_t flags, int* lineCount = nullptr);
  virtual void MeasureText(const std::string& text, const Vec2& area, Vec2* position, Vec2* size,
                           uint32_t flags, int* lineCount = nullptr);
  virtual bool GetGlyphOffsets(uint32_t character, int32_t* offset, int32_t* preOffset);
  // The height of one line (spacing not included) as a fraction of the game area's height.
  virtual float GetLineHeight() const;
  virtual void ReleaseImages() {}
  virtual void EndDraw() {}
  virtual bool Reload();
  // Places the glyphs of laid-out lines; with draw false only the bounds are computed.
  virtual void DrawGlyphs(const Vec2& position, const Vec2& area, uint32_t colour,
                          TextLine* lines, GlyphData* const* glyphs, int lineCount,
                          int charCount, uint32_t flags, bool draw);
  virtual bool Build(const std::string& face, int32_t width, int32_t height, int32_t weight,
                     int32_t charSet, bool shadow);
  // Makes glyphs created on demand drawable; the layout calls it before it measures.
  virtual void PrepareGlyphs(bool draw);
  virtual GlyphData* FindGlyph(uint32_t character);
  virtual void BindAtlas(bool alternate) = 0;
  // Around a change of the window mode.
  virtual void ReleaseDeviceObjects() {}
  virtual bool RestoreDeviceObjects();

  // Wraps the first glyphCapacity characters of text into at most kMaxLines lines no wider
  // than maxWidth; glyphs receives one record (or none) per character. No lines when a
  // single glyph is wider than the box.
  void WrapText(const std::u16string& text, int32_t maxWidth, int32_t maxHeight, TextLine* lines,
                GlyphData** glyphs, int glyphCapacity, int* lineCount, int* charCount,
                bool unused = false);
  void MeasureLine(const std::u16string& text, TextLine& line, GlyphData* const* glyphs);

  const std::string& GetName() const { return name_; }
  const std::string& GetFace() const { return face_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetWeight() const { return weight_; }
  bool HasShadow() const { return shadow_; }
  int32_t GetAtlasWidth() const { return atlasWidth_; }
  int32_t GetAtlasHeight() const { return atlasHeight_; }
  // Bounds (game-area pixels) of the glyphs the last placement placed.
  Vec2 GetBoundsMin() const { return Vec2(boundsMinX_, boundsMinY_); }
  Vec2 GetBoundsMax() const { return Vec2(boundsMaxX_, boundsMaxY_); }
  size_t GetGlyphCount() const { return glyphs_.Size(); }

  // Set by the font definitions.
  uint32_t highlightColour = 0xFFFFFF00;
  float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // red, green, blue, alpha
  int32_t lineSpacing = 0;
  int32_t verticalOffset = 0;
  bool border = false;
  // Set by a caller around one draw and restored right after.
  float scale = 1.0f;
  float rotation = 0.0f;  // degrees
  bool underline = false;
  TextEffect* textEffect = nullptr;

 protected:
  // Sends one batch of quads: applies scale and rotation in place, binds the atlas.
  void FlushGlyphs(ScreenVertex* vertices, int count, bool alternate);

  num::NamedSet<GlyphData*> glyphs_{false};
  float boundsMinX_ = 0.0f, boundsMinY_ = 0.0f, boundsMaxX_ = 0.0f, boundsMaxY_ = 0.0f;
  int32_t atlasWidth_ = 1;
  int32_t atlasHeight_ = 1;
  std::string name_;
  std::string face_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t weight_ = 0;
  int32_t charSet_ = 0;  // handed to Build; only the rasterising kind reads it
  bool kept_ = false;
  bool shadow_ = false;
};

// What a caller may hand a font for one draw to change the glyph quads.
class TextEffect {
 public:
  virtual ~TextEffect() = default;
  // After a glyph's six vertices were added at vertexCount - 6.
  virtual void OnGlyph(Font* font, const Font::GlyphData* glyph, const Font::TextLine* lines,
                       int lineIndex, int charIndex, ScreenVertex* vertices,
                       int* vertexCount) = 0;
  // Before a batch is drawn.
  virtual void OnBatch(Font* font, const Vec2& boundsMin, const Vec2& boundsMax,
                       ScreenVertex* vertices, int* vertexCount) = 0;
};
