/*
 * Tests that UIFlexEffect hands Tick and Render to its optional hooks and returns what they
 * return, and that it answers true without hooks. A hidden widget skips the hook on normal renders
 * but still calls it when forced. A second test checks that the manager's factory makes each
 * listed widget kind from its type name with the matching type id.
 */
#include "ui/ui_flex_effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

TEST(FlexEffectTest, HooksGiveTheResultsAndAWidgetWithoutThemIsPlain) {
  ui::UIFlexEffect w(nullptr, "F");
  w.Init("F", Vec2(0.0f, 0.0f), Vec2(0.1f, 0.1f));
  // With no hooks set, both calls report true.
  EXPECT_TRUE(w.Tick(0.1f));
  EXPECT_TRUE(w.Render(false));
  std::vector<std::string> seen;
  w.tickHook = [&](float dt) {
    // std::to_string prints six decimals, so the first three characters keep "0.5" from
    // "0.500000".
    seen.push_back("tick " + std::to_string(dt).substr(0, 3));
    return false;
  };
  w.renderHook = [&](bool force) {
    seen.push_back(force ? "render forced" : "render");
    return false;
  };
  EXPECT_FALSE(w.Tick(0.5f));
  EXPECT_FALSE(w.Render(false));
  w.Visible = false;
  EXPECT_FALSE(w.Render(false));  // hidden: the hook is not asked
  // A forced render reaches the hook even while the widget is hidden, as the third journal entry
  // shows.
  EXPECT_FALSE(w.Render(true));
  EXPECT_EQ((std::vector<std::string>{"tick 0.5", "render", "render forced"}), seen);
}

// The factory makes each of these widget classes from its type name, with its type id.
TEST(FlexEffectTest, TheFactoryKnowsTheAnimatedAndDrawingWidgetTypes) {
  const struct {
    const char* name;
    int32_t id;
  } kinds[] = {{"dropdown", ui::kTypeDropDown},
               {"multiline", ui::kTypeMultiLine},
               {"video", ui::kTypeVideo},
               {"movie", ui::kTypeMovie},
               {"part2d", ui::kTypePart2D},
               {"calendar", ui::kTypeCalendar},
               {"graph", ui::kTypeGraph},
               {"polyline", ui::kTypePolyLine},
               {"flexeffect", ui::kTypeFlexEffect},
               {"biped", ui::kTypeBiped},
               {"drag", ui::kTypeDrag}};
  // The kind's name is streamed with each check, so a failure names the type that broke.
  for (const auto& kind : kinds) {
    std::unique_ptr<ui::UIWidget> w(ui::UIManager::Instance().CreateWidget(kind.name, nullptr));
    ASSERT_NE(nullptr, w) << kind.name;
    EXPECT_EQ(kind.id, w->GetType()) << kind.name;
  }
}

}  // namespace
