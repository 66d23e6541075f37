// Video for Windows as the engine calls it: AVIFile streams that decode frames into packed
// 32-bit DIBs, DrawDib that draws a DIB into a memory context, and the few GDI calls that
// make that context and its DIB section. Frames are decoded through FFmpeg; the handles are
// opaque to the caller. Everything lives in namespace vfw so that it never meets the GDI
// names of the font layer.
#pragma once

#include <cstdint>

namespace vfw {

using HRESULT = int32_t;
using LONG = int32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using UINT = uint32_t;
using BOOL = int32_t;

constexpr HRESULT AVIERR_OK = 0;
// The published error codes the engine may see.
constexpr HRESULT AVIERR_BADFORMAT = static_cast<HRESULT>(0x80044066);
constexpr HRESULT AVIERR_FILEREAD = static_cast<HRESULT>(0x8004406D);
constexpr HRESULT AVIERR_FILEOPEN = static_cast<HRESULT>(0x8004406F);
constexpr HRESULT AVIERR_NODATA = static_cast<HRESULT>(0x80044071);

constexpr DWORD MakeFourCC(char a, char b, char c, char d) {
  return static_cast<DWORD>(static_cast<uint8_t>(a)) |
         (static_cast<DWORD>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<DWORD>(static_cast<uint8_t>(c)) << 16) |
         (static_cast<DWORD>(static_cast<uint8_t>(d)) << 24);
}
constexpr DWORD streamtypeVIDEO = MakeFourCC('v', 'i', 'd', 's');
constexpr UINT OF_READ = 0;
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

struct RECT {
  LONG left, top, right, bottom;
};

struct AVISTREAMINFO {
  DWORD fccType;
  DWORD fccHandler;
  DWORD dwFlags;
  DWORD dwCaps;
  WORD wPriority;
  WORD wLanguage;
  DWORD dwScale;
  DWORD dwRate;  // dwRate / dwScale = samples per second
  DWORD dwStart;
  DWORD dwLength;  // in samples (frames)
  DWORD dwInitialFrames;
  DWORD dwSuggestedBufferSize;
  DWORD dwQuality;
  DWORD dwSampleSize;
  RECT rcFrame;
  DWORD dwEditCount;
  DWORD dwFormatChangeCount;
  char szName[64];
};
static_assert(sizeof(AVISTREAMINFO) == 140, "stream information record is 140 bytes");

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: bottom-up rows; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "bitmap header is 40 bytes");

struct RGBQUAD {
  uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct AviStream;
struct GetFrame;
struct DrawDib;
struct MemoryDC;
struct DibSection;
using PAVISTREAM = AviStream*;
using PGETFRAME = GetFrame*;
using HDRAWDIB = DrawDib*;
using HDC = MemoryDC*;
using HBITMAP = DibSection*;
using HGDIOBJ = void*;
using HANDLE = void*;

// AVIFile. Init and Exit are counted; streams work whatever the count.
void AVIFileInit();
void AVIFileExit();

// Opens stream number lParam of type fccType in a disk file. The handler argument is
// accepted and ignored.
HRESULT AVIStreamOpenFromFile(PAVISTREAM* stream, const char* file, DWORD fccType, LONG lParam,
                              UINT mode, void* handler);
// Fills up to size bytes of the record; AVIERR_NODATA without a stream.
HRESULT AVIStreamInfo(PAVISTREAM stream, AVISTREAMINFO* info, LONG size);
// Length in samples (frames for video).
LONG AVIStreamLength(PAVISTREAM stream);
// Start time of a sample in milliseconds, rounded down; -1 without a stream.
LONG AVIStreamSampleToTime(PAVISTREAM stream, LONG sample);
// Deletes the stream when its count reaches zero; returns the count left.
DWORD AVIStreamRelease(PAVISTREAM stream);

// Frame decoder. The wanted format is ignored: frames always come as 32-bit BI_RGB DIBs
// with bottom-up rows.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, BITMAPINFOHEADER* wanted);
// A packed DIB (header, no colour table, pixels) of the frame at the position, valid until
// the next call on the decoder; none for a position outside the stream or a frame that does
// not decode. Frames decode forward; asking for an earlier frame starts again at the top.
void* AVIStreamGetFrame(PGETFRAME decoder, LONG position);
HRESULT AVIStreamGetFrameClose(PGETFRAME decoder);

// DrawDib: draws a 24- or 32-bit BI_RGB DIB into the DIB section selected into a memory
// context, stretching the source rectangle onto the destination rectangle. A source
// rectangle with a width or height of -1 means the whole source.
HDRAWDIB DrawDibOpen();
BOOL DrawDibClose(HDRAWDIB hdd);
BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst,
                 BITMAPINFOHEADER* lpbi, const void* lpBits, int xSrc, int ySrc, int dxSrc,
                 int dySrc, UINT flags);

// GDI memory contexts and 32-bit DIB sections.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Only 32-bit BI_RGB sections are made; the pixels start zeroed.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Selects a DIB section into a memory context; returns the one selected before.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Deletes a DIB section; a section still selected into a context is unselected first.
BOOL DeleteObject(HGDIOBJ object);

// Number of AVIFileInit calls not yet matched by AVIFileExit (tests check the pairing).
int AVIFileUseCount();

}  // namespace vfw
