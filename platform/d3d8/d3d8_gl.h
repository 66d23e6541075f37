// Services of the OpenGL device beyond the Direct3D 8 calls: the window a device needs,
// handing its context between threads, and where a presented picture lands in a window.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace platform::d3d8 {

// True when a display can be reached (the video subsystem starts).
bool DisplayAvailable();

// A hidden window with OpenGL support, for tools and tests that draw without the window
// layer. None when no display can be reached. Free it with DestroyOffscreenWindow.
HWND CreateOffscreenWindow(int width, int height);
void DestroyOffscreenWindow(HWND window);

// The OpenGL context of a device is current on one thread at a time. A thread that is to
// draw calls AttachContext (the previous thread calls DetachContext first). Both are
// nothing for a device that is not an OpenGL device. False when the switch fails.
bool AttachContext(IDirect3DDevice8* device);
bool DetachContext(IDirect3DDevice8* device);

// Where Present puts a back buffer of bbWidth x bbHeight into a drawable of the given
// size: scaled to fit with its aspect kept, centred, bars around. In drawable pixels from
// the top-left; the window layer maps mouse positions back through it.
RECT PresentRect(int drawableWidth, int drawableHeight, int bbWidth, int bbHeight);

}  // namespace platform::d3d8
