// Quads of one texture and blend collected and drawn with one call: a scene's tiles and
// decals often share pictures, and they draw in their layer's order, so a run of quads with
// the same texture goes out together and a change of texture or blend flushes.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/graphics.h"

class Image;

namespace background {

class BGDrawBatch {
 public:
  // Quads held before a flush is forced.
  static constexpr uint32_t kMaxQuads = 512;

  // Six vertices of one quad (a triangle list).
  void Add(Image* texture, bool additive, const ScreenVertex* quad);
  // Draws what was collected, if anything.
  void Flush();
  uint32_t GetQuadCount() const { return static_cast<uint32_t>(vertices_.size() / 6); }

 private:
  std::vector<ScreenVertex> vertices_;
  Image* texture_ = nullptr;
  bool additive_ = false;
};

}  // namespace background
