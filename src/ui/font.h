// The font base of every font kind. Kinds supply the building, the drawing and the glyph
// pages; the base keeps the glyph records and the parameters the font was built with.
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "core/named_set.h"

class Font {
 public:
  // One glyph record, keyed in the glyph set by its 16-bit character code.
  struct GlyphData {
    uint16_t code = 0;
    bool pending = false;  // still to be drawn into the font's texture
    bool control = false;  // one of the two control-character records
    float timeStamp = 0.0f;
    int32_t x = 0, y = 0;  // where the glyph was drawn in the kind's scratch bitmap
    int32_t width = 0, height = 0;
    int32_t spacingAfter = 0, spacingBefore = 0;
    int32_t cellX = 0, cellY = 0;  // texel position in the texture
    int32_t fontWidth = 0, fontHeight = 0;
    Vec2 uvOrigin;
    Vec2 uvSize;
  };

  // Characters the layout treats as control characters; every font knows them.
  static constexpr uint16_t kHighlightChar = 163;
  static constexpr uint16_t kAltPageChar = 124;

  explicit Font(const std::string& name);
  virtual ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Stores the parameters and runs OnSetup.
  virtual bool Setup(const std::string& face, int32_t width, int32_t height, bool outline,
                     bool shadow, int32_t weight);
  virtual bool Build(const std::string& face, int32_t width, int32_t height, int32_t weight,
                     int32_t charSet, bool shadow) = 0;
  // Draws a text in a box; position and box in screen fractions.
  virtual void DrawText(const std::u16string& text, const Vec2& position, const Vec2& box,
                        uint32_t flags, uint32_t colour) = 0;
  // The size (screen fractions) of the text wrapped at width.
  virtual Vec2 MeasureWrappedText(const std::u16string& text, float width) = 0;
  // The height of one line as a fraction of the game area's height.
  virtual float GetLineHeight() const;
  virtual void ReleaseDeviceObjects() {}
  // Builds again with the stored parameters.
  virtual bool RestoreDeviceObjects();
  virtual bool OnSetup() { return true; }
  virtual void RenderPendingGlyphs(bool /*all*/) {}
  virtual GlyphData* FindGlyph(uint32_t code);
  virtual void BindTexture(int32_t page) = 0;

  const std::string& GetName() const { return name_; }
  const std::string& GetFace() const { return face_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetWeight() const { return weight_; }

 protected:
  // Keyed by the character code itself; owns its records.
  num::NamedSet<GlyphData*> glyphs_;
  int32_t textureWidth_ = 1;
  int32_t textureHeight_ = 1;
  std::string name_;
  std::string face_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t weight_ = 0;
  bool outline_ = false;
  bool shadow_ = false;
};
