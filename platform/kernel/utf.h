// UTF-8 <-> UTF-16 conversion in the shape of the platform's code-page calls.
// Display text is UTF-16 in char16_t; narrow text is UTF-8.
#pragma once

#include <cstddef>

constexpr unsigned CP_UTF8 = 65001;

// Converts src (srcLen bytes, or up to and including its zero byte when srcLen is -1)
// into dst. With dstCap 0 returns the units needed; otherwise returns the units written,
// or 0 when dst is too small (dst then holds at most dstCap units and nothing beyond).
// Malformed sequences become U+FFFD.
int MultiByteToWideChar(unsigned codePage, unsigned flags, const char* src, int srcLen,
                        char16_t* dst, int dstCap);

// The reverse direction; unpaired surrogates become U+FFFD. Same result rules.
int WideCharToMultiByte(unsigned codePage, unsigned flags, const char16_t* src, int srcLen,
                        char* dst, int dstCap, const char* defaultChar, bool* usedDefault);
