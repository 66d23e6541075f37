// Screenshots of the play runner: the engine saves a frame as a 24-bit BMP; the runner keeps
// it as a PNG for a person to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace play {

struct PlayPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // rows from the top
};

// Reads an uncompressed 24- or 32-bit BMP; false (with a reason) for anything else or a file
// whose sizes do not fit its length.
bool ReadBmp(const std::string& path, PlayPicture* picture, std::string* error);
bool WritePicturePng(const std::string& path, const PlayPicture& picture);

}  // namespace play
