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
// Reads an 8-bit RGB or RGBA PNG without interlacing (what WritePicturePng and the usual
// tools write); false with a reason for anything else.
bool ReadPicturePng(const std::string& path, PlayPicture* picture, std::string* error);

// A rectangle of the 1024 x 768 game area (right and bottom excluded), scaled to the
// picture's size.
PlayPicture CropGameArea(const PlayPicture& picture, const int rect[4]);
// The mean difference of two pictures of one size, per colour channel (0 to 255); -1 when
// their sizes differ.
double PictureDistance(const PlayPicture& a, const PlayPicture& b);
// The side of the blocks check_crop_blocks compares one by one: small enough that a fault in
// one piece of a shelf, a sign or a dial stands out, large enough to hold an edge's
// anti-aliasing.
constexpr int kCropBlock = 16;
// The worst of the mean differences of the pictures' square blocks of that side (blocks cut
// short at the right and bottom edges count as they are), and where it lies (left, top, in
// the pictures' pixels); -1 when the sizes differ.
double WorstBlockDistance(const PlayPicture& a, const PlayPicture& b, int block, int* left,
                          int* top);
// The mean difference of a picture from one colour (0xRRGGBB), per colour channel.
double ColourDistance(const PlayPicture& picture, uint32_t colour);
// The first and last columns holding a pixel within TOLERANCE (each channel) of the colour:
// the ink of a text drawn in it. False when no column does.
bool InkColumns(const PlayPicture& picture, uint32_t colour, double tolerance, int* first,
                int* last);

// Relative luminance of a colour (0xRRGGBB), 0 for black to 1 for white, and the contrast
// ratio of two colours, (lighter + 0.05) / (darker + 0.05): 1 to 21. Body text wants 4.5.
double RelativeLuminance(uint32_t colour);
double ContrastRatio(uint32_t a, uint32_t b);
// The mean colour of a picture (0xRRGGBB).
uint32_t MeanColour(const PlayPicture& picture);
// Text against its background in a picture cut closely round it: the background is the
// most frequent colour (channels taken in steps of 16, the mean of that group); the text is
// what contrasts most with it, the ratio that at least 3 % of the pixels reach. Both
// colours go to the pointers given.
double TextContrast(const PlayPicture& picture, uint32_t* background, uint32_t* text);

}  // namespace play
