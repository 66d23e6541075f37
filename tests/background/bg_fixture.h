// Background tests run in a fresh working folder with captured log lines, on the recording
// fake device at 1024 x 768, which knows a few pictures: "a.png" and "b.png" (512 x 512
// tiles), "cloud.png" (128 x 64) and "sb.png" (64 x 64).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "background/bg_scene.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "script/script_fixture.h"

namespace background_test {

class BackgroundFixture : public script_test::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    SetScreenMetrics(1024, 768);
    gfx_.AddImage("a.png", 512, 512);
    gfx_.AddImage("b.png", 512, 512);
    gfx_.AddImage("cloud.png", 128, 64);
    gfx_.AddImage("sb.png", 64, 64);
    RandomGen::Instance().Seed(99);
  }

  // A scene read from the text of a `BGScene` file.
  void LoadText(background::BGScene& scene, const std::string& text) {
    Write("scene.lua", text);
    ASSERT_TRUE(scene.Load("scene.lua"));
  }

  graphics_test::FakeGraphics gfx_;
};

}  // namespace background_test
