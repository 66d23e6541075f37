// The one abstract drawing device. Every piece of code that draws goes through it; the
// Direct3D 8 back end is its only implementation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/font.h"

namespace math {
struct Matrix4;
}
namespace gameswf {
struct render_handler;
}
class ImageCachePool;
class ImageCache;
class Image;
class DynamicImage;
class AVI;

// Pre-transformed vertex of every 2D draw: back-buffer pixels, ARGB colour, one texture.
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

// Pre-transformed vertex with two texture coordinates.
struct ScreenVertex2Tex {
  float x, y, z, rhw;
  uint32_t color;
  float u0, v0;
  float u1, v1;
};
static_assert(sizeof(ScreenVertex2Tex) == 36);

// Untransformed vertex of the 3D draws.
struct Vertex3D {
  float x, y, z;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(Vertex3D) == 24);

// Vertex formats the back end hands to the device.
constexpr uint32_t kScreenVertexFVF = 0x144;
constexpr uint32_t kScreenVertex2TexFVF = 0x244;
constexpr uint32_t kVertex3DFVF = 0x142;

// Render-state ids of Graphics::SetRenderState.
enum GraphicsRenderState : uint32_t {
  GRS_ALPHABLEND = 0,
  GRS_ALPHATEST = 1,
  GRS_ALPHAREF = 2,
  GRS_LIGHTING = 3,
  GRS_ZWRITE = 4,
  GRS_ZENABLE = 5,
  GRS_SRCBLEND = 6,
  GRS_DESTBLEND = 7,
  GRS_CULLMODE = 8,
  GRS_ALPHAFUNC = 9,
  GRS_COLORWRITE = 10,
};

// Blend factor codes (any other code means source alpha).
enum GraphicsBlend : uint32_t {
  GBLEND_ONE = 3,
  GBLEND_ZERO = 4,
  GBLEND_SRCCOLOR = 5,
  GBLEND_INVSRCCOLOR = 6,
  GBLEND_SRCALPHA = 7,
  GBLEND_INVSRCALPHA = 8,
  GBLEND_DESTCOLOR = 9,
  GBLEND_INVDESTCOLOR = 10,
  GBLEND_DESTALPHA = 11,
  GBLEND_INVDESTALPHA = 12,
};

// Cull codes (any other code culls counter-clockwise).
enum GraphicsCull : uint32_t { GCULL_CW = 0, GCULL_NONE = 2, GCULL_CCW = 3 };

// Alpha-test comparisons, numbered as Direct3D numbers them.
enum GraphicsCompare : uint32_t {
  GCMP_NEVER = 1,
  GCMP_LESS = 2,
  GCMP_EQUAL = 3,
  GCMP_LESSEQUAL = 4,
  GCMP_GREATER = 5,
  GCMP_NOTEQUAL = 6,
  GCMP_GREATEREQUAL = 7,
  GCMP_ALWAYS = 8,
};

// Colour write mask bits.
enum GraphicsColorWrite : uint32_t {
  GCW_RED = 1,
  GCW_GREEN = 2,
  GCW_BLUE = 4,
  GCW_ALPHA = 8,
  GCW_ALL = 15,
};

// Stencil compare codes (above 5 means never) and operations (above 4 means keep).
enum GraphicsStencilCompare : uint32_t {
  GSTENCIL_NEVER = 0,
  GSTENCIL_ALWAYS = 1,
  GSTENCIL_LESS = 2,
  GSTENCIL_EQUAL = 3,
  GSTENCIL_GREATER = 4,
  GSTENCIL_GREATEREQUAL = 5,
};
enum GraphicsStencilOp : uint32_t {
  GSTENCILOP_KEEP = 0,
  GSTENCILOP_ZERO = 1,
  GSTENCILOP_REPLACE = 2,
  GSTENCILOP_INCRSAT = 3,
  GSTENCILOP_DECRSAT = 4,
};

// Texture-stage states (any other state means colour operation).
enum GraphicsTextureStageState : uint32_t {
  GTSS_COLORARG1 = 0,
  GTSS_COLORARG2 = 1,
  GTSS_ALPHAARG1 = 2,
  GTSS_ALPHAARG2 = 3,
  GTSS_COLOROP = 4,
  GTSS_ALPHAOP = 5,
  GTSS_MIPFILTER = 6,
};

// Values of every texture-stage state, one table for all (above 11 means modulate).
enum GraphicsTextureStageValue : uint32_t {
  GTOP_MODULATE = 0,
  GTOP_ADD = 1,
  GTOP_MODULATE2 = 2,
  GTOP_SELECTARG1 = 3,
  GTOP_SELECTARG2 = 4,
  GTOP_DISABLE = 5,
  GTA_DIFFUSE = 6,
  GTA_CURRENT = 7,
  GTA_TEXTURE = 8,
  GTA_TFACTOR = 9,
  GTA_TEXTURE2 = 10,
  GTA_DIFFUSE2 = 11,
  GTEXF_LINEAR = 10,
  GTEXF_NONE = 11,
};

// Transform ids (3 to 10 are texture stages 0 to 7; anything else means view).
enum GraphicsTransform : uint32_t {
  GTS_WORLD = 0,
  GTS_VIEW = 1,
  GTS_PROJECTION = 2,
  GTS_TEXTURE0 = 3,
};

// Primitive kinds of the draw calls (anything else draws a triangle list).
enum GraphicsPrimitive : uint32_t {
  GPT_POINTLIST = 0,
  GPT_LINELIST = 1,
  GPT_LINESTRIP = 2,
  GPT_TRIANGLELIST = 3,
  GPT_TRIANGLESTRIP = 4,
  GPT_TRIANGLEFAN = 5,
};

// Number of primitives a draw of n vertices (or indices) makes.
uint32_t PrimitiveCount(uint32_t kind, uint32_t n);

struct GraphicsViewport {
  uint32_t x, y, width, height;
  float minZ, maxZ;
};

// A rectangle in back-buffer pixels; empty when width or height is 0.
struct BorderRect {
  int32_t x, y, width, height;
};

// Optional drawer of the margins around the game area.
class ScreenBorder {
 public:
  virtual ~ScreenBorder() = default;
  virtual bool Prepare(const BorderRect& left, const BorderRect& right, const BorderRect& top,
                       const BorderRect& bottom) = 0;
  virtual void Draw() = 0;
};

class Graphics {
 public:
  Graphics();
  virtual ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  virtual bool Init() = 0;
  virtual bool CreateDevice(uint32_t width, uint32_t height, bool fullScreen, uint32_t unused) = 0;
  virtual void RegisterSurfaceTypes() = 0;
  virtual void* GetDevice() { return nullptr; }
  // A new render handler for the Flash player kit, handed to the caller, or none.
  virtual std::unique_ptr<gameswf::render_handler> CreateFlashRenderHandler() = 0;
  virtual void FindWidescreenMode(uint32_t* width, uint32_t* height, bool forBackBuffer) = 0;
  virtual void Find4By3Mode(uint32_t* width, uint32_t* height, bool forBackBuffer) = 0;
  virtual bool Shutdown() = 0;
  virtual bool ReleaseDevice() = 0;
  virtual bool SetBackBufferSize(uint32_t width, uint32_t height);
  virtual bool ResetDevice(uint32_t width, uint32_t height, bool fullScreen) = 0;
  virtual bool BeginFrame() = 0;
  virtual void EndFrame() = 0;
  virtual void Clear(uint32_t color, float depth, uint32_t stencil, bool clearTarget,
                     bool clearDepth, bool clearStencil) = 0;
  virtual bool Present() = 0;
  virtual void SetDefaultRenderStates() = 0;
  virtual void SetDefaultTextureStages() = 0;
  virtual void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) = 0;
  virtual void SetRenderState(uint32_t id, uint32_t value) = 0;
  // An image (or target or video) without a texture binds none on the stage, so nothing
  // bound earlier shows through.
  virtual void SetTexture(uint32_t stage, Image* image) = 0;
  virtual void SetTransform(uint32_t id, const math::Matrix4& matrix) = 0;
  virtual void SetViewport(const GraphicsViewport& viewport) = 0;
  virtual void DrawArray(const ScreenVertex* vertices, uint32_t count, uint32_t kind) = 0;
  virtual void DrawIndexedArray(const ScreenVertex* vertices, uint32_t vertexCount,
                                const uint16_t* indices, uint32_t indexCount, uint32_t kind) = 0;
  virtual void DrawIndexedArray2Tex(const ScreenVertex2Tex* vertices, uint32_t vertexCount,
                                    const uint16_t* indices, uint32_t indexCount,
                                    uint32_t kind) = 0;
  virtual void DrawArray3D(const Vertex3D* vertices, uint32_t count, uint32_t kind) = 0;
  virtual void DrawIndexedArray3D(const Vertex3D* vertices, uint32_t vertexCount,
                                  const uint16_t* indices, uint32_t indexCount, uint32_t kind) = 0;
  virtual void SetStencilCompare(uint32_t compare, uint32_t reference, uint32_t writeMask,
                                 uint32_t failOp, uint32_t passOp, uint32_t depthFailOp) = 0;
  virtual void DisableStencil() = 0;
  virtual std::string GetGraphicsInfo() { return "Unknown Graphics Info"; }
  virtual std::string GetSystemInfo() { return "Unknown System Info"; }
  virtual bool IsDeviceReady() { return true; }
  // The factories hand the new image to the caller; none when it cannot be made.
  virtual std::unique_ptr<Image> LoadTexture(const std::string& fileName) = 0;
  virtual std::unique_ptr<Image> CreateImage(const void* bytes, uint32_t byteCount) = 0;
  virtual std::unique_ptr<DynamicImage> CreateDynamicImage(uint32_t width, uint32_t height,
                                                           uint32_t bitsPerPixel) = 0;
  // A font of the kind the device rasterises, not yet built.
  virtual std::unique_ptr<Font> CreateFont(const std::string& name) = 0;
  // Videos stay the device's (it releases and restores their textures around a reset)
  // until DestroyAVI.
  virtual AVI* CreateAVI(const std::string& fileName) = 0;
  virtual void DestroyAVI(AVI* avi) = 0;
  virtual void SetBilinearFilter(bool on) { bilinear_ = on; }
  // The device-independent parts of these two walk the render-target pool and the AVI list;
  // they are defined with those classes.
  virtual void ReleaseDeviceResources() = 0;
  virtual void RestoreDeviceResources() = 0;

  // The global instance: none before start-up and after shut-down.
  static Graphics* Instance() { return instance_; }
  // Set by the back end's factory when it creates and destroys the object.
  static void SetInstance(Graphics* graphics) { instance_ = graphics; }

  // Render targets of the pool; none (or nothing) without a graphics object or a pool.
  // Defined with the pool.
  static ImageCache* AcquireRenderTarget(uint32_t width, uint32_t height, uint32_t bits,
                                         const char* sourceFile, const char* function, int line);
  static void ReleaseRenderTarget(ImageCache* target);

  void SetAdditiveBlend(bool additive);
  void DrawScreenBorder();
  void GetViewportOffset(int32_t* x, int32_t* y) const {
    *x = viewportOffsetX_;
    *y = viewportOffsetY_;
  }
  void SetViewportOffset(int32_t x, int32_t y) {
    viewportOffsetX_ = x;
    viewportOffsetY_ = y;
  }
  void SetScreenBorder(ScreenBorder* border) { screenBorder_ = border; }
  ScreenBorder* GetScreenBorder() const { return screenBorder_; }
  // Asks the end of the frame to write a screenshot to path + ".bmp".
  void RequestScreenshot(const std::string& path, bool halfSize) {
    screenshotPath_ = path;
    screenshotHalfSize_ = halfSize;
  }

  ImageCachePool* GetPool() const { return pool_.get(); }
  uint16_t GetWidth() const { return width_; }
  uint16_t GetHeight() const { return height_; }
  bool IsWindowed() const { return windowed_; }
  bool IsBilinear() const { return bilinear_; }
  uint32_t GetFrameCount() const { return frameCount_; }
  uint32_t GetPrimitivesThisFrame() const { return primitivesThisFrame_; }
  uint32_t GetDrawCallsThisFrame() const { return drawCallsThisFrame_; }
  int32_t GetGraphicsCardClass() const { return graphicsCardClass_; }

 protected:
  std::unique_ptr<ImageCachePool> pool_;
  uint16_t width_ = 0;
  uint16_t height_ = 0;
  int32_t windowX_ = -1;
  int32_t windowY_ = -1;
  bool windowed_ = false;
  bool bilinear_ = false;
  uint32_t frameCount_ = 0;
  int32_t viewportOffsetX_ = 0;
  int32_t viewportOffsetY_ = 0;
  bool screenshotHalfSize_ = false;
  std::string screenshotPath_;
  uint32_t primitivesThisFrame_ = 0;
  uint32_t drawCallsThisFrame_ = 0;
  int32_t graphicsCardClass_ = 3;
  std::vector<std::unique_ptr<AVI>> aviList_;
  ScreenBorder* screenBorder_ = nullptr;

 private:
  static Graphics* instance_;
};

// Capacities of the shared scratch arrays. Clients fill a prefix and draw it at once.
constexpr uint32_t kScratchVertexCapacity = 20000;
constexpr uint32_t kScratchIndexCapacity = 120000;

ScreenVertex* GetScratchVertices();
uint16_t* GetScratchIndices();

// Fills one vertex from integer back-buffer pixels.
void SetPretransformedVertex(ScreenVertex* vertex, uint32_t color, int32_t x, int32_t y, float u,
                             float v);
