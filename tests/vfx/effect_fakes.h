// A recording device with a render-target pool for the effect tests: targets note their
// clears, passes and bindings; the device notes render states and indexed draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/fake_graphics.h"
#include "graphics/image_cache.h"

namespace effect_test {

// A target that only records: Create stores its size, Clear and Bind append to vectors, and
// BeginRender runs the base and then returns beginResult, so a test can make a pass fail.
class FakeTarget : public ImageCache {
 public:
  bool Create(int32_t w, int32_t h, int32_t bitsPerPixel) override {
    width = w;
    height = h;
    bits = bitsPerPixel;
    return true;
  }
  void Clear(uint32_t color) override { clears.push_back(color); }
  bool BeginRender() override {
    ImageCache::BeginRender();
    return beginResult;
  }
  void ReleaseDeviceObjects() override {}
  bool Recreate() override { return true; }
  void Bind(uint32_t stage) override { bound.push_back(stage); }
  std::vector<uint32_t> clears;
  std::vector<uint32_t> bound;
  bool beginResult = true;
};

class FakePool : public ImageCachePool {
 public:
  // Every pool entry is a FakeTarget, so targets taken from this device's pool record what happens
  // to them.
  std::unique_ptr<ImageCache> CreateEntry() override { return std::make_unique<FakeTarget>(); }
};

struct IndexedDraw {
  std::vector<ScreenVertex> vertices;
  std::vector<uint16_t> indices;
};

class EffectGraphics : public graphics_test::FakeGraphics {
 public:
  explicit EffectGraphics(bool withPool = true) {
    // With withPool false there is no pool, for effects that must cope without one; the destructor
    // deletes entries only when a pool exists.
    if (withPool) pool_ = std::make_unique<FakePool>();
  }
  ~EffectGraphics() override {
    if (pool_) pool_->DeleteAll();
  }
  void SetCardClass(int32_t level) { graphicsCardClass_ = level; }
  void DrawIndexedArray(const ScreenVertex* v, uint32_t vertexCount, const uint16_t* i,
                        uint32_t indexCount, uint32_t) override {
    // Copies vertexCount vertices and indexCount indices so that each draw can still be inspected
    // after the call.
    indexed.push_back(
        {std::vector<ScreenVertex>(v, v + vertexCount), std::vector<uint16_t>(i, i + indexCount)});
  }
  // How often a render state was set to a value.
  int CountState(uint32_t id, uint32_t value) const {
    const std::string text =
        "SetRenderState(" + std::to_string(id) + ", " + std::to_string(value) + ")";
    // Counts only entries in calls that equal this text exactly.
    int n = 0;
    for (const auto& c : calls) n += c == text ? 1 : 0;
    return n;
  }
  std::vector<IndexedDraw> indexed;
};

}  // namespace effect_test
