/*
 * Tests UITextBlock: typing limits and filters, editing keys, the clipboard, localisation, layout
 * by justification, drawing through the font, caret and selection geometry, mouse picking, events
 * and text effects. TenPixelFont gives every glyph a fixed size and records each draw, so pixel
 * positions can be counted by hand. HeldModifiers posts key messages to a real window so that
 * Shift and Control read as held. The fixture sets a 1000 by 500 screen, registers the font, sizes
 * the block, and undoes the global changes in TearDown.
 */
#include "ui/ui_text_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "doubles/recording_sound_output.h"
#include "ui/console.h"
#include "core/str_man.h"
#include "core/string_util.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "ui/keyboard_device.h"
#include "ui/font_manager.h"
#include "ui/swear_filter.h"
#include "ui/ui_manager.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace {

using ui::UITextBlock;

// Every glyph 10 pixels wide and 20 high, so positions are easy to count.
class TenPixelFont : public Font {
 public:
  // A snapshot of one DrawTextW call, including the font's scale, rotation, underline and effect
  // at that moment, so a test can see what Render set before it restored them.
  struct Draw {
    std::u16string text;
    Vec2 position, area;
    uint32_t flags = 0, colour = 0, spare = 0;
    float scale = 0.0f, rotation = 0.0f;
    bool underline = false;
    TextEffect* effect = nullptr;
  };

  // Printable ASCII from space up to just below 0x7F, each glyph 10 pixels wide and 20 high.
  TenPixelFont() : Font("TenPixel") {
    height_ = 20;
    for (char16_t c = u' '; c < 0x7F; ++c) AddGlyph(c, 10);
  }

  // Records the call, then wraps the text within the area converted to pixels and draws the
  // glyphs, so the glyph bounds and the device quads are real.
  void DrawTextW(const std::u16string& text, const Vec2& position, const Vec2& area, uint32_t flags,
                 uint32_t colour, uint32_t spare = 0) override {
    draws.push_back(
        {text, position, area, flags, colour, spare, scale, rotation, underline, textEffect});
    TextLine lines[kMaxLines];
    GlyphData* glyphs[kGlyphCapacity];
    int lineCount = 0;
    int charCount = 0;
    WrapText(text, static_cast<int32_t>(ScreenMetrics.width * area.x),
             static_cast<int32_t>(ScreenMetrics.height * area.y), lines, glyphs, kGlyphCapacity,
             &lineCount, &charCount);
    DrawGlyphs(position, area, colour, lines, glyphs, lineCount, charCount, flags, true);
  }
  void BindAtlas(bool) override {}
  void EndDraw() override { ++endDraws; }

  // RemoveKey comes before AddKey so that redefining a code, as a later test does for 'b',
  // replaces the old glyph.
  void AddGlyph(char16_t code, int32_t width, int32_t preOffset = 0, int32_t offset = 0) {
    auto glyph = std::make_unique<GlyphData>();
    glyph->code = code;
    glyph->width = width;
    glyph->height = height_;
    glyph->preOffset = preOffset;
    glyph->offset = offset;
    glyphs_.RemoveKey(code);
    glyphs_.AddKey(code, std::move(glyph));
  }

  std::vector<Draw> draws;
  int endDraws = 0;
};

// The modifier keys as the system reports them: a key message taken out of the queue of a
// window record sets the key state the editing keys read.
class HeldModifiers {
 public:
  HeldModifiers() : window_(platform::CreateAppWindow("text block keys", 100, 100, true)) {}
  // Releases both modifiers so that a key held by one test is not still held in the next.
  ~HeldModifiers() {
    Set(VK_CONTROL, false);
    Set(VK_SHIFT, false);
    platform::DestroyAppWindow(window_);
  }
  // The loop body is empty; removing each pending message from the queue is the whole step.
  void Set(UINT key, bool down) {
    platform::PostInputMessage(window_, down ? WM_KEYDOWN : WM_KEYUP, key, 0);
    MSG msg;
    while (PeekMessageA(&msg, window_, 0, 0, PM_REMOVE)) {
    }
  }

 private:
  HWND window_;
};

// The clipboard lives in the display: without one the tests that paste or copy are skipped.
bool HaveClipboard() {
  // The result of starting video stands for whether a clipboard exists.
  return platform::StartVideo();
}
void PutClipboard(const std::string& utf8) {
  // The UTF-8 text is converted to wide characters before being stored.
  ASSERT_TRUE(input::SetClipboardText(util::Utf8ToWide(utf8)));
}
// The clipboard's text, "" when it holds none.
std::string ClipboardText() {
  std::string text;
  input::GetClipboardText(text);
  return text;
}

class TextBlockTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1000, 500);
    // An open console makes the editing keys do nothing, so each test starts with it closed.
    console::Console::Instance().open = false;

    auto owned = std::make_unique<TenPixelFont>();
    font_ = owned.get();
    FontManager::Instance().Add("TenPixel", std::move(owned));
    block_.SetFont("TenPixel");
    // Box from (100, 100) pixels, 190 by 45 pixels inside the border (5 by 2.5 pixels).
    block_.SetRect(Vec2(0.095f, 0.195f), Vec2(0.2f, 0.1f));
  }
  void TearDown() override {
    ui::UIManager::Instance().SetEditedTextBlock(nullptr);
    FontManager::Instance().Remove("TenPixel");
    console::Console::Instance().open = false;
    DrawingGlobalsTest::TearDown();
  }

  // An editable left- and top-justified box holding text with the given selection.
  void MakeBox(const std::u16string& text, int32_t start, int32_t end) {
    // SetText on an editable block moves the caret to the end; the selection given here is set
    // afterwards and overrides it.
    block_.editable = true;
    block_.hJust = UITextBlock::kJustLeft;
    block_.vJust = UITextBlock::kJustTop;
    block_.SetText(text);
    block_.selStart = start;
    block_.selEnd = end;
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) block_.OnChar(c);
  }

  graphics_test::FakeGraphics graphics_;
  TenPixelFont* font_ = nullptr;
  UITextBlock block_;
  ui::RecordingSoundOutput sound_;
  HeldModifiers keys_;
};

// With maxInput 5 the sixth character is dropped and the caret stops at 5.
TEST_F(TextBlockTest, MaximumInputDropsTheSixthCharacterAndFilterRejectsCharacters) {
  MakeBox(u"", 0, 0);
  block_.maxInput = 5;
  Type(u"abcdef");
  EXPECT_EQ(block_.displayText, u"abcde");
  EXPECT_EQ(block_.selStart, 5);

  MakeBox(u"", 0, 0);
  block_.maxInput = 256;
  // IsNameChar keeps letters and digits here but drops '-' and the space; with Shift held, the '2'
  // is rejected and the 'c' kept.
  block_.charFilter = &UITextBlock::IsNameChar;
  Type(u"a-1 B");
  EXPECT_EQ(block_.displayText, u"a1B");
  keys_.Set(VK_SHIFT, true);  // shifted digits are punctuation on the keyboard
  Type(u"2c");
  EXPECT_EQ(block_.displayText, u"a1Bc");
}

TEST_F(TextBlockTest, TypingReplacesTheSelectionAndInsertsAtTheCaret) {
  MakeBox(u"abcd", 1, 3);
  // The selected "bc" (indices 1 to 3) is replaced by X, and the caret lands just after it at 2.
  block_.OnChar(u'X');
  EXPECT_EQ(block_.displayText, u"aXd");
  EXPECT_EQ(block_.selStart, 2);
  EXPECT_EQ(block_.selEnd, 2);
  block_.selStart = block_.selEnd = 0;
  block_.OnChar(u'Y');
  EXPECT_EQ(block_.displayText, u"YaXd");
  EXPECT_EQ(block_.selStart, 1);
}

TEST_F(TextBlockTest, SingleLineBoxDropsWhatPassesTheRightEdge) {
  // 0.97 * 190 px - 2 * 5 px = 174.3 px: seventeen glyphs fit.
  MakeBox(u"", 0, 0);
  block_.selStart = block_.selEnd = 0;
  // Twenty characters are typed and seventeen are kept, so the caret sits at 17.
  Type(u"abcdefghijklmnopqrst");
  EXPECT_EQ(block_.displayText, u"abcdefghijklmnopq");
  EXPECT_EQ(block_.selStart, 17);
  EXPECT_EQ(block_.selEnd, 17);

  // Typing in the middle of a full box pushes the last character out; the caret goes to the end.
  block_.selStart = block_.selEnd = 0;
  // Z goes in at the front; the full box then drops the trailing q, and the caret moves to 17.
  block_.OnChar(u'Z');
  EXPECT_EQ(block_.displayText, u"Zabcdefghijklmnop");
  EXPECT_EQ(block_.selStart, 17);
}

TEST_F(TextBlockTest, MultiLineBoxKeepsWhatFitsTheBoxHeight) {
  MakeBox(u"", 0, 0);
  block_.multiLine = true;
  Type(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm");
  Vec2 position = block_.boxPos;
  Vec2 size;
  int lines = 0;
  // Measuring the kept text within the box gives its height: 0.08 is 40 of the 500 screen pixels,
  // that is two 20-pixel lines.
  font_->MeasureTextW(block_.displayText, block_.boxSize, &position, &size, 0x40, &lines);
  // Two lines of glyphs (40 px) fit the 45 px box, a third would not.
  EXPECT_NEAR(size.y, 0.08f, 1e-6f);
  EXPECT_GE(lines, 2);
  EXPECT_EQ(block_.displayText.substr(0, 19), u"aaaa bbbb cccc dddd");
  // Well under the 64 characters typed survive.
  EXPECT_LT(block_.displayText.size(), 45u);
  EXPECT_EQ(block_.selStart, static_cast<int32_t>(block_.displayText.size()));
}

// One row per key: the starting text and selection, the key, and the text and selection expected
// after it.
struct KeyCase {
  const char* name;
  std::u16string text;
  int32_t start, end;
  uint32_t key;
  std::u16string expectText;
  int32_t expectStart, expectEnd;
};

TEST_F(TextBlockTest, EditingKeys) {
  const KeyCase cases[] = {
      {"backspace at 0", u"abc", 0, 0, VK_BACK, u"abc", 0, 0},
      {"backspace all selected", u"abc", 0, 3, VK_BACK, u"", 0, 0},
      {"backspace mid", u"abc", 2, 2, VK_BACK, u"ac", 1, 1},
      {"delete at end", u"abc", 3, 3, VK_DELETE, u"abc", 3, 3},
      {"delete mid", u"abc", 1, 1, VK_DELETE, u"ac", 1, 1},
      {"delete selection", u"abcd", 1, 3, VK_DELETE, u"ad", 1, 1},
      {"left at 0", u"abc", 0, 0, VK_LEFT, u"abc", 0, 0},
      {"left", u"abc", 2, 2, VK_LEFT, u"abc", 1, 1},
      {"left collapses to start", u"abc", 1, 3, VK_LEFT, u"abc", 1, 1},
      {"right at end", u"abc", 3, 3, VK_RIGHT, u"abc", 3, 3},
      {"right", u"abc", 1, 1, VK_RIGHT, u"abc", 2, 2},
      {"right collapses to end", u"abc", 0, 2, VK_RIGHT, u"abc", 2, 2},
      {"home", u"abc", 2, 3, VK_HOME, u"abc", 0, 0},
      {"end", u"abc", 0, 1, VK_END, u"abc", 3, 3},
      {"caret beyond text is clamped", u"abc", 900, 2000, VK_LEFT, u"abc", 2, 2},
      {"other key", u"abc", 1, 1, 'Q', u"abc", 1, 1},
  };
  // Each row rebuilds the box, so rows do not depend on one another.
  for (const KeyCase& c : cases) {
    MakeBox(c.text, c.start, c.end);
    block_.OnKeyDown(c.key);
    EXPECT_EQ(block_.displayText, c.expectText) << c.name;
    EXPECT_EQ(block_.selStart, c.expectStart) << c.name;
    EXPECT_EQ(block_.selEnd, c.expectEnd) << c.name;
  }
}

TEST_F(TextBlockTest, KeysPlayTheKeySoundExceptModifiers) {
  // Shift and Control play nothing; Tab plays the key sound once.
  MakeBox(u"abc", 0, 0);
  block_.OnKeyDown(VK_SHIFT);
  block_.OnKeyDown(VK_CONTROL);
  EXPECT_TRUE(sound_.plays().empty());
  block_.OnKeyDown(VK_TAB);
  EXPECT_EQ(sound_.plays(), std::vector<std::string>{"play textbox_new_text 1"});
  EXPECT_EQ(block_.displayText, u"abc");  // Tab edits nothing
}

TEST_F(TextBlockTest, WhileTheConsoleIsOpenEditingKeysDoNothingButCharactersArrive) {
  MakeBox(u"abc", 3, 3);
  // With the console open, the movement and deletion keys, Return, Shift+Insert and Ctrl+Insert
  // all leave the text, the caret, the sound output and the clipboard as they were.
  console::Console::Instance().open = true;
  const bool clipboard = HaveClipboard();
  if (clipboard) PutClipboard("zz");
  for (uint32_t key : {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_BACK, VK_DELETE, VK_RETURN}) {
    block_.OnKeyDown(key);
  }
  keys_.Set(VK_SHIFT, true);
  block_.OnKeyDown(VK_INSERT);
  keys_.Set(VK_SHIFT, false);
  keys_.Set(VK_CONTROL, true);
  block_.OnKeyDown(VK_INSERT);
  EXPECT_EQ(block_.displayText, u"abc");
  EXPECT_EQ(block_.selStart, 3);
  EXPECT_TRUE(sound_.plays().empty());
  if (clipboard) {
    EXPECT_EQ(ClipboardText(), "zz") << "nothing copied";
  }
  // Characters still arrive through OnChar while the console is open.
  block_.OnChar(u'd');
  EXPECT_EQ(block_.displayText, u"abcd");
}

TEST_F(TextBlockTest, CtrlInsertCopiesTheSelectionOrAllButNothingFromAPassword) {
  if (!HaveClipboard()) GTEST_SKIP() << "no display: no clipboard";
  MakeBox(u"secret", 1, 3);
  keys_.Set(VK_CONTROL, true);
  // The selection 1 to 3 of "secret" is copied as "ec".
  block_.OnKeyDown(VK_INSERT);
  EXPECT_EQ(ClipboardText(), "ec");
  block_.selStart = block_.selEnd = 2;
  // With an empty selection the whole text is copied.
  block_.OnKeyDown(VK_INSERT);
  EXPECT_EQ(ClipboardText(), "secret");

  PutClipboard("kept");
  block_.password = true;
  block_.SelectAll();
  // A password block copies nothing, so the clipboard keeps "kept"; its shown text is one X per
  // character.
  block_.OnKeyDown(VK_INSERT);
  EXPECT_EQ(ClipboardText(), "kept");
  EXPECT_EQ(block_.GetShownText(), u"XXXXXX");
}

TEST_F(TextBlockTest, ShiftInsertPastesAtTheEndWithinEveryBound) {
  if (!HaveClipboard()) GTEST_SKIP() << "no display: no clipboard";
  keys_.Set(VK_SHIFT, true);

  MakeBox(u"ab", 0, 0);
  // The caret is at 0, yet the paste is appended at the end. The é is decoded from two UTF-8 bytes
  // and the line break is dropped, so the caret ends at 4.
  PutClipboard("c\xc3\xa9\n");  // UTF-8; the line break is not typed
  block_.OnKeyDown(VK_INSERT);
  EXPECT_EQ(block_.displayText, u"abc\u00e9");
  EXPECT_EQ(block_.selStart, 4);

  // The maximum input length holds for pasted text too.
  MakeBox(u"ab", 0, 0);
  block_.maxInput = 4;
  PutClipboard("cdefg");
  block_.OnKeyDown(VK_INSERT);
  // maxInput 4 leaves room for only "cd" of the five pasted characters.
  EXPECT_EQ(block_.displayText, u"abcd");

  // The character filter as well, and the box width.
  MakeBox(u"", 0, 0);
  block_.maxInput = 256;
  block_.charFilter = &UITextBlock::IsNameChar;
  PutClipboard("a-b-c-dddddddddddddddddddddd");
  block_.OnKeyDown(VK_INSERT);
  // The filter drops the three dashes, leaving "abc" and 22 d's. The box width then keeps 17
  // glyphs: "abc" and 14 d's.
  EXPECT_EQ(block_.displayText, u"abcdddddddddddddd");
  EXPECT_EQ(block_.selStart, 17);

  // A clipboard without text changes nothing.
  MakeBox(u"ab", 1, 1);
  PutClipboard("");
  block_.OnKeyDown(VK_INSERT);
  EXPECT_EQ(block_.displayText, u"ab");
}

TEST_F(TextBlockTest, FilteredBlocksPassTypedAndPastedTextThroughTheSwearFilter) {
  // The swear filter is a singleton, so its entries are saved here and put back at the end.
  const auto saved = SwearFilter::Instance().GetEntries();
  SwearFilter::Instance().SetEntries({{{u"darn"}, u"****"}});
  MakeBox(u"", 0, 0);
  block_.filtered = true;
  Type(u"oh darn");
  EXPECT_EQ(block_.displayText, u"oh ****");
  if (HaveClipboard()) {
    keys_.Set(VK_SHIFT, true);
    PutClipboard("darn");
    block_.OnKeyDown(VK_INSERT);
    // The pasted word is filtered too and appended after the typed text.
    EXPECT_EQ(block_.displayText, u"oh ********");
  }
  SwearFilter::Instance().SetEntries(saved);
}

TEST_F(TextBlockTest, SourceTextIsLocalisedUnlessEditable) {
  lang::StrMan::Instance().Add("greet", std::make_unique<lang::StrEntry>(lang::StrEntry{u"Hello"}));
  // The text is looked up as a string key: displayText gets the entry and sourceText keeps the
  // key. A key that is not found is shown as it stands.
  block_.SetText(u"greet");
  EXPECT_EQ(block_.displayText, u"Hello");
  EXPECT_EQ(block_.sourceText, u"greet");
  block_.SetText(u"no_such_key");
  EXPECT_EQ(block_.displayText, u"no_such_key");

  block_.SetText(u"");
  // AppendText looks up each piece on its own, so "greet" becomes Hello and the "!", with no
  // entry, is kept as it is.
  block_.AppendText(u"greet");
  block_.AppendText(u"!");
  EXPECT_EQ(block_.displayText, u"Hello!");

  // With localisation off, or with the block editable, the key is shown raw; being editable also
  // puts the caret at the end, 5.
  block_.localize = false;
  block_.SetText(u"greet");
  EXPECT_EQ(block_.displayText, u"greet");

  block_.localize = true;
  block_.editable = true;
  block_.SetText(u"greet");
  EXPECT_EQ(block_.displayText, u"greet");
  EXPECT_EQ(block_.selStart, 5);

  // Relayout applies the global substitutions to the shown text; the list and the string entry are
  // emptied afterwards.
  ui::GetTextSubstitutions().push_back({u"ee", u"EE"});
  block_.Relayout();
  EXPECT_EQ(block_.displayText, u"grEEt");
  ui::GetTextSubstitutions().clear();
  lang::StrMan::Instance().Remove("greet");
}

// The border is a margin on every side of the widget's rectangle: a centred text's glyphs stand
// on the rectangle's middle, a left or right one a border in from its edge.
TEST_F(TextBlockTest, DrawnTextKeepsTheBorderOnEverySide) {
  // Widget from (100, 100) to (300, 150) pixels; border 5 by 2.5 pixels; "abc" is 30 by 20.
  block_.SetRect(Vec2(0.1f, 0.2f), Vec2(0.2f, 0.1f));
  block_.SetText(u"abc");
  struct Case {
    int32_t h, v;
    float left, top;  // of the drawn glyphs, pixels
  } const cases[] = {
      {UITextBlock::kJustCenter, UITextBlock::kJustCenter, 185.0f, 115.0f},
      {UITextBlock::kJustLeft, UITextBlock::kJustTop, 105.0f, 102.0f},
      {UITextBlock::kJustRight, UITextBlock::kJustBottom, 265.0f, 127.0f},
  };
  // Centred: x = 100 + (200 - 30) / 2 = 185 and y = 100 + (50 - 20) / 2 = 115. Left is 100 + 5 =
  // 105; right is 300 - 5 - 30 = 265.
  for (const Case& c : cases) {
    block_.hJust = c.h;
    block_.vJust = c.v;
    block_.Relayout();
    ASSERT_TRUE(block_.Render());
    EXPECT_FLOAT_EQ(font_->GetBoundsMin().x, c.left) << c.h;
    EXPECT_FLOAT_EQ(font_->GetBoundsMax().x, c.left + 30.0f) << c.h;
    EXPECT_FLOAT_EQ(font_->GetBoundsMin().y, c.top) << c.v;
  }
}

TEST_F(TextBlockTest, LayoutPlacesTheTextByJustification) {
  // The box is the rectangle less the border: 0.2 - 2 × 0.005 = 0.19 across, and 0.1 - 2 × 0.005 =
  // 0.09 down.
  EXPECT_NEAR(block_.boxSize.x, 0.19f, 1e-6f);
  EXPECT_NEAR(block_.boxSize.y, 0.09f, 1e-6f);
  block_.SetText(u"abc");  // 30 x 20 px
  // "abc" is 30 pixels, 30 / 1000 = 0.03, and 20 pixels high, 20 / 500 = 0.04.
  EXPECT_NEAR(block_.textSize.x, 0.03f, 1e-6f);
  EXPECT_NEAR(block_.textSize.y, 0.04f, 1e-6f);
  EXPECT_FALSE(block_.wrapped);

  struct Case {
    int32_t h, v;
    float x, y;
  } const cases[] = {
      {UITextBlock::kJustCenter, UITextBlock::kJustCenter, 0.095f + 0.08f, 0.195f + 0.025f},
      {UITextBlock::kJustLeft, UITextBlock::kJustTop, 0.1f, 0.2f},
      {UITextBlock::kJustRight, UITextBlock::kJustBottom, 0.095f + 0.19f - 0.03f - 0.005f,
       0.195f + 0.09f - 0.04f - 0.005f},
  };
  // Centred x = 0.095 + (0.19 - 0.03) / 2, y = 0.195 + (0.09 - 0.04) / 2. Left and top sit one
  // border in, at (0.1, 0.2). Right and bottom subtract the text size and one border from the
  // box's far edges.
  for (const Case& c : cases) {
    block_.hJust = c.h;
    block_.vJust = c.v;
    block_.Relayout();
    EXPECT_NEAR(block_.textPos.x, c.x, 1e-5f) << c.h;
    EXPECT_NEAR(block_.textPos.y, c.y, 1e-5f) << c.v;
  }

  // 24 glyphs make 240 pixels, more than the 190-pixel box, so the text wraps.
  block_.SetText(u"aaaa bbbb cccc dddd eeee");
  EXPECT_TRUE(block_.wrapped);

  // A font name the manager lacks falls back to its default font.
  FontManager::Instance().defaultFont = font_;
  // The unknown name is kept in fontName while the manager's default font is used.
  block_.SetFont("Nowhere");
  EXPECT_EQ(block_.font, font_);
  EXPECT_EQ(block_.fontName, "Nowhere");
}

TEST_F(TextBlockTest, RenderDrawsThroughTheFontAndRestoresItsFields) {
  // An empty block that is not editable draws nothing and returns false.
  EXPECT_FALSE(block_.Render()) << "empty and not editable";

  block_.effects.push_back(std::make_unique<ui::UITextEffect>());
  block_.underline = true;
  block_.scale = 2.0f;
  block_.rotation = 0.0f;
  block_.textColor = 0xFF102030;
  block_.fontDrawFlag = 7;
  block_.hJust = UITextBlock::kJustRight;
  block_.vJust = UITextBlock::kJustTop;
  block_.password = true;
  block_.SetText(u"pw");
  // The password text is drawn as one X per character. fontDrawFlag travels in the spare argument,
  // and the block's scale, underline and first effect are set on the font for the draw. Afterwards
  // the font is back at scale 1 with no underline or effect, and EndDraw has run once.
  ASSERT_TRUE(block_.Render());
  ASSERT_EQ(font_->draws.size(), 1u);
  const TenPixelFont::Draw& d = font_->draws[0];
  EXPECT_EQ(d.text, u"XX");
  EXPECT_EQ(d.flags, 0x440u | 0x8u | 0x1u);
  EXPECT_EQ(d.colour, 0xFF102030u);
  EXPECT_EQ(d.spare, 7u);
  EXPECT_FLOAT_EQ(d.scale, 2.0f);
  EXPECT_TRUE(d.underline);
  EXPECT_EQ(d.effect, block_.effects.front().get());
  EXPECT_NEAR(d.position.x, 0.1f, 1e-6f);
  EXPECT_NEAR(d.area.x, 0.19f, 1e-6f);
  EXPECT_EQ(font_->endDraws, 1);
  EXPECT_FLOAT_EQ(font_->scale, 1.0f);
  EXPECT_FALSE(font_->underline);
  EXPECT_EQ(font_->textEffect, nullptr);
  // Two glyph quads reached the device, scaled about the text's top-left.
  size_t vertices = 0;
  for (const auto& draw : graphics_.draws) vertices += draw.vertices.size();
  // Two glyph quads of six vertices each give at least 12.
  EXPECT_GE(vertices, 12u);
  EXPECT_FALSE(block_.caretSprite) << "not being edited";

  // With no font, an unknown name and no default font, Render fails.
  block_.font = nullptr;
  block_.fontName = "Nowhere";
  FontManager::Instance().defaultFont = nullptr;
  EXPECT_FALSE(block_.Render());
}

TEST_F(TextBlockTest, EditedBlockDrawsItsCaret) {
  graphics_.AddImage("ui_img/cursor.png", 4, 16);
  MakeBox(u"", 0, 0);
  ui::UIManager::Instance().SetEditedTextBlock(&block_);
  // The caret is placed 1 pixel left of the text start: (100 - 1) / 1000 = 0.099. It is 2 pixels
  // wide and one 20-pixel line high, 0.04.
  EXPECT_TRUE(block_.Render()) << "an empty box still shows its caret";
  EXPECT_TRUE(font_->draws.empty());
  ASSERT_TRUE(block_.caretSprite);
  EXPECT_EQ(block_.caretSprite->name, "ui_img/cursor.png");
  EXPECT_NEAR(block_.caretSprite->position.x, 0.099f, 1e-6f);
  EXPECT_NEAR(block_.caretSprite->size.x, 0.002f, 1e-6f);
  EXPECT_NEAR(block_.caretSprite->size.y, 0.04f, 1e-6f);
}

TEST_F(TextBlockTest, CaretAndSelectionGeometry) {
  MakeBox(u"abcd", 2, 2);
  block_.UpdateCaret();
  // Index 2 puts the caret at 100 + 2 × 10 pixels, less half its 2-pixel width: 119 pixels.
  EXPECT_NEAR(block_.caretPos.x, 0.119f, 1e-6f);  // 100 + 20 px, two pixels wide
  EXPECT_NEAR(block_.caretPos.y, 0.2f, 1e-6f);
  EXPECT_NEAR(block_.caretSize.x, 0.002f, 1e-6f);
  EXPECT_NEAR(block_.caretSize.y, 0.04f, 1e-6f);

  block_.selStart = 1;
  block_.selEnd = 3;
  block_.UpdateCaret();
  // The selection from 1 to 3 spans 110 to 130 pixels, so its rectangle starts at 0.11 and is 0.02
  // wide.
  EXPECT_NEAR(block_.caretPos.x, 0.11f, 1e-6f);
  EXPECT_NEAR(block_.caretSize.x, 0.02f, 1e-6f);

  // Nothing is recomputed while the selection stays, until the rectangle changes.
  block_.caretPos = Vec2(0.0f, 0.0f);
  // The cached geometry is kept, so the zeroed caretPos stays until SetRect forces a new measure.
  block_.UpdateCaret();
  EXPECT_EQ(block_.caretPos.x, 0.0f);
  block_.SetRect(Vec2(0.095f, 0.195f), Vec2(0.2f, 0.1f));
  block_.UpdateCaret();
  EXPECT_NEAR(block_.caretPos.x, 0.11f, 1e-6f);

  // Centred text starts at 100 + (190 - 40) / 2 px; half a kerning gap moves the caret.
  font_->AddGlyph(u'b', 10, 0, 4);
  block_.hJust = UITextBlock::kJustCenter;
  block_.SetText(u"abcd");
  block_.selStart = block_.selEnd = 0;
  block_.UpdateCaret();
  EXPECT_NEAR(block_.caretPos.x, 0.172f, 1e-6f);  // (100 + 73 - 1) px: b is 4 px wider
  block_.selStart = block_.selEnd = 2;
  block_.UpdateCaret();
  // At index 2 the caret follows a (10) and the widened b (14), then moves back half of b's
  // 4-pixel gap and 1 pixel for its own width.
  EXPECT_NEAR(block_.caretPos.x, (173.0f + 24.0f - 2.0f - 1.0f) / 1000.0f, 1e-6f);
}

TEST_F(TextBlockTest, ASelectionOverTwoLinesIsDrawnToTheEndOfItsFirstLine) {
  MakeBox(u"", 0, 0);
  block_.multiLine = true;
  // 10 pixel glyphs in a 190 pixel box: the text breaks at the space, the first line holds
  // fifteen glyphs (150 px).
  const std::u16string text = u"aaaaaaaaaaaaaaa abcdef";
  // Left: the line starts at 100, so index 2 is 120 and the first line ends at 100 + 150 = 250.
  // Right: the line ends at 290 and starts at 140. Centred: it starts at 100 + (190 - 150) / 2 =
  // 120.
  struct Case {
    int32_t hJust;
    float left, right;  // pixels
  } cases[] = {
      {UITextBlock::kJustLeft, 120.0f, 250.0f},
      {UITextBlock::kJustRight, 160.0f, 290.0f},  // the line ends at the box's right edge
      {UITextBlock::kJustCenter, 140.0f, 270.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hJust);
    block_.hJust = c.hJust;
    block_.SetText(text);
    // The selection repeats each round, so SetRect is what makes UpdateCaret measure again.
    block_.SetRect(Vec2(0.095f, 0.195f), Vec2(0.2f, 0.1f));  // the caret is measured again
    block_.selStart = 2;
    block_.selEnd = 20;  // on the second line
    block_.UpdateCaret();
    EXPECT_NEAR(block_.caretPos.x, c.left / 1000.0f, 1e-6f);
    EXPECT_NEAR(block_.caretPos.x + block_.caretSize.x, c.right / 1000.0f, 1e-6f);
    EXPECT_NEAR(block_.caretPos.y, 0.2f, 1e-6f);
    EXPECT_NEAR(block_.caretSize.y, 0.04f, 1e-6f);  // one line high
  }
}

TEST_F(TextBlockTest, ClicksAndDragsPickCharactersByX) {
  MakeBox(u"abc", 0, 0);  // glyphs at 100..110..120..130 px
  struct Case {
    float x;
    int32_t index;
  } const cases[] = {{0.095f, 1}, {0.105f, 1}, {0.115f, 2}, {0.125f, 3}, {0.2f, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(block_.CharIndexAtPoint(Vec2(c.x, 0.21f)), c.index) << c.x;
  }
  // A click at the point of index 2 leaves the caret at 1.
  block_.OnClick(Vec2(0.115f, 0.21f));
  EXPECT_EQ(block_.selStart, 1);
  EXPECT_EQ(block_.selEnd, 1);

  block_.OnDrag(Vec2(0.105f, 0.21f), Vec2(0.125f, 0.21f));
  EXPECT_EQ(block_.selStart, 0);
  EXPECT_EQ(block_.selEnd, 3);
  // The drag runs backwards, yet the selection comes out with the same start and end, 0 and 3.
  block_.OnDrag(Vec2(0.125f, 0.21f), Vec2(0.105f, 0.21f));  // backwards: ends exchanged
  EXPECT_EQ(block_.selStart, 0);
  EXPECT_EQ(block_.selEnd, 3);
  // Both ends lie beyond the text, so the selection collapses at its end, 3.
  block_.OnDrag(Vec2(0.2f, 0.21f), Vec2(0.3f, 0.21f));  // both beyond the text
  EXPECT_EQ(block_.selStart, 3);
  EXPECT_EQ(block_.selEnd, 3);

  block_.SelectAll();
  EXPECT_EQ(block_.selStart, 0);
  EXPECT_EQ(block_.selEnd, 3);

  // Without an owner the box itself is hit, edges included.
  EXPECT_TRUE(block_.HitTest(Vec2(0.1f, 0.2f)));
  EXPECT_TRUE(block_.HitTest(Vec2(0.29f, 0.29f)));
  EXPECT_FALSE(block_.HitTest(Vec2(0.291f, 0.25f)));
}

// Globals, because the delegate and the console handler are plain functions with no place for
// state.
std::vector<int32_t> g_recordedEvents;
ui::UIWidget* g_widgetToDelete = nullptr;

void RecordTextEvent(int32_t id, ui::UIWidget*) {
  g_recordedEvents.push_back(id);
}

// The console command "close()", the script of "text_input": closes the panel that holds
// the box.
constexpr uintptr_t kCloseCommand = 0xC105E;
// Acts only on the line "close()"; it deletes the widget and clears the pointer so the test can
// tell that it ran.
bool DeleteWidgetChunk(const std::string& line, uintptr_t) {
  if (line != "close()") return false;
  delete g_widgetToDelete;
  g_widgetToDelete = nullptr;
  return true;
}

TEST_F(TextBlockTest, KeysFireTextEventsOnTheOwnerEvenWhenAScriptDeletesIt) {
  g_recordedEvents.clear();
  auto* widget = new ui::UIWidget(nullptr, "box");
  ui::EventDelegate d;
  d.BindFunction(&RecordTextEvent);
  widget->SetEventDelegate(ui::kEventTextEnter, d);
  widget->SetEventDelegate(ui::kEventTextInput, d);
  // The block is a member of the widget, so deleting the widget also destroys the block.
  UITextBlock& text = widget->text;
  text.owner = widget;
  text.editable = true;
  text.SetFont("TenPixel");
  text.SetText(u"ab");
  text.OnKeyDown(VK_LEFT);
  text.OnKeyDown(VK_RETURN);
  // Left fires one text-input event; Return fires the enter event and then a text-input event.
  EXPECT_EQ(g_recordedEvents,
            (std::vector<int32_t>{ui::kEventTextInput, ui::kEventTextEnter, ui::kEventTextInput}));

  // The handler is registered under its own key and removed at the end so it does not outlive the
  // test.
  console::Console::Instance().SetCommandHandler(kCloseCommand, &DeleteWidgetChunk, 0);
  // The recording delegate is replaced by an empty one, and the input event's chunk is set to the
  // command that deletes the widget.
  widget->SetEventDelegate(ui::kEventTextInput, ui::EventDelegate());
  widget->eventChunks[ui::kEventTextInput] = "close()";
  g_widgetToDelete = widget;
  // The End key's input event deletes the widget, and with it the block, while OnKeyDown is still
  // running.
  text.OnKeyDown(VK_END);  // nothing of the deleted block is touched afterwards
  EXPECT_EQ(g_widgetToDelete, nullptr);
  console::Console::Instance().RemoveCommandHandler(kCloseCommand);
}

// An effect that logs its start and its deletion and reports itself finished on its second update.
class CountingEffect : public ui::UITextEffect {
 public:
  CountingEffect(std::vector<std::string>* log, std::string name) : log_(log), name_(name) {}
  ~CountingEffect() override { log_->push_back(name_ + " deleted"); }
  void Start() override { log_->push_back(name_ + " started"); }
  void Update(float) override {
    if (++updates_ == 2) finished = true;
  }

 private:
  std::vector<std::string>* log_;
  std::string name_;
  int updates_ = 0;
};

TEST_F(TextBlockTest, EffectsRunOneAfterAnother) {
  std::vector<std::string> log;
  block_.AddEffect(std::make_unique<CountingEffect>(&log, "a"));
  block_.AddEffect(std::make_unique<CountingEffect>(&log, "b"));
  block_.AddEffect(std::make_unique<CountingEffect>(&log, "c"));
  // Only the first effect is started. On the second tick a finishes, is deleted, and b starts in
  // the same tick; c has not been started.
  block_.TickEffects(0.1f);
  block_.TickEffects(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a started", "a deleted", "b started"}));
  // ClearEffects(false) leaves one effect in the list; ClearEffects(true) empties it, and the last
  // deletion logged is c's.
  block_.ClearEffects(false);
  EXPECT_EQ(block_.effects.size(), 1u);
  block_.ClearEffects(true);
  EXPECT_TRUE(block_.effects.empty());
  EXPECT_EQ(log.back(), "c deleted");
}

TEST(TextBlockNames, JustificationNamesIgnoreCase) {
  // Names are matched without regard to case, and any name not known for that axis, such as "top"
  // horizontally, maps to centre; likewise numbers other than 1 and 2 are named "center".
  EXPECT_EQ(UITextBlock::HJustFromName("LEFT"), UITextBlock::kJustLeft);
  EXPECT_EQ(UITextBlock::HJustFromName("Right"), UITextBlock::kJustRight);
  EXPECT_EQ(UITextBlock::HJustFromName("top"), UITextBlock::kJustCenter);
  EXPECT_EQ(UITextBlock::VJustFromName("Top"), UITextBlock::kJustTop);
  EXPECT_EQ(UITextBlock::VJustFromName("BOTTOM"), UITextBlock::kJustBottom);
  EXPECT_EQ(UITextBlock::VJustFromName("lefty"), UITextBlock::kJustCenter);
  EXPECT_STREQ(UITextBlock::HJustName(1), "left");
  EXPECT_STREQ(UITextBlock::HJustName(2), "right");
  EXPECT_STREQ(UITextBlock::HJustName(7), "center");
  EXPECT_STREQ(UITextBlock::VJustName(1), "top");
  EXPECT_STREQ(UITextBlock::VJustName(2), "bottom");
  EXPECT_STREQ(UITextBlock::VJustName(0), "center");
}

TEST_F(TextBlockTest, RotateScreenVectorCorrectsForTheAspect) {
  SetScreenMetrics(1024, 768);
  // On a 1024 by 768 screen a quarter turn of (0.1, 0) lands on y = 0.1 × 1024 / 768 = 0.1 × 4 /
  // 3, because a screen unit across is longer than one down.
  const Vec2 r = UITextBlock::RotateScreenVector(Vec2(0.1f, 0.0f), 1.5707964f);
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 0.1f * 4.0f / 3.0f, 1e-6f);
  const Vec2 back = UITextBlock::RotateScreenVector(r, -1.5707964f);
  EXPECT_NEAR(back.x, 0.1f, 1e-6f);
}

TEST_F(TextBlockTest, CopyFromTakesSettingsButKeepsOwnerAndEffects) {
  MakeBox(u"abc", 1, 2);
  block_.password = true;
  block_.maxInput = 9;
  block_.AddEffect(std::make_unique<ui::UITextEffect>());
  UITextBlock copy;
  int marker = 0;
  copy.owner = reinterpret_cast<ui::UIWidget*>(&marker);
  // Text, password, editable, maxInput and font are copied; the copy's owner and its empty effect
  // list stay as they were.
  copy.CopyFrom(block_);
  EXPECT_EQ(copy.displayText, u"abc");
  EXPECT_TRUE(copy.password);
  EXPECT_TRUE(copy.editable);
  EXPECT_EQ(copy.maxInput, 9);
  EXPECT_EQ(copy.font, font_);
  EXPECT_EQ(copy.owner, reinterpret_cast<ui::UIWidget*>(&marker));
  EXPECT_TRUE(copy.effects.empty());
  // The owner points at an int rather than a widget, so it is cleared before the copy goes out of
  // scope.
  copy.owner = nullptr;
}

}  // namespace
