/*
 * Tests the process-wide debug menu: items with a label, group, order and optional action or value
 * text, sorted by group and then order; navigation with the keyboard device; and rendering that
 * queues texts to the font manager and a selection box to debug draw. The fixture registers a
 * do-nothing "SmallFont" on an 800 by 600 screen, so one line is 0.02 high. RenderTexts captures
 * what one render queues and then flushes it. TearDown closes the menu and removes every test
 * group, so each test starts with only the built-in "Exit".
 */
#include "ui/debug_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/debug_draw.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "core/screen_metrics.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"

namespace {

using dd::DebugMenu;

class NullFont : public Font {
 public:
  NullFont() : Font("SmallFont") {}
  void DrawTextW(const std::u16string&, const Vec2&, const Vec2&, uint32_t, uint32_t,
                 uint32_t) override {}
  void BindAtlas(bool) override {}
};

// One queued text and its screen position, as fractions of the screen.
struct Text {
  std::string text;
  float x, y;
};

// The menu is a process-wide singleton: every test leaves it closed with only "Exit".
class DebugMenuTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(800, 600);
    auto made = std::make_unique<NullFont>();
    font = made.get();
    font->Setup("face", 6, 12, 500, 0, false);  // a line is 0.02 of 600 pixels
    FontManager::Instance().Add("SmallFont", std::move(made));
    // Flushes pending debug drawing, so the box check later counts only this test's draws.
    dd::DebugDraw::Instance().Render();
  }
  // Queued text and debug drawing are flushed before the fonts are cleared, so nothing pending
  // points at the freed font.
  void TearDown() override {
    CloseIfOpen();
    for (const char* group : {"Game", "Tools", "Big", "Odd"}) menu().RemoveItems(group);
    FontManager::Instance().RenderQueuedText();
    FontManager::Instance().Clear();
    dd::DebugDraw::Instance().Render();
    DrawingGlobalsTest::TearDown();
  }

  static DebugMenu& menu() { return DebugMenu::Instance(); }

  // A full press: the menu acts on the down, and the tests check who hears the up.
  static void Press(uint32_t key) {
    input::KeyboardDevice::Instance().OnKeyDown(key);
    input::KeyboardDevice::Instance().OnKeyUp(key);
  }

  static std::string SelectedLabel() {
    const DebugMenu::Item* item = menu().GetItem(menu().GetSelected());
    // Returns an empty label when the selected index has no item.
    return item ? item->label : "";
  }

  void CloseIfOpen() {
    // At most item count plus one presses of Down reach "Exit" from any selection, so the loop
    // always ends. The assert then checks that the menu closed.
    for (int i = 0; menu().IsOpen() && i <= menu().GetItemCount(); ++i) {
      if (SelectedLabel() == "Exit") {
        Press(DebugMenu::kKeyEnter);
        break;
      }
      Press(DebugMenu::kKeyDown);
    }
    ASSERT_FALSE(menu().IsOpen());
  }

  // Renders the menu and takes the texts it queued.
  std::vector<Text> RenderTexts() {
    menu().Render();
    std::vector<Text> texts;
    for (const auto& q : FontManager::Instance().GetQueue()) {
      // Every menu text must use the fixture's font.
      EXPECT_EQ(q.font, font);
      texts.push_back({q.text, q.position.x, q.position.y});
    }
    // Emptying the queue makes the next call return only new texts.
    FontManager::Instance().RenderQueuedText();
    return texts;
  }

  static std::vector<std::string> Labels(const std::vector<Text>& texts) {
    std::vector<std::string> out;
    for (const Text& t : texts) out.push_back(t.text);
    return out;
  }

  NullFont* font = nullptr;
};

// An indent of 30 pixels on the 800-pixel-wide screen.
const float kIndent = 30.0f / 800.0f;

TEST_F(DebugMenuTest, BuiltInExitShowsUnderSystemAndEnterClosesTheMenu) {
  Press(DebugMenu::kKeyEnter);  // closed: keys do not reach the menu
  EXPECT_FALSE(menu().IsOpen());
  EXPECT_TRUE(RenderTexts().empty());

  menu().Show();
  ASSERT_TRUE(menu().IsOpen());
  auto texts = RenderTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "System");
  EXPECT_FLOAT_EQ(texts[0].x, 0.05f);
  EXPECT_FLOAT_EQ(texts[0].y, 0.05f);
  EXPECT_EQ(texts[1].text, "(Exit)");
  EXPECT_FLOAT_EQ(texts[1].x, 0.05f + kIndent);
  // The entry sits one line (0.02) below its group header at 0.05.
  EXPECT_FLOAT_EQ(texts[1].y, 0.07f);

  // The selection box: half a screen wide, one line high, green, not filled.
  graphics_test::FakeGraphics gfx;
  dd::DebugDraw::Instance().Render();
  ASSERT_EQ(gfx.draws.size(), 1u);
  // Eight vertices, four line segments, form an outline. It runs from x 0.05 to 0.55 and from y
  // 0.07 to 0.09.
  ASSERT_EQ(gfx.draws[0].vertices.size(), 8u);
  EXPECT_EQ(gfx.draws[0].vertices[0].color, 0x8000FF00u);
  EXPECT_NEAR(gfx.draws[0].vertices[0].x, 0.05f * 800.0f, 0.01f);
  EXPECT_NEAR(gfx.draws[0].vertices[0].y, 0.07f * 600.0f, 0.01f);
  EXPECT_NEAR(gfx.draws[0].vertices[1].x, 0.55f * 800.0f, 0.01f);
  EXPECT_NEAR(gfx.draws[0].vertices[3].y, 0.09f * 600.0f, 0.01f);

  Press(DebugMenu::kKeyEnter);
  EXPECT_FALSE(menu().IsOpen());
  EXPECT_TRUE(RenderTexts().empty());
}

// Adds step to the int whose address is in counter.
void Count(uintptr_t counter, uintptr_t step) {
  *reinterpret_cast<int*>(counter) += int(step);
}

TEST_F(DebugMenuTest, AddingAnExistingLabelReplacesItsActionWhateverTheCase) {
  int counter = 0;
  menu().AddItem("Skip Game", "Game", 1, false, Count, reinterpret_cast<uintptr_t>(&counter), 1);
  // The label and group match regardless of case, so this call replaces the first item instead of
  // adding one. The stored label becomes "SKIP game" and the step becomes 5.
  menu().AddItem("SKIP game", "game", 2, false, Count, reinterpret_cast<uintptr_t>(&counter), 5);
  EXPECT_EQ(menu().GetItemCount(), 2);  // with "Exit"
  // An empty group matches any group.
  ASSERT_NE(menu().FindItem("skip GAME", ""), nullptr);
  EXPECT_EQ(menu().FindItem("skip game", "Tools"), nullptr);

  menu().Show();
  ASSERT_EQ(SelectedLabel(), "Exit");  // byte order: "System" before "game"
  Press(DebugMenu::kKeyDown);
  ASSERT_EQ(SelectedLabel(), "SKIP game");
  Press(DebugMenu::kKeyEnter);
  EXPECT_EQ(counter, 5);
  // The fourth argument of AddItem was false, so the action leaves the menu open.
  EXPECT_TRUE(menu().IsOpen());  // no close flag
}

TEST_F(DebugMenuTest, UpAndDownWrapAndOtherKeysDoNothing) {
  menu().AddItem("A", "Game", 1, false);
  menu().AddItem("B", "Game", 2, false);
  menu().Show();
  // Sorted: Game/A, Game/B, System/Exit.
  struct Step {
    uint32_t key;
    const char* selected;
  };
  // Up on the first entry wraps to the last, and Down on the last wraps to the first. Key 65 is
  // not a menu key, so it changes nothing.
  const Step steps[] = {{DebugMenu::kKeyUp, "Exit"},   {DebugMenu::kKeyDown, "A"},
                        {DebugMenu::kKeyDown, "B"},    {65, "B"},
                        {DebugMenu::kKeyDown, "Exit"}, {DebugMenu::kKeyDown, "A"}};
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(SelectedLabel(), step.selected) << "after key " << step.key;
  }
}

// Writes what it hears, as the screens under the menu do.
class Beneath : public input::KeyboardListener {
 public:
  void OnKeyDown(const input::KeyRecord& key) override {
    heard.push_back("down " + std::to_string(key.code));
  }
  void OnKeyUp(const input::KeyRecord& key) override {
    heard.push_back("up " + std::to_string(key.code));
  }
  std::vector<std::string> heard;
};

TEST_F(DebugMenuTest, TheKeysItAnswersAreItsAloneEvenTheReleaseOfTheKeyThatClosedIt) {
  Beneath beneath;
  menu().Show();
  Press(65);                    // not the menu's: the screen hears it
  Press(DebugMenu::kKeyDown);   // to Exit
  Press(DebugMenu::kKeyEnter);  // closes the menu on its press; the release is the menu's too
  EXPECT_FALSE(menu().IsOpen());
  Press(DebugMenu::kKeyEnter);  // closed: the screen's again
  // The Down press and the Enter that closed the menu never reach the screen. Only key 65 and the
  // final Enter, pressed while closed, do.
  EXPECT_EQ(beneath.heard, (std::vector<std::string>{"down 65", "up 65", "down 13", "up 13"}));
}

std::string ShowNumber(const DebugMenu::Item&, uintptr_t arg) {
  // Returns '%' sequences to show that value texts are printed as they are, not used as formats.
  return "%s%n " + std::to_string(*reinterpret_cast<int*>(arg));
}

TEST_F(DebugMenuTest, OnlyTheSelectedGroupListsItsEntriesAndTextsAreNeverFormats) {
  int value = 42;
  menu().AddItem("Show %d timer", "Game", 2, false, nullptr, 0, 0, ShowNumber,
                 reinterpret_cast<uintptr_t>(&value));
  menu().AddItem("Skip", "Game", 1, false);
  menu().AddItem("Hidden", "Tools", 1, false);
  menu().Show();
  auto texts = RenderTexts();
  // Only Game, the group of the selected first entry "Skip", lists its entries. An item with a
  // value text gets " :" after its label, and its value sits on the same line, twelve indents in.
  EXPECT_EQ(Labels(texts), (std::vector<std::string>{"Game", "(Skip)", "Show %d timer :", "%s%n 42",
                                                     "System", "Tools"}));
  EXPECT_FLOAT_EQ(texts[3].x, 0.05f + 12.0f * kIndent);
  EXPECT_FLOAT_EQ(texts[3].y, texts[2].y);
  // System is the fourth line: header Game, then two entries.
  EXPECT_FLOAT_EQ(texts[4].y, 0.05f + 3 * 0.02f);

  Press(DebugMenu::kKeyUp);  // wraps to Tools/Hidden
  EXPECT_EQ(Labels(RenderTexts()),
            (std::vector<std::string>{"Game", "System", "Tools", "(Hidden)"}));
}

TEST_F(DebugMenuTest, AddingWhileOpenResortsOnTheNextRenderAndSelectsTheFirstEntry) {
  menu().Show();
  Press(DebugMenu::kKeyDown);
  menu().AddItem("Late", "Game", 1, false);
  // AddItem appends without sorting.
  EXPECT_EQ(menu().GetItem(menu().GetItemCount() - 1)->label, "Late");  // appended
  RenderTexts();
  // Render re-sorts the items and resets the selection to index 0.
  EXPECT_EQ(menu().GetSelected(), 0);
  EXPECT_EQ(SelectedLabel(), "Late");
}

TEST_F(DebugMenuTest, ALongGroupContinuesInASecondColumn) {
  for (int i = 0; i < 100; ++i) menu().AddItem("Entry " + std::to_string(i), "Big", i, false);
  menu().Show();
  auto texts = RenderTexts();
  ASSERT_EQ(texts.size(), 102u);  // headers "Big" and "System" and 100 entries
  // y starts at 0.05; the header takes one line; after 47 entries y passes 0.999999.
  EXPECT_EQ(texts[47].text, "Entry 46");
  EXPECT_FLOAT_EQ(texts[47].x, 0.05f + kIndent);
  // The header takes 0.05, and entry k sits at 0.07 + 0.02k. Entry 46 lands at 0.99, and the next
  // would be 1.01, past 0.999999.
  EXPECT_NEAR(texts[47].y, 0.05f + 47 * 0.02f, 1e-5f);
  EXPECT_EQ(texts[48].text, "Entry 47");
  // Entry 47 starts the second column at x 0.55 plus the indent, back at the top.
  EXPECT_FLOAT_EQ(texts[48].x, 0.55f + kIndent);
  EXPECT_FLOAT_EQ(texts[48].y, 0.05f);
  EXPECT_EQ(texts[101].text, "System");
}

void RemoveOwnEntry(uintptr_t counter, uintptr_t) {
  // The action removes its own item while the menu is still handling it.
  DebugMenu::Instance().RemoveItem("Once", "Game");
  ++*reinterpret_cast<int*>(counter);
}

TEST_F(DebugMenuTest, AnActionThatRemovesItsOwnEntryStillClosesTheMenu) {
  int counter = 0;
  menu().AddItem("Once", "Game", 1, true, RemoveOwnEntry, reinterpret_cast<uintptr_t>(&counter));
  menu().Show();
  ASSERT_EQ(SelectedLabel(), "Once");
  Press(DebugMenu::kKeyEnter);
  EXPECT_EQ(counter, 1);
  EXPECT_FALSE(menu().IsOpen());
  EXPECT_EQ(menu().FindItem("Once", ""), nullptr);
}

TEST_F(DebugMenuTest, RemovingByLabelTakesEveryGroupUnlessOneIsGiven) {
  menu().AddItem("Same", "Game", 1, false);
  menu().AddItem("Same", "Tools", 1, false);
  menu().AddItem("Other", "Tools", 2, false);
  // Matching is case-insensitive and limited to the given group.
  menu().RemoveItem("same", "tools");
  EXPECT_NE(menu().FindItem("Same", "Game"), nullptr);
  EXPECT_EQ(menu().FindItem("Same", "Tools"), nullptr);
  menu().AddItem("Same", "Tools", 1, false);
  // An empty group removes the label from every group.
  menu().RemoveItem("Same", "");
  EXPECT_EQ(menu().FindItem("Same", ""), nullptr);
  EXPECT_EQ(menu().GetItemCount(), 2);  // "Other" and "Exit"
  // RemoveItems also matches the group name regardless of case.
  menu().RemoveItems("TOOLS");
  EXPECT_EQ(menu().GetItemCount(), 1);
}

TEST_F(DebugMenuTest, EntriesOfEqualGroupAndOrderKeepTheOrderTheyWereAddedIn) {
  // Also among entries without a group, which compare with grouped ones by order alone.
  for (int i = 0; i < 40; ++i)
    menu().AddItem("E" + std::to_string(i), i < 30 ? "Game" : "", 0, false);
  menu().SortItems();
  std::vector<std::string> game;
  for (int i = 0; i < menu().GetItemCount(); ++i) {
    const DebugMenu::Item* item = menu().GetItem(i);
    if (item->group == "Game") game.push_back(item->label);
  }
  ASSERT_EQ(game.size(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(game[i], "E" + std::to_string(i));
  // Forty entries plus "Exit". The ungrouped ones are removed by hand, because TearDown removes
  // only named groups.
  EXPECT_EQ(menu().GetItemCount(), 41);
  for (int i = 30; i < 40; ++i) menu().RemoveItem("E" + std::to_string(i), "");
}

TEST(DebugMenuOrder, ItemLessFollowsGroupThenOrder) {
  auto item = [](const char* group, int order) {
    DebugMenu::Item it;
    it.group = group;
    it.order = order;
    return it;
  };
  struct Case {
    DebugMenu::Item a, b;
    bool less;
  };
  // Groups compare first by byte order, and order only breaks ties. An empty group skips the group
  // comparison and compares by order alone.
  const Case cases[] = {
      {item("Game", 5), item("System", 1), true},  // groups first
      {item("System", 1), item("Game", 5), false},
      {item("Game", 1), item("Game", 2), true},
      {item("Game", 2), item("Game", 2), false},
      {item("System", 1), item("game", 0), true},  // byte order: upper case first
      {item("", 5), item("Game", 1), false},       // an empty group compares by order
      {item("", 1), item("Zed", 5), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DebugMenu::ItemLess(c.a, c.b), c.less)
        << c.a.group << c.a.order << " < " << c.b.group << c.b.order;
  }
}

}  // namespace
