// The readers of the shipped Lua files that lua_table_fuzz's generic walk does not reach:
// a Lua sprite set, a skin file, the splash pages (distro/distro.lua), config.ini and the
// font table (fonts/fonts.lua). The first byte picks the reader; the rest runs under the
// script budget as that file.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/boot_loader.h"
#include "app/game_script.h"
#include "core/log.h"
#include "graphics/fake_graphics.h"
#include "lua_fuzz_budget.h"
#include "script/state_holder.h"
#include "ui/font_manager.h"
#include "ui/sprite_set.h"
#include "ui/ui_skin.h"

namespace shipped_lua_fuzz {

namespace {

// The configuration holder of the application, on the fuzzed state.
class FuzzConfig : public script::StateHolder {
 public:
  explicit FuzzConfig(LuaPlus::LuaState* state) { state_ = state; }
};

void ReadSprites(LuaPlus::LuaState* state) {
  ui::SpriteSet& set = ui::SpriteSet::Instance();
  set.ReadState(state, "ui_img/fuzz_sprites.lua", false);
  for (int32_t i = 0; i < set.GetCount(); ++i) {
    if (!set.GetByIndex(i)) std::abort();
  }
  set.Clear();
}

void ReadSkins(LuaPlus::LuaState* state) {
  ui::UISkin& skins = ui::UISkin::Instance();
  skins.ReadState(state);
  skins.Clear();
}

void ReadPages(LuaPlus::LuaState* state) {
  BootLoader loader(true);
  loader.ReadState(state);
  for (size_t i = 0; i < loader.GetPageCount(); ++i) {
    if (!loader.GetPage(i)) std::abort();
  }
}

void ReadConfig(LuaPlus::LuaState* state) {
  FuzzConfig config(state);  // closes the state
  config.GetTableString("Config", "SaveFile", "quillet");
  config.GetTableString("Config", "Language", "auto");
  config.GetTableBool("Config", "ForceLang", false);
  config.GetTableInt("Config", "RemapConsole", 0);
}

// The fonts of the default language and of a mapped one; the fonts made are dropped again.
void ReadFonts(LuaPlus::LuaState* state) {
  GameScript script;
  script.ReadFontDefinitions(state, "fonts/fonts.lua", "");
  script.ReadFontDefinitions(state, "fonts/fonts.lua", "english");
  FontManager::Instance().Shutdown();
}

}  // namespace

VANTOR_FUZZ_TARGET(shipped_lua_fuzz)(const uint8_t* data, size_t size) {
  static graphics_test::FakeGraphics* graphics = [] {
    fuzz_support::QuietLog();
    auto* g = new graphics_test::FakeGraphics();
    g->AddImage("a.png", 64, 32);  // records naming it make sprites and skin pieces
    return g;
  }();
  (void)graphics;
  if (size < 1) return 0;
  const uint8_t kind = data[0] % 5;
  static const char* const kNames[] = {"ui_img/fuzz_sprites.lua", "ui_img/fuzz_skin.lua",
                                       "distro/distro.lua", "config.ini",
                                       "fonts/fonts.lua"};
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data + 1, size - 1, kNames[kind]);
  if (!state) return 0;
  switch (kind) {
    case 0:
      ReadSprites(state);
      break;
    case 1:
      ReadSkins(state);
      break;
    case 2:
      ReadPages(state);
      break;
    case 4:
      ReadFonts(state);
      break;
    default:
      ReadConfig(state);
      return 0;
  }
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace shipped_lua_fuzz
