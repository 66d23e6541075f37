// The tiles of the tripeaks board: a playing card with a value 1..52 that flies between board
// positions with a spin and draws its shadow, face and selection frame; and the deck tile
// that deals when clicked. Board files name their tiles by the kinds of TripeaksTileFactory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "puzzle/table_tile.h"
#include "ui/ui_sprite.h"

struct TripeaksAnim;
class TripeaksGame;

class TripeaksCard : public TableTile {
 public:
  static constexpr int32_t kRanks = 13;
  static constexpr int32_t kFaces = 52;

  TripeaksCard(TripeaksGame* owner, const std::string& kind, int32_t cardValue);
  ~TripeaksCard() override;

  void Tick(float dt) override;
  void Render() override;
  void RenderAt(const Vec2& position) override;
  bool IsMoving() const override { return flight != nullptr; }

  // True when the click was used (the deck deals).
  virtual bool Activate() { return false; }
  virtual bool IsDeck() const { return false; }
  virtual bool IsClickable() const { return true; }
  virtual bool CanFly() const { return true; }
  virtual bool CanPlayOn(const TripeaksCard& other) const;
  virtual std::string GetFaceName() const;

  // Stores the value, its suit and rank, and (with a layout record) the pictures.
  void SetValue(int32_t cardValue);
  // Flies from its own board position to the target's; the target is kept for the arrival.
  void StartMoveTo(const std::string& flightName, TableTile* destination, int32_t delayIndex);
  // Flies from the source's board position to its own.
  void StartMoveFrom(const std::string& flightName, TableTile* source, int32_t delayIndex);
  void UpdateFlight(float dt);
  // Draws at the flight position while flying, else at its board position.
  void RenderCard();

  // Ace and King are neighbours; suits never matter.
  static bool RanksAdjoin(int32_t a, int32_t b);
  // The board position of a tile: its cell plus its layer's offset.
  static Vec2 BoardPosition(const TableTile* tile);

  TripeaksGame* game = nullptr;
  int32_t suit = 0;  // 0..3
  int32_t rank = 0;  // 1..13; 0 for the faceless deck
  ui::UISprite shadow;
  ui::UISprite selection;
  Vec2 shadowOffset{0.0f, 0.0f};
  float rotation = 0.0f;  // degrees
  const TripeaksAnim* flight = nullptr;
  math::Counter countdown;
  float startDelay = 0.0f;
  Vec2 start{0.0f, 0.0f};
  Vec2 end{0.0f, 0.0f};
  Vec2 current{0.0f, 0.0f};
  TableTile* target = nullptr;

 private:
  bool StartFlight(const std::string& flightName, TableTile* other, int32_t delayIndex);
  void DrawSprite(ui::UISprite& sprite, const Vec2& position, const Vec2& size);
};

// The deck tile (value 0): deals one card onto every pile when clicked; hidden once the card
// bag is empty.
class TripeaksDeck : public TripeaksCard {
 public:
  explicit TripeaksDeck(TripeaksGame* owner);

  bool Activate() override;
  bool IsDeck() const override { return true; }
  bool IsClickable() const override;
  bool CanFly() const override { return false; }
  bool CanPlayOn(const TripeaksCard& /*other*/) const override { return false; }
  void Render() override;
};

using TripeaksTileCreator =
    std::function<TableTile*(TripeaksGame* game, const std::string& kind, int32_t value)>;

// Tile kinds by name.
class TripeaksTileFactory {
 public:
  static TripeaksTileFactory& Instance();

  // An empty name or no creator does nothing; an existing name is replaced only when asked.
  void Register(const std::string& kind, TripeaksTileCreator creator, bool replace);
  // None for an unregistered kind.
  TableTile* Create(TripeaksGame* game, const std::string& kind, int32_t value) const;
  bool Has(const std::string& kind) const { return creators_.count(kind) != 0; }
  void Clear() { creators_.clear(); }

 private:
  std::map<std::string, TripeaksTileCreator> creators_;
};

// "card" and "deck"; once per run.
void RegisterTripeaksTileKinds();
