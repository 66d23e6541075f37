// AVIFile and DrawDib over FFmpeg: the container is read with libavformat, frames decoded
// with libavcodec and converted to 32-bit BGRA with libswscale.
#include "platform/vfw/vfw.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace vfw {

// One opened video stream. refs counts AVIStreamRelease calls still owed, decoders counts open
// GetFrame objects on it, and released marks that the last ref is gone but decoders still read the
// container.
struct AviStream {
  AVFormatContext* format = nullptr;
  int streamIndex = -1;
  AVISTREAMINFO info{};
  int refs = 1;
  int decoders = 0;
  bool released = false;
};

// A sequential decoder over one stream. It can only move forward; reading an earlier position
// rewinds to the start and decodes again.
struct GetFrame {
  AviStream* stream = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int width = 0;
  int height = 0;
  // The next frame the decoder hands out has this index; -1 before the first.
  LONG lastDecoded = -1;
  // Index of the picture held in dib; -1 when none.
  LONG converted = -1;
  bool drained = false;
  bool flushSent = false;
  // Laid out as a packed DIB and returned as is by AVIStreamGetFrame.
  std::vector<uint8_t> dib;  // header + bottom-up 32-bit rows
};

struct DrawDib {
  int unused = 0;
};

struct DibSection {
  // Each pixel word holds 0xAARRGGBB, written by DrawDibDraw.
  LONG width = 0;
  LONG height = 0;  // as given: positive bottom-up, negative top-down
  std::vector<uint32_t> pixels;
  // The context this section is selected into, kept in step with MemoryDC::selected by
  // SelectObject, DeleteDC and DeleteObject.
  MemoryDC* selectedInto = nullptr;
};

struct MemoryDC {
  DibSection* selected = nullptr;
};

namespace {

// Only counted by AVIFileInit and AVIFileExit, and never goes below zero.
int g_fileUse = 0;
// Live handles. DrawDibDraw, SelectObject, DeleteDC and DeleteObject look a pointer up here before
// they use it, so unknown pointers are refused.
std::set<DibSection*> g_sections;
std::set<MemoryDC*> g_contexts;

void QuietFfmpeg() {
  static std::once_flag once;
  // Runs once per process, whichever of AVIFileInit or AVIStreamOpenFromFile comes first.
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

void DestroyStream(AviStream* s) {
  avformat_close_input(&s->format);
  delete s;
}

void FillInfo(AviStream* s) {
  AVStream* st = s->format->streams[s->streamIndex];
  AVISTREAMINFO& info = s->info;
  std::memset(&info, 0, sizeof(info));
  info.fccType = streamtypeVIDEO;
  info.fccHandler = st->codecpar->codec_tag;
  // AVI stream time bases are the header's scale over rate.
  int64_t scale = st->time_base.num > 0 ? st->time_base.num : 1;
  int64_t rate = st->time_base.den > 0 ? st->time_base.den : 1;
  // The frame rate is used only when the time base is not positive, inverted to scale over rate.
  if (st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0 &&
      (st->time_base.num <= 0 || st->time_base.den <= 0)) {
    scale = st->avg_frame_rate.den;
    rate = st->avg_frame_rate.num;
  }
  // Both are clamped to at least 1, so AVIStreamSampleToTime never divides by zero.
  info.dwScale = static_cast<DWORD>(std::clamp<int64_t>(scale, 1, UINT32_MAX));
  info.dwRate = static_cast<DWORD>(std::clamp<int64_t>(rate, 1, UINT32_MAX));
  int64_t frames = st->nb_frames;
  // Without a frame count, the duration in time-base units stands in for it.
  if (frames <= 0 && st->duration > 0) frames = st->duration;
  info.dwLength = static_cast<DWORD>(std::clamp<int64_t>(frames, 0, INT32_MAX));
  info.rcFrame.right = st->codecpar->width;
  info.rcFrame.bottom = st->codecpar->height;
  std::strncpy(info.szName, "video", sizeof(info.szName) - 1);
}

void CloseDecoder(GetFrame* g) {
  // Each of these FFmpeg release calls accepts a null object, so a half-built GetFrame can be
  // closed.
  sws_freeContext(g->sws);
  av_frame_free(&g->frame);
  av_packet_free(&g->packet);
  avcodec_free_context(&g->codec);
}

bool Rewind(GetFrame* g) {
  AviStream* s = g->stream;
  // Seeks by timestamp first and falls back to a byte seek to offset 0.
  if (av_seek_frame(s->format, s->streamIndex, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
      avformat_seek_file(s->format, -1, INT64_MIN, 0, INT64_MAX, AVSEEK_FLAG_BYTE) < 0) {
    return false;
  }
  // Stale frames left in the decoder are dropped, and every counter and flag goes back to before
  // the first frame.
  avcodec_flush_buffers(g->codec);
  g->lastDecoded = -1;
  g->converted = -1;
  g->drained = false;
  g->flushSent = false;
  return true;
}

// Decodes the next frame into g->frame; false at the end of the stream or on an error.
bool DecodeNext(GetFrame* g) {
  // After the end has been reached once, only Rewind makes decoding possible again.
  if (g->drained) return false;
  for (;;) {
    int r = avcodec_receive_frame(g->codec, g->frame);
    if (r == 0) {
      ++g->lastDecoded;
      return true;
    }
    if (r == AVERROR_EOF) {
      g->drained = true;
      return false;
    }
    // Any error other than needing more input ends decoding for this call.
    if (r != AVERROR(EAGAIN)) return false;
    // The decoder wants input but the flush packet was already sent, so nothing more can come.
    if (g->flushSent) {
      g->drained = true;
      return false;
    }
    // Feed the decoder the next packet of our stream.
    for (;;) {
      int rr = av_read_frame(g->stream->format, g->packet);
      if (rr < 0) {
        // At the end of the file or on a read error, a null packet puts the decoder into draining,
        // and its held frames still come out.
        avcodec_send_packet(g->codec, nullptr);
        g->flushSent = true;
        break;
      }
      // Packets of other streams in the container are dropped.
      if (g->packet->stream_index != g->stream->streamIndex) {
        av_packet_unref(g->packet);
        continue;
      }
      int sr = avcodec_send_packet(g->codec, g->packet);
      av_packet_unref(g->packet);
      if (sr < 0 && sr != AVERROR(EAGAIN)) {
        // A packet the decoder refuses: skip it and read on.
        continue;
      }
      break;
    }
  }
}

bool ConvertFrame(GetFrame* g) {
  AVFrame* f = g->frame;
  // Only frames of the size fixed at open time are converted, because dib was sized for exactly
  // that.
  if (f->width != g->width || f->height != g->height || f->width <= 0 || f->height <= 0) {
    return false;
  }
  // The cached context is reused while the source format stays the same. SWS_POINT is enough
  // because the size does not change.
  g->sws = sws_getCachedContext(g->sws, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                g->width, g->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr,
                                nullptr);
  if (!g->sws) return false;
  uint8_t* pixels = g->dib.data() + sizeof(BITMAPINFOHEADER);
  const int stride = g->width * 4;
  // Bottom-up rows: the picture's top row is the last row in memory.
  uint8_t* dst[4] = {pixels + static_cast<size_t>(g->height - 1) * stride, nullptr, nullptr,
                     nullptr};
  // A negative stride makes sws_scale walk upward through memory. For height 3, picture row 0
  // lands in memory row 2 and row 2 in memory row 0.
  int dstStride[4] = {-stride, 0, 0, 0};
  int rows = sws_scale(g->sws, f->data, f->linesize, 0, f->height, dst, dstStride);
  // A short conversion counts as a failure.
  return rows == g->height;
}

}  // namespace

void AVIFileInit() {
  QuietFfmpeg();
  ++g_fileUse;
}

void AVIFileExit() {
  if (g_fileUse > 0) --g_fileUse;
}

int AVIFileUseCount() {
  return g_fileUse;
}

HRESULT AVIStreamOpenFromFile(PAVISTREAM* stream, const char* file, DWORD fccType, LONG lParam,
                              UINT /*mode*/, void* /*handler*/) {
  if (!stream) return AVIERR_BADFORMAT;
  *stream = nullptr;
  if (!file || !*file) return AVIERR_FILEOPEN;
  QuietFfmpeg();
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, file, nullptr, nullptr) < 0) return AVIERR_FILEOPEN;
  if (avformat_find_stream_info(fmt, nullptr) < 0) {
    avformat_close_input(&fmt);
    return AVIERR_FILEREAD;
  }
  // The lParam-th stream of the wanted type.
  int found = -1;
  LONG seen = 0;
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    bool video = fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    if (fccType == streamtypeVIDEO && !video) continue;
    // The search finds only video streams. Any other fccType ends it with nothing found.
    if (fccType != streamtypeVIDEO) break;
    // lParam counts video streams only. For example, lParam 1 picks the second video stream even
    // when an audio stream comes first.
    if (seen++ == lParam) {
      found = static_cast<int>(i);
      break;
    }
  }
  if (found < 0) {
    avformat_close_input(&fmt);
    return AVIERR_NODATA;
  }
  auto* s = new AviStream;
  s->format = fmt;
  s->streamIndex = found;
  FillInfo(s);
  *stream = s;
  return AVIERR_OK;
}

HRESULT AVIStreamInfo(PAVISTREAM stream, AVISTREAMINFO* info, LONG size) {
  if (!stream || !info || size <= 0) return AVIERR_NODATA;
  std::memcpy(info, &stream->info,
              std::min<size_t>(static_cast<size_t>(size), sizeof(AVISTREAMINFO)));
  return AVIERR_OK;
}

LONG AVIStreamLength(PAVISTREAM stream) {
  return stream ? static_cast<LONG>(stream->info.dwLength) : -1;
}

LONG AVIStreamSampleToTime(PAVISTREAM stream, LONG sample) {
  if (!stream) return -1;
  // sample * scale / rate seconds, in milliseconds, rounded down; wide enough for any
  // header values.
  __int128 ms = static_cast<__int128>(sample) * stream->info.dwScale * 1000 /
                static_cast<__int128>(stream->info.dwRate);
  if (ms > INT32_MAX) return INT32_MAX;
  if (ms < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(ms);
}

DWORD AVIStreamRelease(PAVISTREAM stream) {
  if (!stream) return 0;
  // Each decoder counts separately from refs.
  if (--stream->refs > 0) return static_cast<DWORD>(stream->refs);
  if (stream->decoders > 0) {
    // Open decoders still read the container; the last one to close frees it.
    stream->released = true;
    return 0;
  }
  DestroyStream(stream);
  return 0;
}

PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, BITMAPINFOHEADER* /*wanted*/) {
  if (!stream) return nullptr;
  AVStream* st = stream->format->streams[stream->streamIndex];
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  const int w = st->codecpar->width;
  const int h = st->codecpar->height;
  // The 16384 limit keeps w * h * 4 within 1 GiB, so the size computed for biSizeImage fits a
  // DWORD.
  if (!codec || w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
  auto* g = new GetFrame;
  g->stream = stream;
  g->width = w;
  g->height = h;
  g->codec = avcodec_alloc_context3(codec);
  g->packet = av_packet_alloc();
  g->frame = av_frame_alloc();
  if (!g->codec || !g->packet || !g->frame ||
      avcodec_parameters_to_context(g->codec, st->codecpar) < 0 ||
      avcodec_open2(g->codec, codec, nullptr) < 0) {
    CloseDecoder(g);
    delete g;
    return nullptr;
  }
  // The pixels start zeroed, right after the header.
  g->dib.assign(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(w) * h * 4, 0);
  BITMAPINFOHEADER hdr{};
  hdr.biSize = sizeof(BITMAPINFOHEADER);
  hdr.biWidth = w;
  hdr.biHeight = h;
  hdr.biPlanes = 1;
  hdr.biBitCount = 32;
  hdr.biCompression = BI_RGB;
  hdr.biSizeImage = static_cast<DWORD>(w) * h * 4;
  std::memcpy(g->dib.data(), &hdr, sizeof(hdr));
  // Counted before Rewind, so the close on failure below evens the count again.
  ++stream->decoders;
  // Decoding starts at the top of the stream.
  if (!Rewind(g)) {
    AVIStreamGetFrameClose(g);
    return nullptr;
  }
  return g;
}

void* AVIStreamGetFrame(PGETFRAME g, LONG position) {
  // Positions past dwLength are refused even when the file holds more frames.
  if (!g || position < 0 || position >= static_cast<LONG>(g->stream->info.dwLength)) {
    return nullptr;
  }
  // Asking for the same position again returns the picture already converted, without decoding.
  if (position == g->converted) return g->dib.data();
  // lastDecoded equal to position means the current frame is already the wanted one.
  if (position < g->lastDecoded && !Rewind(g)) return nullptr;
  while (g->lastDecoded < position) {
    if (!DecodeNext(g)) return nullptr;
  }
  // Cleared first, so a failed conversion that may have written part of dib is never served as a
  // cached picture.
  g->converted = -1;
  if (!ConvertFrame(g)) return nullptr;
  g->converted = position;
  return g->dib.data();
}

HRESULT AVIStreamGetFrameClose(PGETFRAME g) {
  if (!g) return AVIERR_OK;
  AviStream* s = g->stream;
  CloseDecoder(g);
  delete g;
  // The stream is freed here only when AVIStreamRelease has already dropped its last ref.
  if (--s->decoders == 0 && s->released) DestroyStream(s);
  return AVIERR_OK;
}

HDRAWDIB DrawDibOpen() {
  return new DrawDib;
}

BOOL DrawDibClose(HDRAWDIB hdd) {
  if (!hdd) return 0;
  delete hdd;
  return 1;
}

BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst,
                 BITMAPINFOHEADER* lpbi, const void* lpBits, int xSrc, int ySrc, int dxSrc,
                 int dySrc, UINT /*flags*/) {
  // The context must be live and have a section selected.
  if (!hdd || !hdc || !g_contexts.count(hdc) || !hdc->selected || !lpbi || !lpBits) return 0;
  if (lpbi->biCompression != BI_RGB || (lpbi->biBitCount != 32 && lpbi->biBitCount != 24)) {
    return 0;
  }
  const LONG sw = lpbi->biWidth;
  // The negation is done in 64 bits, so the most negative height does not overflow.
  const LONG sh = lpbi->biHeight < 0 ? -static_cast<int64_t>(lpbi->biHeight) : lpbi->biHeight;
  if (sw <= 0 || sh <= 0 || sw > 16384 || sh > 16384) return 0;
  const bool srcBottomUp = lpbi->biHeight > 0;
  const int bpp = lpbi->biBitCount / 8;
  // Source rows are padded to 4 bytes. For example, a 24-bit row of width 3 is 9 bytes, stored as
  // 12.
  const size_t srcStride = (static_cast<size_t>(sw) * bpp + 3) & ~size_t{3};
  // -1 stands for the whole source width or height.
  if (dxSrc == -1) dxSrc = sw;
  if (dySrc == -1) dySrc = sh;
  if (dxDst <= 0 || dyDst <= 0 || dxSrc <= 0 || dySrc <= 0) return 0;

  DibSection* dst = hdc->selected;
  const LONG dw = dst->width;
  const LONG dh = dst->height < 0 ? -dst->height : dst->height;
  const bool dstBottomUp = dst->height > 0;
  const auto* src = static_cast<const uint8_t*>(lpBits);
  // Nearest-neighbour stretch; y counts picture rows from the top on both sides.
  for (int y = 0; y < dyDst; ++y) {
    const int ty = yDst + y;
    // Rows and columns that fall outside the target or the source are skipped, so the picture is
    // clipped on every side.
    if (ty < 0 || ty >= dh) continue;
    // Nearest neighbour by integer division. For example, with dySrc 100 and dyDst 200, target
    // rows 0 and 1 both read source row 0, and row 199 reads source row 99.
    const int64_t sy = ySrc + static_cast<int64_t>(y) * dySrc / dyDst;
    if (sy < 0 || sy >= sh) continue;
    const size_t srcRow = srcBottomUp ? static_cast<size_t>(sh - 1 - sy) : static_cast<size_t>(sy);
    const uint8_t* srow = src + srcRow * srcStride;
    const size_t dstRow = dstBottomUp ? static_cast<size_t>(dh - 1 - ty) : static_cast<size_t>(ty);
    uint32_t* drow = dst->pixels.data() + dstRow * static_cast<size_t>(dw);
    for (int x = 0; x < dxDst; ++x) {
      const int tx = xDst + x;
      if (tx < 0 || tx >= dw) continue;
      const int64_t sx = xSrc + static_cast<int64_t>(x) * dxSrc / dxDst;
      if (sx < 0 || sx >= sw) continue;
      const uint8_t* p = srow + sx * bpp;
      // A 24-bit source has no alpha, so it is written as fully opaque.
      uint32_t a = bpp == 4 ? p[3] : 0xFFu;
      // The source bytes are in B, G, R (A) order, packed here into 0xAARRGGBB.
      drow[tx] = (a << 24) | (static_cast<uint32_t>(p[2]) << 16) |
                 (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
  }
  return 1;
}

HDC CreateCompatibleDC(HDC /*hdc*/) {
  auto* dc = new MemoryDC;
  g_contexts.insert(dc);
  return dc;
}

BOOL DeleteDC(HDC hdc) {
  if (!hdc || !g_contexts.erase(hdc)) return 0;
  // The selected section forgets this context, so it can be selected elsewhere later.
  if (hdc->selected) hdc->selected->selectedInto = nullptr;
  delete hdc;
  return 1;
}

HBITMAP CreateDIBSection(HDC /*hdc*/, const BITMAPINFO* info, UINT /*usage*/, void** bits,
                         HANDLE /*section*/, DWORD /*offset*/) {
  if (bits) *bits = nullptr;
  if (!info) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // A negative height means top-down rows, and only its magnitude sizes the pixels.
  const int64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || height <= 0 ||
      h.biWidth > 16384 || height > 16384) {
    return nullptr;
  }
  auto* s = new DibSection;
  s->width = h.biWidth;
  s->height = h.biHeight;
  s->pixels.assign(static_cast<size_t>(h.biWidth) * static_cast<size_t>(height), 0u);
  g_sections.insert(s);
  // The caller writes straight into the section's pixel vector. The pointer stays valid until
  // DeleteObject.
  if (bits) *bits = s->pixels.data();
  return s;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  if (!hdc || !g_contexts.count(hdc)) return nullptr;
  auto* s = static_cast<DibSection*>(object);
  // Only sections made by CreateDIBSection can be selected.
  if (!g_sections.count(s)) return nullptr;
  DibSection* previous = hdc->selected;
  if (previous) previous->selectedInto = nullptr;
  // A section is selected into at most one context, so selecting it here takes it away from any
  // other.
  if (s->selectedInto) s->selectedInto->selected = nullptr;
  hdc->selected = s;
  s->selectedInto = hdc;
  // Gives the section that was selected before, or null when there was none.
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto* s = static_cast<DibSection*>(object);
  if (!s || !g_sections.erase(s)) return 0;
  // The context that held this section is left with nothing selected, so DrawDibDraw refuses it
  // until another section is selected.
  if (s->selectedInto) s->selectedInto->selected = nullptr;
  delete s;
  return 1;
}

}  // namespace vfw
