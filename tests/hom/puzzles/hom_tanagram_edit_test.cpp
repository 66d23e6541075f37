// The tangram's editors over a room of the minigame fixture: cutting pieces from marked grid
// places, deleting, the selection cycle, undo and redo, the grid dialog; and the grid editor's
// handles: drags, Ctrl snapping, the wheel, deletion and renumbering, saving and loading.
// Shapes are 128 x 96 pixel pictures on the 1024 x 768 screen: 0.125 x 0.125 fractions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_main.h"
#include "doubles/fake_file_dialogs.h"
#include "graphics/debug_draw.h"
#include "graphics/fake_graphics.h"
#include "hom/puzzles/hom_minigame_tanagram.h"
#include "hom/puzzles/hom_tanagram_edit.h"
#include "hom/puzzles/hom_tanagram_grid_edit.h"
#include "hom/puzzles/hom_tanagram_types.h"
#include "puzzle_drag_fixture.h"
#include "script/state_cache.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"

namespace {

using puzzle_test::PuzzleDragTest;

// The modifier mask the editor's modifier query reports; it lives in a function-local static so
// the lambda handed to the editor needs no capture, and the helpers set it around one call and put
// it back to zero so no later input sees Ctrl or Shift held.
uint32_t& HeldModifiers() {
  static uint32_t mods = 0;
  return mods;
}

class TangramEditTest : public PuzzleDragTest {
 protected:
  // Registers the tangram puzzle kinds, gives the fake graphics the pictures the grid and the S
  // dialog name, and writes one TangramData record that the minigame record 'tan' reaches through
  // its CustomData 'demo'.
  TangramEditTest() {
    hom::RegisterTangramPuzzleKinds();
    gfx_.AddImage("sq.png", 128, 96);
    // The picture the image dialog answers with in the arrow tests; it has to exist in the fake
    // graphics for the piece to take it.
    gfx_.AddImage("tangram/pic.png", 64, 64);
    std::filesystem::create_directories(dir_.File("tangram"));
    std::filesystem::create_directories(dir_.File("infos"));
    dir_.Write("infos/tangram.lua", "TangramData = { { Name = 'demo', File = 'demo' } }");
    Minigames("{ Name = 'tan', Type = 'tangram', CustomData = 'demo', Layout = 'tanlay' }");
    HeldModifiers() = 0;
    // The editor reads held modifiers through this query rather than the keyboard, which is how
    // Press, Click and Drag fake Ctrl and Shift.
    editor::SetModifierQuery([] { return HeldModifiers(); });
  }
  // Tears down the game first, then the TangramData singleton, then every key the keyboard
  // singleton still holds, so the next test starts with none of them.
  ~TangramEditTest() override {
    game_.reset();
    hom::TangramData::ResetInstance();
    input::KeyboardDevice::Instance().ClearKeys();
  }

  // One square shape seeded at (0.25, 0.25) stepping 0.125 right and down: 25 places.
  void Grid(const std::string& name = "tangram/g.lua", int rotations = 4) {
    // From the seed at 0.25 the two steps walk 0.25, 0.375, 0.5, 0.625 and 0.75 on each axis,
    // which is where the 5 x 5 = 25 places come from; rotations becomes the grid's RotationCount.
    dir_.Write(name, "TangramGrid = { RotationCount = " + std::to_string(rotations) +
                         ", ElementBases = { { Image = 'sq.png', RotationCount = 1 } },"
                         " Elements = { { ElementBase = 0, Rotation = 0, Pos = { 0.25, 0.25 },"
                         "   Displacements = { { x = 0.125, y = 0 }, { x = 0, y = 0.125 } } } } }");
  }
  // Two pieces on the grid's places: a domino at (0.25, 0.25) and (0.375, 0.25), a square at
  // (0.5, 0.5).
  void Level() {
    Grid();
    // The domino's centre 0.3125 with element offsets of -0.0625 and +0.0625 puts its two squares
    // on the places at 0.25 and 0.375, so both lie exactly on the grid; the layout holds one
    // element per piece element, three in all.
    dir_.Write("tangram/demo.lua",
               "Tangram = { Grid = 'tangram/g.lua', Layout = { Pos = { 0.5, 0.5 } }, Pieces = {"
               " { Pos = { 0.3125, 0.25 }, Elements = { { Pos = { -0.0625, 0 }, Idx = 0 },"
               "   { Pos = { 0.0625, 0 }, Idx = 0 } } },"
               " { Pos = { 0.5, 0.5 }, Elements = { { Pos = { 0, 0 }, Idx = 0 } } } } }");
  }
  hom::HOMMinigameTanagram* OpenEditor() {
    Level();
    auto* game = Open<hom::HOMMinigameTanagram>("tangram", "tan");
    if (!game) return nullptr;
    // The play area is stretched to the whole screen, so the click points below are screen
    // fractions and land on the grid places they name.
    game->playBottomRight = Vec2(1.0f, 1.0f);
    game->OpenEditor(true);
    editor_ = dynamic_cast<hom::TangramEditor*>(game->editor);
    EXPECT_NE(editor_, nullptr);
    if (editor_) editor_->Tick(0.0f);  // the opening key is swallowed until a tick
    return game;
  }
  // A key-down record carrying only the key code; the editor gets it straight through OnKeyDown,
  // not through the keyboard device.
  static input::KeyRecord Key(uint32_t code) {
    input::KeyRecord k;
    k.code = code;
    k.down = true;
    return k;
  }
  static input::ButtonRecord Left() { return input::ButtonRecord{0, true, false}; }
  // The modifiers are held only while OnKeyDown runs and are cleared before returning.
  void Press(uint32_t code, uint32_t mods = 0) {
    HeldModifiers() = mods;
    editor_->OnKeyDown(Key(code));
    HeldModifiers() = 0;
  }
  // A left click on the editor (marks toggle on the release).
  void Click(const Vec2& at, uint32_t mods = 0) {
    HeldModifiers() = mods;
    // Only the release is sent: a press is not needed for a mark to toggle.
    editor_->OnButtonUp(Left(), at);
    HeldModifiers() = 0;
  }
  // Counts the grid places marked at this moment by collecting them through the game.
  static size_t Marked(hom::HOMMinigameTanagram* game) {
    std::vector<hom::TanagramPosition*> out;
    game->CollectMarked(out);
    return out.size();
  }

  graphics_test::FakeGraphics gfx_;
  hom::TangramEditor* editor_ = nullptr;
};

TEST_F(TangramEditTest, TheEditorShowsTheAuthoredLevelWithItsGrid) {
  auto* game = OpenEditor();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->HasEditor());
  EXPECT_EQ(editor_->helpText, hom::TangramEditor::kHelp);
  EXPECT_EQ(editor_->initialFolder, "tangram");
  EXPECT_EQ(editor::GetAutoSaveState().prefix, "Tng");
  ASSERT_EQ(game->pieces.size(), 2u);
  // Piece 1 keeps the authored centre 0.5: opening in the editor leaves the pieces where the level
  // file put them.
  EXPECT_NEAR(game->pieces[1]->GetCentre().x, 0.5f, 1e-5f);  // not scattered
  ASSERT_NE(game->tanLayout, nullptr);
  EXPECT_TRUE(game->tanLayout->showGrid);
  EXPECT_EQ(game->grid->positions.size(), 25u);
}

TEST_F(TangramEditTest, PiecesAreCutFromMarkedPlacesAndEmptyOnesGo) {
  auto* game = OpenEditor();
  ASSERT_NE(game, nullptr);
  // With no place marked, the cut key adds no piece.
  Press('1');
  EXPECT_EQ(game->pieces.size(), 2u) << "nothing marked, nothing made";

  // Two free places, the second added with Ctrl.
  Click(Vec2(0.625f, 0.625f));
  // Ctrl adds (0.75, 0.625) to the mark on (0.625, 0.625) instead of replacing it.
  Click(Vec2(0.75f, 0.625f), editor::kModCtrl);
  EXPECT_EQ(Marked(game), 2u);
  Click(Vec2(0.75f, 0.75f));  // without Ctrl: only this one
  EXPECT_EQ(Marked(game), 1u);
  // Ctrl brings (0.625, 0.625) back beside (0.75, 0.75), so two free places are marked when the
  // cut runs.
  Click(Vec2(0.625f, 0.625f), editor::kModCtrl);
  Press('1');
  // The new piece is appended as index 2 with both marked shapes, becomes the selection and clears
  // every mark; the layout grows from 3 to 5 elements, one per new shape.
  ASSERT_EQ(game->pieces.size(), 3u);
  EXPECT_EQ(game->pieces[2]->GetElementCount(), 2u);
  EXPECT_EQ(game->selection, game->pieces[2]);
  EXPECT_TRUE(game->pieces[2]->selected);
  EXPECT_EQ(Marked(game), 0u);
  EXPECT_EQ(game->tanLayout->GetElementCount(), 5u);
  EXPECT_FALSE(game->pieces[2]->GetName().empty());

  // The domino's right square moves into a new piece; then the square piece is emptied.
  Click(Vec2(0.375f, 0.25f));
  // Cutting a place that already belongs to a piece moves the shape: the domino drops to one
  // element and the new piece is appended as index 3 and selected.
  Press('1');
  ASSERT_EQ(game->pieces.size(), 4u);
  EXPECT_EQ(game->pieces[0]->GetElementCount(), 1u);
  EXPECT_EQ(game->selection, game->pieces[3]);
  Click(Vec2(0.5f, 0.5f));
  // The square piece's only shape moves into a fresh piece; the emptied piece is removed, so the
  // count stays at 4 and the layout still has 5 elements because shapes only moved.
  Press('1');
  ASSERT_EQ(game->pieces.size(), 4u) << "the square piece left empty is gone";
  EXPECT_EQ(game->pieces[3]->GetElementCount(), 1u);
  EXPECT_EQ(game->tanLayout->GetElementCount(), 5u);
}

TEST_F(TangramEditTest, DeleteRemovesMarkedPlacesAndCtrlDeleteClearsAll) {
  auto* game = OpenEditor();
  ASSERT_NE(game, nullptr);
  Click(Vec2(0.5f, 0.5f));
  // Key 46 deletes the shapes on marked places: the square piece, left with none, is removed and
  // the layout falls from 3 elements to 2.
  Press(46);
  ASSERT_EQ(game->pieces.size(), 1u) << "the square piece lost its only shape";
  EXPECT_EQ(game->tanLayout->GetElementCount(), 2u);
  EXPECT_EQ(Marked(game), 0u);

  game->Select(game->pieces[0]);
  // Ctrl with key 46 clears every piece whatever is marked, leaving an empty layout that takes the
  // selection.
  Press(46, editor::kModCtrl);
  EXPECT_TRUE(game->pieces.empty());
  ASSERT_NE(game->tanLayout, nullptr);
  EXPECT_EQ(game->tanLayout->GetElementCount(), 0u);
  EXPECT_EQ(game->selection, game->tanLayout);
  EXPECT_TRUE(game->tanLayout->selected);
}

TEST_F(TangramEditTest, NCyclesLayoutThenEveryPiece) {
  auto* game = OpenEditor();
  ASSERT_NE(game, nullptr);
  // Starting from no selection, each N press moves on one entry: the layout, then the pieces in
  // order, then round to the layout again.
  const std::vector<hom::TanagramElementSet*> expected = {game->tanLayout, game->pieces[0],
                                                          game->pieces[1], game->tanLayout};
  for (hom::TanagramElementSet* want : expected) {
    Press('N');
    EXPECT_EQ(game->selection, want);
    EXPECT_TRUE(want->selected);
  }
  // Only the current selection keeps its selected flag; the piece passed earlier loses it.
  EXPECT_FALSE(game->pieces[1]->selected);
}

TEST_F(TangramEditTest, ArrowsMoveTheSelectedPictureShiftTwentyTimesSlower) {
  auto* game = OpenEditor();
  ASSERT_NE(game, nullptr);
  platform::FakeFileDialogs dialogs;
  game->Select(game->pieces[0]);
  // The S key asks for the selected piece's picture through the dialog titled "Select image"; the
  // answer here is a file the fake graphics knows.
  dialogs.Answer(dir_.File("tangram/pic.png"));
  Press('S');
  ASSERT_EQ(game->pieces[0]->GetImageName(), "tangram/pic.png");
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].title, "Select image");
  input::KeyboardDevice& keys = input::KeyboardDevice::Instance();
  // Key 39 is held on the keyboard device, and each editor tick moves the selected picture's
  // sprite offset while it stays down.
  keys.OnKeyDown(39);
  editor_->Tick(0.016f);
  // One 0.016 s tick moves 0.0005, a rate of 0.03125 per second.
  EXPECT_NEAR(game->pieces[0]->SpriteOffset.x, 0.0005f, 1e-7f);
  HeldModifiers() = editor::kModShift;
  editor_->Tick(0.016f);
  HeldModifiers() = 0;
  // With Shift the same tick adds 0.0005 / 20 = 0.000025, for a total of 0.000525.
  EXPECT_NEAR(game->pieces[0]->SpriteOffset.x, 0.000525f, 1e-7f);
  keys.OnKeyUp(39);
}

// An arrow pressed and released within one frame (a quick tap of the key) still moves the
// selected picture one step, once.
TEST_F(TangramEditTest, AnArrowTappedWithinAFrameMovesThePictureOneStep) {
  auto* game = OpenEditor();
  ASSERT_NE(game, nullptr);
  platform::FakeFileDialogs dialogs;
  game->Select(game->pieces[0]);
  dialogs.Answer(dir_.File("tangram/pic.png"));
  Press('S');
  ASSERT_EQ(game->pieces[0]->GetImageName(), "tangram/pic.png");
  input::KeyboardDevice& keys = input::KeyboardDevice::Instance();
  // Update starts a fresh frame, so the down and the up that follow both fall within one frame.
  keys.Update();
  keys.OnKeyDown(39);
  keys.OnKeyUp(39);
  // The tap still counts as a press this frame, so the tick moves the picture one 0.0005 step even
  // though the key is already up.
  editor_->Tick(0.016f);
  EXPECT_NEAR(game->pieces[0]->SpriteOffset.x, 0.0005f, 1e-7f);
  keys.Update();
  // After the next frame begins the tap has passed, so a second tick leaves the offset where it
  // was.
  editor_->Tick(0.016f);
  EXPECT_NEAR(game->pieces[0]->SpriteOffset.x, 0.0005f, 1e-7f) << "moved once";
}

TEST_F(TangramEditTest, UndoAndRedoReloadTheLevelWithoutTheOldSelection) {
  auto* game = OpenEditor();
  ASSERT_NE(game, nullptr);
  Click(Vec2(0.625f, 0.625f));
  Press('1');
  Click(Vec2(0.75f, 0.75f));
  // Two cuts make 4 pieces and leave the second new piece selected.
  Press('1');
  ASSERT_EQ(game->pieces.size(), 4u);
  ASSERT_NE(game->selection, nullptr);

  // Ctrl+Z undoes: the level is reloaded as it was before the last cut, the selection is cleared
  // rather than left on a piece of the old load, and the grid stays shown.
  Press('Z', editor::kModCtrl);
  EXPECT_EQ(game->pieces.size(), 3u) << "back to before the second cut";
  EXPECT_EQ(game->selection, nullptr);
  EXPECT_TRUE(game->tanLayout->showGrid);
  Press('Z', editor::kModCtrl);
  EXPECT_EQ(game->pieces.size(), 2u);
  // Ctrl+X is redo here, bringing the first cut back.
  Press('X', editor::kModCtrl);
  EXPECT_EQ(game->pieces.size(), 3u);
  // Editing goes on over the reloaded level.
  Click(Vec2(0.75f, 0.75f));
  Press('1');
  EXPECT_EQ(game->pieces.size(), 4u);
}

TEST_F(TangramEditTest, SavedLevelLoadsWithTheNewPieceAndAFailedSaveIsShown) {
  auto* game = OpenEditor();
  ASSERT_NE(game, nullptr);
  platform::FakeFileDialogs dialogs;
  Click(Vec2(0.625f, 0.625f));
  Press('1');
  dialogs.Answer(dir_.File("tangram/demo.lua"));
  // Key 120 saves through the file dialog; a successful save leaves the status text empty.
  Press(120);
  EXPECT_TRUE(editor_->GetStatus().empty());
  // A folder where the file should be: the save cannot open it.
  std::filesystem::create_directories(dir_.File("tangram/blocked.lua"));
  dialogs.Answer(dir_.File("tangram/blocked.lua"));
  Press(120);
  EXPECT_NE(editor_->GetStatus().find("Cannot save"), std::string::npos);
  // The failed save both sets the editor status and writes the log line.
  EXPECT_TRUE(Logged("Cannot save"));

  // The level file as the game loads it next time.
  auto* again = new hom::HOMMinigameTanagram(parent_);
  std::unique_ptr<hom::HOMMinigameTanagram> keep(again);
  ASSERT_TRUE(again->Load("tangram/demo.lua"));
  ASSERT_EQ(again->pieces.size(), 3u);
  // The cut piece from (0.625, 0.625) was saved as the third piece, at its place.
  EXPECT_NEAR(again->pieces[2]->GetCentre().x, 0.625f, 1e-5f);
  EXPECT_EQ(again->grid->fileName, "tangram/g.lua") << "snapshots never rename the grid";
}

TEST_F(TangramEditTest, GridFileFromTheDialogIsTheLastFolderAndTheName) {
  auto* game = OpenEditor();
  ASSERT_NE(game, nullptr);
  platform::FakeFileDialogs dialogs;
  // Writes a second grid with 8 rotations for the G dialog to pick.
  Grid("tangram/other.lua", 8);
  dialogs.Cancel();
  // The G key asks for a grid file; cancelling the dialog leaves the level's pieces alone.
  Press('G');
  EXPECT_EQ(game->pieces.size(), 2u) << "a cancel changes nothing";
  dialogs.Answer("C:\\elsewhere\\tangram\\other.lua");
  // The answer is a full Windows path; only its last folder and file name are kept, which is the
  // data path the grid is loaded under.
  Press('G');
  // Loading another grid throws away every piece, since none of them was cut from it.
  EXPECT_TRUE(game->pieces.empty());
  EXPECT_EQ(game->grid->fileName, "tangram/other.lua");
  EXPECT_EQ(game->grid->RotationCount, 8);
  ASSERT_EQ(dialogs.requests().size(), 2u);
  EXPECT_EQ(dialogs.requests()[1].title, "Select grid");
}

TEST_F(TangramEditTest, EOpensTheGridEditorAndTheLayoutComesBackEmpty) {
  auto* game = OpenEditor();
  ASSERT_NE(game, nullptr);
  // The E key opens the grid editor as the editor's dialog; pieces, layout and selection are all
  // dropped while it is open, and autosave switches to the grid's prefix.
  Press('E');
  EXPECT_TRUE(game->pieces.empty());
  EXPECT_EQ(game->tanLayout, nullptr);
  EXPECT_EQ(game->selection, nullptr);
  auto* grid = dynamic_cast<hom::TangramGridEditor*>(editor_->GetDialog());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(game->grid->gridEditor, grid);
  EXPECT_EQ(editor::GetAutoSaveState().prefix, "TngGrid");
  // The dialog shuts only after the next editor tick, which is why the checks that follow come
  // after one.
  Press('E');  // the grid editor's E: the dialog closes on the next tick
  editor_->Tick(0.0f);
  EXPECT_EQ(editor_->GetDialog(), nullptr);
  EXPECT_EQ(game->grid->gridEditor, nullptr);
  // On return the layout is rebuilt empty with the grid shown, the autosave prefix is back to the
  // level's, and the rebuild flag is cleared again.
  ASSERT_NE(game->tanLayout, nullptr);
  EXPECT_EQ(game->tanLayout->GetElementCount(), 0u);
  EXPECT_TRUE(game->tanLayout->showGrid);
  EXPECT_EQ(editor::GetAutoSaveState().prefix, "Tng");
  EXPECT_FALSE(editor_->rebuildAfterGridEdit);
}

TEST_F(TangramEditTest, ClosingTheEditorLeavesTheMinigame) {
  auto* game = OpenEditor();
  ASSERT_NE(game, nullptr);
  Click(Vec2(0.625f, 0.625f));
  // Key 112 closes the editor: the editor only flags itself closed, and the game's next Update
  // drops it and asks for the minigame to close.
  Press(112);
  EXPECT_TRUE(editor_->closed);
  game->Update(0.0f);
  EXPECT_EQ(game->editor, nullptr);
  EXPECT_TRUE(game->closeRequested);
  // Closing also clears the mark set by the click before it.
  EXPECT_EQ(Marked(game), 0u);
}

// ---- grid editor ---------------------------------------------------------------------------

class TangramGridEditTest : public TangramEditTest {
 protected:
  // Two seeds: the square at (0.25, 0.25) with two steps, the notch at (0.5, 0.5) with one.
  void TwoSeeds(int rotations = 4) {
    // The second seed's picture, the same 128 x 96 size as the square.
    gfx_.AddImage("notch.png", 128, 96);
    dir_.Write("tangram/g.lua",
               "TangramGrid = { RotationCount = " + std::to_string(rotations) +
                   ", ElementBases = { { Image = 'sq.png', RotationCount = 1 },"
                   " { Image = 'notch.png', RotationCount = 1 } }, Elements = {"
                   " { ElementBase = 0, Rotation = 0, Pos = { 0.25, 0.25 },"
                   "   Displacements = { { x = 0.125, y = 0 }, { x = 0, y = 0.125 } } },"
                   " { ElementBase = 1, Rotation = 0, Pos = { 0.5, 0.5 },"
                   "   Displacements = { { x = 0, y = 0.125 } } } } }");
    // The cached script is reloaded so Load reads the file as just written; TwoSeeds runs once per
    // Ctrl-drag case and rewrites the same file each time.
    script::StateCache::Instance().Reload("tangram/g.lua");
    ASSERT_TRUE(grid_.Load("tangram/g.lua"));
    // An editor owner with no parent, and the grid editor over grid_; each call replaces both with
    // fresh ones.
    owner_ = std::make_unique<editor::EditorMain>(nullptr);
    ed_ = std::make_unique<hom::TangramGridEditor>(owner_.get(), &grid_);
  }
  // The grid editor is destroyed before the owner it was built over.
  ~TangramGridEditTest() override {
    ed_.reset();
    owner_.reset();
  }
  // The cursor to a point, and a tick to find the handle under it.
  void Hover(const Vec2& at) {
    ed_->OnMouseMove(at, at);
    ed_->Tick(0.0f);
  }
  void Drag(const Vec2& from, const Vec2& to, uint32_t mods = 0) {
    // Hovering first lets the tick find the handle that the press then grabs.
    Hover(from);
    ed_->OnButtonDown(Left(), from);
    // The modifiers are held only while the move is applied by the tick and are released before
    // the button comes up.
    HeldModifiers() = mods;
    ed_->OnMouseMove(from, to);
    ed_->Tick(0.0f);
    HeldModifiers() = 0;
    ed_->OnButtonUp(Left(), to);
  }
  void GridKey(uint32_t code, uint32_t mods = 0) {
    HeldModifiers() = mods;
    ed_->OnKeyDown(Key(code));
    HeldModifiers() = 0;
  }

  hom::TanagramGrid grid_;
  std::unique_ptr<editor::EditorMain> owner_;
  std::unique_ptr<hom::TangramGridEditor> ed_;
};

TEST_F(TangramGridEditTest, HandlesFollowTheGridAndElementDragsCarryTheirSteps) {
  TwoSeeds();
  // Five handles: one for each of the two seeds and one for each of their three steps.
  ASSERT_EQ(ed_->GetHandles().size(), 5u);
  EXPECT_EQ(ed_->helpText, hom::TangramGridEditor::kHelp);
  // A step handle carries its displacement index and points at its element's handle as parent; its
  // position is the seed plus the step, 0.25 + 0.125 = 0.375.
  const hom::TangramGridHandle& step = *ed_->GetHandles()[1];
  EXPECT_EQ(step.index, 0);
  EXPECT_EQ(step.parent, ed_->GetHandles()[0].get());
  EXPECT_NEAR(step.Position().x, 0.375f, 1e-6f);

  // Dragging the seed handle moves the element itself; its steps are kept, so their handles follow
  // to 0.3 + 0.125 = 0.425 and 0.28 + 0.125 = 0.405.
  Drag(Vec2(0.25f, 0.25f), Vec2(0.3f, 0.28f));
  EXPECT_NEAR(grid_.elements[0]->Pos.x, 0.3f, 1e-6f);
  EXPECT_NEAR(grid_.elements[0]->Pos.y, 0.28f, 1e-6f);
  EXPECT_NEAR(grid_.elements[0]->Displacements[0].x, 0.125f, 1e-6f) << "the step is kept";
  EXPECT_NEAR(ed_->GetHandles()[1]->Position().x, 0.425f, 1e-6f);
  EXPECT_NEAR(ed_->GetHandles()[2]->Position().y, 0.405f, 1e-6f);
  EXPECT_TRUE(grid_.dirty);
  // After the release no handle is left dragged.
  EXPECT_EQ(ed_->GetDragged(), nullptr);
}

// An arrow tapped within one frame nudges the handle under the cursor one step, once.
TEST_F(TangramGridEditTest, AnArrowTappedWithinAFrameNudgesTheHandleUnderTheCursor) {
  TwoSeeds();
  Hover(Vec2(0.25f, 0.25f));
  input::KeyboardDevice& keys = input::KeyboardDevice::Instance();
  keys.Update();
  // Key 40 nudges the hovered handle down by kNudge; the tap falls within one frame, as in the
  // level editor's arrow test.
  keys.OnKeyDown(40);
  keys.OnKeyUp(40);
  ed_->Tick(0.0f);
  EXPECT_NEAR(grid_.elements[0]->Pos.y, 0.25f + hom::TangramGridEditor::kNudge, 1e-7f);
  keys.Update();
  ed_->Tick(0.0f);
  EXPECT_NEAR(grid_.elements[0]->Pos.y, 0.25f + hom::TangramGridEditor::kNudge, 1e-7f)
      << "nudged once";
  EXPECT_NEAR(grid_.elements[0]->Pos.x, 0.25f, 1e-7f);
}

// Key 1 adds an element of the chosen picture at the grid's corner: a picture new to the grid
// gets a base of its own with the grid's turn count, a known one shares its base.
TEST_F(TangramGridEditTest, KeyOneAddsAnElementOfTheChosenPicture) {
  // A grid count of 8 is what the new picture's base must take.
  TwoSeeds(8);
  gfx_.AddImage("tangram/kite.png", 64, 64);
  platform::FakeFileDialogs dialogs;
  const size_t handles = ed_->GetHandles().size();
  for (int n = 0; n < 2; ++n) {
    // The same picture is chosen twice through a full Windows path; it is stored under its last
    // folder and file name.
    dialogs.Answer("C:\\art\\tangram\\kite.png");
    GridKey('1');
  }
  // Each pick adds one element, but only the first adds a base: the second finds the picture
  // already known and shares base 2.
  ASSERT_EQ(grid_.elements.size(), 4u);
  ASSERT_EQ(grid_.bases.size(), 3u);
  const hom::TanagramElementBase* kite = grid_.bases[2].get();
  EXPECT_EQ(kite->GetImageName(), "tangram/kite.png");
  EXPECT_EQ(kite->RotationCount, 8);
  EXPECT_EQ(kite->index, 2);
  for (size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(grid_.elements[i]->base, kite);
    EXPECT_EQ(grid_.elements[i]->Rotation, 0);
    // New elements start at the grid's minimum bound with rotation 0 and no steps, so each adds
    // exactly one handle.
    EXPECT_FLOAT_EQ(grid_.elements[i]->Pos.x, grid_.boundsMin.x);
    EXPECT_FLOAT_EQ(grid_.elements[i]->Pos.y, grid_.boundsMin.y);
  }
  EXPECT_EQ(ed_->GetHandles().size(), handles + 2);
  EXPECT_TRUE(grid_.dirty);
}

TEST_F(TangramGridEditTest, CtrlDragSnapsAStepToARowAColumnOrTheDiagonal) {
  struct Case {
    Vec2 to;
    Vec2 want;
  };
  // The step's handle at (0.25, 0.375) is dragged; its element sits at (0.25, 0.25).
  const Case cases[] = {
      {Vec2(0.5f, 0.3f), Vec2(0.25f, 0.0f)},     // dx .25 > 2 x dy .05: a row
      {Vec2(0.3f, 0.5f), Vec2(0.0f, 0.25f)},     // dx .05 <= dy .25: a column
      {Vec2(0.3f, 0.3f), Vec2(0.0f, 0.05f)},     // dx .05 <= dy .05: a column
      {Vec2(0.4f, 0.35f), Vec2(0.15f, 0.15f)},   // between: the 45-degree line
  };
  // Each case starts from a fresh grid and editor, so earlier drags do not shift the step dragged
  // next.
  for (const Case& c : cases) {
    TwoSeeds();
    Drag(Vec2(0.25f, 0.375f), c.to, editor::kModCtrl);
    // The snapped step is measured from the seed at (0.25, 0.25): for (0.5, 0.3) the raw step
    // (0.25, 0.05) is mostly sideways and keeps only its x.
    const Vec2 d = grid_.elements[0]->Displacements[1];
    EXPECT_NEAR(d.x, c.want.x, 1e-5f) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(d.y, c.want.y, 1e-5f) << c.to.x << "," << c.to.y;
  }
}

TEST_F(TangramGridEditTest, TheWheelStepsOnlyThroughCountsThatDivideTheGrids) {
  TwoSeeds(8);
  // Hovering the square's seed points the wheel at its picture's base, which starts at 1.
  Hover(Vec2(0.25f, 0.25f));
  hom::TanagramElementBase* base = grid_.bases[0].get();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    ed_->OnWheel(1, Vec2(0.25f, 0.25f));
    seen.push_back(base->RotationCount);
  }
  // With the grid at 8 the base's count climbs through 2, 4 and 8 and then stays at 8, since no
  // larger count divides the grid's.
  EXPECT_EQ(seen, (std::vector<int>{2, 4, 8, 8}));
  ed_->OnWheel(-1, Vec2(0.25f, 0.25f));
  ed_->OnWheel(-1, Vec2(0.25f, 0.25f));
  // Two steps down walk 8 to 4 to 2 along the same counts.
  EXPECT_EQ(base->RotationCount, 2);
  // Over no handle the wheel steps the grid's count, within 1..12.
  Hover(Vec2(0.9f, 0.1f));
  ed_->OnWheel(-1, Vec2(0.9f, 0.1f));
  // Away from every handle the grid's own count moves by one, 8 to 7.
  EXPECT_EQ(grid_.RotationCount, 7);
}

TEST_F(TangramGridEditTest, DeletionRenumbersAndTheSavedGridLoadsAgain) {
  TwoSeeds();
  platform::FakeFileDialogs dialogs;
  // Key 2 does nothing when no handle is hovered.
  GridKey('2');
  EXPECT_EQ(ed_->GetHandles().size(), 5u) << "2 with nothing under the cursor";
  // The square's first step goes: its second one becomes step 0.
  Hover(Vec2(0.375f, 0.25f));
  // Key 46 deletes the hovered step; the later step slides down to index 0, the handles are
  // rebuilt, and the hover is cleared so it cannot point at a removed handle.
  GridKey(46);
  ASSERT_EQ(grid_.elements[0]->Displacements.size(), 1u);
  EXPECT_NEAR(grid_.elements[0]->Displacements[0].y, 0.125f, 1e-6f);
  EXPECT_EQ(ed_->GetHandles().size(), 4u);
  EXPECT_EQ(ed_->GetHovered(), nullptr);
  // The square's seed goes and its shape with it: the notch becomes shape 0.
  Hover(Vec2(0.25f, 0.25f));
  // Deleting the seed removes the element, and the square's base with it since no other element
  // used it; the notch's base is renumbered to 0.
  GridKey(46);
  ASSERT_EQ(grid_.bases.size(), 1u);
  EXPECT_EQ(grid_.bases[0]->index, 0);
  ASSERT_EQ(ed_->GetHandles().size(), 2u);
  Hover(Vec2(0.5f, 0.5f));
  // Key 2 over the notch's seed adds a step, giving it the two that the reload below checks.
  GridKey('2');
  // Key 190 turns the hovered element one rotation step; with a grid count of 4 a step is 90
  // degrees, which the handle's angle shows.
  GridKey(190);
  EXPECT_EQ(grid_.elements[0]->Rotation, 1);
  EXPECT_NEAR(ed_->GetHandles()[2]->angle, 90.0f, 1e-4f);

  dialogs.Answer(dir_.File("tangram/saved.lua"));
  // Key 120 saves and key 121 loads, both through the file dialog.
  GridKey(120);
  dialogs.Answer(dir_.File("tangram/saved.lua"));
  GridKey(121);
  ASSERT_EQ(grid_.elements.size(), 1u);
  EXPECT_EQ(grid_.elements[0]->base, grid_.bases[0].get());
  EXPECT_EQ(grid_.elements[0]->Displacements.size(), 2u);
  // Loading builds new elements, so the handles are rebuilt onto them.
  ASSERT_EQ(ed_->GetHandles().size(), 3u) << "handles rebuilt after the load";
  EXPECT_EQ(ed_->GetHandles()[0]->element, grid_.elements[0].get());
  // The saved file's full path is stored as its last folder and file name.
  EXPECT_EQ(grid_.fileName, "tangram/saved.lua");
}

TEST_F(TangramGridEditTest, UndoAndRedoRebuildTheHandles) {
  TwoSeeds();
  // The second drag starts where the first left the notch's seed.
  Drag(Vec2(0.5f, 0.5f), Vec2(0.6f, 0.5f));
  Drag(Vec2(0.6f, 0.5f), Vec2(0.7f, 0.5f));
  // Undo restores the grid from a snapshot, so every handle must be rebuilt onto the restored
  // elements; the loop checks that none still points at one that was freed.
  GridKey('Z', editor::kModCtrl);
  ASSERT_EQ(ed_->GetHandles().size(), 5u);
  for (const auto& h : ed_->GetHandles()) {
    bool known = false;
    for (const auto& e : grid_.elements) known = known || h->element == e.get();
    EXPECT_TRUE(known) << "a handle on a freed element";
  }
  EXPECT_NEAR(grid_.elements[1]->Pos.x, 0.6f, 1e-5f);
  EXPECT_NEAR(ed_->GetHandles()[3]->Position().x, 0.6f, 1e-5f);
  // A second undo goes back before the first drag, and Ctrl+X redoes it; neither renames the grid
  // file.
  GridKey('Z', editor::kModCtrl);
  EXPECT_NEAR(grid_.elements[1]->Pos.x, 0.5f, 1e-5f);
  GridKey('X', editor::kModCtrl);
  EXPECT_NEAR(grid_.elements[1]->Pos.x, 0.6f, 1e-5f);
  EXPECT_NEAR(ed_->GetHandles()[3]->Position().x, 0.6f, 1e-5f);
  EXPECT_EQ(grid_.fileName, "tangram/g.lua");
  // Ctrl+Delete empties the grid and the handles.
  GridKey(46, editor::kModCtrl);
  EXPECT_TRUE(ed_->GetHandles().empty());
  EXPECT_TRUE(grid_.elements.empty());
}

// The grid editor marks every element with a green box and every step with a blue box and a
// line from its parent, and names the rotation count of the hovered element's picture or of
// the grid.
TEST_F(TangramGridEditTest, RenderMarksEveryHandleAndNamesTheRotationCount) {
  TwoSeeds(4);
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  FontManager& fonts = FontManager::Instance();
  // Each render starts from an empty debug-draw list and font queue, so the counts below are from
  // one frame only.
  auto render = [&] {
    draw.Clear();
    fonts.ClearQueue();
    ed_->Render(Vec2(0.0f, 0.0f), 1.0f);
  };
  auto queued = [&](const std::string& text) {
    for (const auto& q : fonts.GetQueue())
      if (q.text == text) return true;
    return false;
  };
  render();
  // Five boxes: the two seeds in the element colour, the three steps in the step colour, and one
  // line per step to its parent.
  ASSERT_EQ(draw.GetBox2DCount(), 5u);
  int green = 0, blue = 0;
  for (uint32_t i = 0; i < draw.GetBox2DCount(); ++i) {
    green += draw.GetBox2D(i).colour == hom::TangramGridEditor::kElementBoxColour;
    blue += draw.GetBox2D(i).colour == hom::TangramGridEditor::kDisplacementBoxColour;
  }
  EXPECT_EQ(green, 2);
  EXPECT_EQ(blue, 3);
  EXPECT_EQ(draw.GetLine2DCount(), 3u);
  // With nothing hovered the text names the grid's count, 4.
  EXPECT_TRUE(queued("Rotation count : 4\n"));
  Hover(Vec2(0.25f, 0.25f));
  render();
  // Over the square's seed it names its picture's base count, 1.
  EXPECT_TRUE(queued("Rotation count : 1\n"));
  // Both singletons are emptied so this frame's output does not reach the next test.
  draw.Clear();
  fonts.ClearQueue();
}

// Key 1 asks for a picture and adds an element with it; a picture that does not load adds
// nothing and says so.
TEST_F(TangramGridEditTest, KeyOneAddsAnElementFromTheChosenPicture) {
  TwoSeeds();
  gfx_.AddImage("tangram/leaf.png", 32, 32);
  platform::FakeFileDialogs dialogs;
  // An absolute path under the working folder; the picture is found as tangram/leaf.png.
  dialogs.Answer(std::filesystem::current_path().string() + "/tangram/leaf.png");
  GridKey('1');
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].title, "Select image");
  ASSERT_EQ(grid_.elements.size(), 3u);
  EXPECT_EQ(ed_->GetHandles().size(), 6u);
  // The new element has no steps, so it adds one handle, an element handle, whose index is -1.
  EXPECT_EQ(ed_->GetHandles().back()->index, -1);

  dialogs.Answer(std::filesystem::current_path().string() + "/tangram/missing.png");
  // A picture the graphics cannot load adds no element and logs the data path it tried.
  GridKey('1');
  EXPECT_EQ(grid_.elements.size(), 3u);
  EXPECT_TRUE(Logged("Cannot load image tangram/missing.png"));
  dialogs.Cancel();
  // A cancelled dialog adds nothing either.
  GridKey('1');
  EXPECT_EQ(grid_.elements.size(), 3u);
}

}  // namespace
