// The well's level editor over the test board: its key table, mouse actions (copy, place,
// paint once per cell, the erase chain), the block brush's pull-back at the grid's edges,
// the history ring and the brush clean-up before the well is cleared or loaded.
#include <algorithm>
#include <map>

#include "editor/editor_main.h"
#include "graphics/debug_draw.h"
#include "hom/puzzles/hom_well_editor.h"
#include "hom_well_fixture.h"
#include "ui/font_manager.h"

namespace well_test {
namespace {

using well::BaseDecoration;

class TestEditor : public well::WellEditor {
 public:
  using WellEditor::WellEditor;

  void EditBackground() override { ++calls["background"]; }
  void EditDecals() override { ++calls["decals"]; }
  void EditBlocks() override { ++calls["blocks"]; }
  void SaveLevel(bool quick) override { ++calls[quick ? "quicksave" : "save"]; }
  void LoadLevel() override {
    ++calls["load"];
    WellDropsItsDecorations();
  }
  void ExitEditor() override { ++calls["exit"]; }
  void ClearAll() override {
    ++calls["clear"];
    WellDropsItsDecorations();
  }
  void LoadAdjacentLevel(bool next) override {
    ++calls[next ? "next" : "prev"];
    WellDropsItsDecorations();
  }
  // A load or a clear: the well drops its decorations, so a brush's preview still among
  // them would dangle.
  void WellDropsItsDecorations() {
    brushAtAction = brush != nullptr;
    decorationsAtAction = edited->GetWell()->decorations.size();
    edited->GetWell()->Reset();
  }
  bool HandlePlace(const Vec2&, bool retry) override {
    ++calls[retry ? "place_retry" : "place_first"];
    return retry ? placeRetry : false;
  }
  bool HandleErase(const Vec2&, bool retry) override {
    ++calls[retry ? "erase_retry" : "erase_first"];
    return retry ? eraseRetry : false;
  }
  void OnBrushPicked() override { ++calls["picked"]; }

  std::map<std::string, int> calls;
  bool placeRetry = false;
  bool eraseRetry = false;
  bool brushAtAction = false;
  size_t decorationsAtAction = 0;
};

// Records what the editor asks of a brush.
class RecordingBrush : public well::WellBrush {
 public:
  explicit RecordingBrush(well::WellEditor* owner) : WellBrush(owner, "recording") {}
  void Clear() override {}
  void SetPosition(const Vec2& point) override { position = point; }
  void Place() override { ++places; }
  void Rotate(int32_t step) override { rotations.push_back(step); }
  void SetLayer(int32_t layer) override { layers.push_back(layer); }
  void OnControlKey() override { ++controls; }
  void NudgeX(int32_t step) override { nudgesX.push_back(step); }
  void NudgeY(int32_t step) override { nudgesY.push_back(step); }

  int places = 0;
  int controls = 0;
  std::vector<int32_t> rotations, layers, nudgesX, nudgesY;
};

class EditBoard : public TestBoard, public well::EditableWell {
 public:
  using TestBoard::CreateBlock;

  ~EditBoard() override { DeleteEditor(); }

  void ToggleEditor(bool on) override {
    if (on && !editor) editor = new TestEditor(this);
    if (!on) DeleteEditor();
  }
  well::BaseWell* GetWell() override { return this; }
  BaseDecoration* CreateDecoration(const std::string& imageName) override {
    auto* deco = new BaseDecoration(this);
    deco->SetImage(imageName);
    decorations.push_back(deco);
    return deco;
  }
  BaseDecoration* GetDecorationAt(const Vec2& point) override {
    for (BaseDecoration* deco : decorations) {
      const Vec2 p = deco->GetPosition();
      if (point.x >= p.x && point.y >= p.y && point.x < p.x + deco->size.x &&
          point.y < p.y + deco->size.y) {
        return deco;
      }
    }
    return nullptr;
  }
  void RemoveDecoration(BaseDecoration* deco) override {
    decorations.erase(std::remove(decorations.begin(), decorations.end(), deco),
                      decorations.end());
    delete deco;
  }
  well::BaseBlock* CreateBlock(const std::string& typeName) override {
    if (typeName != "normal") return nullptr;
    return TestBoard::CreateBlock(typeName, "red", 0, 0, blockW, blockH);
  }
  std::string GetFileName() override { return fileName; }

  TestEditor* Editor() { return static_cast<TestEditor*>(editor); }

  int32_t blockW = 1;
  int32_t blockH = 1;
};

uint32_t CtrlHeld() { return editor::kModCtrl; }
uint32_t NothingHeld() { return 0; }

class WellEditorTest : public WellFixture {
 protected:
  void SetUp() override {
    WellFixture::SetUp();
    board_.OnKey(Key(0x70));
    ASSERT_NE(board_.Editor(), nullptr);
    editor::SetModifierQuery(&NothingHeld);
  }
  void TearDown() override {
    editor::SetModifierQuery(nullptr);
    FontManager::Instance().ClearQueue();
    dd::DebugDraw::Instance().Clear();
    WellFixture::TearDown();
  }
  static input::KeyRecord Key(uint32_t code) {
    input::KeyRecord key;
    key.code = code;
    key.down = true;
    return key;
  }
  TestEditor& Ed() { return *board_.Editor(); }
  std::string LastHistory() {
    const auto& h = Ed().history;
    return h[static_cast<size_t>((Ed().historyIndex + 9) % 10)];
  }
  RecordingBrush* GiveRecordingBrush() {
    auto* brush = new RecordingBrush(&Ed());
    Ed().ClearBrush();
    Ed().brush = brush;
    return brush;
  }

  EditBoard board_;
};

TEST_F(WellEditorTest, F1TogglesTheEditorAndTakesItsPreviewAlong) {
  Ed().SelectDecal("deco.png", "");
  ASSERT_EQ(board_.decorations.size(), 1u);
  board_.OnKey(Key(0x70));
  EXPECT_EQ(board_.editor, nullptr);
  EXPECT_TRUE(board_.decorations.empty());
  // Keys other than F1 reach no editor now.
  board_.OnKey(Key(66));
  board_.OnKey(Key(0x70));
  EXPECT_NE(board_.editor, nullptr);
  EXPECT_TRUE(Ed().calls.empty());
}

TEST_F(WellEditorTest, KeyTable) {
  struct Row {
    uint32_t code;
    bool ctrl;
    const char* call;     // nullptr: none
    const char* history;  // nullptr: none
  };
  const Row rows[] = {
      {33, true, "prev", "Load Prev level"},  {34, true, "next", "Load Next level"},
      {33, false, nullptr, nullptr},          {66, false, "background", "Edit background"},
      {68, false, "decals", "Edit decals"},   {75, false, "blocks", "Edit blocks"},
      {88, true, "clear", "Clear all"},       {88, false, nullptr, "Clear brush"},
      {118, false, "load", "Load level"},     {119, false, "save", "Save level"},
      {119, true, "quicksave", "Save level"}, {120, false, "exit", "Exit Editor"},
      {16, false, nullptr, nullptr},          {191, false, nullptr, nullptr},
      {65, false, nullptr, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    Ed().calls.clear();
    Ed().history = {};
    editor::SetModifierQuery(row.ctrl ? &CtrlHeld : &NothingHeld);
    Ed().OnKeyDown(Key(row.code));
    if (row.call) {
      EXPECT_EQ(Ed().calls[row.call], 1);
      EXPECT_EQ(Ed().calls.size(), 1u);
    } else {
      EXPECT_TRUE(Ed().calls.empty());
    }
    EXPECT_EQ(LastHistory(), row.history ? row.history : "");
  }
}

TEST_F(WellEditorTest, BrushKeysNudgeRotateAndLayer) {
  RecordingBrush* brush = GiveRecordingBrush();
  for (uint32_t code : {37u, 39u, 38u, 40u, 17u}) Ed().OnKeyDown(Key(code));
  EXPECT_EQ(brush->nudgesX, (std::vector<int32_t>{-1, 1}));
  // Up nudges +1, Down -1.
  EXPECT_EQ(brush->nudgesY, (std::vector<int32_t>{1, -1}));
  EXPECT_EQ(brush->controls, 1);
  // The layer stops at 0 and is still passed on.
  Ed().brushLayer = 1;
  for (uint32_t code : {188u, 188u, 190u}) Ed().OnKeyDown(Key(code));
  EXPECT_EQ(brush->layers, (std::vector<int32_t>{0, 0, 1}));
  Ed().OnMouseWheel(-120, Vec2(0.2f, 0.2f));
  EXPECT_EQ(brush->rotations, (std::vector<int32_t>{-120}));
  // Code 47 switches between paint and single mode and forgets the last cell.
  Ed().SetLastCell(2, 2);
  Ed().OnKeyDown(Key(47));
  EXPECT_FALSE(Ed().paintMode);
  EXPECT_EQ(Ed().lastCellX, -1);
  Ed().OnKeyDown(Key(47));
  EXPECT_TRUE(Ed().paintMode);
  // X without Ctrl drops the brush.
  Ed().OnKeyDown(Key(88));
  EXPECT_EQ(Ed().brush, nullptr);
}

// Ctrl+X clears the level and Ctrl+Page Up/Down load the adjacent ones: the brush stays,
// its preview out of the well while the well drops its decorations. F7 opens another level
// through the derived editor, which gives the brush back: the brush is gone before it.
TEST_F(WellEditorTest, ClearAndLoadsTakeTheBrushPreviewOutOfTheWell) {
  struct Row {
    uint32_t code;
    bool ctrl;
    bool keepsBrush;
  };
  for (const Row& row : {Row{88, true, true}, Row{33, true, true}, Row{34, true, true},
                         Row{118, false, false}}) {
    SCOPED_TRACE(row.code);
    Ed().SelectDecal("deco.png", "");
    board_.AddDecoration("deco.png", 1, 1, 0, 0, Vec2(0, 0), 3, 0);
    ASSERT_EQ(board_.decorations.size(), 2u);
    editor::SetModifierQuery(row.ctrl ? &CtrlHeld : &NothingHeld);
    Ed().OnKeyDown(Key(row.code));
    editor::SetModifierQuery(&NothingHeld);
    EXPECT_EQ(Ed().brushAtAction, row.keepsBrush);
    EXPECT_EQ(Ed().decorationsAtAction, 1u);  // the level's own only
    if (!row.keepsBrush) {
      EXPECT_EQ(Ed().brush, nullptr);
      EXPECT_TRUE(board_.decorations.empty());
      // The editor goes on working over the emptied well.
      Ed().OnMouseDown(0, board_.Centre(3, 3));
      Ed().OnMouseMove(0, board_.Centre(4, 4));
      continue;
    }
    // The brush's preview is back, alone in the emptied well, and the next click places it.
    auto* brush = dynamic_cast<well::DecalBrush*>(Ed().brush);
    ASSERT_NE(brush, nullptr);
    ASSERT_EQ(board_.decorations.size(), 1u);
    EXPECT_EQ(board_.decorations[0], brush->preview);
    Ed().OnMouseDown(0, board_.Centre(3, 3));
    EXPECT_EQ(board_.decorations.size(), 2u);
    EXPECT_EQ(LastHistory(), "Place brush");
    Ed().ClearBrush();
    board_.Reset();
  }
}

TEST_F(WellEditorTest, LeftClickWithoutBrushCopiesOrDoesNothing) {
  // An empty cell: the derived editor is asked twice, nothing is written.
  Ed().OnMouseDown(0, board_.Centre(3, 3));
  EXPECT_EQ(Ed().calls["place_first"], 1);
  EXPECT_EQ(Ed().calls["place_retry"], 1);
  EXPECT_EQ(Ed().calls["picked"], 0);
  EXPECT_EQ(Ed().brush, nullptr);
  EXPECT_EQ(Ed().historyIndex, 0);
  EXPECT_EQ(Ed().lastCellX, -1);

  // A block is copied into a block brush.
  board_.Fill({"", "", "..g"});
  Ed().OnMouseDown(0, board_.Centre(2, 2));
  EXPECT_EQ(Ed().mode, 3);
  EXPECT_EQ(LastHistory(), "Copy block");
  auto* blocks = dynamic_cast<well::BlockBrush*>(Ed().brush);
  ASSERT_NE(blocks, nullptr);
  EXPECT_EQ(blocks->name, "normal");
  EXPECT_EQ(Ed().calls["picked"], 1);
  EXPECT_EQ(Ed().lastCellX, 2);

  // A decoration is copied into a decal brush.
  Ed().ClearBrush();
  board_.AddDecoration("deco.png", 5, 5, 0, 0, Vec2(0, 0), 3, 0);
  Ed().OnMouseDown(0, board_.CellToPosition(5, 5) + Vec2(0.01f, 0.01f));
  EXPECT_EQ(Ed().mode, 2);
  EXPECT_EQ(LastHistory(), "Copy brush");
  auto* decals = dynamic_cast<well::DecalBrush*>(Ed().brush);
  ASSERT_NE(decals, nullptr);
  EXPECT_EQ(decals->name, "deco.png");
  EXPECT_EQ(board_.decorations.size(), 2u);  // the copy's preview joined the well
}

TEST_F(WellEditorTest, PaintModePlacesOncePerCell) {
  Ed().SelectBlock("normal", "");
  Ed().OnMouseDown(0, board_.Centre(1, 1));
  EXPECT_EQ(LastHistory(), "Place brush");
  ASSERT_NE(board_.At(1, 1), nullptr);
  const auto first = board_.At(1, 1);
  // Dragging within the cell places nothing more.
  Ed().OnMouseDrag(0, board_.Centre(1, 1) + Vec2(0.02f, 0.01f));
  EXPECT_EQ(board_.At(1, 1), first);
  Ed().OnMouseDrag(0, board_.Centre(2, 1));
  Ed().OnMouseDrag(0, board_.Centre(2, 1) + Vec2(0.03f, 0.0f));
  Ed().OnMouseDrag(0, board_.Centre(3, 1));
  EXPECT_EQ(board_.Row(1), ".rrr....");
  EXPECT_EQ(board_.deaths, 0);
  // A drag after the button went up starts afresh in the cell it was in.
  Ed().OnMouseUp(0, board_.Centre(3, 1));
  Ed().OnMouseDrag(0, board_.Centre(3, 1));
  EXPECT_EQ(board_.deaths, 1);  // the block there was replaced
  // In single mode dragging places nothing.
  Ed().SetPaintMode(false);
  Ed().OnMouseDrag(0, board_.Centre(5, 1));
  EXPECT_EQ(board_.Row(1), ".rrr....");
  // Right-dragging in paint mode erases once per cell, without history.
  Ed().SetPaintMode(true);
  const int32_t index = Ed().historyIndex;
  Ed().OnMouseDrag(1, board_.Centre(1, 1));
  Ed().OnMouseDrag(1, board_.Centre(2, 1));
  EXPECT_EQ(board_.Row(1), "...r....");
  EXPECT_EQ(Ed().historyIndex, index);
}

TEST_F(WellEditorTest, EraseChain) {
  board_.Fill({"g"});
  board_.AddDecoration("deco.png", 4, 4, 0, 0, Vec2(0, 0), 3, 0);
  Ed().OnMouseDown(1, board_.Centre(0, 0));
  EXPECT_EQ(LastHistory(), "Delete block");
  EXPECT_EQ(board_.At(0, 0), nullptr);
  EXPECT_EQ(Ed().lastCellX, 0);
  Ed().OnMouseDown(1, board_.CellToPosition(4, 4) + Vec2(0.01f, 0.01f));
  EXPECT_EQ(LastHistory(), "Delete decal");
  EXPECT_TRUE(board_.decorations.empty());
  // Nothing there: the derived editor's last chance, and no last cell when it declines.
  Ed().OnMouseDown(1, board_.Centre(6, 6));
  EXPECT_EQ(Ed().calls["erase_retry"], 1);
  EXPECT_EQ(Ed().lastCellX, -1);
  Ed().eraseRetry = true;
  Ed().OnMouseDown(1, board_.Centre(6, 6));
  EXPECT_EQ(Ed().lastCellX, 6);
  // A decal brush's preview is not erased by the right click that passes over it.
  Ed().SelectDecal("deco.png", "stars");
  EXPECT_EQ(LastHistory(), "Add decal to type: [stars]");
  EXPECT_EQ(Ed().brush->type, "stars");
  Ed().OnMouseDown(1, board_.Centre(2, 2));
  EXPECT_EQ(board_.decorations.size(), 1u);
}

TEST_F(WellEditorTest, BlockBrushIsPulledBackAtTheEdges) {
  board_.blockW = 2;
  board_.blockH = 2;
  Ed().SelectBlock("normal", "big");
  EXPECT_EQ(Ed().lastBlockType, "big");
  // The last column and row: the 2 x 2 block is pulled back by one cell each way.
  Ed().OnMouseDown(0, board_.Centre(7, 7));
  well::BaseBlock* placed = board_.GetBlockAt(6, 6);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->width, 2);
  // Placing over it replaces it.
  Ed().OnMouseDown(0, board_.Centre(7, 5));
  EXPECT_EQ(board_.GetBlockAt(6, 6), nullptr);
  EXPECT_NE(board_.GetBlockAt(6, 5), nullptr);
  EXPECT_EQ(board_.deaths, 1);
  // Without a pull-back the cursor sits in the middle of the block's first cell.
  Ed().OnMouseMove(0, board_.Centre(2, 3));
  auto* brush = static_cast<well::BlockBrush*>(Ed().brush);
  EXPECT_NEAR(brush->preview->GetDrawPosition().x, board_.CellToPosition(2, 3).x, 1e-5f);
  EXPECT_NEAR(brush->preview->GetDrawPosition().y, board_.CellToPosition(2, 3).y, 1e-5f);
  // Far left of the grid nothing is placed and the preview stays on the cursor.
  well::BaseBlock* before = brush->preview;
  Ed().OnMouseDown(0, Vec2(-0.35f, 0.25f));
  EXPECT_EQ(brush->preview, before);
  std::vector<well::BaseBlock*> all;
  board_.CollectAllBlocks(all);
  EXPECT_EQ(all.size(), 1u);
}

TEST_F(WellEditorTest, DecalBrushRotatesPlacesAndHides) {
  Ed().brushLayer = 5;
  Ed().SelectDecal("deco.png", "");
  auto* brush = static_cast<well::DecalBrush*>(Ed().brush);
  ASSERT_NE(brush->preview, nullptr);
  EXPECT_EQ(brush->preview->layer, 5);
  Ed().OnMouseWheel(-120, Vec2(0.3f, 0.3f));
  EXPECT_EQ(brush->preview->rotation, 3);
  Ed().OnMouseWheel(120, Vec2(0.3f, 0.3f));
  Ed().OnMouseWheel(120, Vec2(0.3f, 0.3f));
  EXPECT_EQ(brush->preview->rotation, 1);
  // The cursor holds the decoration's centre (50 x 20 pixels).
  EXPECT_NEAR(brush->preview->GetPosition().x, 0.275f, 1e-5f);
  EXPECT_NEAR(brush->preview->GetPosition().y, 0.29f, 1e-5f);
  BaseDecoration* first = brush->preview;
  Ed().OnMouseDown(0, Vec2(0.3f, 0.3f));
  EXPECT_EQ(first->cellX, 2);
  EXPECT_EQ(first->cellY, 2);
  EXPECT_EQ(first->rotation, 1);
  ASSERT_NE(brush->preview, nullptr);
  EXPECT_NE(brush->preview, first);
  EXPECT_EQ(brush->preview->rotation, 1);
  EXPECT_EQ(board_.decorations.size(), 2u);
  brush->Hide();
  EXPECT_EQ(board_.decorations.size(), 1u);
  brush->Show();
  EXPECT_EQ(board_.decorations.size(), 2u);
  EXPECT_EQ(brush->preview->rotation, 1);
}

TEST_F(WellEditorTest, HistoryShowsTheNineNewest) {
  for (int i = 1; i <= 11; ++i) Ed().AddHistory("entry " + std::to_string(i));
  const auto shown = Ed().ShownHistory();
  EXPECT_EQ(shown.front(), "entry 3");
  EXPECT_EQ(shown.back(), "entry 11");
  Ed().AddHistory("entry 12");
  EXPECT_EQ(Ed().ShownHistory().front(), "entry 4");

  // A fresh editor shows dots; the drawn lines end with the brush line.
  board_.OnKey(Key(0x70));
  board_.OnKey(Key(0x70));
  Ed().AddHistory("only");
  board_.fileName.clear();
  FontManager::Instance().ClearQueue();
  Ed().Draw();
  std::vector<std::string> texts;
  for (const auto& q : FontManager::Instance().GetQueue()) texts.push_back(q.text);
  ASSERT_EQ(texts.size(), 12u);  // status, nine lines, brush line, file
  EXPECT_EQ(texts[1], ".");
  EXPECT_EQ(texts[9], "only");
  EXPECT_EQ(texts[10], "> \n[ Brush Layer: 3 ] [ Brush Mode: paint ]");
  EXPECT_EQ(texts[11], "CURRENT FILE: none");
}

// An editor that keeps the base answers: placing and erasing go straight to the well, and a
// brush without its own keys ignores Ctrl and the arrows.
class PlainEditor : public well::WellEditor {
 public:
  using WellEditor::WellEditor;
  void EditBackground() override {}
  void EditDecals() override {}
  void EditBlocks() override {}
  void SaveLevel(bool) override {}
  void LoadLevel() override {}
  void ExitEditor() override {}
  void ClearAll() override {}
  void LoadAdjacentLevel(bool) override {}
};

class PlainWellEditorTest : public WellEditorTest {
 protected:
  void SetUp() override {
    WellEditorTest::SetUp();
    board_.DeleteEditor();
    board_.editor = new PlainEditor(&board_);
  }
  well::WellEditor& Plain() { return *board_.editor; }
};

// Mouse events given to the well reach its editor: a press on a block copies it, a move
// carries the copy, a press places it, a right press erases the block under it, and a drag
// in paint mode places once per cell. The copy draws while it is shown; the wheel and the
// layer keys leave a block brush as it was.
TEST_F(PlainWellEditorTest, TheWellsMouseReachesTheEditor) {
  board_.Fill({"", "", "..g"});
  board_.OnMouseDown(0, board_.Centre(2, 2));
  auto* brush = dynamic_cast<well::BlockBrush*>(Plain().brush);
  ASSERT_NE(brush, nullptr);
  board_.OnMouseMove(0, board_.Centre(4, 4));
  ASSERT_NE(brush->preview, nullptr);
  EXPECT_NEAR(brush->preview->GetDrawPosition().x, board_.CellToPosition(4, 4).x, 1e-5f);
  well::BaseBlock* preview = brush->preview;
  board_.OnMouseWheel(120, board_.Centre(4, 4));
  board_.OnKey(Key(190));
  EXPECT_EQ(brush->preview, preview);
  EXPECT_EQ(Plain().brushLayer, 4);
  Plain().Update(0.1f);

  const size_t drawn = gfx_.draws.size();
  Plain().Draw();
  EXPECT_EQ(gfx_.draws.size(), drawn + 1) << "the carried block";
  brush->visible = false;
  Plain().Draw();
  EXPECT_EQ(gfx_.draws.size(), drawn + 1);
  brush->visible = true;

  board_.OnMouseDown(0, board_.Centre(4, 4));
  EXPECT_NE(board_.GetBlockAt(4, 4), nullptr);
  board_.OnMouseUp(0, board_.Centre(4, 4));
  board_.OnMouseDown(1, board_.Centre(2, 2));
  EXPECT_EQ(board_.GetBlockAt(2, 2), nullptr);

  Plain().SetPaintMode(true);
  board_.OnMouseDrag(0, board_.Centre(5, 1));
  board_.OnMouseDrag(0, board_.Centre(5, 1));  // the same cell: placed once
  board_.OnMouseDrag(0, board_.Centre(6, 1));
  std::vector<well::BaseBlock*> all;
  board_.CollectAllBlocks(all);
  EXPECT_EQ(all.size(), 3u);
  board_.OnMouseUp(0, board_.Centre(6, 1));
  EXPECT_EQ(Plain().lastCellX, -1);
  board_.OnMouseDrag(1, board_.Centre(6, 1));
  EXPECT_EQ(board_.GetBlockAt(6, 1), nullptr);
}

// A press on an empty cell without a brush picks nothing; a decoration brush keeps its place
// when Ctrl or the arrows are pressed.
TEST_F(PlainWellEditorTest, EmptyPressAndKeysWithoutEffect) {
  board_.OnMouseDown(0, board_.Centre(3, 3));
  EXPECT_EQ(Plain().brush, nullptr);
  EXPECT_EQ(Plain().historyIndex, 0);
  Plain().SelectDecal("deco.png", "");
  auto* brush = dynamic_cast<well::DecalBrush*>(Plain().brush);
  ASSERT_NE(brush, nullptr);
  board_.OnMouseMove(0, Vec2(0.3f, 0.3f));
  const Vec2 at = brush->preview->GetPosition();
  for (uint32_t code : {17u, 37u, 38u, 39u, 40u}) board_.OnKey(Key(code));
  EXPECT_NEAR(brush->preview->GetPosition().x, at.x, 1e-6f);
  EXPECT_NEAR(brush->preview->GetPosition().y, at.y, 1e-6f);
  const size_t drawn = gfx_.draws.size();
  brush->Draw();  // the well draws the decoration itself
  EXPECT_EQ(gfx_.draws.size(), drawn);
}

// The cursor takes a named picture; an empty name keeps the one it has.
TEST_F(WellEditorTest, CursorImageNeedsAName) {
  board_.SetCursorImage("deco.png");
  ASSERT_TRUE(board_.cursor.HasImage());
  board_.SetCursorImage("");
  EXPECT_TRUE(board_.cursor.HasImage());
}

}  // namespace
}  // namespace well_test
