// An image whose picture is the current frame of an AVI video file: the video stream is
// decoded frame by frame into a 32-bit DIB section, advanced by the game clock, and each new
// frame is copied into a dynamic texture.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/image.h"
#include "platform/d3d8/com_ref.h"
#include "platform/d3d8/d3d8.h"
#include "platform/vfw/vfw.h"

class AVI : public Image {
 public:
  static constexpr uint32_t kType = 0x00617669;  // 'avi'

  AVI();
  ~AVI() override;

  // Opens the video from the disk, makes the texture and uploads the first picture.
  bool Load(const std::string& fileName) override;
  // Advances by the frame time; true when the clip reached its end during this call.
  bool Update() override;
  Surface* GetSurface() override { return nullptr; }

  // Sets the texture on the stage when there is one; true.
  virtual bool Bind(uint32_t stage) = 0;
  virtual uint32_t GetType() const { return kType; }
  // Before a device reset: the default-pool texture goes.
  virtual void ReleaseDeviceTexture() { ReleaseTexture(); }
  virtual void RestoreDeviceTexture() { CreateTexture(); }
  virtual void UploadFrame() = 0;
  // Makes the texture; when that fails the video is closed and stops playing.
  virtual bool CreateTexture() = 0;
  virtual bool ReleaseTexture() = 0;

  vfw::AVISTREAMINFO streamInfo{};
  vfw::PAVISTREAM stream = nullptr;
  vfw::PGETFRAME frameDecoder = nullptr;
  vfw::BITMAPINFOHEADER dibHeader{};
  int32_t frameCount = 0;
  void* framePixels = nullptr;  // pixels of the frame the decoder returned last
  int32_t msPerFrame = 0;
  vfw::HDRAWDIB drawDib = nullptr;
  vfw::HBITMAP dibSection = nullptr;
  void* dibPixels = nullptr;
  vfw::HDC memoryDC = nullptr;
  int32_t frameIndex = 0;  // the frame on show; holders rewind by setting it to 0
  float timeToNextFrame = 0.0f;
  bool paused = false;
  bool playing = false;
  bool looping = true;

 protected:
  // Closes every video handle and forgets it, so nothing is closed twice; stops playing.
  void CloseVideo();

 private:
  bool fileInit_ = false;  // AVIFileInit is waiting for its AVIFileExit
};

class Dx8AVI : public AVI {
 public:
  Dx8AVI() = default;
  ~Dx8AVI() override;

  bool Bind(uint32_t stage) override;
  void UploadFrame() override;
  bool CreateTexture() override;
  bool ReleaseTexture() override;

  ComRef<IDirect3DTexture8> texture;

 private:
  // Makes the texture without touching the video; false (with an error line) on failure.
  bool MakeTexture();
};
