// The board editing tool: the red preview, placing and painting tiles, deleting with the
// right button, the layer limits, and the tool's preview staying out of files and frees.
#include "puzzle/table_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "puzzle/backdrop.h"
#include "puzzle/table_base.h"
#include "puzzle/table_fixture.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"

namespace {

using table_test::TestBoard;

class TableEditorTest : public table_test::TableFixture {
 protected:
  // Each tile the test board deletes adds one to deaths_, so a test can tell a deleted tile from
  // one that is only lifted off the board. The editor is built on the board and the board is told
  // of the editor, so input and frames reach the tool. Clearing the font queue leaves Texts() with
  // this test's lines only.
  void SetUp() override {
    TableFixture::SetUp();
    board_ = std::make_unique<TestBoard>(&deaths_);
    editor_ = std::make_unique<TableEditor>(board_.get());
    board_->SetEditor(editor_.get());
    FontManager::Instance().ClearQueue();
  }
  // Some tests reset the editor or the board themselves, and resetting an empty pointer does
  // nothing, so this teardown runs whatever a test already dropped.
  void TearDown() override {
    editor_.reset();
    board_.reset();
    TableFixture::TearDown();
  }

  // Gives a pressed-button record. In these tests index 0 places tiles and index 1 deletes.
  static input::ButtonRecord Button(uint32_t index) {
    input::ButtonRecord b;
    b.button = index;
    b.down = true;
    return b;
  }
  static input::KeyRecord Key(uint32_t code) {
    input::KeyRecord k;
    k.code = code;
    k.down = true;
    return k;
  }
  // Gives null when no tool is selected or the tool is not a tile tool, so tests that call through
  // it must select a tile tool first.
  TableTileTool* Tool() const { return dynamic_cast<TableTileTool*>(editor_->GetTool()); }
  // One frame as the game runs it: tick (the preview is lifted), then draw (it is placed).
  void Frame() {
    board_->Tick(0.01f);
    board_->Render(false);
  }
  // Returns the queued font texts in the order they were queued, for comparing whole lists of
  // drawn lines.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& q : FontManager::Instance().GetQueue()) out.push_back(q.text);
    return out;
  }

  int deaths_ = 0;
  std::unique_ptr<TestBoard> board_;
  std::unique_ptr<TableEditor> editor_;
};

// Grid positions count half cells of 0.05, so a cursor at 0.26 gives 0.26 / 0.05 = 5.2, which is
// cell 5 on both axes. The preview only sits on the board between a render and the next tick.
TEST_F(TableEditorTest, RedPreviewFollowsTheCursorBetweenFrames) {
  editor_->helpText = "help!";
  editor_->SelectTileTool("t", 4);
  EXPECT_TRUE(editor_->active);
  ASSERT_NE(Tool()->GetPreview(), nullptr);
  board_->OnMouseMove(Vec2(0.0f, 0.0f), Vec2(0.26f, 0.26f));
  Frame();
  TableTile* preview = Tool()->GetPreview();
  EXPECT_EQ(board_->GetTopTileAt(5, 5), preview);
  EXPECT_EQ(preview->colour, TableTileTool::kPreviewColour);
  EXPECT_EQ(preview->value, 4);
  // A tick lifts the preview again, so between frames the board counts no tiles.
  board_->Tick(0.01f);
  EXPECT_EQ(board_->CountTiles(), 0);
  FontManager::Instance().ClearQueue();
  Frame();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Layer : 0", "Top : 0", "help!"}));
  // Help shows before any key is pressed, so one press of the help key hides it.
  editor_->OnKeyDown(Key(TableEditor::kKeyHelp));
  EXPECT_FALSE(editor_->helpShown);
}

TEST_F(TableEditorTest, ClickPlacesAWhiteTileWhereTheAreaIsFreeAndNothingElsewhere) {
  editor_->SelectTileTool("t", 1);
  board_->OnMouseMove(Vec2(), Vec2(0.26f, 0.26f));
  Frame();
  TableTile* first = Tool()->GetPreview();
  board_->OnButtonDown(Button(0), Vec2(0.26f, 0.26f));
  EXPECT_EQ(board_->GetTopTileAt(5, 5), first);
  EXPECT_EQ(first->colour, TableTileTool::kPlacedColour);
  TableTile* next = Tool()->GetPreview();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, first);

  // Over the placed tile: refused, and the refused tile stays the preview.
  Frame();
  // 0.31 / 0.05 = 6.2 gives column 6. That is one step from the tile at column 5, so the cell is
  // blocked.
  board_->OnButtonDown(Button(0), Vec2(0.31f, 0.27f));
  EXPECT_EQ(Tool()->GetPreview(), next);
  EXPECT_EQ(next->layer, nullptr);
  EXPECT_EQ(board_->CountTiles(), 1);
  // 0.46 / 0.05 = 9.2 gives column 9, four half cells clear of column 5, so the kept preview can
  // sit there.
  board_->OnMouseMove(Vec2(), Vec2(0.46f, 0.26f));
  Frame();
  EXPECT_EQ(board_->GetTopTileAt(9, 5), next);
  EXPECT_EQ(next->colour, TableTileTool::kPreviewColour);
  EXPECT_EQ(deaths_, 0);
}

TEST_F(TableEditorTest, ClicksOnActiveInterfaceAreLeftToIt) {
  gfx_.AddImage("button.png", 100, 100);
  const std::string panel = R"lua(
    Panel = { Name = "Hud", Size = {1, 1}, Children = {
      { Name = "Click", Pos = {0.1, 0.1}, MouseOff = "button.png", lmb_click = "x()" } } })lua";
  vfs::FileData file;
  file.name = "ui/hud.ui";
  // The file borrows the string's bytes without copying them, so the string must outlive the
  // LoadPanel call.
  file.data = reinterpret_cast<uint8_t*>(const_cast<char*>(panel.data()));
  file.size = static_cast<uint32_t>(panel.size());
  file.ownsData = false;
  ASSERT_NE(ui::UIManager::Instance().LoadPanel(file), nullptr);
  editor_->SelectTileTool("t", 1);
  // 0.15 lies on the panel's button, so the interface takes the click and no tile is placed.
  board_->OnButtonDown(Button(0), Vec2(0.15f, 0.15f));
  EXPECT_EQ(board_->CountTiles(), 0);
  EXPECT_FALSE(ui::UIManager::Instance().IsPointOnActiveUI(Vec2(0.36f, 0.36f)));
  board_->OnButtonDown(Button(0), Vec2(0.36f, 0.36f));
  EXPECT_EQ(board_->CountTiles(), 1);
}

TEST_F(TableEditorTest, HoldingTheButtonPaintsEachFreeCellReached) {
  editor_->SelectTileTool("t", 1);
  // The device state is set by hand so that each move below counts as a drag with the button held.
  input::MouseDevice::Instance().buttons[0].down = true;
  for (float x : {0.06f, 0.11f, 0.16f, 0.21f, 0.26f}) {
    board_->OnMouseMove(Vec2(), Vec2(x, 0.06f));
    Frame();
  }
  // Releasing the button and ticking lifts the preview, so the count below covers only painted
  // tiles.
  input::MouseDevice::Instance().buttons[0].down = false;
  board_->Tick(0.01f);
  // Columns 1, 3 and 5 of row 1; 2 and 4 overlap their left neighbours.
  EXPECT_EQ(board_->CountTiles(), 3);
  EXPECT_NE(board_->GetTopTileAt(3, 1), nullptr);
  // A held button reported by the device paints as well.
  editor_->OnButtonHeld(Button(0), Vec2(0.06f, 0.26f));
  board_->Tick(0.01f);
  EXPECT_EQ(board_->CountTiles(), 4);
}

// Each right click removes one thing, the decoration first, then the tile under it, then the
// backdrop element.
TEST_F(TableEditorTest, RightClickDeletesTheTopmostThingOnly) {
  board_->SetBackdrop(new TransientBackdrop());
  board_->GetBackdrop()->CreateElement("cloud.png", Vec2(0.6f, 0.6f), Vec2(), 0);
  board_->Put(0, 2, 2);  // 0.1 .. 0.2
  auto* deco = new TableDecoration();
  deco->SetImage("deco.png");  // 0.1 x 0.05
  deco->position = Vec2(0.1f, 0.1f);
  board_->AddDecoration(deco);
  board_->viewOffset = Vec2(0.1f, 0.0f);
  editor_->SelectTileTool("t", 1);
  Frame();
  const Vec2 click(0.05f, 0.12f);  // (0.15, 0.12) on the board
  board_->OnButtonDown(Button(1), click);
  EXPECT_TRUE(board_->GetDecorations().empty());
  EXPECT_EQ(board_->CountTiles(), 1);
  board_->OnButtonDown(Button(1), click);
  EXPECT_EQ(board_->CountTiles(), 0);
  // The one death is the tile. The decoration is not built through the test board, so it is not
  // counted.
  EXPECT_EQ(deaths_, 1);
  board_->OnButtonDown(Button(1), Vec2(0.55f, 0.65f));
  EXPECT_TRUE(board_->GetBackdrop()->IsEmpty());
  // Nothing there: nothing happens.
  board_->OnButtonDown(Button(1), click);
  EXPECT_EQ(deaths_, 1);
}

// The board starts with one layer, so the index can reach 1, the empty layer above, and no
// further. Keys and the wheel clamp alike, so a wheel of 3 from 0 still stops at 1.
TEST_F(TableEditorTest, LayerIndexStaysWithinZeroAndTheLayerCount) {
  board_->Put(0, 8, 8);
  editor_->SelectTileTool("t", 1);
  struct Step {
    uint32_t key;
    int wheel;  // used when key is 0
    int32_t layer;
  };
  const Step steps[] = {{TableEditor::kKeyDown, 0, 0},
                        {TableEditor::kKeyUp, 0, 1},
                        {TableEditor::kKeyUp, 0, 1},
                        {0, -1, 0},
                        {0, 3, 1},
                        {0, 3, 1}};
  for (const Step& s : steps) {
    if (s.key) {
      board_->OnKeyDown(Key(s.key));
    } else {
      board_->OnWheel(s.wheel);
    }
    EXPECT_EQ(Tool()->layerIndex, s.layer);
  }
  // Layer 1 is the new layer on top, made when a tile goes there.
  board_->OnButtonDown(Button(0), Vec2(0.26f, 0.26f));
  EXPECT_EQ(board_->GetLayerCount(), 2);
  EXPECT_NE(board_->GetLayer(1)->GetTile(5, 5), nullptr);
  board_->Tick(0.01f);
  EXPECT_EQ(Texts().front(), "Layer : 1");
  board_->OnKeyDown(Key(TableEditor::kKeyUp));
  EXPECT_EQ(Tool()->layerIndex, 2);
}

TEST_F(TableEditorTest, SavingDropsTheToolSoNoPreviewIsWritten) {
  board_->Put(0, 0, 0, 7);
  editor_->SelectTileTool("t", 99);
  // 0.46 gives cell 9,9, clear of the tile at 0,0, so the preview is placed and the board holds
  // two tiles.
  board_->OnMouseMove(Vec2(), Vec2(0.46f, 0.46f));
  Frame();
  ASSERT_EQ(board_->CountTiles(), 2);
  ASSERT_TRUE(board_->Save("board.lua"));
  EXPECT_EQ(editor_->GetTool(), nullptr);
  EXPECT_TRUE(editor_->active);
  // The preview carries value 99, so its absence from the file shows it was not saved.
  EXPECT_EQ(Read("board.lua").find("99"), std::string::npos);
  EXPECT_EQ(board_->CountTiles(), 1);
}

TEST_F(TableEditorTest, ClearingOrDeletingTheBoardLeavesThePreviewToTheTool) {
  editor_->SelectTileTool("t", 1);
  Frame();
  ASSERT_EQ(board_->CountTiles(), 1);
  // Clear, a grid change and a failed load all leave deaths_ at 0. The preview still belongs to
  // the tool and is not deleted with the board's tiles.
  board_->Clear();
  EXPECT_EQ(deaths_, 0);
  board_->SetGridSize(3, 3);
  Frame();
  board_->Load("missing.lua");
  EXPECT_EQ(deaths_, 0);
  Frame();
  board_.reset();  // the editor drops its tool and forgets the board
  // The single death is the preview, deleted when the editor drops its tool.
  EXPECT_EQ(deaths_, 1);
  EXPECT_EQ(editor_->GetBoard(), nullptr);
  // With no board, rendering and keys must do nothing.
  editor_->Render();
  editor_->OnKeyDown(Key(TableEditor::kKeySpace));
}

TEST_F(TableEditorTest, SpaceDropsTheToolAndABoardWithoutTilesGivesNoPreview) {
  // The test board makes no tile for this name, so the tool has no preview and clicks place
  // nothing.
  editor_->SelectTileTool("refused", 1);
  EXPECT_EQ(Tool()->GetPreview(), nullptr);
  Frame();
  board_->OnButtonDown(Button(0), Vec2(0.5f, 0.5f));
  EXPECT_EQ(board_->CountTiles(), 0);
  board_->OnKeyDown(Key(TableEditor::kKeySpace));
  EXPECT_EQ(editor_->GetTool(), nullptr);
  EXPECT_TRUE(editor_->active);
  // With no tool, clicks and the wheel must change nothing.
  board_->OnButtonDown(Button(0), Vec2(0.5f, 0.5f));
  board_->OnWheel(1);
  editor_.reset();
  EXPECT_EQ(board_->GetEditor(), nullptr);
}

}  // namespace
