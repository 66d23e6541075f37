// A movie widget on the real device (Xvfb with Mesa in CI), read back through a screenshot:
// the device hands back a clip object even when the file cannot be opened, so only pixels
// show what the widget makes of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../vfx/vfx_gl_fixture.h"
#include "core/game_clock.h"
#include "platform/luaplus/luaplus.h"
#include "platform/vfw/avi_fixture.h"
#include "script/script_runtime.h"
#include "ui/ui_manager.h"
#include "ui/ui_movie_widget.h"

namespace {

class MovieWidgetGLTest : public vfx_test::VfxGLTest {
 protected:
  void TearDown() override {
    ui::UIManager::Instance().Reset();
    VfxGLTest::TearDown();
  }

  // The panel child, with a green child of its own, built as a panel file builds it.
  std::unique_ptr<ui::UIWidget> Build(const std::string& clip) {
    LuaPlus::LuaState* state = script::CreateState(false);
    const std::string code =
        "Panel = { Type = 'movie', Name = 'M', Pos = {0.1, 0.2}, Size = {0.4, 0.3}, Clip = '" +
        clip +
        "', Children = { { Name = 'C', Pos = {0.3, 0.2}, Size = {0.05, 0.05}, "
        "MouseOff = 'img/green.png' } } }";
    EXPECT_EQ(0, state->DoBuffer(code.data(), code.size(), "panel")) << state->LastError();
    std::unique_ptr<ui::UIWidget> widget(
        ui::UIManager::Instance().CreateWidgetFromTable(script::GetGlobal(state, "Panel"), nullptr));
    LuaPlus::LuaState::Destroy(state);
    return widget;
  }

  // Advances the widget by one frame of its clip, draws it over black and reads the screen
  // back (a clip shows its first decoded frame after its first step).
  void Draw(ui::UIWidget& widget) {
    GameClock& clock = GameClock::Instance();
    const float savedFrameTime = clock.frameTime;
    clock.frameTime = 0.15f;
    widget.Tick(0.15f);
    clock.frameTime = savedFrameTime;
    BeginFrame(0xFF000000);
    widget.Render(false);
    ASSERT_TRUE(EndFrame());
  }
};

TEST_F(MovieWidgetGLTest, AClipThatCannotBeOpenedLeavesOnlyTheChildren) {
  if (!Open("movie widget test")) GTEST_SKIP() << "no display";
  WriteSolidPng("img/green.png", 8, 8, 0xFF00FF00);
  const std::string red =
      testing_support::MakeAvi(8, 6, 5, 10, 1, [](int, int, int) { return 0xFF0000u; });
  dir_->Write("red.avi", red);
  // A file cut short inside its header: the stream does not open.
  dir_->Write("damaged.avi", red.substr(0, 40));
  struct Case {
    const char* clip;
    bool plays;
  } cases[] = {{"red.avi", true}, {"no_such_clip.avi", false}, {"damaged.avi", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    std::unique_ptr<ui::UIWidget> widget = Build(c.clip);
    ASSERT_NE(widget, nullptr);
    auto* movie = dynamic_cast<ui::UIMovieWidget*>(widget.get());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetMovie() != nullptr, c.plays);
    Draw(*widget);
    // Inside the widget's rectangle, away from its child: the clip's red, or the black
    // behind it; never an opaque box of the widget's colour.
    const uint32_t expected = c.plays ? 0xFF0000u : 0x000000u;
    EXPECT_EQ(At(0.15f, 0.25f), expected);
    EXPECT_EQ(At(0.45f, 0.25f), expected);
    EXPECT_EQ(At(0.15f, 0.45f), expected);
    // The child draws over it, and nothing outside the rectangle.
    EXPECT_EQ(At(0.425f, 0.425f), 0x00FF00u);
    EXPECT_EQ(At(0.05f, 0.1f), 0x000000u);
    EXPECT_EQ(At(0.6f, 0.6f), 0x000000u);
  }
}

}  // namespace
