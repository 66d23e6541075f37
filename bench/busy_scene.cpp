/*
 * Generates deterministic test pictures, encodes them as PNG, and builds cached sprite scenes from
 * them. It also orders a scene's sprites into batches and draws them with a plain fixed-function
 * OpenGL program. Pictures() makes the shared picture set once, Build() places sprites over it,
 * and BusyScene() caches each scene by its pair of counts. PlainGLFrame owns a hidden SDL window,
 * a GL 2.1 context, an offscreen framebuffer and one texture per picture, and Open must succeed
 * before MakeCurrent, DrawFrame, PresentOnly or ReadFrame are used. DrawFrame runs OrderSprites,
 * builds one vertex run per batch, draws, then blits or swaps. ReadFrame(true) returns only the
 * rows kept by the last direct frame drawn while keep_direct_ was set.
 */
#include "busy_scene.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>

#include "stb_image.h"

namespace busy {

namespace {

// Writes the most significant byte first, as PNG lengths and CRCs are stored: 13 gives the bytes
// 00 00 00 0D.
void PutBe32(std::string* s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The length counts only the body, while the CRC covers the four type bytes plus the body, so type
// must supply exactly four characters.
void Chunk(std::string* out, const char* type, const std::string& body) {
  PutBe32(out, static_cast<uint32_t>(body.size()));
  const std::string typed = std::string(type, 4) + body;
  out->append(typed);
  PutBe32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                           static_cast<uInt>(typed.size()))));
}

// Bytes R, G, B, A in memory, as the fixed-function vertex colour array reads them.
uint32_t ToRgbaBytes(uint32_t argb) {
  // Example: 0x80FF0000 (red, alpha 0x80) gives 0x800000FF, which a little-endian machine stores
  // as the bytes FF 00 00 80.
  const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r | (g << 8) | (b << 16) | (a << 24);
}

// Built once and copied into every Scene. Index 0 is the opaque screen-sized background, 1 to 10
// are 64x64 pictures whose alpha ramps from 0, and 11 to 15 are 256x256 pictures with an alpha
// floor of 40.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> p;
    p.push_back(MakePicture(kScreenWidth, kScreenHeight, 1, 255));
    for (int i = 0; i < 10; ++i) p.push_back(MakePicture(64, 64, 100 + i, 0));
    for (int i = 0; i < 5; ++i) p.push_back(MakePicture(256, 256, 200 + i, 40));
    return p;
  }();
  return pictures;
}

// The fixed seed makes equal counts give the same layout on every call. Small sprites are pushed
// before large ones, so large ones draw above them, and each position range keeps the whole
// picture on screen.
Scene Build(int smallSprites, int largeSprites) {
  Scene s;
  s.pictures = Pictures();
  // These must match the picture indices laid out in Pictures().
  const int firstSmall = 1;
  const int firstLarge = 11;
  std::mt19937 rng(20240611);
  s.sprites.push_back({0, 0, 0, 0xFFFFFFFF});
  std::uniform_int_distribution<int> small(0, 9);
  std::uniform_int_distribution<int> sx(0, kScreenWidth - 64);
  std::uniform_int_distribution<int> sy(0, kScreenHeight - 64);
  for (int i = 0; i < smallSprites; ++i) {
    s.sprites.push_back({firstSmall + small(rng), sx(rng), sy(rng), 0xFFFFFFFF});
  }
  std::uniform_int_distribution<int> large(0, 4);
  std::uniform_int_distribution<int> lx(0, kScreenWidth - 256);
  std::uniform_int_distribution<int> ly(0, kScreenHeight - 256);
  // Only the top byte varies, so large sprites stay white-tinted but translucent, between 0x60 and
  // 0xE0 alpha.
  std::uniform_int_distribution<uint32_t> alpha(0x60, 0xE0);
  for (int i = 0; i < largeSprites; ++i) {
    s.sprites.push_back({firstLarge + large(rng), lx(rng), ly(rng), (alpha(rng) << 24) | 0xFFFFFF});
  }
  return s;
}

}  // namespace

// std::map nodes do not move on later insertions, so references returned for earlier keys stay
// valid while new scenes are added.
const Scene& BusyScene(int smallSprites, int largeSprites) {
  static std::map<std::pair<int, int>, Scene> scenes;
  auto key = std::make_pair(smallSprites, largeSprites);
  auto it = scenes.find(key);
  if (it == scenes.end()) it = scenes.emplace(key, Build(smallSprites, largeSprites)).first;
  return it->second;
}

const char* PlainOrderName(PlainOrder order) {
  switch (order) {
    case PlainOrder::kSameOrder:
      return "same order";
    case PlainOrder::kSorted:
      return "sorted by texture";
    case PlainOrder::kReordered:
      return "reordered where apart";
    case PlainOrder::kPerSprite:
      return "one draw per sprite";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

// The batches vector is reused across calls. open counts the batches filled so far, and a batch at
// index open is recycled with clear(), which keeps its capacity. The final resize drops batches
// left over from a longer earlier ordering.
void OrderSprites(const Scene& scene, PlainOrder order, std::vector<PlainBatch>* batches) {
  auto& out = *batches;
  size_t open = 0;
  auto add = [&](size_t at, int sprite) {
    if (at == open) {
      if (out.size() == open) out.emplace_back();
      PlainBatch& b = out[open++];
      b.picture = scene.sprites[static_cast<size_t>(sprite)].picture;
      b.sprites.clear();
    }
    PlainBatch& b = out[at];
    const Sprite& s = scene.sprites[static_cast<size_t>(sprite)];
    const Picture& p = scene.pictures[static_cast<size_t>(s.picture)];
    // The batch keeps the bounding box of its sprites. A 64x64 sprite at (10,20) sets 10,20,74,84,
    // and adding one at (50,0) widens it to 10,0,114,84.
    if (b.sprites.empty()) {
      b.x0 = s.x, b.y0 = s.y, b.x1 = s.x + p.width, b.y1 = s.y + p.height;
    } else {
      b.x0 = std::min(b.x0, s.x), b.y0 = std::min(b.y0, s.y);
      b.x1 = std::max(b.x1, s.x + p.width), b.y1 = std::max(b.y1, s.y + p.height);
    }
    b.sprites.push_back(sprite);
  };
  const int count = static_cast<int>(scene.sprites.size());
  switch (order) {
    // Only neighbouring sprites of one picture share a batch, so the drawing order is exactly the
    // scene's.
    case PlainOrder::kSameOrder:
      for (int i = 0; i < count; ++i) {
        const int picture = scene.sprites[static_cast<size_t>(i)].picture;
        add(open > 0 && out[open - 1].picture == picture ? open - 1 : open, i);
      }
      break;
    case PlainOrder::kPerSprite:
      for (int i = 0; i < count; ++i) add(open, i);
      break;
    case PlainOrder::kSorted:
      // Pictures are numbered back to front (background, small, large): the layers stay.
      for (size_t p = 0; p < scene.pictures.size(); ++p) {
        const int picture = static_cast<int>(p);
        for (int i = 0; i < count; ++i) {
          if (scene.sprites[static_cast<size_t>(i)].picture != picture) continue;
          // Within one picture's pass the last open batch always has that picture after the first
          // add, so each picture that has sprites gets exactly one batch.
          add(open > 0 && out[open - 1].picture == picture ? open - 1 : open, i);
        }
      }
      break;
    // Batches are walked from the newest back. The sprite may join a batch of its own picture only
    // if no batch in between has a sprite overlapping it. A same-picture batch is recorded as join
    // before its overlap test, because appending to it still draws the sprite after that batch's
    // sprites.
    case PlainOrder::kReordered:
      for (int i = 0; i < count; ++i) {
        const Sprite& s = scene.sprites[static_cast<size_t>(i)];
        const Picture& p = scene.pictures[static_cast<size_t>(s.picture)];
        const int x0 = s.x, y0 = s.y, x1 = s.x + p.width, y1 = s.y + p.height;
        auto overlaps = [&](int ax0, int ay0, int ax1, int ay1) {
          // Half-open rectangles: a box ending at x 74 and one starting at x 74 do not overlap.
          return ax0 < x1 && x0 < ax1 && ay0 < y1 && y0 < ay1;
        };
        // The earliest batch of its picture that no sprite of a later batch overlaps.
        size_t join = open;
        for (size_t b = open; b-- > 0;) {
          const PlainBatch& batch = out[b];
          if (batch.picture == s.picture) join = b;
          // The cheap bounding-box test skips the per-sprite check. The full-screen background
          // batch always passes it and blocks, so no sprite can move below it.
          if (!overlaps(batch.x0, batch.y0, batch.x1, batch.y1)) continue;
          bool blocked = false;
          for (int other : batch.sprites) {
            const Sprite& o = scene.sprites[static_cast<size_t>(other)];
            const Picture& op = scene.pictures[static_cast<size_t>(o.picture)];
            if (overlaps(o.x, o.y, o.x + op.width, o.y + op.height)) {
              blocked = true;
              break;
            }
          }
          if (blocked) break;
        }
        add(join, i);
      }
      break;
  }
  out.resize(open);
}

// Pixels are written in PNG's R, G, B, A byte order, not ARGB. The zlib stream from compress2
// forms the single IDAT chunk.
std::string EncodePng(int width, int height, const uint32_t* argb) {
  // Every row with the "sub" filter, as an encoder picks for smooth pictures.
  std::string raw;
  raw.reserve(static_cast<size_t>(height) * (1 + 4 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(1);
    uint8_t prev[4] = {0, 0, 0, 0};
    for (int x = 0; x < width; ++x) {
      const uint32_t c = argb[static_cast<size_t>(y) * width + x];
      const uint8_t px[4] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                             static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)};
      for (int k = 0; k < 4; ++k) {
        // Differences wrap modulo 256: a previous red of 200 and a current red of 10 store 66. The
        // first pixel of each row is taken against zero.
        raw.push_back(static_cast<char>(static_cast<uint8_t>(px[k] - prev[k])));
        prev[k] = px[k];
      }
    }
  }
  // compressBound is the worst-case size, and packedSize is trimmed to what compress2 reports it
  // wrote.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 6);
  packed.resize(packedSize);

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  PutBe32(&ihdr, static_cast<uint32_t>(width));
  PutBe32(&ihdr, static_cast<uint32_t>(height));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
  Chunk(&out, "IHDR", ihdr);
  Chunk(&out, "IDAT", packed);
  Chunk(&out, "IEND", "");
  return out;
}

// Xorshift noise seeded from seed adds small jitter. Red follows x, green follows y, and blue
// mixes the two. Alpha ramps along diagonals every 64 pixels: with floor 40, (x+y)%64 = 0 gives 40
// and 63 gives 255. Floor 255 stays opaque.
Picture MakePicture(int width, int height, uint32_t seed, int alphaFloor) {
  Picture p;
  p.width = width;
  p.height = height;
  p.argb.resize(static_cast<size_t>(width) * height);
  uint32_t noise = seed * 2654435761u + 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      const uint32_t r = (static_cast<uint32_t>(x * 255 / width) + seed * 37 + (noise & 7)) & 0xFF;
      const uint32_t g =
          (static_cast<uint32_t>(y * 255 / height) + seed * 91 + ((noise >> 3) & 7)) & 0xFF;
      const uint32_t b = ((r ^ g) + ((noise >> 6) & 15)) & 0xFF;
      const uint32_t a =
          static_cast<uint32_t>(alphaFloor + (255 - alphaFloor) * ((x + y) % 64) / 63);
      p.argb[static_cast<size_t>(y) * width + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  p.png = EncodePng(width, height, p.argb.data());
  return p;
}

// ---------------------------------------------------------------------------------------

PlainGLFrame::~PlainGLFrame() {
  // The context is made current first so the deletes reach its own objects, and it is unbound
  // before it is deleted. The window is destroyed even when context creation failed.
  if (context_) {
    MakeCurrent();
    if (!textures_.empty())
      glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (target_) glDeleteTextures(1, &target_);
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

bool PlainGLFrame::Open(const Scene& scene) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  // Profile mask 0 with version 2.1 asks for a compatibility context, since drawing uses
  // fixed-function matrices, alpha test and client arrays.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_Window* w =
      SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScreenWidth,
                       kScreenHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  window_ = w;
  if (w) context_ = SDL_GL_CreateContext(w);
  SDL_GL_ResetAttributes();  // the engine's device asks for its own
  if (!w || !context_) {
    error_ = SDL_GetError();
    return false;
  }
  MakeCurrent();

  // This screen-sized colour target has no initial data. It receives non-direct frames and is the
  // source of every blit, including PresentOnly's.
  glGenTextures(1, &target_);
  glBindTexture(GL_TEXTURE_2D, target_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kScreenWidth, kScreenHeight, 0, GL_BGRA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error_ = "framebuffer incomplete";
    return false;
  }

  // Texture i belongs to picture i, so a sprite's picture index selects both. ARGB words given as
  // GL_BGRA bytes match on a little-endian machine.
  textures_.resize(scene.pictures.size());
  glGenTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  for (size_t i = 0; i < scene.pictures.size(); ++i) {
    const Picture& p = scene.pictures[i];
    glBindTexture(GL_TEXTURE_2D, textures_[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 p.argb.data());
    // Sprites land 1:1 on pixels: nearest, as the engine samples them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }

  // The engine's 2D state: blend by source alpha, alpha test above 2, texture times colour.
  glViewport(0, 0, kScreenWidth, kScreenHeight);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_ALPHA_TEST);
  // Texels whose tinted alpha is 2/255 or less are discarded, so the zero-alpha start of each
  // small picture's ramp draws nothing.
  glAlphaFunc(GL_GREATER, 2.0f / 255.0f);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  return true;
}

void PlainGLFrame::MakeCurrent() {
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

// Vertices are appended batch by batch, so each batch's quads form one contiguous run that first
// walks through below.
void PlainGLFrame::DrawFrame(const Scene& scene, PlainOrder order, bool direct) {
  OrderSprites(scene, order, &batches_);
  vertices_.clear();
  for (const PlainBatch& b : batches_) {
    for (int index : b.sprites) {
      const Sprite& s = scene.sprites[static_cast<size_t>(index)];
      const Picture& p = scene.pictures[static_cast<size_t>(s.picture)];
      const float l = static_cast<float>(s.x), t = static_cast<float>(s.y);
      const float r = l + static_cast<float>(p.width), bt = t + static_cast<float>(p.height);
      const uint32_t c = ToRgbaBytes(s.color);
      // Two triangles per sprite, sharing the corners (r,t) and (l,bt). The texture coordinates
      // span the whole picture.
      vertices_.insert(vertices_.end(), {{l, t, 0, 0, c},
                                         {l, bt, 0, 1, c},
                                         {r, t, 1, 0, c},
                                         {r, t, 1, 0, c},
                                         {l, bt, 0, 1, c},
                                         {r, bt, 1, 1, c}});
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : framebuffer_);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Into the framebuffer object row 0 is y 0; the window shows its top row last.
  if (direct) {
    // Direct drawing flips y so that y 0 is the window's top. Into the framebuffer, screen row 0
    // lands in texture row 0, and the blit below flips it.
    glOrtho(0, kScreenWidth, kScreenHeight, 0, -1, 1);
  } else {
    glOrtho(0, kScreenWidth, 0, kScreenHeight, -1, 1);
  }
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  draw_calls_ = 0;
  texture_binds_ = 0;
  int bound = -1;
  size_t first = 0;
  for (const PlainBatch& b : batches_) {
    // Binding happens only when the picture changes between batches. Only kPerSprite can put two
    // batches of one picture next to each other, so elsewhere binds equal batches.
    if (b.picture != bound) {
      glBindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(b.picture)]);
      bound = b.picture;
      ++texture_binds_;
    }
    const size_t count = b.sprites.size() * 6;
    // The pointers are moved to this batch's run each time, which lets glDrawArrays always start
    // at 0.
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[first].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[first].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices_[first].rgba);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    ++draw_calls_;
    first += count;
  }
  if (!direct) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Destination y runs from kScreenHeight down to 0, turning the top-first texture into the
    // window's bottom-up rows.
    glBlitFramebuffer(0, 0, kScreenWidth, kScreenHeight, 0, kScreenHeight, kScreenWidth, 0,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (direct && keep_direct_) {
    // The window's rows run from the bottom; its back buffer is undefined after the swap.
    keep_direct_ = false;
    std::vector<uint32_t> px(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_BGRA, GL_UNSIGNED_BYTE, px.data());
    direct_rows_.resize(px.size());
    for (int y = 0; y < kScreenHeight; ++y) {
      // Row y of direct_rows_ takes window row kScreenHeight-1-y, giving top-first rows like the
      // framebuffer read in ReadFrame.
      std::copy_n(px.begin() + static_cast<ptrdiff_t>(kScreenHeight - 1 - y) * kScreenWidth,
                  kScreenWidth, direct_rows_.begin() + static_cast<ptrdiff_t>(y) * kScreenWidth);
    }
  }
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
  // Waiting here makes a timed frame include the GPU's work, not just its submission.
  glFinish();
}

// Re-presents whatever the framebuffer last holds, without drawing. The window is resized only
// when its drawable size differs.
void PlainGLFrame::PresentOnly(int windowWidth, int windowHeight, bool clearAll, bool blit,
                               bool linear) {
  auto* w = static_cast<SDL_Window*>(window_);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  if (dw != windowWidth || dh != windowHeight) {
    SDL_SetWindowSize(w, windowWidth, windowHeight);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
  }
  // Scaled to fit, aspect kept, centred, as the engine's Present places it.
  const double scale = std::min(double(dw) / kScreenWidth, double(dh) / kScreenHeight);
  const int pw = static_cast<int>(kScreenWidth * scale + 0.5);
  const int ph = static_cast<int>(kScreenHeight * scale + 0.5);
  const int left = (dw - pw) / 2, top = (dh - ph) / 2;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glClearColor(0, 0, 0, 1);
  if (clearAll) {
    glClear(GL_COLOR_BUFFER_BIT);
  } else if (pw < dw || ph < dh) {
    glEnable(GL_SCISSOR_TEST);
    // Scissor boxes are in GL's bottom-up coordinates: the bottom bar, the top bar, then the left
    // and right bars. At 1280x1024 the bottom and top bars are each 32 rows, and the side bars
    // have zero width and are skipped.
    const int bars[4][4] = {{0, 0, dw, dh - top - ph},
                            {0, dh - top, dw, top},
                            {0, dh - top - ph, left, ph},
                            {left + pw, dh - top - ph, dw - left - pw, ph}};
    for (const auto& b : bars) {
      if (b[2] <= 0 || b[3] <= 0) continue;
      glScissor(b[0], b[1], b[2], b[3]);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  if (blit) {
    // The destination runs from dh-top down to dh-top-ph, flipping the top-first texture into
    // place within the bars.
    glBlitFramebuffer(0, 0, kScreenWidth, kScreenHeight, left, dh - top, left + pw, dh - top - ph,
                      GL_COLOR_BUFFER_BIT, linear ? GL_LINEAR : GL_NEAREST);
  }
  SDL_GL_SwapWindow(w);
  glFinish();
}

// Direct reads return the rows kept by DrawFrame, which are empty if none were kept. Otherwise
// this reads the framebuffer top-first and leaves it bound.
std::vector<uint32_t> PlainGLFrame::ReadFrame(bool direct) {
  if (direct) return direct_rows_;
  std::vector<uint32_t> px(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_BGRA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

bool PlainGLFrame::DecodeAndUpload(const std::string& png, bool bgra) {
  int w = 0, h = 0, channels = 0;
  // Four channels are forced, so the buffer is w*h*4 RGBA bytes whatever the file holds.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                          static_cast<int>(png.size()), &w, &h, &channels, 4);
  if (!pixels) return false;
  if (bgra) {
    // Swaps R and B in place, so the bytes match GL_BGRA.
    for (size_t i = 0, n = static_cast<size_t>(w) * h * 4; i < n; i += 4) {
      std::swap(pixels[i], pixels[i + 2]);
    }
  }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, bgra ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE,
               pixels);
  // A single level is declared, matching the one level uploaded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  stbi_image_free(pixels);
  glDeleteTextures(1, &t);
  // The texture is deleted right after its upload, and glFinish makes the timed iteration include
  // that upload.
  glFinish();
  return true;
}

bool DecodePng(const std::string& png) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                          static_cast<int>(png.size()), &w, &h, &channels, 4);
  stbi_image_free(pixels);
  return pixels != nullptr;
}

}  // namespace busy
