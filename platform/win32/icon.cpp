/*
 * Backs LoadIconA with PNG resources registered by number through AddIconResource. Each is decoded
 * with stb_image on first load and cached, so later loads of that number return the same handle.
 * Module handles are one static object for the program, and a null module answers only two
 * built-in icon numbers. DecodePngArgb checks a PNG's chunk layout and sides before handing it to
 * the same decoder, then repacks the pixels as ARGB. Replaced icons are retired, not freed, until
 * ForgetIconResources clears all three tables.
 */
#include "platform/win32/icon.h"

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/win32/display.h"
#include "platform/win32/png_picture.h"
#include "platform/kernel/png_chunks.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// Every decode here, in LoadIconA and DecodePngArgb alike, refuses a picture with a side over 1024
// pixels.
#define STBI_MAX_DIMENSIONS 1024
#include <stb_image.h>
#pragma GCC diagnostic pop

struct HICON__ {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

struct HINSTANCE__ {};

namespace {

constexpr DWORD kResourceTypeNotFound = 1813;

struct Resource {
  // Only the pointer is stored, so the registered bytes must outlive their registration.
  const uint8_t* png = nullptr;
  size_t size = 0;
};

std::map<int, Resource>& Resources() {
  static std::map<int, Resource> resources;
  return resources;
}

// Decoded icons by resource number, and the two system icons: kept for the process, as
// icons loaded from a module are shared and never freed.
std::map<int, std::unique_ptr<HICON__>>& Loaded() {
  static std::map<int, std::unique_ptr<HICON__>> loaded;
  return loaded;
}

// Icons replaced by AddIconResource, kept so that handles already given out stay valid.
std::vector<std::unique_ptr<HICON__>>& Retired() {
  static std::vector<std::unique_ptr<HICON__>> retired;
  return retired;
}

HICON SystemIcon(uintptr_t id) {
  // The two built-in icons hold no pixels, so IconPicture reports them as empty.
  static HICON__ application;
  static HICON__ logo;
  if (id == 32512) return &application;
  if (id == 32517) return &logo;
  return nullptr;
}

}  // namespace

HINSTANCE GetModuleHandleA(const char* moduleName) {
  static HINSTANCE__ program;
  // Only a null name, the program itself, gets a handle; any named module is unknown.
  return moduleName ? nullptr : &program;
}

HICON LoadIconA(HINSTANCE module, const char* name) {
  // An IS_INTRESOURCE name carries the resource number in the pointer value itself.
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  if (!module) {
    HICON icon = IS_INTRESOURCE(name) ? SystemIcon(id) : nullptr;
    if (!icon) SetLastError(kResourceTypeNotFound);
    return icon;
  }
  if (module != GetModuleHandleA(nullptr) || !IS_INTRESOURCE(name)) {
    SetLastError(kResourceTypeNotFound);
    return nullptr;
  }
  const int key = static_cast<int>(id);
  auto& loaded = Loaded();
  if (auto it = loaded.find(key); it != loaded.end()) return it->second.get();
  auto found = Resources().find(key);
  // The size is passed to stb_image as an int, so it must fit one.
  if (found == Resources().end() || found->second.size > 0x7FFFFFFF) {
    SetLastError(kResourceTypeNotFound);
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(found->second.png, static_cast<int>(found->second.size),
                                          &width, &height, &channels, 4);
  if (!pixels) {
    SetLastError(kResourceTypeNotFound);
    return nullptr;
  }
  auto icon = std::make_unique<HICON__>();
  icon->width = width;
  icon->height = height;
  icon->rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  HICON result = icon.get();
  loaded[key] = std::move(icon);
  return result;
}

namespace platform {

bool IsPngPicture(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return data && size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool DecodePngArgb(const uint8_t* data, size_t size, int32_t maxSide, int32_t* width,
                   int32_t* height, std::vector<uint32_t>* argb) {
  if (size > static_cast<size_t>(INT32_MAX)) return false;
  // The decoder must see only a file whose chunks fit and whose sides are taken here.
  PngLayout layout;
  if (!CheckPngLayout(data, size, &layout)) return false;
  const auto side = static_cast<uint32_t>(maxSide);
  if (layout.width > side || layout.height > side) return false;
  int w = 0;
  int h = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) return false;
  // The sides stb_image reports are checked again against maxSide before anything is written.
  const bool fits = w > 0 && h > 0 && w <= maxSide && h <= maxSide;
  if (fits) {
    argb->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (size_t i = 0; i < argb->size(); ++i) {
      const stbi_uc* p = pixels + 4 * i;
      (*argb)[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                   static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    *width = w;
    *height = h;
  }
  stbi_image_free(pixels);
  return fits;
}

void AddIconResource(int id, const uint8_t* png, size_t size) {
  Resource& resource = Resources()[id];
  // Registering the same bytes again keeps the decoded icon and its handle.
  if (resource.png == png && resource.size == size) return;
  resource = Resource{png, size};
  // Window classes may still hold the old picture's icon: it stays alive, unlisted.
  auto it = Loaded().find(id);
  if (it == Loaded().end()) return;
  Retired().push_back(std::move(it->second));
  Loaded().erase(it);
}

void ForgetIconResources() {
  Resources().clear();
  Loaded().clear();
  Retired().clear();
}

IconPixels IconPicture(HICON icon) {
  // A built-in icon and an icon with no pixels both give an empty IconPixels.
  if (!icon || icon->rgba.empty()) return IconPixels{};
  return IconPixels{icon->width, icon->height, icon->rgba.data()};
}

}  // namespace platform
