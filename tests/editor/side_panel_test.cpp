/*
 * Checks the editor's side panels: the paged entry list opened by OpenSelection and the picture
 * palette opened by OpenPanel. A panel passes a chosen entry to the brush that opened it through
 * OnPanelSelect, and it pages its window of entries with Scroll or its arrow buttons. While shown,
 * a panel forces the UI manager visible, and on closing it restores the visibility it saved when
 * it opened. Panel layouts come from UI files under framework; without one, the panel keeps only
 * its entry list and paging state. The editor holds one side panel at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor_main.h"
#include "editor/editor_side_panel.h"
#include "editor_fixture.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace editor_test {
namespace {

// Minimal brush that records every entry the panel hands it, in order, so tests can check what was
// chosen.
class PickBrush : public editor::EditorBrush {
 public:
  explicit PickBrush(editor::EditorMain* e) : EditorBrush(e) {}
  void Render(const Vec2&, float) override {}
  void OnPanelSelect(const std::string& entry) override { picked.push_back(entry); }
  std::vector<std::string> picked;
};

// Gives "e0" to "e(n-1)", so an entry's text equals its index in the list.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("e" + std::to_string(i));
  return out;
}

class SidePanelTest : public EditorFixture {
 protected:
  // A selection panel file with its arrows, exit button and 19 entries.
  void WriteSelectionPanel() {
    // Entry rows are named Entry1 to Entry19 and stacked 0.04 apart below the button row, which
    // gives the list 19 entry rows.
    std::string text =
        "Panel = { Name = \"editor_selection\", Pos = { 0.7, 0 }, Size = { 0.3, 1 }, Children = {\n"
        "  { Name = \"ArrowUp\", Pos = { 0, 0 }, Size = { 0.1, 0.04 } },\n"
        "  { Name = \"ArrowDown\", Pos = { 0.1, 0 }, Size = { 0.1, 0.04 } },\n"
        "  { Name = \"Exit\", Pos = { 0.2, 0 }, Size = { 0.1, 0.04 } },\n";
    for (int i = 1; i <= 19; ++i) {
      text += "  { Name = \"Entry" + std::to_string(i) + "\", Pos = { 0, " +
              std::to_string(0.04 * i) + " }, Size = { 0.3, 0.04 } },\n";
    }
    text += "} }\n";
    Write("framework/editor_selection.ui", text);
  }
};

TEST_F(SidePanelTest, PagingKeepsTheFirstEntryInRange) {
  NumberDoc doc;
  editor::EditorMain ed(&doc);
  PickBrush brush(&ed);
  editor::EditorPanel* panel = ed.OpenPanel(&brush, "Sprites");
  ASSERT_EQ(panel->GetPanelWidget(), nullptr);  // no panel file: lists and flags only
  panel->SetEntries(Numbered(40), true);
  // Forward scrolls cap the first entry: with 40 entries it stops at 4 however often it is asked,
  // and with 30 it stays at 0; a backward scroll clamps at 0.
  panel->Scroll(1);
  EXPECT_EQ(panel->GetFirst(), 4);
  panel->Scroll(0);  // 0 counts as forward
  EXPECT_EQ(panel->GetFirst(), 4);
  panel->Scroll(-1);
  EXPECT_EQ(panel->GetFirst(), 0);
  panel->SetEntries(Numbered(30), true);
  panel->Scroll(1);
  EXPECT_EQ(panel->GetFirst(), 0);

  // Opening the selection replaces the palette as the editor's side panel.
  editor::EditorSelection* list = ed.OpenSelection(&brush, "Files");
  EXPECT_EQ(ed.GetSidePanel(), list);
  // The selection moves one entry per scroll and, with 21 entries, caps at 2, so three forward
  // scrolls land on 2.
  list->SetEntries(Numbered(21));
  list->Scroll(1);
  list->Scroll(1);
  list->Scroll(1);
  EXPECT_EQ(list->GetFirst(), 2);
}

TEST_F(SidePanelTest, AChoiceReachesTheBrushAndClosesNextFrame) {
  WriteSelectionPanel();
  ui::UIManager& ui = ui::UIManager::Instance();
  // Hidden before the list opens, so the test can see the panel force it on and later restore it.
  ui.visible = false;
  NumberDoc doc;
  editor::EditorMain ed(&doc);
  PickBrush brush(&ed);
  editor::EditorSelection* list = ed.OpenSelection(&brush, "Bipeds");
  ui::UIWidget* widget = list->GetPanelWidget();
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->Visible);
  EXPECT_TRUE(ui.visible);  // forced on while shown
  EXPECT_EQ(widget->GetText(), "Bipeds");
  list->SetEntries(Numbered(25));
  ASSERT_NE(list->GetEntryWidgets()[0], nullptr);
  EXPECT_EQ(list->GetEntryWidgets()[18]->GetText(), "e18");

  // ArrowDown moves the list by one entry, so row 0 shows e1 and row 2 holds e3; a row's choice is
  // its position plus the first entry.
  widget->FindByName("ArrowDown")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(list->GetEntryWidgets()[0]->GetText(), "e1");
  list->GetEntryWidgets()[2]->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(brush.picked, std::vector<std::string>{"e3"});
  EXPECT_TRUE(ed.IsPanelShown());  // still shown in this frame
  // The close waits for the editor's tick, which also restores the UI visibility saved when the
  // list opened.
  ed.Tick(0.1f);
  EXPECT_FALSE(ed.IsPanelShown());
  EXPECT_FALSE(ui.visible);  // back to what it was at construction
}

TEST_F(SidePanelTest, EmptyEntriesExitAndFinishTheBrush) {
  WriteSelectionPanel();
  NumberDoc doc;
  editor::EditorMain ed(&doc);
  PickBrush brush(&ed);
  editor::EditorSelection* list = ed.OpenSelection(&brush, "Empty");
  // With no entries every row is blank, and a release on a blank row picks nothing; instead it
  // closes the list and marks the brush finished.
  list->SetEntries({});
  ASSERT_NE(list->GetEntryWidgets()[5], nullptr);
  EXPECT_EQ(list->GetEntryWidgets()[5]->GetText(), "");
  list->GetEntryWidgets()[5]->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(brush.picked.empty());
  EXPECT_TRUE(brush.finished);
  ui::UIWidget* widget = list->GetPanelWidget();
  EXPECT_FALSE(widget->Visible);

  // The shared widget stays loaded; once the list is gone its buttons reach nothing.
  ed.DropSidePanel();
  // Reset so that any finish after the drop would show.
  brush.finished = false;
  widget->FindByName("Exit")->FireEvent(ui::kEventLmbRelease);
  widget->FindByName("ArrowDown")->FireEvent(ui::kEventLmbRelease);
  EXPECT_FALSE(brush.finished);
}

// The panel restores the UI visibility saved when it opened, not the one in force at close; 'V'
// toggles both the list and, with it, the forced visibility.
TEST_F(SidePanelTest, ToggleAndCloseRestoreTheSavedVisibility) {
  WriteSelectionPanel();
  ui::UIManager& ui = ui::UIManager::Instance();
  ui.visible = false;
  NumberDoc doc;
  editor::EditorMain ed(&doc);
  PickBrush brush(&ed);
  editor::EditorSelection* list = ed.OpenSelection(&brush, "X");
  ed.OnKeyDown(Key('V'));  // hides the list, the UI goes back to hidden
  EXPECT_FALSE(list->GetPanelWidget()->Visible);
  EXPECT_FALSE(ui.visible);
  ed.OnKeyDown(Key('V'));
  EXPECT_TRUE(ui.visible);
  ui.visible = true;  // the user's own toggle meanwhile
  list->Close();
  EXPECT_FALSE(ui.visible);
}

TEST_F(SidePanelTest, SpriteScriptsAndFileListsFillTheEntries) {
  Write("decals/a.png", "x");
  Write("decals/b.png", "x");
  Write("decals/notes.txt", "x");
  NumberDoc doc;
  editor::EditorMain ed(&doc);
  PickBrush brush(&ed);
  editor::EditorSelection* list = ed.OpenSelection(&brush, "Files");
  // Only names matching the pattern are listed, without folder or extension: notes.txt is left out
  // and a.png becomes "a".
  list->FillFromFiles("decals/*.png", true);
  std::vector<std::string> names = list->GetEntries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));

  editor::EditorPanel* panel = ed.OpenPanel(&brush, "Sprites");
  panel->LoadSpriteSet("missing.lua", true);
  EXPECT_TRUE(panel->GetEntries().empty());
  EXPECT_EQ(Count(MSG_ERROR, "Unable to load Script from missing.lua!"), 1);
  Write("sprites.lua", "Sprites = { { Name = \"unknown\" } }\n");
  panel->LoadSpriteSet("sprites.lua", true);
  EXPECT_TRUE(panel->GetEntries().empty());  // not in the sprite set
}

// The demo data's own panels: every entry row and button the side panels look for is there.
TEST_F(SidePanelTest, TheShippedPanelsHoldEveryEntryAndButton) {
  // Copies the demo data's selection and palette layouts into the fixture's tree, where the panels
  // load them from framework/.
  const std::string shipped = std::string(VANTOR_TEST_DATA) + "/../../data/framework/";
  for (const char* file : {"editor_selection.ui", "editor_panel.ui"}) {
    const std::string text = ReadFile(shipped + file);
    ASSERT_FALSE(text.empty()) << file;
    Write(std::string("framework/") + file, text);
  }
  NumberDoc doc;
  editor::EditorMain ed(&doc);
  PickBrush brush(&ed);
  // The editor holds one side panel at a time: each is opened as its turn comes.
  for (bool list : {true, false}) {
    editor::EditorSidePanel* side = list
                                        ? static_cast<editor::EditorSidePanel*>(
                                              ed.OpenSelection(&brush, "Files"))
                                        : ed.OpenPanel(&brush, "Sprites");
    ui::UIWidget* widget = side->GetPanelWidget();
    ASSERT_NE(widget, nullptr);
    for (const char* button : {"ArrowUp", "ArrowDown", "Exit"})
      EXPECT_NE(widget->FindByName(button), nullptr) << widget->name << " " << button;
    const std::vector<ui::UIWidget*>& rows = side->GetEntryWidgets();
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](ui::UIWidget* w) { return w; }))
        << widget->name;
    EXPECT_TRUE(rows.size() == 19 || rows.size() == 36) << rows.size();
  }
}

// The picture palette pages down and up with its arrows, and its exit button closes it and
// gives the user interface its visibility back.
TEST_F(SidePanelTest, PaletteArrowsPageAndExitCloses) {
  const std::string shipped = std::string(VANTOR_TEST_DATA) + "/../../data/framework/";
  Write("framework/editor_panel.ui", ReadFile(shipped + "editor_panel.ui"));
  ui::UIManager& ui = ui::UIManager::Instance();
  ui.visible = false;
  NumberDoc doc;
  editor::EditorMain ed(&doc);
  PickBrush brush(&ed);
  editor::EditorPanel* panel = ed.OpenPanel(&brush, "Sprites");
  ui::UIWidget* widget = panel->GetPanelWidget();
  ASSERT_NE(widget, nullptr);
  // Enough entries for two forward pages; ArrowUp retraces them, and the third press clamps at 0.
  panel->SetEntries(Numbered(80), true);
  widget->FindByName("ArrowDown")->FireEvent(ui::kEventLmbRelease);
  const int32_t paged = panel->GetFirst();
  EXPECT_GT(paged, 0);
  widget->FindByName("ArrowDown")->FireEvent(ui::kEventLmbRelease);
  EXPECT_GT(panel->GetFirst(), paged);
  widget->FindByName("ArrowUp")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(panel->GetFirst(), paged);
  widget->FindByName("ArrowUp")->FireEvent(ui::kEventLmbRelease);
  widget->FindByName("ArrowUp")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(panel->GetFirst(), 0);
  EXPECT_TRUE(ui.visible);
  widget->FindByName("Exit")->FireEvent(ui::kEventLmbRelease);
  EXPECT_FALSE(widget->Visible);
  EXPECT_FALSE(ed.IsPanelShown());
  EXPECT_FALSE(ui.visible);
  EXPECT_FALSE(brush.finished);  // the palette's exit only closes
}

}  // namespace
}  // namespace editor_test
