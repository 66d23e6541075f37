// A text widget that wraps its own text over several lines with its text block's font and
// draws the lines itself. Texts beyond the glyph table or the line table are cut.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/font.h"
#include "ui/ui_widget.h"

namespace ui {

class UIMultiLine : public UIWidget {
 public:
  static constexpr int32_t kGlyphTableSize = 1024;
  static constexpr int32_t kLineTableSize = 100;
  static_assert(kLineTableSize >= Font::kMaxLines, "the wrap writes up to kMaxLines lines");

  UIMultiLine(UIWidget* parentWidget, const std::string& widgetName);

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  // Lays the (localised) text out into the tables; the base text block is not touched.
  void SetTextW(const std::u16string& wide) override;
  void RefreshText() override;
  UIWidget* Clone() override;

  Font::GlyphData* glyphs[kGlyphTableSize] = {};
  Font::TextLine lines[kLineTableSize];
  int32_t lineCount = 0;
  int32_t charCount = 0;
  std::u16string sourceText;
  std::u16string displayText;  // what the tables were laid out from
};

}  // namespace ui
