// The one owner of the fonts, found by case-folded name. It registers the font files the
// "fonts/" folder ships, keeps the default font, and queues the formatted developer and
// debug texts asked for anywhere in a frame, drawn together later in the frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "graphics/font.h"

class FontManager : public num::NamedSet<Font*> {
 public:
  struct QueuedText {
    std::string text;        // UTF-8
    Font* font = nullptr;    // none: the default font at drawing time
    Vec2 position;           // screen fractions, the text's top-left
    uint32_t colour = kWhite;
  };

  static constexpr uint32_t kWhite = 0xFFFFFFFF;
  static constexpr size_t kFormatBuffer = 1024;

  static FontManager& Instance();
  ~FontManager() override;

  // Registers the shipped font files and makes the font "Default" of the face (none with
  // an empty face).
  bool Init(const std::string& face, int width, int height, int spare);
  // Deletes every font and forgets the registered font files; the queue stays.
  bool Shutdown();
  // A font rasterised by the graphics device; an existing name gives its font unchanged.
  Font* AddFont(const std::string& name, const std::string& face, int width, int height,
                bool shadow, int weight, int charSet);
  // A font from a description file; an existing name gives its font unchanged. A file that
  // does not load is logged and gives none.
  Font* AddBitmapFont(const std::string& name, const std::string& file);

  // Format printf-style into a buffer of kFormatBuffer bytes and queue the text with the
  // debug colour. Pass outside text as an argument of "%s", never as the format.
  void DrawTextF(const Vec2& position, const char* format, ...)
      __attribute__((format(printf, 3, 4)));
  void DrawTextFontF(const Vec2& position, Font* font, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  // Centred on the position by the default font's measurement (the given position without
  // a default font).
  void DrawTextCenteredF(const Vec2& position, const char* format, ...)
      __attribute__((format(printf, 3, 4)));
  void DrawTextCenteredFontF(Font* font, const Vec2& position, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  // Draws every queued text in queue order, empties the queue and makes the debug colour
  // white again.
  void RenderQueuedText();

  const std::vector<QueuedText>& GetQueue() const { return queue_; }
  // Forgets the queued texts without drawing them.
  void ClearQueue() { queue_.clear(); }

  Font* defaultFont = nullptr;
  // Colour of the texts queued from now until the next drawing of the queue.
  uint32_t debugColour = kWhite;

 private:
  FontManager() = default;

  void Queue(const Vec2& position, Font* font, bool centred, Font* measureWith,
             const char* format, va_list args) __attribute__((format(printf, 6, 0)));
  void ForEachFontFile(bool add);

  std::vector<QueuedText> queue_;
};
