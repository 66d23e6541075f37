/*
 * Implements the tripeaks card tile, the deck tile and the factory that builds tiles by kind name.
 * A card's value sets its suit and rank and, when the game has a layout record, its shadow, face
 * and selection pictures. A flight looks up a named record in the flight table and moves the card
 * between two board positions over that record's duration, spinning it. When the flight ends, the
 * card and its destination go to the game's OnCardArrived. While any card flies, the game's busy
 * flag is kept raised, and the deck refuses clicks while busy or wasBusy is set.
 */
#include "hom/puzzles/hom_tripeaks_card.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/screen_metrics.h"
#include "hom/puzzles/hom_tripeaks.h"
#include "hom/puzzles/hom_tripeaks_data.h"
#include "puzzle/table_base.h"
#include "puzzle/table_random_bag.h"

namespace {

const Vec2 kCardUV0(0.0f, 0.0f);
const Vec2 kCardUV1(1.0f, 1.0f);

}  // namespace

// ---- the card ------------------------------------------------------------------------------

TripeaksCard::TripeaksCard(TripeaksGame* owner, const std::string& kind, int32_t cardValue)
    : TableTile(kind, cardValue), game(owner) {
  // A negative remaining time marks the countdown as not running until StartFlight sets a
  // duration.
  countdown.remaining = -1.0f;
  // Runs after the initializer has stored the game, so the layout record can be reached for the
  // pictures.
  SetValue(cardValue);
}

TripeaksCard::~TripeaksCard() = default;

bool TripeaksCard::RanksAdjoin(int32_t a, int32_t b) {
  // Worked cases: (12, 13) adjoin by difference, (1, 13) adjoin through the wrap clause, and (13,
  // 13) do not adjoin.
  return std::abs(a - b) == 1 || (a == 1 && b == kRanks) || (a == kRanks && b == 1);
}

bool TripeaksCard::CanPlayOn(const TripeaksCard& other) const {
  return RanksAdjoin(rank, other.rank);
}

std::string TripeaksCard::GetFaceName() const {
  const TripeaksInfo* info = game ? game->GetInfo() : nullptr;
  if (!info) return std::string();
  if (value < 1) return info->CardBack;
  char text[32];
  // The %.3i format pads to three digits, so suit 0, rank 7 appends "001_007" to the layout's
  // CardFace prefix.
  std::snprintf(text, sizeof(text), "%.3i_%.3i", suit + 1, rank);
  return info->CardFace + text;
}

void TripeaksCard::SetValue(int32_t cardValue) {
  value = cardValue;
  if (value > 0) {
    // Example: value 14 gives suit 13 / 13 = 1 and rank 13 % 13 + 1 = 1, and value 52 gives suit
    // 3, rank 13. A value of 0 or below keeps the previous suit and rank.
    suit = (value - 1) / kRanks;
    rank = (value - 1) % kRanks + 1;
  }
  const TripeaksInfo* info = game ? game->GetInfo() : nullptr;
  if (!info) return;
  shadow.SetImage(info->CardShadow, kCardUV0, kCardUV1, false);
  selection.SetImage(info->CardSelection, kCardUV0, kCardUV1, false);
  face.SetImage(GetFaceName(), kCardUV0, kCardUV1, false);
  // ShadowX and ShadowY are in pixels; dividing by the screen size turns them into screen
  // fractions. A zero screen size gives a zero offset instead of a division by zero.
  const float px = ScreenMetrics.width > 0 ? 1.0f / static_cast<float>(ScreenMetrics.width) : 0.0f;
  const float py =
      ScreenMetrics.height > 0 ? 1.0f / static_cast<float>(ScreenMetrics.height) : 0.0f;
  shadowOffset = Vec2(info->ShadowX * px, info->ShadowY * py);
}

Vec2 TripeaksCard::BoardPosition(const TableTile* tile) {
  const TableBase* board = tile ? tile->GetBoard() : nullptr;
  if (!board) return Vec2(0.0f, 0.0f);
  return board->GridToPosition(tile->column, tile->row) + tile->layer->GetLayerOffset();
}

bool TripeaksCard::StartFlight(const std::string& flightName, TableTile* other,
                               int32_t delayIndex) {
  // Refuses an empty name, a missing other tile and the deck, whose CanFly is false. An unknown
  // flight name also fails and leaves any running flight untouched.
  if (flightName.empty() || !other || !CanFly()) return false;
  const TripeaksAnim* anim = TripeaksAnimData::Instance().Find(flightName);
  if (!anim) return false;
  flight = anim;
  countdown.duration = anim->Duration;
  countdown.remaining = anim->Duration;
  // Staggers cards that start together: index 3 with a Delay of 0.1 waits 0.3 before moving.
  startDelay = static_cast<float>(delayIndex) * anim->Delay;
  return true;
}

void TripeaksCard::StartMoveTo(const std::string& flightName, TableTile* destination,
                               int32_t delayIndex) {
  if (!StartFlight(flightName, destination, delayIndex)) return;
  start = BoardPosition(this);
  end = BoardPosition(destination);
  current = start;
  target = destination;
}

void TripeaksCard::StartMoveFrom(const std::string& flightName, TableTile* source,
                                 int32_t delayIndex) {
  if (!StartFlight(flightName, source, delayIndex)) return;
  start = BoardPosition(source);
  end = BoardPosition(this);
  current = start;
  target = nullptr;
}

void TripeaksCard::UpdateFlight(float dt) {
  if (!flight) return;
  // Raised on every frame of a flight, including its start delay.
  if (game) game->busy = true;
  // The countdown does not advance during the delay, so waiting does not shorten the flight
  // itself.
  if (startDelay > 0.0f) {
    rotation = 0.0f;
    current = start;
    startDelay -= dt;
    return;
  }
  countdown.Advance(dt);
  // Flight and target are cleared before the arrival call, so the card already counts as not
  // moving, and a new flight started there is not wiped.
  if (countdown.remaining < 0.0f) {
    rotation = 0.0f;
    TableTile* arrivedAt = target;
    flight = nullptr;
    target = nullptr;
    // The arrival may delete nothing of this card but may move it onto the board.
    if (arrivedAt && game) game->OnCardArrived(this, arrivedAt);
    return;
  }
  const float p = countdown.GetProgress();
  // Straight-line motion. RotateC counts full turns, so RotateC 2 at p = 0.5 gives 360 degrees.
  current = start + (end - start) * p;
  rotation = static_cast<float>(flight->RotateC) * p * 360.0f;
}

void TripeaksCard::Tick(float dt) {
  TableTile::Tick(dt);
  shadow.Animate(dt);
  selection.Animate(dt);
  UpdateFlight(dt);
}

void TripeaksCard::Render() {
  RenderCard();
}

void TripeaksCard::RenderAt(const Vec2& /*position*/) {
  RenderCard();
}

void TripeaksCard::DrawSprite(ui::UISprite& sprite, const Vec2& position, const Vec2& size) {
  // A rotated sprite is placed by its centre, hence the half-size shift; a near-zero angle uses
  // the cheaper plain draw at the corner.
  if (std::fabs(rotation) > 5e-6f) {
    sprite.SetRect(position + size * 0.5f, size, rotation, colour);
    sprite.RenderRotated();
  } else {
    sprite.SetRect(position, size, 0.0f, colour);
    sprite.Render();
  }
}

void TripeaksCard::RenderCard() {
  // Unless the flight record sets RenderDelay, a card that is still waiting out its start delay is
  // not drawn at all.
  if (flight && startDelay > 0.0f && !flight->RenderDelay) return;
  const TableBase* board = game;
  if (!board) return;
  const Vec2 position = flight ? current : BoardPosition(this);
  const Vec2 size = board->cellSize;
  if (shadow.HasImage()) DrawSprite(shadow, position + shadowOffset, size);
  DrawSprite(face, position, size);
  if (state == kStateSelected && selection.HasImage()) {
    Vec2 own(0.0f, 0.0f);
    // The selection frame keeps its own picture size and is centred on the card: (size - own) *
    // 0.5.
    selection.GetSize(own, 1.0f);
    DrawSprite(selection, position + (size - own) * 0.5f, own);
  }
}

// ---- the deck ------------------------------------------------------------------------------

TripeaksDeck::TripeaksDeck(TripeaksGame* owner) : TripeaksCard(owner, "deck", 0) {}

bool TripeaksDeck::Activate() {
  // A click is ignored while a flight runs in this frame or the previous one.
  if (!game || game->busy || game->wasBusy) return false;
  game->DealFromDeck();
  return true;
}

bool TripeaksDeck::IsClickable() const {
  return game && !game->busy && !game->wasBusy;
}

void TripeaksDeck::Render() {
  const RandomBag* bag = game ? game->GetBag() : nullptr;
  // With no bag the deck is always drawn; otherwise it disappears once no picks are left.
  if (!bag || bag->PicksLeft() > 0) RenderCard();
}

// ---- the factory ---------------------------------------------------------------------------

TripeaksTileFactory& TripeaksTileFactory::Instance() {
  // Built on the first call and shared for the rest of the run.
  static TripeaksTileFactory factory;
  return factory;
}

void TripeaksTileFactory::Register(const std::string& kind, TripeaksTileCreator creator,
                                   bool replace) {
  if (kind.empty() || !creator) return;
  // RegisterTripeaksTileKinds passes false, so calling it again keeps the creators already
  // registered.
  if (Has(kind) && !replace) return;
  creators_[kind] = std::move(creator);
}

TableTile* TripeaksTileFactory::Create(TripeaksGame* game, const std::string& kind,
                                       int32_t value) const {
  auto it = creators_.find(kind);
  // The creators allocate with new and hand the tile to the caller.
  return it == creators_.end() ? nullptr : it->second(game, kind, value);
}

void RegisterTripeaksTileKinds() {
  TripeaksTileFactory& factory = TripeaksTileFactory::Instance();
  factory.Register(
      "card",
      [](TripeaksGame* game, const std::string& kind, int32_t value) -> TableTile* {
        return new TripeaksCard(game, kind, value);
      },
      false);
  factory.Register(
      "deck",
      [](TripeaksGame* game, const std::string&, int32_t) -> TableTile* {
        return new TripeaksDeck(game);
      },
      false);
}
