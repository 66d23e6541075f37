// Small WAV files for audio tests: mono, 16-bit PCM, a square wave at a steady level.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

inline std::string LittleEndian(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

inline std::string MakeWav(uint32_t rate, uint32_t frames) {
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) data += LittleEndian((i & 16) ? 0x2000 : 0xE000, 2);
  return "RIFF" + LittleEndian(36 + static_cast<uint32_t>(data.size()), 4) + "WAVEfmt " +
         LittleEndian(16, 4) + LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(rate, 4) +
         LittleEndian(rate * 2, 4) + LittleEndian(2, 2) + LittleEndian(16, 2) + "data" +
         LittleEndian(static_cast<uint32_t>(data.size()), 4) + data;
}

}  // namespace testing_support
