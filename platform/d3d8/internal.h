// Declarations shared by the files of the Direct3D 8 stand-in only.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace platform::d3d8 {

class FakeD3D;

// Floats of texture coordinate set `set` in a vertex format.
UINT TexCoordFloats(DWORD fvf, UINT set);

// The states a new (or reset) device starts with.
void DefaultRenderStates(DWORD* states, bool depthBuffer, bool softwareProcessing);
void DefaultStageStates(DWORD (*stages)[D3DTSS_STATE_COUNT]);
// The identity matrix.
D3DMATRIX IdentityMatrix();

IDirect3D8* CreateFakeDirect3D(FakeD3D* fake, UINT sdkVersion);
IDirect3D8* CreateGLDirect3D();

}  // namespace platform::d3d8
