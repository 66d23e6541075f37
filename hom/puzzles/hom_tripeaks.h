// The tripeaks card game: the minigame type "tripeaks" and its board. The board file places
// the table cards in layers; every deal gives them fresh faces from a card bag. A row of
// piles lies along the bottom and a deck at the bottom right. A free table card one rank
// from a pile's card (Ace and King adjoin) flies onto that pile; the deck deals a card onto
// every pile. The game is won when no table card is left; at a dead end the deck deals by
// itself, and once it is empty every card goes back and the board is dealt again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hom/puzzles/hom_table_top.h"
#include "puzzle/table_base.h"

class RandomBag;
class TripeaksCard;
class TripeaksDeck;
class TripeaksEditMode;
struct TripeaksInfo;

namespace hom {
class HOMMinigameTripeaks;
}

class TripeaksGame : public TableBase {
 public:
  // A table card taken back, to be placed again.
  struct Placement {
    std::string kind;
    int32_t value = 0;
    int32_t layerIndex = 0;
    int32_t column = 0;
    int32_t row = 0;
  };

  explicit TripeaksGame(hom::HOMMinigameTripeaks* minigame);
  ~TripeaksGame() override;

  void Tick(float dt) override;
  void Render(bool visibleOnly) override;
  bool Load(const std::string& fileName, int32_t flags) override;
  void Clear(int32_t flags) override;
  // The registered kind, else a plain card of that kind.
  TableTile* CreateTile(const std::string& kind, int32_t value) override;
  // A random playable card; none when nothing can be played.
  TableTile* GetHintTile() override;

  // The player's click or the hint.
  virtual void Pick(TableTile* tile);
  virtual void Evaluate();
  virtual void Restart(bool reload);
  virtual bool IsFree(TableTile* tile);
  virtual bool CanMatch(TripeaksCard* a, TripeaksCard* b);

  // Cell size from one card's size: a card covers two by two cells.
  void SetCardSize(float w, float h);
  void StartGame();
  // Edit mode: piles, deck and bag go and an edit-mode object takes the board's editor slot;
  // only when there is none and the game is idle (or forced). Leaving deals a new game.
  void EnterEditMode(bool force);
  void LeaveEditMode();
  TripeaksEditMode* GetEditMode() const { return editMode_; }
  void Deal(bool takeBack, bool animate);
  void BuildPiles(bool animate, int32_t firstDelay);
  void ClearPiles();
  void DealFromDeck();
  void OnCardArrived(TripeaksCard* card, TableTile* destination);
  // The arriving card takes the old card's layer place (and pile position).
  void ReplacePileCard(TripeaksCard* arriving, TableTile* old);

  const TripeaksInfo* GetInfo() const;
  RandomBag* GetBag() const { return bag_.get(); }
  TripeaksDeck* GetDeck() const { return deck_; }
  TripeaksCard* GetSelected() const { return selected_; }
  const std::vector<TripeaksCard*>& GetPiles() const { return piles_; }
  const std::vector<TripeaksCard*>& GetFlying() const { return flying_; }
  const std::vector<TableTile*>& GetPlayable() const { return playable_; }
  const std::vector<Placement>& GetSavedPlacements() const { return saved_; }
  bool IsPileCard(const TableTile* tile) const;

  hom::HOMMinigameTripeaks* owner = nullptr;
  int32_t tiles = 0;
  int32_t tableCards = 0;
  int32_t moves = 0;
  bool busy = false;
  bool wasBusy = false;
  bool reevaluate = false;
  bool reloadAfterTakeBack = false;

 private:
  void Select(TripeaksCard* card);
  void Discard(TableTile* tile);
  void DeleteDiscarded();

  std::unique_ptr<RandomBag> bag_;
  TripeaksDeck* deck_ = nullptr;  // the board's
  TripeaksCard* selected_ = nullptr;
  std::vector<TripeaksCard*> piles_;   // the board's
  std::vector<TripeaksCard*> flying_;  // owned
  std::vector<TableTile*> discarded_;  // owned
  std::vector<TableTile*> playable_;
  std::vector<Placement> saved_;
  TripeaksEditMode* editMode_ = nullptr;  // owned
};

namespace hom {

class HOMMinigameTripeaks : public HOMMinigameTabletop {
 public:
  explicit HOMMinigameTripeaks(HOMRoom* room);

  int32_t Hint(int32_t) override;
  // Notes a game whose CustomData named no tripeaks layout (asked after NewGame).
  void ValidateData() override;
  bool HasEditor() override { return true; }
  void OpenEditor(bool open) override;
  TableBase* CreateGameObject() override;
  void NewGame() override;
  void OnFreshBegin() override {}
  bool IsGameOver() override;
  bool OnTablePick() override;

  TripeaksGame* GetGame() const;

  const TripeaksInfo* info = nullptr;
};

// The type "tripeaks".
void RegisterTripeaksKind();

}  // namespace hom
