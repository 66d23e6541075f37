// A Graphics device for tests of what draws through it: it records the calls that matter,
// keeps the vertices of every draw, and loads images from a table of made-up surfaces.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "doubles/null_graphics.h"
#include "graphics/graphics.h"
#include "graphics/image.h"

namespace graphics_test {

// A surface of a given size whose hit mask comes from a function of the pixel.
class FakeSurface : public Surface {
 public:
  // width and height are Surface members, so they are set in the body. A null solid makes every
  // pixel of the hit mask solid.
  FakeSurface(int32_t w, int32_t h, std::function<bool(int, int)> solid)
      : solid_(std::move(solid)) {
    width = w;
    height = h;
  }
  // Prepare and Unload do nothing, and Bind succeeds for any slot.
  void Prepare() override {}
  void Unload() override {}
  bool Bind(uint32_t) override { return true; }
  // Builds a width by height mask one pixel at a time, e.g. a 2 by 2 surface with no function gets
  // all four pixels set.
  std::unique_ptr<HitMask> CreateHitMask() override {
    auto m = std::make_unique<HitMask>();
    m->Create(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) m->Set(x, y, solid_ ? solid_(x, y) : true);
    }
    return m;
  }

 private:
  std::function<bool(int, int)> solid_;
};

// One DrawArray call: its own copy of the vertices, the primitive kind as passed, and the image
// bound when it was drawn.
struct FakeDrawCall {
  std::vector<ScreenVertex> vertices;
  uint32_t kind = 0;
  Image* texture = nullptr;
};

class FakeGraphics : public NullGraphics {
 public:
  // Registers itself as the global Graphics. The destructor sets null rather than restoring an
  // earlier instance, so two nested fakes leave none registered once the inner one is destroyed.
  FakeGraphics() { SetInstance(this); }
  ~FakeGraphics() override { SetInstance(nullptr); }

  // Images named here load with that surface; any other name fails.
  void AddImage(const std::string& name, int32_t w, int32_t h,
                std::function<bool(int, int)> solid = nullptr) {
    // The map owns each surface and loaded images get only its raw pointer, so the fake has to
    // outlive them.
    surfaces[name] = std::make_unique<FakeSurface>(w, h, std::move(solid));
  }

  void* GetDevice() override { return device; }
  // Hands over the handler set in renderHandler.
  std::unique_ptr<gameswf::render_handler> CreateFlashRenderHandler() override {
    calls.push_back("CreateFlashRenderHandler");
    // Moving out leaves renderHandler null, so any later call hands back null.
    return std::move(renderHandler);
  }
  bool BeginFrame() override {
    calls.push_back("BeginFrame");
    return beginResult;
  }
  void EndFrame() override { calls.push_back("EndFrame"); }
  void Clear(uint32_t color, float depth, uint32_t stencil, bool t, bool d, bool s) override {
    char buf[96];
    // The colour prints as eight hex digits and the flags as ints, e.g. 0xFF000000, 1.0, 0, true,
    // true, false becomes "Clear(FF000000, 1, 0, 1, 1, 0)".
    std::snprintf(buf, sizeof(buf), "Clear(%08X, %g, %u, %d, %d, %d)", color, depth, stencil, t, d,
                  s);
    calls.push_back(buf);
  }
  bool Present() override {
    calls.push_back("Present");
    return true;
  }
  void SetRenderState(uint32_t id, uint32_t value) override {
    calls.push_back("SetRenderState(" + std::to_string(id) + ", " + std::to_string(value) + ")");
  }
  // The stage is ignored and nothing goes into calls. It only remembers the image for later draws.
  void SetTexture(uint32_t, Image* image) override { bound = image; }
  void SetTransform(uint32_t id, const math::Matrix4& m) override {
    bool identity = true;
    for (int r = 0; r < 4; ++r) {
      // Exact float comparison, so a near-identity matrix logs "other".
      for (int c = 0; c < 4; ++c) identity &= m.m[r][c] == (r == c ? 1.0f : 0.0f);
    }
    calls.push_back("SetTransform(" + std::to_string(id) + (identity ? ", identity)" : ", other)"));
  }
  void DrawArray(const ScreenVertex* v, uint32_t count, uint32_t kind) override {
    // The vertices are copied because the caller's array need not outlive the call.
    draws.push_back({std::vector<ScreenVertex>(v, v + count), kind, bound});
  }
  std::unique_ptr<Image> LoadTexture(const std::string& fileName) override {
    auto it = surfaces.find(fileName);
    auto image = std::make_unique<Image>();
    image->name = fileName;
    // For an unknown name the image keeps its name but gets no surface, and its width and height
    // are left untouched.
    if (it != surfaces.end()) {
      image->SetSurface(it->second.get());
      image->width = it->second->width;
      image->height = it->second->height;
    }
    return image;
  }

  // Ordered log of the recorded calls. SetTexture and DrawArray do not appear here.
  std::vector<std::string> calls;
  std::vector<FakeDrawCall> draws;
  std::map<std::string, std::unique_ptr<FakeSurface>> surfaces;
  Image* bound = nullptr;
  // Returned by every BeginFrame, so tests can make a frame fail to start.
  bool beginResult = true;
  void* device = nullptr;
  std::unique_ptr<gameswf::render_handler> renderHandler;
};

}  // namespace graphics_test
