// A frame's worth of sprite draws (at most 1000) drawn in one pass: optionally sorted by
// texture, consecutive quads on one texture go to the device as one array draw of up to
// 20,000 vertices. The queue never allocates; pushes past the capacity are dropped.
#pragma once

#include <array>
#include <cstdint>

#include "core/math_vector.h"

class Image;

namespace ui {

class UISprite;

class UIDrawQueue {
 public:
  static constexpr uint32_t kCapacity = 1000;

  struct Entry {
    UISprite* sprite = nullptr;
    Vec2 position{0.0f, 0.0f};
    float scale = 1.0f;
    bool clipped = false;
    bool rotated = false;
    Vec2 clipMin{0.0f, 0.0f};
    Vec2 clipMax{0.0f, 0.0f};
    float rotation = 0.0f;
    Image* image = nullptr;  // filled by Render
  };

  UIDrawQueue() = default;
  UIDrawQueue(const UIDrawQueue&) = delete;
  UIDrawQueue& operator=(const UIDrawQueue&) = delete;

  // Queues the sprite at the position with its present rotation; a null sprite or a full
  // queue queues nothing.
  void PushAt(UISprite* sprite, const Vec2& position);
  // Sets the sprite's rotation, then queues it at its own position.
  void Push(UISprite* sprite, float rotation);
  // Queues the sprite at its own position, clipped to the rectangle (axis-aligned).
  void PushSprite(UISprite* sprite, const Vec2& clipMin, const Vec2& clipMax);

  // Draws the queued sprites at (position - origin) * scale, sorted by texture when asked,
  // and empties the queue. Clipped entries are not scaled.
  void Render(const Vec2& origin, float scale, bool sort);
  // Draws the vertices gathered since the last flush.
  void Flush();

  void Clear() { count_ = 0; }
  uint32_t GetCount() const { return count_; }
  const Entry& GetEntry(uint32_t i) const { return entries_[i]; }

  // Equal for images that draw from one texture; 0 for none.
  static uintptr_t TextureKey(const Image* image);

 private:
  std::array<Entry, kCapacity> entries_{};
  uint32_t count_ = 0;
  uint32_t batch_ = 0;
};

}  // namespace ui
