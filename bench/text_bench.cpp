// Laying out and placing the glyphs of a paragraph: every text of a busy screen (widget
// texts, the item list, debug texts) goes through this each frame it is drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/screen_metrics.h"
#include "graphics/font.h"

namespace {

// Glyphs for printable ASCII, 8 to 12 pixels wide, and no device: the placement computes
// every quad's bounds but draws nothing.
class BenchFont : public Font {
 public:
  BenchFont() : Font("bench") {
    height_ = 18;
    for (char16_t c = 32; c < 127; ++c) {
      auto glyph = std::make_unique<GlyphData>();
      glyph->code = c;
      glyph->width = 8 + c % 5;
      glyph->height = 18;
      glyph->offset = 1;
      glyphs_.AddKey(c, std::move(glyph));
    }
  }
  void DrawTextW(const std::u16string&, const Vec2&, const Vec2&, uint32_t, uint32_t,
                 uint32_t) override {}
  void BindAtlas(bool) override {}
};

void BM_MeasureParagraph(benchmark::State& state) {
  SetScreenMetrics(1024, 768);
  BenchFont font;
  std::u16string text;
  while (text.size() < static_cast<size_t>(state.range(0))) {
    text += u"The caravan travels by night, and every town it reaches asks for a lantern. ";
  }
  text.resize(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    Vec2 position(0.1f, 0.1f), size;
    font.MeasureTextW(text, Vec2(0.4f, 0.8f), &position, &size, Font::kCentre);
    benchmark::DoNotOptimize(size);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeasureParagraph)->Arg(80)->Arg(1000);

}  // namespace
