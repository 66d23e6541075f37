#include "graphics/image.h"

#include <new>

void HitMask::Create(int32_t w, int32_t h) {
  Free();
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  const uint64_t bytes = (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) + 7) / 8;
  bits.reset(new (std::nothrow) uint8_t[bytes ? bytes : 1]());
}

void HitMask::Set(int32_t x, int32_t y, bool on) {
  if (!bits || x < 0 || x >= width || y < 0 || y >= height) return;
  const uint64_t index = static_cast<uint64_t>(y) * static_cast<uint64_t>(width) + x;
  const uint8_t bit = static_cast<uint8_t>(1u << (index % 8));
  if (on) {
    bits[index / 8] |= bit;
  } else {
    bits[index / 8] &= static_cast<uint8_t>(~bit);
  }
}

bool HitMask::Test(int32_t x, int32_t y) const {
  if (!bits || x < 0 || x >= width || y < 0 || y >= height) return false;
  const uint64_t index = static_cast<uint64_t>(y) * static_cast<uint64_t>(width) + x;
  return (bits[index / 8] >> (index % 8)) & 1u;
}

void HitMask::Free() {
  bits.reset();
}

bool Image::Load(const std::string& fileName) {
  name = fileName;
  res::ResMan& manager = res::ResMan::Instance();
  res::ResourceFile* resource = manager.FindResource(fileName);
  if (!resource || resource->GetState() == res::RES_STATE_NEW) resource = manager.Load(fileName);
  surface = dynamic_cast<Surface*>(resource);
  // An unloaded surface keeps the size of its old picture until it is read again; the file
  // may have changed meanwhile (a reloaded font atlas), so read it now, before the size is
  // taken.
  if (surface && surface->GetState() == res::RES_STATE_UNLOADED) surface->Prepare();
  // A surface whose file did not decode stays registered but cannot draw.
  if (surface && surface->GetState() == res::RES_STATE_FAILED) surface = nullptr;
  if (!surface) return false;
  width = surface->width;
  height = surface->height;
  return true;
}

bool Image::Bind(uint32_t stage) {
  if (surface) surface->Bind(stage);
  return true;
}

bool DynamicImage::Load(const std::string&) {
  const bool made = CreateTexture();
  name = "dynamic";
  return made;
}
