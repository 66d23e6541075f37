/*
 * Loads a bitmap font from a Lua description. Load runs the file in a fresh Lua state and reads
 * the spacing values and atlas names, then loads the atlas textures. Each table in the Font list
 * becomes a GlyphData keyed by its character code, with texture coordinates as fractions of the
 * atlas size. DrawTextW wraps the text into lines of glyph pointers with WrapText and draws them,
 * and BindAtlas picks the main or the alternate atlas for the drawing. Reload releases the atlas
 * resource and runs Load again on the remembered path.
 */
#include "ui/bitmap_font.h"

#include <algorithm>

#include "core/log.h"
#include "core/res_man.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "script/script_runtime.h"

namespace {

bool Usable(const std::unique_ptr<Image>& image) {
  return image && image->GetSurface();
}

std::unique_ptr<Image> LoadAtlas(const std::string& name) {
  Graphics* graphics = Graphics::Instance();
  std::unique_ptr<Image> image = graphics ? graphics->LoadTexture(name) : nullptr;
  // A texture without a surface counts as not loaded.
  return Usable(image) ? std::move(image) : nullptr;
}

int32_t ReadGlobalNumber(LuaPlus::LuaState* state, const char* name) {
  LuaPlus::LuaObject value = script::GetGlobal(state, name);
  // A missing or non-numeric global gives 0; fractions are truncated.
  return value.IsNumber() ? static_cast<int32_t>(value.GetNumber()) : 0;
}

std::string ReadGlobalString(LuaPlus::LuaState* state, const char* name) {
  LuaPlus::LuaObject value = script::GetGlobal(state, name);
  // The copy uses the Lua length, so embedded zero bytes are kept.
  return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : "";
}

// A glyph's character: the first byte of Glyph as a signed byte widened to 16 bits (only
// ASCII characters give their own code), else GlyphID.
uint16_t ReadCode(const LuaPlus::LuaObject& entry) {
  const std::string glyph = script::ReadString(entry, "Glyph", "");
  if (!glyph.empty()) {
    // 'A' gives 65, while the byte 0xE9 becomes -23 and then 65513.
    return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(glyph[0])));
  }
  // When both fields are missing the code is 0, and Load skips the glyph.
  return static_cast<uint16_t>(script::ReadInt(entry, "GlyphID", 0));
}

}  // namespace

BitmapFont::BitmapFont(const std::string& name) : Font(name) {}

BitmapFont::~BitmapFont() = default;

bool BitmapFont::Create(const std::string& face, int32_t, int32_t, bool, bool, int32_t) {
  return Load(face);
}

void BitmapFont::SetAltImage(const std::string& name) {
  // An empty name keeps the current alternate atlas, while a name that fails to load leaves none.
  if (!name.empty()) altAtlas_ = LoadAtlas(name);
}

void BitmapFont::DrawTextW(const std::u16string& text, const Vec2& position, const Vec2& area,
                           uint32_t flags, uint32_t colour, uint32_t) {
  // An area of zero width draws nothing and reports no drawn text.
  if (area.x <= 0.00001f || text.empty()) return;
  NotifyTextDrawn(text, colour);
  TextLine lines[kMaxLines];
  GlyphData* glyphs[kGlyphCapacity];
  int lineCount = 0;
  int charCount = 0;
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  // The area is converted to whole pixels: 0.5 of an 800-pixel width gives 400.
  WrapText(text, static_cast<int32_t>(w * area.x), static_cast<int32_t>(h * area.y), lines,
           glyphs, kGlyphCapacity, &lineCount, &charCount);
  DrawGlyphs(position, area, colour, lines, glyphs, lineCount, charCount, flags, true);
}

void BitmapFont::ReleaseImages() {
  if (atlas_) res::ResMan::Instance().UnloadResource(imageName_);
}

bool BitmapFont::Reload() {
  ReleaseImages();
  // Load takes its path by reference and overwrites filePath_ first, so the copy keeps the
  // argument separate from that member.
  const std::string path = filePath_;
  return Load(path);
}

void BitmapFont::BindAtlas(bool alternate) {
  // Without an alternate atlas, the main one is bound.
  Image* atlas = alternate && altAtlas_ ? altAtlas_.get() : atlas_.get();
  if (!atlas || !atlas->GetSurface()) return;
  Graphics* graphics = Graphics::Instance();
  if (graphics) graphics->SetTexture(0, atlas);
}

bool BitmapFont::Load(const std::string& path) {
  // The path is stored before the load succeeds, so Reload tries the same file again after a
  // failure.
  filePath_ = path;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load font file " << path);
    if (state) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  bool loaded = false;
  {
    // Missing globals give 0 for both spacing values.
    lineSpacing = ReadGlobalNumber(state, "Offset");
    verticalOffset = ReadGlobalNumber(state, "PreOffset");
    imageName_ = ReadGlobalString(state, "Img");
    if (!imageName_.empty()) {
      std::unique_ptr<Image> atlas = LoadAtlas(imageName_);
      // A failed load keeps any atlas from an earlier Load.
      if (atlas) atlas_ = std::move(atlas);
    }
    // Without an atlas no glyphs are read and Load returns false, though the spacing values are
    // already set.
    if (atlas_) {
      altImageName_ = ReadGlobalString(state, "AltImg");
      SetAltImage(altImageName_);
      // Clamping to 1 keeps the divisions below from dividing by zero.
      atlasWidth_ = std::max(1, atlas_->GetWidth());
      atlasHeight_ = std::max(1, atlas_->GetHeight());
      const float aw = static_cast<float>(atlasWidth_);
      const float ah = static_cast<float>(atlasHeight_);

      LuaPlus::LuaObject list = script::GetGlobal(state, "Font");
      if (list.IsTable()) {
        const int count = std::max(0, list.GetLength());
        // Lua lists start at 1.
        for (int i = 1; i <= count; ++i) {
          LuaPlus::LuaObject entry = list.RawGetByIndex(i);
          if (!entry.IsTable()) continue;
          auto glyph = std::make_unique<GlyphData>();
          glyph->atlasX = script::ReadInt(entry, "x", 0);
          glyph->atlasY = script::ReadInt(entry, "y", 0);
          glyph->width = script::ReadInt(entry, "w", 0);
          glyph->height = script::ReadInt(entry, "h", 0);
          glyph->offset = script::ReadInt(entry, "Offset", 0);
          glyph->preOffset = script::ReadInt(entry, "PreOffset", 0);
          // Every table entry counts toward the height, including those skipped below for code 0.
          height_ = i == 1 ? glyph->height : std::max(height_, glyph->height);
          glyph->code = ReadCode(entry);
          if (glyph->code == 0) continue;
          const int32_t u1 = script::ReadInt(entry, "u1", 0);
          const int32_t v1 = script::ReadInt(entry, "v1", 0);
          glyph->cellX = u1;
          glyph->cellY = v1;
          // The cell size is the end coordinate minus the start: u1 10 and u2 18 give a width of
          // 8.
          glyph->cellWidth = script::ReadInt(entry, "u2", 0) - u1;
          glyph->cellHeight = script::ReadInt(entry, "v2", 0) - v1;
          // Atlas pixels become fractions: x 64 on a 256-wide atlas gives 0.25.
          glyph->textureOrigin = Vec2(static_cast<float>(glyph->atlasX) / aw,
                                      static_cast<float>(glyph->atlasY) / ah);
          glyph->textureSize = Vec2(static_cast<float>(glyph->width) / aw,
                                    static_cast<float>(glyph->height) / ah);
          // A code held already keeps its first record (the markup records included).
          glyphs_.AddKey(glyph->code, std::move(glyph));
        }
      }
      loaded = true;
    }
  }
  // The state is destroyed on both paths; the glyph data is copied out of it before this.
  LuaPlus::LuaState::Destroy(state);
  return loaded;
}
