// A graphics device that does nothing: each operation succeeds without drawing, and each
// factory makes nothing. Test doubles derive from it and override what they observe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/graphics.h"
#include "graphics/image.h"
#include "platform/flash/gameswf.h"

// Every override returns success or nothing, so code under test runs its device setup, frame and
// draw paths without a real device.
class NullGraphics : public Graphics {
 public:
  bool Init() override { return true; }
  // Device creation, reset and release report success whatever sizes and flags are passed, so
  // startup and mode-change paths go on.
  bool CreateDevice(uint32_t, uint32_t, bool, uint32_t) override { return true; }
  void RegisterSurfaceTypes() override {}
  // A null handler is returned, so code that draws Flash content receives none.
  std::unique_ptr<gameswf::render_handler> CreateFlashRenderHandler() override { return nullptr; }
  // The mode searches leave the width and height they are given as they were.
  void FindWidescreenMode(uint32_t*, uint32_t*, bool) override {}
  void Find4By3Mode(uint32_t*, uint32_t*, bool) override {}
  bool Shutdown() override { return true; }
  bool ReleaseDevice() override { return true; }
  bool ResetDevice(uint32_t, uint32_t, bool) override { return true; }
  // BeginFrame and Present both succeed, so a frame loop goes on to its draw calls, which discard
  // their vertices.
  bool BeginFrame() override { return true; }
  void EndFrame() override {}
  void Clear(uint32_t, float, uint32_t, bool, bool, bool) override {}
  bool Present() override { return true; }
  void SetDefaultRenderStates() override {}
  void SetDefaultTextureStages() override {}
  void SetTextureStageState(uint32_t, uint32_t, uint32_t) override {}
  void SetRenderState(uint32_t, uint32_t) override {}
  // Textures and transforms are dropped, so no Image passed here is read.
  void SetTexture(uint32_t, Image*) override {}
  void SetTransform(uint32_t, const math::Matrix4&) override {}
  void SetViewport(const GraphicsViewport&) override {}
  void DrawArray(const ScreenVertex*, uint32_t, uint32_t) override {}
  void DrawIndexedArray(const ScreenVertex*, uint32_t, const uint16_t*, uint32_t,
                        uint32_t) override {}
  void DrawIndexedArray2Tex(const ScreenVertex2Tex*, uint32_t, const uint16_t*, uint32_t,
                            uint32_t) override {}
  void DrawArray3D(const Vertex3D*, uint32_t, uint32_t) override {}
  void DrawIndexedArray3D(const Vertex3D*, uint32_t, const uint16_t*, uint32_t,
                          uint32_t) override {}
  void SetStencilCompare(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override {}
  void DisableStencil() override {}
  // The resource factories return null, so a loaded texture, image, dynamic image or font is
  // always absent.
  std::unique_ptr<Image> LoadTexture(const std::string&) override { return nullptr; }
  std::unique_ptr<Image> CreateImage(const void*, uint32_t) override { return nullptr; }
  std::unique_ptr<DynamicImage> CreateDynamicImage(uint32_t, uint32_t, uint32_t) override {
    return nullptr;
  }
  std::unique_ptr<Font> CreateFont(const std::string&) override { return nullptr; }
  // CreateAVI answers a null pointer; DestroyAVI ignores what it is given.
  AVI* CreateAVI(const std::string&) override { return nullptr; }
  void DestroyAVI(AVI*) override {}
  // The device-loss hooks have nothing to release or rebuild.
  void ReleaseDeviceResources() override {}
  void RestoreDeviceResources() override {}
};
