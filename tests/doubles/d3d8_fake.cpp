/*
 * Implements a scriptable test double for the Direct3D 8 interfaces: a FakeD3D hub hands out fake
 * IDirect3D8, device, surface, texture and buffer objects that keep pixel and vertex memory in
 * plain byte vectors. Every recorded call appends a FakeCall to the journal and then writes back
 * its final HRESULT through Finish, so tests can read both arguments and outcomes. Before doing
 * real work, most methods ask Scripted for a queued or standing failure, which lets tests inject
 * errors per method name. All objects register with the hub for ids and live counts, and in strict
 * mode they report misuse as violation strings rather than only returning D3DERR_INVALIDCALL.
 */
#include "doubles/d3d8_fake.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/d3d8/device_defaults.h"
#include "platform/kernel/kernel.h"

namespace platform::d3d8 {

// ---------------------------------------------------------------------------------------
// The script object.

std::string FakeCall::Text() const {
  // Integer-valued arguments print without a fraction and others with %g, so SetRenderState with 7
  // and 1 reads "SetRenderState(7, 1)" and an argument of 0.5 reads "0.5".
  std::string out = method + "(";
  char buf[64];
  for (size_t i = 0; i < args.size(); ++i) {
    double a = args[i];
    // Round-tripping through int64_t is how an integral double is detected; ids, enums and flags
    // all land here.
    if (a == static_cast<double>(static_cast<int64_t>(a))) {
      std::snprintf(buf, sizeof(buf), "%lld", static_cast<long long>(a));
    } else {
      std::snprintf(buf, sizeof(buf), "%g", a);
    }
    if (i) out += ", ";
    out += buf;
  }
  return out + ")";
}

// Builds the one adapter every FakeD3D starts with: a HAL device with hardware T&L, shader
// versions 1.1, 8 blend stages, 4 simultaneous textures and 16 streams.
FakeAdapter FakeD3D::StandardAdapter() {
  FakeAdapter a;
  std::snprintf(a.identifier.Driver, sizeof(a.identifier.Driver), "fake_display.drv");
  std::snprintf(a.identifier.Description, sizeof(a.identifier.Description), "Fake Display Adapter");
  a.identifier.DriverVersion.HighPart = 6;
  a.identifier.DriverVersion.LowPart = 14;
  a.identifier.VendorId = 0x1234;
  a.identifier.DeviceId = 0x5678;
  D3DCAPS8& c = a.caps;
  c.DeviceType = D3DDEVTYPE_HAL;
  c.Caps2 = D3DCAPS2_CANMANAGERESOURCE | D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANRENDERWINDOWED;
  c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION |
              D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_TEXTUREVIDEOMEMORY;
  c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;
  c.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                         D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV;
  c.MaxTextureWidth = c.MaxTextureHeight = 4096;
  c.MaxTextureAspectRatio = 4096;
  c.MaxTextureBlendStages = 8;
  c.MaxSimultaneousTextures = 4;
  c.MaxPrimitiveCount = 0xFFFFF;
  c.MaxVertexIndex = 0xFFFFFF;
  c.MaxStreams = 16;
  c.MaxStreamStride = 255;
  c.MaxPointSize = 64.0f;
  c.VertexShaderVersion = D3DVS_VERSION(1, 1);
  c.PixelShaderVersion = D3DPS_VERSION(1, 1);
  c.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  // Produces 8 modes at 60 Hz, all four sizes in X8R8G8B8 first and then the same four in R5G6B5,
  // so mode index 4 is 640x480 R5G6B5.
  for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    for (auto [w, h] : {std::pair<UINT, UINT>{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}}) {
      a.modes.push_back({w, h, 60, f});
    }
  }
  return a;
}

FakeD3D::FakeD3D() {
  // Tests can edit or append to adapters after construction; every adapter lookup below
  // bounds-checks against its current size.
  adapters.push_back(StandardAdapter());
}

FakeD3D::~FakeD3D() {
  // Deactivates this fake if it is the global one, so g_active never points at a destroyed object.
  if (ActiveFake() == this) UseFake(nullptr);
}

// Queued results are consumed one per call in order before the standing result applies; queuing
// {E_FAIL, D3D_OK} for "Present" fails the first Present and lets the second through.
void FakeD3D::QueueResults(std::string_view method, std::initializer_list<HRESULT> results) {
  auto it = scripts_.find(method);
  // The map is searched with a string_view and only copied into a std::string key when the method
  // has no script yet.
  if (it == scripts_.end()) it = scripts_.emplace(std::string(method), Script{}).first;
  it->second.queue.insert(it->second.queue.end(), results.begin(), results.end());
}

// The standing result answers every call once the queue is empty, and keeps doing so until it is
// set again.
void FakeD3D::SetResult(std::string_view method, HRESULT result) {
  auto it = scripts_.find(method);
  if (it == scripts_.end()) it = scripts_.emplace(std::string(method), Script{}).first;
  it->second.standing = result;
}

// Keys are bare method names shared by every object type, so a "LockRect" script affects surface
// and texture locks alike.
HRESULT FakeD3D::Scripted(std::string_view method) {
  auto it = scripts_.find(method);
  // Methods never scripted succeed, which is why each fake method can call this unconditionally.
  if (it == scripts_.end()) return D3D_OK;
  Script& s = it->second;
  if (!s.queue.empty()) {
    HRESULT hr = s.queue.front();
    // Erasing the front entry keeps FIFO order, so queued results come out in the order they were
    // given.
    s.queue.erase(s.queue.begin());
    return hr;
  }
  return s.standing;
}

// Entries start as D3D_OK; the returned index is what a method later hands to Finish to store its
// real outcome.
size_t FakeD3D::Record(std::string_view method, std::vector<double> args) {
  journal_.push_back(FakeCall{std::string(method), std::move(args), D3D_OK});
  return journal_.size() - 1;
}

HRESULT FakeD3D::Finish(size_t entry, HRESULT result) {
  // An index past the end of the journal, such as one taken before ClearJournal, is ignored while
  // its result is still returned.
  if (entry < journal_.size()) journal_[entry].result = result;
  return result;
}

// Records a call that has no HRESULT of its own, such as Direct3DCreate8 or a Sleep from the hook,
// so it stays D3D_OK in the journal.
void FakeD3D::Note(std::string_view method, std::initializer_list<double> args) {
  Record(method, std::vector<double>(args));
}

void FakeD3D::Violation(std::string text) {
  violations_.push_back(std::move(text));
}

int FakeD3D::Count(std::string_view method) const {
  int n = 0;
  // Adds the bool from the comparison, counting every journal entry with this exact method name.
  for (const FakeCall& c : journal_) n += c.method == method;
  return n;
}

int FakeD3D::Count(std::string_view method, std::initializer_list<double> prefix) const {
  int n = 0;
  for (const FakeCall& c : journal_) {
    // Calls with fewer arguments than the prefix never match, so std::equal cannot read past the
    // end of args.
    if (c.method != method || c.args.size() < prefix.size()) continue;
    // Arguments compare as doubles from the start; Count("SetTexture", {0}) counts every
    // SetTexture on stage 0 whatever texture it bound.
    n += std::equal(prefix.begin(), prefix.end(), c.args.begin());
  }
  return n;
}

// Returns copies of the matching entries in call order, so later calls do not change what the test
// holds.
std::vector<FakeCall> FakeD3D::Calls(std::string_view method) const {
  std::vector<FakeCall> out;
  for (const FakeCall& c : journal_) {
    if (c.method == method) out.push_back(c);
  }
  return out;
}

std::string FakeD3D::JournalText() const {
  std::string out;
  for (const FakeCall& c : journal_) out += c.Text() + "\n";
  return out;
}

// Draw captures are cleared together with the journal so both describe the same stretch of calls.
void FakeD3D::ClearJournal() {
  journal_.clear();
  draws_.clear();
}

// Ids come from an increasing counter and are never reused; registering an address again replaces
// its entry under a new id.
uint32_t FakeD3D::Register(const void* object, bool defaultPool, bool counted) {
  uint32_t id = next_id_++;
  objects_[object] = Entry{id, defaultPool, counted};
  return id;
}

void FakeD3D::Unregister(const void* object) {
  objects_.erase(object);
  // Clears the hub's device pointer when the device itself goes away.
  if (object == device_) device_ = nullptr;
}

uint32_t FakeD3D::IdOf(const void* object) const {
  // Zero stands for "no live object" for a null pointer and for any address not registered, and
  // DeviceOf and Mine rely on that.
  if (!object) return 0;
  auto it = objects_.find(object);
  return it == objects_.end() ? 0 : it->second.id;
}

// Only entries registered as counted take part, which keeps texture levels and swap-chain surfaces
// out of leak counts.
int FakeD3D::LiveObjects() const {
  int n = 0;
  for (const auto& [p, e] : objects_) n += e.counted;
  return n;
}

// Reset's strict check relies on this count of counted default-pool resources still alive.
int FakeD3D::LiveDefaultPoolObjects() const {
  int n = 0;
  for (const auto& [p, e] : objects_) n += e.counted && e.default_pool;
  return n;
}

namespace {

// The FakeD3D currently installed by UseFake; the Sleep hook reads it on every call.
FakeD3D* g_active = nullptr;
// The Sleep hook that was in place before the first fake was activated, put back when the last one
// is deactivated.
SleepHook g_previous_sleep;

// ---------------------------------------------------------------------------------------
// Pixel memory of a surface or texture level.

struct Pixels {
  // Pixel memory for one surface or texture level; locked is a single flag, so only one lock at a
  // time is tracked, whatever rectangle it covers.
  D3DFORMAT format = D3DFMT_UNKNOWN;
  UINT width = 0;
  UINT height = 0;
  UINT pitch = 0;
  std::vector<uint8_t> bytes;
  bool locked = false;

  void Make(D3DFORMAT f, UINT w, UINT h) {
    format = f;
    width = w;
    height = h;
    // Pitch and total size come from the format helpers, so block formats get rows of 4x4 blocks
    // instead of pixel rows.
    pitch = RowPitch(f, w);
    // New memory is zeroed, so an unwritten surface reads as zero bytes.
    bytes.assign(LevelSize(f, w, h), 0);
  }
  // A rectangle is inside and, for block formats, on block edges.
  bool Valid(const RECT& r) const {
    // Empty or inverted rectangles are refused, as are negative origins; right and bottom are
    // exclusive.
    if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top) return false;
    if (static_cast<UINT>(r.right) > width || static_cast<UINT>(r.bottom) > height) return false;
    // Only left and top are required to be multiples of 4 for block formats; the right and bottom
    // edges are checked against the size alone.
    if (IsBlockCompressed(format) && ((r.left | r.top) & 3)) return false;
    return true;
  }
  uint8_t* At(LONG x, LONG y) {
    if (IsBlockCompressed(format)) {
      // Addresses the 4x4 block that holds the pixel, at 8 bytes per block for DXT1 and 16 for the
      // other block formats; with DXT1, x 9 and y 5 land at one pitch plus 16 bytes.
      return bytes.data() + (y / 4) * pitch + (x / 4) * (format == D3DFMT_DXT1 ? 8 : 16);
    }
    return bytes.data() + y * pitch + x * BytesPerPixel(format);
  }
  void Fill(const RECT& r, D3DCOLOR color) {
    UINT bpp = BytesPerPixel(format);
    // Formats of other sizes, including block formats, are left unchanged by Clear.
    if (bpp != 4 && bpp != 2) return;
    for (LONG y = r.top; y < r.bottom; ++y) {
      for (LONG x = r.left; x < r.right; ++x) {
        if (bpp == 4) {
          // Four-byte formats get the D3DCOLOR bytes as they are, whatever their channel order.
          std::memcpy(At(x, y), &color, 4);
        } else if (format == D3DFMT_R5G6B5) {
          // Keeps the top 5 bits of red, 6 of green and 5 of blue; 0x00FF8000 becomes 0xF800 |
          // 0x0400 = 0xFC00.
          uint16_t v = static_cast<uint16_t>(((color >> 8) & 0xF800) | ((color >> 5) & 0x07E0) |
                                             ((color >> 3) & 0x001F));
          // Other 16-bit formats fall through this chain and keep their bytes.
          std::memcpy(At(x, y), &v, 2);
        }
      }
    }
  }
};

// The full extent as a RECT, used when a caller passes no rectangle.
RECT Whole(const Pixels& p) {
  return RECT{0, 0, static_cast<LONG>(p.width), static_cast<LONG>(p.height)};
}

// Journal arguments are doubles, so object pointers are recorded as their registry ids, with 0 for
// null or unknown.
double Id(FakeD3D* fake, const void* p) {
  return fake->IdOf(p);
}

class FakeDevice;
class FakeTexture;

// Objects do not keep their device alive; once it is gone they answer none.
HRESULT DeviceOf(FakeD3D* fake, IDirect3DDevice8* device, IDirect3DDevice8** out) {
  // Once the device has been unregistered, its id lookup yields 0 and children answer with a null
  // device and D3DERR_INVALIDCALL.
  if (!out) return D3DERR_INVALIDCALL;
  *out = fake->IdOf(device) ? device : nullptr;
  if (!*out) return D3DERR_INVALIDCALL;
  // On success the caller owns one new reference to the device, as COM getters require.
  device->AddRef();
  return D3D_OK;
}

// Locks pixel memory for a surface or texture level; `staticDefault` marks memory a real
// device would refuse to lock (a default-pool texture without D3DUSAGE_DYNAMIC).
HRESULT LockPixels(FakeD3D* fake, size_t entry, Pixels& px, uint32_t id, bool staticDefault,
                   D3DLOCKED_RECT* out, const RECT* rect) {
  // Checks run in a fixed order: null output, a second lock, a static default-pool texture, then
  // the rectangle.
  if (!out) return fake->Finish(entry, D3DERR_INVALIDCALL);
  if (px.locked) {
    if (fake->strict) fake->Violation("LockRect of object " + std::to_string(id) + " twice");
    // A second lock fails in every mode; strict mode only adds the violation text.
    return fake->Finish(entry, D3DERR_INVALIDCALL);
  }
  // Outside strict mode a static default-pool texture can be locked like any other, so non-strict
  // tests can still fill it.
  if (staticDefault && fake->strict) {
    fake->Violation("LockRect of default-pool texture " + std::to_string(id) +
                    " without D3DUSAGE_DYNAMIC");
    return fake->Finish(entry, D3DERR_INVALIDCALL);
  }
  RECT r = rect ? *rect : Whole(px);
  if (!px.Valid(r)) return fake->Finish(entry, D3DERR_INVALIDCALL);
  // Pitch is always the full row pitch of the memory, while pBits starts at the rectangle's
  // top-left pixel or block.
  out->Pitch = static_cast<INT>(px.pitch);
  out->pBits = px.At(r.left, r.top);
  // The flag is set only after every check passes, so a failed lock leaves the memory unlocked.
  px.locked = true;
  return fake->Finish(entry, D3D_OK);
}

HRESULT UnlockPixels(FakeD3D* fake, size_t entry, Pixels& px, uint32_t id) {
  // Unlocking unlocked memory fails in every mode and records a violation only in strict mode.
  if (!px.locked) {
    if (fake->strict) fake->Violation("UnlockRect of unlocked object " + std::to_string(id));
    return fake->Finish(entry, D3DERR_INVALIDCALL);
  }
  px.locked = false;
  return fake->Finish(entry, D3D_OK);
}

// ---------------------------------------------------------------------------------------

class FakeDirect3D final : public IDirect3D8 {
 public:
  // Starts with one reference owned by the caller of CreateDirect3D; the counted flag is left to
  // its default.
  explicit FakeDirect3D(FakeD3D* fake) : fake_(fake) { fake_->Register(this, false); }
  ~FakeDirect3D() override { fake_->Unregister(this); }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG r = --refs_;
    // Deleting at zero runs the destructor, which unregisters the object from the hub.
    if (r == 0) delete this;
    return r;
  }
  FakeD3D* fake() const { return fake_; }

  // Records the call but takes no scripted result, since the return type carries no HRESULT.
  UINT GetAdapterCount() override {
    fake_->Record("GetAdapterCount", {});
    return static_cast<UINT>(fake_->adapters.size());
  }
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* id) override {
    size_t e = fake_->Record("GetAdapterIdentifier", {double(adapter), double(flags)});
    // A scripted failure wins over argument checks, so tests can fail even calls whose arguments
    // are bad.
    HRESULT hr = fake_->Scripted("GetAdapterIdentifier");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (adapter >= fake_->adapters.size() || !id) return fake_->Finish(e, D3DERR_INVALIDCALL);
    const FakeAdapter& a = fake_->adapters[adapter];
    // Each adapter also carries its own identifier_result, so one adapter can fail while others
    // succeed.
    if (FAILED(a.identifier_result)) return fake_->Finish(e, a.identifier_result);
    *id = a.identifier;
    return fake_->Finish(e, D3D_OK);
  }
  UINT GetAdapterModeCount(UINT adapter) override {
    fake_->Record("GetAdapterModeCount", {double(adapter)});
    // Out-of-range adapters report zero modes instead of an error.
    if (adapter >= fake_->adapters.size()) return 0;
    return static_cast<UINT>(fake_->adapters[adapter].modes.size());
  }
  // Indexes the adapter's modes vector directly, so mode numbers follow the order set in
  // StandardAdapter or by the test.
  HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override {
    size_t e = fake_->Record("EnumAdapterModes", {double(adapter), double(mode)});
    HRESULT hr = fake_->Scripted("EnumAdapterModes");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (adapter >= fake_->adapters.size() || !out ||
        mode >= fake_->adapters[adapter].modes.size()) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    *out = fake_->adapters[adapter].modes[mode];
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override {
    size_t e = fake_->Record("GetAdapterDisplayMode", {double(adapter)});
    HRESULT hr = fake_->Scripted("GetAdapterDisplayMode");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (adapter >= fake_->adapters.size() || !out) return fake_->Finish(e, D3DERR_INVALIDCALL);
    *out = fake_->desktop;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer,
                          BOOL windowed) override {
    size_t e = fake_->Record("CheckDeviceType", {double(adapter), double(type), double(display),
                                                 double(backBuffer), double(windowed)});
    HRESULT hr = fake_->Scripted("CheckDeviceType");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (adapter >= fake_->adapters.size()) return fake_->Finish(e, D3DERR_INVALIDCALL);
    // Only HAL devices on adapters flagged hal are accepted; the formats and windowed flag are
    // recorded but not examined.
    bool ok = fake_->adapters[adapter].hal && type == D3DDEVTYPE_HAL;
    return fake_->Finish(e, ok ? D3D_OK : D3DERR_NOTAVAILABLE);
  }
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE rtype, D3DFORMAT format) override {
    size_t e =
        fake_->Record("CheckDeviceFormat", {double(adapter), double(type), double(adapterFormat),
                                            double(usage), double(rtype), double(format)});
    HRESULT hr = fake_->Scripted("CheckDeviceFormat");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (adapter >= fake_->adapters.size()) return fake_->Finish(e, D3DERR_INVALIDCALL);
    // A format is available if the helpers know its size or it is block compressed; usage and
    // resource type do not matter.
    bool known = BytesPerPixel(format) > 0 || IsBlockCompressed(format);
    return fake_->Finish(e, known ? D3D_OK : D3DERR_NOTAVAILABLE);
  }
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
    size_t e = fake_->Record("GetDeviceCaps", {double(adapter), double(type)});
    HRESULT hr = fake_->Scripted("GetDeviceCaps");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (adapter >= fake_->adapters.size() || !caps) return fake_->Finish(e, D3DERR_INVALIDCALL);
    const FakeAdapter& a = fake_->adapters[adapter];
    // A per-adapter caps_result lets tests fail caps queries for one adapter alone.
    if (FAILED(a.caps_result)) return fake_->Finish(e, a.caps_result);
    *caps = a.caps;
    // The adapter's stored caps are copied, and AdapterOrdinal is overwritten with the queried
    // index.
    caps->AdapterOrdinal = adapter;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags,
                       D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** out) override;

 private:
  // The hub this factory records to and registers with; it must outlive every object created here.
  FakeD3D* fake_;
  ULONG refs_ = 1;
};

// ---------------------------------------------------------------------------------------

class FakeSurface final : public IDirect3DSurface8 {
 public:
  // A surface of its own (image, render target, depth, back buffer).
  FakeSurface(FakeD3D* fake, IDirect3DDevice8* device, D3DFORMAT format, UINT w, UINT h,
              D3DPOOL pool, DWORD usage, bool counted)
      : fake_(fake), device_(device), pool_(pool), usage_(usage), pixels_(&own_) {
    // A standalone surface owns its memory in own_, and pixels_ points there.
    own_.Make(format, w, h);
    // The counted flag lets swap-chain surfaces stay out of LiveObjects and Reset's default-pool
    // count while created render targets and depth surfaces are counted.
    id_ = fake_->Register(this, pool == D3DPOOL_DEFAULT, counted);
  }
  // A level of a texture: memory and reference count are the texture's.
  FakeSurface(FakeD3D* fake, IDirect3DDevice8* device, FakeTexture* owner, Pixels* pixels,
              D3DPOOL pool, DWORD usage)
      : fake_(fake), device_(device), owner_(owner), pool_(pool), usage_(usage), pixels_(pixels) {
    // Texture levels register only for an id; they neither count as live nor as default-pool,
    // since the texture itself is counted.
    id_ = fake_->Register(this, false, false);
  }
  ~FakeSurface() override {
    // Reads the shared pixel flag, so a level surface reports a lock left on its texture level.
    if (pixels_->locked && fake_->strict) {
      fake_->Violation("surface " + std::to_string(id_) + " released while locked");
    }
    fake_->Unregister(this);
  }

  // Defined after FakeTexture because a level surface passes its references on to the owning
  // texture.
  ULONG AddRef() override;
  ULONG Release() override;
  ULONG refs() const { return refs_; }

  HRESULT GetDevice(IDirect3DDevice8** out) override { return DeviceOf(fake_, device_, out); }
  HRESULT GetDesc(D3DSURFACE_DESC* d) override {
    size_t e = fake_->Record("GetDesc", {double(id_)});
    // A null output is rejected before any field is written.
    if (!d) return fake_->Finish(e, D3DERR_INVALIDCALL);
    d->Format = pixels_->format;
    d->Type = D3DRTYPE_SURFACE;
    d->Usage = usage_;
    d->Pool = pool_;
    // Size is the byte size of the stored memory, so it follows the block layout for compressed
    // formats.
    d->Size = static_cast<UINT>(pixels_->bytes.size());
    d->MultiSampleType = D3DMULTISAMPLE_NONE;
    d->Width = pixels_->width;
    d->Height = pixels_->height;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT LockRect(D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) override {
    // Records the surface id, whether a rectangle was given and the flags, not the rectangle
    // itself.
    size_t e = fake_->Record("LockRect", {double(id_), rect ? 1.0 : 0.0, double(flags)});
    HRESULT hr = fake_->Scripted("LockRect");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // Only texture levels are judged static; standalone default-pool render targets and depth
    // surfaces lock without this check.
    bool staticDefault = owner_ && pool_ == D3DPOOL_DEFAULT && !(usage_ & D3DUSAGE_DYNAMIC);
    return LockPixels(fake_, e, *pixels_, id_, staticDefault, out, rect);
  }
  HRESULT UnlockRect() override {
    size_t e = fake_->Record("UnlockRect", {double(id_)});
    return UnlockPixels(fake_, e, *pixels_, id_);
  }

  Pixels& pixels() { return *pixels_; }
  D3DPOOL pool() const { return pool_; }
  DWORD usage() const { return usage_; }
  uint32_t id() const { return id_; }

 private:
  // Non-owning pointers to the hub and device; the device pointer is checked through the registry
  // before it is handed out.
  FakeD3D* fake_;
  IDirect3DDevice8* device_;
  // Null for standalone surfaces; when set, reference counting and lock rules follow the texture.
  FakeTexture* owner_ = nullptr;
  D3DPOOL pool_;
  DWORD usage_;
  Pixels own_;
  // Points at own_ or at a level inside the owning texture, and every pixel access goes through
  // it.
  Pixels* pixels_;
  uint32_t id_ = 0;
  // Used only by standalone surfaces, since level surfaces forward AddRef and Release to the
  // owner.
  ULONG refs_ = 1;
};

class FakeTexture final : public IDirect3DTexture8 {
 public:
  FakeTexture(FakeD3D* fake, IDirect3DDevice8* device, UINT w, UINT h, UINT levels, DWORD usage,
              D3DFORMAT format, D3DPOOL pool)
      : fake_(fake), device_(device), usage_(usage), pool_(pool), levels_(levels) {
    // Each level halves width and height and stops at 1; 256x64 with 9 levels runs 256x64, 128x32,
    // 64x16, 32x8, 16x4, 8x2, 4x1, 2x1, 1x1.
    for (UINT i = 0; i < levels; ++i) {
      levels_[i].Make(format, w, h);
      w = w > 1 ? w / 2 : 1;
      h = h > 1 ? h / 2 : 1;
    }
    // Level surface objects are made lazily on the first GetSurfaceLevel, so slots start empty.
    surfaces_.resize(levels);
    // Registers as default-pool when created in D3DPOOL_DEFAULT, which is what Reset's strict
    // check counts; counted is left to its default.
    id_ = fake_->Register(this, pool == D3DPOOL_DEFAULT);
  }
  ~FakeTexture() override {
    // Level surfaces are destroyed first while levels_ still exists, because their destructors
    // read the level's locked flag.
    surfaces_.clear();
    for (size_t i = 0; i < levels_.size(); ++i) {
      if (levels_[i].locked && fake_->strict) {
        fake_->Violation("texture " + std::to_string(id_) + " released with level " +
                         std::to_string(i) + " locked");
      }
    }
    fake_->Unregister(this);
  }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
  }
  HRESULT GetDevice(IDirect3DDevice8** out) override { return DeviceOf(fake_, device_, out); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  // Reports the clamped level count chosen by CreateTexture, not the count the caller asked for.
  DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }

  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* d) override {
    size_t e = fake_->Record("GetLevelDesc", {double(id_), double(level)});
    // Level descriptions are not scripted; an out-of-range level or null output is the only
    // failure.
    if (level >= levels_.size() || !d) return fake_->Finish(e, D3DERR_INVALIDCALL);
    const Pixels& p = levels_[level];
    *d = D3DSURFACE_DESC{p.format,
                         D3DRTYPE_SURFACE,
                         usage_,
                         pool_,
                         static_cast<UINT>(p.bytes.size()),
                         D3DMULTISAMPLE_NONE,
                         p.width,
                         p.height};
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** out) override {
    size_t e = fake_->Record("GetSurfaceLevel", {double(id_), double(level)});
    HRESULT hr = fake_->Scripted("GetSurfaceLevel");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (level >= levels_.size() || !out) return fake_->Finish(e, D3DERR_INVALIDCALL);
    // The same surface object is returned for a level every time, so its id is stable across
    // calls.
    if (!surfaces_[level]) {
      surfaces_[level] =
          std::make_unique<FakeSurface>(fake_, device_, this, &levels_[level], pool_, usage_);
    }
    // The reference handed out is the texture's, because Release on a level surface releases the
    // texture.
    AddRef();
    *out = surfaces_[level].get();
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) override {
    size_t e =
        fake_->Record("LockRect", {double(id_), double(level), rect ? 1.0 : 0.0, double(flags)});
    HRESULT hr = fake_->Scripted("LockRect");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (level >= levels_.size()) return fake_->Finish(e, D3DERR_INVALIDCALL);
    // Default-pool textures without D3DUSAGE_DYNAMIC are refused in strict mode, whatever level is
    // locked.
    bool staticDefault = pool_ == D3DPOOL_DEFAULT && !(usage_ & D3DUSAGE_DYNAMIC);
    return LockPixels(fake_, e, levels_[level], id_, staticDefault, out, rect);
  }
  HRESULT UnlockRect(UINT level) override {
    size_t e = fake_->Record("UnlockRect", {double(id_), double(level)});
    // Out-of-range levels fail before any lock state is read.
    if (level >= levels_.size()) return fake_->Finish(e, D3DERR_INVALIDCALL);
    return UnlockPixels(fake_, e, levels_[level], id_);
  }
  HRESULT AddDirtyRect(const RECT* r) override {
    // A null rectangle is recorded as four -1 values; the call only records and has no effect on
    // memory.
    size_t e = fake_->Record("AddDirtyRect",
                             {double(id_), r ? double(r->left) : -1.0, r ? double(r->top) : -1.0,
                              r ? double(r->right) : -1.0, r ? double(r->bottom) : -1.0});
    return fake_->Finish(e, D3D_OK);
  }

  Pixels& level(UINT i) { return levels_[i]; }
  D3DPOOL pool() const { return pool_; }
  // Reports whether any level is still locked.
  bool AnyLocked() const {
    return std::any_of(levels_.begin(), levels_.end(), [](const Pixels& p) { return p.locked; });
  }

 private:
  FakeD3D* fake_;
  IDirect3DDevice8* device_;
  DWORD usage_;
  D3DPOOL pool_;
  std::vector<Pixels> levels_;
  std::vector<std::unique_ptr<FakeSurface>> surfaces_;
  uint32_t id_ = 0;
  ULONG refs_ = 1;
};

// Level surfaces share the texture's count, so the value returned is the texture's new count.
ULONG FakeSurface::AddRef() {
  return owner_ ? owner_->AddRef() : ++refs_;
}
ULONG FakeSurface::Release() {
  // The surface itself is never deleted here; the texture's destructor frees it through surfaces_.
  if (owner_) return owner_->Release();
  ULONG r = --refs_;
  if (r == 0) delete this;
  return r;
}

// Vertex and index buffers differ in their description only.
template <class Interface, class Desc>
class FakeBuffer final : public Interface {
 public:
  FakeBuffer(FakeD3D* fake, IDirect3DDevice8* device, UINT length, DWORD usage, DWORD fvf,
             D3DFORMAT format, D3DPOOL pool)
      : fake_(fake),
        device_(device),
        usage_(usage),
        fvf_(fvf),
        format_(format),
        pool_(pool),
        bytes_(length) {
    // Default-pool buffers count toward Reset's strict check; the counted flag is left to its
    // default.
    id_ = fake_->Register(this, pool == D3DPOOL_DEFAULT);
  }
  ~FakeBuffer() override {
    // locks_ counts nested locks, which only non-strict mode allows.
    if (locks_ && fake_->strict) {
      fake_->Violation("buffer " + std::to_string(id_) + " released while locked");
    }
    fake_->Unregister(this);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
  }
  HRESULT GetDevice(IDirect3DDevice8** out) override { return DeviceOf(fake_, device_, out); }
  D3DRESOURCETYPE GetType() override {
    // The description type picks the resource type at compile time, so one template serves both
    // buffer kinds.
    return std::is_same_v<Desc, D3DVERTEXBUFFER_DESC> ? D3DRTYPE_VERTEXBUFFER
                                                      : D3DRTYPE_INDEXBUFFER;
  }
  HRESULT Lock(UINT offset, UINT size, BYTE** out, DWORD flags) override {
    size_t e = fake_->Record("Lock", {double(id_), double(offset), double(size), double(flags)});
    HRESULT hr = fake_->Scripted("Lock");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (!out) return fake_->Finish(e, D3DERR_INVALIDCALL);
    // Size 0 means "to the end": a 100-byte buffer locked at offset 40 with size 0 gets 60 bytes;
    // the min keeps a large offset from wrapping.
    if (size == 0) size = static_cast<UINT>(bytes_.size()) - std::min<UINT>(offset, bytes_.size());
    // Written as size > length - offset so the sum cannot overflow; offset 120 into 100 bytes
    // fails here.
    if (offset > bytes_.size() || size > bytes_.size() - offset) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    // A second lock is refused only in strict mode; otherwise it nests and needs a matching
    // Unlock.
    if (locks_ && fake_->strict) {
      fake_->Violation("Lock of buffer " + std::to_string(id_) + " while locked");
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    ++locks_;
    *out = bytes_.data() + offset;
    return fake_->Finish(e, D3D_OK);
  }
  // Each Unlock undoes one Lock; an unmatched one fails in every mode.
  HRESULT Unlock() override {
    size_t e = fake_->Record("Unlock", {double(id_)});
    if (!locks_) {
      if (fake_->strict) fake_->Violation("Unlock of unlocked buffer " + std::to_string(id_));
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    --locks_;
    return fake_->Finish(e, D3D_OK);
  }
  // Not recorded and not scripted, so descriptions never appear in the journal.
  HRESULT GetDesc(Desc* d) override {
    if (!d) return D3DERR_INVALIDCALL;
    d->Format = format_;
    d->Type = GetType();
    d->Usage = usage_;
    d->Pool = pool_;
    d->Size = static_cast<UINT>(bytes_.size());
    // Only vertex buffer descriptions have an FVF field.
    if constexpr (std::is_same_v<Desc, D3DVERTEXBUFFER_DESC>) d->FVF = fvf_;
    return D3D_OK;
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // Draw calls read this to refuse drawing from a buffer that is still locked.
  bool locked() const { return locks_ > 0; }
  D3DFORMAT format() const { return format_; }
  uint32_t id() const { return id_; }

 private:
  FakeD3D* fake_;
  IDirect3DDevice8* device_;
  DWORD usage_;
  DWORD fvf_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  std::vector<uint8_t> bytes_;
  // Nesting depth of outstanding locks, not a flag.
  int locks_ = 0;
  uint32_t id_ = 0;
  ULONG refs_ = 1;
};

using FakeVertexBuffer = FakeBuffer<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>;
using FakeIndexBuffer = FakeBuffer<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>;

// ---------------------------------------------------------------------------------------

class FakeDevice final : public IDirect3DDevice8 {
 public:
  FakeDevice(FakeD3D* fake, FakeDirect3D* parent, UINT adapter, D3DDEVTYPE type, HWND focus,
             DWORD flags, const D3DPRESENT_PARAMETERS& pp)
      : fake_(fake), parent_(parent), pp_(pp) {
    // The device keeps its IDirect3D8 alive and releases it in its destructor.
    parent_->AddRef();
    creation_ = D3DDEVICE_CREATION_PARAMETERS{adapter, type, focus, flags};
    // Assumes a valid adapter index, which CreateDevice checks before constructing.
    caps_ = fake_->adapters[adapter].caps;
    caps_.AdapterOrdinal = adapter;
    id_ = fake_->Register(this, false);
    // Registers this as the hub's device; Unregister clears that pointer when the device is
    // destroyed.
    fake_->SetDevice(this);
    // creation_ and pp_ must be set before these two calls, since both read them.
    MakeSwapChain();
    ResetStates();
  }
  ~FakeDevice() override {
    // Drops the bound textures and buffers before unregistering, so no binding is left holding a
    // resource.
    DropBindings();
    fake_->Unregister(this);
    parent_->Release();
  }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG r = --refs_;
    if (r == 0) {
      // Bindings and swap-chain surfaces are released before deletion so their destructors still
      // find the device registered; the second DropBindings in the destructor then finds only
      // nulls.
      DropBindings();
      DropSwapChain();
      delete this;
    }
    return r;
  }

  HRESULT TestCooperativeLevel() override {
    size_t e = fake_->Record("TestCooperativeLevel", {});
    // Reports only what the script says, D3D_OK when nothing is scripted, and so is how tests
    // simulate a lost device.
    return fake_->Finish(e, fake_->Scripted("TestCooperativeLevel"));
  }
  // A constant 256 MiB that is neither recorded nor scripted.
  UINT GetAvailableTextureMem() override { return 256u << 20; }
  HRESULT GetDirect3D(IDirect3D8** out) override {
    if (!out) return D3DERR_INVALIDCALL;
    // Hands out a new reference to the parent object that created this device.
    parent_->AddRef();
    *out = parent_;
    return D3D_OK;
  }
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override {
    size_t e = fake_->Record("GetDeviceCaps", {});
    if (!caps) return fake_->Finish(e, D3DERR_INVALIDCALL);
    *caps = caps_;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override {
    size_t e = fake_->Record("GetDisplayMode", {});
    if (!mode) return fake_->Finish(e, D3DERR_INVALIDCALL);
    *mode = fake_->desktop;
    // Full-screen devices report the back-buffer mode, windowed ones the desktop.
    if (!pp_.Windowed) {
      *mode = D3DDISPLAYMODE{pp_.BackBufferWidth, pp_.BackBufferHeight,
                             pp_.FullScreen_RefreshRateInHz, pp_.BackBufferFormat};
    }
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* p) override {
    if (!p) return D3DERR_INVALIDCALL;
    *p = creation_;
    return D3D_OK;
  }

  HRESULT Reset(D3DPRESENT_PARAMETERS* pp) override {
    size_t e = fake_->Record("Reset", PresentArgs(pp));
    HRESULT hr = fake_->Scripted("Reset");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // A null parameter block fails after any scripted result, so scripted failures show even for
    // bad calls.
    if (!pp) return fake_->Finish(e, D3DERR_INVALIDCALL);
    if (fake_->strict) {
      bool bad = false;
      // Strict mode checks for both violations before failing, so a single Reset can report both.
      int live = fake_->LiveDefaultPoolObjects();
      if (live > 0) {
        fake_->Violation("Reset while " + std::to_string(live) + " default-pool objects live");
        bad = true;
      }
      // The device holds the back buffer once through back_buffer_ and once more while it is the
      // render target; right after creation refs is 2, and a GetBackBuffer not yet released makes
      // it 3, so Reset fails.
      ULONG own = 1 + (target_ == back_buffer_ ? 1 : 0);  // the device's own holds
      if (back_buffer_ && back_buffer_->refs() > own) {
        fake_->Violation("Reset while the back buffer is held");
        bad = true;
      }
      if (bad) return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    // On success the new parameters replace the old, every binding is dropped, the swap chain is
    // rebuilt at the new size and all states return to defaults.
    pp_ = *pp;
    DropBindings();
    DropSwapChain();
    MakeSwapChain();
    ResetStates();
    return fake_->Finish(e, D3D_OK);
  }

  HRESULT Present(const RECT* src, const RECT* dst, HWND window, const RGNDATA* dirty) override {
    size_t e = fake_->Record(
        "Present", {src ? 1.0 : 0.0, dst ? 1.0 : 0.0, window ? 1.0 : 0.0, dirty ? 1.0 : 0.0});
    HRESULT hr = fake_->Scripted("Present");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // The back buffer's pixels are copied into front_ as they are, even while it is locked; the
    // copy's lock flag is cleared.
    front_ = back_buffer_->pixels();
    front_.locked = false;
    return fake_->Finish(e, D3D_OK);
  }

  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** out) override {
    size_t e = fake_->Record("GetBackBuffer", {double(index), double(type)});
    HRESULT hr = fake_->Scripted("GetBackBuffer");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // Only back buffer 0 exists; the type is recorded but not checked.
    if (!out || index != 0) return fake_->Finish(e, D3DERR_INVALIDCALL);
    back_buffer_->AddRef();
    *out = back_buffer_;
    return fake_->Finish(e, D3D_OK);
  }

  HRESULT CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** out) override {
    size_t e = fake_->Record("CreateTexture", {double(w), double(h), double(levels), double(usage),
                                               double(format), double(pool)});
    HRESULT hr = fake_->Scripted("CreateTexture");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // Zero sizes and formats of unknown size are refused before any object is created.
    if (!out || w == 0 || h == 0) return fake_->Finish(e, D3DERR_INVALIDCALL);
    if (BytesPerPixel(format) == 0 && !IsBlockCompressed(format)) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    // Render-target textures must live in the default pool.
    if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    UINT full = FullMipCount(w, h);
    // Zero or too many levels give the full mip chain.
    if (levels == 0 || levels > full) levels = full;
    *out = new FakeTexture(fake_, this, w, h, levels, usage, format, pool);
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** out) override {
    size_t e = fake_->Record("CreateVertexBuffer",
                             {double(length), double(usage), double(fvf), double(pool)});
    HRESULT hr = fake_->Scripted("CreateVertexBuffer");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (!out || length == 0) return fake_->Finish(e, D3DERR_INVALIDCALL);
    *out = new FakeVertexBuffer(fake_, this, length, usage, fvf, D3DFMT_VERTEXDATA, pool);
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** out) override {
    size_t e = fake_->Record("CreateIndexBuffer",
                             {double(length), double(usage), double(format), double(pool)});
    HRESULT hr = fake_->Scripted("CreateIndexBuffer");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // Only 16- and 32-bit index formats are accepted.
    if (!out || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    *out = new FakeIndexBuffer(fake_, this, length, usage, 0, format, pool);
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT CreateRenderTarget(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                             BOOL lockable, IDirect3DSurface8** out) override {
    size_t e = fake_->Record("CreateRenderTarget",
                             {double(w), double(h), double(format), double(ms), double(lockable)});
    HRESULT hr = fake_->Scripted("CreateRenderTarget");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // Multisample type and lockable are recorded but do not change the surface.
    if (!out || w == 0 || h == 0 || BytesPerPixel(format) == 0) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    *out = new FakeSurface(fake_, this, format, w, h, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET, true);
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT CreateDepthStencilSurface(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                                    IDirect3DSurface8** out) override {
    size_t e = fake_->Record("CreateDepthStencilSurface",
                             {double(w), double(h), double(format), double(ms)});
    HRESULT hr = fake_->Scripted("CreateDepthStencilSurface");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // The depth format is not checked here, unlike the other creation calls.
    if (!out || w == 0 || h == 0) return fake_->Finish(e, D3DERR_INVALIDCALL);
    *out = new FakeSurface(fake_, this, format, w, h, D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL, true);
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT CreateImageSurface(UINT w, UINT h, D3DFORMAT format, IDirect3DSurface8** out) override {
    size_t e = fake_->Record("CreateImageSurface", {double(w), double(h), double(format)});
    HRESULT hr = fake_->Scripted("CreateImageSurface");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (!out || w == 0 || h == 0 || (BytesPerPixel(format) == 0 && !IsBlockCompressed(format))) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    *out = new FakeSurface(fake_, this, format, w, h, D3DPOOL_SYSTEMMEM, 0, true);
    return fake_->Finish(e, D3D_OK);
  }

  HRESULT CopyRects(IDirect3DSurface8* src, const RECT* rects, UINT count, IDirect3DSurface8* dst,
                    const POINT* points) override {
    size_t e = fake_->Record("CopyRects", {Id(fake_, src), double(count), Id(fake_, dst)});
    HRESULT hr = fake_->Scripted("CopyRects");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // Both surfaces must be fakes still registered with this hub, and copying a surface onto
    // itself is refused.
    auto* s = Mine(src);
    auto* d = Mine(dst);
    if (!s || !d || s == d) return fake_->Finish(e, D3DERR_INVALIDCALL);
    Pixels& sp = s->pixels();
    Pixels& dp = d->pixels();
    // Formats must match exactly, and formats with zero bytes per pixel are refused.
    if (sp.format != dp.format || BytesPerPixel(sp.format) == 0) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    RECT whole = Whole(sp);
    // A null rects array copies the whole source once to the destination's origin, and points is
    // then ignored.
    UINT n = rects ? count : 1;
    // Every rectangle is checked before any byte moves, so a failure leaves the destination
    // unchanged.
    for (UINT i = 0; i < n; ++i) {
      RECT r = rects ? rects[i] : whole;
      POINT p = points ? points[i] : POINT{r.left, r.top};
      if (!rects) p = POINT{0, 0};
      RECT to{p.x, p.y, p.x + (r.right - r.left), p.y + (r.bottom - r.top)};
      if (!sp.Valid(r) || !dp.Valid(to)) return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    for (UINT i = 0; i < n; ++i) {
      RECT r = rects ? rects[i] : whole;
      // With rects but no points, each rectangle lands at its own position; rect {10,10,30,20}
      // with point {0,0} copies 20x10 pixels into rows 0 to 9.
      POINT p = rects && points ? points[i] : (rects ? POINT{r.left, r.top} : POINT{0, 0});
      size_t row = static_cast<size_t>(r.right - r.left) * BytesPerPixel(sp.format);
      for (LONG y = r.top; y < r.bottom; ++y) {
        // Copies one row at a time, since the two surfaces may have different pitches.
        std::memcpy(dp.At(p.x, p.y + (y - r.top)), sp.At(r.left, y), row);
      }
    }
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT UpdateTexture(IDirect3DBaseTexture8* src, IDirect3DBaseTexture8* dst) override {
    size_t e = fake_->Record("UpdateTexture", {Id(fake_, src), Id(fake_, dst)});
    HRESULT hr = fake_->Scripted("UpdateTexture");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // dynamic_cast returns null for anything that is not a FakeTexture, which then fails the call.
    auto* s = dynamic_cast<FakeTexture*>(src);
    auto* d = dynamic_cast<FakeTexture*>(dst);
    // Only system-memory to default-pool updates are accepted.
    if (!s || !d || s->pool() != D3DPOOL_SYSTEMMEM || d->pool() != D3DPOOL_DEFAULT) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    // Only levels both textures have are compared and copied; any further destination levels keep
    // their bytes.
    UINT levels = std::min(s->GetLevelCount(), d->GetLevelCount());
    for (UINT i = 0; i < levels; ++i) {
      Pixels& sp = s->level(i);
      Pixels& dp = d->level(i);
      if (sp.format != dp.format || sp.width != dp.width || sp.height != dp.height) {
        return fake_->Finish(e, D3DERR_INVALIDCALL);
      }
    }
    // Whole levels are copied, dirty rectangles notwithstanding, and only after all compared
    // levels matched.
    for (UINT i = 0; i < levels; ++i) d->level(i).bytes = s->level(i).bytes;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetFrontBuffer(IDirect3DSurface8* dst) override {
    size_t e = fake_->Record("GetFrontBuffer", {Id(fake_, dst)});
    HRESULT hr = fake_->Scripted("GetFrontBuffer");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    auto* d = Mine(dst);
    if (!d) return fake_->Finish(e, D3DERR_INVALIDCALL);
    Pixels& dp = d->pixels();
    // The destination must be A8R8G8B8 and match the front buffer's size exactly.
    if (dp.format != D3DFMT_A8R8G8B8 || dp.width != front_.width || dp.height != front_.height) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    for (UINT y = 0; y < dp.height; ++y) {
      for (UINT x = 0; x < dp.width; ++x) {
        uint32_t v = 0;
        // Four-byte front pixels are copied and then forced opaque; any other front format comes
        // out as opaque black, 0xFF000000.
        if (BytesPerPixel(front_.format) == 4) std::memcpy(&v, front_.At(x, y), 4);
        v |= 0xFF000000u;
        std::memcpy(dp.At(x, y), &v, 4);
      }
    }
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) override {
    size_t e = fake_->Record("SetRenderTarget", {Id(fake_, target), Id(fake_, depth)});
    HRESULT hr = fake_->Scripted("SetRenderTarget");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // A null target keeps the current render target but still rebinds depth and resets the
    // viewport.
    FakeSurface* t = target ? Mine(target) : target_;
    // Only the back buffer or a surface created with D3DUSAGE_RENDERTARGET can be a target.
    if (!t || (t != back_buffer_ && !(t->usage() & D3DUSAGE_RENDERTARGET))) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    FakeSurface* z = depth ? Mine(depth) : nullptr;
    // A null depth unbinds depth, while an unknown depth surface fails the whole call.
    if (depth && !z) return fake_->Finish(e, D3DERR_INVALIDCALL);
    // Both slots change only after every check passes; Hold takes the new reference before
    // dropping the old.
    Hold(target_, t);
    Hold(depth_, z);
    // Setting a target resets the viewport to cover that surface.
    viewport_ = D3DVIEWPORT8{0, 0, t->pixels().width, t->pixels().height, 0.0f, 1.0f};
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetRenderTarget(IDirect3DSurface8** out) override {
    size_t e = fake_->Record("GetRenderTarget", {});
    if (!out) return fake_->Finish(e, D3DERR_INVALIDCALL);
    // The device always has a target after construction, and the getter adds a reference for the
    // caller.
    target_->AddRef();
    *out = target_;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** out) override {
    size_t e = fake_->Record("GetDepthStencilSurface", {});
    if (!out) return fake_->Finish(e, D3DERR_INVALIDCALL);
    *out = nullptr;
    if (!depth_) return fake_->Finish(e, D3DERR_NOTFOUND);
    depth_->AddRef();
    *out = depth_;
    return fake_->Finish(e, D3D_OK);
  }

  HRESULT BeginScene() override {
    size_t e = fake_->Record("BeginScene", {});
    HRESULT hr = fake_->Scripted("BeginScene");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // Nested scenes fail in every mode, not only in strict mode.
    if (in_scene_) return fake_->Finish(e, D3DERR_INVALIDCALL);
    in_scene_ = true;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT EndScene() override {
    size_t e = fake_->Record("EndScene", {});
    HRESULT hr = fake_->Scripted("EndScene");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // An EndScene without BeginScene fails in every mode.
    if (!in_scene_) return fake_->Finish(e, D3DERR_INVALIDCALL);
    in_scene_ = false;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override {
    size_t e = fake_->Record(
        "Clear", {double(count), double(flags), double(color), double(z), double(stencil)});
    HRESULT hr = fake_->Scripted("Clear");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // Clearing depth or stencil needs a bound depth surface; their values are not stored anywhere.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth_) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    if (flags & D3DCLEAR_TARGET) {
      Pixels& px = target_->pixels();
      RECT vp{static_cast<LONG>(viewport_.X), static_cast<LONG>(viewport_.Y),
              static_cast<LONG>(viewport_.X + viewport_.Width),
              static_cast<LONG>(viewport_.Y + viewport_.Height)};
      // With no rects, the whole viewport is filled; given rects are clipped to it, so viewport
      // 640x480 and rect (-10,5)-(100,500) fill (0,5)-(100,480).
      UINT n = rects ? count : 1;
      for (UINT i = 0; i < n; ++i) {
        RECT r = vp;
        if (rects) {
          r.left = std::max(vp.left, rects[i].x1);
          r.top = std::max(vp.top, rects[i].y1);
          r.right = std::min(vp.right, rects[i].x2);
          r.bottom = std::min(vp.bottom, rects[i].y2);
        }
        // Rectangles that clip to nothing are skipped rather than passed to Fill.
        if (r.right > r.left && r.bottom > r.top) px.Fill(r, color);
      }
    }
    return fake_->Finish(e, D3D_OK);
  }

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m) override {
    // Only the state is recorded; the matrix itself is kept for GetTransform.
    size_t e = fake_->Record("SetTransform", {double(state)});
    if (!m) return fake_->Finish(e, D3DERR_INVALIDCALL);
    transforms_[state] = *m;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* m) override {
    if (!m) return D3DERR_INVALIDCALL;
    auto it = transforms_.find(state);
    *m = it == transforms_.end() ? IdentityMatrix() : it->second;
    return D3D_OK;
  }
  HRESULT SetViewport(const D3DVIEWPORT8* v) override {
    size_t e = fake_->Record(
        "SetViewport", v ? std::vector<double>{double(v->X), double(v->Y), double(v->Width),
                                               double(v->Height), double(v->MinZ), double(v->MaxZ)}
                         : std::vector<double>{});
    HRESULT hr = fake_->Scripted("SetViewport");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (!v) return fake_->Finish(e, D3DERR_INVALIDCALL);
    const Pixels& px = target_->pixels();
    // Sums are taken in 64 bits so a huge X or Width cannot wrap; X 600 with Width 100 on a
    // 640-wide target gives 700 and fails.
    if (uint64_t(v->X) + v->Width > px.width || uint64_t(v->Y) + v->Height > px.height) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    viewport_ = *v;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetViewport(D3DVIEWPORT8* v) override {
    if (!v) return D3DERR_INVALIDCALL;
    *v = viewport_;
    return D3D_OK;
  }
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
    size_t e = fake_->Record("SetRenderState", {double(state), double(value)});
    HRESULT hr = fake_->Scripted("SetRenderState");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // States beyond the array are refused before the write.
    if (state >= D3DRS_STATE_COUNT) return fake_->Finish(e, D3DERR_INVALIDCALL);
    rs_[state] = value;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override {
    if (!value || state >= D3DRS_STATE_COUNT) return D3DERR_INVALIDCALL;
    *value = rs_[state];
    return D3D_OK;
  }
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** out) override {
    if (!out || stage >= D3DTSS_STAGE_COUNT) return D3DERR_INVALIDCALL;
    *out = textures_[stage];
    if (*out) (*out)->AddRef();
    return D3D_OK;
  }
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* tex) override {
    size_t e = fake_->Record("SetTexture", {double(stage), Id(fake_, tex)});
    HRESULT hr = fake_->Scripted("SetTexture");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (stage >= D3DTSS_STAGE_COUNT) return fake_->Finish(e, D3DERR_INVALIDCALL);
    // The new texture is referenced before the old one is released, so setting the same texture
    // again cannot free it.
    if (tex) tex->AddRef();
    if (textures_[stage]) textures_[stage]->Release();
    textures_[stage] = tex;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* v) override {
    if (!v || stage >= D3DTSS_STAGE_COUNT || type >= D3DTSS_STATE_COUNT) {
      return D3DERR_INVALIDCALL;
    }
    *v = tss_[stage][type];
    return D3D_OK;
  }
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD v) override {
    size_t e = fake_->Record("SetTextureStageState", {double(stage), double(type), double(v)});
    HRESULT hr = fake_->Scripted("SetTextureStageState");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (stage >= D3DTSS_STAGE_COUNT || type >= D3DTSS_STATE_COUNT) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    tss_[stage][type] = v;
    return fake_->Finish(e, D3D_OK);
  }

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override {
    size_t e = fake_->Record("DrawPrimitive", {double(type), double(start), double(count)});
    HRESULT hr = fake_->Scripted("DrawPrimitive");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // Outside strict mode drawing outside a scene is allowed; the same holds for locked buffers
    // below.
    if (!CheckScene("DrawPrimitive")) return fake_->Finish(e, D3DERR_INVALIDCALL);
    // Stream sources can only be this fake's vertex buffers, which is what makes this cast hold.
    auto* vb = static_cast<FakeVertexBuffer*>(stream_);
    UINT n = VertexCountOf(type, count);
    if (!vb || stride_ == 0 || n == 0) return fake_->Finish(e, D3DERR_INVALIDCALL);
    if (!CheckUnlocked(vb->locked(), vb->id())) return fake_->Finish(e, D3DERR_INVALIDCALL);
    // Out-of-range reads fail in every mode; start 10, 6 vertices at stride 32 need 512 bytes.
    if ((uint64_t(start) + n) * stride_ > vb->bytes().size()) {
      if (fake_->strict) fake_->Violation("DrawPrimitive reads beyond its vertex buffer");
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    FakeDraw d = NewDraw("DrawPrimitive", type, count, stride_);
    // The draw keeps a copy of the bytes it used, so later writes to the buffer do not change
    // captured draws.
    d.vertices.assign(vb->bytes().begin() + size_t(start) * stride_,
                      vb->bytes().begin() + size_t(start + n) * stride_);
    fake_->AddDraw(std::move(d));
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                               UINT startIndex, UINT count) override {
    size_t e = fake_->Record(
        "DrawIndexedPrimitive",
        {double(type), double(minIndex), double(numVertices), double(startIndex), double(count)});
    HRESULT hr = fake_->Scripted("DrawIndexedPrimitive");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (!CheckScene("DrawIndexedPrimitive")) return fake_->Finish(e, D3DERR_INVALIDCALL);
    auto* vb = static_cast<FakeVertexBuffer*>(stream_);
    auto* ib = static_cast<FakeIndexBuffer*>(indices_);
    UINT n = VertexCountOf(type, count);
    if (!vb || !ib || stride_ == 0 || n == 0) return fake_->Finish(e, D3DERR_INVALIDCALL);
    if (!CheckUnlocked(vb->locked(), vb->id()) || !CheckUnlocked(ib->locked(), ib->id())) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    // Index size follows the bound buffer's format: 4 bytes for INDEX32, otherwise 2.
    UINT isize = ib->format() == D3DFMT_INDEX32 ? 4 : 2;
    if ((uint64_t(startIndex) + n) * isize > ib->bytes().size()) {
      if (fake_->strict) fake_->Violation("DrawIndexedPrimitive reads beyond its index buffer");
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    std::vector<uint32_t> idx =
        ReadIndices(ib->bytes().data() + size_t(startIndex) * isize, n, isize);
    // Whole vertices available in the stream at the current stride.
    uint64_t available = vb->bytes().size() / stride_;
    // The last vertex past the range, counted from the base set with SetIndices: base 100,
    // minIndex 4 and 10 vertices give 114.
    uint64_t end = uint64_t(base_vertex_) + minIndex + numVertices;
    if (!CheckIndices("DrawIndexedPrimitive", idx, minIndex, numVertices) || end > available) {
      if (end > available && fake_->strict) {
        fake_->Violation("DrawIndexedPrimitive reads beyond its vertex buffer");
      }
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    FakeDraw d = NewDraw("DrawIndexedPrimitive", type, count, stride_);
    // Vertices are captured from the base vertex on, so the stored indices stay relative to the
    // start of the copy; the example above copies 14 vertices.
    d.vertices.assign(vb->bytes().begin() + size_t(base_vertex_) * stride_,
                      vb->bytes().begin() + size_t(end) * stride_);
    d.indices = std::move(idx);
    fake_->AddDraw(std::move(d));
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data,
                          UINT stride) override {
    size_t e = fake_->Record("DrawPrimitiveUP", {double(type), double(count), double(stride)});
    HRESULT hr = fake_->Scripted("DrawPrimitiveUP");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (!CheckScene("DrawPrimitiveUP")) return fake_->Finish(e, D3DERR_INVALIDCALL);
    UINT n = VertexCountOf(type, count);
    if (!data || stride == 0 || n == 0) return fake_->Finish(e, D3DERR_INVALIDCALL);
    FakeDraw d = NewDraw("DrawPrimitiveUP", type, count, stride);
    auto* p = static_cast<const uint8_t*>(data);
    // Reads n vertices from the caller's memory, which must hold that many at the given stride.
    d.vertices.assign(p, p + size_t(n) * stride);
    fake_->AddDraw(std::move(d));
    // After a user-pointer draw the stream and index bindings are cleared, so the next buffer draw
    // needs new SetStreamSource and SetIndices calls.
    UnbindStreams();
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT count,
                                 const void* indexData, D3DFORMAT indexFormat, const void* data,
                                 UINT stride) override {
    size_t e = fake_->Record("DrawIndexedPrimitiveUP",
                             {double(type), double(minIndex), double(numVertices), double(count),
                              double(indexFormat), double(stride)});
    HRESULT hr = fake_->Scripted("DrawIndexedPrimitiveUP");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (!CheckScene("DrawIndexedPrimitiveUP")) return fake_->Finish(e, D3DERR_INVALIDCALL);
    UINT n = VertexCountOf(type, count);
    if (!indexData || !data || stride == 0 || n == 0 ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    std::vector<uint32_t> idx = ReadIndices(static_cast<const uint8_t*>(indexData), n,
                                            indexFormat == D3DFMT_INDEX32 ? 4 : 2);
    // Each index must fall within minIndex to minIndex plus numVertices, exclusive.
    if (!CheckIndices("DrawIndexedPrimitiveUP", idx, minIndex, numVertices)) {
      return fake_->Finish(e, D3DERR_INVALIDCALL);
    }
    FakeDraw d = NewDraw("DrawIndexedPrimitiveUP", type, count, stride);
    auto* p = static_cast<const uint8_t*>(data);
    // Copies from vertex 0 up to the end of the range, so indices are relative to the caller's
    // pointer.
    d.vertices.assign(p, p + size_t(minIndex + numVertices) * stride);
    d.indices = std::move(idx);
    fake_->AddDraw(std::move(d));
    UnbindStreams();
    return fake_->Finish(e, D3D_OK);
  }

  HRESULT SetVertexShader(DWORD handle) override {
    size_t e = fake_->Record("SetVertexShader", {double(handle)});
    HRESULT hr = fake_->Scripted("SetVertexShader");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // The handle is stored as the FVF that later draws record.
    fvf_ = handle;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetVertexShader(DWORD* handle) override {
    if (!handle) return D3DERR_INVALIDCALL;
    *handle = fvf_;
    return D3D_OK;
  }
  HRESULT SetStreamSource(UINT n, IDirect3DVertexBuffer8* vb, UINT stride) override {
    size_t e = fake_->Record("SetStreamSource", {double(n), Id(fake_, vb), double(stride)});
    HRESULT hr = fake_->Scripted("SetStreamSource");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    // Only stream 0 is supported.
    if (n != 0) return fake_->Finish(e, D3DERR_INVALIDCALL);
    if (vb) vb->AddRef();
    if (stream_) stream_->Release();
    stream_ = vb;
    stride_ = stride;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetStreamSource(UINT n, IDirect3DVertexBuffer8** out, UINT* stride) override {
    if (!out || !stride || n != 0) return D3DERR_INVALIDCALL;
    *out = stream_;
    if (stream_) stream_->AddRef();
    *stride = stride_;
    return D3D_OK;
  }
  HRESULT SetIndices(IDirect3DIndexBuffer8* ib, UINT base) override {
    size_t e = fake_->Record("SetIndices", {Id(fake_, ib), double(base)});
    HRESULT hr = fake_->Scripted("SetIndices");
    if (FAILED(hr)) return fake_->Finish(e, hr);
    if (ib) ib->AddRef();
    if (indices_) indices_->Release();
    indices_ = ib;
    // The base vertex is added to indices when draws read vertices.
    base_vertex_ = base;
    return fake_->Finish(e, D3D_OK);
  }
  HRESULT GetIndices(IDirect3DIndexBuffer8** out, UINT* base) override {
    if (!out || !base) return D3DERR_INVALIDCALL;
    *out = indices_;
    if (indices_) indices_->AddRef();
    *base = base_vertex_;
    return D3D_OK;
  }

 private:
  // Surfaces from another implementation fail the cast, and fakes already unregistered have id 0,
  // so both yield null.
  FakeSurface* Mine(IDirect3DSurface8* s) const {
    auto* f = dynamic_cast<FakeSurface*>(s);
    return f && fake_->IdOf(f) ? f : nullptr;
  }

  // The present parameters recorded by Reset: back-buffer width, height, format and windowed flag.
  static std::vector<double> PresentArgs(const D3DPRESENT_PARAMETERS* pp) {
    if (!pp) return {};
    return {double(pp->BackBufferWidth), double(pp->BackBufferHeight), double(pp->BackBufferFormat),
            double(pp->Windowed)};
  }

  void MakeSwapChain() {
    // Zero width, height or format fall back to 640x480 X8R8G8B8.
    UINT w = pp_.BackBufferWidth ? pp_.BackBufferWidth : 640;
    UINT h = pp_.BackBufferHeight ? pp_.BackBufferHeight : 480;
    D3DFORMAT f = pp_.BackBufferFormat ? pp_.BackBufferFormat : D3DFMT_X8R8G8B8;
    back_buffer_ =
        new FakeSurface(fake_, this, f, w, h, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET, false);
    if (pp_.EnableAutoDepthStencil) {
      auto_depth_ = new FakeSurface(fake_, this, pp_.AutoDepthStencilFormat, w, h, D3DPOOL_DEFAULT,
                                    D3DUSAGE_DEPTHSTENCIL, false);
    }
    // The front buffer starts zeroed at the back buffer's size until the first Present.
    front_.Make(f, w, h);
    // After this the back buffer holds two references, the creation one and the target binding,
    // which Reset's strict check expects.
    Hold(target_, back_buffer_);
    Hold(depth_, auto_depth_);
    viewport_ = D3DVIEWPORT8{0, 0, w, h, 0.0f, 1.0f};
  }
  void DropSwapChain() {
    // Bindings are released before the surfaces' creation references, and the members are nulled
    // before either surface is released.
    Hold(target_, nullptr);
    Hold(depth_, nullptr);
    FakeSurface* bb = back_buffer_;
    FakeSurface* z = auto_depth_;
    back_buffer_ = nullptr;
    auto_depth_ = nullptr;
    if (bb) bb->Release();
    if (z) z->Release();
  }
  // Takes the new reference before dropping the old one, so holding the surface already in the
  // slot leaves it alive.
  void Hold(FakeSurface*& slot, FakeSurface* s) {
    if (s) s->AddRef();
    if (slot) slot->Release();
    slot = s;
  }
  void DropBindings() {
    // Releases every bound texture and empties its stage.
    for (auto*& t : textures_) {
      if (t) t->Release();
      t = nullptr;
    }
    UnbindStreams();
  }
  // Zero stride and base are restored along with the null bindings.
  void UnbindStreams() {
    if (stream_) stream_->Release();
    if (indices_) indices_->Release();
    stream_ = nullptr;
    indices_ = nullptr;
    stride_ = 0;
    base_vertex_ = 0;
  }
  void ResetStates() {
    // Defaults depend on whether an automatic depth buffer exists and on software vertex
    // processing in the creation flags.
    DefaultRenderStates(rs_, pp_.EnableAutoDepthStencil != 0,
                        (creation_.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0);
    DefaultStageStates(tss_);
    transforms_.clear();
    // Scene state and transforms also clear, so a Reset inside a scene leaves the device outside
    // it.
    fvf_ = 0;
    in_scene_ = false;
  }

  bool CheckScene(const char* method) {
    // Outside strict mode every draw passes this check.
    if (in_scene_ || !fake_->strict) return true;
    fake_->Violation(std::string(method) + " outside BeginScene/EndScene");
    return false;
  }
  bool CheckUnlocked(bool locked, uint32_t id) {
    // Outside strict mode drawing from a locked buffer is allowed.
    if (!locked || !fake_->strict) return true;
    fake_->Violation("draw from locked buffer " + std::to_string(id));
    return false;
  }
  bool CheckIndices(const char* method, const std::vector<uint32_t>& idx, UINT minIndex,
                    UINT numVertices) {
    for (uint32_t i : idx) {
      // Compared in 64 bits so minIndex plus numVertices cannot wrap.
      if (i < minIndex || uint64_t(i) >= uint64_t(minIndex) + numVertices) {
        if (fake_->strict) {
          fake_->Violation(std::string(method) + " index " + std::to_string(i) +
                           " beyond vertices " + std::to_string(minIndex) + ".." +
                           std::to_string(uint64_t(minIndex) + numVertices));
          return false;
        }
        // Outside strict mode the first out-of-range index ends the scan and the draw proceeds.
        return true;
      }
    }
    return true;
  }
  // 16-bit indices are widened to 32 bits so every draw stores them the same way.
  static std::vector<uint32_t> ReadIndices(const uint8_t* p, UINT n, UINT size) {
    std::vector<uint32_t> out(n);
    for (UINT i = 0; i < n; ++i) {
      if (size == 4) {
        std::memcpy(&out[i], p + i * 4, 4);
      } else {
        uint16_t v;
        std::memcpy(&v, p + i * 2, 2);
        out[i] = v;
      }
    }
    return out;
  }
  // Captures the state a draw was made with: FVF, stride, the texture id on every stage (0 when
  // empty) and the render target's id.
  FakeDraw NewDraw(const char* method, D3DPRIMITIVETYPE type, UINT count, UINT stride) const {
    FakeDraw d;
    d.method = method;
    d.type = type;
    d.primitive_count = count;
    d.fvf = fvf_;
    d.stride = stride;
    for (DWORD s = 0; s < D3DTSS_STAGE_COUNT; ++s) d.textures[s] = fake_->IdOf(textures_[s]);
    d.render_target = fake_->IdOf(target_);
    return d;
  }

  FakeD3D* fake_;
  FakeDirect3D* parent_;
  // The present parameters in force, replaced by every successful Reset.
  D3DPRESENT_PARAMETERS pp_;
  D3DDEVICE_CREATION_PARAMETERS creation_{};
  D3DCAPS8 caps_{};
  uint32_t id_ = 0;
  ULONG refs_ = 1;

  // The device's own back buffer; MakeSwapChain creates it with one reference that DropSwapChain
  // releases.
  FakeSurface* back_buffer_ = nullptr;
  FakeSurface* auto_depth_ = nullptr;
  // Current render target and depth surface; each holds its own reference through Hold.
  FakeSurface* target_ = nullptr;
  FakeSurface* depth_ = nullptr;
  // Copy of the back buffer made by the last Present, read by GetFrontBuffer.
  Pixels front_;
  bool in_scene_ = false;

  DWORD rs_[D3DRS_STATE_COUNT] = {};
  DWORD tss_[D3DTSS_STAGE_COUNT][D3DTSS_STATE_COUNT] = {};
  // Only transforms that were set are stored; the rest read as identity.
  std::map<D3DTRANSFORMSTATETYPE, D3DMATRIX> transforms_;
  D3DVIEWPORT8 viewport_{};
  // Bound resources each hold one reference, dropped by DropBindings or UnbindStreams.
  IDirect3DBaseTexture8* textures_[D3DTSS_STAGE_COUNT] = {};
  IDirect3DVertexBuffer8* stream_ = nullptr;
  UINT stride_ = 0;
  IDirect3DIndexBuffer8* indices_ = nullptr;
  UINT base_vertex_ = 0;
  DWORD fvf_ = 0;
};

HRESULT FakeDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags,
                                   D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** out) {
  std::vector<double> args{double(adapter), double(type), double(flags)};
  if (pp) {
    // Present parameters are recorded only when given, so a null block records three arguments
    // instead of seven.
    args.insert(args.end(), {double(pp->BackBufferWidth), double(pp->BackBufferHeight),
                             double(pp->BackBufferFormat), double(pp->Windowed)});
  }
  size_t e = fake_->Record("CreateDevice", std::move(args));
  // The output is nulled before the scripted result so every failure path leaves it null.
  if (out) *out = nullptr;
  HRESULT hr = fake_->Scripted("CreateDevice");
  if (FAILED(hr)) return fake_->Finish(e, hr);
  // The device type is not checked here; CheckDeviceType is where HAL is required.
  if (!pp || !out || adapter >= fake_->adapters.size()) {
    return fake_->Finish(e, D3DERR_INVALIDCALL);
  }
  *out = new FakeDevice(fake_, this, adapter, type, focus, flags, *pp);
  return fake_->Finish(e, D3D_OK);
}

}  // namespace

IDirect3D8* FakeD3D::CreateDirect3D(UINT sdkVersion) {
  // Recorded even when creation then fails, so tests see every attempt.
  Note("Direct3DCreate8", {double(sdkVersion)});
  // Creation fails when the test sets create_fails or the caller passes a different SDK version.
  if (create_fails || sdkVersion != D3D_SDK_VERSION) return nullptr;
  return new FakeDirect3D(this);
}

void UseFake(FakeD3D* fake) {
  // The hook is installed only on the first activation and restored only on the last deactivation;
  // switching straight between fakes keeps it.
  if (fake && !g_active) {
    g_previous_sleep = SetSleepHook([](uint32_t ms) {
      // Each Sleep is recorded into whichever fake is active at the time, with its milliseconds.
      if (g_active) g_active->Note("Sleep", {double(ms)});
    });
  } else if (!fake && g_active) {
    SetSleepHook(g_previous_sleep);
    g_previous_sleep = nullptr;
  }
  g_active = fake;
  // Passes the fake, or null on deactivation, to SetDirect3DSource.
  SetDirect3DSource(fake);
}

FakeD3D* ActiveFake() {
  return g_active;
}

}  // namespace platform::d3d8
