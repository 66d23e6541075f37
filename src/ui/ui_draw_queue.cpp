/*
 * Collects sprite draws in a fixed array of entries and turns them into triangle-list draws.
 * Render looks up each entry's picture once and can sort the entries by texture key. It then fills
 * the shared scratch vertex buffer and flushes it whenever the texture changes or the buffer would
 * overflow. Clipped entries are built by a helper that trims both the quad and its texture
 * rectangle to the clip box.
 */
#include "ui/ui_draw_queue.h"

#include <algorithm>
#include <utility>

#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "graphics/quad_builder.h"
#include "ui/ui_sprite.h"

namespace ui {

namespace {

// The sprite's quad at the position cut to [clipMin, clipMax], with the texture rectangle
// cut in proportion; 0 vertices when nothing of it is inside.
int BuildDrawQueueClippedQuad(const UISprite& sprite, const Vec2& position, const Vec2& clipMin,
                              const Vec2& clipMax, ScreenVertex* out) {
  const Vec2& size = sprite.size;
  const Vec2 lo(std::max(position.x, clipMin.x), std::max(position.y, clipMin.y));
  const Vec2 hi(std::min(position.x + size.x, clipMax.x),
                std::min(position.y + size.y, clipMax.y));
  // Nothing is drawn when the trimmed box is empty or inverted.
  if (hi.x <= lo.x || hi.y <= lo.y) return 0;

  Vec2 uv1 = sprite.uv1;
  Vec2 uv2 = sprite.uv2;
  const float du = uv2.x - uv1.x;
  const float dv = uv2.y - uv1.y;
  const float cutLeft = lo.x - position.x;
  const float cutRight = position.x + size.x - hi.x;
  const float cutTop = lo.y - position.y;
  const float cutBottom = position.y + size.y - hi.y;
  // The texture is cut in proportion to the cut length. A sprite at x = 10, 20 wide, with u from 0
  // to 1 and clipped at x = 15 has cutLeft = 5, so u1 = 0.25.
  uv1.x += du * cutLeft / size.x;
  uv2.x -= du * cutRight / size.x;
  uv1.y += dv * cutTop / size.y;
  uv2.y -= dv * cutBottom / size.y;
  if (sprite.mirror) std::swap(uv1.x, uv2.x);

  // A cut edge lies between pixels: snapping would stretch the texture by up to a pixel.
  const bool cut = cutLeft > 0.0f || cutRight > 0.0f || cutTop > 0.0f || cutBottom > 0.0f;
  const bool snap = PixelSnap;
  if (cut) PixelSnap = false;
  const int n = BuildQuad(lo, hi - lo, uv1, uv2, sprite.color, out);
  // The global snapping flag is restored so that later quads are not affected.
  PixelSnap = snap;
  return n;
}

}  // namespace

uintptr_t UIDrawQueue::TextureKey(const Image* image) {
  if (!image) return 0;
  // Images that share one surface get one key, so they batch together; an image without a surface
  // is keyed by its own address.
  if (image->surface) return reinterpret_cast<uintptr_t>(image->surface);
  return reinterpret_cast<uintptr_t>(image);
}

void UIDrawQueue::PushAt(UISprite* sprite, const Vec2& position) {
  if (!sprite || count_ >= kCapacity) return;
  Entry& e = entries_[count_++];
  // Resetting the entry clears fields left from an earlier frame, so scale stays 1 and clipping
  // stays off.
  e = Entry{};
  e.sprite = sprite;
  e.position = position;
  e.rotation = sprite->rotation;
  e.rotated = sprite->rotation != 0.0f;
}

void UIDrawQueue::Push(UISprite* sprite, float rotation) {
  if (!sprite) return;
  sprite->rotation = rotation;
  PushAt(sprite, sprite->position);
}

void UIDrawQueue::PushSprite(UISprite* sprite, const Vec2& clipMin, const Vec2& clipMax) {
  if (!sprite || count_ >= kCapacity) return;
  Entry& e = entries_[count_++];
  e = Entry{};
  e.sprite = sprite;
  e.position = sprite->position;
  e.rotation = sprite->rotation;
  e.clipped = true;
  e.clipMin = clipMin;
  e.clipMax = clipMax;
}

void UIDrawQueue::Flush() {
  if (batch_ == 0) return;
  if (Graphics* graphics = Graphics::Instance()) {
    graphics->DrawArray(GetScratchVertices(), batch_, GPT_TRIANGLELIST);
  }
  batch_ = 0;
}

void UIDrawQueue::Render(const Vec2& origin, float scale, bool sort) {
  if (count_ == 0) return;
  Graphics* graphics = Graphics::Instance();
  if (!graphics) {
    count_ = 0;
    return;
  }
  Entry* begin = entries_.data();
  Entry* end = begin + count_;
  // The picture of each entry once: a sprite-set entry may load its picture on first use.
  for (Entry* e = begin; e != end; ++e) {
    e->image = e->sprite->HasImage() ? e->sprite->CurrentImage() : nullptr;
  }
  if (sort) {
    // std::sort is not stable, so sprites on one texture may draw in a different order than they
    // were pushed. Unsorted, textures A, B, A cost three draws; sorted, they cost two.
    std::sort(begin, end, [](const Entry& a, const Entry& b) {
      return TextureKey(a.image) < TextureKey(b.image);
    });
  }

  // The first entry's texture is bound up front, so the first entry on that texture causes no
  // flush.
  Image* current = begin->image;
  uintptr_t currentKey = TextureKey(current);
  graphics->SetTexture(0, current);
  batch_ = 0;
  ScreenVertex* vertices = GetScratchVertices();
  for (Entry* e = begin; e != end; ++e) {
    UISprite& sprite = *e->sprite;
    Image* image = e->image;
    // Entries without a picture write no vertices.
    if (!image) continue;
    const uintptr_t key = TextureKey(image);
    if (key != currentKey) {
      Flush();
      current = image;
      currentKey = key;
      graphics->SetTexture(0, current);
    } else if (batch_ + 6 > kScratchVertexCapacity) {
      Flush();
      graphics->SetTexture(0, current);
    }
    ScreenVertex* out = vertices + batch_;
    int written = 0;
    if (e->clipped) {
      // The clip bounds are used as given and are not shifted by origin.
      written = BuildDrawQueueClippedQuad(sprite, (e->position - origin) * e->scale, e->clipMin,
                                          e->clipMax, out);
    } else if (e->rotated) {
      written = BuildRotatedQuad((e->position - origin) * scale, sprite.size * scale,
                                 e->rotation, sprite.uv1, sprite.uv2, sprite.color, out);
    } else {
      written = BuildQuad((e->position - origin) * scale, sprite.size * scale, sprite.uv1,
                          sprite.uv2, sprite.color, out);
    }
    batch_ += static_cast<uint32_t>(written);
  }
  Flush();
  // The queue is emptied after each Render, and also when no graphics device exists.
  count_ = 0;
}

}  // namespace ui
