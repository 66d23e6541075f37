/*
 * Plays a video clip from a file into a Direct3D 8 texture. Load opens the clip's video stream
 * through Video for Windows and builds a 32-bit DIB section selected into a memory device context.
 * It then opens a frame decoder and has the derived class make the texture. Update advances by the
 * game clock's frame time, decodes the frame due, draws it into the DIB with DrawDib and uploads
 * the DIB to the texture. CloseVideo releases the video objects; Load calls it first, as do a
 * failed texture creation and the destructor. Dx8AVI owns the texture: dynamic, kept only with
 * 4-byte pixels and overwritten at each upload.
 */
#include "graphics/avi_image.h"

#include <cmath>
#include <cstring>

#include "core/game_clock.h"
#include "core/log.h"
#include "graphics/dx8_graphics.h"
#include "graphics/graphics.h"
#include "graphics/quad_builder.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"

AVI::AVI() {
  width = 0;
  height = 0;
  // One memory device context compatible with the screen serves every clip this object loads; only
  // the destructor deletes it.
  memoryDC = vfw::CreateCompatibleDC(nullptr);
}

AVI::~AVI() {
  CloseVideo();
  if (memoryDC) vfw::DeleteDC(memoryDC);
  memoryDC = nullptr;
}

void AVI::CloseVideo() {
  if (dibSection) vfw::DeleteObject(dibSection);
  dibSection = nullptr;
  dibPixels = nullptr;
  if (drawDib) vfw::DrawDibClose(drawDib);
  drawDib = nullptr;
  if (frameDecoder) vfw::AVIStreamGetFrameClose(frameDecoder);
  frameDecoder = nullptr;
  framePixels = nullptr;
  if (stream) vfw::AVIStreamRelease(stream);
  stream = nullptr;
  // AVIFileExit runs only when this object called AVIFileInit, keeping the two paired.
  if (fileInit_) vfw::AVIFileExit();
  fileInit_ = false;
  playing = false;
}

bool AVI::Load(const std::string& fileName) {
  VLOG(MSG_WARNING, "Loading AVI file " << fileName);
  // A second load starts from nothing.
  CloseVideo();
  paused = false;
  if (fileName.empty()) {
    VLOG(MSG_WARNING, "Unable to find AVI " << fileName);
    return false;
  }
  VLOG(MSG_WARNING, "\tFile Loaded into memory");
  drawDib = vfw::DrawDibOpen();
  VLOG(MSG_WARNING, "\tDevice Independent Bitmap open");
  vfw::AVIFileInit();
  fileInit_ = true;
  VLOG(MSG_WARNING, "\tAVI files initialized");

  if (vfw::AVIStreamOpenFromFile(&stream, fileName.c_str(), vfw::streamtypeVIDEO, 0, vfw::OF_READ,
                                 nullptr) != vfw::AVIERR_OK) {
    stream = nullptr;
    VLOG(MSG_ERROR, "Unable to load Video " << fileName);
    return false;
  }
  VLOG(MSG_WARNING, "\tAVI stream open from " << fileName);

  vfw::AVIStreamInfo(stream, &streamInfo, sizeof(streamInfo));
  width = streamInfo.rcFrame.right - streamInfo.rcFrame.left;
  height = streamInfo.rcFrame.bottom - streamInfo.rcFrame.top;
  frameCount = vfw::AVIStreamLength(stream);
  // A clip without frames, or whose frame period rounds to 0 ms, cannot be played.
  msPerFrame = frameCount > 0 ? vfw::AVIStreamSampleToTime(stream, frameCount) / frameCount : 0;
  VLOG(MSG_WARNING, "\tAVI : [" << width << " x " << height << "] Frames : " << frameCount);
  if (frameCount <= 0 || msPerFrame <= 0) {
    VLOG(MSG_ERROR, "Unable to load Video " << fileName);
    return false;
  }

  dibHeader = vfw::BITMAPINFOHEADER{};
  dibHeader.biSize = sizeof(vfw::BITMAPINFOHEADER);
  // The DIB has the clip's size and 32 bits per pixel, matching the 4 bytes per pixel the upload
  // copies.
  dibHeader.biWidth = width;
  dibHeader.biHeight = height;
  dibHeader.biPlanes = 1;
  dibHeader.biBitCount = 32;
  dibHeader.biCompression = vfw::BI_RGB;
  vfw::BITMAPINFO info{};
  info.bmiHeader = dibHeader;
  dibSection = vfw::CreateDIBSection(memoryDC, &info, vfw::DIB_RGB_COLORS, &dibPixels, nullptr, 0);
  if (!dibSection || !dibPixels) {
    // Without the section there is nothing to draw frames into or upload from.
    VLOG(MSG_ERROR, "Unable to load Video " << fileName);
    return false;
  }
  VLOG(MSG_WARNING, "\tBitmap created");
  vfw::SelectObject(memoryDC, dibSection);
  VLOG(MSG_WARNING, "\tBitmap selected as drawing context");

  frameDecoder = vfw::AVIStreamGetFrameOpen(stream, nullptr);
  if (!frameDecoder) {
    VLOG(MSG_ERROR, "Unable to open frame from " << fileName);
    return false;
  }
  VLOG(MSG_WARNING, "\tFile stream open. Frame acquired");

  frameIndex = 0;
  // The first frame shows for one full period before Update advances.
  timeToNextFrame = static_cast<float>(msPerFrame) * 0.001f;
  VLOG(MSG_WARNING, "\tAttempting to intialize texture");
  if (!CreateTexture()) return false;
  VLOG(MSG_WARNING, "\tTexture successfully initialized");

  playing = true;
  // Frame 0 has not been decoded yet, so this first upload copies the fresh DIB section's
  // contents.
  UploadFrame();
  VLOG(MSG_WARNING, "\tFinished initial blit to set up texture");
  name = fileName;
  return true;
}

bool AVI::Update() {
  if (paused || !playing) return false;
  const float period = static_cast<float>(msPerFrame) * 0.001f;
  timeToNextFrame -= GameClock::Instance().frameTime;
  // A non-finite frame time restarts the countdown at one period instead of leaving it non-finite.
  if (!std::isfinite(timeToNextFrame)) timeToNextFrame = period;
  if (timeToNextFrame > 0.0f) return false;

  bool ended = false;
  // Several periods may pass in one update; only the last frame reached is decoded. With a period
  // of 0.04 s, 0.01 s left and a 0.1 s frame time, the countdown is -0.09 and the loop advances
  // three frames, leaving 0.03 s.
  while (timeToNextFrame <= 0.0f) {
    ++frameIndex;
    timeToNextFrame += period;
    if (frameIndex >= frameCount) {
      ended = true;
      // A clip that does not loop holds its last frame. Each later frame change passes the end
      // again, so Update keeps returning true.
      frameIndex = looping ? 0 : frameCount - 1;
    }
  }

  void* dib = vfw::AVIStreamGetFrame(frameDecoder, frameIndex);
  if (!dib) {
    VLOG(MSG_WARNING, "Illegal AVI frame found.. pausing movie");
    paused = true;
    return false;
  }
  auto* header = static_cast<vfw::BITMAPINFOHEADER*>(dib);
  // A packed frame is the header, then biClrUsed four-byte palette entries, then the pixels.
  framePixels = static_cast<uint8_t*>(dib) + header->biSize + header->biClrUsed * 4;
  // DrawDib converts the decoded frame into the 32-bit DIB section that UploadFrame copies from.
  if (!vfw::DrawDibDraw(drawDib, memoryDC, 0, 0, width, height, header, framePixels, 0, 0, width,
                        height, 0)) {
    VLOG(MSG_WARNING, "AVI: Unable to draw frame to memory. Pausing movie");
    paused = true;
    return false;
  }
  UploadFrame();
  // True only when the end was passed and the frame was drawn and uploaded.
  return ended;
}

Dx8AVI::~Dx8AVI() {
  ReleaseTexture();
}

bool Dx8AVI::Bind(uint32_t stage) {
  IDirect3DDevice8* device = CurrentD3DDevice();
  if (device) device->SetTexture(stage, texture.get());  // no texture binds none
  return true;
}

bool Dx8AVI::ReleaseTexture() {
  texture.reset();
  return true;
}

bool Dx8AVI::MakeTexture() {
  // Any earlier texture is dropped first, so a failed attempt leaves no texture at all.
  ReleaseTexture();
  IDirect3DDevice8* device = CurrentD3DDevice();
  // Frames are uploaded as 32-bit pixels: a device that keeps the 24-bit format gets the
  // 32-bit one instead.
  for (D3DFORMAT format : {D3DFMT_R8G8B8, D3DFMT_X8R8G8B8}) {
    ComRef<IDirect3DTexture8> made;
    if (!device || width <= 0 || height <= 0 ||
        FAILED(D3DXCreateTexture(device, static_cast<UINT>(width), static_cast<UINT>(height), 1,
                                 D3DUSAGE_DYNAMIC, format, D3DPOOL_DEFAULT, made.put())) ||
        !made) {
      // A failed creation ends the search; only a texture that was made but has the wrong pixel
      // size moves on to the next format.
      break;
    }
    D3DSURFACE_DESC desc{};
    if (SUCCEEDED(made->GetLevelDesc(0, &desc)) &&
        platform::d3d8::BytesPerPixel(desc.Format) == 4) {
      texture = std::move(made);
      return true;
    }
  }
  VLOG(MSG_ERROR,
       "Unable to create a " << width << " x " << height << " texture surface for the AVI file");
  return false;
}

bool Dx8AVI::CreateTexture() {
  if (MakeTexture()) return true;
  // Closing here means a failed Load holds no open stream, decoder or DIB.
  CloseVideo();
  return false;
}

void Dx8AVI::UploadFrame() {
  if (!texture) {
    VLOG(MSG_INIT, "  AVI: Initializing texture");
    // A failure here keeps the video open: the next frame change tries again.
    MakeTexture();
    VLOG(MSG_INIT, "  AVI: Texture initialized");
    if (!texture) return;
  }
  if (!dibPixels) return;
  D3DLOCKED_RECT locked{};
  // D3DLOCK_DISCARD replaces the whole contents, which the dynamic usage set at creation allows.
  if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD))) return;
  // Rows are copied one by one because the locked pitch may be wider than width times 4. A
  // 100-pixel row is 400 bytes but may sit in a 512-byte pitch.
  CopyPixelRows(locked.pBits, dibPixels, width, height, locked.Pitch, 4);
  texture->UnlockRect(0);
}
