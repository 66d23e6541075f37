/*
 * Shows localised text wrapped into lines inside the widget's rectangle. SetTextW looks the text
 * up and wraps it with the font into the line and glyph tables, and Render draws from those
 * tables. RefreshText redoes the wrap for the widget and then for its children.
 */
#include "ui/ui_multi_line.h"

#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "graphics/font.h"
#include "ui/ui_widget_clone.h"

namespace ui {

UIMultiLine::UIMultiLine(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeMultiLine;
}

bool UIMultiLine::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

bool UIMultiLine::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  return true;
}

bool UIMultiLine::Tick(float dt) {
  UIWidget::Tick(dt);
  return true;
}

void UIMultiLine::SetTextW(const std::u16string& wide) {
  sourceText = wide;
  // An empty lookup falls back to the text as given. The counts are zeroed before the font check,
  // so with no font no old wrap stays counted.
  displayText = lang::StrMan::Instance().GetStringW(sourceText);
  if (displayText.empty()) displayText = sourceText;
  lineCount = 0;
  charCount = 0;
  if (!text.font) return;
  const Vec2 inner = size - text.borderSize * 2.0f;
  // The inner size is the rectangle less a border on each side, as a fraction of the screen. A
  // width of 0.5 with a border of 0.05 on an 800-pixel screen wraps at 0.4 × 800 = 320 pixels.
  const auto maxWidth = static_cast<int32_t>(static_cast<float>(ScreenMetrics.width) * inner.x);
  const auto maxHeight = static_cast<int32_t>(static_cast<float>(ScreenMetrics.height) * inner.y);
  int wrapped = 0;
  int chars = 0;
  text.font->WrapText(displayText, maxWidth, maxHeight, lines, glyphs, kGlyphTableSize, &wrapped,
                      &chars);
  lineCount = wrapped;
  charCount = chars;
}

void UIMultiLine::RefreshText() {
  const std::u16string again = sourceText;
  SetTextW(again);
  // The widget re-wraps from its kept source text first, then each child refreshes in turn.
  for (size_t i = 0; i < Size(); ++i) At(i)->RefreshText();
}

bool UIMultiLine::Render(bool force) {
  if (!UIWidget::Render(force) || !text.font) return false;
  const Vec2 inner = size - text.borderSize * 2.0f;
  NotifyTextDrawn(displayText, color);
  text.font->DrawGlyphs(position, inner, color, lines, glyphs, lineCount, charCount, 0, true);
  return true;
}

UIWidget* UIMultiLine::Clone() {
  auto* copy = new UIMultiLine(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  // The copied text is wrapped again, so the copy's line and glyph tables are built for the copy.
  copy->SetTextW(copy->text.sourceText);
  return copy;
}

}  // namespace ui
