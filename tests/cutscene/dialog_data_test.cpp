// Dialog data: panel settings, scenes and the stage animation kinds per character.
#include "cutscene/dialog_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "script/state_holder.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

using cutscene::DialogAnimSet;
using cutscene::DialogDataSet;
using cutscene::DialogScene;

class DialogDataTest : public ::testing::Test {
 protected:
  // The working folder takes its path from dir_, which is built first only because it is declared
  // before cwd_; swapping the two member declarations would hand ScopedWorkingFolder a directory
  // that does not exist yet.
  DialogDataTest() : cwd_(dir_.path()) {}

  void Write(const std::string& name, const std::string& text) {
    // Every file goes under dialog/, the folder that DialogDataSet::kDataFile and the scene and
    // anim files are read from, as the missing-file log line below shows with
    // dialog/dialog_data.lua.
    dir_.Write("dialog/" + name, text);
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
};

// Keys left out keep their defaults: OptionBubble stays empty, OptionType becomes "widget", and
// DisableUIHide and ClickAnywhere stay false.
TEST_F(DialogDataTest, PanelSettingsAreReadWithTheirDefaults) {
  Write("dialog_data.lua", R"(
DialogData = { Panel = "dialog", TextBubble = "bubble", UIAnimation = "slide_down",
               OptionWidget = "option", OptionC = 3, SlotC = 2,
               Slot1 = { 0.25, 0.9 }, Slot2 = { 0.75, 0.8 }, Slot3 = { 0.5, 0.5 },
               HideOptions = true, ResizeBubble = true })");
  DialogDataSet set;
  set.ReadPanelSettings(DialogDataSet::kDataFile);
  EXPECT_EQ(set.Panel, "dialog");
  EXPECT_EQ(set.TextBubble, "bubble");
  EXPECT_EQ(set.OptionBubble, "");
  EXPECT_EQ(set.UIAnimation, "slide_down");
  EXPECT_EQ(set.OptionType, "widget");
  EXPECT_EQ(set.OptionWidget, "option");
  EXPECT_EQ(set.OptionC, 3);
  EXPECT_EQ(set.SlotC, 2);
  EXPECT_TRUE(set.HideOptions);
  EXPECT_FALSE(set.DisableUIHide);
  EXPECT_FALSE(set.ClickAnywhere);
  EXPECT_TRUE(set.ResizeBubble);
  // GetSlotPosition counts from zero, so index 1 gives Slot2's (0.75, 0.8).
  EXPECT_FLOAT_EQ(set.GetSlotPosition(1).x, 0.75f);
  EXPECT_FLOAT_EQ(set.GetSlotPosition(1).y, 0.8f);
  // Slot3 lies past SlotC: neither read nor given out.
  EXPECT_FLOAT_EQ(set.Slots[2].x, 0.0f);
  // Only indexes 0 to SlotC - 1 give a position. Here that is 0 and 1, so -1, 2 (equal to SlotC)
  // and 3 all give (0, 0).
  for (int32_t index : {-1, 2, 3}) {
    EXPECT_FLOAT_EQ(set.GetSlotPosition(index).x, 0.0f) << index;
    EXPECT_FLOAT_EQ(set.GetSlotPosition(index).y, 0.0f) << index;
  }
}

// Three failures in turn: no file, a syntax error and a non-table value. None of them may touch
// values set beforehand.
TEST_F(DialogDataTest, BrokenSettingsFileIsLoggedAndKeepsEarlierValues) {
  DialogDataSet set;
  set.Panel = "kept";
  set.SlotC = 2;
  testing_support::DebugCapture log;
  set.ReadPanelSettings(DialogDataSet::kDataFile);  // missing
  EXPECT_NE(log.text().find("Unable to load dialog data dialog/dialog_data.lua!"),
            std::string::npos);
  Write("dialog_data.lua", "DialogData = {");
  set.ReadPanelSettings(DialogDataSet::kDataFile);
  Write("dialog_data.lua", "DialogData = 4");  // no table: nothing read, nothing said
  // The log is cleared only here, so the quiet case is checked on its own and the syntax-error
  // read is not asserted either way.
  log.clear();
  set.ReadPanelSettings(DialogDataSet::kDataFile);
  EXPECT_EQ(log.text().find("Unable"), std::string::npos) << log.text();
  EXPECT_EQ(set.Panel, "kept");
  EXPECT_EQ(set.SlotC, 2);
}

// Both counts are clamped to 1..3, and any clamp logs "outside 1..3": 9 and 4 become 3, while 0
// and -2 become 1.
TEST_F(DialogDataTest, CountsOutsideOneToThreeAreCutWithALogLine) {
  struct Case {
    const char* text;
    int32_t optionC;
    int32_t slotC;
    bool logged;
  };
  const Case cases[] = {
      {"OptionC = 3, SlotC = 3", 3, 3, false},
      {"OptionC = 9, SlotC = 4", 3, 3, true},
      {"OptionC = 0, SlotC = -2", 1, 1, true},
  };
  for (const Case& c : cases) {
    Write("dialog_data.lua", std::string("DialogData = { ") + c.text +
                                 ", Slot1 = {0.1, 1}, Slot2 = {0.2, 1}, Slot3 = {0.3, 1},"
                                 " Slot4 = {0.4, 1} }");
    DialogDataSet set;
    testing_support::DebugCapture log;
    set.ReadPanelSettings(DialogDataSet::kDataFile);
    EXPECT_EQ(set.OptionC, c.optionC) << c.text;
    EXPECT_EQ(set.SlotC, c.slotC) << c.text;
    EXPECT_EQ(log.text().find("outside 1..3") != std::string::npos, c.logged) << c.text;
    // The last slot read is Slot<SlotC>, whose x is 0.1 * SlotC. For example, SlotC 1 gives Slot1
    // at 0.1 and SlotC 3 gives Slot3 at 0.3. Slot4 is never read, so index 3 stays zero.
    EXPECT_FLOAT_EQ(set.GetSlotPosition(c.slotC - 1).x, 0.1f * static_cast<float>(c.slotC));
    EXPECT_FLOAT_EQ(set.GetSlotPosition(3).x, 0.0f);
  }
}

// The entry without Name, the plain string and the second "INTRO" are all dropped. Names match
// without regard to case and the first entry of a name wins, so two records remain: Intro, with
// "Hello", and Empty.
TEST_F(DialogDataTest, ScenesReadSlotsAndOptionsWithinTheCounts) {
  Write("dialog_data.lua", "DialogData = { OptionC = 3, SlotC = 3 }");
  Write("dialog_scene.lua", R"(
DialogScene = {
  { Name = "Intro", TextBubble = "Hello", Slot1 = "guide", Animation1 = "talk", Priority1 = 2,
    Slot2 = "", Animation2 = "ignored", Type2 = "biped", Priority2 = 7,
    Slot3 = "robot", Type3 = "BIPED",
    OptionText1 = "Yes", OptionAction1 = "Next", OptionText2 = "",
    OptionText3 = "Never shown", OptionAction3 = "_end" },
  { TextBubble = "no name" },
  "not a scene",
  { Name = "INTRO", TextBubble = "second of the name" },
  { Name = "Empty" },
})");
  DialogDataSet set;
  set.Load();
  EXPECT_EQ(set.Records().Size(), 2u);
  const DialogScene* intro = set.Find("intro");
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->Name, "Intro");
  EXPECT_EQ(intro->TextBubble, "Hello");
  EXPECT_EQ(intro->SlotName[0], "guide");
  EXPECT_EQ(intro->Animation[0], "talk");
  // A filled slot without Type gets "character". A given Type is kept as written, so "BIPED" is
  // not lowered.
  EXPECT_EQ(intro->Type[0], "character");
  EXPECT_EQ(intro->Priority[0], 2);
  // An empty slot reads nothing else.
  EXPECT_EQ(intro->SlotName[1], "");
  EXPECT_EQ(intro->Animation[1], "");
  EXPECT_EQ(intro->Type[1], "");
  // Slot2 is empty, so its Animation, Type and Priority are skipped even though the file sets
  // them.
  EXPECT_EQ(intro->Priority[1], 0);
  EXPECT_EQ(intro->Type[2], "BIPED");
  // The list ends at the first empty text.
  EXPECT_EQ(intro->OptionCount, 1);
  EXPECT_EQ(intro->OptionText[0], "Yes");
  EXPECT_EQ(intro->OptionAction[0], "Next");
  // OptionText2 is empty, so OptionText3 and its action are never read, although OptionC is 3.
  EXPECT_EQ(intro->OptionText[2], "");
  EXPECT_EQ(intro->OptionAction[2], "");
  const DialogScene* empty = set.Find("Empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->OptionCount, 0);
}

// The data file sets no SlotC, so it falls back to 1 and Slot2 is not read.
TEST_F(DialogDataTest, ScenesStopAtTheCountsAndAreReadAgainOnReload) {
  Write("dialog_data.lua", "DialogData = { OptionC = 2 }");
  Write("dialog_scene.lua", R"(
DialogScene = { { Name = "A", Slot1 = "one", Slot2 = "two",
                  OptionText1 = "1", OptionText2 = "2", OptionText3 = "3" } })");
  DialogDataSet set;
  set.Load();
  const DialogScene* a = set.Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->SlotName[0], "one");
  EXPECT_EQ(a->SlotName[1], "");  // SlotC 1
  EXPECT_EQ(a->OptionCount, 2);
  EXPECT_EQ(a->OptionText[2], "");

  Write("dialog_scene.lua", R"(DialogScene = { { Name = "B" } })");
  // A second Load replaces the records rather than adding to them, so scene A disappears.
  set.Load();
  EXPECT_EQ(set.Find("A"), nullptr);
  EXPECT_NE(set.Find("B"), nullptr);
}

// The first Instance call loads both files and registers the set with DataHolderList. Later calls
// return the same object.
TEST_F(DialogDataTest, SharedSetReadsBothFilesOnceAndJoinsTheHolderList) {
  Write("dialog_data.lua", R"(DialogData = { Panel = "dialog" })");
  Write("dialog_scene.lua", R"(DialogScene = { { Name = "Intro" } })");
  DialogDataSet& set = DialogDataSet::Instance();
  EXPECT_EQ(set.Panel, "dialog");
  EXPECT_NE(set.Find("Intro"), nullptr);
  EXPECT_EQ(&DialogDataSet::Instance(), &set);
  const auto& tables = script::DataHolderList::Instance().Tables();
  EXPECT_NE(std::find(tables.begin(), tables.end(), &set), tables.end());
}

// The anim file exercises every way an entry is dropped or kept. Both records that survive are
// guide and robot.
class DialogAnimTest : public DialogDataTest {
 protected:
  DialogAnimTest() {
    Write("dialog_anim.lua", R"(
DialogAnim = {
  { Name = "guide", Enter = "fadein", Leave = "fadeout" },
  { Name = "Guide", Enter = "second default is dropped" },
  { Name = "guide", Scene = "Intro", Slide = "fadein" },
  { Name = "guide", Scene = "intro", Leave = "later entry of the scene is dropped" },
  { Name = "robot", Scene = "default", Enter = "scene named default" },
  { Name = "robot", Leave = "fadeout" },
  { Scene = "Intro", Enter = "no name" },
})");
  }
};

// A lookup tries the entry for the scene, then the name's entry without a scene, then the
// built-ins enter, exit and slide. A matching scene entry stops the search, so its empty texts
// fall straight to the built-ins and skip the default.
TEST_F(DialogAnimTest, KindsComeFromTheSceneEntryThenTheDefaultThenTheBuiltIns) {
  DialogAnimSet set;
  ASSERT_TRUE(set.LoadFile(DialogAnimSet::kAnimFile));
  EXPECT_EQ(set.Records().Size(), 2u);
  struct Case {
    const char* name;
    const char* scene;
    const char* enter;
    const char* leave;
    const char* slide;
  };
  // For robot, the first entry carries Scene "default" and counts only for a scene of that name.
  // So with no scene, the second robot entry is the default and supplies Leave "fadeout".
  const Case cases[] = {
      {"nobody", "", "enter", "exit", "slide"},
      {"GUIDE", "", "fadein", "fadeout", "slide"},
      {"guide", "Market", "fadein", "fadeout", "slide"},
      // The scene entry is found; its empty texts fall back to the built-ins.
      {"guide", "INTRO", "enter", "exit", "fadein"},
      {"robot", "", "enter", "fadeout", "slide"},
      {"robot", "default", "scene named default", "exit", "slide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.scene);
    EXPECT_EQ(set.GetEnter(c.name, c.scene), c.enter);
    EXPECT_EQ(set.GetLeave(c.name, c.scene), c.leave);
    EXPECT_EQ(set.GetSlide(c.name, c.scene), c.slide);
  }
}

// Intro2 has no entry of its own, so Enter comes from guide's default entry.
TEST_F(DialogAnimTest, SharedSetReadsItsFileOnce) {
  DialogAnimSet& set = DialogAnimSet::Instance();
  EXPECT_EQ(set.GetEnter("guide", "Intro2"), "fadein");
  Write("dialog_anim.lua", "DialogAnim = {}");
  set.Load();  // its reload does nothing
  EXPECT_EQ(DialogAnimSet::Instance().GetEnter("guide", ""), "fadein");
  // Only ResetInstance makes the next Instance read the now empty file, which turns guide's Enter
  // into the built-in "enter".
  DialogAnimSet::ResetInstance();
  EXPECT_EQ(DialogAnimSet::Instance().GetEnter("guide", ""), "enter");
}

// The demo game's own files, read from the source tree.
TEST(DialogDemoData, IntroLeadsOnAndTheGuideFadesIn) {
  // Three parent steps lead from this file to the tree root: first tests/cutscene, then tests,
  // then the root. This works only while __FILE__ keeps its directories.
  const std::filesystem::path data =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
  ASSERT_TRUE(std::filesystem::exists(data / "dialog" / "dialog_scene.lua")) << data;
  testing_support::ScopedWorkingFolder cwd(data.string());
  DialogDataSet set;
  set.Load();
  EXPECT_EQ(set.Panel, "dialog");
  EXPECT_EQ(set.OptionWidget, "option");
  EXPECT_EQ(set.SlotC, 3);
  EXPECT_EQ(set.OptionC, 3);
  EXPECT_TRUE(set.HideOptions);
  EXPECT_TRUE(set.ResizeBubble);
  // The lighthouse's end dialog stands its guide in the third place, clear of the camp fire
  // that the first place would put it in.
  const DialogScene* outro = set.Find("Outro");
  ASSERT_NE(outro, nullptr);
  EXPECT_EQ(outro->SlotName[2], "guide");
  // The slot positions are zero-based, so this compares the third slot with the second.
  EXPECT_GT(set.GetSlotPosition(2).x, set.GetSlotPosition(1).x);
  const DialogScene* intro = set.Find("Intro");
  const DialogScene* intro2 = set.Find("Intro2");
  ASSERT_NE(intro, nullptr);
  ASSERT_NE(intro2, nullptr);
  EXPECT_EQ(intro->OptionCount, 3);
  // One option action may list several comma-separated tokens. Here the first option holds only a
  // scene name.
  EXPECT_EQ(intro->OptionAction[0], "Intro2");
  // The coin is answered by a scene of its own, which may lead on to the instructions.
  EXPECT_EQ(intro->OptionAction[1], "GIVE_COIN[action], IntroCoin");
  const DialogScene* coin = set.Find("IntroCoin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->OptionAction[1], "Intro2");
  EXPECT_EQ(intro->OptionAction[2], "_end");
  EXPECT_EQ(intro->SlotName[0], "guide");
  EXPECT_EQ(intro2->SlotName[0], "");
  EXPECT_EQ(intro2->SlotName[1], "guide");

  DialogAnimSet anims;
  ASSERT_TRUE(anims.LoadFile(DialogAnimSet::kAnimFile));
  EXPECT_EQ(anims.GetEnter("guide", "Intro"), "fadein");
  EXPECT_EQ(anims.GetLeave("guide", "Intro"), "exit");
}

}  // namespace
