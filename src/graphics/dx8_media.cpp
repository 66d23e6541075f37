// The device's video and font factories, and the device-independent part of releasing and
// restoring what the device holds around a reset.
#include <algorithm>

#include "core/log.h"
#include "graphics/avi_image.h"
#include "graphics/dx8_font.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image_cache.h"
#include "platform/flash/gameswf.h"

std::unique_ptr<Image> Dx8Graphics::NewAviImage() {
  return std::make_unique<Dx8AVI>();
}

std::unique_ptr<gameswf::render_handler> Dx8Graphics::CreateFlashRenderHandler() {
  return std::unique_ptr<gameswf::render_handler>(
      gameswf::create_render_handler_d3d(device_.get()));
}

std::unique_ptr<Font> Dx8Graphics::CreateFont(const std::string& name) {
  return std::make_unique<DX8Font>(name);
}

AVI* Dx8Graphics::CreateAVI(const std::string& fileName) {
  auto avi = std::make_unique<Dx8AVI>();
  avi->Load(fileName);
  return aviList_.emplace_back(std::move(avi)).get();
}

void Dx8Graphics::DestroyAVI(AVI* avi) {
  if (!avi) return;
  auto it = std::find_if(aviList_.begin(), aviList_.end(),
                         [avi](const std::unique_ptr<AVI>& held) { return held.get() == avi; });
  if (it == aviList_.end()) return;
  // Deleted once the list no longer holds it.
  std::unique_ptr<AVI> gone = std::move(*it);
  aviList_.erase(it);
}

void Graphics::ReleaseDeviceResources() {
  if (pool_) pool_->ReleaseAll();
  for (auto& avi : aviList_) avi->ReleaseDeviceTexture();
}

void Graphics::RestoreDeviceResources() {
  for (auto& avi : aviList_) avi->RestoreDeviceTexture();
}
