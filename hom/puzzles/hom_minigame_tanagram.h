// The tangram minigame: pieces scattered over the room are dragged onto the layout's outline
// and turned a step per click; the round is won when every place of the outline is covered
// by exactly one piece. Also the per-game info table "infos/tangram.lua" (TangramData).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/puzzles/hom_tanagram_element_set.h"
#include "hom/puzzles/hom_tanagram_grid.h"
#include "script/state_data.h"
#include "ui/input_latch.h"

namespace background {
class BGScene;
}

namespace hom {

struct TangramInfo {
  std::string Name;
  std::string File;
  std::string BGScene;
  int32_t Layer = -1;
  std::string OverlayImageSet;
  std::string ColorImageSet;
};

class TangramData : public script::StateDataAbstract<TangramInfo> {
 public:
  static TangramData& Instance();
  static void ResetInstance();
  // Empties the set, then reads every table entry of TangramData.
  bool Load(const std::string& path = "infos/tangram.lua");
  // Empties the set, then reads the state's TangramData (the state stays the caller's).
  bool LoadFromState(LuaPlus::LuaState* state);
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
  bool IsLoaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

// Splits at "," and "|".
std::vector<std::string> SplitTangramImageSet(const std::string& text);

class HOMMinigameTanagram : public HOMMinigameBase {
 public:
  // The left button's presses and releases, each taken in turn once a frame: a tap, or two
  // clicks in one frame, count as many clicks as they are.
  input::ButtonEvents primaryButton{0};

  explicit HOMMinigameTanagram(HOMRoom* room);
  ~HOMMinigameTanagram() override;

  bool Save(const std::string& fileName) override;
  bool Load(const std::string& fileName) override;
  bool Reset() override;
  // The level reader over a state holding the level file's globals.
  bool ReadLevel(LuaPlus::LuaState* state);

  void LoadData(const MinigameInfo* record) override;
  void Begin() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override;
  void Draw(const Vec2& offset, float scale) override;
  void DrawTop(const Vec2& offset, float scale) override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t) override;
  void OnClickRefused() override;
  void RequestClose() override;
  void OnComplete() override;
  bool HasEditor() override { return true; }
  // The editor over the current round's level as it was authored (no scattering).
  void OpenEditor(bool open) override;
  void OnEditorClosed() override;

  virtual void ClearLevel(bool deleteLayout);
  virtual bool IsLayoutComplete();
  virtual bool OnPieceDropped(TanagramPiece* piece);
  virtual void OnPieceRotated(TanagramPiece* piece);

  // The level file of a round (1 = the first) and the room layout's name.
  std::string LevelName(int32_t round) const;
  std::string LayoutName(int32_t round) const;
  void ScatterPieces();
  void Relayer();
  void ApplyElementImages();
  void PrepareLevel();
  void MoveHome(TanagramPiece* piece);
  // One step of the pointer: hover, pick up, carry, drop or turn, with the button as held.
  void TrackPointer(const Vec2& cursor);

  // Editing. Select with none steps: layout, first piece, ..., last piece, layout.
  void Select(TanagramElementSet* set);
  // Grid places and piece shapes under the point flip their mark; exclusive unmarks the rest.
  void ToggleMarksAt(const Vec2& point, bool exclusive);
  void CollectMarked(std::vector<TanagramPosition*>& out) const;
  void ClearMarks();
  // A new piece of the places, taken out of every other piece; it becomes the selection.
  TanagramPiece* MakePiece(const std::vector<TanagramPosition*>& places);
  void RemovePositions(const std::vector<TanagramPosition*>& places);
  // Asks for a grid file; the level is cleared and the grid loaded from it.
  bool SelectGridFile();
  // A layout (new when there is none) holding every piece's shapes.
  void BuildLayout();
  void DropEmptySelection();

  const TangramInfo* info = nullptr;
  std::unique_ptr<TanagramGrid> grid;
  std::vector<TanagramPiece*> pieces;  // owned
  TanagramLayout* tanLayout = nullptr;  // owned
  TanagramPiece* dragged = nullptr;
  TanagramPiece* hovered = nullptr;
  bool moved = false;
  Vec2 grabPoint{0.0f, 0.0f};
  Vec2 grabOffset{0.0f, 0.0f};
  bool EnableFX = false;
  std::unique_ptr<background::BGScene> background;
  TanagramElementSet* selection = nullptr;
  bool held = false;
  // Where the turns still queued for a piece end (degrees): a click on a piece that is still
  // turning turns it a step further from there, not from the angle it has reached.
  std::map<TanagramPiece*, float> turnEnds;
};

}  // namespace hom
