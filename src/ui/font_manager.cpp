/*
 * Registers the font files under fonts/ with the system while the manager lives, makes and finds
 * fonts by name, and queues debug texts. The draw calls format at call time into a fixed buffer
 * and record the font, position and current debug colour. RenderQueuedText later draws the whole
 * queue with each text's font or the default, choosing a default on the spot when none is set.
 */
#include "ui/font_manager.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "core/directory.h"
#include "core/log.h"
#include "graphics/graphics.h"
#include "platform/gdi/gdi.h"
#include "ui/bitmap_font.h"

namespace {

const char* const kFontFilePatterns[] = {"fonts/*.ttf", "fonts/*.otf"};

}  // namespace

FontManager& FontManager::Instance() {
  static FontManager manager;
  return manager;
}

FontManager::~FontManager() {
  Shutdown();
}

void FontManager::ForEachFontFile(bool add) {
  int32_t files = 0;
  for (const char* pattern : kFontFilePatterns) {
    DirectoryList list;
    list.Scan(pattern);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      const std::string file = list.GetEntry(i);
      ++files;
      // The same scan serves registration in Init and removal in Shutdown, so the files added are
      // removed again if the folder has not changed.
      if (!add) {
        RemoveFontResourceA(file.c_str());
      } else if (AddFontResourceA(file.c_str()) == 0) {
        // Text set in its faces would quietly take a system face instead.
        VLOG(MSG_WARNING, "Font file " << file << " cannot be read: damaged or not a font");
      }
    }
  }
  if (add && files == 0) {
    VLOG(MSG_WARNING, "No font files in fonts/ (*.ttf, *.otf): every face falls back to a "
                      "system face");
  }
}

bool FontManager::Init(const std::string& face, int width, int height, int /*spare*/) {
  ForEachFontFile(true);
  // An empty face leaves no default font; RenderQueuedText then picks one at drawing time.
  if (face.empty()) {
    defaultFont = nullptr;
    return true;
  }
  Font* font = Find("Default");
  if (!font) {
    Graphics* graphics = Graphics::Instance();
    std::unique_ptr<Font> made = graphics ? graphics->CreateFont("Default") : nullptr;
    if (made) {
      made->Setup(face, width, height, 500, 0, false);
      font = made.get();
      Add("Default", std::move(made));
    }
  }
  // Null when there is no graphics device or it makes no font; Init still returns true.
  defaultFont = font;
  return true;
}

bool FontManager::Shutdown() {
  defaultFont = nullptr;
  Clear();
  ForEachFontFile(false);
  return true;
}

Font* FontManager::AddFont(const std::string& name, const std::string& face, int width,
                           int height, bool shadow, int weight, int charSet) {
  if (name.empty() || face.empty()) return nullptr;
  // The existing font comes back with its old face and sizes; the new parameters are ignored.
  if (Font* existing = Find(name)) return existing;
  Graphics* graphics = Graphics::Instance();
  std::unique_ptr<Font> made = graphics ? graphics->CreateFont(name) : nullptr;
  if (!made) return nullptr;
  made->Setup(face, width, height, weight, charSet, shadow);
  Font* font = made.get();
  Add(name, std::move(made));
  return font;
}

Font* FontManager::AddBitmapFont(const std::string& name, const std::string& file) {
  if (Font* existing = Find(name)) return existing;
  auto made = std::make_unique<BitmapFont>(name);
  // On failure the new font is destroyed when made goes out of scope, and the name stays free.
  if (!made->Create(file, 0, 0, false, false, 900)) {
    // A font without glyphs under the name would hide the fallback to the default font.
    VLOG(MSG_ERROR, "Unable to load bitmap font " << name << " from " << file);
    return nullptr;
  }
  Font* font = made.get();
  Add(name, std::move(made));
  return font;
}

void FontManager::Queue(const Vec2& position, Font* font, bool centred, Font* measureWith,
                        const char* format, va_list args) {
  char buffer[kFormatBuffer];
  // Longer results are cut to kFormatBuffer - 1 bytes.
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  Vec2 at = position;
  if (centred && measureWith) {
    Vec2 origin(0.0f, 0.0f);
    Vec2 size(0.0f, 0.0f);
    measureWith->MeasureText(buffer, Vec2(1.0f, 1.0f), &origin, &size, Font::kMeasureFlags);
    // Moves back by half the measured size so the text's centre lands on the position: a 0.2 by
    // 0.04 text at (0.5, 0.5) starts at (0.4, 0.48).
    at = position - size * 0.5f;
  }
  // The colour is taken now, so a later change of debugColour affects only texts queued after it.
  queue_.push_back(QueuedText{buffer, font, at, debugColour});
}

void FontManager::DrawTextF(const Vec2& position, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Queue(position, nullptr, false, nullptr, format, args);
  va_end(args);
}

void FontManager::DrawTextFontF(const Vec2& position, Font* font, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Queue(position, font, false, nullptr, format, args);
  va_end(args);
}

void FontManager::DrawTextCenteredF(const Vec2& position, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Queue(position, nullptr, true, defaultFont, format, args);
  va_end(args);
}

void FontManager::DrawTextCenteredFontF(Font* font, const Vec2& position, const char* format,
                                        ...) {
  va_list args;
  va_start(args, format);
  Queue(position, font, true, font ? font : defaultFont, format, args);
  va_end(args);
}

void FontManager::RenderQueuedText() {
  if (!defaultFont) {
    VLOG(MSG_WARNING, "Invalid default font!");
    // With no font at all, the queue is dropped undrawn and the debug colour is left as it is.
    if (Size() == 0) {
      VLOG(MSG_WARNING, "No valid fonts!!");
      queue_.clear();
      return;
    }
    // The fallback stays the default font for later frames; without a font named SmallFont, the
    // set's first font is used.
    defaultFont = Find("SmallFont");
    if (!defaultFont) defaultFont = begin()->second.get();
  }
  // Swapped out first: a font that queues text while drawing adds to the next frame.
  std::vector<QueuedText> queue;
  queue.swap(queue_);
  for (const QueuedText& item : queue) {
    Font* font = item.font ? item.font : defaultFont;
    font->DrawText(item.text, item.position, Vec2(1.0f, 1.0f), 0, item.colour);
  }
  debugColour = kWhite;
  // EndDraw is called on the default font only, once after all texts, including those drawn with
  // other fonts.
  defaultFont->EndDraw();
}
