// The states every Direct3D 8 device starts with, shared by the OpenGL device and any
// other device that stands in for it.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace platform::d3d8 {

// The states a new (or reset) device starts with.
void DefaultRenderStates(DWORD* states, bool depthBuffer, bool softwareProcessing);
void DefaultStageStates(DWORD (*stages)[D3DTSS_STATE_COUNT]);
// The identity matrix.
D3DMATRIX IdentityMatrix();

}  // namespace platform::d3d8
