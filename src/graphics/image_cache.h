// The pool of render-target images: targets keyed by width, height and bits per pixel,
// handed out to the effects that draw into textures and taken back when they are done.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One render target of the pool.
class ImageCache {
 public:
  ImageCache() = default;
  virtual ~ImageCache() = default;
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // Makes the device objects; may change width and height to what the device takes.
  virtual bool Create(int32_t w, int32_t h, int32_t bitsPerPixel) = 0;
  // Fills the target with the colour.
  virtual void Clear(uint32_t color) = 0;
  virtual bool BeginRender();
  virtual void EndRender();
  virtual void ReleaseDeviceObjects() = 0;
  virtual bool Recreate() = 0;
  // Keeps a memory copy of the pixels / uploads it again (to survive a lost device).
  virtual bool SaveContent() { return false; }
  virtual bool RestoreContent() { return false; }
  virtual void FreeContent() {}
  virtual void ApplyFilter(const int32_t* weights, int32_t kernelWidth, int32_t kernelHeight,
                           int32_t divisor) {
    (void)weights, (void)kernelWidth, (void)kernelHeight, (void)divisor;
  }
  virtual void Bind(uint32_t stage) = 0;
  virtual float MapUV(float uv) { return uv; }

  // "[%ix%ix%i] %s : %i (%s) %s"
  void Describe(const char* sourceFile, const char* function, int line, bool reused);
  // "%s : Locks[%i/%i], Last Used %f secs ago"
  std::string StatusText() const;

  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
  bool hasContent = false;
  std::string description;
  float lastUsed = 0.0f;
  int32_t beginCount = 0;
  int32_t endCount = 0;
};

class ImageCachePool {
 public:
  ImageCachePool() = default;
  virtual ~ImageCachePool() = default;
  ImageCachePool(const ImageCachePool&) = delete;
  ImageCachePool& operator=(const ImageCachePool&) = delete;

  // A new, empty target of the back end's kind.
  virtual std::unique_ptr<ImageCache> CreateEntry() = 0;

  // A free target of the key, or a new one; when none can be made, the least recently
  // used target of the key is shared (with an error entry), or none.
  ImageCache* Acquire(int32_t w, int32_t h, int32_t bitsPerPixel, const char* sourceFile,
                      const char* function, int line);
  // Gives a target back; a target given back twice is listed once.
  void Release(ImageCache* target);
  // Makes count targets of the key in advance and leaves them free.
  void Reserve(int32_t count, int32_t w, int32_t h, int32_t bitsPerPixel);
  // Every target releases its device objects, the used ones first.
  void ReleaseAll();
  // The status report in the log.
  void Report();
  // Deletes every target (program exit).
  void DeleteAll();

  const std::vector<ImageCache*>& GetFree() const { return free_; }
  const std::vector<ImageCache*>& GetUsed() const { return used_; }
  uint32_t GetPeak() const { return peak_; }

 private:
  std::vector<ImageCache*> free_;
  std::vector<ImageCache*> used_;
  uint32_t peak_ = 0;
};
