/*
 * Lays out, draws and edits a widget's wide text. Relayout turns the source text into the display
 * text through localisation and the shared substitution list, then measures it, and UpdateTextPos
 * places it by justification. Editing keys and typed characters rebuild the text through
 * SetTextKeepCaret, which always passes through SetText and Relayout, so filtering, substitutions
 * and measuring apply to every edit. The Geometry helper repeats the font's wrapping in pixels, so
 * that the caret, the selection and click positions line up with the drawn glyphs. The caret
 * rectangle is cached against the selection ends (cachedSelStart, cachedSelEnd) and recomputed
 * only when they change or are reset to -1.
 */
#include "ui/ui_text_block.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cwctype>

#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "core/string_util.h"
#include "platform/win32/messages.h"
#include "ui/console.h"
#include "ui/font_manager.h"
#include "ui/sound_output.h"
#include "ui/keyboard_device.h"
#include "ui/swear_filter.h"
#include "ui/ui_manager.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace ui {

namespace {

// A function-local static, built on first use and shared by every block; GetTextSubstitutions
// hands out the same list for callers to fill.
TextSubstitutions& TextBlockSubstitutionList() {
  static TextSubstitutions list;
  return list;
}

// Scales within a millionth of one count as unscaled, so the caret is computed once instead of
// twice.
bool TextBlockNearOne(float value) {
  return value > 0.999999f && value < 1.000001f;
}

// A key without a localised string is shown as the key itself.
std::u16string TextBlockLocalised(const std::u16string& key) {
  std::u16string localised = lang::StrMan::Instance().GetStringW(key);
  return localised.empty() ? key : localised;
}

void TextBlockReplaceAll(std::u16string& text, const std::u16string& from,
                         const std::u16string& to) {
  // An empty pattern matches at every position, so it replaces nothing.
  if (from.empty()) return;
  size_t at = 0;
  while ((at = text.find(from, at)) != std::u16string::npos) {
    text.replace(at, from.size(), to);
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not replaced again: replacing "a" with "aa" in "a" gives "aa", not an endless loop.
    at += to.size();
  }
}

// Lowers only the name, so the expected text must already be lowercase. Different lengths fail
// before any character is compared.
bool TextBlockNameEquals(const std::string& name, const char* expected) {
  const size_t length = std::char_traits<char>::length(expected);
  if (name.size() != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != expected[i]) return false;
  }
  return true;
}

}  // namespace

// Unlike IsNameChar, letters here are whatever iswalpha accepts in the current C locale, not only
// ASCII letters.
bool NameKeyFilter(char16_t character) {
  if (character >= u'0' && character <= u'9') return !input::IsShiftDown();
  return std::iswalpha(static_cast<wint_t>(character)) != 0;
}

// The font's wrapping of a text into the lines it draws, kept for caret and hit geometry.
// Named, not file-local: the block's geometry record holds one.
struct TextBlockLayout {
  // Filled by Font::WrapText. The glyph pointers are indexed by character index, as KerningShift
  // reads them.
  Font::TextLine lines[Font::kMaxLines];
  Font::GlyphData* glyphs[Font::kGlyphCapacity];
  int lineCount = 0;
  int charCount = 0;
};

// Pixel geometry of the laid-out text at a scale, placed the way the font places it.
struct UITextBlock::Geometry {
  const UITextBlock& block;
  Font& font;
  const std::u16string& shown;
  float s;
  TextBlockLayout layout;
  float lineHeight = 0.0f;  // with spacing, unscaled
  float top = 0.0f;
  float boxX = 0.0f, boxY = 0.0f, boxW = 0.0f, boxH = 0.0f;
  uint32_t flags = 0;

  Geometry(const UITextBlock& b, Font& f, const std::u16string& text, float scaleValue)
      : block(b), font(f), shown(text), s(scaleValue) {
    // The box is kept in screen fractions; it is converted to pixels here because the font wraps
    // and measures in pixels.
    const float gw = static_cast<float>(ScreenMetrics.width);
    const float gh = static_cast<float>(ScreenMetrics.height);
    boxX = block.boxPos.x * gw;
    boxY = block.boxPos.y * gh;
    boxW = block.boxSize.x * gw;
    boxH = block.boxSize.y * gh;
    // The measure flags have no left or top bit, so a left or top text falls through to the plain
    // box edge in PenX and below.
    flags = block.GetMeasureAlignFlags();
    // A box one pixel wide or less wraps at the whole screen: a zero-size box still lays its text
    // out.
    const float wrapW = boxW <= 1.0f ? gw : boxW;
    const float wrapH = boxH <= 1.0f ? gh : boxH;
    font.WrapText(shown, static_cast<int32_t>(wrapW), static_cast<int32_t>(wrapH), layout.lines,
                  layout.glyphs, Font::kGlyphCapacity, &layout.lineCount, &layout.charCount);
    lineHeight = static_cast<float>(font.GetHeight() + font.lineSpacing);
    // At least one line high, so an empty text still places its caret as one line. Example: 3
    // lines of 20 pixels at scale 1 in a 100-pixel middle-aligned box start at boxY + 20.
    const float blockHeight = static_cast<float>(std::max(layout.lineCount, 1)) * lineHeight * s;
    top = boxY;
    if (flags & Font::kBottom) {
      top = boxY + boxH - blockHeight;
    } else if (flags & Font::kMiddle) {
      top = boxY + (boxH - blockHeight) * 0.5f;
    }
    top += static_cast<float>(font.verticalOffset);
  }

  float PenX(float lineWidth) const {
    // Example: a 100-pixel line centred in a 200-pixel box at scale 1 starts at boxX + 50.
    if (flags & Font::kCentre) return boxX + (boxW - s * lineWidth) * 0.5f;
    if (flags & Font::kRight) return boxX + boxW - s * lineWidth;
    return boxX;
  }

  // The line that holds the caret index (the last one that starts at or before it).
  int LineOf(int index) const {
    int line = 0;
    for (int k = 0; k < layout.lineCount; ++k) {
      if (layout.lines[k].start <= index) line = k;
    }
    return line;
  }

  float LineTop(int line) const { return top + s * static_cast<float>(line) * lineHeight; }

  // Pen x (pixels) at the caret index.
  float CaretX(int index) const {
    if (layout.lineCount == 0) return PenX(0.0f);
    const int k = LineOf(index);
    const Font::TextLine& line = layout.lines[k];
    Font::TextLine part;
    part.start = line.start;
    // Measures the line only from its start up to the index, clamped into the line; an index past
    // the line's end gives the line's end.
    part.end = std::clamp(index, line.start, line.end);
    font.MeasureLine(shown, part, layout.glyphs);
    return PenX(line.width) + s * part.width;
  }

  float LineEndX(int line) const {
    if (layout.lineCount == 0) return PenX(0.0f);
    const Font::TextLine& l = layout.lines[line];
    return PenX(l.width) + s * l.width;
  }

  // Half the visible gap between the glyphs either side of the index, from the pen position.
  float KerningShift(int index) const {
    // No shift before the first character or after the last, nor where a glyph is missing.
    if (index <= 0 || index >= layout.charCount) return 0.0f;
    const Font::GlyphData* before = layout.glyphs[index - 1];
    const Font::GlyphData* after = layout.glyphs[index];
    if (!before || !after) return 0.0f;
    return s * static_cast<float>(after->preOffset - before->offset) * 0.5f;
  }
};

UITextBlock::UITextBlock() = default;

UITextBlock::~UITextBlock() {
  // The manager's list holds this pointer; without this it would keep it after the block is gone.
  if (registered) UIManager::Instance().RemoveTextBlock(this);
}

void UITextBlock::CopyFrom(const UITextBlock& other) {
  // Copying a block onto itself changes nothing.
  if (&other == this) return;
  textPos = other.textPos;
  textSize = other.textSize;
  borderSize = other.borderSize;
  vJust = other.vJust;
  hJust = other.hJust;
  boxPos = other.boxPos;
  boxSize = other.boxSize;
  displayText = other.displayText;
  sourceText = other.sourceText;
  fontName = other.fontName;
  font = other.font;
  textColor = other.textColor;
  scale = other.scale;
  rotation = other.rotation;
  selStart = other.selStart;
  selEnd = other.selEnd;
  // Reset so that the next UpdateCaret recomputes the caret for this block. The registered flag is
  // not copied, so the manager's list stays as it was.
  cachedSelStart = -1;
  cachedSelEnd = -1;
  maxInput = other.maxInput;
  caretSize = other.caretSize;
  caretPos = other.caretPos;
  scaledCaretPos = other.scaledCaretPos;
  localize = other.localize;
  editable = other.editable;
  multiLine = other.multiLine;
  filtered = other.filtered;
  underline = other.underline;
  wrapped = other.wrapped;
  fontDrawFlag = other.fontDrawFlag;
  password = other.password;
  charFilter = other.charFilter;
}

// Example: position 0.1 and size 0.5 with a 0.005 border give boxPos 0.105 and boxSize 0.49.
void UITextBlock::SetRect(const Vec2& position, const Vec2& size) {
  // The border is a margin on every side: the box shrinks by two borders and moves in by one,
  // so that a centred text stands on the middle of the widget, not a border left of it.
  boxPos = position + borderSize;
  boxSize = size - borderSize * 2.0f;
  // The caret geometry depends on the box, so the cached selection is forgotten.
  cachedSelStart = -1;
  cachedSelEnd = -1;
  UpdateTextPos();
}

void UITextBlock::SetFont(const std::string& name) {
  // Relayout passes fontName itself, so no self-assignment happens.
  if (&name != &fontName) fontName = name;
  FontManager& fonts = FontManager::Instance();
  Font* found = fonts.Find(fontName);
  font = found ? found : fonts.defaultFont;
}

// A filtered block always stores the filtered copy; otherwise the text is copied unless it is
// sourceText itself.
void UITextBlock::SetText(const std::u16string& text) {
  if (filtered) {
    std::u16string clean;
    SwearFilter::Instance().FilterW(text, clean);
    sourceText = std::move(clean);
  } else if (&text != &sourceText) {
    sourceText = text;
  }
  Relayout();
  // Measured on the display text, whose length can differ from the source after localisation or
  // substitutions.
  if (editable) selStart = selEnd = static_cast<int32_t>(displayText.size());
}

void UITextBlock::AppendText(const std::u16string& text) {
  // Starts from the display text, so the combined string becomes the new source text.
  SetText(displayText + (localize ? TextBlockLocalised(text) : text));
}

void UITextBlock::Relayout() {
  SetFont(fontName);
  displayText = sourceText;
  // An editable block shows its text as typed; its text is never looked up as a key.
  if (!sourceText.empty() && !editable && localize) {
    std::u16string localised = lang::StrMan::Instance().GetStringW(sourceText);
    if (!localised.empty()) displayText = std::move(localised);
  }
  // Applied after localisation and in list order, so a later pair also sees the output of an
  // earlier one.
  for (const auto& [from, to] : TextBlockSubstitutionList()) {
    TextBlockReplaceAll(displayText, from, to);
  }
  if (!displayText.empty() && font) {
    Vec2 position = boxPos;
    Vec2 size = textSize;
    // Measures the shown text, so a password box measures its Xs.
    font->MeasureTextW(GetShownText(), boxSize, &position, &size, kWrapMeasureFlags);
    textSize = size;
    // More than 1.9 line heights counts as wrapped: with a line height of 0.03, one line (0.03) is
    // not, two (0.06) are. An empty text keeps the previous textSize and wrapped values.
    wrapped = font->GetLineHeight() * kWrappedLineFactor < textSize.y;
  }
  UpdateTextPos();
}

void UITextBlock::UpdateTextPos() {
  // Measured from the widget's corner, one border outside the box: callers place a text's
  // background there, a border wider than the text on each side.
  const Vec2 corner = boxPos - borderSize;
  // Example with boxPos.y 0.105, boxSize.y 0.49, textSize.y 0.05 and border 0.005: top gives
  // 0.105, bottom 0.535, middle 0.32.
  switch (vJust) {
    case kJustTop:
      textPos.y = corner.y + borderSize.y;
      break;
    case kJustBottom:
      textPos.y = corner.y + boxSize.y - textSize.y - borderSize.y;
      break;
    default:
      textPos.y = corner.y + (boxSize.y - textSize.y) * 0.5f;
      break;
  }
  switch (hJust) {
    case kJustLeft:
      textPos.x = corner.x + borderSize.x;
      break;
    case kJustRight:
      textPos.x = corner.x + boxSize.x - textSize.x - borderSize.x;
      break;
    default:
      textPos.x = corner.x + (boxSize.x - textSize.x) * 0.5f;
      break;
  }
}

bool UITextBlock::DrawsAt(const Vec2& point) const {
  // Nothing counts as drawn for an empty text, a missing font or a colour whose alpha byte is
  // zero.
  if (displayText.empty() || !font || (textColor >> 24) == 0) return false;
  // Unlike textPos, this corner has no border shift: it is where the font puts the justified text
  // inside the box.
  Vec2 corner = boxPos;
  if (hJust == kJustRight) {
    corner.x += boxSize.x - textSize.x;
  } else if (hJust != kJustLeft) {
    corner.x += (boxSize.x - textSize.x) * 0.5f;
  }
  if (vJust == kJustBottom) {
    corner.y += boxSize.y - textSize.y;
  } else if (vJust != kJustTop) {
    corner.y += (boxSize.y - textSize.y) * 0.5f;
  }
  const Vec2 from = corner - borderSize;
  const Vec2 to = corner + textSize + borderSize;
  return point.x >= from.x && point.x <= to.x && point.y >= from.y && point.y <= to.y;
}

bool UITextBlock::Render() {
  // An empty editable block still renders, so its caret shows.
  if ((displayText.empty() && !editable) || !font) return false;
  if (!displayText.empty()) {
    // The font is shared by name, so these settings are made only for this draw and reset
    // afterwards; other blocks using the font would otherwise inherit them.
    font->underline = underline;
    font->scale = scale;
    font->rotation = rotation;
    font->textEffect = GetCurrentEffect();
    font->DrawTextW(GetShownText(), boxPos, boxSize, GetAlignFlags(), textColor, fontDrawFlag);
    font->EndDraw();
    font->underline = false;
    font->scale = 1.0f;
    font->rotation = 0.0f;
    font->textEffect = nullptr;
  }
  if (editable && IsEdited()) {
    UpdateCaret();
    // The caret sprite is made the first time the edited block is drawn.
    if (!caretSprite) {
      caretSprite = std::make_unique<UISprite>();
      caretSprite->SetImage(kCaretImage, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    }
    const bool scaled = !TextBlockNearOne(scale);
    // Only the position is recomputed at the scale; the size is the unscaled size times the scale.
    caretSprite->SetRect(scaled ? scaledCaretPos : caretPos, scaled ? caretSize * scale : caretSize,
                         rotation, 0xFFFFFFFF);
    if (rotation == 0.0f) {
      caretSprite->Render();
    } else {
      // Turned around the box centre, the same pivot CharIndexAtPoint turns clicks back around.
      caretSprite->RenderAroundPoint(boxPos + boxSize * 0.5f, true, false, 0.0f);
    }
  }
  return true;
}

int32_t UITextBlock::EditLimit() const {
  // Also capped at the font's glyph capacity, the most characters a layout can hold; the default
  // of 256 applies when that capacity is larger.
  return std::min(maxInput, static_cast<int32_t>(Font::kGlyphCapacity));
}

void UITextBlock::SetTextKeepCaret(const std::u16string& text, int32_t caret) {
  SetText(text);
  const int32_t length = static_cast<int32_t>(displayText.size());
  // Clamped because SetText can change the length through filtering or substitutions.
  selStart = selEnd = std::clamp(caret, 0, length);
}

void UITextBlock::OnChar(char16_t character) {
  if (charFilter && !charFilter(character)) return;
  // The selection is deleted before the length check, so typing over a selection works even when
  // the box is full.
  if (HasSelection()) DeleteSelection();
  const int32_t length = static_cast<int32_t>(displayText.size());
  if (length >= EditLimit()) return;
  std::u16string text = displayText;
  const int32_t caret = std::max(selStart, 0);
  if (caret >= length) {
    text.push_back(character);
  } else {
    text.insert(static_cast<size_t>(caret), 1, character);
  }
  SetTextKeepCaret(text, caret + 1);
  // Trimming cuts from the end, so the caret is moved to the new end.
  if (TrimToBox()) selStart = selEnd = static_cast<int32_t>(displayText.size());
}

void UITextBlock::DeleteSelection() {
  const int32_t length = static_cast<int32_t>(displayText.size());
  // The ends are taken in either order and clamped to the text.
  const int32_t start = std::clamp(std::min(selStart, selEnd), 0, length);
  const int32_t end = std::clamp(std::max(selStart, selEnd), 0, length);
  std::u16string text = displayText;
  text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
  SetTextKeepCaret(text, start);
}

bool UITextBlock::TrimToBox() {
  if (!font) return false;
  bool removed = false;
  while (!displayText.empty()) {
    Vec2 position = boxPos;
    Vec2 size(0.0f, 0.0f);
    int lines = 0;
    // Each pass measures the whole shown text again and drops one character.
    font->MeasureTextW(GetShownText(), boxSize, &position, &size, kWrapMeasureFlags, &lines);
    const bool over =
        multiLine ? (lines > 1 && size.y > boxSize.y - borderSize.y)
                  : (lines > 1 || size.x >= kSingleLineFill * boxSize.x - 2.0f * borderSize.x);
    if (!over) break;
    displayText.pop_back();
    removed = true;
  }
  if (removed) {
    // Makes the trimmed text the source text too, so the next Relayout does not bring the cut
    // characters back.
    const std::u16string kept = displayText;
    SetTextKeepCaret(kept, static_cast<int32_t>(kept.size()));
  }
  return removed;
}

void UITextBlock::CopyToClipboard() const {
  // A password never leaves the box.
  if (password) return;
  const int32_t length = static_cast<int32_t>(displayText.size());
  const int32_t start = std::clamp(selStart, 0, length);
  const int32_t end = std::clamp(selEnd, start, length);
  // With no selection the whole text is copied.
  const std::u16string text = start == end ? displayText
                                           : displayText.substr(static_cast<size_t>(start),
                                                                static_cast<size_t>(end - start));
  input::SetClipboardText(text);
}

void UITextBlock::Paste() {
  std::string clipboard;
  if (!input::GetClipboardText(clipboard)) return;
  // Pasted text is always appended at the end, whatever the caret position.
  const int32_t room = EditLimit() - static_cast<int32_t>(displayText.size());
  if (room <= 0) return;
  std::u16string added;
  for (char16_t c : util::Utf8ToWide(clipboard)) {
    if (static_cast<int32_t>(added.size()) >= room) break;
    // Control characters are not typed either; a multi-line box keeps line breaks.
    if (c < 0x20 && !(multiLine && c == Font::kNewline)) continue;
    if (charFilter && !charFilter(c)) continue;
    added.push_back(c);
  }
  // Never leave half a surrogate pair at the cut.
  if (!added.empty() && added.back() >= 0xD800 && added.back() < 0xDC00) added.pop_back();
  if (added.empty()) return;
  const std::u16string text = displayText + added;
  SetTextKeepCaret(text, static_cast<int32_t>(text.size()));
  TrimToBox();
  selStart = selEnd = static_cast<int32_t>(displayText.size());
}

void UITextBlock::OnKeyDown(uint32_t key) {
  if (IsConsoleOpen()) return;
  const int32_t length = static_cast<int32_t>(displayText.size());
  // Clamps into the text, and never past the selection limit.
  const int32_t limit = std::min(kSelectionLimit, length);
  selStart = std::clamp(selStart, 0, limit);
  selEnd = std::clamp(selEnd, 0, limit);
  // Every key except Shift and Control plays the sound, including keys that do nothing here.
  if (key != VK_SHIFT && key != VK_CONTROL) PlayUISound(kKeySound, 1.0f);

  // An event handler may delete the owner widget and this block with it.
  const std::shared_ptr<bool> alive = alive_.alive;
  switch (key) {
    case VK_LEFT:
      if (HasSelection()) {
        selEnd = selStart;
      } else if (selStart > 0) {
        selEnd = --selStart;
      }
      break;
    case VK_RIGHT:
      if (HasSelection()) {
        selStart = selEnd;
      } else if (selStart < length) {
        selEnd = ++selStart;
      }
      break;
    case VK_HOME:
      selStart = selEnd = 0;
      break;
    case VK_END:
      selStart = selEnd = length;
      break;
    case VK_BACK:
      if (HasSelection()) {
        DeleteSelection();
      } else if (selStart > 0) {
        std::u16string text = displayText;
        text.erase(static_cast<size_t>(selStart - 1), 1);
        SetTextKeepCaret(text, selStart - 1);
      }
      break;
    case VK_DELETE:
      if (HasSelection()) {
        DeleteSelection();
      } else if (selStart < length) {
        std::u16string text = displayText;
        text.erase(static_cast<size_t>(selStart), 1);
        SetTextKeepCaret(text, selStart);
      }
      break;
    case VK_RETURN:
      // Enter never inserts a line break, even in a multi-line box; it only fires the event, and
      // only when the owner has no movers.
      if (owner && !owner->HasMovers()) owner->FireEvent(kEventTextEnter);
      break;
    case VK_INSERT:
      // Ctrl+Insert copies, Shift+Insert pastes.
      if (input::IsCtrlDown()) {
        CopyToClipboard();
      } else if (input::IsShiftDown()) {
        Paste();
      }
      break;
    default:
      break;
  }
  // The text input event fires after every key the block handles, navigation included, unless the
  // block was deleted meanwhile.
  if (*alive) {
    UpdateCaret();
    if (owner) owner->FireEvent(kEventTextInput);
  }
}

void UITextBlock::OnClick(const Vec2& point) {
  // Example: with caret x positions 10, 20 and 30 for indices 0 to 2, a click at x 25 puts the
  // caret at index 1, the boundary to its left.
  selStart = selEnd = CharIndexAtPoint(point) - 1;
}

void UITextBlock::SelectAll() {
  selStart = 0;
  selEnd = static_cast<int32_t>(displayText.size());
}

void UITextBlock::OnDrag(const Vec2& from, const Vec2& to) {
  const int32_t fromIndex = CharIndexAtPoint(from);
  const int32_t toIndex = CharIndexAtPoint(to);
  // The start is the boundary left of the press and the end the index one past the release
  // boundary, so the character under the release point is selected; when the release lies left of
  // the start, the roles swap.
  selStart = fromIndex - 1;
  selEnd = toIndex;
  if (toIndex < selStart) {
    selStart = toIndex - 1;
    selEnd = fromIndex;
  }
  if (selStart < 0) selEnd = 0;
  // CharIndexAtPoint can return length + 1.
  selEnd = std::min(selEnd, static_cast<int32_t>(displayText.size()));
}

bool UITextBlock::HitTest(const Vec2& point) const {
  if (owner) return owner->HitTest(point);
  return point.x >= boxPos.x && point.x <= boxPos.x + boxSize.x && point.y >= boxPos.y &&
         point.y <= boxPos.y + boxSize.y;
}

int32_t UITextBlock::CharIndexAtPoint(const Vec2& point) {
  const int32_t length = static_cast<int32_t>(displayText.size());
  // Without a font the caret goes to the start.
  if (!font) return 1;
  Vec2 local = point;
  if (rotation != 0.0f) {
    const Vec2 centre = boxPos + boxSize * 0.5f;
    // The point is turned back around the box centre so it can be tested against the unturned
    // layout.
    local = centre + RotateScreenVector(point - centre, -rotation * kDegreesToRadians);
  }
  const std::u16string shown = GetShownText();
  const Geometry geometry(*this, *font, shown, TextBlockNearOne(scale) ? 1.0f : scale);
  // Only x is compared; the point's y plays no part, so in several lines the first index whose
  // caret x passes the point wins.
  const float x = local.x * static_cast<float>(ScreenMetrics.width);
  if (x < geometry.CaretX(0)) return 1;
  for (int32_t i = 1; i <= length; ++i) {
    if (geometry.CaretX(i) > x) return i;
  }
  return length + 1;
}

void UITextBlock::ComputeCaret(float s, Vec2& position, Vec2& size) const {
  const float gw = static_cast<float>(ScreenMetrics.width);
  const float gh = static_cast<float>(ScreenMetrics.height);
  const std::u16string shown = GetShownText();
  const Geometry geometry(*this, *font, shown, s);
  const int line = geometry.LineOf(selStart);
  const float y = geometry.LineTop(line);
  const float height = static_cast<float>(font->GetHeight());
  float left = 0.0f;
  float width = 0.0f;
  if (HasSelection()) {
    left = geometry.CaretX(selStart);
    // A selection that goes on past the caret's line is drawn only up to that line's end.
    const float right =
        geometry.LineOf(selEnd) == line ? geometry.CaretX(selEnd) : geometry.LineEndX(line);
    width = right - left;
  } else {
    const float x = geometry.CaretX(selStart) + geometry.KerningShift(selStart);
    // Without a selection the caret is a two-pixel bar centred in the gap between the glyphs.
    left = x - 1.0f;
    width = 2.0f;
  }
  position = Vec2(left / gw, y / gh);
  size = Vec2(width / gw, height / gh);
}

void UITextBlock::UpdateCaret() {
  if (!font || !editable) return;
  // An unchanged selection keeps the cached caret.
  if (selStart == cachedSelStart && selEnd == cachedSelEnd) return;
  const int32_t length = static_cast<int32_t>(displayText.size());
  selStart = std::clamp(selStart, 0, length);
  // Afterwards selEnd is never before selStart.
  selEnd = std::clamp(selEnd, selStart, length);
  ComputeCaret(1.0f, caretPos, caretSize);
  if (TextBlockNearOne(scale)) {
    scaledCaretPos = caretPos;
  } else {
    Vec2 unusedSize;
    ComputeCaret(scale, scaledCaretPos, unusedSize);
  }
  cachedSelStart = selStart;
  cachedSelEnd = selEnd;
}

void UITextBlock::TickEffects(float dt) {
  if (effects.empty()) return;
  // Only the first effect runs; its successor is started in the tick where it finished and is
  // updated from the next tick.
  effects.front()->Update(dt);
  if (!effects.front()->finished) return;
  effects.erase(effects.begin());
  if (!effects.empty()) effects.front()->Start();
}

void UITextBlock::ClearEffects(bool all) {
  if (all) {
    effects.clear();
  } else if (!effects.empty()) {
    // The next effect is not started here.
    effects.erase(effects.begin());
  }
}

void UITextBlock::AddEffect(std::unique_ptr<UITextEffect> effect) {
  if (!effect) return;
  effects.push_back(std::move(effect));
  // Only an effect added to an empty list starts at once; later ones wait their turn.
  if (effects.size() == 1) effects.front()->Start();
}

bool UITextBlock::IsEdited() const {
  return UIManager::Instance().GetEditedTextBlock() == this;
}

std::u16string UITextBlock::GetShownText() const {
  // Same length as the display text, so caret indices match the drawn Xs.
  return password ? std::u16string(displayText.size(), u'X') : displayText;
}

uint32_t UITextBlock::GetAlignFlags() const {
  uint32_t flags = kAlignBase;
  // Example: left and top give 0x443; centre and middle give 0x454.
  flags |= hJust == kJustLeft ? kAlignLeft : hJust == kJustRight ? kAlignRight : kAlignCenter;
  flags |= vJust == kJustTop ? kAlignTop : vJust == kJustBottom ? kAlignBottom : kAlignMiddle;
  return flags;
}

uint32_t UITextBlock::GetMeasureAlignFlags() const {
  // Example: 0x443 becomes 0x440.
  return GetAlignFlags() & ~(kAlignLeft | kAlignTop);
}

bool UITextBlock::IsNameChar(char16_t character) {
  // ASCII letters only, unlike NameKeyFilter.
  if ((character >= u'A' && character <= u'Z') || (character >= u'a' && character <= u'z')) {
    return true;
  }
  if (character >= u'0' && character <= u'9') {
    return !input::IsShiftDown();
  }
  return false;
}

Vec2 UITextBlock::RotateScreenVector(const Vec2& vector, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // The vector is in screen fractions, whose x and y units differ in pixels, so the cross terms
  // are scaled by the aspect ratio. Example at 1920 by 1080: (0, 0.1) turned by 90 degrees gives
  // (-0.05625, 0), both 108 pixels long.
  return Vec2(vector.x * c - vector.y * s * ScreenMetrics.heightOverWidth,
              vector.y * c + vector.x * s * ScreenMetrics.widthOverHeight);
}

int32_t UITextBlock::HJustFromName(const std::string& name) {
  // Any case matches; "center" and every unknown name give centre. Left and top share the value 1,
  // so each axis has its own parser.
  if (TextBlockNameEquals(name, "left")) return kJustLeft;
  if (TextBlockNameEquals(name, "right")) return kJustRight;
  return kJustCenter;
}

int32_t UITextBlock::VJustFromName(const std::string& name) {
  if (TextBlockNameEquals(name, "top")) return kJustTop;
  if (TextBlockNameEquals(name, "bottom")) return kJustBottom;
  return kJustCenter;
}

const char* UITextBlock::HJustName(int32_t value) {
  return value == kJustLeft ? "left" : value == kJustRight ? "right" : "center";
}

const char* UITextBlock::VJustName(int32_t value) {
  return value == kJustTop ? "top" : value == kJustBottom ? "bottom" : "center";
}

TextSubstitutions& GetTextSubstitutions() {
  return TextBlockSubstitutionList();
}

bool IsConsoleOpen() {
  return console::Console::Instance().open;
}

void PlayUISound(const std::string& name, float volume) {
  // Without a registered sound output nothing plays.
  if (SoundOutput* output = SoundOutput::Get()) output->PlaySample(name, volume);
}

}  // namespace ui
