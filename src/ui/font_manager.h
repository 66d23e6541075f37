// The one owner of the fonts, found by case-folded name, and the queue of formatted texts
// that developer and debug code ask for anywhere in a frame and that are drawn together
// later in the frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "ui/font.h"

class FontManager : public num::NamedSet<Font*> {
 public:
  struct QueuedText {
    std::string text;  // UTF-8
    Font* font = nullptr;
    Vec2 position;  // screen fractions, the text's top-left
    uint32_t colour = 0xFFFFFFFF;
  };

  static constexpr uint32_t kDefaultTextColour = 0xFFFFFFFF;

  static FontManager& Instance();

  // Formats printf-style and queues the text with the font and the text colour. Pass
  // outside text as an argument of "%s", never as the format.
  void DrawTextAt(const Vec2& position, Font* font, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  // Draws every queued text in queue order (a text without a font is dropped) and empties
  // the queue.
  void RenderQueuedText();

  const std::vector<QueuedText>& GetQueue() const { return queue_; }
  // Forgets the queued texts without drawing them.
  void ClearQueue() { queue_.clear(); }

  // Colour of the texts queued from now until the next drawing of the queue.
  uint32_t textColour = kDefaultTextColour;

 private:
  FontManager() = default;

  std::vector<QueuedText> queue_;
};
