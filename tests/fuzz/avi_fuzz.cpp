// AVI files from any bytes, read the way the video image reads them: stream information,
// frames decoded forward and back, each drawn into a 32-bit section.
#include "fuzz/fuzz_target.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/vfw/vfw.h"

namespace avi_fuzz {

// The input is written to a file because the stream is opened by path; inputs over 1 MiB are
// skipped, while an empty input still leaves an empty file for the open call to try.
VANTOR_FUZZ_TARGET(avi_fuzz)(const uint8_t* data, size_t size) {
  // A fixed name in the working folder: see archive_fuzz.cpp.
  static const std::string path = "avi_fuzz_input.avi";
  if (size > (1u << 20)) return 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  // AVIFileInit is paired with AVIFileExit at the end of every run, whether or not the stream
  // opens.
  vfw::AVIFileInit();
  vfw::PAVISTREAM stream = nullptr;
  if (vfw::AVIStreamOpenFromFile(&stream, path.c_str(), vfw::streamtypeVIDEO, 0, vfw::OF_READ,
                                 nullptr) == vfw::AVIERR_OK) {
    vfw::AVISTREAMINFO info;
    vfw::AVIStreamInfo(stream, &info, sizeof(info));
    const vfw::LONG frames = vfw::AVIStreamLength(stream);
    // The result is discarded; the call converts the stream's own length, whatever value the
    // header gave.
    vfw::AVIStreamSampleToTime(stream, frames);
    // The frame size comes from the header's rectangle and serves both as the section's size and
    // as the draw size.
    const int w = info.rcFrame.right - info.rcFrame.left;
    const int h = info.rcFrame.bottom - info.rcFrame.top;
    vfw::HDC dc = vfw::CreateCompatibleDC(nullptr);
    vfw::BITMAPINFO bi{};
    // The 40 matches sizeof(BITMAPINFOHEADER); a positive height makes the section bottom-up, at
    // 32 bits per pixel with no compression.
    bi.bmiHeader = {40, w, h, 1, 32, vfw::BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    vfw::HBITMAP section = vfw::CreateDIBSection(dc, &bi, vfw::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section) vfw::SelectObject(dc, section);
    vfw::HDRAWDIB dd = vfw::DrawDibOpen();
    if (vfw::PGETFRAME g = vfw::AVIStreamGetFrameOpen(stream, nullptr)) {
      // Frames 0, 1, 2 read forward, then 0 seeks back, and frames - 1 reaches the last frame,
      // which is -1 for a stream of no frames.
      for (vfw::LONG i : {0, 1, 2, 0, frames - 1}) {
        void* dib = vfw::AVIStreamGetFrame(g, i);
        if (!dib) continue;
        auto* hdr = static_cast<vfw::BITMAPINFOHEADER*>(dib);
        // The pixels are taken to start biSize bytes after the frame's header, with biSize read
        // from the decoded frame itself.
        vfw::DrawDibDraw(dd, dc, 0, 0, w, h, hdr, static_cast<uint8_t*>(dib) + hdr->biSize, 0, 0,
                         w, h, 0);
      }
      vfw::AVIStreamGetFrameClose(g);
    }
    vfw::DrawDibClose(dd);
    if (section) vfw::DeleteObject(section);
    vfw::DeleteDC(dc);
    vfw::AVIStreamRelease(stream);
  }
  vfw::AVIFileExit();
  return 0;
}

}  // namespace avi_fuzz
