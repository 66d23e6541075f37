// A fake graphics device with a render-target pool whose targets record what is done to
// them, for the effects that draw into textures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/fake_graphics.h"
#include "graphics/image_cache.h"

namespace vfx_test {

class RecordingTargets;

// A render target that keeps a log instead of pixels: its clears, filter passes and save, restore
// and free counts. It also reports BeginRender, EndRender and Bind to its owning RecordingTargets,
// so a test can tell which target each draw went into.
class RecordingTarget : public ImageCache {
 public:
  explicit RecordingTarget(RecordingTargets* owner) : owner_(owner) {}
  // Only the size and bit depth are stored, and creation always succeeds.
  bool Create(int32_t w, int32_t h, int32_t bitsPerPixel) override {
    width = w;
    height = h;
    bits = bitsPerPixel;
    return true;
  }
  void Clear(uint32_t color) override { clears.push_back(color); }
  bool BeginRender() override;
  void EndRender() override;
  void ReleaseDeviceObjects() override {}
  bool Recreate() override { return true; }
  bool SaveContent() override {
    ++saves;
    return true;
  }
  // Returns restoreResult, so a test can make restoring lost content fail.
  bool RestoreContent() override {
    ++restores;
    return restoreResult;
  }
  void FreeContent() override { ++frees; }
  // Only the first kernel weight is kept, so weights must hold at least one value.
  void ApplyFilter(const int32_t* weights, int32_t kw, int32_t kh, int32_t divisor) override {
    filtered.push_back({weights[0], kw, kh, divisor});
  }
  void Bind(uint32_t stage) override;

  std::vector<uint32_t> clears;
  std::vector<std::vector<int32_t>> filtered;  // first weight, width, height, divisor
  // When false, BeginRender still calls the base and then reports failure without marking the
  // target as rendering.
  bool beginResult = true;
  bool restoreResult = true;
  bool rendering = false;
  int saves = 0;
  int restores = 0;
  int frees = 0;

 private:
  RecordingTargets* owner_;
};

// A pool whose entries are RecordingTargets tied to the same owner, so every target it hands out
// reports back to that device.
class RecordingPool : public ImageCachePool {
 public:
  explicit RecordingPool(RecordingTargets* owner) : owner_(owner) {}
  ~RecordingPool() override { DeleteAll(); }
  std::unique_ptr<ImageCache> CreateEntry() override {
    return std::make_unique<RecordingTarget>(owner_);
  }

 private:
  RecordingTargets* owner_;
};

struct IndexedDraw {
  std::vector<ScreenVertex> vertices;
  std::vector<uint16_t> indices;
};

// A fake device that logs stage states, bilinear changes and default resets into calls. It pairs
// every draw with the target bound at that moment.
class RecordingTargets : public graphics_test::FakeGraphics {
 public:
  void GivePool() { pool_ = std::make_unique<RecordingPool>(this); }
  void SetWindowed(bool on) { windowed_ = on; }
  // Binding a plain image clears boundTarget, so any draw after it is recorded against no target.
  void SetTexture(uint32_t stage, Image* image) override {
    FakeGraphics::SetTexture(stage, image);
    boundTarget = nullptr;
  }
  void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override {
    calls.push_back("Stage(" + std::to_string(stage) + ", " + std::to_string(state) + ", " +
                    std::to_string(value) + ")");
  }
  void SetBilinearFilter(bool on) override {
    Graphics::SetBilinearFilter(on);
    calls.push_back(on ? "Bilinear(1)" : "Bilinear(0)");
  }
  void SetDefaultRenderStates() override { calls.push_back("Defaults"); }
  // The base draw is recorded first. drawTargets then gets the current target, so it grows by one
  // for each draw.
  void DrawArray(const ScreenVertex* v, uint32_t count, uint32_t kind) override {
    FakeGraphics::DrawArray(v, count, kind);
    drawTargets.push_back(boundTarget);
    calls.push_back("Draw");
  }
  // Copies both arrays and the bound target. Unlike DrawArray it neither calls the base nor adds
  // to calls.
  void DrawIndexedArray(const ScreenVertex* v, uint32_t vertexCount, const uint16_t* i,
                        uint32_t indexCount, uint32_t) override {
    indexedDraws.push_back(
        {std::vector<ScreenVertex>(v, v + vertexCount), std::vector<uint16_t>(i, i + indexCount)});
    drawTargets.push_back(boundTarget);
  }
  // Returns null past the end of the used list. The cast assumes the pool's entries are
  // RecordingTargets, which holds for the pool GivePool installs.
  RecordingTarget* Used(size_t index) const {
    return index < GetPool()->GetUsed().size()
               ? static_cast<RecordingTarget*>(GetPool()->GetUsed()[index])
               : nullptr;
  }

  ImageCache* boundTarget = nullptr;     // the target bound last, none after SetTexture
  ImageCache* renderingInto = nullptr;   // the target between BeginRender and EndRender
  std::vector<ImageCache*> drawTargets;  // the bound target of each draw
  std::vector<IndexedDraw> indexedDraws;
};

// The base BeginRender runs even when beginResult makes the call fail, and only a successful begin
// is logged.
inline bool RecordingTarget::BeginRender() {
  ImageCache::BeginRender();
  if (!beginResult) return false;
  rendering = true;
  owner_->renderingInto = this;
  owner_->calls.push_back("Begin");
  return true;
}

// Marks the target as holding content and clears the owner's renderingInto before logging "End".
inline void RecordingTarget::EndRender() {
  ImageCache::EndRender();
  rendering = false;
  hasContent = true;
  owner_->renderingInto = nullptr;
  owner_->calls.push_back("End");
}

// The stage is ignored; any Bind makes this the target recorded with later draws.
inline void RecordingTarget::Bind(uint32_t) {
  owner_->boundTarget = this;
}

}  // namespace vfx_test
