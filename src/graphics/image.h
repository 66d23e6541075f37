// Images and what they draw from: an Image is a named picture with a size in pixels whose
// pixels live in a Surface shared through the resource manager; a HitMask is one bit per
// pixel of an image's alpha for pixel-accurate hit tests; a DynamicImage is written
// directly from memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/res_man.h"

// One bit per pixel: the bit of (x, y) is bit (index mod 8) of byte (index div 8), with
// index = y * width + x.
class HitMask {
 public:
  HitMask() = default;
  HitMask(const HitMask&) = delete;
  HitMask& operator=(const HitMask&) = delete;

  void Create(int32_t w, int32_t h);
  void Set(int32_t x, int32_t y, bool on);
  bool Test(int32_t x, int32_t y) const;
  void Free();

  int32_t width = 0;
  int32_t height = 0;
  std::unique_ptr<uint8_t[]> bits;
};

// The shared texture of one image file.
class Surface : public res::ResourceFile {
 public:
  Surface() { kind = res::RES_KIND_SURFACE; }

  // Sets the texture on the stage (none when there is no texture); true.
  virtual bool Bind(uint32_t stage) = 0;
  // A new mask of the surface's alpha (alpha above 1 is solid), or none.
  virtual std::unique_ptr<HitMask> CreateHitMask() = 0;
  // A new array of width x height pixels as stored, row by row from the top, or none.
  virtual std::unique_ptr<uint32_t[]> ReadPixels() { return nullptr; }
  // A new array of width x height x 4 floats (the bytes of each pixel in memory order,
  // 0..255), or none.
  virtual std::unique_ptr<float[]> ReadPixelsFloat() { return nullptr; }
  // Bytes held in textures: total = compressed + uncompressed + other.
  virtual void GetMemoryUsage(uint32_t* total, uint32_t* compressed, uint32_t* uncompressed,
                              uint32_t* other) {
    *total = *compressed = *uncompressed = *other = 0;
  }
  // Makes the texture from the bytes in memory.
  virtual void InitTexture() {}

  int32_t width = 256;
  int32_t height = 256;
  uint32_t textureSize = 0;
  bool cubeMap = false;
  bool keepLoaded = false;
};

class Image {
 public:
  Image() = default;
  virtual ~Image() = default;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Records the name and takes the surface of that name from the resource manager,
  // loading it when it is not held and reading it again when it was unloaded. True with a
  // usable surface (its size becomes the image's); a file that does not load or decode
  // gives false.
  virtual bool Load(const std::string& fileName);
  virtual Surface* SetSurface(Surface* s) {
    surface = s;
    return s;
  }
  // Advances an animated image; a plain image returns true.
  virtual bool Update() { return true; }
  virtual Surface* GetSurface() { return surface; }

  // Binds the surface's texture on the stage when there is a surface; true.
  bool Bind(uint32_t stage);

  const std::string& GetName() const { return name; }
  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }

  std::string name;
  int32_t width = 256;
  int32_t height = 256;
  Surface* surface = nullptr;  // owned by the resource manager
};

// An image whose texture is written from memory.
class DynamicImage : public Image {
 public:
  static constexpr uint32_t kType = 0x64796E78;  // 'dynx'

  DynamicImage(uint16_t w, uint16_t h, uint16_t bits) : bitsPerPixel(bits) {
    width = w;
    height = h;
  }

  // The name is not used: makes the texture and names the image "dynamic". Reports
  // whether the texture was made.
  bool Load(const std::string& fileName) override;
  bool Update() override { return false; }
  Surface* GetSurface() override { return nullptr; }

  virtual bool Bind(uint32_t stage) = 0;
  virtual uint32_t GetType() const { return kType; }
  // Copies width x height 32-bit pixels, rows of width x 4 bytes, into the texture.
  virtual bool Write(const uint32_t* pixels) = 0;
  virtual bool CreateTexture() = 0;

  uint32_t bitsPerPixel;
};
