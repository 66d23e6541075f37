// The framework's match-3 board: a scroll well with the player's selection and swap of two
// adjacent blocks, the search for lines of three to five, the stuck test and the move search
// over fixed pattern tables, refilling from spawn cells, an optional tile layer under the
// blocks (saved as Tiles), panning and edge scrolling. What counts as one colour, what
// happens to matches and how blocks are made belong to the game's board.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hom/puzzles/hom_well_scroll.h"
#include "ui/input_latch.h"

namespace hom {

class HOMMinigameWell;

class HOMMatch3Well : public well::GameScrollWell {
 public:
  static constexpr float kSwapTime = 0.2f;
  static constexpr float kPanTime = 0.5f;
  static constexpr float kStuckCheckTime = 1.0f;

  struct Cell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t tile = -1;
    ui::UISprite sprite;
    std::string nextPicture;
    std::string text;
    int32_t counterA = 0;
    int32_t counterB = 0;
  };

  struct Match {
    std::array<well::BaseBlock*, 5> blocks{};
    int32_t count = 0;
  };

  struct MatchResult {
    int32_t threes = 0;
    int32_t fours = 0;
    int32_t fives = 0;
    std::vector<Match> matches;
    void Add(const Match& match);
  };

  // Offsets of the other blocks of a move pattern from its anchor.
  struct Pattern {
    int32_t count = 0;  // other blocks: 2, 3 or 4
    std::array<std::pair<int32_t, int32_t>, 4> offsets{};
  };
  enum PatternGroup { kThreeH, kThreeV, kFourH, kFourV, kFiveH, kFiveV, kGroupCount };
  static const std::vector<Pattern>& Patterns(int32_t group);

  HOMMatch3Well(HOMMinigameWell* owningMinigame, void* ownerObject);
  ~HOMMatch3Well() override;

  // Cell records.
  Cell* GetCell(int32_t x, int32_t y);
  Cell* GetCellAtPoint(const Vec2& point);
  void PlayBlockEffect(well::BaseBlock* block, const std::string& effectName);
  void PlayCellEffect(const std::string& effectName, int32_t x, int32_t y, int32_t w, int32_t h);
  void StartPan(const Vec2& start, const Vec2& end, float seconds);
  void SetOrigin(const Vec2& point);
  bool AreAdjacent(well::BaseBlock* a, well::BaseBlock* b) const;
  well::BaseBlock* GetMatchableBlockAt(int32_t x, int32_t y);
  void ResetMoveState();
  static bool IsAliveBlock(const well::BaseBlock* block);
  int32_t FindMoves(std::vector<Match>* out, bool allowThree, bool allowFour, bool allowFive,
                    int32_t maximum);
  bool IsPanning() const { return panTimer.remaining >= 0.0f; }
  bool IsSwapping() const { return swapTimer.remaining >= 0.0f; }

  bool Reset() override;
  void OnSettled() override;
  void RemoveBlock(well::BaseBlock* block, bool destroy) override;
  void Draw() override;
  void Update(float dt) override;
  void WriteExtra(WriteLua& writer) override;
  void ReadExtra(LuaPlus::LuaState* state) override;
  void OnTick() override;
  bool SetGeometry(int32_t w, int32_t h, const Vec2& originValue, const Vec2& view,
                   const Vec2& cell) override;
  void OnBlockGone(well::BaseBlock* block) override;

  virtual void OnClick(const Vec2& point, int32_t repeat);
  virtual void PlayEffect(const std::string& effectName, const Vec2& position, const Vec2& size);
  virtual void PanIn();
  virtual void PanOut();
  // The button now held picks nothing: the board waits for its release.
  void WaitForRelease();
  virtual void UpdateSwap(float dt);
  virtual void UpdateHover(float dt);
  virtual void UpdateDrag(float dt);
  virtual void UpdatePan(float dt);
  virtual bool HasMatchAt(well::BaseBlock* block);
  virtual bool ResolveMatches();
  virtual void DrawSwap();
  virtual void BuildSpawnCells();
  virtual void Refill();
  virtual void InitCell(Cell& cell, int32_t x, int32_t y, int32_t tile);
  virtual void UpdateCell(Cell& cell, float dt);
  virtual void DrawCell(Cell& cell);
  virtual bool IsStuck();
  virtual bool IsMatch(well::BaseBlock* a, well::BaseBlock* b, well::BaseBlock* c,
                       well::BaseBlock* d, well::BaseBlock* e) = 0;
  virtual void OnMatches(MatchResult& result) = 0;
  virtual void OnSwapStart(well::BaseBlock*, well::BaseBlock*) {}
  virtual void OnSwapDone(well::BaseBlock*, well::BaseBlock*) {}
  virtual void OnSwapAccepted(well::BaseBlock*, well::BaseBlock*) {}
  virtual bool IsBlockLocked(well::BaseBlock*) { return false; }
  virtual bool IsSelectable(well::BaseBlock* block) { return IsAliveBlock(block); }
  virtual bool CanSwap(well::BaseBlock*) { return true; }
  virtual bool CanMatch(well::BaseBlock* block) { return block && !block->moving; }
  virtual bool IsSpawnCell(int32_t, int32_t) { return false; }
  virtual bool UndoesFailedSwap() { return true; }
  virtual bool EdgeScrollEnabled() { return false; }
  virtual bool AutoRefill() { return true; }
  virtual bool SecondClickDeselects() { return true; }
  virtual bool DragEnabled() { return true; }
  virtual bool HoverEnabled() { return true; }
  virtual bool UsesTiles() { return false; }
  virtual float GetEdgeScrollMargin() { return 12.0f; }
  virtual float GetEdgeScrollSpeed() { return 512.0f; }

  // The cursor and the left button as the board reads them (the mouse device). Only a button
  // really down starts or feeds a drag: a tap, already up, reaches the board as its click.
  static Vec2 CursorPosition();
  bool LeftButtonHeld() const;

  HOMMinigameWell* minigame;
  well::WellAttachment* effects = nullptr;  // owned
  std::vector<Cell*> cells;                 // owned; empty without tiles
  Vec2 baseOrigin{0.0f, 0.0f};
  well::BaseBlock* first = nullptr;
  well::BaseBlock* second = nullptr;
  well::BaseBlock* hover = nullptr;
  // The block a click let go: no hover highlight (the selection's look) until the cursor
  // leaves it, so that it shows let go where the click left the cursor.
  well::BaseBlock* letGo = nullptr;
  math::Counter swapTimer{kSwapTime, -1.0f};
  bool undoing = false;
  bool dragging = false;
  bool waitForRelease = false;
  well::BaseBlock* dragBlock = nullptr;
  // The press held down that last clicked a block, and that block: a press reaches the board
  // twice (the held button the drag reads, and its click) and must act on one block once.
  uint32_t answeredPress = 0;
  well::BaseBlock* answeredBlock = nullptr;
  std::vector<std::pair<int32_t, int32_t>> spawnCells;
  Vec2 panStart{0.0f, 0.0f};
  Vec2 panEnd{0.0f, 0.0f};
  math::Counter panTimer{kPanTime, -1.0f};
  math::Counter stuckTimer{kStuckCheckTime, kStuckCheckTime};
  bool stuck = false;
  bool inputEnabled = true;

 private:
  void DeleteCells();
  void MakeCells();
  void HighlightSecond(well::BaseBlock* block);
  // Whether the latest press, seen held, has clicked this block already.
  bool PressAnswered(const well::BaseBlock* block) const;
  // The line search along one axis.
  void ScanLines(bool rows, MatchResult& result);
  bool TestPattern(well::BaseBlock* anchor, int32_t x, int32_t y, const Pattern& pattern,
                   Match* out);
};

}  // namespace hom
