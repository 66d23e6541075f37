// The text of a widget or of any other text holder: wide text laid out in a rectangle with a
// font, colour, justification, wrapping, scale and rotation. An editable block is a text box:
// while the UI manager edits it, it takes characters and editing keys, keeps a caret and a
// selection, and copies to and pastes from the clipboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/math_vector.h"
#include "graphics/font.h"

namespace ui {

class UIWidget;
class UIManager;
class UISprite;

// An effect a text block runs in sequence: the font applies the current (first) one while
// the block draws; the block updates it and moves to the next when it reports finished.
class UITextEffect : public TextEffect {
 public:
  ~UITextEffect() override = default;
  virtual void Start() {}
  virtual void Update(float /*dt*/) {}
  // A kind that only times something leaves the glyphs alone.
  void OnGlyph(Font* /*font*/, const Font::GlyphData* /*glyph*/, const Font::TextLine* /*lines*/,
               int /*lineIndex*/, int /*charIndex*/, ScreenVertex* /*vertices*/,
               int* /*vertexCount*/) override {}
  void OnBatch(Font* /*font*/, const Vec2& /*boundsMin*/, const Vec2& /*boundsMax*/,
               ScreenVertex* /*vertices*/, int* /*vertexCount*/) override {}
  bool finished = false;
};

// The name entry's filter: a letter, or a digit while no Shift key is held.
bool NameKeyFilter(char16_t character);

class UITextBlock {
 public:
  // Answers whether a typed character may enter the box.
  using CharFilter = bool (*)(char16_t character);

  // Justification values.
  static constexpr int32_t kJustCenter = 0;
  static constexpr int32_t kJustLeft = 1;  // horizontal
  static constexpr int32_t kJustRight = 2;
  static constexpr int32_t kJustTop = 1;  // vertical
  static constexpr int32_t kJustBottom = 2;

  // Alignment flags handed to the font.
  static constexpr uint32_t kAlignBase = 0x440;
  static constexpr uint32_t kAlignLeft = 0x2;
  static constexpr uint32_t kAlignCenter = 0x4;
  static constexpr uint32_t kAlignRight = 0x8;
  static constexpr uint32_t kAlignTop = 0x1;
  static constexpr uint32_t kAlignMiddle = 0x10;
  static constexpr uint32_t kAlignBottom = 0x20;
  static constexpr uint32_t kWrapMeasureFlags = 0x40;

  static constexpr int32_t kDefaultMaxInput = 256;
  // Selection ends are clamped into 0..kSelectionLimit before an editing key acts.
  static constexpr int32_t kSelectionLimit = 1024;
  static constexpr float kWrappedLineFactor = 1.9f;
  static constexpr float kSingleLineFill = 0.97f;
  static constexpr float kDegreesToRadians = 0.01745f;
  static constexpr const char* kCaretImage = "ui_img/cursor.png";
  static constexpr const char* kKeySound = "textbox_new_text";

  UITextBlock();
  ~UITextBlock();
  UITextBlock(const UITextBlock&) = delete;
  UITextBlock& operator=(const UITextBlock&) = delete;

  // Copies every setting, text, layout and selection value of another block; the owner, the
  // caret sprite and the text effects stay this block's own.
  void CopyFrom(const UITextBlock& other);

  // Box = position and size less twice the border; forgets the cached caret selection.
  void SetRect(const Vec2& position, const Vec2& size);
  // The named font of the font manager, or its default font when there is none of that name.
  void SetFont(const std::string& name);
  // Sets the source text (swear-filtered when the block is filtered) and lays it out; an
  // editable block puts its caret at the end.
  void SetText(const std::u16string& text);
  // Appends to the display text the localised text of the key (the key itself when it has
  // none, or the text as given when the block does not localise) and sets the result.
  void AppendText(const std::u16string& text);
  // Takes the font again, builds the display text from the source text and measures it.
  void Relayout();
  // False when there was nothing to draw (empty text of a non-editable block, or no font).
  bool Render();
  // A frame of the widget: runs the text effects.
  void Tick(float dt) { TickEffects(dt); }

  // Editing entries, called by the UI manager for the block it edits.
  void OnChar(char16_t character);
  void OnKeyDown(uint32_t key);
  void OnClick(const Vec2& point);
  void SelectAll();
  void OnDrag(const Vec2& from, const Vec2& to);
  // The owner widget's hit test, else the box with its edges.
  bool HitTest(const Vec2& point) const;
  // Whether the drawn text lies over the point: its lines' box, placed as justified, with a
  // border round it (the gaps between letters count as the text's).
  bool DrawsAt(const Vec2& point) const;

  // One more than the caret index that the point's x stands for (1 left of the text,
  // length + 1 beyond it).
  int32_t CharIndexAtPoint(const Vec2& point);
  // Recomputes the caret geometry when the selection changed since the last time.
  void UpdateCaret();

  // Updates the first effect; a finished one is deleted and the next one started.
  void TickEffects(float dt);
  // Deletes the first effect, or every effect.
  void ClearEffects(bool all);
  // Appends an effect (owned from now on); it is started when it is the first.
  void AddEffect(std::unique_ptr<UITextEffect> effect);
  UITextEffect* GetCurrentEffect() const {
    return effects.empty() ? nullptr : effects.front().get();
  }

  // Whether the UI manager now edits this block.
  bool IsEdited() const;
  bool HasSelection() const { return selStart != selEnd; }
  // The text as measured and drawn: one "X" per character for a password.
  std::u16string GetShownText() const;
  // The alignment flags of the font's draw and measure calls.
  uint32_t GetAlignFlags() const;
  // The same for caret and hit measuring, where left and top add nothing.
  uint32_t GetMeasureAlignFlags() const;

  // The character filter of name-entry boxes: letters, and digits while Shift is up.
  static bool IsNameChar(char16_t character);
  // Rotates a screen vector (radians), correcting for the screen's aspect ratio.
  static Vec2 RotateScreenVector(const Vec2& vector, float angle);

  // Justification names of the widget table; unknown names (any case) give center.
  static int32_t HJustFromName(const std::string& name);
  static int32_t VJustFromName(const std::string& name);
  static const char* HJustName(int32_t value);
  static const char* VJustName(int32_t value);

  Vec2 textPos{0.0f, 0.0f};
  Vec2 textSize{0.0f, 0.0f};
  Vec2 borderSize{0.005f, 0.005f};
  int32_t vJust = kJustCenter;
  int32_t hJust = kJustCenter;
  Vec2 boxPos{0.0f, 0.0f};
  Vec2 boxSize{0.0f, 0.0f};
  std::u16string displayText;  // drawn and edited
  std::u16string sourceText;   // as set: a localisation key or a literal
  std::string fontName;
  Font* font = nullptr;  // the font manager's
  uint32_t textColor = 0xFFFFFFFF;
  float scale = 1.0f;
  float rotation = 0.0f;  // degrees
  int32_t selStart = 0;   // the caret
  int32_t selEnd = 0;
  int32_t cachedSelStart = -1;
  int32_t cachedSelEnd = -1;
  int32_t maxInput = kDefaultMaxInput;
  Vec2 caretSize{0.0f, 0.0f};
  Vec2 caretPos{0.0f, 0.0f};
  Vec2 scaledCaretPos{0.0f, 0.0f};
  std::unique_ptr<UISprite> caretSprite;
  bool localize = true;
  bool editable = false;
  bool multiLine = false;
  bool filtered = false;
  bool underline = false;
  bool wrapped = false;
  uint32_t fontDrawFlag = 0;  // handed unchanged to the font's draw
  bool password = false;
  UIWidget* owner = nullptr;
  CharFilter charFilter = nullptr;
  std::vector<std::unique_ptr<UITextEffect>> effects;
  // Set by the UI manager while the block is in its list; the destructor takes it out.
  bool registered = false;

 private:
  struct Geometry;

  // The text position from the justification, the box and the text size.
  void UpdateTextPos();
  // Sets the text and puts the caret (clamped) where the edit left it.
  void SetTextKeepCaret(const std::u16string& text, int32_t caret);
  // The most characters typing or pasting may leave in the box.
  int32_t EditLimit() const;
  // The caret (or selection) rectangle at a text scale, in screen fractions.
  void ComputeCaret(float s, Vec2& position, Vec2& size) const;
  // Deletes the selected characters; the caret goes to the selection start.
  void DeleteSelection();
  // Removes characters from the end until the text fits the box; true when any went.
  bool TrimToBox();
  // Appends the clipboard's text within the input length, then trims to the box.
  void Paste();
  void CopyToClipboard() const;

  // Cleared when the block goes, so that an editing key notices when an event handler
  // deleted the block. A copy of a block has a token of its own.
  struct AliveToken {
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    AliveToken() = default;
    AliveToken(const AliveToken&) {}
    AliveToken& operator=(const AliveToken&) { return *this; }
    ~AliveToken() { *alive = false; }
  };
  AliveToken alive_;
};

// Pairs of texts replaced in every display text, pair by pair in list order.
using TextSubstitutions = std::vector<std::pair<std::u16string, std::u16string>>;
TextSubstitutions& GetTextSubstitutions();

// Whether the console is shown. Editing keys do nothing in a text box while it is.
bool IsConsoleOpen();

// Plays a named sound sample through the registered sound output.
void PlayUISound(const std::string& name, float volume);

}  // namespace ui
