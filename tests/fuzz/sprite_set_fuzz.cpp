// The binary sprite file from any bytes, then the frame maths of every entry it made.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/log.h"
#include "graphics/fake_graphics.h"
#include "ui/sprite_set.h"
#include "ui/ui_sprite.h"

namespace sprite_set_fuzz {

VANTOR_FUZZ_TARGET(sprite_set_fuzz)(const uint8_t* data, size_t size) {
  static graphics_test::FakeGraphics* graphics = [] {
    for (uint32_t& m : Log::Instance().outputMask) m = 0;
    auto* g = new graphics_test::FakeGraphics();
    g->AddImage("a.png", 64, 32);  // forced records naming it load a picture
    return g;
  }();
  (void)graphics;
  if (size > (1u << 20)) return 0;
  ui::SpriteSet& set = ui::SpriteSet::Instance();
  set.LoadBinaryData(data, size, "fuzz.bin");
  for (int32_t i = 0; i < set.GetCount(); ++i) {
    ui::SpriteInstance* e = set.GetByIndex(i);
    Vec2 a;
    Vec2 b;
    e->GetFrameSize(a);
    e->GetFrameUV(1.5f, a, b);
    e->GetFrameUVByIndex(-7, a, b);
    int32_t cycles = 0;
    float time = 0.0f;
    e->Advance(cycles, time, 0.25f, i % 2 == 0);
    ui::UISprite sprite;
    sprite.Load(e->name);
    sprite.size = Vec2(0.1f, 0.1f);
    sprite.BuildHitMask();
    sprite.HitTestPixel(Vec2(0.05f, 0.05f), false, 0.1f);
    sprite.Animate(0.1f);
  }
  set.Clear();
  return 0;
}

}  // namespace sprite_set_fuzz
