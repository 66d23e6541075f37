// Services of the OpenGL device beyond the Direct3D 8 calls: the window a device needs,
// handing its context between threads, and where a presented picture lands in a window.
#pragma once

#include <cstdint>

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

// Texel uploads into textures (whole levels and locked rectangles) since the count was last
// set, for tests and benchmarks that check a texture crosses to OpenGL once.
uint64_t TextureUploadCount();
void SetTextureUploadCount(uint64_t count);

// OpenGL calls the device has issued since the count was last reset (to `count`), for
// tests and benchmarks of what a frame costs.
uint64_t GLCallCount();
void ResetGLCallCount(uint64_t count = 0);

// Textures bound to OpenGL since the count was last reset (to `count`).
uint64_t TextureBindCount();
void ResetTextureBindCount(uint64_t count = 0);

// Draws with the same textures and states go to OpenGL as one draw (on by default): a draw
// joins the last such batch, or an earlier one when no draw between them shares a pixel with
// it, so every pixel sees its draws in the order they came. Off, every draw goes alone.
void SetDrawMerging(bool on);
bool DrawMerging();

// A textured draw that maps texels one to one onto whole pixels samples the nearest texel,
// the same picture at less cost; off, every draw keeps the filter its stage sets (on by
// default).
void SetExactNearestSampling(bool on);
bool ExactNearestSampling();

// A draw whose every fragment has alpha 1 leaves blending by that alpha and an alpha test it
// passes off, the same picture at less cost; off, every draw blends and tests as its states
// say (on by default).
void SetOpaqueDrawsUnblended(bool on);
bool OpaqueDrawsUnblended();
// Merged draws whose vertices have z 0 and w 1 and one set of two coordinates go to OpenGL
// as x, y, u, v and colour, what OpenGL fills in for the rest being the same; off, every
// vertex goes with all four components of each (on by default).
void SetFlatVertices(bool on);
bool FlatVertices();

// Whether Present shows the frame in the window (on by default). Off, the presented frame is
// still the device's front buffer (GetFrontBuffer), but the window stays as it is: a scripted
// run that reads its pictures from the back buffer skips the scaling blit and the swap.
void SetWindowPresentation(bool on);
bool WindowPresentation();

// Whether a back buffer of the window's size is drawn straight into the window's
// framebuffer (on by default, where the driver offers clip control and the window's pixel
// format holds what the back buffer holds); off, or where it cannot be, the back buffer is a
// target of its own that Present copies into the window. The pixels are the same either way.
// A device takes the setting at its next Reset or Present.
void SetWindowDrawing(bool on);
bool WindowDrawing();
// Whether the device's back buffer is the window's framebuffer now (false for a device that
// is not an OpenGL device).
bool BackBufferIsWindow(IDirect3DDevice8* device);

// Whether the pixels of the frames drawn now are wanted (on by default). Off, a device drops
// the draws and clears aimed at its back buffer, and those aimed at a render target that the
// program clears whole frame after frame (a capture made anew for each frame), from that
// clear on; Present leaves the front buffer and the window as they are. The program's own
// drawing code runs all the same: a scripted run that only looks at some frames skips the
// software rasteriser's work on the others. Pixels left out of date that way must not be
// used: a draw that reaches pixels while it draws over or samples out-of-date ones, and a
// read of them, count in StalePixelUses.
void SetFramePixels(bool on);
bool FramePixels();
uint64_t StalePixelUses();

// Keeps large freed blocks with the allocator instead of returning them to the system.
// The software renderer allocates and frees megabyte buffers as it draws; with glibc's
// adaptive thresholds each of them comes back as fresh pages, and faulting those in costs
// more than the drawing. The device calls it when it starts; once per process.
void KeepLargeBlocksAllocated();

}  // namespace platform::d3d8
