/*
 * Maps a Direct3D result code to its symbolic name for log lines.
 */
#include "graphics/dx_error_text.h"

#include "platform/d3dx8/d3dx8.h"

std::string DxErrorText(int32_t code) {
  const char* name = DXGetErrorString8A(code);
  return name ? name : "no error";
}
