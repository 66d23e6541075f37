/*
 * Tests for the drop-down widget, run on the shared panel fixture. Make builds each drop-down from
 * a description at one fixed rectangle and binds a selection delegate. The delegate writes "id
 * selected" strings into a static journal, and SetUp empties that journal so no test sees
 * another's events. The tests follow a click through opening, which takes the manager's capture,
 * then choosing an option, which releases it and fires the delegate. They also cover the click
 * sound, the optional drop button square, CoversCompletely, saving and reloading escaped options,
 * and cloning.
 */
#include "ui/ui_drop_down.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/str_man.h"
#include "doubles/recording_sound_output.h"
#include "panel_table_fixture.h"

namespace {

using ui::UIDropDown;

// A function-local static, so the plain free-function delegate below can record without any
// captured state.
std::vector<std::string>& DropDownEvents() {
  static std::vector<std::string> events;
  return events;
}
// Reads `selected` when the event fires, so each entry holds the value after the change; for
// example, choosing option 1 gives "20 1".
void DropDownSelected(int32_t id, ui::UIWidget* w) {
  DropDownEvents().push_back(std::to_string(id) + " " +
                             std::to_string(static_cast<UIDropDown*>(w)->selected));
}

class DropDownTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    DropDownEvents().clear();
    // Registered so that the DropButton and DropBG names in the descriptions resolve to pictures.
    gfx_.AddImage("drop.png", 10, 10);
    gfx_.AddImage("list.png", 10, 10);
  }
  // Every drop-down sits at (0.1, 0.1) and is 0.3 by 0.05. Points such as (0.15, 0.12) fall on its
  // body, and (0.37, 0.12) falls on a drop button square spanning x 0.35 to 0.40.
  std::unique_ptr<UIDropDown> Make(const std::string& keys) {
    auto d = Build<UIDropDown>(
        "{ Type = 'dropdown', Name = 'D', Pos = {0.1, 0.1}, Size = {0.3, 0.05}, " + keys + " }");
    // The delegate is bound only when the build succeeded, so a failed build reaches the test's
    // ASSERT as null instead of crashing here.
    if (d) {
      ui::EventDelegate cb;
      cb.BindFunction(&DropDownSelected);
      d->SetEventDelegate(ui::kEventSelected, cb);
    }
    return d;
  }
  // A point inside option i as the last drawing of the open list placed it.
  static Vec2 OnOption(const UIDropDown& d, int i) {
    // For option 1 of the standard drop-down: 0.1 + (1 + 1.6) * 0.05 = 0.23. Tests call Render
    // before clicking here, because the hit areas come from that drawing.
    return Vec2(0.2f, d.position.y + (static_cast<float>(i) + 1.6f) * d.size.y);
  }
};

TEST_F(DropDownTest, TheFirstOptionIsSelectedAndAClickOnAnOptionSelectsAndCloses) {
  auto d = Make("Options = {'One', 'Two', 7, 'Three'}, DropBG = 'list.png'");
  ASSERT_NE(nullptr, d);
  // The number 7 in Options is not counted; only the three strings become options.
  ASSERT_EQ(3, d->GetOptionCount());
  EXPECT_EQ(0, d->selected);
  EXPECT_EQ("One", d->GetDisplayText());
  EXPECT_TRUE(d->IsClickable());
  ui::UIManager& manager = ui::UIManager::Instance();

  // No drop button picture: the whole widget opens the list.
  EXPECT_TRUE(d->OnButtonUp(Vec2(0.15f, 0.12f), 0));
  EXPECT_TRUE(d->open);
  // Opening makes the drop-down the manager's capture widget, so it receives presses before any
  // panel.
  EXPECT_EQ(d.get(), manager.GetCaptureWidget());
  // Open, it answers down to 4 heights (0.2) below its top, edges included.
  EXPECT_TRUE(d->HitTest(Vec2(0.4f, 0.3f)));
  EXPECT_FALSE(d->HitTest(Vec2(0.2f, 0.301f)));
  EXPECT_TRUE(d->OnButtonHeld(Vec2(0.2f, 0.25f), 0));

  gfx_.draws.clear();
  d->Render(false);
  EXPECT_EQ((std::vector<std::string>{"list.png"}), DrawnNames());
  // Choosing closes the list, releases the capture and fires the delegate once with the new index.
  EXPECT_TRUE(d->OnButtonUp(OnOption(*d, 1), 0));
  EXPECT_FALSE(d->open);
  EXPECT_EQ(1, d->selected);
  EXPECT_EQ("Two", d->GetDisplayText());
  EXPECT_EQ(nullptr, manager.GetCaptureWidget());
  EXPECT_EQ((std::vector<std::string>{"20 1"}), DropDownEvents());
  EXPECT_FALSE(d->HitTest(Vec2(0.2f, 0.2f)));  // closed: only its own rectangle

  // The button opens it again, and a second release on it closes it.
  EXPECT_TRUE(d->OnButtonUp(Vec2(0.15f, 0.12f), 0));
  EXPECT_TRUE(d->open);
  EXPECT_TRUE(d->OnButtonUp(Vec2(0.15f, 0.12f), 0));
  EXPECT_FALSE(d->open);
}

// Opening, closing and choosing click as a button does; a release beside the button, which
// does nothing, is silent, and so is a drop-down whose click sound is switched off.
TEST_F(DropDownTest, OpeningClosingAndChoosingSoundTheClick) {
  ui::RecordingSoundOutput sound;
  auto d = Make("Options = {'A', 'B'}, DropButton = 'drop.png', DropBG = 'list.png'");
  ASSERT_NE(nullptr, d);
  // With a drop button, only its square opens the list. A release on the body returns false and
  // plays nothing.
  EXPECT_FALSE(d->OnButtonUp(Vec2(0.15f, 0.12f), 0));
  EXPECT_TRUE(sound.plays().empty());
  EXPECT_TRUE(d->OnButtonUp(Vec2(0.37f, 0.12f), 0));
  EXPECT_EQ((std::vector<std::string>{"play button_press 1"}), sound.plays());
  d->Render(false);
  EXPECT_TRUE(d->OnButtonUp(OnOption(*d, 1), 0));
  EXPECT_EQ(1, d->selected);
  // Opening and choosing give two plays. Opening and closing again give the fourth.
  EXPECT_EQ(2u, sound.plays().size());
  EXPECT_TRUE(d->OnButtonUp(Vec2(0.37f, 0.12f), 0));
  EXPECT_TRUE(d->OnButtonUp(Vec2(0.37f, 0.12f), 0));
  EXPECT_FALSE(d->open);
  EXPECT_EQ(4u, sound.plays().size());

  sound.clear();
  auto quiet = Make("Options = {'A'}, DisableClickSound = true");
  ASSERT_NE(nullptr, quiet);
  // DisableClickSound leaves the opening itself working; only the sound is gone.
  EXPECT_TRUE(quiet->OnButtonUp(Vec2(0.15f, 0.12f), 0));
  EXPECT_TRUE(quiet->open);
  EXPECT_TRUE(sound.plays().empty());
}

TEST_F(DropDownTest, ADropButtonPictureMakesASquareThatMovesWithTheWidget) {
  auto d = Make("Options = {'A', 'B'}, DropButton = 'drop.png'");
  ASSERT_NE(nullptr, d);
  // The square takes the widget's height as its width: 0.1 + 0.3 - 0.05 = 0.35 for x, and 0.05
  // across.
  EXPECT_FLOAT_EQ(0.35f, d->buttonPos.x);
  EXPECT_FLOAT_EQ(0.05f, d->buttonSize.x);
  // Once the button exists, the body no longer counts as clickable.
  EXPECT_FALSE(d->IsClickable());
  EXPECT_FALSE(d->OnButtonUp(Vec2(0.15f, 0.12f), 0));  // beside the button
  EXPECT_FALSE(d->open);
  d->SetPos(Vec2(0.2f, 0.3f));
  // The square follows SetPos: 0.2 + 0.3 - 0.05 = 0.45, at the widget's new top of 0.3.
  EXPECT_FLOAT_EQ(0.45f, d->buttonPos.x);
  EXPECT_FLOAT_EQ(0.3f, d->buttonPos.y);
  EXPECT_TRUE(d->OnButtonUp(Vec2(0.47f, 0.32f), 0));
  EXPECT_TRUE(d->open);
}

TEST_F(DropDownTest, CoversCompletelyKeepsTheTextButStillSelects) {
  auto d = Make("Text = 'Pick', Options = {'One', 'Two'}, CoversCompletely = true");
  ASSERT_NE(nullptr, d);
  EXPECT_EQ("One", d->GetDisplayText());  // the first option came before the flag
  d->SetText("Pick");
  // With CoversCompletely, SetText does not replace the shown text.
  EXPECT_EQ("One", d->GetDisplayText());
  EXPECT_TRUE(d->OnButtonUp(Vec2(0.15f, 0.12f), 0));
  d->Render(false);
  EXPECT_TRUE(d->OnButtonUp(OnOption(*d, 1), 0));
  EXPECT_EQ(1, d->selected);
  EXPECT_EQ("One", d->GetDisplayText());
  // Selection and the event still happen, even though the shown text stays on the first option.
  EXPECT_EQ((std::vector<std::string>{"20 1"}), DropDownEvents());
}

TEST_F(DropDownTest, OptionsAreSavedAsEscapedKeysAndReadBackTheSame) {
  // The string table maps the key to "Yes", so the first option is shown translated while its key
  // is kept.
  lang::StrMan::Instance().Add("opt_yes", std::make_unique<lang::StrEntry>(lang::StrEntry{u"Yes"}));
  auto d = Make(R"(Options = {'opt_yes', 'say "hi"', 'C:\\dir'}, DropBG = 'list.png')");
  ASSERT_NE(nullptr, d);
  EXPECT_EQ("Yes", d->GetDisplayText());
  const std::string saved = Saved(*d);
  // Options are written as their source keys, quoted, with a trailing comma.
  EXPECT_NE(std::string::npos, saved.find("\"opt_yes\",")) << saved;
  EXPECT_NE(std::string::npos, saved.find(R"("say \"hi\"",)")) << saved;
  EXPECT_NE(std::string::npos, saved.find(R"("C:\\dir",)")) << saved;
  EXPECT_NE(std::string::npos, saved.find("DropBG = \"list.png\""));

  // The saved text from its first brace is a description the builder accepts again. The quote and
  // the backslash come back unescaped.
  auto again = Build<UIDropDown>(saved.substr(saved.find('{')));
  ASSERT_NE(nullptr, again);
  ASSERT_EQ(3, again->GetOptionCount());
  EXPECT_EQ(u"say \"hi\"", again->options[1]->sourceText);
  EXPECT_EQ(u"C:\\dir", again->options[2]->sourceText);

  // A clone keeps the untranslated source keys of its options.
  std::unique_ptr<ui::UIWidget> copy(d->Clone());
  auto* clone = dynamic_cast<UIDropDown*>(copy.get());
  ASSERT_NE(nullptr, clone);
  ASSERT_EQ(3, clone->GetOptionCount());
  EXPECT_EQ(u"opt_yes", clone->options[0]->sourceText);
  // Removed so that the entry cannot affect later tests that share the string table.
  lang::StrMan::Instance().Remove("opt_yes");
}

}  // namespace
