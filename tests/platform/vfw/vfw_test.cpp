/*
 * Checks the vfw layer end to end: each test builds an AVI in memory with MakeAvi, writes it to a
 * temporary file and opens its video stream, then reads stream info, decodes frames into 32-bit
 * bottom-up DIBs, draws them into DIB sections with DrawDib, or feeds in bad input. Every frame
 * comes from FlatFramesTopWhite, so the top row is white and every other pixel is
 * ColourOfFrame(f), which lets a test tell row order and frame number apart. VfwTest brackets each
 * test with AVIFileInit and AVIFileExit.
 */
#include "platform/vfw/vfw.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/vfw/avi_fixture.h"
#include "support/temp_dir.h"

// Its own namespace: test files are compiled in batches.
namespace vfw_test {

namespace {

using namespace vfw;
// The drawing stand-in declares these too, outside any namespace.
using vfw::BI_RGB;
using vfw::BITMAPINFO;
using vfw::BITMAPINFOHEADER;
using vfw::CreateCompatibleDC;
using vfw::CreateDIBSection;
using vfw::DeleteDC;
using vfw::DeleteObject;
using vfw::DIB_RGB_COLORS;
using vfw::HBITMAP;
using vfw::HDC;
using vfw::SelectObject;
using testing_support::ColourOfFrame;
using testing_support::FlatFramesTopWhite;
using testing_support::MakeAvi;
using testing_support::TempDir;

// Pixel (x, y) of a bottom-up 32-bit DIB, y from the picture's top.
uint32_t DibPixel(const void* dib, int x, int y) {
  // Pixels start biSize bytes after the header, with no palette in between (the decode test checks
  // biClrUsed is 0). Rows are stored bottom-up, so picture row y sits at stored row biHeight-1-y:
  // with biHeight 6, y 0 is stored row 5. The top byte is masked off so only 0xRRGGBB is compared.
  const auto* h = static_cast<const BITMAPINFOHEADER*>(dib);
  const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(dib) + h->biSize);
  return px[static_cast<size_t>(h->biHeight - 1 - y) * h->biWidth + x] & 0xFFFFFF;
}

class VfwTest : public ::testing::Test {
 protected:
  void SetUp() override { AVIFileInit(); }
  void TearDown() override { AVIFileExit(); }

  // The file is kept under dir_ for the whole test. EXPECT rather than ASSERT lets a failed open
  // return nullptr, which each caller then stops on with ASSERT_NE.
  PAVISTREAM Open(const std::string& bytes) {
    path_ = dir_.Write("clip.avi", bytes);
    PAVISTREAM s = nullptr;
    EXPECT_EQ(AVIERR_OK,
              AVIStreamOpenFromFile(&s, path_.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr));
    return s;
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(VfwTest, StreamInfoLengthAndTime) {
  PAVISTREAM s = Open(MakeAvi(8, 6, 10, 25, 1, FlatFramesTopWhite()));
  ASSERT_NE(nullptr, s);
  AVISTREAMINFO info;
  ASSERT_EQ(AVIERR_OK, AVIStreamInfo(s, &info, sizeof(info)));
  EXPECT_EQ(streamtypeVIDEO, info.fccType);
  // The frame rectangle comes from the stream header, which the fixture writes as 0, 0, width,
  // height.
  EXPECT_EQ(8, info.rcFrame.right - info.rcFrame.left);
  EXPECT_EQ(6, info.rcFrame.bottom - info.rcFrame.top);
  EXPECT_EQ(10, AVIStreamLength(s));
  // At rate 25 and scale 1 each frame lasts 40 ms, so sample 10 starts at 10 × 1000 × 1 / 25 = 400
  // ms.
  EXPECT_EQ(400, AVIStreamSampleToTime(s, 10));
  EXPECT_EQ(0u, AVIStreamRelease(s));
}

TEST_F(VfwTest, FramesDecodeForwardAndBackInBottomUpRows) {
  PAVISTREAM s = Open(MakeAvi(8, 6, 5, 10, 1, FlatFramesTopWhite()));
  ASSERT_NE(nullptr, s);
  PGETFRAME g = AVIStreamGetFrameOpen(s, nullptr);
  ASSERT_NE(nullptr, g);
  // Forward with a skip, the same frame again, then back to the start (wrap).
  for (int f : {1, 3, 3, 4, 0, 2}) {
    void* dib = AVIStreamGetFrame(g, f);
    ASSERT_NE(nullptr, dib) << "frame " << f;
    const auto* h = static_cast<const BITMAPINFOHEADER*>(dib);
    EXPECT_EQ(32, h->biBitCount);
    EXPECT_EQ(6, h->biHeight);  // positive: bottom-up
    EXPECT_EQ(0u, h->biClrUsed);
    // Column 3 of picture row 0 must be white and of row 5 the frame's colour; swapped rows would
    // fail both checks.
    EXPECT_EQ(0xFFFFFFu, DibPixel(dib, 3, 0)) << "frame " << f;
    EXPECT_EQ(ColourOfFrame(f), DibPixel(dib, 3, 5)) << "frame " << f;
  }
  // With 5 frames the valid numbers are 0 to 4, so 5 and -1 both give no picture.
  EXPECT_EQ(nullptr, AVIStreamGetFrame(g, 5));
  EXPECT_EQ(nullptr, AVIStreamGetFrame(g, -1));
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
}

TEST_F(VfwTest, BadFilesAreRefused) {
  // A non-null start value shows that a failed open writes nullptr back.
  PAVISTREAM s = reinterpret_cast<PAVISTREAM>(1);
  EXPECT_NE(AVIERR_OK, AVIStreamOpenFromFile(&s, dir_.File("missing.avi").c_str(), streamtypeVIDEO,
                                             0, OF_READ, nullptr));
  EXPECT_EQ(nullptr, s);
  std::string junk = dir_.Write("junk.avi", "RIFF\x10\0\0\0AVI garbage here");
  EXPECT_NE(AVIERR_OK,
            AVIStreamOpenFromFile(&s, junk.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr));
  // A stream number past the last video stream.
  std::string ok = dir_.Write("ok.avi", MakeAvi(4, 4, 2, 10, 1, FlatFramesTopWhite()));
  // The fixture writes a single video stream, so asking for stream 1 finds no data.
  EXPECT_EQ(AVIERR_NODATA,
            AVIStreamOpenFromFile(&s, ok.c_str(), streamtypeVIDEO, 1, OF_READ, nullptr));
  EXPECT_EQ(nullptr, AVIStreamGetFrameOpen(nullptr, nullptr));
  EXPECT_EQ(nullptr, AVIStreamGetFrame(nullptr, 0));
}

TEST_F(VfwTest, StreamReleasedBeforeDecoderStaysReadable) {
  PAVISTREAM s = Open(MakeAvi(4, 4, 3, 10, 1, FlatFramesTopWhite()));
  PGETFRAME g = AVIStreamGetFrameOpen(s, nullptr);
  ASSERT_NE(nullptr, g);
  // Releasing the stream first must not stop the frame object from decoding.
  AVIStreamRelease(s);
  void* dib = AVIStreamGetFrame(g, 2);
  ASSERT_NE(nullptr, dib);
  // In a 4 by 4 clip picture row 3 is the bottom row, which carries frame 2's colour.
  EXPECT_EQ(ColourOfFrame(2), DibPixel(dib, 0, 3));
  AVIStreamGetFrameClose(g);
}

TEST_F(VfwTest, DrawDibDrawsIntoSelectedSectionInEitherRowOrder) {
  PAVISTREAM s = Open(MakeAvi(4, 3, 2, 10, 1, FlatFramesTopWhite()));
  PGETFRAME g = AVIStreamGetFrameOpen(s, nullptr);
  void* dib = AVIStreamGetFrame(g, 1);
  ASSERT_NE(nullptr, dib);
  auto* hdr = static_cast<BITMAPINFOHEADER*>(dib);
  // The pixels follow the header directly because the decoded DIB has no palette.
  const void* bits = static_cast<uint8_t*>(dib) + hdr->biSize;

  HDRAWDIB dd = DrawDibOpen();
  HDC dc = CreateCompatibleDC(nullptr);
  // A positive height makes a bottom-up section and a negative one a top-down section.
  for (LONG height : {3, -3}) {
    BITMAPINFO bi{};
    bi.bmiHeader = {40, 4, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    HBITMAP section = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ASSERT_NE(nullptr, section);
    SelectObject(dc, section);
    ASSERT_TRUE(DrawDibDraw(dd, dc, 0, 0, 4, 3, hdr, bits, 0, 0, 4, 3, 0));
    const auto* px = static_cast<const uint32_t*>(pixels);
    // In a bottom-up section the picture's top row is stored last, here row 2 of 3; top-down it is
    // row 0.
    const size_t topRow = height > 0 ? 2 : 0;
    const size_t bottomRow = height > 0 ? 0 : 2;
    // Index row × 4 + 1 is column 1 of a 4-pixel row. Drawing sets the alpha byte to 0xFF, so
    // white reads as 0xFFFFFFFF.
    EXPECT_EQ(0xFFFFFFFFu, px[topRow * 4 + 1]);
    EXPECT_EQ(0xFF000000u | ColourOfFrame(1), px[bottomRow * 4 + 1]);
    EXPECT_TRUE(DeleteObject(section));
  }
  // With the section gone nothing is selected, and drawing fails instead of writing.
  EXPECT_FALSE(DrawDibDraw(dd, dc, 0, 0, 4, 3, hdr, bits, 0, 0, 4, 3, 0));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DrawDibClose(dd));
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
}

TEST_F(VfwTest, DibSectionRefusesOtherFormats) {
  BITMAPINFO bi{};
  bi.bmiHeader = {40, 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Starting non-null shows that a refused section clears the pixel pointer.
  void* pixels = reinterpret_cast<void*>(1);
  EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0));
  EXPECT_EQ(nullptr, pixels);
  // A 32-bit format with width 0 is refused as well.
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biWidth = 0;
  EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0));
}

}  // namespace

}  // namespace vfw_test
