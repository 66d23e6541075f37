/*
 * Tests the font manager singleton, which adds fonts by name through the graphics device, queues
 * formatted texts and draws them later with a given or default font. A fake device hands out
 * RecordingFont objects that count builds and end-of-draw calls and keep each drawn text, so
 * order, colour and position are checked without a screen. Because the manager is shared, the
 * fixture empties its queue, fonts and default font after every test. The last two tests put real
 * font files in a temporary working folder and check how Init registers them and reports missing
 * or unreadable ones.
 */
#include "ui/font_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "core/string_util.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "platform/gdi/gdi.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

using testing_support::DebugCapture;

// Remembers what it was asked to draw; measures every text as 0.2 by 0.1.
class RecordingFont : public Font {
 public:
  // One DrawTextW call, kept as UTF-8 text, position and colour so tests can compare them
  // directly.
  struct Drawn {
    std::string text;
    Vec2 position;
    uint32_t colour;
  };
  explicit RecordingFont(const std::string& name) : Font(name) {}
  // Accepts any parameters and only counts; a count of 1 proves a repeated name was not built
  // again.
  bool Build(const std::string&, int32_t, int32_t, int32_t, int32_t, bool) override {
    ++builds;
    return true;
  }
  void DrawTextW(const std::u16string& text, const Vec2& position, const Vec2&, uint32_t,
                 uint32_t colour, uint32_t) override {
    drawn.push_back({util::WideToUtf8(text), position, colour});
  }
  // A fixed 0.2 by 0.1 size makes centring predictable: text centred at (0.5, 0.5) is queued at
  // (0.5 - 0.1, 0.5 - 0.05) = (0.4, 0.45).
  void MeasureTextW(const std::u16string&, const Vec2&, Vec2*, Vec2* size, uint32_t,
                    int*) override {
    *size = Vec2(0.2f, 0.1f);
  }
  // Counted so tests can see how many times the manager ended drawing with this font.
  void EndDraw() override { ++endDraws; }
  void BindAtlas(bool) override {}

  std::vector<Drawn> drawn;
  int builds = 0;
  int endDraws = 0;
};

// Makes recording fonts, as the device makes its own kind.
class FontGraphics : public graphics_test::FakeGraphics {
 public:
  // Every font AddFont creates is therefore a RecordingFont, which is what lets Add use
  // static_cast on its result.
  std::unique_ptr<Font> CreateFont(const std::string& name) override {
    return std::make_unique<RecordingFont>(name);
  }
};

class FontManagerTest : public DrawingGlobalsTest {
 protected:
  // The manager outlives each test, so its queue, fonts and default pointer are cleared before the
  // base fixture tears down; otherwise the next test would start with these fonts.
  void TearDown() override {
    fonts().ClearQueue();
    fonts().Clear();
    fonts().defaultFont = nullptr;
    DrawingGlobalsTest::TearDown();
  }
  static FontManager& fonts() { return FontManager::Instance(); }
  RecordingFont* Add(const std::string& name, const std::string& face = "Verdana") {
    return static_cast<RecordingFont*>(fonts().AddFont(name, face, 0, 16, false, 500, 0));
  }

  FontGraphics graphics;
  // Captures debug output so tests can search it for the manager's warnings.
  DebugCapture log;
};

TEST_F(FontManagerTest, AddFontKeepsTheFirstFontOfANameAndFindsNamesInAnyCase) {
  RecordingFont* font = Add("SmallFont");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetFace(), "Verdana");
  EXPECT_EQ(font->builds, 1);
  // Other parameters under the same name give the font as it is.
  EXPECT_EQ(fonts().AddFont("SMALLFONT", "Arial", 9, 30, true, 900, 0), font);
  EXPECT_EQ(font->GetHeight(), 16);
  EXPECT_EQ(font->builds, 1);
  EXPECT_EQ(fonts().Find("smallfont"), font);
  EXPECT_EQ(fonts().Find("bigfont"), nullptr);
  // An empty name or an empty face is refused with nullptr and adds nothing, leaving the size at
  // 1.
  EXPECT_EQ(fonts().AddFont("", "Verdana", 0, 16, false, 500, 0), nullptr);
  EXPECT_EQ(fonts().AddFont("Empty", "", 0, 16, false, 500, 0), nullptr);
  EXPECT_EQ(fonts().Size(), 1u);
}

TEST_F(FontManagerTest, QueuedTextsDrawInOrderWithTheirFontAndColour) {
  RecordingFont* small = Add("SmallFont");
  RecordingFont* big = Add("BigFont");
  fonts().defaultFont = small;

  // The expected "50% of 100%s" shows the formatted text is drawn as is; the %s inside the
  // argument is not formatted a second time.
  fonts().DrawTextF(Vec2(0.1f, 0.2f), "%d%% of %s", 50, "100%s");
  // Applies to texts queued after it; the first text stays white, and after rendering the colour
  // is white again.
  fonts().debugColour = 0xAFFFFFFF;
  fonts().DrawTextFontF(Vec2(0.3f, 0.4f), big, "%s", "second");
  fonts().DrawTextF(Vec2(0.5f, 0.5f), "%s", "third");
  fonts().RenderQueuedText();
  // Draws nothing more, so the counts below show the first call emptied the queue.
  fonts().RenderQueuedText();  // the queue is empty now

  ASSERT_EQ(small->drawn.size(), 2u);
  EXPECT_EQ(small->drawn[0].text, "50% of 100%s");
  EXPECT_FLOAT_EQ(small->drawn[0].position.y, 0.2f);
  EXPECT_EQ(small->drawn[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(small->drawn[1].text, "third");
  EXPECT_EQ(small->drawn[1].colour, 0xAFFFFFFFu);
  ASSERT_EQ(big->drawn.size(), 1u);
  EXPECT_EQ(big->drawn[0].colour, 0xAFFFFFFFu);
  EXPECT_EQ(fonts().debugColour, 0xFFFFFFFFu);  // white again after drawing
  EXPECT_EQ(small->endDraws, 2);
  EXPECT_EQ(log.text().find("Invalid default font!"), std::string::npos);
}

// With no default set, the font named SmallFont is chosen even though BigFont was added first; the
// warning is logged only for the pass that had no default.
TEST_F(FontManagerTest, WithoutADefaultFontSmallFontOrTheFirstFontTakesOver) {
  RecordingFont* big = Add("BigFont");
  RecordingFont* small = Add("SmallFont");
  fonts().DrawTextF(Vec2(0.0f, 0.0f), "%s", "one");
  fonts().RenderQueuedText();
  fonts().DrawTextF(Vec2(0.0f, 0.0f), "%s", "two");
  fonts().RenderQueuedText();
  EXPECT_EQ(fonts().defaultFont, small);
  EXPECT_EQ(small->drawn.size(), 2u);
  EXPECT_TRUE(big->drawn.empty());
  // Warned once: the second drawing had a default font.
  const std::string text = log.text();
  const size_t first = text.find("Invalid default font!");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("Invalid default font!", first + 1), std::string::npos);

  // Without SmallFont the fallback is the first remaining font, BigFont.
  fonts().Remove("SmallFont");
  fonts().defaultFont = nullptr;
  fonts().DrawTextF(Vec2(0.0f, 0.0f), "%s", "three");
  fonts().RenderQueuedText();
  EXPECT_EQ(fonts().defaultFont, big);
  EXPECT_EQ(big->drawn.size(), 1u);
}

// With no font at all the queued text is dropped rather than kept for later.
TEST_F(FontManagerTest, WithNoFontsAtAllTheQueueIsDroppedWithBothWarnings) {
  fonts().DrawTextF(Vec2(0.0f, 0.0f), "%s", "lost");
  fonts().RenderQueuedText();
  EXPECT_TRUE(fonts().GetQueue().empty());
  EXPECT_NE(log.text().find("Invalid default font!"), std::string::npos);
  EXPECT_NE(log.text().find("No valid fonts!!"), std::string::npos);
}

TEST_F(FontManagerTest, CentredTextsAreCentredByTheMeasuringFont) {
  // Queued before any font exists, so nothing measures it and its position stays at (0.5, 0.5).
  fonts().DrawTextCenteredF(Vec2(0.5f, 0.5f), "%s", "before any font");
  RecordingFont* font = Add("SmallFont");
  fonts().defaultFont = font;
  fonts().DrawTextCenteredF(Vec2(0.5f, 0.5f), "%s", "centred");
  fonts().DrawTextCenteredFontF(nullptr, Vec2(0.5f, 0.5f), "%s", "by the default font");

  const auto& queue = fonts().GetQueue();
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_FLOAT_EQ(queue[0].position.x, 0.5f);
  EXPECT_FLOAT_EQ(queue[0].position.y, 0.5f);
  for (size_t i : {size_t{1}, size_t{2}}) {
    EXPECT_FLOAT_EQ(queue[i].position.x, 0.4f);
    EXPECT_FLOAT_EQ(queue[i].position.y, 0.45f);
    // Centred entries keep a null font, so the default font at render time draws them.
    EXPECT_EQ(queue[i].font, nullptr);
  }
}

TEST_F(FontManagerTest, InitMakesTheDefaultFontOnceAndRegistersTheShippedFontFiles) {
  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  // Skips when the platform cannot resolve the face; the copy goes into fonts/ under the temporary
  // working folder.
  const std::string shipped = gdi::ResolveFaceFile("DejaVu Sans", 400);
  if (shipped.empty()) GTEST_SKIP() << "no shipped face";
  std::filesystem::create_directories(dir.File("fonts"));
  std::filesystem::copy_file(shipped, dir.File("fonts/face.ttf"));

  // Init makes a font named "Default" with weight 500 and height 12, sets it as default, and
  // registers fonts/face.ttf so the face now resolves to the copy.
  ASSERT_TRUE(fonts().Init("times new roman", 6, 12, 0));
  Font* font = fonts().Find("Default");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(fonts().defaultFont, font);
  EXPECT_EQ(font->GetFace(), "times new roman");
  EXPECT_EQ(font->GetWeight(), 500);
  EXPECT_EQ(font->GetHeight(), 12);
  EXPECT_EQ(gdi::ResolveFaceFile("DejaVu Sans", 400), "fonts/face.ttf");
  // A second Init keeps the existing Default, as AddFont keeps a known name; Init with an empty
  // face leaves defaultFont null.
  ASSERT_TRUE(fonts().Init("other face", 6, 12, 0));
  EXPECT_EQ(fonts().Find("Default"), font);
  ASSERT_TRUE(fonts().Init("", 6, 12, 0));
  EXPECT_EQ(fonts().defaultFont, nullptr);

  // Each Init registered the file once more; the shut-down takes back one registration.
  RemoveFontResourceA("fonts/face.ttf");
  RemoveFontResourceA("fonts/face.ttf");

  // Shutdown removes the fonts but keeps this queued text.
  fonts().DrawTextF(Vec2(0.0f, 0.0f), "%s", "kept over shut-down");
  ASSERT_TRUE(fonts().Shutdown());
  EXPECT_EQ(fonts().Size(), 0u);
  EXPECT_EQ(fonts().GetQueue().size(), 1u);
  EXPECT_EQ(gdi::ResolveFaceFile("DejaVu Sans", 400), shipped);
}

}  // namespace

namespace {

// The game's font files that are missing or do not read are told: text set in their faces
// would quietly take a system face.
TEST_F(FontManagerTest, MissingOrDamagedFontFilesAreTold) {
  // The shipped face supplies the sound bytes; cases that need bytes are skipped when there are
  // none.
  const std::string shipped = gdi::ResolveFaceFile("DejaVu Sans", 400);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name under fonts/, bytes
    const char* line;                                        // empty: no fault told
  };
  std::string good;
  if (!shipped.empty()) {
    std::ifstream in(shipped, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The cut face is the first 200 bytes of a sound file, so a valid-looking start is not enough to
  // pass.
  const Case cases[] = {
      {"no font file at all", {}, "No font files in fonts/ (*.ttf, *.otf)"},
      {"a damaged face", {{"sans.ttf", std::string(300, 'x')}},
       "Font file fonts/sans.ttf cannot be read: damaged or not a font"},
      {"a cut face", {{"serif.otf", good.substr(0, 200)}},
       "Font file fonts/serif.otf cannot be read: damaged or not a font"},
      {"a sound face", {{"sans.ttf", good}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (good.empty() && !c.files.empty()) continue;
    testing_support::TempDir dir;
    testing_support::ScopedWorkingFolder cwd(dir.path());
    std::filesystem::create_directories(dir.File("fonts"));
    for (const auto& [name, bytes] : c.files) dir.Write("fonts/" + name, bytes);
    DebugCapture log;
    ASSERT_TRUE(fonts().Init("times new roman", 6, 12, 0));
    // An empty line means a sound case, where neither kind of fault message may appear.
    if (*c.line) {
      EXPECT_NE(log.text().find(c.line), std::string::npos) << log.text();
    } else {
      EXPECT_EQ(log.text().find("Font file"), std::string::npos) << log.text();
      EXPECT_EQ(log.text().find("No font files"), std::string::npos) << log.text();
    }
    // Undoes this case's registration before the temporary folder holding the file is removed.
    ASSERT_TRUE(fonts().Shutdown());
  }
}

}  // namespace
