// The puzzle-object minigame's editor: the first puzzle's editor as its dialog, F4 stepping
// through the room's puzzles and wrapping, no dialog without puzzles, and every puzzle
// forgetting its editor when the minigame's editor closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hom/puzzles/hom_minigame_puzzlebase.h"
#include "hom/puzzles/hom_puzzlebase_edit.h"
#include "hom/puzzles/hom_tanagram_types.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "puzzle/puzzle_editor.h"
#include "puzzle/puzzle_system.h"
#include "puzzle_drag_fixture.h"

namespace {

using puzzle_test::PuzzleDragTest;

class PuzzleEditTest : public PuzzleDragTest {
 protected:
  PuzzleEditTest() {
    hom::RegisterTangramPuzzleKinds();
    std::filesystem::create_directories(dir_.File("puzzle"));
    dir_.Write("puzzle/one.lua",
               "Objects = { { Type = 'pickup', ID = 0, Pos = { 0.1, 0.1 } } }\n");
    Minigames("{ Name = 'p', Type = 'puzzle' }");
  }
  PuzzleSystem* AddPuzzle(const std::string& name) {
    auto* item = new hom::HOMItemPuzzle(parent_);
    item->Init(name, "one", 0, 0, 1024, 768, 0, "");
    parent_->Items.AddToItemList(item);
    return item->GetPuzzle();
  }
  static input::KeyRecord Key(uint32_t code) {
    input::KeyRecord k;
    k.code = code;
    k.down = true;
    return k;
  }
  // Opens the editor; the opening key is let go by a tick.
  hom::PuzzleMinigameEditor* OpenEditor() {
    auto* game = Open<hom::HOMMinigamePuzzle>("puzzle", "p");
    if (!game) return nullptr;
    game_puzzle_ = game;
    game->OpenEditor(true);
    auto* ed = dynamic_cast<hom::PuzzleMinigameEditor*>(game->editor);
    if (ed) ed->Tick(0.0f);
    return ed;
  }
  // The puzzle whose editor is the dialog; fails when another puzzle holds one too.
  static PuzzleSystem* Shown(hom::PuzzleMinigameEditor* ed, const std::vector<PuzzleSystem*>& all) {
    PuzzleSystem* shown = nullptr;
    for (PuzzleSystem* p : all) {
      if (!p->HasEditor()) continue;
      EXPECT_EQ(shown, nullptr) << "two puzzles hold an editor";
      shown = p;
      EXPECT_EQ(static_cast<editor::EditorMain*>(p->GetEditor()), ed->GetDialog());
    }
    return shown;
  }

  hom::HOMMinigamePuzzle* game_puzzle_ = nullptr;
};

TEST_F(PuzzleEditTest, F4StepsThroughThreePuzzlesAndWraps) {
  std::vector<PuzzleSystem*> all = {AddPuzzle("a"), AddPuzzle("b"), AddPuzzle("c")};
  hom::PuzzleMinigameEditor* ed = OpenEditor();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->helpText, "Editor Help [H]:\t\t\t\t\t\t     \n");
  EXPECT_EQ(editor::GetAutoSaveState().prefix, "puzzle");
  EXPECT_EQ(Shown(ed, all), all[0]);
  for (PuzzleSystem* next : {all[1], all[2], all[0]}) {
    ed->OnKeyDown(Key(115));
    EXPECT_EQ(Shown(ed, all), next);
  }
  // Closing the minigame's editor: every puzzle forgets its editor.
  ed->OnKeyDown(Key(112));
  game_puzzle_->Update(0.0f);
  EXPECT_EQ(game_puzzle_->editor, nullptr);
  for (PuzzleSystem* p : all) EXPECT_FALSE(p->HasEditor());
}

TEST_F(PuzzleEditTest, OnePuzzleReopensAndNoPuzzleShowsNone) {
  std::vector<PuzzleSystem*> all = {AddPuzzle("a")};
  hom::PuzzleMinigameEditor* ed = OpenEditor();
  ASSERT_NE(ed, nullptr);
  ASSERT_EQ(Shown(ed, all), all[0]);
  ed->OnKeyDown(Key(115));
  EXPECT_EQ(Shown(ed, all), all[0]);
  EXPECT_NE(ed->GetDialog(), nullptr);
}

TEST_F(PuzzleEditTest, NoPuzzleNoDialog) {
  hom::PuzzleMinigameEditor* ed = OpenEditor();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->GetDialog(), nullptr);
  ed->OnKeyDown(Key(115));
  EXPECT_EQ(ed->GetDialog(), nullptr);
}

}  // namespace
