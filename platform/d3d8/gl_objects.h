// Objects of the OpenGL device. Conventions that every part relies on:
// - Memory rows run from the top of a Direct3D surface. Textures are uploaded row 0 first,
//   so texture v 0 samples row 0; render targets are drawn with window y equal to the
//   Direct3D y, so row 0 of a target's memory is its top row and a target drawn back
//   shows upright. The one exception is a back buffer that is the window's own framebuffer
//   (Target::window): its rows run from the bottom, so reads, writes, blits, the viewport
//   and the scissor flip, and draws go with the clip origin at the upper left, which flips
//   the picture together with the rasteriser's rules.
// - Pixel centres lie on integer coordinates as on Direct3D: geometry moves half a pixel.
// - Objects do not keep their device alive; a device that goes orphans them (their GL
//   names die with its context) and they answer D3DERR_INVALIDCALL from then on.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/d3d8/d3d8.h"

namespace platform::d3d8::gl {

class Device;
class Texture;

// How a Direct3D format travels to and from OpenGL.
struct Format {
  GLint internal = 0;         // texture storage (sampling)
  GLint target_internal = 0;  // storage when rendered into; 0 when not renderable
  GLenum format = 0;
  GLenum type = 0;
  GLenum compressed = 0;  // block-compressed internal format, else 0
};
// False for formats this device cannot hold.
bool LookupFormat(D3DFORMAT format, Format* out);

// A colour surface that can be rendered into: a texture with its framebuffer.
struct Target {
  GLuint texture = 0;
  GLuint framebuffer = 0;
  GLuint depth = 0;  // depth-stencil renderbuffer attached, if any
  UINT width = 0;
  UINT height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  // Draws were dropped (SetFramePixels): the pixels are out of date until a whole clear.
  bool stale = false;
  // 1 + the device's frame of its last whole clear (0: never), so that a capture made anew
  // each frame is known.
  uint64_t cleared_in = 0;
  // The window's framebuffer (name 0, no texture), rows from the bottom.
  bool window = false;

  bool Create(UINT w, UINT h, D3DFORMAT f);
  // The window's framebuffer as a target of the given size.
  void MakeWindow(UINT w, UINT h, D3DFORMAT f);
  bool Live() const { return framebuffer != 0 || window; }
  // OpenGL's y of the lower edge of rows [top, bottom) of the surface.
  GLint LowerEdge(LONG top, LONG bottom) const {
    return window ? static_cast<GLint>(height) - bottom : top;
  }
  void Destroy();
  void Forget() { *this = Target{}; }
  // Rows from the top of the rectangle into memory with the given pitch.
  void Read(const RECT& r, uint8_t* dst, UINT pitch) const;
  void Write(const RECT& r, const uint8_t* src, UINT pitch) const;
  void Clear() const;
};

// Memory of one level of a texture or an image surface.
struct Memory {
  D3DFORMAT format = D3DFMT_UNKNOWN;
  UINT width = 0;
  UINT height = 0;
  UINT pitch = 0;
  std::vector<uint8_t> bytes;

  void Make(D3DFORMAT f, UINT w, UINT h);
  uint8_t* At(LONG x, LONG y);
};

// Base of everything the device tracks for orphaning and resets.
class Tracked {
 public:
  explicit Tracked(Device* device, D3DPOOL pool);
  virtual ~Tracked();
  Device* device() const { return device_; }
  D3DPOOL pool() const { return pool_; }
  // The device is gone: drop GL names without deleting them.
  virtual void Orphan() { device_ = nullptr; }
  // The device was reset: default-pool contents are lost.
  virtual void Lose() {}
  HRESULT DeviceOf(IDirect3DDevice8** out) const;

 protected:
  Device* device_;
  D3DPOOL pool_;
};

class Surface final : public IDirect3DSurface8, public Tracked {
 public:
  enum Kind { kLevel, kImage, kTarget, kDepth };
  // Image surface, stand-alone render target or depth surface.
  Surface(Device* device, Kind kind, D3DFORMAT format, UINT w, UINT h, D3DPOOL pool, DWORD usage);
  // Level of a texture; counts references through the texture.
  Surface(Device* device, Texture* owner, UINT level, D3DFORMAT format, UINT w, UINT h,
          D3DPOOL pool, DWORD usage);
  ~Surface() override;
  bool ok() const { return ok_; }

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** out) override { return DeviceOf(out); }
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;

  void Orphan() override;
  void Lose() override;

  Kind kind() const { return kind_; }
  D3DFORMAT format() const { return format_; }
  UINT width() const { return width_; }
  UINT height() const { return height_; }
  DWORD usage() const { return usage_; }
  bool locked() const { return locked_; }
  // The target behind a renderable surface, or none.
  Target* target();
  // The depth renderbuffer of a depth surface.
  GLuint renderbuffer() const { return renderbuffer_; }
  // Copies in and out of the surface, whatever holds its pixels. Pixel formats only.
  bool ReadRect(const RECT& r, uint8_t* dst, UINT pitch);
  bool WriteRect(const RECT& r, const uint8_t* src, UINT pitch);
  // CPU memory behind the surface, or none when OpenGL holds the pixels.
  Memory* memory();
  // Rebuilds a back buffer at a new size (device reset), as a target of its own or as the
  // window's framebuffer.
  bool Remake(D3DFORMAT format, UINT w, UINT h, bool window = false);

 private:
  Kind kind_;
  Texture* owner_ = nullptr;
  UINT level_ = 0;
  D3DFORMAT format_;
  UINT width_;
  UINT height_;
  DWORD usage_;
  ULONG refs_ = 1;
  bool ok_ = true;

  Memory memory_;  // image surfaces
  Target target_;  // stand-alone targets and back buffers
  GLuint renderbuffer_ = 0;

  bool locked_ = false;
  DWORD lock_flags_ = 0;
  RECT lock_rect_{};
  std::vector<uint8_t> lock_buffer_;  // while a GL-held surface is locked
};

class Texture final : public IDirect3DTexture8, public Tracked {
 public:
  Texture(Device* device, UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
  ~Texture() override;
  bool ok() const { return ok_; }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** out) override { return DeviceOf(out); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** out) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  HRESULT AddDirtyRect(const RECT*) override { return D3D_OK; }

  void Orphan() override;
  void Lose() override;

  D3DFORMAT format() const { return format_; }
  DWORD usage() const { return usage_; }
  bool render_target() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }
  GLuint name() const { return render_target() ? target_.texture : name_; }
  // The name to sample from: levels never uploaded get their storage (from memory) first.
  GLuint DrawName();
  Target* target() { return render_target() ? &target_ : nullptr; }
  Memory* memory(UINT level) { return render_target() ? nullptr : &memory_[level]; }
  Surface* level(UINT i) { return levels_[i]; }
  void Upload(UINT level);

  // What every level last sent to GL holds: only alpha 1 (blending and alpha tests change
  // nothing), or one texel everywhere (filtering changes nothing). False until all are sent.
  bool Opaque() const;
  bool Uniform() const;

  // Sampler state last given to the GL texture, to skip repeats.
  GLint applied[6] = {-1, -1, -1, -1, -1, -1};
  DWORD applied_border = 0;

 private:
  void Send(UINT level);

  D3DFORMAT format_;
  DWORD usage_;
  std::vector<Surface*> levels_;
  std::vector<Memory> memory_;  // CPU copies of the levels (not for render targets)
  GLuint name_ = 0;
  std::vector<bool> defined_;     // levels whose GL storage exists
  std::vector<uint8_t> opaque_;   // per level, as sent
  std::vector<uint8_t> uniform_;  // per level, as sent
  std::vector<uint32_t> texel_;   // per level: the texel of a uniform level
  Target target_;
  ULONG refs_ = 1;
  bool ok_ = true;
};

template <class Interface, class Desc>
class Buffer final : public Interface, public Tracked {
 public:
  Buffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DFORMAT format, D3DPOOL pool)
      : Tracked(device, pool), usage_(usage), fvf_(fvf), format_(format), bytes_(length) {}
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
  }
  HRESULT GetDevice(IDirect3DDevice8** out) override { return DeviceOf(out); }
  D3DRESOURCETYPE GetType() override;
  HRESULT Lock(UINT offset, UINT size, BYTE** out, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(Desc* desc) override;

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  D3DFORMAT format() const { return format_; }

 private:
  DWORD usage_;
  DWORD fvf_;
  D3DFORMAT format_;
  std::vector<uint8_t> bytes_;
  int locks_ = 0;
  ULONG refs_ = 1;
};

using VertexBuffer = Buffer<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>;
using IndexBuffer = Buffer<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>;

}  // namespace platform::d3d8::gl
