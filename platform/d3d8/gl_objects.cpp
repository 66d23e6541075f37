/*
 * Implements the GL-backed Direct3D 8 objects. LookupFormat maps a Direct3D format to GL upload
 * and storage formats. Target wraps either a texture with its framebuffer or the window's
 * framebuffer, and moves pixels in and out of it. Memory keeps a CPU copy of a surface or texture
 * level. Surface, Texture and Buffer build on these and register with their Device through
 * Tracked. Before a surface reads or changes pixels it calls FlushDraws on the device, and before
 * a write it also calls WillWrite. Any code here that changes GL framebuffer or texture bindings
 * then calls RebindTarget or ForgetBoundTexture, so the device's record of what GL holds stays
 * correct.
 */
#include "platform/d3d8/gl_objects.h"

#include <cstring>
#include <type_traits>

#include "platform/d3d8/d3d8_gl.h"
#include "platform/d3d8/gl_calls.h"
#include "platform/d3d8/gl_device.h"

namespace platform::d3d8 {

namespace {
// Counts the texture uploads made by Target::Write and Texture::Send; the two functions below read
// it and overwrite it.
uint64_t g_texture_uploads = 0;
}  // namespace

uint64_t TextureUploadCount() {
  return g_texture_uploads;
}

// Replaces the count outright, so a caller can zero it before measuring a span of work.
void SetTextureUploadCount(uint64_t count) {
  g_texture_uploads = count;
}

}  // namespace platform::d3d8

namespace platform::d3d8::gl {

// An unknown format returns false and leaves *out untouched. Target::Create refuses any format
// whose target_internal is zero. The DXT entries fill only the compressed field, which sends
// Texture::Send down the compressed upload calls. DXT2 shares the DXT3 entry and DXT4 shares the
// DXT5 entry. Formats narrower than 8 bits per channel are widened to 8-bit internal storage.
bool LookupFormat(D3DFORMAT f, Format* out) {
  switch (f) {
    case D3DFMT_A8R8G8B8:
      *out = {GL_RGBA8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 0};
      return true;
    case D3DFMT_X8R8G8B8:
      *out = {GL_RGB8, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, 0};
      return true;
    case D3DFMT_R8G8B8:
      *out = {GL_RGB8, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, 0};
      return true;
    case D3DFMT_R5G6B5:
      *out = {GL_RGB8, GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0};
      return true;
    case D3DFMT_X1R5G5B5:
      *out = {GL_RGB8, GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 0};
      return true;
    case D3DFMT_A1R5G5B5:
      *out = {GL_RGBA8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 0};
      return true;
    case D3DFMT_A4R4G4B4:
      *out = {GL_RGBA8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 0};
      return true;
    case D3DFMT_X4R4G4B4:
      *out = {GL_RGB8, GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 0};
      return true;
    case D3DFMT_R3G3B2:
      *out = {GL_RGB8, 0, GL_RGB, GL_UNSIGNED_BYTE_3_3_2, 0};
      return true;
    case D3DFMT_A8:
      *out = {GL_ALPHA8, 0, GL_ALPHA, GL_UNSIGNED_BYTE, 0};
      return true;
    case D3DFMT_L8:
      *out = {GL_LUMINANCE8, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, 0};
      return true;
    case D3DFMT_A8L8:
      *out = {GL_LUMINANCE8_ALPHA8, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 0};
      return true;
    case D3DFMT_DXT1:
      *out = {0, 0, 0, 0, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT};
      return true;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
      *out = {0, 0, 0, 0, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT};
      return true;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
      *out = {0, 0, 0, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT};
      return true;
    default:
      return false;
  }
}

// Rows of a rectangle copied between pitched memory and a tight block.
static void Pack(const uint8_t* src, UINT srcPitch, uint8_t* dst, UINT dstPitch, UINT rowBytes,
                 UINT rows) {
  // rowBytes must fit within both pitches. For example, three rows of 16 bytes taken from pitch 64
  // into a tight block of pitch 16 read source offsets 0, 64 and 128 and write 0, 16 and 32.
  for (UINT y = 0; y < rows; ++y) std::memcpy(dst + y * dstPitch, src + y * srcPitch, rowBytes);
}

// ---------------------------------------------------------------------------------------

bool Target::Create(UINT w, UINT h, D3DFORMAT f) {
  Format fmt;
  if (!LookupFormat(f, &fmt) || !fmt.target_internal) return false;
  width = w;
  height = h;
  format = f;
  window = false;
  // Drains errors left by earlier calls, so that the check after creation sees only errors raised
  // by this function's calls.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, fmt.target_internal, static_cast<GLsizei>(w),
               static_cast<GLsizei>(h), 0, fmt.format, fmt.type, nullptr);
  // With nearest filters and a maximum level of 0, the single-level texture is complete; GL's
  // default minification filter expects mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  // On failure Destroy deletes both names that were just generated.
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
            glGetError() == GL_NO_ERROR;
  if (!ok) {
    Destroy();
    return false;
  }
  // A new target starts black with alpha 0. Clear leaves this framebuffer bound, with the scissor
  // test off and the full colour mask on.
  Clear();
  return true;
}

// No GL names are made; the target stands for framebuffer 0, which Write binds as its blit
// destination.
void Target::MakeWindow(UINT w, UINT h, D3DFORMAT f) {
  Destroy();
  width = w;
  height = h;
  format = f;
  window = true;
}

// Deletes only names that are nonzero. depth is zeroed but not deleted here.
void Target::Destroy() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (texture) glDeleteTextures(1, &texture);
  framebuffer = 0;
  texture = 0;
  depth = 0;
  window = false;
}

// Does nothing, leaving dst untouched, when the target is not live or its format is unknown. The
// rows are read into a tight block with pack alignment 1, then copied into the pitched
// destination.
void Target::Read(const RECT& r, uint8_t* dst, UINT pitch) const {
  Format fmt;
  if (!Live() || !LookupFormat(format, &fmt)) return;
  UINT w = static_cast<UINT>(r.right - r.left);
  UINT h = static_cast<UINT>(r.bottom - r.top);
  UINT rowBytes = w * BytesPerPixel(format);
  std::vector<uint8_t> tight(static_cast<size_t>(rowBytes) * h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(r.left, LowerEdge(r.top, r.bottom), static_cast<GLsizei>(w), static_cast<GLsizei>(h),
               fmt.format, fmt.type, tight.data());
  if (!window) {
    // Window y equals the surface row, so no flip.
    Pack(tight.data(), rowBytes, dst, pitch, rowBytes, h);
    return;
  }
  // GL counts window rows from the bottom, so the rows are reversed: with h = 3, dst row 0
  // receives tight row 2.
  for (UINT y = 0; y < h; ++y) {
    std::memcpy(dst + static_cast<size_t>(y) * pitch, tight.data() + (h - 1 - y) * rowBytes,
                rowBytes);
  }
}

void Target::Write(const RECT& r, const uint8_t* src, UINT pitch) const {
  Format fmt;
  if (window) {
    // Through a scratch target of the rectangle's size, flipped into the window's rows.
    Target scratch;
    UINT w = static_cast<UINT>(r.right - r.left);
    UINT h = static_cast<UINT>(r.bottom - r.top);
    if (!scratch.Create(w, h, format)) return;
    scratch.Write(RECT{0, 0, static_cast<LONG>(w), static_cast<LONG>(h)}, src, pitch);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scratch.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test is turned off and the colour mask fully opened so that the blit writes
    // every pixel. These GL changes go around the device's cached-setter record.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // top is the GL row of the rectangle's upper edge, and the blit's destination runs downward
    // from it, which flips the rows. With height 480, r.top 10 and h 100, top is 470 and the
    // destination spans rows 470 down to 370.
    GLint top = static_cast<GLint>(height) - r.top;
    glBlitFramebuffer(0, 0, static_cast<GLint>(w), static_cast<GLint>(h), r.left, top, r.right,
                      top - static_cast<GLint>(h), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    scratch.Destroy();
    return;
  }
  // Texture rows match surface rows, so r.top goes to glTexSubImage2D unflipped. Each write counts
  // as one upload.
  if (!texture || !LookupFormat(format, &fmt)) return;
  UINT w = static_cast<UINT>(r.right - r.left);
  UINT h = static_cast<UINT>(r.bottom - r.top);
  UINT rowBytes = w * BytesPerPixel(format);
  std::vector<uint8_t> tight(static_cast<size_t>(rowBytes) * h);
  Pack(src, pitch, tight.data(), rowBytes, rowBytes, h);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, static_cast<GLsizei>(w), static_cast<GLsizei>(h),
                  fmt.format, fmt.type, tight.data());
  ++g_texture_uploads;
}

void Target::Clear() const {
  if (!Live()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

// The bytes start zeroed, and their size and pitch follow the format through LevelSize and
// RowPitch.
void Memory::Make(D3DFORMAT f, UINT w, UINT h) {
  format = f;
  width = w;
  height = h;
  pitch = RowPitch(f, w);
  bytes.assign(LevelSize(f, w, h), 0);
}

uint8_t* Memory::At(LONG x, LONG y) {
  if (IsBlockCompressed(format)) {
    // For block formats this returns the address of the 4x4 block holding (x, y). For DXT5 at (9,
    // 6), that is block row 1, column 2: pitch + 32 bytes.
    return bytes.data() + (y / 4) * pitch + (x / 4) * (format == D3DFMT_DXT1 ? 8 : 16);
  }
  return bytes.data() + y * pitch + x * BytesPerPixel(format);
}

// The rectangle must be non-empty and inside w by h. For block formats left and top must be
// multiples of 4 (left 6 fails, since 6 & 3 is 2); right and bottom are not checked against
// blocks.
static bool ValidRect(const RECT& r, UINT w, UINT h, D3DFORMAT f) {
  if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top) return false;
  if (static_cast<UINT>(r.right) > w || static_cast<UINT>(r.bottom) > h) return false;
  if (IsBlockCompressed(f) && ((r.left | r.top) & 3)) return false;
  return true;
}

// ---------------------------------------------------------------------------------------

Tracked::Tracked(Device* device, D3DPOOL pool) : device_(device), pool_(pool) {
  // Puts the object into the device's set; the destructor takes it out again.
  if (device_) device_->Track(this);
}

Tracked::~Tracked() {
  if (device_) device_->Untrack(this);
}

// *out receives device_ even when that is null, and the call then fails. On success the caller
// gets a reference it must release.
HRESULT Tracked::DeviceOf(IDirect3DDevice8** out) const {
  if (!out) return D3DERR_INVALIDCALL;
  *out = device_;
  if (!device_) return D3DERR_INVALIDCALL;
  device_->AddRef();
  return D3D_OK;
}

// GL names may be deleted only while the device's context is current on this thread.
static bool CanDelete(Device* device) {
  return device && device->IsCurrent();
}

// ---------------------------------------------------------------------------------------

Surface::Surface(Device* device, Kind kind, D3DFORMAT format, UINT w, UINT h, D3DPOOL pool,
                 DWORD usage)
    : Tracked(device, pool), kind_(kind), format_(format), width_(w), height_(h), usage_(usage) {
  // Image surfaces are CPU memory only. Target surfaces get a texture and framebuffer, then
  // RebindTarget undoes the bindings Create left. Depth surfaces get a 24-bit depth, 8-bit stencil
  // renderbuffer whatever format was asked for. This constructor marks kLevel as not ok; levels
  // use the owner-taking constructor below.
  switch (kind) {
    case kImage:
      memory_.Make(format, w, h);
      break;
    case kTarget:
      ok_ = target_.Create(w, h, format);
      device_->RebindTarget();
      break;
    case kDepth:
      while (glGetError() != GL_NO_ERROR) {
      }
      glGenRenderbuffers(1, &renderbuffer_);
      glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(w),
                            static_cast<GLsizei>(h));
      ok_ = glGetError() == GL_NO_ERROR;
      break;
    case kLevel:
      ok_ = false;
      break;
  }
}

// A level holds no storage of its own: memory() and target() reach the owning texture.
Surface::Surface(Device* device, Texture* owner, UINT level, D3DFORMAT format, UINT w, UINT h,
                 D3DPOOL pool, DWORD usage)
    : Tracked(device, pool),
      kind_(kLevel),
      owner_(owner),
      level_(level),
      format_(format),
      width_(w),
      height_(h),
      usage_(usage) {}

Surface::~Surface() {
  // GL names are freed only while the device's context is current; otherwise they are not deleted
  // here.
  if (CanDelete(device_)) {
    target_.Destroy();
    if (renderbuffer_) glDeleteRenderbuffers(1, &renderbuffer_);
  }
}

// A level shares its texture's reference count, so any reference to a level keeps the whole
// texture and all its levels alive.
ULONG Surface::AddRef() {
  return owner_ ? owner_->AddRef() : ++refs_;
}

ULONG Surface::Release() {
  if (owner_) return owner_->Release();
  ULONG r = --refs_;
  if (r == 0) delete this;
  return r;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* d) {
  if (!d) return D3DERR_INVALIDCALL;
  d->Format = format_;
  d->Type = D3DRTYPE_SURFACE;
  d->Usage = usage_;
  d->Pool = pool_;
  d->Size = LevelSize(format_, width_, height_);
  d->MultiSampleType = D3DMULTISAMPLE_NONE;
  d->Width = width_;
  d->Height = height_;
  return D3D_OK;
}

Memory* Surface::memory() {
  if (kind_ == kImage) return &memory_;
  // Image surfaces and texture levels have memory; targets and depth surfaces return null.
  if (kind_ == kLevel) return owner_->memory(level_);
  return nullptr;
}

Target* Surface::target() {
  if (kind_ == kTarget) return target_.Live() ? &target_ : nullptr;
  // Only level 0 of a render-target texture has a target; all other levels return null.
  if (kind_ == kLevel && level_ == 0) {
    Target* t = owner_->target();
    return t && t->framebuffer ? t : nullptr;
  }
  return nullptr;
}

// The steps run in order: flush pending draws, validate the rectangle, call WillWrite unless
// read-only, then hand out a pointer. Memory-backed surfaces give a pointer straight into their
// memory. Target surfaces get a copy in lock_buffer_, which stays zeros under D3DLOCK_DISCARD.
// Block-compressed targets are refused.
HRESULT Surface::LockRect(D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) {
  if (!out || locked_ || kind_ == kDepth) return D3DERR_INVALIDCALL;
  // Draws still open read or sample these pixels as they are now.
  if (device_) device_->FlushDraws();
  RECT r = rect ? *rect : RECT{0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
  if (!ValidRect(r, width_, height_, format_)) return D3DERR_INVALIDCALL;
  if (device_ && !(flags & D3DLOCK_READONLY)) device_->WillWrite(this);
  if (Memory* m = memory()) {
    out->pBits = m->At(r.left, r.top);
    out->Pitch = static_cast<INT>(m->pitch);
  } else {
    Target* t = target();
    if (!t || !device_ || IsBlockCompressed(format_)) return D3DERR_INVALIDCALL;
    UINT pitch = RowPitch(format_, static_cast<UINT>(r.right - r.left));
    lock_buffer_.assign(static_cast<size_t>(pitch) * static_cast<UINT>(r.bottom - r.top), 0);
    if (!(flags & D3DLOCK_DISCARD)) {
      if (t->stale) CountStalePixelUse();
      // Read binds the target's framebuffer for reading, which RebindTarget then restores.
      t->Read(r, lock_buffer_.data(), pitch);
      device_->RebindTarget();
    }
    out->pBits = lock_buffer_.data();
    out->Pitch = static_cast<INT>(pitch);
  }
  locked_ = true;
  lock_flags_ = flags;
  lock_rect_ = r;
  return D3D_OK;
}

// Flushes again before the changed pixels are applied. A written texture level uploads the whole
// level, not just the locked rectangle. A written target gets lock_buffer_ back at lock_rect_.
HRESULT Surface::UnlockRect() {
  if (!locked_) return D3DERR_INVALIDCALL;
  if (device_) device_->FlushDraws();
  locked_ = false;
  bool write = !(lock_flags_ & D3DLOCK_READONLY);
  if (memory()) {
    if (write && kind_ == kLevel) owner_->Upload(level_);
    return D3D_OK;
  }
  Target* t = target();
  if (write && t && device_) {
    t->Write(lock_rect_, lock_buffer_.data(),
             RowPitch(format_, static_cast<UINT>(lock_rect_.right - lock_rect_.left)));
    device_->RebindTarget();
  }
  // Assigning an empty vector frees the copy's storage, which clear() would keep.
  lock_buffer_ = std::vector<uint8_t>();
  return D3D_OK;
}

// Refuses any rectangle ValidRect rejects, and any format for which BytesPerPixel gives 0. Pixels
// come from memory when there is some, otherwise from the target.
bool Surface::ReadRect(const RECT& r, uint8_t* dst, UINT pitch) {
  if (!ValidRect(r, width_, height_, format_) || BytesPerPixel(format_) == 0) return false;
  if (device_) device_->FlushDraws();
  UINT rowBytes = static_cast<UINT>(r.right - r.left) * BytesPerPixel(format_);
  if (Memory* m = memory()) {
    Pack(m->At(r.left, r.top), m->pitch, dst, pitch, rowBytes, static_cast<UINT>(r.bottom - r.top));
    return true;
  }
  Target* t = target();
  if (!t || !device_) return false;
  if (t->stale) CountStalePixelUse();
  t->Read(r, dst, pitch);
  device_->RebindTarget();
  return true;
}

bool Surface::WriteRect(const RECT& r, const uint8_t* src, UINT pitch) {
  if (!ValidRect(r, width_, height_, format_) || BytesPerPixel(format_) == 0) return false;
  // Pending draws go out, and WillWrite runs, before any pixel of this surface changes.
  if (device_) {
    device_->FlushDraws();
    device_->WillWrite(this);
  }
  UINT rowBytes = static_cast<UINT>(r.right - r.left) * BytesPerPixel(format_);
  if (Memory* m = memory()) {
    Pack(src, pitch, m->At(r.left, r.top), m->pitch, rowBytes, static_cast<UINT>(r.bottom - r.top));
    // The whole level goes to GL again after each rectangle is written.
    if (kind_ == kLevel) owner_->Upload(level_);
    return true;
  }
  Target* t = target();
  if (!t || !device_) return false;
  t->Write(r, src, pitch);
  device_->RebindTarget();
  return true;
}

// Only target surfaces can be remade. With window set, the surface becomes the window's
// framebuffer and is always ok; otherwise a new texture target is created, and its result becomes
// ok_.
bool Surface::Remake(D3DFORMAT format, UINT w, UINT h, bool window) {
  if (kind_ != kTarget || !device_) return false;
  target_.Destroy();
  format_ = format;
  width_ = w;
  height_ = h;
  if (window) {
    target_.MakeWindow(w, h, format);
    ok_ = true;
  } else {
    ok_ = target_.Create(w, h, format);
  }
  device_->RebindTarget();
  return ok_;
}

void Surface::Orphan() {
  target_.Forget();
  // A zero renderbuffer_ keeps the destructor from deleting the GL name.
  renderbuffer_ = 0;
  Tracked::Orphan();
}

// Only target surfaces are cleared, to black with alpha 0; memory and depth surfaces keep their
// contents.
void Surface::Lose() {
  if (kind_ == kTarget && device_) {
    target_.Clear();
    device_->RebindTarget();
  }
}

// ---------------------------------------------------------------------------------------

Texture::Texture(Device* device, UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format,
                 D3DPOOL pool)
    : Tracked(device, pool), format_(format), usage_(usage) {
  // Each level halves both sizes down to a minimum of 1: 256x64 with 4 levels gives 256x64,
  // 128x32, 64x16 and 32x8. Render-target textures keep no CPU memory per level.
  UINT lw = w;
  UINT lh = h;
  for (UINT i = 0; i < levels; ++i) {
    levels_.push_back(new Surface(device, this, i, format, lw, lh, pool, usage));
    if (!render_target()) {
      memory_.emplace_back();
      memory_.back().Make(format, lw, lh);
    }
    lw = lw > 1 ? lw / 2 : 1;
    lh = lh > 1 ? lh / 2 : 1;
  }
  // System-memory textures get no GL object, so Upload and DrawName find name_ zero.
  if (pool == D3DPOOL_SYSTEMMEM) return;
  if (render_target()) {
    ok_ = target_.Create(w, h, format);
  } else {
    // No storage yet: the first upload of each level defines it, so a texture filled right
    // after creation crosses to GL once. DrawName defines what is still missing.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Limiting the maximum level to levels - 1 makes GL judge completeness from the given levels
    // only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    // Every level starts undefined, with no opaque or uniform knowledge, until Send fills it in.
    defined_.assign(levels, false);
    opaque_.assign(levels, 0);
    uniform_.assign(levels, 0);
    texel_.assign(levels, 0);
    ok_ = name_ != 0 && glGetError() == GL_NO_ERROR;
  }
  // Both branches changed the GL bindings, which RebindTarget restores.
  device_->RebindTarget();
}

Texture::~Texture() {
  // The level surfaces are owned outright and deleted here, whatever their shared count.
  for (Surface* s : levels_) delete s;
  if (CanDelete(device_)) {
    if (name_) glDeleteTextures(1, &name_);
    target_.Destroy();
    // The deleted name may have been bound on some unit, so the device forgets every unit's
    // binding.
    device_->ForgetBoundTexture();
  }
}

ULONG Texture::Release() {
  ULONG r = --refs_;
  if (r == 0) delete this;
  return r;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->GetDesc(desc);
}

// Adds a reference to the texture itself, the same count the level's AddRef uses.
HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** out) {
  if (!out || level >= levels_.size()) return D3DERR_INVALIDCALL;
  AddRef();
  *out = levels_[level];
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->LockRect(out, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->UnlockRect();
}

void Texture::Upload(UINT level) {
  // Does nothing for system-memory and render-target textures, which have no name_ or no memory_.
  if (!device_ || !name_ || level >= memory_.size()) return;
  glBindTexture(GL_TEXTURE_2D, name_);
  Send(level);
  device_->ForgetBoundTexture();
}

// Render-target textures sample their target's texture. Any level never uploaded is defined now
// from memory, so that a sampled texture has every level.
GLuint Texture::DrawName() {
  if (render_target()) return target_.texture;
  if (!device_ || !name_) return name_;
  bool bound = false;
  for (UINT i = 0; i < defined_.size(); ++i) {
    if (defined_[i]) continue;
    // Sampled before it was filled: the level shows its memory, zeros unless written.
    if (!bound) glBindTexture(GL_TEXTURE_2D, name_);
    bound = true;
    Send(i);
  }
  if (bound) device_->ForgetBoundTexture();
  return name_;
}

// The whole level from memory into the bound texture: the first time defines the level's
// storage, later times replace its texels.
void Texture::Send(UINT level) {
  Format fmt;
  LookupFormat(format_, &fmt);
  const Memory& m = memory_[level];
  const auto lv = static_cast<GLint>(level);
  const auto w = static_cast<GLsizei>(m.width);
  const auto h = static_cast<GLsizei>(m.height);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // The first send of a level defines its storage; later sends replace its texels.
  if (!defined_[level]) {
    if (fmt.compressed) {
      glCompressedTexImage2D(GL_TEXTURE_2D, lv, fmt.compressed, w, h, 0,
                             static_cast<GLsizei>(m.bytes.size()), m.bytes.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, lv, fmt.internal, w, h, 0, fmt.format, fmt.type, m.bytes.data());
    }
    defined_[level] = true;
  } else if (fmt.compressed) {
    glCompressedTexSubImage2D(GL_TEXTURE_2D, lv, 0, 0, w, h, fmt.compressed,
                              static_cast<GLsizei>(m.bytes.size()), m.bytes.data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, lv, 0, 0, w, h, fmt.format, fmt.type, m.bytes.data());
  }
  ++g_texture_uploads;
  // A format without alpha samples alpha 1 whatever its spare bits hold.
  bool noAlpha = fmt.internal == GL_RGB8 && !fmt.compressed;
  // Opaque starts as the no-alpha case and uniform as false. Only A8R8G8B8 and X8R8G8B8 levels are
  // scanned further.
  opaque_[level] = noAlpha;
  uniform_[level] = 0;
  bool argb = format_ == D3DFMT_A8R8G8B8;
  if ((!argb && format_ != D3DFMT_X8R8G8B8) || m.width == 0 || m.height == 0) return;
  // The mask leaves alpha out of the uniformity test for X8R8G8B8; that format is opaque already
  // through noAlpha.
  const uint32_t mask = argb ? 0xFFFFFFFFu : 0x00FFFFFFu;
  bool opaque = true;
  bool uniform = true;
  uint32_t first = 0;
  std::memcpy(&first, m.bytes.data(), 4);
  first &= mask;
  // The scan stops at the end of the first row once both flags are false. A texel of 0xFF102030
  // keeps opaque true, while any texel whose top byte is not 0xFF makes it false.
  for (UINT y = 0; y < m.height && (opaque || uniform); ++y) {
    const uint8_t* row = m.bytes.data() + size_t(y) * m.pitch;
    for (UINT x = 0; x < m.width; ++x) {
      uint32_t t;
      std::memcpy(&t, row + size_t(x) * 4, 4);
      opaque = opaque && (t >> 24) == 0xFF;
      uniform = uniform && (t & mask) == first;
    }
  }
  opaque_[level] = noAlpha || opaque;
  uniform_[level] = uniform;
  texel_[level] = first;
}

// True only when every level is defined and opaque. Render-target textures, and textures with no
// levels scanned, are never opaque.
bool Texture::Opaque() const {
  if (render_target() || opaque_.empty()) return false;
  for (UINT i = 0; i < opaque_.size(); ++i) {
    if (!defined_[i] || !opaque_[i]) return false;
  }
  return true;
}

// Every level must be defined and uniform, with the same masked texel as level 0.
bool Texture::Uniform() const {
  if (render_target() || uniform_.empty()) return false;
  for (UINT i = 0; i < uniform_.size(); ++i) {
    if (!defined_[i] || !uniform_[i] || texel_[i] != texel_[0]) return false;
  }
  return true;
}

void Texture::Orphan() {
  // A zero name_ keeps the destructor from deleting the GL name.
  name_ = 0;
  target_.Forget();
  Tracked::Orphan();
}

// Only default-pool textures lose contents. Render-target textures are cleared; all others have
// every level zeroed in memory and uploaded again.
void Texture::Lose() {
  if (!device_ || pool_ != D3DPOOL_DEFAULT) return;
  if (render_target()) {
    target_.Clear();
    device_->RebindTarget();
    return;
  }
  for (UINT i = 0; i < memory_.size(); ++i) {
    std::fill(memory_[i].bytes.begin(), memory_[i].bytes.end(), 0);
    Upload(i);
  }
}

// ---------------------------------------------------------------------------------------

template <class I, class D>
D3DRESOURCETYPE Buffer<I, D>::GetType() {
  return std::is_same_v<D, D3DVERTEXBUFFER_DESC> ? D3DRTYPE_VERTEXBUFFER : D3DRTYPE_INDEXBUFFER;
}

template <class I, class D>
HRESULT Buffer<I, D>::Lock(UINT offset, UINT size, BYTE** out, DWORD) {
  if (!out) return D3DERR_INVALIDCALL;
  if (offset > bytes_.size()) return D3DERR_INVALIDCALL;
  if (size == 0) size = static_cast<UINT>(bytes_.size()) - offset;
  if (size > bytes_.size() - offset) return D3DERR_INVALIDCALL;
  ++locks_;
  *out = bytes_.data() + offset;
  return D3D_OK;
}

template <class I, class D>
HRESULT Buffer<I, D>::Unlock() {
  // Fails when no lock is outstanding.
  if (locks_ == 0) return D3DERR_INVALIDCALL;
  --locks_;
  return D3D_OK;
}

template <class I, class D>
HRESULT Buffer<I, D>::GetDesc(D* d) {
  if (!d) return D3DERR_INVALIDCALL;
  d->Format = format_;
  d->Type = GetType();
  d->Usage = usage_;
  d->Pool = pool_;
  d->Size = static_cast<UINT>(bytes_.size());
  // Only vertex buffer descriptions carry an FVF.
  if constexpr (std::is_same_v<D, D3DVERTEXBUFFER_DESC>) d->FVF = fvf_;
  return D3D_OK;
}

// Explicit instantiations, so that the template members defined in this file exist for both buffer
// kinds.
template class Buffer<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>;
template class Buffer<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>;

}  // namespace platform::d3d8::gl
