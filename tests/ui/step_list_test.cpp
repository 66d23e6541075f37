/*
 * These tests cover the shared step list: each entry ties a widget to a step, and SetStep
 * activates the entries up to the given step and shows or greys those past it. When an entry's
 * step is reached with fire set, SetStep runs its command callback, if it has command text, and
 * then its reveal callback. Step -1 turns every entry on without firing and keeps the current
 * step. Callbacks record their events in a global list, which SetUp clears. SetUp also resets the
 * list and builds three entries.
 */
#include "ui/step_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/quad_builder.h"
#include "ui/console.h"
#include "ui/ui_widget.h"

namespace {

using ui::UIStepList;
using ui::UIWidget;

// Events from both callbacks, in the order they fire.
std::vector<std::string> g_stepEvents;

void NoteCommand(UIWidget*, int32_t id, const std::string& command, uintptr_t) {
  g_stepEvents.push_back("command " + std::to_string(id) + " " + command);
}

void NoteReveal(UIWidget*, int32_t id, uintptr_t) {
  g_stepEvents.push_back("reveal " + std::to_string(id));
}

class StepListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_stepEvents.clear();
    // The list is a singleton, so it is emptied before new entries are added.
    list_.Reset();
    list_.commandCallback = &NoteCommand;
    list_.revealCallback = &NoteReveal;
    for (int i = 0; i < 3; ++i) {
      widgets_.push_back(std::make_unique<UIWidget>(nullptr, "w" + std::to_string(i)));
      UIStepList::Entry e;
      e.widget = widgets_.back().get();
      e.id = 10 + i;
      e.step = i;
      e.controlsActive = true;
      // Only entry 2 is hidden while its step is not reached.
      e.controlsVisible = i == 2;
      // Entry 1 has a negative dim level, so its colour is never changed.
      e.dimLevel = i == 1 ? -1.0f : 0.5f;
      e.color[3] = 0.8f;
      // Entry 0 has no command text, so it fires only the reveal callback.
      e.command = i == 0 ? "" : "cmd" + std::to_string(i);
      list_.entries.push_back(e);
    }
  }
  void TearDown() override { list_.Reset(); }

  UIStepList& list_ = UIStepList::Instance();
  std::vector<std::unique_ptr<UIWidget>> widgets_;
};

TEST_F(StepListTest, StepsRevealOnceAndGoingBackHidesAgain) {
  list_.SetStep(0, true);
  EXPECT_TRUE(widgets_[0]->Active);
  EXPECT_FALSE(widgets_[1]->Active);
  EXPECT_FALSE(widgets_[2]->Visible);
  // A dim of 0.5 scales red, green and blue and keeps the entry's alpha of 0.8.
  EXPECT_EQ(PackColorARGB(0.5f, 0.5f, 0.5f, 0.8f), widgets_[2]->color);  // greyed
  EXPECT_EQ(0xFFFFFFFFu, widgets_[1]->color);  // negative dim: never touched
  // Entry 0 has no command text: only the reveal callback.
  EXPECT_EQ(std::vector<std::string>{"reveal 10"}, g_stepEvents);

  g_stepEvents.clear();
  list_.SetStep(2, true);
  EXPECT_TRUE(widgets_[2]->Visible);
  EXPECT_EQ(PackColorARGB(1.0f, 1.0f, 1.0f, 0.8f), widgets_[2]->color);
  EXPECT_EQ(
      (std::vector<std::string>{"command 11 cmd1", "reveal 11", "command 12 cmd2", "reveal 12"}),
      g_stepEvents);

  // Back to step 1: entry 2 is off and not revealed; advancing without fire runs nothing,
  // and advancing with fire again runs it only when the step rises.
  g_stepEvents.clear();
  list_.SetStep(1, true);
  EXPECT_FALSE(widgets_[2]->Visible);
  EXPECT_FALSE(list_.entries[2].revealed);
  EXPECT_TRUE(g_stepEvents.empty());
  // Advancing without fire marks entry 2 revealed but fires nothing. The step then drops to 1 and
  // rises again with fire, which runs entry 2's callbacks once more.
  list_.SetStep(2, false);
  EXPECT_TRUE(list_.entries[2].revealed);
  list_.SetStep(1, true);
  list_.SetStep(2, true);
  EXPECT_EQ((std::vector<std::string>{"command 12 cmd2", "reveal 12"}), g_stepEvents);
}

TEST_F(StepListTest, StepMinusOneTurnsAllOnWithoutFiringOrReplacingTheStep) {
  list_.SetStep(-1, true);
  for (const auto& w : widgets_) EXPECT_TRUE(w->Active);
  for (const auto& e : list_.entries) EXPECT_TRUE(e.revealed);
  EXPECT_TRUE(g_stepEvents.empty());
  EXPECT_EQ(-1, list_.GetCurrentStep());

  list_.SetStep(1, false);
  list_.SetStep(-1, true);
  // Step -1 turns everything on but leaves the current step at 1.
  EXPECT_EQ(1, list_.GetCurrentStep());
  EXPECT_TRUE(g_stepEvents.empty());
}

// Without a command callback of its own the list runs a revealed entry's command text as a
// console line.
std::vector<std::string> g_stepConsoleLines;
bool NoteStepConsoleLine(const std::string& line, uintptr_t) {
  g_stepConsoleLines.push_back(line);
  return true;
}

TEST_F(StepListTest, TheDefaultCommandRunsAsAConsoleLine) {
  constexpr uintptr_t kHandler = 0x53746570;
  console::Console& console = console::Console::Instance();
  console.SetCommandHandler(kHandler, &NoteStepConsoleLine, 0);
  g_stepConsoleLines.clear();
  list_.commandCallback = &UIStepList::RunCommand;
  list_.SetStep(2, true);
  // The handler is removed before the checks, so a failed expectation does not leave it
  // registered.
  console.RemoveCommandHandler(kHandler);
  // Entry 0 has no command text, so only cmd1 and cmd2 reach the console.
  EXPECT_EQ((std::vector<std::string>{"cmd1", "cmd2"}), g_stepConsoleLines);
  // The reveal listeners still hear of every entry.
  EXPECT_EQ((std::vector<std::string>{"reveal 10", "reveal 11", "reveal 12"}), g_stepEvents);
}

}  // namespace
