#include "ui/font_manager.h"

#include <cstdarg>
#include <cstdio>

#include "core/string_util.h"

FontManager& FontManager::Instance() {
  static FontManager manager;
  return manager;
}

void FontManager::DrawTextAt(const Vec2& position, Font* font, const char* format, ...) {
  // Debug texts are short; the limit keeps a runaway text from filling the screen.
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  queue_.push_back(QueuedText{buffer, font, position, textColour});
}

void FontManager::RenderQueuedText() {
  // Swapped out first: a font that queues text while drawing adds to the next frame.
  std::vector<QueuedText> queue;
  queue.swap(queue_);
  for (const QueuedText& item : queue) {
    if (item.font) {
      item.font->DrawText(util::Utf8ToWide(item.text), item.position, Vec2(1.0f, 1.0f), 0,
                          item.colour);
    }
  }
  textColour = kDefaultTextColour;
}
