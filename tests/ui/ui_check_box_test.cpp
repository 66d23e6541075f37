/*
 * Checks `UICheckBox`: a click inside flips `IsChecked`, plays "button_press" at full volume and
 * raises the release event, while a click outside does nothing. Rendering draws only the picture
 * for the current state and never the text. A child that takes the held event stops the release
 * event but not the flip or the sound. The sound override and the event callback write into one
 * log, so the test also checks their order.
 */
#include "ui/ui_check_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles/recording_sound_output.h"
#include "panel_table_fixture.h"
#include "ui/ui_text_block.h"

namespace {

using ui::UICheckBox;

std::vector<std::string>& CheckBoxLog() {
  // A function-local static so that both the free callback and the sound override can append to
  // it.
  static std::vector<std::string> log;
  return log;
}
// The sounds, into the same log as the events.
class CheckBoxSound : public ui::RecordingSoundOutput {
 public:
  uint32_t PlaySample(const std::string& name, float volume) override {
    // `substr(0, 3)` trims `std::to_string`'s "1.000000" to "1.0".
    CheckBoxLog().push_back("sound " + name + " " + std::to_string(volume).substr(0, 3));
    return RecordingSoundOutput::PlaySample(name, volume);
  }
};
void CheckBoxRelease(int32_t id, ui::UIWidget* w) {
  CheckBoxLog().push_back(w->name + " event " + std::to_string(id));
}

// Takes the held-button event the check box hands its children.
class HeldTaker : public ui::UIWidget {
 public:
  using UIWidget::UIWidget;
  // Returning true claims the held event, which is what suppresses the box's release event.
  bool OnButtonHeld(const Vec2&, int32_t) override { return true; }
};

class CheckBoxTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    CheckBoxLog().clear();
    gfx_.AddImage("on.png", 20, 20);
    gfx_.AddImage("off.png", 20, 20);
  }
  void TearDown() override {
    PanelTableTest::TearDown();
  }
  CheckBoxSound sound_;
};

TEST_F(CheckBoxTest, AClickFlipsPlaysTheSoundAndRaisesRelease) {
  auto box = Build<UICheckBox>(
      "{ Type = 'checkbox', Name = 'Box', Pos = {0.1, 0.1}, Size = {0.1, 0.1}, "
      "CheckedImg = 'on.png', UncheckedImg = 'off.png', Text = 'never shown' }");
  ASSERT_NE(nullptr, box);
  ui::EventDelegate d;
  d.BindFunction(&CheckBoxRelease);
  box->SetEventDelegate(ui::kEventLmbRelease, d);
  // (0.5, 0.5) lies outside the box's 0.1 to 0.2 square.
  EXPECT_FALSE(box->OnButtonUp(Vec2(0.5f, 0.5f), 0));  // outside: nothing
  EXPECT_FALSE(box->IsChecked);
  // Returns false even though the box flipped; the release event is logged as id 14.
  EXPECT_FALSE(box->OnButtonUp(Vec2(0.15f, 0.15f), 0));
  EXPECT_TRUE(box->IsChecked);
  EXPECT_EQ((std::vector<std::string>{"sound button_press 1.0", "Box event 14"}), CheckBoxLog());

  // Only the checked picture; no text.
  box->Render(false);
  EXPECT_EQ((std::vector<std::string>{"on.png"}), DrawnNames());

  // A child taking the held event keeps the release from being raised.
  auto* child = new HeldTaker(box.get(), "Child");
  child->Init("Child", Vec2(0.0f, 0.0f), Vec2(0.1f, 0.1f));
  ASSERT_TRUE(box->AddChild(child));
  CheckBoxLog().clear();
  // Now returns true because the child took the event; the box still flips and plays the sound.
  EXPECT_TRUE(box->OnButtonUp(Vec2(0.15f, 0.15f), 0));
  EXPECT_FALSE(box->IsChecked);
  EXPECT_EQ((std::vector<std::string>{"sound button_press 1.0"}), CheckBoxLog());

  const std::string text = Saved(*box);
  EXPECT_NE(std::string::npos, text.find("IsChecked = 0"));
  EXPECT_NE(std::string::npos, text.find("CheckedImg = \"on.png\""));
  std::unique_ptr<ui::UIWidget> copy(box->Clone());
  // The clone was taken while unchecked, so checking the original must not reach it.
  box->SetChecked(true);
  EXPECT_FALSE(dynamic_cast<UICheckBox*>(copy.get())->IsChecked);
}

}  // namespace
