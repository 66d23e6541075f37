// Render targets of the Direct3D 8 device: a render-target texture drawn into through the
// utility library's render-to-surface object.
#pragma once

#include <memory>
#include <vector>

#include "graphics/image_cache.h"
#include "platform/d3d8/com_ref.h"
#include "platform/d3d8/d3d8.h"

struct ID3DXRenderToSurface;

class DX8ImageCache : public ImageCache {
 public:
  DX8ImageCache();
  ~DX8ImageCache() override;

  bool Create(int32_t w, int32_t h, int32_t bitsPerPixel) override;
  // Clears the target itself, whether or not it is being rendered into.
  void Clear(uint32_t color) override;
  bool BeginRender() override;
  void EndRender() override;
  void ReleaseDeviceObjects() override;
  bool Recreate() override;
  bool SaveContent() override;
  bool RestoreContent() override;
  void FreeContent() override;
  void ApplyFilter(const int32_t* weights, int32_t kernelWidth, int32_t kernelHeight,
                   int32_t divisor) override;
  void Bind(uint32_t stage) override;

  // Released in the reverse order: the drawing object, the level, the texture.
  ComRef<IDirect3DTexture8> texture;
  ComRef<IDirect3DSurface8> surface;
  ComRef<ID3DXRenderToSurface> renderToSurface;
  int32_t savedOffsetX = 0;
  int32_t savedOffsetY = 0;
  bool savedBilinear = false;
  int32_t copyWidth = 0;
  int32_t copyHeight = 0;
  std::vector<uint32_t> copy;

 private:
  // A system-memory texture holding the target's pixels, and its top level; false (with
  // nothing left over) on failure.
  bool CopyToSystemMemory(ComRef<IDirect3DTexture8>& texture, ComRef<IDirect3DSurface8>& level);

  bool rendering_ = false;
};

class DX8CachePool : public ImageCachePool {
 public:
  std::unique_ptr<ImageCache> CreateEntry() override;
};
