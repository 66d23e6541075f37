/*
 * Keeps a fixed ring of text slots. ShowText, or ShowTextKey after a string-table lookup, claims a
 * free slot, measures the text once and restarts the slot's countdown. Update ticks every slot in
 * use and frees it once its countdown runs out. Render draws the slots in use, each lifted,
 * centred and faded by its countdown progress. The active count is shared by all three: it gates
 * both the slot search and drawing.
 */
#include "vfx/text_effect.h"

#include <algorithm>

#include "core/str_man.h"
#include "core/string_util.h"
#include "graphics/font.h"
#include "ui/font_manager.h"

namespace vfx {

namespace {

// Passed unchanged to the font's measuring call.
constexpr uint32_t kTextEffectMeasureFlags = 64;

}  // namespace

// A negative capacity is taken as 0, which leaves no slots, so every ShowText is then dropped.
SimpleTextSFX::SimpleTextSFX(void* owner, const std::string& fontName, float duration,
                             int32_t capacity, bool risesUp)
    : SFXSet(owner),
      rises(risesUp),
      capacity_(std::max(capacity, 0)),
      slots_(std::make_unique<Slot[]>(static_cast<size_t>(std::max(capacity, 0)))),
      font_(FontManager::Instance().Find(fontName)),
      duration_(duration) {
  // Idle slots still get a counter, but only inUse decides whether a slot is ticked or drawn.
  for (int32_t i = 0; i < capacity_; ++i) slots_[i].countdown = math::Counter(duration, -1.0f);
}

SimpleTextSFX::Slot* SimpleTextSFX::FindFreeSlot() {
  // With every slot busy the scan is skipped. This also keeps a capacity of 0 away from the modulo
  // below, since active is then never below capacity.
  if (active_ >= capacity_) return nullptr;
  for (int32_t i = 0; i < capacity_; ++i) {
    // The cursor moves before each test, so the search starts one past the last slot handed out.
    // For example, with capacity 4 and cursor 3 it tests slots 0, 1, 2 and 3 in that order.
    cursor_ = (cursor_ + 1) % capacity_;
    if (!slots_[cursor_].inUse) return &slots_[cursor_];
  }
  return nullptr;
}

void SimpleTextSFX::ShowText(const std::u16string& text, const Vec2& at, uint32_t argb) {
  if (text.empty() || !font_) return;
  Slot* slot = FindFreeSlot();
  if (!slot) return;
  slot->inUse = true;
  slot->color = argb;
  slot->text = text;
  slot->position = at;
  // The countdown restarts at the full duration, so Render's progress begins at 0.
  slot->countdown = math::Counter(duration_, duration_);
  Vec2 measuredAt(0.0f, 0.0f);
  slot->size = Vec2(0.0f, 0.0f);
  // Only the measured size is kept; Render uses it to centre the text. The measured position is
  // thrown away.
  font_->MeasureTextW(text, Vec2(1.0f, 1.0f), &measuredAt, &slot->size, kTextEffectMeasureFlags);
  // Balanced by the decrement in Update when this slot's countdown runs out.
  ++active_;
}

void SimpleTextSFX::ShowTextKey(const std::string& key, const Vec2& at, uint32_t argb) {
  if (key.empty()) return;
  std::u16string text = lang::StrMan::Instance().GetString(key);
  // When the string table has no text for the key, the key itself is shown, converted from UTF-8.
  if (text.empty()) text = util::Utf8ToWide(key);
  ShowText(text, at, argb);
}

void SimpleTextSFX::Update(float dt) {
  for (int32_t i = 0; i < capacity_; ++i) {
    Slot& slot = slots_[i];
    if (!slot.inUse) continue;
    slot.countdown.Advance(dt);
    // A slot stays alive while remaining is zero and is freed only once it is below zero.
    if (slot.countdown.remaining < 0.0f) {
      slot.inUse = false;
      --active_;
    }
  }
}

void SimpleTextSFX::Render(const Vec2& origin, float scale) {
  if (!font_ || active_ <= 0) return;
  for (int32_t i = 0; i < capacity_; ++i) {
    const Slot& slot = slots_[i];
    if (!slot.inUse) continue;
    const float p = slot.countdown.GetProgress();
    Vec2 at = slot.position;
    // At full progress the text has risen by riseSpeed times scale; y grows downward.
    if (rises) at.y -= p * riseSpeed * scale;
    if (centred) at -= slot.size * (0.5f * scale);
    uint32_t argb = slot.color;
    if (fades) {
      // The colour's own alpha is replaced: 255 at progress 0, falling to 0 at progress 1 (p = 0.5
      // gives 127). The RGB bits are kept.
      argb = (argb & 0x00FFFFFFu) | static_cast<uint32_t>(static_cast<int32_t>((1.0f - p) * 255.0f))
                                        << 24;
    }
    // The position goes through (p - origin) x scale, but the glyphs themselves are drawn at unit
    // size.
    font_->DrawTextW(slot.text, (at - origin) * scale, Vec2(1.0f, 1.0f), 0, argb);
  }
}

}  // namespace vfx
