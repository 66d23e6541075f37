// The Direct3D 8 graphics device: the only implementation of Graphics. Start-up with its
// adapter pass and display-mode list, device creation and window modes, frames and device
// loss, render states, draw calls through pooled dynamic buffers, and the image factories.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/d3d8/com_ref.h"
#include "platform/d3d8/d3d8.h"

class DisplayHost;

// A Direct3D buffer of a fixed capacity, written whole before each draw.
class GraphicsBuffer {
 public:
  virtual ~GraphicsBuffer() = default;
  // Copies count elements into the buffer. False when they do not fit or the lock fails:
  // the buffer then holds the previous draw's data and must not be drawn.
  virtual bool Fill(const void* data, uint32_t count) = 0;

  uint32_t size = 0;
  uint32_t capacity = 0;
  uint32_t stride = 0;
  uint32_t vertexFormat = 0;
};

class DX8VertexBuffer : public GraphicsBuffer {
 public:
  DX8VertexBuffer(IDirect3DDevice8* device, uint32_t capacity, uint32_t stride,
                  uint32_t vertexFormat, bool softwareProcessing);
  bool Fill(const void* data, uint32_t count) override;

  ComRef<IDirect3DVertexBuffer8> buffer;
};

class DX8IndexBuffer : public GraphicsBuffer {
 public:
  DX8IndexBuffer(IDirect3DDevice8* device, uint32_t capacity, bool softwareProcessing);
  bool Fill(const void* data, uint32_t count) override;

  ComRef<IDirect3DIndexBuffer8> buffer;
};

// Buffers of one capacity handed out in rotation.
class GraphicsBufferSet {
 public:
  virtual ~GraphicsBufferSet() = default;
  GraphicsBuffer* Next();

  std::vector<std::unique_ptr<GraphicsBuffer>> buffers;
  uint32_t handedOut = 0;
  uint32_t capacity = 0;
};

class DX8VBSet : public GraphicsBufferSet {
 public:
  DX8VBSet(IDirect3DDevice8* device, uint32_t count, uint32_t capacity, uint32_t stride,
           uint32_t vertexFormat, bool softwareProcessing);
};

class DX8IBSet : public GraphicsBufferSet {
 public:
  DX8IBSet(IDirect3DDevice8* device, uint32_t count, uint32_t capacity, bool softwareProcessing);
};

class Dx8Graphics : public Graphics {
 public:
  // Adapter model names whose render-to-texture does not work.
  static const char* const kRenderTargetBlacklist[8];

  Dx8Graphics();
  ~Dx8Graphics() override;

  bool Init() override;
  bool CreateDevice(uint32_t width, uint32_t height, bool fullScreen, uint32_t unused) override;
  void RegisterSurfaceTypes() override;
  void* GetDevice() override { return device_.get(); }
  std::unique_ptr<gameswf::render_handler> CreateFlashRenderHandler() override;
  void FindWidescreenMode(uint32_t* width, uint32_t* height, bool forBackBuffer) override;
  void Find4By3Mode(uint32_t* width, uint32_t* height, bool forBackBuffer) override;
  bool Shutdown() override;
  bool ReleaseDevice() override;
  bool SetBackBufferSize(uint32_t width, uint32_t height) override;
  bool ResetDevice(uint32_t width, uint32_t height, bool fullScreen) override;
  bool BeginFrame() override;
  void EndFrame() override;
  void Clear(uint32_t color, float depth, uint32_t stencil, bool clearTarget, bool clearDepth,
             bool clearStencil) override;
  bool Present() override;
  void SetDefaultRenderStates() override;
  void SetDefaultTextureStages() override;
  void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override;
  void SetRenderState(uint32_t id, uint32_t value) override;
  void SetTexture(uint32_t stage, Image* image) override;
  void SetTransform(uint32_t id, const math::Matrix4& matrix) override;
  void SetViewport(const GraphicsViewport& viewport) override;
  void DrawArray(const ScreenVertex* vertices, uint32_t count, uint32_t kind) override;
  void DrawIndexedArray(const ScreenVertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                        uint32_t indexCount, uint32_t kind) override;
  void DrawIndexedArray2Tex(const ScreenVertex2Tex* vertices, uint32_t vertexCount,
                            const uint16_t* indices, uint32_t indexCount, uint32_t kind) override;
  void DrawArray3D(const Vertex3D* vertices, uint32_t count, uint32_t kind) override;
  void DrawIndexedArray3D(const Vertex3D* vertices, uint32_t vertexCount, const uint16_t* indices,
                          uint32_t indexCount, uint32_t kind) override;
  void SetStencilCompare(uint32_t compare, uint32_t reference, uint32_t writeMask, uint32_t failOp,
                         uint32_t passOp, uint32_t depthFailOp) override;
  void DisableStencil() override;
  std::string GetGraphicsInfo() override { return graphicsInfo_; }
  std::string GetSystemInfo() override { return systemInfo_; }
  bool IsDeviceReady() override { return !resetPending_; }
  std::unique_ptr<Image> LoadTexture(const std::string& fileName) override;
  std::unique_ptr<Image> CreateImage(const void* bytes, uint32_t byteCount) override;
  std::unique_ptr<DynamicImage> CreateDynamicImage(uint32_t width, uint32_t height,
                                                   uint32_t bitsPerPixel) override;
  std::unique_ptr<Font> CreateFont(const std::string& name) override;
  AVI* CreateAVI(const std::string& fileName) override;
  void DestroyAVI(AVI* avi) override;
  void SetBilinearFilter(bool on) override;
  void ReleaseDeviceResources() override;
  void RestoreDeviceResources() override;
  // Takes one argument and does nothing.
  virtual void OnExtension(uint32_t) {}

  // Writes a pending screenshot request at the end of a frame.
  void SaveScreenshot();

  // Steps of start-up and device creation.
  void EnumerateAdapters();
  void EnumerateDisplayModes(D3DFORMAT format, uint32_t minWidth, uint32_t minHeight,
                             uint32_t minRefresh);
  void FillPresentParams(uint32_t width, uint32_t height, bool fullScreen);
  void SetupWindowMode(uint32_t width, uint32_t height, bool fullScreen, bool activate);
  void UpdateBackBufferSize(uint32_t width, uint32_t height);

  // Drawing internals.
  D3DPRIMITIVETYPE PrepareDraw(uint32_t kind, uint32_t count, uint32_t* primitiveCount);
  DX8VertexBuffer* GetVertexBuffer(uint32_t count);
  DX8IndexBuffer* GetIndexBuffer(uint32_t count);
  void DeleteBufferPools();

  // The window the device draws into and the handler whose state it reads.
  void SetWindowHandle(HWND window) { window_ = window; }
  HWND GetWindowHandle() const { return window_; }
  void SetDisplayHost(DisplayHost* host) { host_ = host; }

  IDirect3DDevice8* GetD3DDevice() const { return device_.get(); }
  IDirect3D8* GetDirect3D() const { return d3d_.get(); }
  const D3DCAPS8& GetCaps() const { return caps_; }
  const D3DPRESENT_PARAMETERS& GetPresentParams() const { return presentParams_; }
  const std::vector<D3DDISPLAYMODE>& GetDisplayModes() const { return displayModes_; }
  bool IsResetPending() const { return resetPending_; }
  bool IsSquareTexturesOnly() const { return squareTexturesOnly_; }
  bool Is16BitColor() const { return color16_; }
  bool IsSoftwareVertexProcessing() const { return softwareVertexProcessing_; }
  bool AreRenderTargetsUnsupported() const { return renderTargetsUnsupported_; }
  uint32_t GetAdapterOrdinal() const { return adapterOrdinal_; }
  uint32_t GetDeviceWidth() const { return deviceWidth_; }
  uint32_t GetDeviceHeight() const { return deviceHeight_; }
  void GetNativeMode(uint32_t* w, uint32_t* h, uint32_t* bits) const {
    *w = nativeWidth_;
    *h = nativeHeight_;
    *bits = nativeBits_;
  }
  void GetWindowPosition(int32_t* x, int32_t* y) const {
    *x = windowX_;
    *y = windowY_;
  }

 private:
  // What the back end reads of the window handler; without a handler, a 1024 x 768 game
  // area on a 4:3 desktop of the current screen size.
  DisplayHost* Host() const { return host_; }
  uint32_t GameWidth() const;
  uint32_t GameHeight() const;
  uint32_t DesktopWidth() const;
  uint32_t DesktopHeight() const;
  uint32_t DesktopBits() const;
  bool DesktopWide() const;
  bool GameAreaWide() const;
  bool WindowHasFocus() const;
  bool ApplicationIdle() const;
  bool ExclusiveFullscreenAllowed() const;
  void SetExclusiveFullscreenAllowed(bool on);
  bool ChangeDesktopResolution(uint32_t w, uint32_t h, uint32_t bits);
  bool RestoreDesktopResolution();
  void LogSystemInformation(const char* className);
  // A video image for LoadTexture (not kept in the AVI list).
  std::unique_ptr<Image> NewAviImage();

  // The device goes before the Direct3D object that made it.
  ComRef<IDirect3D8> d3d_;
  ComRef<IDirect3DDevice8> device_;
  D3DCAPS8 caps_{};
  D3DPRESENT_PARAMETERS presentParams_{};
  bool resetPending_ = true;
  std::vector<D3DDISPLAYMODE> displayModes_;
  std::string graphicsInfo_;
  std::string systemInfo_;
  bool squareTexturesOnly_ = false;
  bool color16_ = false;
  bool softwareVertexProcessing_ = false;
  bool renderTargetsUnsupported_ = false;
  uint32_t adapterOrdinal_ = 0;
  uint32_t deviceWidth_ = 0;
  uint32_t deviceHeight_ = 0;
  int32_t renderStateCache_[11];
  uint32_t stageStateCache_[2][7];
  std::vector<std::unique_ptr<DX8VBSet>> vertexPool_;
  std::vector<std::unique_ptr<DX8IBSet>> indexPool_;
  HWND window_ = nullptr;
  uint32_t nativeWidth_ = 0;
  uint32_t nativeHeight_ = 0;
  uint32_t nativeBits_ = 0;
  DisplayHost* host_ = nullptr;
  bool exclusiveFallback_ = false;  // the flag while there is no handler
};

// Makes the one graphics object (when none exists) and registers the surface file types.
void CreateGraphics();
// Deletes the graphics object, if any.
void DestroyGraphics();

// "Yes" for a nonzero value, "No" for zero.
std::string YesNoString(uint32_t value);
// The operating system's name from its version numbers; "Unknown OS" for any other.
std::string OsVersionName(uint32_t major, uint32_t minor, uint32_t suiteMask);
// A byte count as the system-information log shows it: rounded up to 16 MiB, in MiB.
uint32_t MegabytesForLog(uint32_t bytes);

// The Direct3D device of the running graphics object, or null when there is none.
IDirect3DDevice8* CurrentD3DDevice();
