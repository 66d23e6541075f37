#include "core/hash.h"

uint32_t HashName(const char* name, bool foldCase) {
  uint32_t h = 17;
  if (!name) return h;
  for (const char* p = name; *p; ++p) {
    // Signed on every target: bytes 0x80 and up widen with ones.
    int32_t v = static_cast<int8_t>(static_cast<uint8_t>(*p));
    if (foldCase && v >= 'a' && v <= 'z') v -= 32;
    h = (h * 0x1003Fu) ^ static_cast<uint32_t>(v);
  }
  return h;
}

uint32_t HashBytes(const void* data, uint32_t count) {
  uint32_t h = 17;
  const auto* p = static_cast<const uint8_t*>(data);
  // Eight bytes a turn: a save is hashed whole (285 KB and more) on every load and save.
  uint32_t i = 0;
  for (; count - i >= 8; i += 8) {
    const uint8_t* b = p + i;
    h = (h * 0x1003Fu) ^ b[0];
    h = (h * 0x1003Fu) ^ b[1];
    h = (h * 0x1003Fu) ^ b[2];
    h = (h * 0x1003Fu) ^ b[3];
    h = (h * 0x1003Fu) ^ b[4];
    h = (h * 0x1003Fu) ^ b[5];
    h = (h * 0x1003Fu) ^ b[6];
    h = (h * 0x1003Fu) ^ b[7];
  }
  for (; i < count; ++i) h = (h * 0x1003Fu) ^ p[i];
  return h;
}
