// A Direct3D 8 graphics object over the recording fake, a scripted desktop and a headless
// game window, for the tests of the device, its images and its render targets.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/window_handler.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "core/res_man.h"
#include "doubles/d3d8_fake.h"
#include "doubles/fake_display.h"
#include "doubles/fake_message_boxes.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "graphics_fixture.h"
#include "platform/win32/display.h"
#include "platform/win32/message_box.h"
#include "support/temp_dir.h"

namespace dx8_test {

// An uncompressed top-down tga; 32 bits keep alpha, 24 bits do not.
inline std::string Tga(int w, int h, const std::vector<uint32_t>& argb, int bits = 32) {
  std::string s(18, '\0');
  s[2] = 2;
  s[12] = static_cast<char>(w & 0xFF);
  s[13] = static_cast<char>(w >> 8);
  s[14] = static_cast<char>(h & 0xFF);
  s[15] = static_cast<char>(h >> 8);
  s[16] = static_cast<char>(bits);
  s[17] = static_cast<char>(bits == 32 ? 0x28 : 0x20);
  for (int i = 0; i < w * h; ++i) {
    const uint32_t p = argb.empty() ? 0xFF808080u : argb[static_cast<size_t>(i)];
    s += static_cast<char>(p & 0xFF);
    s += static_cast<char>((p >> 8) & 0xFF);
    s += static_cast<char>((p >> 16) & 0xFF);
    if (bits == 32) s += static_cast<char>(p >> 24);
  }
  return s;
}

class Dx8Test : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    platform::d3d8::UseFake(&fake);
    platform::UseFakeDisplay(&display);
    res::ResMan::Instance().Reset();
    ForgetSurfaceFileTypes();
  }
  void TearDown() override {
    DestroyGraphics();
    handler.reset();
    res::ResMan::Instance().Reset();
    ForgetSurfaceFileTypes();
    platform::UseFakeDisplay(nullptr);
    platform::d3d8::UseFake(nullptr);
    DrawingGlobalsTest::TearDown();
  }

  // The window handler for the current desktop and a game area of w x h.
  void MakeHandler(uint32_t w = 1024, uint32_t h = 768) {
    handler = std::make_unique<WindowHandlerWin32>(w, h);
    ASSERT_TRUE(handler->CreateGameWindow("test", true));
  }
  // A graphics object started over the fake.
  void Start(uint32_t w = 1024, uint32_t h = 768) {
    if (!handler) MakeHandler(w, h);
    CreateGraphics();
    g = static_cast<Dx8Graphics*>(Graphics::Instance());
    g->SetDisplayHost(handler.get());
    g->SetWindowHandle(handler->window);
    ASSERT_TRUE(g->Init());
  }
  // Started and with a device of the game area's size.
  void StartDevice(bool fullScreen = false) {
    Start();
    ASSERT_TRUE(g->CreateDevice(1024, 768, fullScreen, 0));
    fake.ClearJournal();
    log.clear();
  }
  bool Logged(const std::string& text) const { return log.text().find(text) != std::string::npos; }

  platform::d3d8::FakeD3D fake;
  platform::FakeDisplay display;
  platform::FakeMessageBoxes boxes;
  testing_support::DebugCapture log;
  std::unique_ptr<WindowHandlerWin32> handler;
  Dx8Graphics* g = nullptr;
};

}  // namespace dx8_test
