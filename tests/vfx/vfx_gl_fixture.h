// Effects drawn on a real device (Xvfb with Mesa in CI) and read back through screenshots:
// a 1024 x 768 window in a fresh working folder with an "img" folder for test pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/window_handler.h"
#include "core/res_man.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "graphics/graphics_fixture.h"
#include "platform/d3d8/d3d8_gl.h"
#include "support/archive_builder.h"
#include "support/bmp_shot.h"
#include "support/png_writer.h"
#include "support/temp_dir.h"

namespace vfx_test {

// Picks one 8-bit channel out of a packed colour: a shift of 16 on 0x00AABBCC gives 0xAA, a shift
// of 0 gives 0xCC.
inline int ChannelOf(uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

class VfxGLTest : public DrawingGlobalsTest {
 protected:
  // False (the test skips) without a display.
  bool Open(const char* title) {
    // Without a display the test returns early and creates no folder or window, so TearDown finds
    // g_ null and only resets the empty pointers.
    if (!platform::d3d8::DisplayAvailable()) return false;
    // The temporary folder is made before the working folder moves into it, so relative image
    // paths such as "img/x.png" resolve inside it.
    dir_ = std::make_unique<testing_support::TempDir>();
    cwd_ = std::make_unique<testing_support::ScopedWorkingFolder>(dir_->path());
    std::filesystem::create_directories(dir_->File("img"));
    // Resources and surface file types left by earlier tests are cleared before the window and
    // device exist.
    res::ResMan::Instance().Reset();
    ForgetSurfaceFileTypes();
    handler_ = std::make_unique<WindowHandlerWin32>(1024, 768);
    EXPECT_TRUE(handler_->CreateGameWindow(title));
    EXPECT_TRUE(handler_->InitGraphics());
    g_ = Graphics::Instance();
    EXPECT_NE(g_, nullptr);
    // The EXPECTs above record failures but carry on; only a null Graphics or a device that cannot
    // be made turns into false.
    return g_ && g_->CreateDevice(1024, 768, false, 0);
  }
  void BeginFrame(uint32_t clear) {
    // The screenshot is requested before the frame, so Present writes it into the temporary folder
    // and EndFrame reads it back as shot.bmp.
    g_->RequestScreenshot(dir_->File("shot"), false);
    g_->SetDefaultRenderStates();
    g_->Clear(clear, 1.0f, 0, true, true, true);
    ASSERT_TRUE(g_->BeginFrame());
  }
  bool EndFrame() {
    g_->EndFrame();
    EXPECT_TRUE(g_->Present());
    return shot_.Load(dir_->File("shot.bmp"));
  }
  // Screenshot pixel of a screen fraction.
  uint32_t At(float fx, float fy) const {
    // Truncates to whole pixels: (0.5, 0.5) reads pixel (512, 384).
    return shot_.At(static_cast<int32_t>(fx * 1024.0f), static_cast<int32_t>(fy * 768.0f));
  }
  void WriteSolidPng(const std::string& name, int w, int h, uint32_t argb) {
    // The pixel count is taken in size_t, so w times h is not multiplied as an int.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, argb);
    ASSERT_TRUE(testing_support::WritePng(dir_->File(name), w, h, pixels.data()));
  }
  void TearDown() override {
    if (g_) {
      // Graphics goes down before the window is released, and only when Open got that far.
      g_->Shutdown();
      DestroyGraphics();
      res::ResMan::Instance().Reset();
      ForgetSurfaceFileTypes();
    }
    handler_.reset();
    // The working folder is restored before the temporary folder is deleted, so the folder is not
    // in use when it goes.
    cwd_.reset();
    dir_.reset();
    DrawingGlobalsTest::TearDown();
  }

  std::unique_ptr<testing_support::TempDir> dir_;
  std::unique_ptr<testing_support::ScopedWorkingFolder> cwd_;
  std::unique_ptr<WindowHandlerWin32> handler_;
  // Not owned: DestroyGraphics in TearDown releases it.
  Graphics* g_ = nullptr;
  // Holds the last screenshot that EndFrame loaded; At reads from it.
  testing_support::BmpShot shot_;
};

}  // namespace vfx_test
