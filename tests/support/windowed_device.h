// A windowed Direct3D device over the OpenGL stand-in, for tests that draw and read back.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace testing_support {

// Present parameters of a windowed w x h back buffer shown in window.
inline D3DPRESENT_PARAMETERS WindowedParams(HWND window, UINT w, UINT h) {
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = w;
  pp.BackBufferHeight = h;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = window;
  pp.Windowed = TRUE;
  return pp;
}

// The Direct3D object and a hardware device on window; what was made is handed out even
// when a later step fails, for the caller to release.
inline HRESULT CreateWindowedDevice(HWND window, UINT w, UINT h, IDirect3D8** d3d,
                                    IDirect3DDevice8** device) {
  *d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (!*d3d) return D3DERR_NOTAVAILABLE;
  D3DPRESENT_PARAMETERS pp = WindowedParams(window, w, h);
  return (*d3d)->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                              device);
}

}  // namespace testing_support
