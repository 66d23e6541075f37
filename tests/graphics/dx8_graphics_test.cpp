/*
 * Tests the Direct3D 8 graphics object over the recording D3D fake and a scripted desktop. It
 * covers choosing an adapter and reading its capabilities at Init, filtering the mode list and
 * picking full-screen modes, creating the device with fallbacks, placing the window, handling a
 * lost device and its reset, screenshots, the render-state cache, pooled buffers and the draw
 * paths. Tests start through Dx8Test's Start or StartDevice. They queue the fake's results before
 * the call that uses them, then read the fake's journal through Calls, Count and draws. Loops over
 * cases call DestroyGraphics at the end of each pass, and some also drop the handler, so the next
 * Start builds fresh objects.
 */
#include "graphics/dx8_graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>

#include "dx8_fixture.h"
#include "graphics/avi_image.h"
#include "platform/vfw/avi_fixture.h"
#include "support/temp_dir.h"
#include "graphics/image_cache.h"
#include "core/screen_metrics.h"
#include "platform/win32/window.h"
#include "graphics/flash_driver.h"
#include "platform/flash/gameswf.h"

namespace {

using dx8_test::Dx8Test;
using platform::d3d8::FakeAdapter;
using platform::d3d8::FakeD3D;

// Copies the standard adapter and changes only its description and HAL flag. snprintf cuts the
// text to fit the fixed Description array.
FakeAdapter Adapter(const char* description, bool hal = true) {
  FakeAdapter a = FakeD3D::StandardAdapter();
  std::snprintf(a.identifier.Description, sizeof(a.identifier.Description), "%s", description);
  a.hal = hal;
  return a;
}

// --- start-up ---------------------------------------------------------------------------

TEST_F(Dx8Test, RenderTargetBlacklistMatchesCaseSensitiveSubstringsOfAnyAdapter) {
  // The lower-case line shows that matching is case-sensitive. The adapter without HAL is never
  // chosen, yet it still disables render targets, so every adapter's description is checked.
  struct Case {
    const char* description;
    bool hal;
    bool unsupported;
  } cases[] = {
      {"Intel(R) 82865G Graphics Controller", true, true},
      {"NVIDIA Quadro FX 5400", true, true},
      {"Intel(R) 82845G/GL", false, true},  // a second adapter without HAL counts too
      {"intel(r) 82865g graphics controller", true, false},
      {"NVIDIA GeForce 6600", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    fake.adapters = {Adapter("Plain Adapter"), Adapter(c.description, c.hal)};
    Start();
    EXPECT_EQ(g->AreRenderTargetsUnsupported(), c.unsupported);
    // With render targets disabled, no render-target pool is made.
    EXPECT_EQ(g->GetPool() == nullptr, c.unsupported);
    EXPECT_EQ(Logged("Disabing Rendertarget support"), c.unsupported);
    DestroyGraphics();
    log.clear();
  }
}

TEST_F(Dx8Test, FirstHalAdapterIsChosenAndItsCapabilitiesGiveTheCardClass) {
  // Adapter A has no HAL, so B, at ordinal 1, is chosen. B has no hardware transform and lighting,
  // which gives class 0.
  fake.adapters = {Adapter("A", false), Adapter("B"), Adapter("C")};
  fake.adapters[1].caps.DevCaps &= ~D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  Start();
  EXPECT_EQ(g->GetAdapterOrdinal(), 1u);
  EXPECT_EQ(fake.Count("GetDeviceCaps", {1.0, double(D3DDEVTYPE_HAL)}), 1);
  EXPECT_EQ(g->GetGraphicsCardClass(), 0);
  size_t halLines = 0;
  for (size_t p = 0; (p = log.text().find(" - Device supports HAL", p)) != std::string::npos; ++p)
    ++halLines;
  // B and C each log a HAL line, so every adapter is described, not only the chosen one.
  EXPECT_EQ(halLines, 2u);
  DestroyGraphics();

  struct Case {
    bool hwtl;
    DWORD pixelShader;
    int32_t cardClass;
    const char* name;
  } classes[] = {
      {false, D3DPS_VERSION(1, 4), 0, "DX6"},
      {true, D3DPS_VERSION(1, 0), 1, "DX7"},
      {true, D3DPS_VERSION(1, 4), 2, "DX8"},
  };
  // No hardware transform and lighting gives class 0 even with pixel shader 1.4. With it, shader
  // 1.0 gives class 1 and shader 1.4 gives class 2.
  for (const Case& c : classes) {
    fake.adapters = {Adapter("X", false)};  // no HAL at all: adapter 0 is read anyway
    fake.adapters[0].caps.DevCaps =
        c.hwtl ? D3DDEVCAPS_HWTRANSFORMANDLIGHT : D3DDEVCAPS_HWRASTERIZATION;
    fake.adapters[0].caps.PixelShaderVersion = c.pixelShader;
    log.clear();
    Start();
    EXPECT_EQ(g->GetAdapterOrdinal(), 0u);
    EXPECT_EQ(g->GetGraphicsCardClass(), c.cardClass);
    EXPECT_TRUE(Logged(std::string(" - consider graphics card ") + c.name + " class."));
    DestroyGraphics();
  }
}

TEST_F(Dx8Test, CapabilitiesOnlyOnTheSecondAdapterLeaveStartUpBare) {
  fake.adapters = {Adapter("A"), Adapter("B")};
  // Adapter 0 cannot report capabilities, so adapter 1 is used. The mode list, graphics info and
  // colour depth stay empty or at their defaults, and the class is 3.
  fake.adapters[0].caps_result = D3DERR_NOTAVAILABLE;
  Start();
  EXPECT_EQ(g->GetAdapterOrdinal(), 1u);
  EXPECT_EQ(g->GetGraphicsCardClass(), 3);
  EXPECT_TRUE(g->GetDisplayModes().empty());
  EXPECT_EQ(g->GetGraphicsInfo(), "");
  EXPECT_FALSE(g->Is16BitColor());
  EXPECT_NE(g->GetPool(), nullptr);
}

// Turns the program's exit into an exception carrying the exit code, so the test survives the
// call.
[[noreturn]] void ThrowingExit(UINT code) {
  throw std::runtime_error(std::to_string(code));
}

TEST_F(Dx8Test, NoAdapterWithCapabilitiesEndsTheProgramWithAFailureCode) {
  fake.adapters = {Adapter("A"), Adapter("B")};
  fake.adapters[0].caps_result = D3DERR_NOTAVAILABLE;
  fake.adapters[1].caps_result = D3DERR_NOTAVAILABLE;
  platform::ExitHook previous = platform::SetExitHook(&ThrowingExit);
  MakeHandler();
  CreateGraphics();
  g = static_cast<Dx8Graphics*>(Graphics::Instance());
  g->SetDisplayHost(handler.get());
  std::string code;
  try {
    g->Init();
  } catch (const std::runtime_error& e) {
    code = e.what();
  }
  // The hook is put back before any assertion can leave the test early.
  platform::SetExitHook(previous);
  EXPECT_EQ(code, "1");
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "There was an error creating the 3D window. Now exiting.");
  EXPECT_EQ(boxes.calls()[0].caption, "Unable to create Game Window!");
}

TEST_F(Dx8Test, NoDirect3DFailsInitAndTheHandlerDropsTheObject) {
  // Direct3D itself cannot be created: Init fails, the handler shows one message box and deletes
  // the graphics object.
  fake.create_fails = true;
  MakeHandler();
  EXPECT_FALSE(handler->InitGraphics());
  EXPECT_EQ(Graphics::Instance(), nullptr);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].caption, "Failed to init graphics. Exiting");
  EXPECT_TRUE(Logged("Unable to start DX8.. .is it installed ?"));
}

TEST_F(Dx8Test, SystemInformationIsHonestAboutTheOperatingSystem) {
  // The total and virtual figures are bytes divided by 2^20: 2147483648 gives 2048 and 536870912
  // gives 512.
  display.memory.dwTotalPhys = 2147483648u;
  display.memory.dwAvailPhys = 1000000000u;
  display.memory.dwAvailVirtual = 536870912u;
  Start();
  EXPECT_TRUE(Logged(" - OS Version : Unknown OS"));
  EXPECT_EQ(g->GetSystemInfo().rfind("[Unknown OS : ][Total:2048 Free:960 Virtual:512]", 0), 0u)
      << g->GetSystemInfo();
  EXPECT_EQ(g->GetGraphicsInfo(),
            "[Fake Display Adapter : ] driver [fake_display.drv Version 14.6]");
  EXPECT_TRUE(Logged(" - Driver Version\t: [6,14]"));
  // The suite mask alone separates the two names for version 5.1. An all-zero version gives the
  // unknown name.
  EXPECT_EQ(OsVersionName(5, 1, 0x0300), "Windows XP");
  EXPECT_EQ(OsVersionName(5, 1, 0x0200), "Windows XP Home Edition");
  EXPECT_EQ(OsVersionName(0, 0, 0), "Unknown OS");
}

TEST_F(Dx8Test, VersionIsAskedForWithASizedRecord) {
  // The stand-in answers only a record whose size was set, so the scripted version shows.
  display.version.dwMajorVersion = 5;
  display.version.dwMinorVersion = 1;
  display.version.wSuiteMask = 0x0200;
  Start();
  EXPECT_TRUE(Logged(" - OS Version : Windows XP Home Edition"));
}

TEST_F(Dx8Test, ModeListFiltersGroupsAndDecidesTheColourDepth) {
  FakeAdapter a = FakeD3D::StandardAdapter();
  // Of these five modes only the first two survive. The first has refresh 0, which counts as 60
  // Hz.
  a.modes = {{1024, 768, 0, D3DFMT_X8R8G8B8},  // refresh unknown: counts as 60 Hz
             {1024, 768, 60, D3DFMT_R5G6B5},
             {800, 600, 50, D3DFMT_X8R8G8B8},   // too slow
             {320, 240, 60, D3DFMT_X8R8G8B8},   // too small
             {1280, 1024, 75, D3DFMT_R8G8B8}};  // not a listed format
  fake.adapters = {a};
  Start();
  const auto& modes = g->GetDisplayModes();
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[0].Format, D3DFMT_R5G6B5);  // grouped in the order of the format passes
  EXPECT_EQ(modes[1].Format, D3DFMT_X8R8G8B8);
  // A 32-bit mode and a 32-bit desktop give 32-bit colour.
  EXPECT_FALSE(g->Is16BitColor());
  uint32_t w, h, bits;
  g->GetNativeMode(&w, &h, &bits);
  EXPECT_EQ(w, 1024u);
  EXPECT_EQ(bits, 32u);
  EXPECT_TRUE(Logged(" - [1024 x 768 x 32] @ 0(D3DFMT_X8R8G8B8)"));
  DestroyGraphics();

  // A mode list of 16-bit modes only, or a 16-bit desktop, gives 16-bit colour. An A8R8G8B8 mode
  // on a 32-bit desktop does not.
  struct Case {
    std::vector<D3DDISPLAYMODE> modes;
    DWORD desktopBits;
    bool color16;
  } cases[] = {
      {{{1024, 768, 60, D3DFMT_R5G6B5}}, 32, true},
      {{{1024, 768, 60, D3DFMT_X8R8G8B8}}, 16, true},
      {{{1024, 768, 60, D3DFMT_A8R8G8B8}}, 32, false},
  };
  for (const Case& c : cases) {
    fake.adapters[0].modes = c.modes;
    display.desktop.dmBitsPerPel = c.desktopBits;
    Start();
    EXPECT_EQ(g->Is16BitColor(), c.color16);
    DestroyGraphics();
  }
}

TEST_F(Dx8Test, NativeModeNeedsTheSameWidenessAsTheDesktop) {
  // 1280 x 720 has no mode of the same width-to-height ratio, so GetNativeMode reports zeros.
  display.desktop.dmPelsWidth = 1280;
  display.desktop.dmPelsHeight = 720;
  Start();
  uint32_t w, h, bits;
  g->GetNativeMode(&w, &h, &bits);
  EXPECT_EQ(w, 0u);
  EXPECT_EQ(bits, 0u);
}

// --- full-screen mode choice -----------------------------------------------------------

TEST_F(Dx8Test, WidescreenChoiceOnAWideDesktop) {
  // The desktop is 1280 x 800. When 1280 x 768 comes first, the display and back buffer are both
  // 1280 x 768 and exclusive full screen is allowed. When 1280 x 800 comes first, the back buffer
  // keeps height 768 at about the desktop's 1.6 ratio, and exclusive mode is refused.
  struct Case {
    std::vector<D3DDISPLAYMODE> modes;
    uint32_t displayW, displayH, backW, backH;
    bool exclusive;
  } cases[] = {
      {{{1280, 768, 60, D3DFMT_X8R8G8B8}, {1280, 800, 60, D3DFMT_X8R8G8B8}},
       1280,
       768,
       1280,
       768,
       true},
      {{{1280, 800, 60, D3DFMT_X8R8G8B8}, {1280, 768, 60, D3DFMT_X8R8G8B8}},
       1280,
       800,
       1224,
       768,
       false},
      {{{1024, 768, 60, D3DFMT_X8R8G8B8}}, 1280, 800, 1024, 768, false},  // nothing wide fits
  };
  display.desktop.dmPelsWidth = 1280;
  display.desktop.dmPelsHeight = 800;
  for (const Case& c : cases) {
    fake.adapters[0].modes = c.modes;
    Start();
    uint32_t w = 0, h = 0;
    g->FindWidescreenMode(&w, &h, false);
    EXPECT_EQ(w, c.displayW);
    EXPECT_EQ(h, c.displayH);
    EXPECT_EQ(handler->exclusiveFullscreenAllowed, c.exclusive);
    g->FindWidescreenMode(&w, &h, true);
    EXPECT_EQ(w, c.backW);
    EXPECT_EQ(h, c.backH);
    DestroyGraphics();
    handler.reset();
  }
}

TEST_F(Dx8Test, FourByThreeChoiceFollowsTheGameHeight) {
  // For these game heights, the mode is the smallest listed mode at least as tall: 600 gives 800 x
  // 600, 720 and 768 give 1024 x 768, and 1024 gives 1280 x 1024.
  const uint32_t cases[][3] = {
      {600, 800, 600}, {720, 1024, 768}, {768, 1024, 768}, {1024, 1280, 1024}};
  for (const auto& c : cases) {
    MakeHandler(1280, c[0]);
    Start();
    uint32_t w = 0, h = 0;
    g->Find4By3Mode(&w, &h, true);
    EXPECT_EQ(w, c[1]);
    EXPECT_EQ(h, c[2]);
    DestroyGraphics();
    handler.reset();
  }
}

// --- device creation and window modes ---------------------------------------------------

TEST_F(Dx8Test, CreationFallsBackFromHardwareToMixedToSoftware) {
  // The flags are hardware (0x40), mixed (0x80) and software (0x20) vertex processing, tried in
  // that order until one succeeds. Without hardware transform and lighting, only software is
  // tried.
  struct Case {
    bool hwtl;
    std::vector<HRESULT> results;
    std::vector<double> flags;
    std::vector<double> adapters;
    bool created;
  } cases[] = {
      {true, {D3D_OK}, {0x40}, {0}, true},
      {true, {E_FAIL, D3D_OK}, {0x40, 0x80}, {0, 0}, true},
      {true, {E_FAIL, E_FAIL, D3D_OK}, {0x40, 0x80, 0x20}, {0, 0, 1}, true},
      {false, {D3D_OK}, {0x20}, {1}, true},
      {true, {E_FAIL, E_FAIL, E_FAIL}, {0x40, 0x80, 0x20}, {0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    // Adapter 0 lacks HAL, so the chosen adapter is 1.
    fake.adapters = {Adapter("A", false), Adapter("B")};
    if (!c.hwtl) fake.adapters[1].caps.DevCaps &= ~D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    Start();
    // Each queued result answers one CreateDevice call, in the order queued.
    for (HRESULT r : c.results) fake.QueueResults("CreateDevice", {r});
    EXPECT_EQ(g->CreateDevice(1024, 768, false, 0), c.created);
    const auto calls = fake.Calls("CreateDevice");
    ASSERT_EQ(calls.size(), c.flags.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].args[0], c.adapters[i]);
      EXPECT_EQ(calls[i].args[2], c.flags[i]);
    }
    // Software vertex processing is reported only when the device that was made used the software
    // flag.
    EXPECT_EQ(g->IsSoftwareVertexProcessing(), c.created && c.flags.back() == 0x20);
    EXPECT_EQ(g->IsDeviceReady(), c.created);
    DestroyGraphics();
    fake.ClearJournal();
  }
}

TEST_F(Dx8Test, CreatedDeviceReservesTwoTargetsAndUsesTheColourDepth) {
  // A 16-bit-only mode list makes the back buffer R5G6B5. Creation also fills the render-target
  // pool with two free targets.
  fake.adapters[0].modes = {{1024, 768, 60, D3DFMT_R5G6B5}};
  Start();
  ASSERT_TRUE(g->CreateDevice(1024, 768, false, 0));
  EXPECT_EQ(g->GetPresentParams().BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_TRUE(g->GetPresentParams().Windowed);
  ASSERT_NE(g->GetPool(), nullptr);
  EXPECT_EQ(g->GetPool()->GetFree().size(), 2u);
  EXPECT_EQ(g->GetPool()->GetUsed().size(), 0u);
  EXPECT_EQ(g->GetWidth(), 1024);
  EXPECT_TRUE(IsWindowVisible(handler->window));
}

TEST_F(Dx8Test, FirstFrameThatCannotBeginIsResetUpToElevenTimes) {
  Start();
  // The reset right after creation is ignored; then eleven failing first-frame resets.
  fake.QueueResults("BeginScene", {E_FAIL});
  fake.QueueResults("Reset", {D3D_OK});
  for (int i = 0; i < 11; ++i) fake.QueueResults("Reset", {E_FAIL});
  EXPECT_FALSE(g->CreateDevice(1024, 768, false, 0));
  EXPECT_EQ(fake.Count("Reset"), 12);
  EXPECT_TRUE(Logged("Failed to init after resetting device!"));
  DestroyGraphics();
  fake.ClearJournal();

  Start();
  fake.QueueResults("BeginScene", {E_FAIL});
  // Here the second retry succeeds, so creation succeeds.
  fake.QueueResults("Reset", {D3D_OK, E_FAIL, D3D_OK});
  EXPECT_TRUE(g->CreateDevice(1024, 768, false, 0));
  EXPECT_GE(fake.Count("Reset"), 3);
}

TEST_F(Dx8Test, FullScreenOnAWideDesktopWithoutExclusiveModeIsAWindowedDevice) {
  display.desktop.dmPelsWidth = 1280;
  display.desktop.dmPelsHeight = 800;
  fake.adapters[0].modes = {{1280, 800, 60, D3DFMT_X8R8G8B8}};
  Start();
  ASSERT_TRUE(g->CreateDevice(1024, 768, true, 0));
  // A windowed device must ask for a refresh rate of 0.
  EXPECT_TRUE(g->GetPresentParams().Windowed);
  EXPECT_EQ(g->GetPresentParams().FullScreen_RefreshRateInHz, 0u);
  // The visible bit is masked off, so only the popup style is compared.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(handler->window, GWL_STYLE)) & ~WS_VISIBLE, WS_POPUP);
  RECT r;
  GetWindowRect(handler->window, &r);
  EXPECT_EQ(r.right - r.left, 1280);
  EXPECT_EQ(r.bottom - r.top, 800);
}

TEST_F(Dx8Test, FullScreenAtAModeTheDesktopCannotTakeCoversTheDesktop) {
  // The desktop stays at its own size: the native 1024 x 768 cannot be set, so the popup
  // window covers the current screen and the device letter-boxes into it.
  Start();
  ASSERT_TRUE(g->CreateDevice(1024, 768, true, 0));
  // Unlike the wide-desktop case, the device here is really full screen.
  EXPECT_FALSE(g->GetPresentParams().Windowed);
  EXPECT_TRUE(Logged("Failed to change desktop resolution"));
  EXPECT_TRUE(Logged("revert to current screen res 1280 x 1024 !!!"));
  RECT r;
  GetWindowRect(handler->window, &r);
  EXPECT_EQ(r.right - r.left, 1280);
  EXPECT_EQ(r.bottom - r.top, 1024);
}

TEST_F(Dx8Test, WindowedSetUpCentresOnceAndKeepsTheClientAreaExact) {
  display.caption = 23;
  display.fixed_frame = 4;
  StartDevice();
  int32_t x, y;
  g->GetWindowPosition(&x, &y);
  // Worked numbers: ww = 1024 + 10 = 1034, so x = (1280 - 1034) / 2 = 123. wh = 768 + 23 + 10 =
  // 801, so y = (1024 - 801) / 2 = 111 after integer division.
  const int32_t ww = 1024 + 2 * (4 + 1), wh = 768 + 23 + 2 * (4 + 1);
  EXPECT_EQ(x, (1280 - ww) / 2);
  EXPECT_EQ(y, (1024 - wh) / 2);
  RECT client;
  GetClientRect(handler->window, &client);
  EXPECT_EQ(client.right, 1024);
  EXPECT_EQ(client.bottom, 768);

  SetWindowPos(handler->window, HWND_TOP, 10, 20, 0, 0, SWP_NOSIZE);
  // A windowed window that is already placed keeps its position. Only a switch through full screen
  // makes it centre again.
  g->SetupWindowMode(1024, 768, false, false);
  RECT r;
  GetWindowRect(handler->window, &r);
  EXPECT_EQ(r.left, 10);  // placed already: stays
  g->SetupWindowMode(1024, 768, true, false);
  g->SetupWindowMode(1024, 768, false, false);
  GetWindowRect(handler->window, &r);
  EXPECT_EQ(r.left, (1280 - ww) / 2);  // full screen in between: centred again
}

TEST_F(Dx8Test, WindowedSetUpWithAnUnreadableDesktopCentresOnTheSavedOne) {
  MakeHandler();  // saves the 1280 x 1024 desktop
  display.desktop_unreadable = true;
  Start();
  ASSERT_TRUE(g->CreateDevice(1024, 768, false, 0));
  int32_t x, y;
  g->GetWindowPosition(&x, &y);
  // With the default caption of 19 and frame of 3, ww is 1032 and wh is 795, which gives x = 124
  // and y = 114 on the saved 1280 x 1024.
  const int32_t ww = 1024 + 2 * (3 + 1), wh = 768 + 19 + 2 * (3 + 1);
  EXPECT_EQ(x, (1280 - ww) / 2);
  EXPECT_EQ(y, (1024 - wh) / 2);
  EXPECT_TRUE(Logged("Unable to read the desktop mode"));
}

// --- frames, device loss, screenshots ---------------------------------------------------

TEST_F(Dx8Test, LostDeviceReleasesDefaultPoolResourcesThenResetsAndDrawsAgain) {
  StartDevice();
  // In strict mode the fake records each rule the calls break, such as a reset while default-pool
  // resources are alive. The violation checks below read that record.
  fake.strict = true;
  ScreenVertex v[6] = {};
  ASSERT_TRUE(g->BeginFrame());
  g->DrawArray(v, 6, GPT_TRIANGLELIST);  // buffers in the default pool
  ImageCache* target = Graphics::AcquireRenderTarget(256, 256, 32, "t", "f", 1);
  ASSERT_NE(target, nullptr);
  g->EndFrame();
  fake.QueueResults("Present", {D3DERR_DEVICELOST});
  // Present still returns true on a lost device. It only marks the device for a reset.
  EXPECT_TRUE(g->Present());
  EXPECT_FALSE(g->IsDeviceReady());  // scheduled, not attempted with resources alive
  // This frame releases the resources and resets, but is still skipped. The frame after it draws.
  EXPECT_FALSE(g->BeginFrame());
  EXPECT_TRUE(g->IsDeviceReady());
  EXPECT_TRUE(fake.violations().empty()) << fake.violations()[0];
  ASSERT_TRUE(g->BeginFrame());
  // The render target is released on loss and made again the first time it is used.
  ASSERT_TRUE(target->BeginRender());  // recreated on use
  target->EndRender();
  g->DrawArray(v, 6, GPT_TRIANGLELIST);
  g->EndFrame();
  EXPECT_TRUE(fake.violations().empty());
  Graphics::ReleaseRenderTarget(target);
}

TEST_F(Dx8Test, DeviceAskingForAResetGetsOneAtTheNextFrame) {
  StartDevice();
  // On the first frame the device asks for a reset: it is logged and the frame is skipped. The
  // next frame does one reset and is also skipped, and the third draws.
  fake.QueueResults("TestCooperativeLevel", {D3DERR_DEVICENOTRESET});
  EXPECT_FALSE(g->BeginFrame());
  EXPECT_TRUE(Logged("Device not Reset!"));
  EXPECT_FALSE(g->IsDeviceReady());
  EXPECT_FALSE(g->BeginFrame());
  EXPECT_EQ(fake.Count("Reset"), 1);
  EXPECT_TRUE(g->BeginFrame());
}

TEST_F(Dx8Test, ResetRetriesReportWhetherTheDeviceCameBack) {
  struct Case {
    std::vector<HRESULT> resets;
    std::vector<HRESULT> tests;
    bool ok;
    const char* line;
  } cases[] = {
      {{D3D_OK}, {}, true, ""},
      {{D3DERR_DEVICELOST, D3D_OK}, {D3DERR_DEVICENOTRESET}, true, "Driver successfully"},
      {{D3DERR_DEVICELOST}, {D3DERR_DEVICELOST}, false, "Device not reset yet"},
      {{D3DERR_DEVICELOST}, {D3D_OK}, true, "\t\tDevice reset!"},
  };
  for (const Case& c : cases) {
    StartDevice();
    for (HRESULT r : c.resets) fake.QueueResults("Reset", {r});
    for (HRESULT r : c.tests) fake.QueueResults("TestCooperativeLevel", {r});
    EXPECT_EQ(g->ResetDevice(1024, 768, false), c.ok);
    EXPECT_EQ(g->IsDeviceReady(), c.ok);
    EXPECT_TRUE(Logged(c.line)) << c.line;
    EXPECT_EQ(fake.Count("Sleep", {100.0}), 1);
    DestroyGraphics();
  }
}

TEST_F(Dx8Test, FailedSceneSchedulesAResetAndTheFrameAfterDraws) {
  StartDevice();
  // A failed BeginScene behaves like a lost device: a reset is scheduled rather than attempted at
  // once.
  fake.QueueResults("BeginScene", {E_FAIL});
  EXPECT_FALSE(g->BeginFrame());
  EXPECT_FALSE(g->IsDeviceReady());
  EXPECT_FALSE(g->BeginFrame());  // resets, still skips the frame
  EXPECT_TRUE(g->IsDeviceReady());
  EXPECT_TRUE(g->BeginFrame());
}

TEST_F(Dx8Test, IdleApplicationSkipsFramesQuietly) {
  StartDevice();
  // While the application is idle, a lost device skips the frame without writing anything to the
  // log.
  handler->applicationIdle = true;
  fake.QueueResults("TestCooperativeLevel", {D3DERR_DEVICELOST});
  EXPECT_FALSE(g->BeginFrame());
  EXPECT_EQ(log.text(), "");
}

TEST_F(Dx8Test, ClearOnlyClearsTheTargetAndFramesCount) {
  StartDevice();
  // Nothing is cleared when the target flag is false. When it is true, only D3DCLEAR_TARGET
  // reaches the device, even though the other two flags are set.
  g->Clear(0xFF00FF00, 1.0f, 0, false, true, true);
  EXPECT_EQ(fake.Count("Clear"), 0);
  g->Clear(0xFF00FF00, 1.0f, 0, true, true, true);
  ASSERT_EQ(fake.Count("Clear"), 1);
  EXPECT_EQ(fake.Calls("Clear")[0].args[1], double(D3DCLEAR_TARGET));
  const uint32_t frames = g->GetFrameCount();
  g->RequestScreenshot("nowhere/x", false);
  // Taking the screenshot fails, which is logged, but the frame still counts.
  fake.QueueResults("GetBackBuffer", {E_FAIL});
  ASSERT_TRUE(g->BeginFrame());
  g->EndFrame();
  EXPECT_EQ(g->GetFrameCount(), frames + 1);
  EXPECT_TRUE(Logged("Unable to take screenshot"));
}

TEST_F(Dx8Test, ScreenshotIsWrittenAtFullOrHalfSize) {
  testing_support::TempDir dir;
  StartDevice();
  struct Case {
    const char* name;
    bool half;
    int32_t w, h;
  } cases[] = {{"full", false, 1024, 768}, {"half", true, 512, 384}};
  for (const Case& c : cases) {
    g->RequestScreenshot(dir.File(c.name), c.half);
    ASSERT_TRUE(g->BeginFrame());
    g->EndFrame();
    const std::string bmp = testing_support::TempDir::Read(dir.File(c.name) + ".bmp");
    ASSERT_GE(bmp.size(), 26u) << c.name;
    int32_t w, h;
    // The width and height sit at offsets 18 and 22 of a BMP file. A negative height means the
    // rows are stored top-down, so the sign is dropped.
    std::memcpy(&w, bmp.data() + 18, 4);
    std::memcpy(&h, bmp.data() + 22, 4);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h < 0 ? -h : h, c.h);
    EXPECT_TRUE(Logged("Saving screenshot at " + dir.File(c.name) + ".bmp"));
  }
  // The request is done: the next frame writes nothing.
  fake.ClearJournal();
  ASSERT_TRUE(g->BeginFrame());
  g->EndFrame();
  EXPECT_EQ(fake.Count("GetBackBuffer"), 0);
}

TEST_F(Dx8Test, FullScreenFramesUseTheViewportOffset) {
  Start();
  ASSERT_TRUE(g->CreateDevice(1280, 768, true, 0));
  // The offset moves the 1024-wide image 128 pixels in, and the viewport spans the full 1024 + 2 *
  // 128 = 1280.
  g->SetViewportOffset(128, 0);
  ASSERT_TRUE(g->BeginFrame());
  EXPECT_EQ(ScreenOffset.x, 128);
  const auto viewports = fake.Calls("SetViewport");
  ASSERT_FALSE(viewports.empty());
  EXPECT_EQ(viewports.back().args[2], 1024.0 + 256.0);
  g->EndFrame();  // side bars drawn
  ASSERT_FALSE(fake.draws().empty());
  // The two side bars are drawn as two quads of six vertices each.
  EXPECT_EQ(fake.draws().back().VertexCount(), 12u);
}

// --- render states and draw calls -------------------------------------------------------

TEST_F(Dx8Test, RenderStateCacheSkipsRepeatsUntilTheDefaultsAreSet) {
  StartDevice();
  g->SetDefaultRenderStates();
  fake.ClearJournal();
  // A repeated value is skipped. State 11 has no translation, so nothing is sent for it.
  g->SetRenderState(GRS_ALPHABLEND, 1);
  g->SetRenderState(GRS_ALPHABLEND, 1);
  EXPECT_EQ(fake.Count("SetRenderState"), 1);
  g->SetRenderState(11, 1);
  EXPECT_EQ(fake.Count("SetRenderState"), 1);
  // Setting the defaults resets the cache, so the same value is sent again.
  g->SetDefaultRenderStates();
  fake.ClearJournal();
  g->SetRenderState(GRS_ALPHABLEND, 1);
  EXPECT_EQ(fake.Count("SetRenderState"), 1);

  // Each row gives a state, the value passed in and the value the device must receive. Codes are
  // translated, not passed through: for example, cull 1 becomes counter-clockwise and cull 0
  // becomes clockwise.
  const double cases[][3] = {
      {GRS_SRCBLEND, 0, D3DBLEND_SRCALPHA}, {GRS_DESTBLEND, 3, D3DBLEND_ONE},
      {GRS_CULLMODE, 1, D3DCULL_CCW},       {GRS_CULLMODE, 0, D3DCULL_CW},
      {GRS_COLORWRITE, 0x37, 0x7},          {GRS_ALPHAFUNC, 5, D3DCMP_GREATER},
  };
  for (const auto& c : cases) {
    fake.ClearJournal();
    g->SetRenderState(static_cast<uint32_t>(c[0]), static_cast<uint32_t>(c[1]));
    ASSERT_EQ(fake.Calls("SetRenderState").size(), 1u);
    EXPECT_EQ(fake.Calls("SetRenderState")[0].args[1], c[2]);
  }

  fake.ClearJournal();
  g->SetTextureStageState(0, GTSS_COLOROP, GTOP_SELECTARG1);
  g->SetTextureStageState(0, GTSS_COLOROP, GTOP_SELECTARG1);
  g->SetTextureStageState(2, GTSS_COLOROP, GTOP_SELECTARG1);  // stage 2 is not cached
  g->SetTextureStageState(2, GTSS_COLOROP, GTOP_SELECTARG1);
  const auto stages = fake.Calls("SetTextureStageState");
  // Two calls for stage 0 with the cached repeat skipped, plus both calls for stage 2, make three.
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_EQ(stages[0].args[1], double(D3DTSS_COLOROP));
  EXPECT_EQ(stages[0].args[2], double(D3DTOP_SELECTARG1));
}

TEST_F(Dx8Test, StencilCompareTranslatesItsCodes) {
  StartDevice();
  // The eight stencil states are sent in a fixed order. Compare code 3 becomes EQUAL, and the
  // operation codes 0 and 2 become KEEP and REPLACE. The mask 255 is used for both writing and
  // reading.
  g->SetStencilCompare(3, 1, 255, 0, 2, 0);
  const auto calls = fake.Calls("SetRenderState");
  const double expected[][2] = {{D3DRS_STENCILENABLE, 1},
                                {D3DRS_STENCILWRITEMASK, 255},
                                {D3DRS_STENCILREF, 1},
                                {D3DRS_STENCILFUNC, D3DCMP_EQUAL},
                                {D3DRS_STENCILMASK, 255},
                                {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
                                {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
                                {D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE}};
  ASSERT_EQ(calls.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(calls[i].args[0], expected[i][0]);
    EXPECT_EQ(calls[i].args[1], expected[i][1]);
  }
}

TEST_F(Dx8Test, DrawsTakePooledBuffersBySizeInRotation) {
  StartDevice();
  // The chosen buffer is the smallest size strictly larger than the count. So 32 vertices take 128
  // rather than 32, and 1024 take 65536. A count of 65536 has no buffer.
  const uint32_t vertexCases[][2] = {
      {31, 32}, {32, 128}, {1023, 1024}, {1024, 65536}, {65535, 65536}};
  for (const auto& c : vertexCases) {
    DX8VertexBuffer* b = g->GetVertexBuffer(c[0]);
    ASSERT_NE(b, nullptr) << c[0];
    EXPECT_EQ(b->capacity, c[1]) << c[0];
  }
  EXPECT_EQ(g->GetVertexBuffer(65536), nullptr);
  EXPECT_EQ(g->GetIndexBuffer(32)->capacity, 1024u);
  EXPECT_EQ(g->GetIndexBuffer(65536), nullptr);

  static ScreenVertex v[65536];
  fake.ClearJournal();
  // A draw that fits no buffer, and a draw of zero vertices, both draw nothing.
  g->DrawArray(v, 65536, GPT_POINTLIST);
  EXPECT_EQ(fake.draws().size(), 0u);
  g->DrawArray(v, 0, GPT_POINTLIST);
  EXPECT_EQ(fake.draws().size(), 0u);

  // Thirty-one draws of six vertices use the thirty buffers of the first set in turn.
  g->ReleaseDeviceResources();
  fake.ClearJournal();
  for (int i = 0; i < 31; ++i) g->DrawArray(v, 6, GPT_TRIANGLELIST);
  std::vector<double> ids;
  for (const auto& call : fake.Calls("SetStreamSource")) ids.push_back(call.args[1]);
  ASSERT_EQ(ids.size(), 31u);
  EXPECT_EQ(std::set<double>(ids.begin(), ids.begin() + 30).size(), 30u);
  EXPECT_EQ(ids[30], ids[0]);
  EXPECT_EQ(fake.draws().size(), 31u);
  // Six vertices of a triangle list make two triangles.
  EXPECT_EQ(fake.draws()[0].primitive_count, 2u);
}

TEST_F(Dx8Test, FailedBufferLockSkipsTheDraw) {
  StartDevice();
  static ScreenVertex v[6];
  static const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
  fake.ClearJournal();
  // A failed vertex lock drops the draw. So does a failed index lock after a good vertex lock.
  // Neither failure stops the next draw.
  fake.QueueResults("Lock", {D3DERR_INVALIDCALL});
  g->DrawArray(v, 6, GPT_TRIANGLELIST);
  fake.QueueResults("Lock", {D3D_OK, D3DERR_INVALIDCALL});  // vertices fill, indices fail
  g->DrawIndexedArray(v, 4, idx, 6, GPT_TRIANGLELIST);
  EXPECT_EQ(fake.draws().size(), 0u);
  EXPECT_EQ(fake.Count("DrawPrimitive") + fake.Count("DrawIndexedPrimitive"), 0);
  g->DrawArray(v, 6, GPT_TRIANGLELIST);
  EXPECT_EQ(fake.draws().size(), 1u);
}

// A lost device: every open clip gives its texture up, and the restore makes each again.
TEST_F(Dx8Test, ARestoredDeviceMakesTheClipTexturesAgain) {
  // Releasing the device resources drops the clip's texture, and restoring them makes it again,
  // which is checked through avi->texture.
  StartDevice();
  testing_support::TempDir dir;
  const std::string path = dir.Write(
      "clip.avi", testing_support::MakeAvi(8, 6, 5, 10, 1, testing_support::FlatFramesTopWhite()));
  auto* avi = static_cast<Dx8AVI*>(g->CreateAVI(path));
  ASSERT_NE(avi, nullptr);
  ASSERT_NE(avi->texture, nullptr);
  // Drawn like any picture, the clip binds its frame's texture.
  fake.ClearJournal();
  g->SetTexture(0, avi);
  const auto binds = fake.Calls("SetTexture");
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_NE(binds[0].args[1], 0.0);
  g->ReleaseDeviceResources();
  EXPECT_EQ(avi->texture, nullptr);
  g->RestoreDeviceResources();
  EXPECT_NE(avi->texture, nullptr);
  g->DestroyAVI(avi);
}

TEST_F(Dx8Test, DefaultTextureStagesGoStraightToTheDevice) {
  StartDevice();
  // Cached by an earlier call: the defaults are sent anyway.
  g->SetTextureStageState(0, GTSS_COLOROP, GTOP_MODULATE);
  fake.ClearJournal();
  g->SetDefaultTextureStages();
  const double expected[][3] = {
      {0, D3DTSS_COLOROP, D3DTOP_MODULATE},  {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
      {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},  {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
      {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},  {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
      {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
  };
  const auto calls = fake.Calls("SetTextureStageState");
  ASSERT_EQ(calls.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    for (size_t a = 0; a < 3; ++a) EXPECT_EQ(calls[i].args[a], expected[i][a]) << i;
  }
}

TEST_F(Dx8Test, ThreeDAndTwoTextureDrawsGoFromMemoryInTheirFormats) {
  StartDevice();
  // Vertex3D is six 4-byte fields, which gives the 24-byte stride checked below.
  Vertex3D points[4] = {};
  for (int i = 0; i < 4; ++i) points[i] = Vertex3D{float(i), 2.0f * i, 0.5f, 0xFF00FF00u, 0, 0};
  static const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};

  g->DrawArray3D(points, 4, GPT_LINELIST);
  // Draws with zero vertices or zero indices are skipped, so only two of these five calls reach
  // the device.
  g->DrawArray3D(points, 0, GPT_LINELIST);  // nothing to draw
  g->DrawIndexedArray3D(points, 4, idx, 6, GPT_TRIANGLELIST);
  g->DrawIndexedArray3D(points, 4, idx, 0, GPT_TRIANGLELIST);
  g->DrawIndexedArray3D(points, 0, idx, 6, GPT_TRIANGLELIST);
  ASSERT_EQ(fake.draws().size(), 2u);
  const auto& lines = fake.draws()[0];
  EXPECT_EQ(lines.method, "DrawPrimitiveUP");
  EXPECT_EQ(lines.type, D3DPT_LINELIST);
  EXPECT_EQ(lines.primitive_count, 2u);
  EXPECT_EQ(lines.fvf, kVertex3DFVF);
  EXPECT_EQ(lines.stride, 24u);
  ASSERT_EQ(lines.VertexCount(), 4u);
  EXPECT_EQ(lines.VertexAs<Vertex3D>(3).y, 6.0f);
  const auto& triangles = fake.draws()[1];
  EXPECT_EQ(triangles.method, "DrawIndexedPrimitiveUP");
  EXPECT_EQ(triangles.type, D3DPT_TRIANGLELIST);
  EXPECT_EQ(triangles.primitive_count, 2u);
  EXPECT_EQ(triangles.fvf, kVertex3DFVF);
  EXPECT_EQ(triangles.indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
  EXPECT_EQ(triangles.VertexAs<Vertex3D>(1).color, 0xFF00FF00u);
  // Only the two draws that reached the device count for this frame.
  EXPECT_EQ(g->GetDrawCallsThisFrame(), 2u);

  // Two textures: stage 1 blends over the first by its alpha for the draw and is switched
  // off again afterwards, with stage 0 unbound.
  ScreenVertex2Tex quad[4] = {};
  quad[2].u1 = 0.75f;
  fake.ClearJournal();
  g->DrawIndexedArray2Tex(quad, 4, idx, 6, GPT_TRIANGLELIST);
  ASSERT_EQ(fake.draws().size(), 1u);
  EXPECT_EQ(fake.draws()[0].fvf, kScreenVertex2TexFVF);
  EXPECT_EQ(fake.draws()[0].stride, sizeof(ScreenVertex2Tex));
  EXPECT_EQ(fake.draws()[0].primitive_count, 2u);
  EXPECT_EQ(fake.draws()[0].VertexAs<ScreenVertex2Tex>(2).u1, 0.75f);
  std::vector<std::string> journal;
  for (const auto& call : fake.journal()) journal.push_back(call.Text());
  // Where the call is in the journal; -1 when it is not there.
  const auto at = [&](const std::string& text) -> std::ptrdiff_t {
    const auto found = std::find(journal.begin(), journal.end(), text);
    return found == journal.end() ? -1 : found - journal.begin();
  };
  // Found by prefix, since the journal text of a call also holds its arguments.
  const auto draw = std::find_if(journal.begin(), journal.end(), [](const std::string& t) {
                      return t.rfind("DrawIndexedPrimitiveUP", 0) == 0;
                    }) - journal.begin();
  const std::string blend = "SetTextureStageState(1, " + std::to_string(D3DTSS_COLOROP) + ", " +
                            std::to_string(D3DTOP_BLENDCURRENTALPHA) + ")";
  const std::string off = "SetTextureStageState(1, " + std::to_string(D3DTSS_COLOROP) + ", " +
                          std::to_string(D3DTOP_DISABLE) + ")";
  EXPECT_GE(at(blend), 0) << fake.JournalText();
  // The blend must be set before the draw. Stage 1 being switched off and stage 0 being unbound
  // must come after it.
  EXPECT_LT(at(blend), draw);
  EXPECT_GT(at(off), draw) << fake.JournalText();
  EXPECT_GT(at("SetTexture(0, 0)"), draw) << fake.JournalText();
}

TEST_F(Dx8Test, BackBufferSizeSetsTheScreenMetrics) {
  StartDevice();
  // The back-buffer size sets the global metrics: the inverse width is 1/800 and the ratio of
  // height to width is 600 / 800 = 0.75.
  EXPECT_TRUE(g->SetBackBufferSize(800, 600));
  EXPECT_EQ(ScreenMetrics.width, 800u);
  EXPECT_EQ(ScreenMetrics.height, 600u);
  EXPECT_FLOAT_EQ(ScreenMetrics.invWidth, 1.0f / 800.0f);
  EXPECT_FLOAT_EQ(ScreenMetrics.heightOverWidth, 0.75f);
}

TEST_F(Dx8Test, TheFlashPlayerGetsARenderHandlerForTheDevice) {
  StartDevice();
  std::unique_ptr<gameswf::render_handler> handler = g->CreateFlashRenderHandler();
  EXPECT_NE(handler, nullptr);
  FlashDriver driver;
  // Init gives the driver its own handler, which must be the one gameswf returns globally.
  driver.Init();
  EXPECT_NE(driver.renderHandler, nullptr);
  EXPECT_EQ(driver.renderHandler.get(), gameswf::get_render_handler());
  driver.Shutdown();
}

}  // namespace
