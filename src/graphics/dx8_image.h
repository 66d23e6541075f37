// The Direct3D 8 kinds of images: the surface of an image file, turned into a managed
// texture through the utility library, and the dynamic image written from memory.
#pragma once

#include <memory>

#include "graphics/image.h"
#include "platform/d3d8/com_ref.h"
#include "platform/d3d8/d3d8.h"

class Dx8Surface : public Surface {
 public:
  // The resource manager's creator for the image file types.
  static std::unique_ptr<res::ResourceFile> Create();

  Dx8Surface() = default;
  ~Dx8Surface() override;

  void Prepare() override;
  void Unload() override;
  bool Bind(uint32_t stage) override;
  std::unique_ptr<HitMask> CreateHitMask() override;
  std::unique_ptr<uint32_t[]> ReadPixels() override;
  std::unique_ptr<float[]> ReadPixelsFloat() override;
  void GetMemoryUsage(uint32_t* total, uint32_t* compressed, uint32_t* uncompressed,
                      uint32_t* other) override;
  void InitTexture() override;

  // A system-memory A8R8G8B8 copy of the top level, or none.
  ComRef<IDirect3DSurface8> CopyToImageSurface();

  ComRef<IDirect3DTexture8> texture;
  D3DFORMAT sourceFormat = D3DFMT_UNKNOWN;

 private:
  // The surface to read pixels from (locked read-only), or none; forMask limits the
  // formats to those with a usable alpha.
  ComRef<IDirect3DSurface8> LockSource(bool forMask, D3DLOCKED_RECT* locked, D3DSURFACE_DESC* desc);
  void DropBytes();
};

class Dx8DynamicImage : public DynamicImage {
 public:
  Dx8DynamicImage(uint16_t w, uint16_t h, uint16_t bits) : DynamicImage(w, h, bits) {}

  bool Bind(uint32_t stage) override;
  bool Write(const uint32_t* pixels) override;
  bool CreateTexture() override;

  ComRef<IDirect3DTexture8> texture;
};

// Registers the surface creator for "jpg", "tga", "bmp", "dds" and "png"; once per process.
void RegisterSurfaceFileTypes();
// Lets the next RegisterSurfaceFileTypes register again (after the resource manager was
// reset).
void ForgetSurfaceFileTypes();
