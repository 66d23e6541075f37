// Particle tests run in a fresh working folder with captured log lines, on the recording
// fake device that knows one particle picture, "p.png".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "particles/emitter_group.h"
#include "script/script_fixture.h"

namespace part2d_test {

class Part2DFixture : public script_test::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    SetScreenMetrics(800, 600);
    gfx_.AddImage("p.png", 16, 16);
    RandomGen::Instance().Seed(1234);
  }

  // A code-made emitter with a picture and a pool, so it is not inert.
  part2d::Part2DEmitter* AddLiveEmitter(part2d::Part2DSystem& s, int32_t maxC) {
    part2d::Part2DEmitter* e = s.AddEmitter();
    e->Setup(maxC, "p.png");
    return e;
  }

  graphics_test::FakeGraphics gfx_;
};

}  // namespace part2d_test
