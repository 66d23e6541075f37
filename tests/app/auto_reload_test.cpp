/*
 * Tests the debug reload hotkeys. A key acts only while the modifier query reports the chord held.
 * The built-in font key reloads fonts, and the image key unloads surfaces that are not kept
 * loaded. For a custom key, only its first binding counts. The singleton is made on first request
 * and listens on the keyboard device. Global counters record what the fake font and surface saw.
 * The fixture swaps in a query that reads g_chordDown, and afterwards restores the old query and
 * destroys the singleton.
 */
#include "app/auto_reload.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/res_man.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"

namespace {

// Read by the substituted modifier query; setting it true simulates both modifiers being held.
bool g_chordDown = false;
int g_fontReloads = 0;
int g_surfaceUnloads = 0;

// A font whose reload only counts, so the test can see how many reloads a key caused.
class CountingFont : public Font {
 public:
  CountingFont() : Font("counting") {}
  bool Reload() override {
    ++g_fontReloads;
    return true;
  }
  void BindAtlas(bool) override {}
  void DrawTextW(const std::u16string&, const Vec2&, const Vec2&, uint32_t, uint32_t,
                 uint32_t) override {}
};

// A surface that counts unloads; it is registered for the .fks extension, so the resource manager
// creates it.
class CountingSurface : public Surface {
 public:
  void Prepare() override {}
  void Unload() override { ++g_surfaceUnloads; }
  bool Bind(uint32_t) override { return true; }
  std::unique_ptr<HitMask> CreateHitMask() override { return nullptr; }
};

class AutoReloadTest : public ::testing::Test {
 protected:
  // dir_ is declared before cwd_, so the folder exists before it becomes the working folder, and
  // the .fks files load by bare name.
  AutoReloadTest() : cwd_(dir_.path()) {
    previousQuery_ = AutoReload::SetModifierQuery([] { return g_chordDown; });
    g_chordDown = false;
    g_fontReloads = 0;
    g_surfaceUnloads = 0;
  }
  ~AutoReloadTest() override {
    AutoReload::SetModifierQuery(previousQuery_);
    AutoReload::Destroy();
  }

  // Sends only a key-down record, never the matching key-up.
  static void Press(uint32_t code) {
    input::KeyRecord key;
    key.code = code;
    key.down = true;
    AutoReload::Instance().OnKeyDown(key);
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  AutoReload::ModifierQuery previousQuery_ = nullptr;
};

TEST_F(AutoReloadTest, CtrlAltFReloadsFontsAndCtrlAltIReloadsImages) {
  FontManager::Instance().Add("counting", std::make_unique<CountingFont>());
  dir_.Write("a.fks", "x");
  dir_.Write("b.fks", "x");
  res::ResMan& manager = res::ResMan::Instance();
  manager.RegisterExtension(
      []() -> std::unique_ptr<res::ResourceFile> { return std::make_unique<CountingSurface>(); },
      "fks");
  // a.fks can be unloaded while b.fks is kept loaded, so the image key should unload exactly one
  // surface.
  ASSERT_NE(manager.Load("a.fks"), nullptr);
  auto* kept = dynamic_cast<Surface*>(manager.Load("b.fks"));
  ASSERT_NE(kept, nullptr);
  kept->keepLoaded = true;

  // Without both modifiers down, and for other keys, nothing happens.
  Press(AutoReload::kFontKey);
  Press(AutoReload::kImageKey);
  g_chordDown = true;
  // 'G' has no binding, so even with the chord held it does nothing.
  Press('G');
  EXPECT_EQ(g_fontReloads, 0);
  EXPECT_EQ(g_surfaceUnloads, 0);

  Press(AutoReload::kFontKey);
  EXPECT_EQ(g_fontReloads, 1);
  Press(AutoReload::kFontKey);
  EXPECT_EQ(g_fontReloads, 2) << "once per key-down";
  Press(AutoReload::kImageKey);
  EXPECT_EQ(g_surfaceUnloads, 1) << "a surface kept loaded is left alone";
  EXPECT_EQ(g_fontReloads, 2);
}

TEST_F(AutoReloadTest, TheFirstBindingOfAKeyWins) {
  static int custom = 0;
  custom = 0;
  AutoReload& reload = AutoReload::Instance();
  // kFontKey already has its built-in binding, so this one is ignored; the font counter later
  // shows the original ran and custom was not bumped.
  reload.AddReload(
      AutoReload::kFontKey, [](int32_t) { ++custom; }, 0);
  reload.AddReload(
      'K', [](int32_t user) { custom += user; }, 5);
  // This second binding for 'K' is dropped. The first one runs with its user value, so custom ends
  // at 5 rather than -100.
  reload.AddReload(
      'K', [](int32_t) { custom = -100; }, 0);
  // A binding with a null callback; pressing 'N' below must leave both counts unchanged.
  reload.AddReload('N', nullptr, 0);
  FontManager::Instance().Add("counting", std::make_unique<CountingFont>());
  g_chordDown = true;
  Press(AutoReload::kFontKey);
  Press('K');
  Press('N');
  EXPECT_EQ(g_fontReloads, 1);
  EXPECT_EQ(custom, 5);
}

TEST_F(AutoReloadTest, TheObjectExistsOnlyOnceAskedForAndListensForKeys) {
  // This holds only because the previous test's fixture destroyed its instance.
  EXPECT_FALSE(AutoReload::Exists());
  AutoReload& reload = AutoReload::Instance();
  EXPECT_TRUE(AutoReload::Exists());
  EXPECT_TRUE(reload.IsEnabled());
  EXPECT_EQ(reload.GetDevice(), &input::KeyboardDevice::Instance());
}

}  // namespace
