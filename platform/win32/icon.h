// Icons in the shape the window handler asks for them: LoadIconA of a program resource or
// of a system icon. A program's icon resources are pictures (png) that the program adds at
// start-up, as a linker would place them in its module; a window class's icons become the
// picture the window system shows for the window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/messages.h"

inline const char* MAKEINTRESOURCEA(int id) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(static_cast<uint16_t>(id)));
}
inline bool IS_INTRESOURCE(const char* name) {
  return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}
inline const char* const IDI_APPLICATION = MAKEINTRESOURCEA(32512);
inline const char* const IDI_WINLOGO = MAKEINTRESOURCEA(32517);

// The program's own module (name none) or none for any other name.
HINSTANCE GetModuleHandleA(const char* moduleName);
// An icon of the module (a resource by number) or, with module none, a system icon
// (IDI_APPLICATION, IDI_WINLOGO). None with the last error 1813 for a resource the module
// lacks or whose picture cannot be read; an icon lives until the process ends.
HICON LoadIconA(HINSTANCE module, const char* name);

namespace platform {

// Adds (or replaces) icon resource <id> of the program's module: the bytes of a png picture,
// which must stay valid for the life of the process.
void AddIconResource(int id, const uint8_t* png, size_t size);
// Forgets the added resources and frees their icons (tests, with no window class left).
void ForgetIconResources();

// An icon's picture: 32-bit RGBA rows top-down; width 0 for a system icon, which leaves the
// window system's own picture.
struct IconPixels {
  int width = 0;
  int height = 0;
  const uint8_t* rgba = nullptr;
};
IconPixels IconPicture(HICON icon);

// The icon a window took from its class (the large one, else the small one); none for a
// bad window or a class without icons.
HICON WindowIcon(HWND window);

}  // namespace platform
