// The device's video and font factories, and the device-independent part of releasing and
// restoring what the device holds around a reset.
#include <algorithm>

#include "core/log.h"
#include "graphics/avi_image.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image_cache.h"

Image* Dx8Graphics::NewAviImage() {
  return new Dx8AVI();
}

void Dx8Graphics::DestroyAviObject(AVI* avi) {
  delete avi;
}

DX8Font* Dx8Graphics::CreateFont(const FontDescription&) {
  VLOG(MSG_ERROR, "Fonts rasterised for the device are not available");
  return nullptr;
}

AVI* Dx8Graphics::CreateAVI(const std::string& fileName) {
  auto* avi = new Dx8AVI();
  avi->Load(fileName);
  aviList_.push_back(avi);
  return avi;
}

void Dx8Graphics::DestroyAVI(AVI* avi) {
  if (!avi) return;
  auto it = std::find(aviList_.begin(), aviList_.end(), avi);
  if (it == aviList_.end()) return;
  aviList_.erase(it);
  delete avi;
}

void Graphics::ReleaseDeviceResources() {
  if (pool_) pool_->ReleaseAll();
  for (AVI* avi : aviList_) avi->ReleaseDeviceTexture();
}

void Graphics::RestoreDeviceResources() {
  for (AVI* avi : aviList_) avi->RestoreDeviceTexture();
}
