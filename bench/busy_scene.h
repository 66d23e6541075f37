// The frame of a busy room, shared by the engine and the plain OpenGL drawing of it: one
// full-screen background, small sprites (300 by default) from 10 textures in a shuffled
// order, and 50 large half-transparent sprites on top. Fixed seed, so every run draws the
// same frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace busy {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kSmallSprites = 300;
constexpr int kLargeSprites = 50;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // rows from the top
  std::string png;             // the same pixels as a PNG file
};

// One sprite drawn 1:1 at integer pixels.
struct Sprite {
  int picture = 0;
  int x = 0;
  int y = 0;
  uint32_t color = 0xFFFFFFFF;  // ARGB, modulates the texture
};

struct Scene {
  std::vector<Picture> pictures;  // 0 the background, then 10 small, then the large ones
  std::vector<Sprite> sprites;    // in drawing order, the background first
};

// The scene with the given number of small and large sprites; (0, 0) is the background alone.
const Scene& BusyScene(int smallSprites = kSmallSprites, int largeSprites = kLargeSprites);

// How a plain program orders and batches the sprites of a frame.
enum class PlainOrder {
  kSameOrder,   // the scene's order, one draw per run of one texture
  kSorted,      // one draw per texture: another picture where sprites of different
                // textures overlap
  kReordered,   // a sprite moves back to an earlier draw of its texture only past sprites
                // it does not overlap: the same picture
  kPerSprite,   // one draw per sprite, in the scene's order
};
const char* PlainOrderName(PlainOrder order);

// The draws of a frame in the given order: each a texture (picture) and its sprites.
struct PlainBatch {
  int picture = 0;
  std::vector<int> sprites;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds, exclusive right and bottom
};
void OrderSprites(const Scene& scene, PlainOrder order, std::vector<PlainBatch>* batches);

// One decode of a PNG into RGBA bytes; false when it does not decode.
bool DecodePng(const std::string& png);

// An 8-bit RGBA PNG of 0xAARRGGBB pixels.
std::string EncodePng(int width, int height, const uint32_t* argb);

// A picture of the given size with texture-like detail (gradients and noise), alpha from
// `alphaFloor` to 255.
Picture MakePicture(int width, int height, uint32_t seed, int alphaFloor);

// The same frame drawn by a plain SDL2 + OpenGL 2.1 program: its own hidden window and
// context, a framebuffer object as the target, one vertex array per texture per frame.
class PlainGLFrame {
 public:
  PlainGLFrame() = default;
  ~PlainGLFrame();
  PlainGLFrame(const PlainGLFrame&) = delete;
  PlainGLFrame& operator=(const PlainGLFrame&) = delete;

  // False (with a reason in error()) when no window or context can be made.
  bool Open(const Scene& scene);
  const std::string& error() const { return error_; }
  void MakeCurrent();
  // Draws the frame into a framebuffer object, blits it once into the window (upside
  // down: rows run from the top), swaps and waits for it. `direct`: straight into the
  // window's framebuffer instead, no blit.
  void DrawFrame(const Scene& scene, PlainOrder order, bool direct = false);
  // Only the presenting of the frame drawn last, in a window of the given size: the bars
  // around the picture cleared (all of the window when `clearAll`), the picture blitted
  // scaled to fit (when `blit`; `linear`: filtered, else the nearest pixel), the swap, waited
  // for. What a full-screen frame adds, step by step.
  void PresentOnly(int windowWidth, int windowHeight, bool clearAll, bool blit, bool linear);
  // The next direct frame is read back before its swap, for ReadFrame(true).
  void KeepNextDirectFrame() { keep_direct_ = true; }
  // The frame's pixels as drawn last, rows from the top: from the framebuffer object, or
  // from the window's back buffer after a `direct` frame (read before the swap: DrawFrame
  // keeps a copy of its rows).
  std::vector<uint32_t> ReadFrame(bool direct = false);
  // One decode of the PNG and one upload of it as a texture, then the texture goes. The
  // upload takes the decoder's RGBA bytes, or BGRA ones (the order the engine uploads) when
  // `bgra`, swapped after the decode.
  bool DecodeAndUpload(const std::string& png, bool bgra = false);
  int DrawCallsPerFrame() const { return draw_calls_; }
  int TextureBindsPerFrame() const { return texture_binds_; }

 private:
  struct Vertex {
    float x, y, u, v;
    uint32_t rgba;
  };
  void* window_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0;
  unsigned target_ = 0;
  std::vector<unsigned> textures_;
  std::vector<PlainBatch> batches_;  // refilled every frame
  std::vector<Vertex> vertices_;
  bool keep_direct_ = false;  // read the next direct frame back before its swap
  std::vector<uint32_t> direct_rows_;
  int draw_calls_ = 0;
  int texture_binds_ = 0;
  std::string error_;
};

}  // namespace busy
