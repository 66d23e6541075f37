// Name and byte hashes shared by every registry and the save-file damage check.
#pragma once

#include <cstdint>
#include <string>

// 17, then h = h * 0x1003F ^ c for each byte as a sign-widened char up to the first zero;
// foldCase turns a..z into A..Z first.
uint32_t HashName(const char* name, bool foldCase = false);
inline uint32_t HashName(const std::string& name, bool foldCase = false) {
  return HashName(name.c_str(), foldCase);
}

// The same formula over raw bytes taken unsigned, with no stop at zero.
uint32_t HashBytes(const void* data, uint32_t count);
