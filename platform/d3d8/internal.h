// Declarations shared by the files of the Direct3D 8 stand-in only.
#pragma once

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/device_defaults.h"

namespace platform::d3d8 {

// Floats of texture coordinate set `set` in a vertex format.
UINT TexCoordFloats(DWORD fvf, UINT set);

IDirect3D8* CreateGLDirect3D();

// Out-of-date pixels were used (SetFramePixels).
void CountStalePixelUse();

}  // namespace platform::d3d8
