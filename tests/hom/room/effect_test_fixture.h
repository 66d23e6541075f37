// Scene effects made from a small effect table written into "infos/" of a fresh working
// folder, on a 1024 x 768 screen with fake pictures; sound events and log lines are
// recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "doubles/fake_content.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/room/hom_effect.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace effect_test {

// Answers no sound for every event and keeps what was asked.
class RecordingSounds : public hom::SoundEventTable {
 public:
  bool Choose(const std::string& name, int32_t kind, int32_t event, Choice*) override {
    asked.emplace_back(name, kind, event);
    return false;
  }
  bool HasGroupRecords() const override { return false; }

  // How often the effect of that name fired the event.
  int Count(const std::string& name, int32_t event) const {
    int n = 0;
    for (const auto& [who, kind, what] : asked) {
      n += who == name && kind == hom::kSoundKindEffect && what == event;
    }
    return n;
  }

  std::vector<std::tuple<std::string, int32_t, int32_t>> asked;
};

class EffectTest : public ::testing::Test {
 protected:
  EffectTest() {
    std::filesystem::create_directories(dir_.File("infos"));
    std::filesystem::create_directories(dir_.File("effects"));
    std::filesystem::create_directories(dir_.File("cutscenes"));
    SetScreenMetrics(1024, 768);
    content_.sounds = &sounds_;
    Lines().clear();
    Log::Instance().lineCallback = &Capture;
    for (const char* name : {"a.png", "b.png", "c.png", "particles/spark.png"}) {
      graphics_.AddImage(name, 64, 32);
    }
  }
  ~EffectTest() override {
    // The effects go before the caches they hold things of.
    hom::HOMEffectFactory::Instance().DeleteAll();
    Log::Instance().lineCallback = nullptr;
  }

  // Writes infos/effects.lua; the table reads it at its first use.
  void Effects(const std::string& records) {
    dir_.Write("infos/effects.lua", "Effects = {" + records + "}");
  }
  // effects/<name>.p2d with one emitter of `count` particles living `life` seconds.
  void Particles(const std::string& name, int count, float life, int emitters = 1) {
    std::string text = "Part2D = {";
    for (int i = 0; i < emitters; ++i) {
      text += "{ Image = 'particles/spark.png', MaxC = " + std::to_string(count) +
              ", GenRate = 0.01, Lifespan = { " + std::to_string(life) + ", " +
              std::to_string(life) +
              " }, MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 }, FuzzyBirth = { 0, 0 } },";
    }
    dir_.Write("effects/" + name + ".p2d", text + "}");
  }

  hom::HOMEffect* Start(const std::string& text, Vec2 position = Vec2(0.25f, 0.25f),
                        Vec2 size = Vec2(0.1f, 0.1f), int32_t layer = 0) {
    return hom::HOMEffectFactory::Instance().Create(text, position, size, true, layer, nullptr);
  }

  static bool Logged(const std::string& text) {
    for (const std::string& line : Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static bool Capture(const char* line) {
    Lines().emplace_back(line);
    return true;
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  graphics_test::FakeGraphics graphics_;
  RecordingSounds sounds_;
  test_doubles::FakeContent content_;
};

}  // namespace effect_test
