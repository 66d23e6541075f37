/*
 * Pools render targets. Each ImageCache counts BeginRender and EndRender calls, stamps its last
 * use and keeps a text saying who acquired it. ImageCachePool owns raw pointers in two lists,
 * used_ and free_. Acquire reuses a free target of the same size and depth, or else creates one,
 * and as a last resort hands out a target still in use. Release moves a target back to free_.
 * ReleaseAll drops only device objects, while DeleteAll destroys every target. The static Graphics
 * render-target calls forward to the pool of the global instance.
 */
#include "graphics/image_cache.h"

#include <algorithm>
#include <cstdio>

#include "core/game_clock.h"
#include "core/log.h"
#include "graphics/graphics.h"

// Only counts; the result is always true.
bool ImageCache::BeginRender() {
  ++beginCount;
  return true;
}

void ImageCache::EndRender() {
  ++endCount;
  // This stamp drives StatusText's age and the choice of target to recycle.
  lastUsed = GameClock::Instance().totalTime;
}

// Example: "[256x256x32] fx.cpp : 42 (Run) Reused". The text is cut at 1023 characters.
void ImageCache::Describe(const char* sourceFile, const char* function, int line, bool reused) {
  char text[1024];
  std::snprintf(text, sizeof(text), "[%ix%ix%i] %s : %i (%s) %s", width, height, bits,
                sourceFile ? sourceFile : "", line, function ? function : "",
                reused ? "Reused" : "New");
  description = text;
}

std::string ImageCache::StatusText() const {
  char text[1200];
  std::snprintf(text, sizeof(text), "%s : Locks[%i/%i], Last Used %f secs ago", description.c_str(),
                beginCount, endCount,
                static_cast<double>(GameClock::Instance().totalTime - lastUsed));
  return text;
}

ImageCache* ImageCachePool::Acquire(int32_t w, int32_t h, int32_t bitsPerPixel,
                                    const char* sourceFile, const char* function, int line) {
  // The first free match wins. It is cleared with 0 so its old picture does not carry over.
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    ImageCache* target = *it;
    if (target->width == w && target->height == h && target->bits == bitsPerPixel) {
      free_.erase(it);
      used_.push_back(target);
      target->Clear(0);
      target->Describe(sourceFile, function, line, true);
      return target;
    }
  }
  std::unique_ptr<ImageCache> made = CreateEntry();
  // When no entry can be made at all, nothing is recycled.
  if (!made) return nullptr;
  if (made->Create(w, h, bitsPerPixel)) {
    made->Describe(sourceFile, function, line, false);
    // Listed targets are the pool's until DeleteAll.
    ImageCache* target = made.release();
    used_.push_back(target);
    // Peak counts every target held, used or free.
    peak_ = std::max(peak_, static_cast<uint32_t>(used_.size() + free_.size()));
    return target;
  }
  Report();
  made.reset();
  // Deliberate: rather than fail the effect, share the key's least recently used target,
  // although its owner still holds it.
  const float now = GameClock::Instance().totalTime;
  ImageCache* oldest = nullptr;
  for (ImageCache* t : used_) {
    // Strictly earlier than now skips any target whose EndRender stamped the current clock time.
    if (t->width == w && t->height == h && t->bits == bitsPerPixel && t->lastUsed < now &&
        (!oldest || t->lastUsed < oldest->lastUsed)) {
      oldest = t;
    }
  }
  if (!oldest) return nullptr;
  VLOG(MSG_ERROR,
       "Seems we have a memory leak issue with our render targets. We're recycling this "
       "target: \n      "
           << oldest->StatusText());
  return oldest;
}

void ImageCachePool::Release(ImageCache* target) {
  if (!target) return;
  // Releasing a target twice does not list it twice in free_.
  if (std::find(free_.begin(), free_.end(), target) == free_.end()) free_.push_back(target);
  auto it = std::find(used_.begin(), used_.end(), target);
  if (it != used_.end()) used_.erase(it);
}

void ImageCachePool::Reserve(int32_t count, int32_t w, int32_t h, int32_t bitsPerPixel) {
  std::vector<ImageCache*> taken;
  // All targets are acquired before any is released, so count separate targets get made; releasing
  // inside the loop would hand back the same one each time.
  for (int32_t i = 0; i < count; ++i) {
    if (ImageCache* t =
            Acquire(w, h, bitsPerPixel, VANTOR_FILE_NAME, "ImageCachePool::Reserve", __LINE__)) {
      taken.push_back(t);
    }
  }
  for (ImageCache* t : taken) Release(t);
}

void ImageCachePool::ReleaseAll() {
  // The entries stay listed so their device objects can be restored later.
  for (ImageCache* t : used_) t->ReleaseDeviceObjects();
  for (ImageCache* t : free_) t->ReleaseDeviceObjects();
}

void ImageCachePool::Report() {
  VLOG(MSG_ERROR, "Render Cache status");
  VLOG(MSG_ERROR, "Used : " << static_cast<uint32_t>(used_.size()));
  VLOG(MSG_ERROR, "Free : " << static_cast<uint32_t>(free_.size()));
  VLOG(MSG_ERROR, "Peak : " << peak_);
  VLOG(MSG_ERROR, "Used Render targets: ");
  for (size_t i = 0; i < used_.size(); ++i) {
    VLOG(MSG_ERROR, "Target #" << static_cast<uint32_t>(i) << " : " << used_[i]->StatusText());
  }
  VLOG(MSG_ERROR, "Free Render targets: ");
  for (size_t i = 0; i < free_.size(); ++i) {
    VLOG(MSG_ERROR, "Target #" << static_cast<uint32_t>(i) << " : " << free_[i]->StatusText());
  }
}

void ImageCachePool::DeleteAll() {
  std::vector<ImageCache*> all = used_;
  for (ImageCache* t : free_) {
    // The merge skips duplicates, so no pointer is deleted twice.
    if (std::find(all.begin(), all.end(), t) == all.end()) all.push_back(t);
  }
  used_.clear();
  free_.clear();
  for (ImageCache* t : all) delete t;
}

ImageCache* Graphics::AcquireRenderTarget(uint32_t width, uint32_t height, uint32_t bits,
                                          const char* sourceFile, const char* function, int line) {
  Graphics* g = Instance();
  // Without an instance or a pool, the result is nullptr; the sizes are cast to int32_t for the
  // pool.
  if (!g || !g->GetPool()) return nullptr;
  return g->GetPool()->Acquire(static_cast<int32_t>(width), static_cast<int32_t>(height),
                               static_cast<int32_t>(bits), sourceFile, function, line);
}

void Graphics::ReleaseRenderTarget(ImageCache* target) {
  Graphics* g = Instance();
  if (g && g->GetPool()) g->GetPool()->Release(target);
}
