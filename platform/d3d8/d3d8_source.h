// What stands behind Direct3DCreate8: the OpenGL implementation, or a source a test has
// installed in its place (a recording device, say).
#pragma once

#include "platform/d3d8/d3d8.h"

namespace platform::d3d8 {

class Direct3DSource {
 public:
  // The object Direct3DCreate8 answers for this SDK version, or none; the caller owns one
  // reference.
  virtual IDirect3D8* CreateDirect3D(UINT sdkVersion) = 0;

 protected:
  ~Direct3DSource() = default;
};

// Installs a source (none: the OpenGL implementation again). Returns the previous one.
Direct3DSource* SetDirect3DSource(Direct3DSource* source);
Direct3DSource* CurrentDirect3DSource();

}  // namespace platform::d3d8
