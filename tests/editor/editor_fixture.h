// Editor tests run in a fresh working folder (autosaves land in its "autosave" folder) on the
// recording fake device at 1000 x 500, with the modifier keys scripted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "core/screen_metrics.h"
#include "editor/editor_main.h"
#include "graphics/fake_graphics.h"
#include "script/script_fixture.h"

namespace editor_test {

// Virtual-key codes the editor tests press.
constexpr uint32_t kVkControl = 0x11, kVkShift = 0x10, kVkSpace = 0x20;
// Arrow keys step a brush when held, and Insert and Delete raise and lower its value, as the
// editor tests drive them.
constexpr uint32_t kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;
constexpr uint32_t kVkInsert = 0x2D, kVkDelete = 0x2E, kVkAdd = 0x6B, kVkSubtract = 0x6D;
constexpr uint32_t kVkF2 = 0x71, kVkF9 = 0x78, kVkF10 = 0x79;

// Compares both coordinates within 1e-5 and names the first argument on failure. Each argument is
// evaluated once into a local, and the do-while makes the macro one statement that takes a
// trailing semicolon.
#define EXPECT_VEC2_NEAR(a, b)              \
  do {                                      \
    const Vec2 va_ = (a);                   \
    const Vec2 vb_ = (b);                   \
    EXPECT_NEAR(va_.x, vb_.x, 1e-5f) << #a; \
    EXPECT_NEAR(va_.y, vb_.y, 1e-5f) << #a; \
  } while (0)

// One value shared by the whole test process and reset to 0 by SetUp; tests set it to kModCtrl or
// kModShift to script which modifiers are held.
inline uint32_t& FakeModifiers() {
  static uint32_t mods = 0;
  return mods;
}

// An edited object holding one number, saved as text.
class NumberDoc : public editor::GameBase {
 public:
  // Counts every attempt, failed or not. With failSave set it returns false before opening the
  // file, so nothing is written.
  bool Save(const std::string& fileName) override {
    ++saves;
    if (failSave) return false;
    std::ofstream out(fileName);
    out << value;
    return static_cast<bool>(out);
  }
  // Returns false and keeps value when the file is missing or does not start with an integer, such
  // as text reading "not a number".
  bool Load(const std::string& fileName) override {
    ++loads;
    std::ifstream in(fileName);
    int v = 0;
    if (!(in >> v)) return false;
    value = v;
    return true;
  }
  // Only counts the call; value is left as it was.
  bool Reset() override {
    ++resets;
    return true;
  }
  int value = 0;
  int saves = 0;
  int loads = 0;
  int resets = 0;
  bool failSave = false;
};

// Each test runs the script fixture's SetUp first, then fixes the screen size and hooks the
// editor's modifier query.
class EditorFixture : public script_test::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    // On 1000 x 500, one pixel is 0.001 of the width and 0.002 of the height in normalised units.
    SetScreenMetrics(1000, 500);
    FakeModifiers() = 0;
    // The editor asks this lambda for the held modifiers, so setting FakeModifiers scripts Ctrl
    // and Shift.
    editor::SetModifierQuery([] { return FakeModifiers(); });
  }

  // A key-down record with only its code set.
  static input::KeyRecord Key(uint32_t code) {
    input::KeyRecord k;
    k.code = code;
    k.down = true;
    return k;
  }
  // In these tests, index 0 is the left button and 1 is the right.
  static input::ButtonRecord Button(uint32_t index) {
    input::ButtonRecord b;
    b.button = index;
    return b;
  }
  // A missing file reads as an empty string rather than an error.
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  graphics_test::FakeGraphics gfx_;
};

}  // namespace editor_test
