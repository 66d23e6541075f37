/*
 * Runs a tripeaks card game on a tile table, with a minigame that drives it. NewGame finds the
 * layout, sizes cards from the card back and loads the board; Load then starts a game (bag, deck,
 * deal, piles) unless editing. Pick plays a free card onto a matching pile card; cards either land
 * at once or wait in flying_ until their flight ends, and OnCardArrived then replaces the pile
 * card or returns the card to the deck. Removed tiles wait in discarded_ and are deleted by Tick
 * on an idle frame, by Clear, or by the destructor. Tick recomputes busy every frame, and commands
 * are refused while busy or wasBusy is set.
 */
#include "hom/puzzles/hom_tripeaks.h"

#include <algorithm>

#include "core/log.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/puzzles/hom_tripeaks_card.h"
#include "hom/puzzles/hom_tripeaks_data.h"
#include "hom/puzzles/hom_tripeaks_edit.h"
#include "hom/room/hom_asset_list.h"
#include "puzzle/table_random_bag.h"
#include "ui/font_manager.h"
#include "ui/ui_sprite.h"

namespace {

// Adapter for ForEachTile: the user pointer is the vector that gathers the tiles.
void CollectTripeaksTile(TableTile* tile, TableBase* /*board*/, void* user) {
  static_cast<std::vector<TableTile*>*>(user)->push_back(tile);
}

// The board's tiles in walk order, gathered first so that the walk may change the board.
std::vector<TableTile*> TripeaksTiles(TableBase& board, uint32_t flags) {
  std::vector<TableTile*> out;
  board.ForEachTile(&CollectTripeaksTile, &out, flags);
  return out;
}

}  // namespace

// ---- the board -----------------------------------------------------------------------------

// The card table keeps a backdrop, so that a board file can hang a picture behind the cards
// and let pictures drift over the cloth (its `Transient` tables); an empty one draws nothing.
TripeaksGame::TripeaksGame(hom::HOMMinigameTripeaks* minigame) : owner(minigame) {
  SetBackdrop(new TransientBackdrop());
}

TripeaksGame::~TripeaksGame() {
  delete editMode_;
  editMode_ = nullptr;
  Clear(kFlagAll);
  // Clear already freed earlier discards, but it discards the piles and deck again, so these are
  // freed here.
  DeleteDiscarded();
}

const TripeaksInfo* TripeaksGame::GetInfo() const {
  // Null without an owner; then StartGame and BuildPiles do nothing.
  return owner ? owner->info : nullptr;
}

bool TripeaksGame::IsPileCard(const TableTile* tile) const {
  return tile && std::find(piles_.begin(), piles_.end(), tile) != piles_.end();
}

void TripeaksGame::Select(TripeaksCard* card) {
  // Selection is shown through the tile's state, and the previous card goes back to normal.
  if (selected_) selected_->state = TableTile::kStateNormal;
  selected_ = card;
  if (selected_) selected_->state = TableTile::kStateSelected;
}

// Takes no tile off the board; callers call RemoveTile first. A tile already listed is not added
// again, so it is deleted only once.
void TripeaksGame::Discard(TableTile* tile) {
  if (!tile) return;
  // A hint must never hand out a tile that is about to be deleted.
  playable_.erase(std::remove(playable_.begin(), playable_.end(), tile), playable_.end());
  if (selected_ == tile) selected_ = nullptr;
  if (std::find(discarded_.begin(), discarded_.end(), tile) == discarded_.end()) {
    discarded_.push_back(tile);
  }
}

void TripeaksGame::DeleteDiscarded() {
  std::vector<TableTile*> doomed;
  // discarded_ is emptied before any delete runs.
  doomed.swap(discarded_);
  for (TableTile* tile : doomed) delete tile;
}

void TripeaksGame::SetCardSize(float w, float h) {
  // Zero, negative or NaN sizes are ignored.
  if (!(w > 0.0f) || !(h > 0.0f)) return;
  cellSize = Vec2(w, h);
  // Example: a card width of 0.25 gives 2 / 0.25 - 1 = 7 columns.
  SetGridSize(static_cast<int32_t>(2.0f / w) - 1, static_cast<int32_t>(2.0f / h) - 1);
}

TableTile* TripeaksGame::CreateTile(const std::string& kind, int32_t value) {
  const TripeaksTileFactory& factory = TripeaksTileFactory::Instance();
  // A kind registered with the factory is made there; any other kind becomes a plain card with
  // that name.
  if (factory.Has(kind)) return factory.Create(this, kind, value);
  return new TripeaksCard(this, kind, value);
}

TableTile* TripeaksGame::GetHintTile() {
  // Picks at random among the cards the last Evaluate found playable.
  if (playable_.empty()) return nullptr;
  return playable_[static_cast<size_t>(hom::MinigameRand()) % playable_.size()];
}

bool TripeaksGame::Load(const std::string& fileName, int32_t flags) {
  const int32_t oldWidth = gridWidth;
  const int32_t oldHeight = gridHeight;
  const bool ran = TableBase::Load(fileName, flags);
  name = fileName;
  // The grid never shrinks on a load; an old 10x8 and a new 12x6 give 12x8.
  if (gridWidth != oldWidth || gridHeight != oldHeight) {
    SetGridSize(std::max(oldWidth, gridWidth), std::max(oldHeight, gridHeight));
  }
  // In edit mode the board stays as loaded: no piles, deck or deal.
  if (!editMode_) StartGame();
  // The result is TableBase::Load's, yet a game is started even when the load failed.
  return ran;
}

void TripeaksGame::EnterEditMode(bool force) {
  // force lets it enter in the middle of an animation. Piles, deck, bag and any pending take-back
  // are removed, so the editor sees only the layout.
  if (editMode_ || (!force && (busy || wasBusy))) return;
  ClearPiles();
  if (deck_) {
    RemoveTile(deck_);
    Discard(deck_);
    deck_ = nullptr;
  }
  bag_.reset();
  playable_.clear();
  saved_.clear();
  reloadAfterTakeBack = false;
  reevaluate = false;
  editMode_ = new TripeaksEditMode(this);
  SetEditor(editMode_);
}

void TripeaksGame::LeaveEditMode() {
  // Refused while cards move; leaving deals a fresh game.
  if (!editMode_ || busy || wasBusy) return;
  delete editMode_;
  editMode_ = nullptr;
  SetEditor(nullptr);
  StartGame();
}

void TripeaksGame::Clear(int32_t flags) {
  // Flying cards are off the board, so they are deleted here directly.
  for (TripeaksCard* card : flying_) delete card;
  flying_.clear();
  DeleteDiscarded();
  ClearPiles();
  bag_.reset();
  if (deck_ && !(flags & kFlagLayers)) {
    // The layers stay: the deck goes with the rest of the game.
    RemoveTile(deck_);
    Discard(deck_);
  }
  // deck_ is forgotten either way; with kFlagLayers the deck tile is not discarded here.
  deck_ = nullptr;
  playable_.clear();
  TableBase::Clear(flags);
}

void TripeaksGame::StartGame() {
  tiles = 0;
  tableCards = 0;
  moves = 0;
  // Both flags are set, so no pick or restart is accepted until Tick has cleared both.
  busy = true;
  wasBusy = true;
  reevaluate = true;
  saved_.clear();
  reloadAfterTakeBack = false;
  const TripeaksInfo* info = GetInfo();
  if (!info) return;
  // The bag is made from TripeaksCard::kFaces and the layout's DeckRepeats.
  bag_ = std::make_unique<RandomBag>(TripeaksCard::kFaces, info->DeckRepeats());
  if (deck_) {
    RemoveTile(deck_);
    Discard(deck_);
    deck_ = nullptr;
  }
  TableTile* tile = CreateTile("deck", 0);
  auto* deck = dynamic_cast<TripeaksDeck*>(tile);
  if (deck &&
      PlaceTile(deck, 0, gridWidth - info->DeckOffsetX - 1, gridHeight - info->DeckOffsetY - 1)) {
    deck_ = deck;
  } else {
    VLOG(MSG_BADDATA, "Tripeaks board " << name << " has no room for the deck");
    delete tile;
  }
  // saved_ was just cleared, so this deal only gives values to the loaded cards and builds the
  // piles.
  Deal(false, true);
}

void TripeaksGame::Deal(bool takeBack, bool animate) {
  int32_t counter = 0;
  // Take-back sends every card except the deck back to it with a staggered delay, and records each
  // non-pile card in saved_. Tick deals those records again, or reloads the layout, once the
  // flights have landed.
  if (takeBack) {
    for (TableTile* tile : TripeaksTiles(*this, 7)) {
      auto* card = dynamic_cast<TripeaksCard*>(tile);
      if (!card || card->IsDeck() || !deck_) continue;
      if (!IsPileCard(card)) {
        saved_.push_back(
            {card->name, card->value, GetLayerPosition(card->layer), card->column, card->row});
      }
      card->StartMoveTo("undeal", deck_, counter);
      ++counter;
      busy = true;
      // Without the flight it goes back at once.
      if (!card->flight) OnCardArrived(card, deck_);
    }
    piles_.clear();
    Select(nullptr);
    playable_.clear();
    return;
  }
  // A forward deal first places again any cards a take-back recorded. Every card except the deck
  // then gets a value from the bag and, when animating, flies from the deck, each one delayed a
  // step after the one before.
  for (const Placement& placement : saved_) {
    TableTile* tile = CreateTile(placement.kind, placement.value);
    if (tile && !PlaceTile(tile, placement.layerIndex, placement.column, placement.row)) {
      delete tile;
    }
  }
  saved_.clear();
  for (TableTile* tile : TripeaksTiles(*this, 0)) {
    auto* card = dynamic_cast<TripeaksCard*>(tile);
    if (card && !card->IsDeck() && bag_) card->SetValue(bag_->Pick());
    tile->state = TableTile::kStateNormal;
    if (animate && deck_) {
      if (card) card->StartMoveFrom("deal", deck_, counter);
      ++counter;
      busy = true;
    }
  }
  // A fresh deal is looked at again once it has landed.
  reevaluate = true;
  // The piles' delays continue from the deal's counter, so they fly in after the table cards.
  BuildPiles(animate, counter);
}

void TripeaksGame::ClearPiles() {
  for (TripeaksCard* card : piles_) {
    RemoveTile(card);
    Discard(card);
  }
  piles_.clear();
  Select(nullptr);
}

void TripeaksGame::BuildPiles(bool animate, int32_t firstDelay) {
  // Pile i goes to column (PileSpacing + 2) * i + PileOffsetX; spacing 1 with offset 2 gives
  // columns 2, 5 and 8. A card that cannot be placed returns its value to the bag.
  ClearPiles();
  const TripeaksInfo* info = GetInfo();
  if (!bag_ || !info) return;
  for (int32_t i = 0; i < info->PileC; ++i) {
    const int32_t value = bag_->Pick();
    TableTile* tile = CreateTile("card", value);
    auto* card = dynamic_cast<TripeaksCard*>(tile);
    if (!card || !PlaceTile(card, 0, (info->PileSpacing + 2) * i + info->PileOffsetX,
                            gridHeight - info->PileOffsetY - 1)) {
      bag_->Return(value);
      delete tile;
      continue;
    }
    piles_.push_back(card);
    if (animate && deck_) card->StartMoveFrom("deal_stack", deck_, firstDelay + i);
  }
}

bool TripeaksGame::IsFree(TableTile* tile) {
  auto* card = dynamic_cast<TripeaksCard*>(tile);
  // A card is free when it is clickable, not moving and uncovered.
  return card && card->IsClickable() && !card->IsMoving() && IsTileUncovered(tile) != nullptr;
}

bool TripeaksGame::CanMatch(TripeaksCard* a, TripeaksCard* b) {
  // Either card may be the one played on the other.
  return a && b && (a->CanPlayOn(*b) || b->CanPlayOn(*a));
}

void TripeaksGame::Pick(TableTile* tile) {
  if (busy || wasBusy || !tile) return;
  auto* card = dynamic_cast<TripeaksCard*>(tile);
  // A card whose Activate returns true is not played.
  if (!card || card == selected_ || !IsFree(card) || card->Activate()) return;
  if (IsPileCard(card)) {
    Select(card);
    return;
  }
  // Without a selected pile that matches, one of the matching piles is chosen at random.
  if (!selected_ || !CanMatch(selected_, card)) {
    std::vector<TripeaksCard*> matching;
    for (TripeaksCard* pile : piles_) {
      if (CanMatch(pile, card)) matching.push_back(pile);
    }
    if (!matching.empty()) {
      Select(matching[static_cast<size_t>(hom::MinigameRand()) % matching.size()]);
    }
  }
  if (!selected_ || !CanMatch(selected_, card)) return;
  card->StartMoveTo("slide", selected_, 0);
  busy = true;
  reevaluate = true;
  if (!card->flight) {
    // No flight to show: it lands at once.
    OnCardArrived(card, selected_);
    return;
  }
  // A flying card leaves the board and is held in flying_ until it arrives.
  RemoveTile(card);
  flying_.push_back(card);
}

void TripeaksGame::OnCardArrived(TripeaksCard* card, TableTile* destination) {
  if (!card || !destination) return;
  // Arriving at the deck is a take-back: the value goes back into the bag and the card is
  // discarded.
  if (destination == deck_) {
    if (bag_) bag_->Return(card->value);
    RemoveTile(card);
    Discard(card);
    return;
  }
  ReplacePileCard(card, destination);
}

// The arriving card takes the old card's cell and pile slot, and the selection follows it. With no
// layer on the old card, the arriving card is only discarded.
void TripeaksGame::ReplacePileCard(TripeaksCard* arriving, TableTile* old) {
  TableLayer* layer = old->layer;
  if (!layer) {
    Discard(arriving);
    return;
  }
  const int32_t column = old->column;
  const int32_t row = old->row;
  layer->RemoveTile(old);
  // The arriving card is detached from whatever layer it names before it is placed.
  if (arriving->layer) {
    arriving->layer->RemoveTile(arriving);
    arriving->layer = nullptr;
  }
  if (!layer->PlaceTile(arriving, column, row)) {
    // The old card keeps its place rather than leaving a hole in the pile.
    layer->PlaceTile(old, column, row);
    Discard(arriving);
    return;
  }
  auto pile = std::find(piles_.begin(), piles_.end(), old);
  if (pile != piles_.end()) *pile = arriving;
  const bool wasSelected = selected_ == old;
  Discard(old);
  if (wasSelected) Select(arriving);
}

// Deals one card from the bag to each pile and stops early when the bag runs out. It fires onDeal
// even when no card could be made.
void TripeaksGame::DealFromDeck() {
  if (!bag_ || bag_->PicksLeft() <= 0 || !deck_) return;
  for (size_t i = 0; i < piles_.size(); ++i) {
    const int32_t value = bag_->Pick();
    auto* card = dynamic_cast<TripeaksCard*>(CreateTile("card", value));
    if (!card) {
      bag_->Return(value);
    } else {
      // It starts at the deck's place without taking the deck's cell.
      card->layer = deck_->layer;
      card->column = deck_->column;
      card->row = deck_->row;
      card->StartMoveTo("deal_stack", piles_[i], static_cast<int32_t>(i));
      if (card->flight) {
        flying_.push_back(card);
      } else {
        OnCardArrived(card, piles_[i]);
      }
    }
    if (bag_->PicksLeft() <= 0) break;
  }
  Select(nullptr);
  busy = true;
  reevaluate = true;
  hom::HOMOpenMinigames::Instance().onDeal.Fire(owner, nullptr);
}

// tiles counts every board tile plus each flying card not headed for a pile; tableCards leaves out
// the deck and the piles. Example: 20 board tiles, with the deck and 3 piles among them and none
// flying, give 16 table cards. moves counts the free table cards that match any pile.
void TripeaksGame::Evaluate() {
  tiles = 0;
  tableCards = 0;
  moves = 0;
  playable_.clear();
  for (TableTile* tile : TripeaksTiles(*this, 0)) {
    ++tiles;
    auto* card = dynamic_cast<TripeaksCard*>(tile);
    if (!card || card->IsDeck() || IsPileCard(card) || !IsFree(card)) continue;
    for (TripeaksCard* pile : piles_) {
      if (CanMatch(card, pile)) {
        playable_.push_back(card);
        ++moves;
        break;
      }
    }
  }
  for (TripeaksCard* card : flying_) {
    if (!IsPileCard(card->target)) ++tiles;
  }
  tableCards = tiles - (deck_ ? 1 : 0) - static_cast<int32_t>(piles_.size());
}

void TripeaksGame::Restart(bool reload) {
  // A restart needs cards on the table; reload asks Tick to reload the layout instead of dealing
  // the recorded cards again.
  if (busy || wasBusy || tableCards < 1) return;
  reloadAfterTakeBack = reload;
  Deal(true, true);
}

void TripeaksGame::Tick(float dt) {
  // wasBusy keeps the last frame's flag, and busy is set again only by a card still in flight.
  wasBusy = busy;
  busy = false;
  TableBase::Tick(dt);
  if (!flying_.empty()) {
    for (size_t i = flying_.size(); i-- > 0;) {
      TripeaksCard* card = flying_[i];
      card->Tick(dt);
      if (!card->flight) {
        flying_.erase(flying_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        busy = true;
      }
    }
    return;
  }
  // saved_ is filled only by a take-back, so this runs once the take-back has landed.
  if (!saved_.empty() && !busy) {
    if (!reloadAfterTakeBack) {
      Deal(false, true);
    } else {
      reloadAfterTakeBack = false;
      Load(name, kFlagLayers);
    }
    return;
  }
  // Tiles are freed only on an idle frame that has nothing left to evaluate.
  if (!reevaluate) {
    if (!busy) DeleteDiscarded();
  } else if (!busy) {
    Evaluate();
    reevaluate = false;
  }
}

void TripeaksGame::Render(bool visibleOnly) {
  TableBase::Render(visibleOnly);
  // Flying cards are off the board, so they are drawn here on top of it.
  for (TripeaksCard* card : flying_) card->RenderCard();
  if (GetEditor()) FontManager::Instance().DrawTextF(Vec2(0.05f, 0.9f), "Cards: %d", CountTiles());
}

// ---- the minigame --------------------------------------------------------------------------

namespace hom {

HOMMinigameTripeaks::HOMMinigameTripeaks(HOMRoom* minigameRoom)
    : HOMMinigameTabletop(minigameRoom) {}

TripeaksGame* HOMMinigameTripeaks::GetGame() const {
  return dynamic_cast<TripeaksGame*>(GetGameObject());
}

void HOMMinigameTripeaks::OpenEditor(bool) {
  // Only one editor at a time; the flag is ignored.
  if (editor) return;
  auto* made = new TripeaksEditor(this);
  editor = made;
  made->Activate();
}

TableBase* HOMMinigameTripeaks::CreateGameObject() {
  return new TripeaksGame(this);
}

int32_t HOMMinigameTripeaks::Hint(int32_t) {
  TripeaksGame* game = GetGame();
  TableTile* tile = game ? game->GetHintTile() : nullptr;
  if (!tile) return kHintNone;
  // kHintGiven is returned whenever a tile was found, whether or not Pick accepted it.
  game->Pick(tile);
  return kHintGiven;
}

void HOMMinigameTripeaks::ValidateData() {
  // Records a missing layout only when data exists but no info was found.
  if (info || !data) return;
  HOMAssetList::Instance().Add(data->Name + " has no valid tripeaks layout in custom data");
}

void HOMMinigameTripeaks::NewGame() {
  info = TripeaksData::Instance().Find(data ? data->CustomData : std::string(), 1);
  if (!info) {
    VLOG(MSG_BADDATA, (data ? data->Name : std::string())
                          << " has no valid tripeaks layout in custom data");
    ValidateData();
    return;
  }
  if (TripeaksGame* game = GetGame()) {
    if (!info->CardBack.empty()) {
      ui::UISprite back;
      back.SetImage(info->CardBack, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
      if (back.HasImage()) {
        Vec2 size(0.0f, 0.0f);
        back.GetSize(size, 1.0f);
        // The card size is set before Load, so the grid size it gives is kept by Load's rule that
        // the grid never shrinks.
        game->SetCardSize(size.x, size.y);
      }
    }
    game->Load(info->File, TableBase::kFlagAll);
    game->SetBackground(info->BGScene);
  }
  SetTableLayer(info->Layer);
}

bool HOMMinigameTripeaks::IsGameOver() {
  TripeaksGame* game = GetGame();
  // The checks run in order: still animating, table cleared (the only true result), moves left,
  // deal from the deck, and last a message and a restart that reloads the layout.
  if (!game || game->busy || game->wasBusy) return false;
  if (game->tableCards < 1) return true;
  if (game->moves > 0) return false;
  if (game->GetBag() && game->GetBag()->PicksLeft() > 0) {
    game->DealFromDeck();
    return false;
  }
  if (ui && ui->ShowsMessages()) {
    ui->ShowMessage(u"TRIPEAKS_NO_MORE_MOVES", u"TRIPEAKS_NO_MORE_MOVES_TITLE");
  }
  game->Restart(true);
  return false;
}

bool HOMMinigameTripeaks::OnTablePick() {
  TripeaksGame* game = GetGame();
  if (game && GetHoveredTile()) game->Pick(GetHoveredTile());
  // Always reports the pick as handled.
  return true;
}

// Registers the "tripeaks" minigame kind with a creator that allocates HOMMinigameTripeaks for the
// given room.
void RegisterTripeaksKind() {
  HOMMinigameTypeRegistry::Instance().Add(
      "tripeaks", [](HOMRoom* room) -> HOMMinigameBase* { return new HOMMinigameTripeaks(room); },
      false);
}

}  // namespace hom
