// The tripeaks editor: edit mode in and out, an editor opened while cards fly, placing cards,
// and the board's save and load dialogs (a cancel, a chosen path, a failing save).
#include <filesystem>
#include <memory>

#include "doubles/fake_file_dialogs.h"
#include "graphics/fake_graphics.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "hom/puzzles/hom_tripeaks.h"
#include "hom/puzzles/hom_tripeaks_data.h"
#include "hom/puzzles/hom_tripeaks_edit.h"
#include "puzzle/table_editor.h"

namespace minigame_test {
namespace {

// Three cards on layer 0, two on layer 1.
const char kEditBoard[] =
    "TableTop = { Width = 20, Height = 10, Layers = {\n"
    "  { LayerID = 0, Tiles = { { Name = 'card', X = 2, Y = 2 }, { Name = 'card', X = 6, Y = 2 },\n"
    "                           { Name = 'card', X = 10, Y = 2 } } },\n"
    "  { LayerID = 1, Tiles = { { Name = 'card', X = 3, Y = 3 }, { Name = 'card', X = 12, Y = 2 "
    "} } } } }\n";
// A board with a single card on layer 0, written as levels/one.lua so a load through the dialog
// can be seen to replace the five-card board.
const char kEditOneCard[] =
    "TableTop = { Width = 20, Height = 10, Layers = {\n"
    "  { LayerID = 0, Tiles = { { Name = 'card', X = 6, Y = 2 } } } } }\n";

// Each test gets the five-card board as the 'Demo' layout with two piles and one deck, a single
// 'deal' flight and a 64 by 64 card back, all under the minigame row 'tp'.
class TripeaksEditTest : public MinigameTest {
 protected:
  TripeaksEditTest() {
    std::filesystem::create_directories(dir_.File("levels"));
    std::filesystem::create_directories(dir_.File("tripeaks"));
    dir_.Write("levels/t.lua", kEditBoard);
    dir_.Write("levels/one.lua", kEditOneCard);
    dir_.Write("tripeaks/anim.lua", "Anim = { { Name = 'deal', Duration = 0.1, Delay = 0.01 } }");
    dir_.Write("infos/tripeaks.lua",
               "Tripeaks = { { Name = 'Demo', File = 'levels/t.lua', PileC = 2, DeckC = 0,"
               " CardBack = 'back.png' } }\n");
    Minigames("{ Name = 'tp', Type = 'tripeaks', CustomData = 'demo' }");
    gfx_.AddImage("back.png", 64, 64);
    // The data singletons are reset after the files are written, so they read this fixture's files
    // and not tables kept from an earlier test.
    TripeaksData::ResetInstance();
    TripeaksAnimData::ResetInstance();
  }
  ~TripeaksEditTest() override {
    // The game is released first, while the data records it was loaded from still exist; then the
    // singletons are cleared for the next test.
    game_.reset();
    TripeaksData::ResetInstance();
    TripeaksAnimData::ResetInstance();
  }
  // The fixture owns the game through game_, so tests hold the returned pointer and never delete
  // it; Begin starts the deal, so cards fly right after this returns.
  hom::HOMMinigameTripeaks* OpenGame() {
    auto* game = new hom::HOMMinigameTripeaks(parent_);
    game_.reset(game);
    game->LoadData(hom::MinigameData::Instance().Find("tp"));
    game->Begin();
    return game;
  }
  // Ticks in 0.05 second steps until nothing is busy or flying, giving up quietly after 400 ticks,
  // which is 20 seconds of game time.
  static void Settle(TripeaksGame* g) {
    for (int i = 0; i < 400 && (g->busy || g->wasBusy || !g->GetFlying().empty()); ++i) {
      g->Tick(0.05f);
    }
  }
  static input::KeyRecord Key(uint32_t code) {
    input::KeyRecord k;
    k.code = code;
    k.down = true;
    return k;
  }
  // Opens the editor over a game at rest; the opening key is let go by a tick.
  TripeaksEditor* OpenEditor(hom::HOMMinigameTripeaks* game) {
    game->OpenEditor(true);
    // The cast gives null if the game made no editor or one of another type; callers check it.
    auto* ed = dynamic_cast<TripeaksEditor*>(game->editor);
    if (ed) ed->Tick(0.0f);
    return ed;
  }

  graphics_test::FakeGraphics gfx_;
  std::unique_ptr<hom::HOMMinigameTripeaks> game_;
};

TEST_F(TripeaksEditTest, EditModeComesAndGoesWithTheEditor) {
  auto* game = OpenGame();
  TripeaksGame* g = game->GetGame();
  ASSERT_NE(g, nullptr);
  Settle(g);
  ASSERT_FALSE(g->GetPiles().empty());
  // The game must be at rest here, because an editor opened during the deal closes at once, as the
  // next test shows.
  EXPECT_TRUE(game->HasEditor());
  TripeaksEditor* ed = OpenEditor(game);
  ASSERT_NE(ed, nullptr);
  EXPECT_FALSE(ed->closed);
  EXPECT_EQ(ed->helpText, "Tripeaks Editor (experimental)\n-----------------------------");
  ASSERT_NE(g->GetEditMode(), nullptr);
  // Editor and game share one edit mode object, and the game reports that object as its editor
  // too.
  EXPECT_EQ(ed->GetEditMode(), g->GetEditMode());
  EXPECT_EQ(g->GetEditor(), g->GetEditMode());
  // Entering edit mode takes down the piles, the deck and the bag, leaving only the table cards to
  // edit.
  EXPECT_TRUE(g->GetPiles().empty());
  EXPECT_EQ(g->GetDeck(), nullptr);
  EXPECT_EQ(g->GetBag(), nullptr);
  EXPECT_EQ(g->CountTiles(), 5) << "the table cards stay";

  // The key with code 112 only marks the editor closed; the minigame drops it on its next Update,
  // which also ends edit mode and deals again.
  ed->OnKeyDown(Key(112));
  EXPECT_TRUE(ed->closed);
  game->Update(0.0f);
  EXPECT_EQ(game->editor, nullptr);
  EXPECT_EQ(g->GetEditMode(), nullptr);
  EXPECT_EQ(g->GetEditor(), nullptr);
  EXPECT_NE(g->GetBag(), nullptr) << "a new deal";
  Settle(g);
  EXPECT_FALSE(g->GetPiles().empty());
}

TEST_F(TripeaksEditTest, AnEditorOpenedWhileCardsFlyClosesAtOnce) {
  auto* game = OpenGame();
  TripeaksGame* g = game->GetGame();
  ASSERT_NE(g, nullptr);
  g->Tick(0.01f);
  // A 0.01 second tick into the deal leaves the game busy.
  ASSERT_TRUE(g->busy);
  game->OpenEditor(true);
  auto* ed = dynamic_cast<TripeaksEditor*>(game->editor);
  ASSERT_NE(ed, nullptr);
  // The editor is made but closed at once and no edit mode is set, so the deal is not interrupted;
  // the next Update removes it.
  EXPECT_TRUE(ed->closed);
  EXPECT_EQ(g->GetEditMode(), nullptr);
  game->Update(0.0f);
  EXPECT_EQ(game->editor, nullptr);
  EXPECT_NE(g->GetBag(), nullptr) << "the deal goes on";
}

TEST_F(TripeaksEditTest, CardsArePlacedAndTheBoardSavedAndLoadedThroughTheDialogs) {
  auto* game = OpenGame();
  TripeaksGame* g = game->GetGame();
  Settle(g);
  TripeaksEditor* ed = OpenEditor(game);
  ASSERT_NE(ed, nullptr);
  platform::FakeFileDialogs dialogs;

  // The 'C' key picks the card tool; a left click at (0.8, 0.6) then adds one card, five to six.
  ed->OnKeyDown(Key('C'));
  ASSERT_NE(g->GetEditMode()->GetTool(), nullptr);
  input::ButtonRecord left;
  left.button = 0;
  ed->OnButtonDown(left, Vec2(0.8f, 0.6f));
  EXPECT_EQ(g->CountTiles(), 6);

  // The fake dialog hands back the queued path; key 120 asks for a save dialog titled "Save
  // Level", writes the board there and leaves the status empty on success.
  dialogs.Answer(dir_.File("levels/made.lua"));
  ed->OnKeyDown(Key(120));
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_TRUE(dialogs.requests()[0].save);
  EXPECT_EQ(dialogs.requests()[0].title, "Save Level");
  EXPECT_TRUE(std::filesystem::exists(dir_.File("levels/made.lua")));
  EXPECT_TRUE(g->GetEditMode()->GetStatus().empty());

  dialogs.Cancel();
  // Key 121 asks for a load dialog; with the dialog cancelled the board is left as it was.
  ed->OnKeyDown(Key(121));
  EXPECT_EQ(g->CountTiles(), 6) << "a cancelled load loads nothing";

  dialogs.Answer(dir_.File("levels/one.lua"));
  ed->OnKeyDown(Key(121));
  // Loading replaces the board with the file's single card but keeps the same edit mode, so no
  // deal starts and the tool still works on the new board.
  EXPECT_EQ(g->CountTiles(), 1);
  EXPECT_TRUE(g->GetPiles().empty()) << "still editing: no deal";
  ASSERT_NE(g->GetEditMode(), nullptr);
  EXPECT_EQ(ed->GetEditMode(), g->GetEditMode());
  ed->OnKeyDown(Key('C'));
  ed->OnButtonDown(left, Vec2(0.8f, 0.6f));
  EXPECT_EQ(g->CountTiles(), 2) << "placing goes on on the loaded board";

  dialogs.Answer(dir_.File("levels/made.lua"));
  ed->OnKeyDown(Key(121));
  // Reloading the saved file gives the six cards back, so the placed card was written out.
  EXPECT_EQ(g->CountTiles(), 6) << "the saved board comes back";

  // A folder where the file should be: the save cannot open it.
  std::filesystem::create_directories(dir_.File("levels/blocked.lua"));
  dialogs.Answer(dir_.File("levels/blocked.lua"));
  ed->OnKeyDown(Key(120));
  // A failed save is reported both in the edit mode's status and in the log.
  EXPECT_NE(g->GetEditMode()->GetStatus().find("Cannot save"), std::string::npos);
  EXPECT_TRUE(Logged("Cannot save the board to"));
}

// The wheel moves the card tool's layer, within the board's layers and one new one on top.
TEST_F(TripeaksEditTest, TheWheelStepsTheCardToolsLayer) {
  auto* game = OpenGame();
  TripeaksGame* g = game->GetGame();
  Settle(g);
  TripeaksEditor* ed = OpenEditor(game);
  ASSERT_NE(ed, nullptr);
  ed->OnKeyDown(Key('C'));
  auto* tool = dynamic_cast<TableTileTool*>(g->GetEditMode()->GetTool());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->layerIndex, 0);
  ed->OnWheel(1, Vec2(0.8f, 0.6f));
  EXPECT_EQ(tool->layerIndex, 1);
  // Twenty steps up stop at the layer count: with layers indexed from 0 to count minus one, that
  // index is the one new layer above the board.
  for (int i = 0; i < 20; ++i) ed->OnWheel(1, Vec2(0.8f, 0.6f));
  EXPECT_EQ(tool->layerIndex, g->GetLayerCount());
  // Thirty steps down stop at 0; the index never goes negative.
  for (int i = 0; i < 30; ++i) ed->OnWheel(-1, Vec2(0.8f, 0.6f));
  EXPECT_EQ(tool->layerIndex, 0);
  ed->closed = true;  // a closing editor passes nothing on
  ed->OnWheel(1, Vec2(0.8f, 0.6f));
  // The wheel on a closed editor leaves the tool's layer unchanged.
  EXPECT_EQ(tool->layerIndex, 0);
}

}  // namespace
}  // namespace minigame_test
