// The symbolic name of a Direct3D result code, appended to every "DX Error: " log line.
#pragma once

#include <cstdint>
#include <string>

// "no error" when the code has no name (success included).
std::string DxErrorText(int32_t code);
