// Start-up, device creation and window modes, frames, device loss and screenshots of the
// Direct3D 8 device. Drawing and the factories are in dx8_render.cpp.
#include "graphics/dx8_graphics.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/log.h"
#include "graphics/avi_image.h"
#include "graphics/display_host.h"
#include "graphics/dx8_image.h"
#include "graphics/dx8_image_cache.h"
#include "graphics/dx_error_text.h"
#include "graphics/image_cache.h"
#include "core/screen_metrics.h"
#include "platform/d3dx8/d3dx8.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/display.h"
#include "platform/win32/message_box.h"
#include "platform/win32/window.h"

namespace {

constexpr const char* kHyphens = "------------------------------------------";
constexpr uint32_t kNoBest = 0xFFFF;

// Set by the mode listing when a 32-bit mode qualifies.
bool g_seen32BitMode = false;

const char* FormatName(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      return "D3DFMT_A8R8G8B8";
    case D3DFMT_X8R8G8B8:
      return "D3DFMT_X8R8G8B8";
    case D3DFMT_R5G6B5:
      return "D3DFMT_R5G6B5";
    case D3DFMT_X1R5G5B5:
      return "D3DFMT_X1R5G5B5";
    case D3DFMT_A1R5G5B5:
      return "D3DFMT_A1R5G5B5";
    default:
      return "D3DFMT_UNKNOWN";
  }
}

uint32_t BitsOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 32;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      return 16;
    default:
      return 0;
  }
}

bool IsWide(uint32_t w, uint32_t h) {
  return h > 0 && static_cast<double>(w) / static_cast<double>(h) > 1.5;
}

}  // namespace

const char* const Dx8Graphics::kRenderTargetBlacklist[8] = {
    "82810", "82815", "82830", "82845G", "82852", "82855", "82865G", "Quadro FX 540"};

// ---------------------------------------------------------------------------------------
// The object and its global instance.

Dx8Graphics::Dx8Graphics() {
  for (int32_t& v : renderStateCache_) v = -1;
  for (auto& stage : stageStateCache_) {
    for (uint32_t& v : stage) v = 12;
  }
  // The pool is made here, but start-up drops it again when the adapter's description matches the
  // render-target blacklist. Device creation then skips reserving its two 1024 x 1024 entries.
  pool_ = std::make_unique<DX8CachePool>();
}

Dx8Graphics::~Dx8Graphics() {
  // Normally the application has dropped the pool and shut the device down already. What
  // the device made goes before the device, and the device before the Direct3D object.
  if (std::unique_ptr<ImageCachePool> pool = std::move(pool_)) pool->DeleteAll();
  // The AVI images and the buffer pools are emptied while the device still exists. Their resources
  // came from it, so they must go before it.
  aviList_.clear();
  DeleteBufferPools();
  device_.reset();
  d3d_.reset();
}

void CreateGraphics() {
  // A second call leaves the existing instance and its surface file types as they are, so the
  // instance is made only once.
  if (Graphics::Instance()) return;
  Graphics::SetInstance(new Dx8Graphics());
  RegisterSurfaceFileTypes();
}

void DestroyGraphics() {
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  delete graphics;
  // The instance is cleared after the delete, so a later CreateGraphics builds a fresh one.
  Graphics::SetInstance(nullptr);
}

void Dx8Graphics::RegisterSurfaceTypes() {
  RegisterSurfaceFileTypes();
}

bool Dx8Graphics::SetBackBufferSize(uint32_t width, uint32_t height) {
  return Graphics::SetBackBufferSize(width, height);
}

// ---------------------------------------------------------------------------------------
// The display host's state.

uint32_t Dx8Graphics::GameWidth() const {
  // A display host, when there is one, owns the game size. Without one, the object's own size is
  // used, and a size of 0 falls back to 1024 (and 768 for the height).
  if (DisplayHost* h = Host()) return h->GetWidth();
  return width_ ? width_ : 1024;
}

uint32_t Dx8Graphics::GameHeight() const {
  if (DisplayHost* h = Host()) return h->GetHeight();
  return height_ ? height_ : 768;
}

uint32_t Dx8Graphics::DesktopWidth() const {
  if (DisplayHost* h = Host()) return h->desktopWidth;
  return static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN));
}

uint32_t Dx8Graphics::DesktopHeight() const {
  if (DisplayHost* h = Host()) return h->desktopHeight;
  return static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN));
}

uint32_t Dx8Graphics::DesktopBits() const {
  if (DisplayHost* h = Host()) return h->desktopBits;
  DEVMODEA mode;
  // If the current desktop mode cannot be read, 32 bits is assumed.
  return EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) ? mode.dmBitsPerPel : 32;
}

bool Dx8Graphics::DesktopWide() const {
  if (DisplayHost* h = Host()) return h->desktopWide;
  // Without a host, the desktop counts as wide only when its ratio is above 1.5 and it is at least
  // 801 pixels across. For example, 1280 x 720 is wide, but 1280 x 1024 is not.
  return IsWide(DesktopWidth(), DesktopHeight()) && DesktopWidth() >= 801;
}

bool Dx8Graphics::GameAreaWide() const {
  if (DisplayHost* h = Host()) return h->gameAreaWide;
  return IsWide(GameWidth(), GameHeight());
}

bool Dx8Graphics::WindowHasFocus() const {
  if (DisplayHost* h = Host()) return h->windowHasFocus;
  return true;
}

bool Dx8Graphics::ApplicationIdle() const {
  if (DisplayHost* h = Host()) return h->applicationIdle;
  return false;
}

bool Dx8Graphics::ExclusiveFullscreenAllowed() const {
  if (DisplayHost* h = Host()) return h->exclusiveFullscreenAllowed;
  // Without a host, the flag lives in the object itself. The setter below writes to the same place
  // the getter reads from.
  return exclusiveFallback_;
}

void Dx8Graphics::SetExclusiveFullscreenAllowed(bool on) {
  if (DisplayHost* h = Host()) {
    h->exclusiveFullscreenAllowed = on;
  } else {
    exclusiveFallback_ = on;
  }
}

bool Dx8Graphics::ChangeDesktopResolution(uint32_t w, uint32_t h, uint32_t bits) {
  if (DisplayHost* handler = Host()) return handler->ChangeDesktopResolution(w, h, bits);
  // When the screen already has the asked width and height, nothing is changed and the call
  // succeeds, even if the bit depth differs.
  if (static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)) == w &&
      static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN)) == h) {
    return true;
  }
  DEVMODEA mode;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmPelsWidth = w;
  mode.dmPelsHeight = h;
  mode.dmBitsPerPel = bits;
  // With CDS_FULLSCREEN the change is temporary, and RestoreDesktopResolution undoes it by passing
  // a null mode.
  return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

bool Dx8Graphics::RestoreDesktopResolution() {
  if (DisplayHost* handler = Host()) return handler->RestoreDesktopResolution();
  return ChangeDisplaySettingsA(nullptr, 0) == DISP_CHANGE_SUCCESSFUL;
}

// ---------------------------------------------------------------------------------------
// Start-up.

std::string YesNoString(uint32_t value) {
  return value ? "Yes" : "No";
}

std::string OsVersionName(uint32_t major, uint32_t minor, uint32_t suiteMask) {
  // The mapping goes by the major and minor numbers only. Any pair not listed gives "Unknown OS".
  if (major == 3) return "Windows NT 3.51";
  if (major == 4 && minor == 0) return "Windows 95";
  if (major == 4 && minor == 10) return "Windows 98";
  if (major == 4 && minor == 90) return "Windows Me";
  if (major == 5 && minor == 0) return "Windows 2000";
  if (major == 5 && minor == 1) {
    // The suite mask is compared for equality, so a mask with any further bits set falls through
    // to plain "Windows XP".
    if (suiteMask == 0x0002) return "Windows .NET Enterprise Server";
    if (suiteMask == 0x0200) return "Windows XP Home Edition";
    return "Windows XP";
  }
  if (major == 6 && minor == 0) return "Windows Vista";
  if (major == 6 && minor == 1) return "Windows 7";
  return "Unknown OS";
}

uint32_t MegabytesForLog(uint32_t bytes) {
  // The byte count is rounded up to a whole multiple of 16 MB for the log. For example, 500 MB is
  // 524288000 bytes; adding 16777215 gives 541065215, which shifts to 515, and masking gives 512.
  return ((bytes + 16777215u) >> 20) & 0xFF0u;
}

bool Dx8Graphics::Init() {
  VLOG(MSG_INIT, "Initializing D3D8");
  // Direct3DCreate8 returns null when the runtime is missing or the wrong version, so a null
  // result ends start-up.
  d3d_.reset(Direct3DCreate8(D3D_SDK_VERSION));
  if (!d3d_) {
    VLOG(MSG_FATAL, "Unable to co-initialise D3D.. ");
    VLOG(MSG_FATAL, "Unable to start DX8.. .is it installed ?");
    return false;
  }
  VLOG(MSG_INIT, "D3D8 COM Object created");
  // Enumeration picks the adapter, fills the caps and the mode list, and builds the two info
  // strings that CreateDevice and the window code rely on.
  EnumerateAdapters();
  VLOG(MSG_INIT, "D3D8 Initialized successfully");
  return true;
}

void Dx8Graphics::EnumerateAdapters() {
  const UINT count = d3d_->GetAdapterCount();
  VLOG(MSG_INIT, "System has " << count << " devices");
  // The adapter picked is the first one whose HAL accepts a windowed X8R8G8B8 display. If none
  // does, adapterOrdinal_ keeps the value it had before.
  int32_t chosen = -1;
  for (UINT i = 0; i < count; ++i) {
    D3DADAPTER_IDENTIFIER8 id{};
    d3d_->GetAdapterIdentifier(i, 0, &id);
    // The identifier strings are cut at their last byte so that logging them never runs past the
    // array.
    id.Description[MAX_DEVICE_IDENTIFIER_STRING - 1] = 0;
    id.Driver[MAX_DEVICE_IDENTIFIER_STRING - 1] = 0;
    VLOG(MSG_INIT, " Adapter : " << static_cast<int32_t>(i));
    VLOG(MSG_INIT, " - Device Name\t\t: " << static_cast<int32_t>(id.DeviceId));
    VLOG(MSG_INIT, " - Description\t\t: " << id.Description);
    VLOG(MSG_INIT, " - Driver\t\t\t: " << id.Driver);
    VLOG(MSG_INIT, " - Driver Version\t: [" << static_cast<int32_t>(id.DriverVersion.HighPart)
                                            << "," << static_cast<int32_t>(id.DriverVersion.LowPart)
                                            << "]");
    VLOG(MSG_INIT, " - Vendor Info\t\t: [" << static_cast<int32_t>(id.VendorId) << ", "
                                           << static_cast<int32_t>(id.DeviceId));
    if (SUCCEEDED(
            d3d_->CheckDeviceType(i, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, TRUE))) {
      if (chosen < 0) chosen = static_cast<int32_t>(i);
      VLOG(MSG_INIT, " - Device supports HAL");
    }
    for (const char* name : kRenderTargetBlacklist) {
      // The blacklist is matched as substrings of every adapter's description, not only the one
      // picked. A single hit turns render targets off for the whole run.
      if (std::strstr(id.Description, name)) renderTargetsUnsupported_ = true;
    }
  }
  if (renderTargetsUnsupported_) {
    VLOG(MSG_INIT,
         " - Device does not correctly support rendertargets. Disabing Rendertarget support");
  }
  if (chosen >= 0) adapterOrdinal_ = static_cast<uint32_t>(chosen);

  HRESULT hr = d3d_->GetDeviceCaps(adapterOrdinal_, D3DDEVTYPE_HAL, &caps_);
  if (FAILED(hr)) {
    VLOG(MSG_ERROR, "Unable to retrieve graphics card capabilities");
    VLOG(MSG_ERROR, "DX Error: " << DxErrorText(hr));
    // Deliberate: the second adapter is tried blindly, and when it answers, start-up ends
    // here without a card class or a mode list.
    adapterOrdinal_ = 1;
    hr = d3d_->GetDeviceCaps(adapterOrdinal_, D3DDEVTYPE_HAL, &caps_);
    if (FAILED(hr)) {
      VLOG(MSG_ERROR, "Can't find a valid adaptor!");
      VLOG(MSG_ERROR, "DX Error: " << DxErrorText(hr));
      MessageBoxA(nullptr, "There was an error creating the 3D window. Now exiting.",
                  "Unable to create Game Window!", MB_OK);
      // A start-up that cannot go on is a failure for whoever started the program.
      ExitProcess(1);
    }
    return;
  }

  const char* className = "DX8";
  // The card class goes by capabilities: 0 when there is no hardware transform and lighting, 1
  // when there is hardware T&L but pixel shaders are below 1.1, and 2 otherwise.
  if (!(caps_.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)) {
    graphicsCardClass_ = 0;
    className = "DX6";
  } else if (caps_.PixelShaderVersion < D3DPS_VERSION(1, 1)) {
    graphicsCardClass_ = 1;
    className = "DX7";
  } else {
    graphicsCardClass_ = 2;
  }

  Log& log = Log::Instance();
  // Log decoration is off while the system report and the mode list are written, and it is turned
  // back on after the modes are listed.
  log.decorate = false;
  LogSystemInformation(className);

  // The flag is cleared before listing, so only modes seen in this pass can make the back buffer
  // 32-bit.
  g_seen32BitMode = false;
  displayModes_.clear();
  for (D3DFORMAT format :
       {D3DFMT_A1R5G5B5, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
    EnumerateDisplayModes(format, 640, 480, 60);
  }
  DEVMODEA desktop;
  const bool desktop16 =
      EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop) && desktop.dmBitsPerPel == 16;
  // A 16-bit back buffer is chosen when no 32-bit mode of at least 640 x 480 at 60 Hz was found,
  // or when the desktop itself runs at 16 bits.
  color16_ = !g_seen32BitMode || desktop16;
  log.decorate = true;

  squareTexturesOnly_ =
      (caps_.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) || caps_.MaxTextureAspectRatio == 1;
  VLOG(MSG_COMMENT, "GfxInfo : " << graphicsInfo_);
  VLOG(MSG_COMMENT, "SysInfo : " << systemInfo_);
  // The pool is dropped once render targets are known to be unsupported. CreateDevice then finds
  // no pool and reserves nothing.
  if (renderTargetsUnsupported_ && pool_) {
    pool_->DeleteAll();
    pool_.reset();
  }
}

void Dx8Graphics::LogSystemInformation(const char* className) {
  const D3DCAPS8& c = caps_;
  VLOG(MSG_INIT, kHyphens);
  VLOG(MSG_INIT, "SYSTEM INFORMATION");
  VLOG(MSG_INIT, kHyphens);
  VLOG(MSG_INIT, "Device info");
  VLOG(MSG_INIT,
       " - supports HW T&L : " << YesNoString(c.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT));
  VLOG(MSG_INIT,
       " - supports HW Rasterizing : " << YesNoString(c.DevCaps & D3DDEVCAPS_HWRASTERIZATION));
  VLOG(MSG_INIT, " - consider graphics card " << className << " class.");
  VLOG(MSG_INIT, "Texture info");
  VLOG(MSG_INIT,
       " - Max texture size : [" << c.MaxTextureWidth << "x" << c.MaxTextureHeight << "]");
  VLOG(MSG_INIT, " - Max texture aspect: " << c.MaxTextureAspectRatio);
  VLOG(MSG_INIT, " - supports Alpha : " << YesNoString(c.TextureCaps & D3DPTEXTURECAPS_ALPHA));
  VLOG(MSG_INIT, " - supports Cubemaps : " << YesNoString(c.TextureCaps & D3DPTEXTURECAPS_CUBEMAP));
  VLOG(MSG_INIT, " - supports Cubemaps only Pow2 : "
                     << YesNoString(c.TextureCaps & D3DPTEXTURECAPS_CUBEMAP_POW2));
  VLOG(MSG_INIT, " - supports Mipmaps : " << YesNoString(c.TextureCaps & D3DPTEXTURECAPS_MIPMAP));
  VLOG(MSG_INIT, " - supports Conditional non-Pow2 : "
                     << YesNoString(c.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL));
  VLOG(MSG_INIT,
       " - supports Pow2 textures ONLY : " << YesNoString(c.TextureCaps & D3DPTEXTURECAPS_POW2));
  VLOG(MSG_INIT, " - supports only square textures : "
                     << YesNoString(c.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY));
  VLOG(MSG_INIT, "Texture Adress info");
  VLOG(MSG_INIT,
       " - supports Clamping : " << YesNoString(c.TextureAddressCaps & D3DPTADDRESSCAPS_CLAMP));
  VLOG(MSG_INIT,
       " - supports Wrapping : " << YesNoString(c.TextureAddressCaps & D3DPTADDRESSCAPS_WRAP));
  VLOG(MSG_INIT, "Vertex & Pixel Shaders");
  if (c.VertexShaderVersion >= D3DVS_VERSION(1, 1)) {
    VLOG(MSG_INIT, " - Vertex Shader 1.1 supported");
  } else {
    VLOG(MSG_INIT, " - No Vertex Shader supported");
  }
  if (c.VertexShaderVersion >= D3DVS_VERSION(2, 0))
    VLOG(MSG_INIT, " - Vertex Shader 2.0 supported");
  if (c.VertexShaderVersion >= D3DVS_VERSION(3, 0))
    VLOG(MSG_INIT, " - Vertex Shader 3.0 supported");
  if (c.PixelShaderVersion >= D3DPS_VERSION(1, 1)) {
    VLOG(MSG_INIT, " - Pixel Shader 1.1 supported");
  } else {
    VLOG(MSG_INIT, " - No Pixel Shaders supported");
  }
  if (c.PixelShaderVersion >= D3DPS_VERSION(1, 2)) VLOG(MSG_INIT, " - Pixel Shader 1.2 supported");
  if (c.PixelShaderVersion >= D3DPS_VERSION(1, 3)) VLOG(MSG_INIT, " - Pixel Shader 1.3 supported");
  if (c.PixelShaderVersion >= D3DPS_VERSION(1, 4)) VLOG(MSG_INIT, " - Pixel Shader 1.4 supported");
  if (c.PixelShaderVersion >= D3DPS_VERSION(2, 0)) VLOG(MSG_INIT, " - Pixel Shader 2.0 supported");
  if (c.PixelShaderVersion >= D3DPS_VERSION(3, 0)) VLOG(MSG_INIT, " - Pixel Shader 3.0 supported");
  VLOG(MSG_INIT, "Device info");
  VLOG(MSG_INIT,
       " - supports managed resources : " << YesNoString(c.Caps2 & D3DCAPS2_CANMANAGERESOURCE));
  VLOG(MSG_INIT,
       " - supports dynamic textures : " << YesNoString(c.Caps2 & D3DCAPS2_DYNAMICTEXTURES));

  D3DADAPTER_IDENTIFIER8 id{};
  // graphicsInfo_ is set only when the identifier can be read; otherwise it keeps its earlier
  // value.
  if (SUCCEEDED(d3d_->GetAdapterIdentifier(adapterOrdinal_, 0, &id))) {
    id.Description[MAX_DEVICE_IDENTIFIER_STRING - 1] = 0;
    id.Driver[MAX_DEVICE_IDENTIFIER_STRING - 1] = 0;
    // The driver version is logged as the low part followed by the high part, in both the log line
    // and graphicsInfo_.
    const int32_t low = static_cast<int32_t>(id.DriverVersion.LowPart);
    const int32_t high = static_cast<int32_t>(id.DriverVersion.HighPart);
    VLOG(MSG_INIT, "Adapter info");
    VLOG(MSG_INIT, " - Device\t\t: " << id.Description);
    VLOG(MSG_INIT, " - Driver\t\t: " << id.Driver << " [ " << low << ", " << high << " ]");
    VLOG(MSG_INIT, " - Vendor ID\t: " << static_cast<int32_t>(id.VendorId));
    VLOG(MSG_INIT, " - Device ID\t: " << static_cast<int32_t>(id.DeviceId));
    char text[1200];
    std::snprintf(text, sizeof(text), "[%s : ] driver [%s Version %i.%i]", id.Description,
                  id.Driver, low, high);
    graphicsInfo_ = text;
  }

  SYSTEM_INFO si;
  ::GetSystemInfo(&si);
  OSVERSIONINFOEXA version{};
  version.dwOSVersionInfoSize = sizeof(version);
  // The size field must be set before the call for the extended structure to be filled. The
  // service-pack string is then cut at its last byte before use.
  GetVersionExA(&version);
  version.szCSDVersion[sizeof(version.szCSDVersion) - 1] = 0;
  MEMORYSTATUS memory;
  GlobalMemoryStatus(&memory);
  const std::string osName =
      OsVersionName(version.dwMajorVersion, version.dwMinorVersion, version.wSuiteMask);
  VLOG(MSG_INIT, "System Info");
  VLOG(MSG_INIT, " - CPU Count  : " << si.dwNumberOfProcessors);
  VLOG(MSG_INIT, " - CPU Type   : " << si.dwProcessorType);
  VLOG(MSG_INIT, " - OS Version : " << osName);
  VLOG(MSG_INIT,
       " - Network Enabled : " << YesNoString(static_cast<uint32_t>(GetSystemMetrics(SM_NETWORK))));
  VLOG(MSG_INIT, " - Total Physical RAM\t\t: " << MegabytesForLog(memory.dwTotalPhys) << " MB");
  VLOG(MSG_INIT, " - Free Physical RAM\t\t: " << MegabytesForLog(memory.dwAvailPhys) << " MB");
  VLOG(MSG_INIT, " - Total Pagefile\t\t\t: " << MegabytesForLog(memory.dwTotalPageFile) << " MB");
  VLOG(MSG_INIT, " - Available Pagefile\t\t: " << MegabytesForLog(memory.dwAvailPageFile) << " MB");
  VLOG(MSG_INIT, " - Total Virtual RAM\t\t: " << MegabytesForLog(memory.dwTotalVirtual) << " MB");
  VLOG(MSG_INIT, " - Available Virtual RAM\t: " << MegabytesForLog(memory.dwAvailVirtual) << " MB");
  VLOG(MSG_INIT, "Viable Display Modes");

  int64_t frequency = 0;
  // The performance-counter frequency, divided by 1024, goes into the "@ ...Mhz" field of the
  // system string.
  QueryPerformanceFrequency(&frequency);
  char text[512];
  std::snprintf(text, sizeof(text), "[%s : %s][Total:%i Free:%i Virtual:%i][CPU:%i x %i @ %iMhz ]",
                osName.c_str(), version.szCSDVersion,
                static_cast<int>(MegabytesForLog(memory.dwTotalPhys)),
                static_cast<int>(MegabytesForLog(memory.dwAvailPhys)),
                static_cast<int>(MegabytesForLog(memory.dwAvailVirtual)),
                static_cast<int>(si.dwProcessorType), static_cast<int>(si.dwNumberOfProcessors),
                static_cast<int>(frequency / 1024));
  systemInfo_ = text;
}

void Dx8Graphics::EnumerateDisplayModes(D3DFORMAT format, uint32_t minWidth, uint32_t minHeight,
                                        uint32_t minRefresh) {
  const uint32_t gameW = GameWidth();
  const uint32_t gameH = GameHeight();
  // A mode can count as native only when the desktop and the game area agree on being wide.
  const bool sameWideness = DesktopWide() == GameAreaWide();
  const UINT count = d3d_->GetAdapterModeCount(adapterOrdinal_);
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE mode{};
    if (FAILED(d3d_->EnumAdapterModes(adapterOrdinal_, i, &mode))) continue;
    // A display that does not report its refresh rate (virtual displays) runs at 60 Hz.
    const uint32_t refresh = mode.RefreshRate ? mode.RefreshRate : 60;
    if (mode.Format != format || mode.Height < minHeight || mode.Width < minWidth ||
        refresh < minRefresh) {
      continue;
    }
    // BitsOf gives 0 for any other format, so such a mode never marks a 32-bit mode and never
    // raises nativeBits_.
    const uint32_t bits = BitsOf(format);
    VLOG(MSG_INIT, " - [" << mode.Width << " x " << mode.Height << " x " << bits << "] @ "
                          << mode.RefreshRate << "(" << FormatName(format) << ")");
    if (bits == 32) g_seen32BitMode = true;
    // A native mode is one whose size exactly equals the game size. nativeBits_ keeps the highest
    // depth among those modes across all formats, so a later 16-bit match cannot lower it from 32.
    if (sameWideness && mode.Width == gameW && mode.Height == gameH) {
      nativeWidth_ = mode.Width;
      nativeHeight_ = mode.Height;
      if (bits > nativeBits_) nativeBits_ = bits;
    }
    displayModes_.push_back(mode);
  }
}

// ---------------------------------------------------------------------------------------
// Device creation and window modes.

void Dx8Graphics::FillPresentParams(uint32_t width, uint32_t height, bool fullScreen) {
  D3DDISPLAYMODE current{};
  // If the default adapter's mode cannot be read, the present parameters are left as they were,
  // and windowed_ is not updated either.
  if (FAILED(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &current))) return;
  presentParams_ = D3DPRESENT_PARAMETERS{};
  windowed_ = !fullScreen;
  // The back-buffer format follows the 16-bit choice made at start-up. Nothing else in this file
  // selects the format.
  const D3DFORMAT format = color16_ ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  D3DPRESENT_PARAMETERS& pp = presentParams_;
  pp.BackBufferWidth = width;
  pp.BackBufferHeight = height;
  pp.BackBufferFormat = format;
  pp.BackBufferCount = 1;
  pp.MultiSampleType = D3DMULTISAMPLE_NONE;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = window_;
  // No depth-stencil buffer is requested. This is why Clear only ever clears the target.
  pp.EnableAutoDepthStencil = FALSE;
  pp.AutoDepthStencilFormat = D3DFMT_UNKNOWN;
  pp.Flags = 0;
  // A fullscreen request gets an exclusive device only when the desktop is not wide or exclusive
  // mode is allowed. Otherwise the device stays windowed, and SetupWindowMode covers the screen
  // with a borderless popup.
  if (fullScreen && (!DesktopWide() || ExclusiveFullscreenAllowed())) {
    pp.Windowed = FALSE;
    pp.FullScreen_RefreshRateInHz = 60;
    pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    const HRESULT hr = d3d_->CheckDeviceFormat(adapterOrdinal_, D3DDEVTYPE_HAL, format,
                                               D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, format);
    // A failed format check is only logged. Device creation goes ahead with these parameters
    // anyway.
    if (FAILED(hr)) {
      VLOG(MSG_FATAL, "Error testing device format for fullscreen!");
      VLOG(MSG_FATAL, "DX Error: " << DxErrorText(hr));
    }
  } else {
    pp.Windowed = TRUE;
    pp.FullScreen_RefreshRateInHz = 0;
    pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  }
}

bool Dx8Graphics::CreateDevice(uint32_t width, uint32_t height, bool fullScreen, uint32_t) {
  VLOG(MSG_COMMENT, "Starting window initialization for DX8");
  windowed_ = !fullScreen;
  FillPresentParams(width, height, fullScreen);
  // Any earlier device is released before a new one is made, so a failed creation leaves device_
  // empty.
  device_.reset();
  VLOG(MSG_COMMENT, "Creating device");
  HRESULT hr = D3D_OK;
  auto logFailure = [&hr]() {
    VLOG(MSG_FATAL, "Unable to create 3D Device");
    VLOG(MSG_FATAL, "Are you trying to create an unsupported mode ?");
    VLOG(MSG_FATAL, "DX Error: " << DxErrorText(hr));
  };
  // Hardware vertex processing is tried first, then mixed. Only when both fail, or the card lacks
  // hardware T&L, does the software path run.
  if (caps_.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
    VLOG(MSG_COMMENT, "Trying to initialize full HWTL card");
    hr = d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                            &presentParams_, device_.put());
    if (SUCCEEDED(hr)) {
      VLOG(MSG_INIT, "Initialized D3D HWTL!");
    } else {
      VLOG(MSG_COMMENT, "Trying to initialize mixed-mode HWTL card");
      hr = d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_MIXED_VERTEXPROCESSING,
                              &presentParams_, device_.put());
      if (SUCCEEDED(hr)) {
        VLOG(MSG_INIT, "Initialized D3D HWTL!");
      } else {
        device_.reset();
        logFailure();
      }
    }
  }
  // Deliberate: the hardware tries above always ask for adapter 0; only this software
  // fallback uses the adapter chosen at start-up.
  if (!device_) {
    VLOG(MSG_COMMENT, "Trying to initialize software T&L card");
    hr = d3d_->CreateDevice(adapterOrdinal_, D3DDEVTYPE_HAL, window_,
                            D3DCREATE_SOFTWARE_VERTEXPROCESSING, &presentParams_, device_.put());
    if (FAILED(hr) || !device_) {
      device_.reset();
      logFailure();
      return false;
    }
    VLOG(MSG_INIT, "Initialized D3D Software T&L!");
    // This flag is set only on the software path and is never cleared here.
    softwareVertexProcessing_ = true;
  }
  VLOG(MSG_INIT, "Init successful with size " << width << " x " << height
                                              << (fullScreen ? " fullscreen!" : " windowed!"));
  // The new device is reset once with the same parameters; the result of this call is not checked.
  device_->Reset(&presentParams_);

  UpdateBackBufferSize(width, height);
  SetupWindowMode(width, height, fullScreen, true);
  ShowWindow(window_, SW_SHOW);
  // The base class is told the game size rather than the device size, so a back buffer that
  // differs from the game area does not change the game's coordinates.
  Graphics::SetBackBufferSize(GameWidth(), GameHeight());

  // The device is fresh, so any pending reset and the sizes from a previous device are replaced.
  // BeginFrame resets to deviceWidth_ x deviceHeight_ later on.
  resetPending_ = false;
  deviceWidth_ = width;
  deviceHeight_ = height;

  VLOG(MSG_INIT, "Initialized image loading code!");
  RegisterSurfaceFileTypes();
  // The 100 ms pause gives the display time to switch mode before the first scene is begun.
  if (fullScreen) Sleep(100);

  bool begun = BeginFrame();
  if (!begun) {
    FillPresentParams(width, height, fullScreen);
    bool reset = false;
    // If the first BeginScene fails, up to 11 resets are tried, 100 ms apart, stopping at the
    // first one that succeeds. If all fail, creation fails even though the device exists.
    for (int attempt = 0; attempt < 11 && !reset; ++attempt) {
      Sleep(100);
      VLOG(MSG_INIT, "First BeginScene failed, try Resetting...");
      reset = SUCCEEDED(device_->Reset(&presentParams_));
    }
    if (!reset) {
      VLOG(MSG_FATAL, "Failed to init after resetting device!");
      return false;
    }
    begun = BeginFrame();
  }
  if (begun) {
    // The first scene only clears the target to black and ends. It is not presented here.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0);
    device_->EndScene();
  }
  // The pool exists only when render targets are supported, as start-up drops it otherwise.
  if (pool_) pool_->Reserve(2, 1024, 1024, 32);
  return true;
}

void Dx8Graphics::UpdateBackBufferSize(uint32_t, uint32_t) {
  // The back-buffer size handed to the base class is always the game size; the two arguments are
  // not used.
  Graphics::SetBackBufferSize(GameWidth(), GameHeight());
}

void Dx8Graphics::SetupWindowMode(uint32_t width, uint32_t height, bool fullScreen, bool activate) {
  // A window without focus that is not being activated is moved and styled with SWP_NOACTIVATE and
  // is not shown, so it does not take focus.
  const bool quiet = !activate && !WindowHasFocus();
  if (fullScreen) {
    VLOG(MSG_COMMENT, "Setting up fullscreen parameters");
    uint32_t tw = 0, th = 0;
    // The fullscreen size is chosen in order of preference: a native game-sized mode first, then a
    // widescreen mode for a wide desktop without exclusive mode, then a 4:3 mode for a wide game
    // on a narrow desktop, and finally the requested size.
    if (nativeWidth_ > 0 && nativeHeight_ > 0 && nativeBits_ > 0) {
      tw = nativeWidth_;
      th = nativeHeight_;
      if (DesktopWide()) {
        // On a wide desktop, exclusive mode is allowed only when the native mode matches the
        // desktop size exactly, so no mode change is needed.
        SetExclusiveFullscreenAllowed(DesktopWidth() == tw && DesktopHeight() == th);
      }
      VLOG(MSG_COMMENT, "Detected and using native fullscreen " << tw << " x " << th << " res");
    } else if (DesktopWide() && !ExclusiveFullscreenAllowed()) {
      FindWidescreenMode(&tw, &th, false);
    } else if (!DesktopWide() && GameAreaWide()) {
      Find4By3Mode(&tw, &th, false);
    } else {
      tw = width;
      th = height;
      VLOG(MSG_COMMENT, "No special-case fullscreen logic; using requested "
                            << width << " x " << height << " res directly");
    }
    int32_t fw, fh;
    // A zero target or a failed mode change falls back to the current screen size, so the popup
    // still covers the screen.
    if (tw > 0 && th > 0 && ChangeDesktopResolution(tw, th, DesktopBits())) {
      fw = static_cast<int32_t>(tw);
      fh = static_cast<int32_t>(th);
    } else {
      fw = GetSystemMetrics(SM_CXSCREEN);
      fh = GetSystemMetrics(SM_CYSCREEN);
      VLOG(MSG_WARNING, "Failed to set up fullscreen parameters... revert to current screen res "
                            << fw << " x " << fh << " !!!");
    }
    // The saved window position is cleared so that the next switch to windowed mode centres the
    // window again.
    windowX_ = -1;
    windowY_ = -1;
    SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(WS_POPUP));
    SetWindowLongA(window_, GWL_EXSTYLE, static_cast<LONG>(WS_EX_APPWINDOW));
    SetWindowPos(window_, HWND_TOP, 0, 0, fw, fh, SWP_FRAMECHANGED | (quiet ? SWP_NOACTIVATE : 0));
  } else {
    VLOG(MSG_COMMENT, "Setting up windowed parameters");
    // The desktop mode is restored only when it may have been changed, which is the case for a
    // wide desktop without exclusive mode.
    if (DesktopWide() && !ExclusiveFullscreenAllowed()) {
      VLOG(MSG_COMMENT, "Resolution was changed. Restoring...");
      RestoreDesktopResolution();
    }
    // The outer size adds both side frames and borders and, for the height, the caption. For
    // example, a 1024 x 768 client with 3-pixel frames, 1-pixel borders and an 18-pixel caption
    // gives 1032 x 794.
    const int32_t ww = static_cast<int32_t>(width) +
                       2 * (GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CXBORDER));
    const int32_t wh = static_cast<int32_t>(height) + GetSystemMetrics(SM_CYCAPTION) +
                       2 * (GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYBORDER));
    DEVMODEA desktop;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop)) {
      VLOG(MSG_WARNING, "Unable to read the desktop mode; centring on the saved desktop");
      desktop.dmPelsWidth = DesktopWidth();
      desktop.dmPelsHeight = DesktopHeight();
    }
    // A previous value of 0 is no failure: only the error code tells.
    SetLastError(0);
    if (SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(0x82CA0000u)) == 0 &&
        GetLastError() != 0) {
      VLOG(MSG_ERROR, "Unable to setup draw style : !" << GetLastError());
    }
    SetLastError(0);
    if (SetWindowLongA(window_, GWL_EXSTYLE, static_cast<LONG>(0x00040110u)) == 0 &&
        GetLastError() != 0) {
      VLOG(MSG_ERROR, "Unable to setup drawex style : !" << GetLastError());
    }
    UINT flags = SWP_FRAMECHANGED | SWP_NOCOPYBITS | (quiet ? SWP_NOACTIVATE : 0);
    // The first windowed placement centres the window on the desktop and saves that position.
    // Later placements keep the window where it is by adding SWP_NOMOVE.
    int32_t x = windowX_, y = windowY_;
    if (windowX_ < 0 || windowY_ < 0) {
      x = (static_cast<int32_t>(desktop.dmPelsWidth) - ww) / 2;
      y = (static_cast<int32_t>(desktop.dmPelsHeight) - wh) / 2;
      windowX_ = x;
      windowY_ = y;
    } else {
      flags |= SWP_NOMOVE;
    }
    if (!SetWindowPos(window_, HWND_NOTOPMOST, x, y, ww, wh, flags)) {
      VLOG(MSG_ERROR, "Unable to setup window position :" << GetLastError());
    }
    RECT outer{}, client{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    // The frame metrics can differ from the real frame, so the size is corrected by the measured
    // shortfall of the client area. For example, an outer width of 1032 with a client of 1018 for
    // a wanted 1024 gives 1038.
    const int32_t cw =
        (outer.right - outer.left) + (static_cast<int32_t>(width) - (client.right - client.left));
    const int32_t ch =
        (outer.bottom - outer.top) + (static_cast<int32_t>(height) - (client.bottom - client.top));
    if (!SetWindowPos(window_, HWND_NOTOPMOST, outer.left, outer.top, cw, ch,
                      SWP_NOMOVE | (quiet ? SWP_NOACTIVATE : 0))) {
      VLOG(MSG_ERROR, "Unable to setup tweaked window position :" << GetLastError());
    }
  }
  if (!quiet) ShowWindow(window_, SW_SHOW);
}

void Dx8Graphics::FindWidescreenMode(uint32_t* width, uint32_t* height, bool forBackBuffer) {
  VLOG(MSG_COMMENT,
       "Detecting Widescreen Res" << (forBackBuffer ? " for backbuffer" : " for display"));
  const uint32_t gameW = GameWidth();
  const uint32_t gameH = GameHeight();
  const uint32_t deskW = DesktopWidth();
  const uint32_t deskH = DesktopHeight();
  // When both the desktop and the game area are wide, modes narrower than the game are still
  // accepted.
  const bool bothWide = DesktopWide() && GameAreaWide();
  // Both bests start at the 0xFFFF sentinel, so the first mode that passes the filters always
  // wins.
  int32_t bestDH = kNoBest;
  int32_t bestDW = kNoBest;
  // Exclusive mode is withdrawn here and given back only when a mode of exactly the game height is
  // found.
  SetExclusiveFullscreenAllowed(false);
  for (const D3DDISPLAYMODE& m : displayModes_) {
    if (m.Width > deskW || m.Height > deskH) continue;
    // Only modes that fit on the desktop, are wider than 1.5 : 1 and are at least as tall as the
    // game are considered.
    if (m.Height == 0 || !(static_cast<double>(m.Width) / static_cast<double>(m.Height) > 1.5)) {
      continue;
    }
    if (m.Height < gameH) continue;
    if (!bothWide && m.Width < gameW) continue;
    const int32_t dH = static_cast<int32_t>(m.Height - gameH);
    const int32_t dW = static_cast<int32_t>(m.Width) - static_cast<int32_t>(gameW);
    // A candidate must be no taller than the best so far. A best that is narrower than the game
    // gives way to any mode less narrow, while a best at least as wide gives way only to a
    // narrower mode that is still wide enough.
    const bool better = bestDW == static_cast<int32_t>(kNoBest) || (bestDW < 0 && dW > bestDW) ||
                        (bestDW >= 0 && dW >= 0 && dW < bestDW);
    if (dH <= bestDH && better) {
      *width = m.Width;
      *height = m.Height;
      bestDH = dH;
      bestDW = dW;
      VLOG(MSG_COMMENT, "Found possible Widescreen Res : " << m.Width << "x" << m.Height);
    }
  }
  // With a 1280 x 720 game on a 1920 x 1080 desktop listing 1280 x 720 and 1366 x 768, the first
  // mode gives dH 0 and dW 0, and 1366 x 768 (dH 48) is rejected. The result is 1280 x 720 with
  // exclusive mode allowed.
  if (bestDH == 0) {
    SetExclusiveFullscreenAllowed(true);
    VLOG(MSG_COMMENT, "Found Native Widescreen Res : " << *width << "x" << *height);
    return;
  }
  // When no mode qualified, the back buffer keeps the game size, while the display falls back to
  // the current screen size.
  if (bestDH == static_cast<int32_t>(kNoBest)) {
    if (forBackBuffer) {
      VLOG(MSG_COMMENT, "Attempting to use backbuffer size "
                            << gameW << "x" << gameH << " on a smaller screen " << deskW << "x"
                            << deskH);
      *width = gameW;
      *height = gameH;
    } else {
      *width = static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN));
      *height = static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN));
    }
  } else if (forBackBuffer) {
    const double deskAspect = deskH ? static_cast<double>(deskW) / deskH : 0.0;
    const double gameAspect = gameH ? static_cast<double>(gameW) / gameH : 0.0;
    // The back buffer keeps the game height and takes the wider of the two aspects, rounded down
    // to a multiple of 8. For example, a 1920 x 1080 desktop with a 1024 x 600 game gives 600 x
    // 1.778, which is 1066, and that rounds down to 1064.
    const double aspect = deskAspect > gameAspect ? deskAspect : gameAspect;
    const uint32_t w = static_cast<uint32_t>(static_cast<double>(gameH) * aspect);
    *width = w & ~7u;
    *height = gameH;
  }
  VLOG(MSG_COMMENT, "Best Widescreen Res : " << *width << "x" << *height);
}

void Dx8Graphics::Find4By3Mode(uint32_t* width, uint32_t* height, bool) {
  const uint32_t gameH = GameHeight();
  // Only the game height is looked at: 600 gives 800 x 600, 1024 gives 1280 x 1024, and any other
  // height gives 1024 x 768.
  if (gameH == 600) {
    *width = 800;
    *height = 600;
  } else if (gameH == 1024) {
    *width = 1280;
    *height = 1024;
  } else {
    *width = 1024;
    *height = 768;
  }
  VLOG(MSG_COMMENT, "Found possible 4/3 Res : " << *width << "x" << *height);
}

// ---------------------------------------------------------------------------------------
// Frames and device loss.

bool Dx8Graphics::BeginFrame() {
  // The per-frame counters are cleared even when no frame can begin.
  primitivesThisFrame_ = 0;
  drawCallsThisFrame_ = 0;
  if (!device_) return false;
  if (resetPending_) {
    // What lives in the default pool must go before the device can be reset; the size is
    // the one the device was made with, so a wide back buffer stays wide.
    ReleaseDeviceResources();
    // A size of 0 means no device size has been recorded yet, so the game size is used instead.
    const uint32_t w = deviceWidth_ ? deviceWidth_ : GameWidth();
    const uint32_t h = deviceHeight_ ? deviceHeight_ : GameHeight();
    ResetDevice(w, h, !windowed_);
    // The frame is skipped even when the reset succeeds, because the resources released above
    // still have to be restored first.
    return false;
  }
  const HRESULT hr = device_->TestCooperativeLevel();
  if (FAILED(hr)) {
    // A device that can be reset now gets its reset at the next frame.
    if (hr == D3DERR_DEVICENOTRESET) resetPending_ = true;
    // While the application is idle, a lost device is not logged, which keeps each idle frame from
    // adding a warning.
    if (ApplicationIdle()) return false;
    VLOG(MSG_WARNING, "Failed D3D device TestCooperativeLevel!");
    if (hr == D3DERR_DRIVERINTERNALERROR) {
      VLOG(MSG_WARNING, "Driver Internal Error!");
    } else if (hr == D3DERR_DEVICELOST) {
      VLOG(MSG_WARNING, "Device Lost!");
    } else if (hr == D3DERR_DEVICENOTRESET) {
      VLOG(MSG_WARNING, "Device not Reset!");
    } else {
      VLOG(MSG_WARNING, "Unknown!");
    }
    return false;
  }
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  // Only a non-windowed device gets a viewport offset. The viewport grows by twice the offset in
  // each direction, so a 1024-wide game with an offset of 48 gets a 1120-wide viewport.
  if (!windowed_) GetViewportOffset(&offsetX, &offsetY);
  ScreenOffset.x = offsetX;
  ScreenOffset.y = offsetY;
  GraphicsViewport viewport{0,
                            0,
                            static_cast<uint32_t>(width_ + 2 * offsetX),
                            static_cast<uint32_t>(height_ + 2 * offsetY),
                            0.0f,
                            1.0f};
  SetViewport(viewport);
  if (SUCCEEDED(device_->BeginScene())) return true;
  VLOG(MSG_WARNING, "Failed D3D device BeginScene!");
  // A failed BeginScene is treated like a lost device, and the reset happens on the next frame.
  resetPending_ = true;
  return false;
}

void Dx8Graphics::Clear(uint32_t color, float depth, uint32_t stencil, bool clearTarget, bool,
                        bool) {
  // The device has neither depth nor stencil buffer.
  const DWORD flags = clearTarget ? DWORD{D3DCLEAR_TARGET} : DWORD{0};
  // The depth and stencil flags passed in are ignored, so a call that does not clear the target
  // does nothing.
  if (!flags || !device_) return;
  const HRESULT hr = device_->Clear(0, nullptr, flags, color, depth, stencil);
  if (FAILED(hr)) VLOG(MSG_ERROR, "Error in clearing target! : " << DxErrorText(hr));
}

void Dx8Graphics::EndFrame() {
  // The border is drawn before EndScene so it becomes part of the frame, and the screenshot taken
  // after EndScene includes it.
  DrawScreenBorder();
  if (device_) device_->EndScene();
  SaveScreenshot();
  // The frame count goes up even when there is no device.
  ++frameCount_;
}

bool Dx8Graphics::Present() {
  // Present reports success in every case; a lost device shows up only through resetPending_.
  if (!device_) return true;
  const HRESULT hr = device_->Present(nullptr, nullptr, nullptr, nullptr);
  // The reset needs the default-pool resources gone first; the next frame does both.
  if (hr == D3DERR_DEVICELOST) resetPending_ = true;
  return true;
}

bool Dx8Graphics::ResetDevice(uint32_t width, uint32_t height, bool fullScreen) {
  if (!device_) return false;
  windowed_ = !fullScreen;
  FillPresentParams(width, height, fullScreen);
  Sleep(100);
  // The present parameters are rebuilt for the new size and mode first, and the 100 ms wait comes
  // before the reset itself.
  HRESULT hr = device_->Reset(&presentParams_);
  if (SUCCEEDED(hr)) {
    resetPending_ = false;
  } else {
    VLOG(MSG_WARNING, "Unable to reset 3D Device.. try with delay [" << DxErrorText(hr) << "]");
    resetPending_ = true;
    // Each of up to 20 retries, 50 ms apart, resets the device when it reports "not reset". It
    // stops at once when the device is fine, and stops early while the device is still lost.
    for (int retry = 0; retry < 20 && resetPending_; ++retry) {
      Sleep(50);
      hr = device_->TestCooperativeLevel();
      if (hr == D3DERR_DEVICENOTRESET) {
        VLOG(MSG_WARNING, "Trying to re-initialize driver");
        if (SUCCEEDED(device_->Reset(&presentParams_))) {
          resetPending_ = false;
          VLOG(MSG_WARNING, "\t\tDriver successfully initalized!");
        } else {
          VLOG(MSG_WARNING, "\t\tFailed to reinialize driver!");
        }
      } else if (SUCCEEDED(hr)) {
        VLOG(MSG_WARNING, "\t\tDevice reset!");
        resetPending_ = false;
      } else {
        // Still lost (or broken): the reset has not happened; the next frame tries again.
        VLOG(MSG_WARNING, "\t\tDevice not reset yet [" << DxErrorText(hr) << "]");
        break;
      }
    }
  }
  // The window, the recorded device size and the base back-buffer size are updated only after a
  // successful reset. The window is not activated here.
  if (!resetPending_) {
    UpdateBackBufferSize(width, height);
    SetupWindowMode(width, height, fullScreen, false);
    deviceWidth_ = width;
    deviceHeight_ = height;
    Graphics::SetBackBufferSize(GameWidth(), GameHeight());
  }
  return !resetPending_;
}

void Dx8Graphics::ReleaseDeviceResources() {
  if (device_) {
    // Texture stages 0 and 1, the stream source and the index buffer are unbound first, so the
    // device holds none of what the pools are about to free.
    device_->SetTexture(0, nullptr);
    device_->SetTexture(1, nullptr);
    // The device holds the last stream and index buffers too; they must go with the pools.
    device_->SetStreamSource(0, nullptr, 0);
    device_->SetIndices(nullptr, 0);
  }
  Graphics::ReleaseDeviceResources();
  DeleteBufferPools();
}

void Dx8Graphics::RestoreDeviceResources() {
  Graphics::RestoreDeviceResources();
}

IDirect3DDevice8* CurrentD3DDevice() {
  Graphics* g = Graphics::Instance();
  // This returns null when no graphics instance exists. Otherwise it returns whatever the instance
  // reports as its device.
  return g ? static_cast<IDirect3DDevice8*>(g->GetDevice()) : nullptr;
}

bool Dx8Graphics::ReleaseDevice() {
  device_.reset();
  return true;
}

bool Dx8Graphics::Shutdown() {
  // The device is released before the Direct3D object that created it.
  ReleaseDevice();
  d3d_.reset();
  return true;
}

void Dx8Graphics::SaveScreenshot() {
  // A non-empty path arms one screenshot. If the back buffer cannot be fetched, the path is kept
  // and the next frame tries again.
  if (screenshotPath_.empty() || !device_) return;
  ComRef<IDirect3DSurface8> back;
  const HRESULT hr = device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, back.put());
  if (FAILED(hr) || !back) {
    VLOG(MSG_WARNING, "Unable to take screenshot");
    VLOG(MSG_WARNING, "DX Error: " << DxErrorText(hr));
    return;
  }
  const std::string file = screenshotPath_ + ".bmp";
  VLOG(MSG_COMMENT, "Saving screenshot at " << file);
  // The half-size copy is box-filtered into a surface with half of each dimension, so a 1024 x 768
  // back buffer is saved as 512 x 384. If that surface cannot be made, nothing is saved.
  if (screenshotHalfSize_) {
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    ComRef<IDirect3DSurface8> half;
    if (SUCCEEDED(device_->CreateImageSurface(desc.Width >> 1, desc.Height >> 1, desc.Format,
                                              half.put())) &&
        half) {
      D3DXLoadSurfaceFromSurface(half.get(), nullptr, nullptr, back.get(), nullptr, nullptr,
                                 D3DX_FILTER_BOX, 0);
      D3DXSaveSurfaceToFileA(file.c_str(), D3DXIFF_BMP, half.get(), nullptr, nullptr);
    }
  } else {
    D3DXSaveSurfaceToFileA(file.c_str(), D3DXIFF_BMP, back.get(), nullptr, nullptr);
  }
  back.reset();
  // The path is cleared once a save has been attempted, so each request gives at most one file.
  screenshotPath_.clear();
}
