#include "busy_scene.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <zlib.h>

#include <random>
#include <utility>

#include "stb_image.h"

namespace busy {

namespace {

void PutBe32(std::string* s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Chunk(std::string* out, const char* type, const std::string& body) {
  PutBe32(out, static_cast<uint32_t>(body.size()));
  const std::string typed = std::string(type, 4) + body;
  out->append(typed);
  PutBe32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                           static_cast<uInt>(typed.size()))));
}

// Bytes R, G, B, A in memory, as the fixed-function vertex colour array reads them.
uint32_t ToRgbaBytes(uint32_t argb) {
  const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r | (g << 8) | (b << 16) | (a << 24);
}

Scene Build() {
  Scene s;
  s.pictures.push_back(MakePicture(kScreenWidth, kScreenHeight, 1, 255));
  const int firstSmall = 1;
  for (int i = 0; i < 10; ++i) s.pictures.push_back(MakePicture(64, 64, 100 + i, 0));
  const int firstLarge = static_cast<int>(s.pictures.size());
  for (int i = 0; i < 5; ++i) s.pictures.push_back(MakePicture(256, 256, 200 + i, 40));

  std::mt19937 rng(20240611);
  s.sprites.push_back({0, 0, 0, 0xFFFFFFFF});
  std::uniform_int_distribution<int> small(0, 9);
  std::uniform_int_distribution<int> sx(0, kScreenWidth - 64);
  std::uniform_int_distribution<int> sy(0, kScreenHeight - 64);
  for (int i = 0; i < kSmallSprites; ++i) {
    s.sprites.push_back({firstSmall + small(rng), sx(rng), sy(rng), 0xFFFFFFFF});
  }
  std::uniform_int_distribution<int> large(0, 4);
  std::uniform_int_distribution<int> lx(0, kScreenWidth - 256);
  std::uniform_int_distribution<int> ly(0, kScreenHeight - 256);
  std::uniform_int_distribution<uint32_t> alpha(0x60, 0xE0);
  for (int i = 0; i < kLargeSprites; ++i) {
    s.sprites.push_back({firstLarge + large(rng), lx(rng), ly(rng), (alpha(rng) << 24) | 0xFFFFFF});
  }
  return s;
}

}  // namespace

const Scene& BusyScene() {
  static const Scene scene = Build();
  return scene;
}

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
        raw.push_back(static_cast<char>(static_cast<uint8_t>(px[k] - prev[k])));
        prev[k] = px[k];
      }
    }
  }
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
  batches_.assign(scene.pictures.size(), {});

  // The engine's 2D state: blend by source alpha, alpha test above 2, texture times colour.
  glViewport(0, 0, kScreenWidth, kScreenHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kScreenWidth, 0, kScreenHeight, -1, 1);  // row 0 of the target is y 0
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_ALPHA_TEST);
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

uint32_t PlainGLFrame::DrawFrame(const Scene& scene, bool batched) {
  for (auto& b : batches_) b.clear();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  draw_calls_ = 0;
  auto draw = [this](size_t texture, const std::vector<Vertex>& v, size_t first, size_t count) {
    glBindTexture(GL_TEXTURE_2D, textures_[texture]);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v[first].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v[first].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v[first].rgba);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    ++draw_calls_;
  };
  for (const Sprite& s : scene.sprites) {
    const Picture& p = scene.pictures[static_cast<size_t>(s.picture)];
    const float l = static_cast<float>(s.x), t = static_cast<float>(s.y);
    const float r = l + static_cast<float>(p.width), b = t + static_cast<float>(p.height);
    const uint32_t c = ToRgbaBytes(s.color);
    auto& v = batches_[static_cast<size_t>(s.picture)];
    v.insert(v.end(), {{l, t, 0, 0, c},
                       {l, b, 0, 1, c},
                       {r, t, 1, 0, c},
                       {r, t, 1, 0, c},
                       {l, b, 0, 1, c},
                       {r, b, 1, 1, c}});
    if (!batched) draw(static_cast<size_t>(s.picture), v, v.size() - 6, 6);
  }
  // Pictures are numbered back to front (background, small, large): batches keep the layers.
  for (size_t i = 0; batched && i < batches_.size(); ++i) {
    if (!batches_[i].empty()) draw(i, batches_[i], 0, batches_[i].size());
  }
  uint32_t pixel = 0;
  glReadPixels(kScreenWidth / 2, kScreenHeight / 2, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
  return pixel;
}

bool PlainGLFrame::DecodeAndUpload(const std::string& png, bool bgra) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                          static_cast<int>(png.size()), &w, &h, &channels, 4);
  if (!pixels) return false;
  if (bgra) {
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
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  stbi_image_free(pixels);
  glDeleteTextures(1, &t);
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
