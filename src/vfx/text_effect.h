// A small pool of short-lived texts that rise and fade where the game shows them (the
// framework's text effect).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "vfx/vert_grid.h"

class Font;

namespace vfx {

class SimpleTextSFX : public SFXSet {
 public:
  struct Slot {
    std::u16string text;
    Vec2 position{0.0f, 0.0f};
    Vec2 size{0.0f, 0.0f};  // measured
    math::Counter countdown;
    bool inUse = false;
    uint32_t color = 0xFFFFFFFF;
  };

  // The font is the font manager's of that name, none when there is no such font.
  SimpleTextSFX(void* owner, const std::string& fontName, float duration, int32_t capacity,
                bool rises);
  ~SimpleTextSFX() override = default;

  // Dropped when the text is empty, without a font or when every slot shows a text.
  void ShowText(const std::u16string& text, const Vec2& at, uint32_t argb);
  // The localised text of the key, else the key itself.
  void ShowTextKey(const std::string& key, const Vec2& at, uint32_t argb);

  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  int32_t GetCapacity() const { return capacity_; }
  int32_t GetActive() const { return active_; }
  const Slot& GetSlot(int32_t index) const { return slots_[index]; }
  Font* GetFont() const { return font_; }

  float riseSpeed = 0.1f;  // screen fractions over a text's life
  bool rises = false;
  bool fades = true;
  bool centred = true;

 private:
  Slot* FindFreeSlot();

  int32_t capacity_ = 0;
  int32_t active_ = 0;
  int32_t cursor_ = 0;
  std::unique_ptr<Slot[]> slots_;
  Font* font_ = nullptr;
  float duration_ = 0.0f;
};

}  // namespace vfx
