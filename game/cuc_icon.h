// The program's window icon: resource 104 of its module, a png picture.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kCucIconResource = 104;
extern const uint8_t kCucIconPng[];
extern const size_t kCucIconPngSize;
