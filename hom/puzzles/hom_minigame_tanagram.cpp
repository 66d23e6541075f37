/*
 * Runs the tangram minigame: a level file names a grid, a target layout and the pieces, and the
 * player drags pieces over the board and clicks them to turn them one step until the layout
 * reports itself complete. Begin loads the level through Load, ReadLevel and PrepareLevel, then
 * skins the grid's shapes, restacks and scatters the pieces. Update replays the button into
 * TrackPointer, which owns hovering, grabbing, dropping and turning, while the item animation's
 * callbacks finish animated drops and turns. The vector of pieces and the layout are owned here,
 * and dragged, hovered and selection point into them, so ClearLevel resets all of these together.
 * The same object also reads the TangramData table and serves the editor, which builds pieces from
 * marked grid positions and saves the level back.
 */
#include "hom/puzzles/hom_minigame_tanagram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "background/bg_scene.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "editor/editor_main.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/room/hom_layout.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/puzzles/hom_jigsaw.h"
#include "hom/puzzles/hom_tanagram_edit.h"
#include "hom/room/hom_room.h"
#include "script/script_runtime.h"
#include "script/state_cache.h"
#include "hom/data/hom_data.h"
#include "script/write_lua.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// Appends an underscore and the number, zero-padded to at least three digits: ("temple", 3) gives
// "temple_003", and 1234 gives "temple_1234".
std::string Numbered(const std::string& name, int32_t n) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "_%.3d", static_cast<int>(n));
  return name + buffer;
}

// The picture's file name without folder and extension.
std::string BareName(const std::string& path) {
  // Either separator counts, and the dot is searched only after the folder is cut off, so
  // "a.b/c.png" gives "c" and not "a".
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

// The piece as a room item: named after its picture, or after the minigame and its number.
void InitPieceItem(TanagramPiece* piece, int32_t number, const std::string& gameName) {
  // A piece whose picture leaves no bare name is named after the game and its number instead, as
  // gameName + "_piece007".
  std::string name = BareName(piece->GetImageName());
  if (name.empty()) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "_piece%.3d", static_cast<int>(number));
    name = gameName + buffer;
  }
  // Positions and sizes are room fractions; Init takes pixels, so each is scaled by the screen and
  // rounded, e.g. 0.25 of 1024 gives 256.
  const Vec2 at = piece->GetPosition(true);
  const Vec2 size = piece->GetSize();
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  piece->Init(name, std::string(), static_cast<int32_t>(std::lround(at.x * w)),
              static_cast<int32_t>(std::lround(at.y * h)),
              static_cast<int32_t>(std::lround(size.x * w)),
              static_cast<int32_t>(std::lround(size.y * h)), 0, std::string());
  // Init lays the rectangle out in whole pixels; the shapes keep their exact places.
  piece->SetSize(size);
  // The start position kept here is the home that MoveHome sends the piece back to.
  piece->SetStartSize(size);
  piece->SetPositionField(at);
  piece->SetStartPosition(at);
  piece->SetActive(true);
}

// True while any of the cursor manager's busy counters is above zero.
bool CursorBusy() {
  const HOMCursorManager& cursors = HOMCursorManager::Instance();
  for (int32_t i = 0; i < HOMCursorManager::kBusyCounters; ++i) {
    if (cursors.GetBusy(i) > 0) return true;
  }
  return false;
}

// The item animation's events name the item: it is one of the minigame's pieces or nothing.
TanagramPiece* TanPieceOf(const std::vector<TanagramPiece*>& pieces, HOMItem* item) {
  // Compares addresses only, so events for items that are not this game's pieces give null and are
  // ignored.
  for (TanagramPiece* piece : pieces) {
    if (piece == item) return piece;
  }
  return nullptr;
}

// Registered in LoadData with the minigame itself as the user pointer.
void TanOnAnimDropped(HOMItem* item, void* user) {
  auto* game = static_cast<HOMMinigameTanagram*>(user);
  if (TanagramPiece* piece = TanPieceOf(game->pieces, item)) game->OnPieceDropped(piece);
}

void TanOnAnimRotated(HOMItem* item, void* user) {
  auto* game = static_cast<HOMMinigameTanagram*>(user);
  if (TanagramPiece* piece = TanPieceOf(game->pieces, item)) game->OnPieceRotated(piece);
}

}  // namespace

// ---- info table ----------------------------------------------------------------------------

TangramData& TangramData::Instance() {
  return DataTableInstance<TangramData>();
}

void TangramData::ResetInstance() { DataTableSlot<TangramData>().reset(); }

bool TangramData::Load(const std::string& path) {
  // The flag is set before the attempt, so IsLoaded reports true even after a load that read
  // nothing.
  loaded_ = true;
  records_.Clear();
  StateHolder::Load(path);
  // True only when a Lua state exists and at least one record was read from it.
  return HasState() && LoadFromState(state_);
}

bool TangramData::LoadFromState(LuaPlus::LuaState* state) {
  // Cleared here as well because LoadFromState can also be called on its own.
  records_.Clear();
  if (!state) return false;
  LuaPlus::LuaObject table = script::GetGlobal(state, "TangramData");
  if (!table.IsTable()) return false;
  const int count = table.GetLength();
  // The Lua array runs from 1 to its length; entries that are not tables are skipped.
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = table.RawGetByIndex(i);
    if (entry.IsTable()) ReadRecord(entry);
  }
  return !records_.Empty();
}

void TangramData::ReadRecord(const LuaPlus::LuaObject& entry) {
  // Missing fields take the defaults shown; Layer falls back to -1.
  auto record = std::make_unique<TangramInfo>();
  record->Name = script::ReadString(entry, "Name", "");
  record->File = script::ReadString(entry, "File", "");
  record->BGScene = script::ReadString(entry, "BGScene", "");
  record->Layer = script::ReadInt(entry, "Layer", -1);
  record->OverlayImageSet = script::ReadString(entry, "OverlayImageSet", "");
  record->ColorImageSet = script::ReadString(entry, "ColorImageSet", "");
  // The key is copied before the record is moved into the table.
  const std::string key = record->Name;
  AddRecord(key, std::move(record));
}

// Splits on ',' or '|' and keeps empty fields, so "a,,b" gives {"a","","b"} and "a," gives
// {"a",""}; the positions stay aligned with the grid's bases by index.
std::vector<std::string> SplitTangramImageSet(const std::string& text) {
  std::vector<std::string> out;
  std::string part;
  for (char c : text) {
    if (c == ',' || c == '|') {
      out.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // Empty text yields no parts at all rather than one empty part.
  if (!text.empty()) out.push_back(part);
  return out;
}

// ---- minigame ------------------------------------------------------------------------------

HOMMinigameTanagram::HOMMinigameTanagram(HOMRoom* minigameRoom) : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilyTangram;
}

HOMMinigameTanagram::~HOMMinigameTanagram() {
  // The background goes first; Reset then frees the level, the layout included.
  background.reset();
  Reset();
}

bool HOMMinigameTanagram::Reset() {
  ClearLevel(true);
  dragged = nullptr;
  hovered = nullptr;
  moved = false;
  selection = nullptr;
  if (grid) {
    // Passes a point outside the room with exclusive set before the grid is cleared.
    grid->TogglePositionsAt(Vec2(-1.0f, -1.0f), true);
    grid->Clear();
  }
  return true;
}

void HOMMinigameTanagram::ClearLevel(bool deleteLayout) {
  // The selection is one of the sets about to go (the layout survives only as an empty one).
  if (selection) selection->selected = false;
  selection = nullptr;
  if (tanLayout) {
    for (size_t i = 0; i < tanLayout->GetElementCount(); ++i) tanLayout->GetSlot(i)->links.clear();
    tanLayout->elements.clear();
  }
  for (TanagramPiece* p : pieces) delete p;
  pieces.clear();
  // turnEnds is keyed by piece address and must not outlive the pieces.
  turnEnds.clear();
  dragged = nullptr;
  hovered = nullptr;
  if (deleteLayout) {
    delete tanLayout;
    tanLayout = nullptr;
  }
}

void HOMMinigameTanagram::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  if (!data) return;
  FindItemList(data);
  if (!room) return;
  // The parameter defaults to -1, so effects stay off unless it is set above zero.
  EnableFX = GetParam("EnableFX", -1.0f) > 0.0f;
  if (!data->ItemAnim.empty()) SetItemAnim(data->ItemAnim);
  if (itemAnim) {
    // Event 0 reports a finished drop and event 1 a finished turn.
    if (HOMMinigameItemAnim::ItemEvent* dropped = itemAnim->GetEvent(0)) {
      dropped->Register(this, &TanOnAnimDropped, this);
    }
    if (HOMMinigameItemAnim::ItemEvent* rotated = itemAnim->GetEvent(1)) {
      rotated->Register(this, &TanOnAnimRotated, this);
    }
  }
  TangramData& table = TangramData::Instance();
  if (!table.IsLoaded()) table.Load();
  // Without a record LevelName falls back to an empty file name, giving "tangram/.lua".
  info = table.Find(data->CustomData);
  if (!info) {
    VLOG(MSG_BADDATA, "Tangram minigame " << data->Name << ": CustomData " << data->CustomData
                                          << " names no TangramData record");
  }
  background.reset();
  if (info && !info->BGScene.empty()) {
    background = std::make_unique<background::BGScene>();
    // A background that fails to load is dropped, so Draw and DrawTop skip it.
    if (!background->Load(info->BGScene)) background.reset();
  }
}

std::string HOMMinigameTanagram::LevelName(int32_t round) const {
  const std::string file = info ? info->File : std::string();
  // Rounds below 2 use the bare name; later rounds are numbered: File "temple" in round 3 gives
  // "tangram/temple_003.lua".
  return "tangram/" + (round < 2 ? file : Numbered(file, round)) + ".lua";
}

std::string HOMMinigameTanagram::LayoutName(int32_t round) const {
  const std::string name = data ? data->Layout : std::string();
  return round < 2 ? name : Numbered(name, round);
}

void HOMMinigameTanagram::Begin() {
  StartEndDelay(false);
  // The holder's round counts from zero and the file names from one.
  const int32_t r = (holder ? holder->round : 0) + 1;
  LoadLayout(LayoutName(r));
  ClearLevel(true);
  if (!Load(LevelName(r))) {
    VLOG(MSG_BADDATA, "Cannot load layout.");
  } else {
    ApplyElementImages();
    Relayer();
  }
  // Pieces are scattered only on a fresh start; otherwise they keep the places the level file gave
  // them.
  if (freshStart) ScatterPieces();
  HOMMinigameBase::Begin();
}

void HOMMinigameTanagram::ApplyElementImages() {
  if (!info || !grid) return;
  const std::vector<std::string> overlays = SplitTangramImageSet(info->OverlayImageSet);
  const std::vector<std::string> colours = SplitTangramImageSet(info->ColorImageSet);
  // Images go to the grid's bases by index: entry i of each set belongs to base i, and an empty
  // colour entry leaves that base's colours alone.
  for (size_t i = 0; i < grid->bases.size(); ++i) {
    TanagramElementBase& base = *grid->bases[i];
    if (i < overlays.size()) base.SetImage(TanagramElementBase::kOverlaySlot, overlays[i]);
    if (i < colours.size() && !colours[i].empty()) {
      // Twelve colour images per base, numbered _001 to _012, one for each colorIndex 0 to 11 that
      // PrepareLevel hands out.
      for (int32_t j = 0; j < 12; ++j) base.SetImage(j, Numbered(colours[i], j + 1));
    }
  }
}

void HOMMinigameTanagram::Relayer() {
  for (TanagramPiece* p : pieces) {
    // The dragged or hovered piece goes to layer 0, linked pieces to 2, loose ones to 1, and the
    // layout to 3; the room's sort then applies the new layers.
    p->SetLayer(p == dragged || p == hovered ? 0 : (p->linked ? 2 : 1));
  }
  if (tanLayout) tanLayout->SetLayer(3);
  if (room) room->SortItems(false);
}

void HOMMinigameTanagram::ScatterPieces() {
  const std::string name = data ? data->Layout : std::string();
  if (!layout) {
    VLOG(MSG_BADDATA, "Can't randomize tangram pieces if there is no valid layout!");
    return;
  }
  std::vector<HOMWaypoint*> points;
  layout->GetWaypoints(points, -1);
  if (points.empty()) {
    VLOG(MSG_BADDATA, "No valid waypoints found to randomize tangram pieces in layout " << name
                                                                                        << "!");
    return;
  }
  // Each piece gets a random step and a waypoint of its own: a used waypoint is erased, so no two
  // pieces share one, and if waypoints run out the remaining pieces keep their places.
  for (TanagramPiece* p : pieces) {
    if (points.empty()) {
      VLOG(MSG_BADDATA, "Not enough waypoints in layout " << name << ", need at least "
                                                          << pieces.size());
      return;
    }
    p->SetRotation(std::rand() % p->GetStepCount());
    const size_t k = static_cast<size_t>(std::rand()) % points.size();
    p->SetPosition(points[k]->GetAlignedPosition(p->GetSize()), true);
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

void HOMMinigameTanagram::Update(float dt) {
  HOMMinigameBase::Update(dt);
  if (grid) grid->Update();
  if (IsEditing()) return;
  // Each press and release in the order it came, where it came; then the button as it is now.
  for (const input::ButtonEvent& event : primaryButton.Take()) {
    held = event.down;
    TrackPointer(event.position);
  }
  const input::MouseDevice& mouse = input::MouseDevice::Instance();
  held = mouse.buttons[0].down;
  TrackPointer(mouse.position);
}

void HOMMinigameTanagram::TrackPointer(const Vec2& cursor) {
  // While the end delay runs, a press only skips it.
  if (IsEndDelayRunning()) {
    if (held) SkipEndDelay(false);
    return;
  }
  if (!dragged) {
    TanagramPiece* candidate = nullptr;
    if (room) {
      // The piece hovered is the room's item under the cursor, and only when it is one of this
      // game's pieces; glow moves from the old hover to the new one.
      HOMItem* under = room->Items.FindAtPoint(cursor, -1);
      for (TanagramPiece* p : pieces) {
        if (p == under) candidate = p;
      }
    }
    if (candidate != hovered) {
      if (hovered) hovered->SetGlow(false, false, false, std::string());
      if (candidate) candidate->SetGlow(true, false, false, std::string());
      hovered = candidate;
    }
    if (held && hovered) {
      dragged = hovered;
      grabPoint = cursor;
      // The offset between cursor and piece is kept so that the piece does not jump to the cursor
      // when dragged.
      grabOffset = cursor - dragged->GetPosition(true);
      moved = false;
      Relayer();
      // Grabbing a piece always unlinks it from the layout.
      if (dragged->linked && tanLayout) tanLayout->Detach(dragged);
      if (EnableFX) PlayItemEffect("_ondetach", dragged, dragged->GetCentre());
      dragged->linked = false;
      hovered = nullptr;
      if (room) room->SortItems(false);
      SetupItems();
      OnItemClick(dragged);
    }
    return;
  }
  if (!moved) {
    const Vec2 d = cursor - grabPoint;
    const float w = static_cast<float>(ScreenMetrics.width);
    // A drag starts after more than two pixels of movement, measured in width units on both axes:
    // with a width of 1024, a squared distance above 4/1024².
    if (d.x * d.x + d.y * d.y > 4.0f / (w * w)) moved = true;
  }
  // While the item animation is busy with the piece, the grab is re-anchored each frame instead of
  // moving it.
  if (IsItemBusy(dragged, 1)) {
    grabPoint = cursor;
    grabOffset = cursor - dragged->GetPosition(true);
  } else {
    dragged->SetPosition(cursor - grabOffset, true);
  }
  if (held) {
    // Only a real drag is clamped to the room while the button is held.
    if (moved) KeepItemInBounds(dragged);
    return;
  }
  TanagramPiece* piece = dragged;
  // On release a drag drops the piece; a release without movement is a click that turns it one
  // step.
  if (moved) {
    OnPieceDropped(piece);
  } else {
    const auto queued = turnEnds.find(piece);
    const bool turning = queued != turnEnds.end() && itemAnim && itemAnim->IsItemBusy(piece, 1);
    // A click during a running turn starts from that turn's end angle, so turns chain: with 4
    // steps, a piece turning from 0 to 90 turns from 90 to 180 on a second click.
    const float angle = turning ? queued->second : piece->GetRotation();
    const float end = angle + 360.0f / static_cast<float>(piece->GetStepCount());
    const bool animated =
        itemAnim && itemAnim->RotateItem(piece, angle, end, cursor.x, cursor.y, false, 0);
    if (animated) {
      turnEnds[piece] = end;
    } else {
      // Without an animation the turn is applied and the piece tries to link at once.
      piece->RotateNext();
      OnPieceDropped(piece);
    }
  }
  dragged = nullptr;
  SetupItems();
}

bool HOMMinigameTanagram::OnPieceDropped(TanagramPiece* piece) {
  if (!piece) return false;
  // A piece the animation still turns or carries links when it lets go of it.
  const bool held = itemAnim && itemAnim->HoldsItem(piece, 3);
  // A piece still held by the animation keeps its link state; its finished event calls back here
  // later.
  if (tanLayout && !held) piece->linked = tanLayout->TryLink(piece);
  if (EnableFX) PlayItemEffect("_onlink", piece, piece->GetCentre());
  // Returns whatever KeepItemInBounds returns.
  return KeepItemInBounds(piece);
}

void HOMMinigameTanagram::OnPieceRotated(TanagramPiece* piece) {
  if (!piece) return;
  turnEnds.erase(piece);
  // To the nearest step: a turn that stopped a hair short of its angle is still that step.
  piece->SetRotation(static_cast<int32_t>(std::lround(static_cast<float>(piece->GetStepCount()) *
                                                      piece->GetRotation() / 360.0f)));
  OnPieceDropped(piece);
}

bool HOMMinigameTanagram::IsLayoutComplete() { return tanLayout && tanLayout->IsComplete(); }

bool HOMMinigameTanagram::IsWon() {
  // Always false except while the end delay runs, when it reports whether the delay is done.
  if (IsEndDelayRunning()) return IsEndDelayDone();
  // The solved flag makes OnSolved run only on the first check that finds the layout complete.
  if (!solved && IsLayoutComplete()) OnSolved();
  if (solved && !IsBusy()) {
    StartWinSequence(false);
    if (data && data->ClickContinue && room) room->ShowTooltip(room->GetContinueText(), 4.0f, 0);
  }
  return false;
}

void HOMMinigameTanagram::SetupItems() {
  // The panel's skip and close wait while a piece is in hand.
  if (ui) ui->SetButtonsLocked(dragged != nullptr);
}

int32_t HOMMinigameTanagram::OnClick(const HOMMinigameClick& click) {
  // Solved, invalid or busy-cursor states let the click through untouched; only a click on the
  // hovered piece is taken, and the grab itself happens in TrackPointer.
  if (solved || invalid || CursorBusy()) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  if (IsItemBusy(click.item, 0)) return kClickSwallowed;
  if (click.item && click.item == hovered) return kClickTaken;
  return kClickNotTaken;
}

void HOMMinigameTanagram::MoveHome(TanagramPiece* piece) {
  const Vec2 home = piece->GetStartPosition();
  // The piece travels home by animation when one starts, else it is placed there at once.
  const bool movedByAnim = itemAnim && itemAnim->MoveItem(piece, home.x, home.y, nullptr, nullptr);
  if (!movedByAnim) piece->SetPosition(home, true);
  const Vec2 c = piece->GetCentre();
  const bool turned =
      itemAnim && itemAnim->RotateItem(piece, piece->GetRotation(), 0.0f, c.x, c.y, false, 0);
  // When no turn animation starts, the piece gets step 0 now; it links now only if it was also
  // placed directly, and otherwise the animation's events link it.
  if (!turned) {
    piece->SetRotation(0);
    if (!movedByAnim && tanLayout) piece->linked = tanLayout->TryLink(piece);
  }
}

int32_t HOMMinigameTanagram::Hint(int32_t) {
  std::vector<TanagramPiece*> candidates;
  for (TanagramPiece* p : pieces) {
    const Vec2 d = p->GetPosition(true) - p->GetStartPosition();
    // A piece is a candidate if it is unlinked or more than 0.001 room units from its home; no
    // candidate means no hint.
    if (!p->linked || std::sqrt(d.x * d.x + d.y * d.y) > 0.001f) candidates.push_back(p);
  }
  if (candidates.empty()) return kHintNone;
  TanagramPiece* piece = candidates[static_cast<size_t>(std::rand()) % candidates.size()];
  if (!piece || !tanLayout) {
    VLOG(MSG_ERROR, "--- PROGRAMMER ASSERT!!! ---");
    return kHintNone;
  }
  // The chosen piece is unlinked before it goes home so it can link afresh there.
  tanLayout->Detach(piece);
  piece->linked = false;
  MoveHome(piece);
  return kHintGiven;
}

void HOMMinigameTanagram::AutoSolve() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  // All pieces are unlinked before any goes home, so no piece still holds a slot another piece
  // needs.
  for (TanagramPiece* p : pieces) {
    if (tanLayout) tanLayout->Detach(p);
    p->linked = false;
  }
  for (TanagramPiece* p : pieces) MoveHome(p);
}

void HOMMinigameTanagram::Draw(const Vec2& offset, float scale) {
  // The room's base drawing comes first and the background is rendered after it, from the same
  // offset and scale.
  HOMMinigameBase::Draw(offset, scale);
  if (background) {
    background->SetCameraPosition(offset);
    background->RenderBackground(scale);
  }
}

void HOMMinigameTanagram::DrawTop(const Vec2& offset, float scale) {
  // Overlaps are drawn before the base's top layer, and the background's foreground last.
  if (tanLayout) tanLayout->DrawOverlaps();
  HOMMinigameBase::DrawTop(offset, scale);
  if (background) background->RenderForeground(scale);
}

// A press on no piece: a click-to-continue end delay goes on.
void HOMMinigameTanagram::OnClickRefused() {
  if (IsEndDelayRunning()) SkipEndDelay(false);
}

void HOMMinigameTanagram::RequestClose() {
  // During the end delay a close request only skips the delay.
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  closeRequested = true;
}

void HOMMinigameTanagram::OnComplete() {
  // The hover glow is cleared before completion.
  if (hovered) hovered->SetGlow(false, false, false, std::string());
  HOMMinigameBase::OnComplete();
}

// ---- level file ----------------------------------------------------------------------------

bool HOMMinigameTanagram::Load(const std::string& fileName) {
  // Whatever is loaded replaces the level: nothing may point at the old pieces.
  ClearLevel(true);
  // Load first clears the level, deleting the layout, while the grid object itself is kept.
  if (!grid) grid = std::make_unique<TanagramGrid>();
  script::StateCache& cache = script::StateCache::Instance();
  LuaPlus::LuaState* state = cache.Get(fileName);
  if (!state) return false;
  const bool ok = ReadLevel(state);
  // The cached state is released whether or not the level could be read.
  cache.Release(state);
  return ok;
}

bool HOMMinigameTanagram::ReadLevel(LuaPlus::LuaState* state) {
  if (!grid) grid = std::make_unique<TanagramGrid>();
  // Success needs the grid to load, a Layout table and a Pieces table; PrepareLevel still runs
  // when the grid loaded but one of the tables is missing.
  bool ok = false;
  LuaPlus::LuaObject level = script::GetGlobal(state, "Tangram");
  if (level.IsTable()) {
    const std::string gridName = script::ReadString(level, "Grid", "");
    if (!gridName.empty() && grid->Load(gridName)) {
      LuaPlus::LuaObject layoutTable = script::GetField(level, "Layout");
      const bool hasLayout = layoutTable.IsTable();
      if (hasLayout) {
        // Without a Layout table no layout is made here, and PrepareLevel then creates an empty
        // one.
        delete tanLayout;
        tanLayout = new TanagramLayout(room, grid.get());
        tanLayout->Load(layoutTable);
      }
      LuaPlus::LuaObject list = script::GetField(level, "Pieces");
      if (list.IsTable()) {
        const int count = list.GetLength();
        for (int i = 1; i <= count; ++i) {
          LuaPlus::LuaObject entry = list.RawGetByIndex(i);
          if (!entry.IsTable()) continue;
          auto* piece = new TanagramPiece(room, grid.get());
          piece->Load(entry);
          pieces.push_back(piece);
          // Pieces are numbered by their Lua index, so skipped entries still use up a number in
          // fallback names.
          InitPieceItem(piece, i, data ? data->Name : std::string());
        }
        ok = hasLayout;
      }
      PrepareLevel();
    }
  }
  return ok;
}

void HOMMinigameTanagram::PrepareLevel() {
  // Pieces without shapes are deleted here, so callers must not hold pointers to them.
  for (auto it = pieces.begin(); it != pieces.end();) {
    if ((*it)->GetElementCount() == 0) {
      delete *it;
      it = pieces.erase(it);
    } else {
      ++it;
    }
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Colours cycle through twelve, so the thirteenth piece gets colour 0 again.
    pieces[i]->colorIndex = static_cast<int32_t>(i % 12);
    pieces[i]->UpdateBounds();
  }
  if (!tanLayout) tanLayout = new TanagramLayout(room, grid.get());
  Relayer();
  for (TanagramPiece* p : pieces) {
    // The layout receives every shape of every piece, so its slots are the shapes the pieces
    // started with.
    for (const auto& e : p->elements) tanLayout->AddElement(*e);
  }
  tanLayout->UpdateBounds();
}

bool HOMMinigameTanagram::Save(const std::string& fileName) {
  // Saving needs a layout, a grid and at least one piece.
  if (!tanLayout || !grid || pieces.empty()) return false;
  WriteLua writer;
  if (!writer.Open(fileName)) {
    VLOG(MSG_ERROR, "Unable to open file!");
    return false;
  }
  // Writes the same Tangram table of Grid, Layout and Pieces that ReadLevel reads.
  writer.BeginTable("Tangram");
  writer.WriteString("Grid", grid->fileName);
  writer.BeginTable("Layout");
  // The qualified call uses TanagramElementSet's own Save for the layout's shapes.
  tanLayout->TanagramElementSet::Save(writer);
  writer.EndTable(true);
  writer.BeginTable("Pieces");
  for (TanagramPiece* p : pieces) {
    writer.BeginTable("");
    p->Save(writer);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  writer.EndTable(false);
  const bool ok = writer.Close();
  // The cache is reloaded so the next Load reads the file just written.
  script::StateCache::Instance().Reload(fileName);
  return ok;
}

// ---- editing -------------------------------------------------------------------------------

void HOMMinigameTanagram::OpenEditor(bool) {
  // A second call while the editor is open does nothing.
  if (editor) return;
  auto* made = new TangramEditor(this);
  editor = made;
  made->Activate();
  ClearLevel(true);
  if (info) {
    const int32_t r = (holder ? holder->round : 0) + 1;
    // The current round's level is reloaded without scattering, so the pieces stay where the file
    // put them.
    if (!Load(LevelName(r))) VLOG(MSG_BADDATA, "Cannot load layout.");
  }
  if (tanLayout) tanLayout->SetShowGrid(true);
  ApplyElementImages();
}

void HOMMinigameTanagram::OnEditorClosed() {
  if (selection) selection->selected = false;
  selection = nullptr;
  ClearMarks();
  delete editor;
  editor = nullptr;
  // Closing the editor also asks the minigame to close.
  closeRequested = true;
}

void HOMMinigameTanagram::Select(TanagramElementSet* set) {
  if (set && set == selection) return;
  TanagramElementSet* next = set;
  // A null set steps through the sets in turn: nothing, then the layout, then each piece, then
  // after the last piece the layout again.
  if (!next) {
    if (!selection) {
      next = tanLayout;
    } else if (selection == tanLayout) {
      next = pieces.empty() ? static_cast<TanagramElementSet*>(tanLayout) : pieces.front();
    } else {
      auto it = std::find(pieces.begin(), pieces.end(), selection);
      if (it == pieces.end() || it + 1 == pieces.end()) {
        next = tanLayout;
      } else {
        next = *(it + 1);
      }
    }
    // Only reached with a null layout and nothing else to select.
    if (!next) return;
  }
  if (selection) selection->selected = false;
  selection = next;
  selection->selected = true;
}

void HOMMinigameTanagram::ToggleMarksAt(const Vec2& point, bool exclusive) {
  if (grid) grid->TogglePositionsAt(point, exclusive);
  for (TanagramPiece* p : pieces) {
    for (const auto& e : p->elements) {
      // Each shape is hit-tested in its own frame, offset by its position and turned by its own
      // and the piece's rotation.
      const bool hit = e->base && e->base->HitTest(point - e->position, e->rotation,
                                                    p->GetRotation());
      if (hit) {
        e->marked = !e->marked;
        // Without exclusive only the first shape hit in each piece flips; with it, hit shapes flip
        // and all others are unmarked.
        if (!exclusive) break;
      } else if (exclusive) {
        e->marked = false;
      }
    }
  }
}

void HOMMinigameTanagram::CollectMarked(std::vector<TanagramPosition*>& out) const {
  // Only the grid's marked positions are collected.
  if (grid) grid->CollectMarked(out);
}

void HOMMinigameTanagram::ClearMarks() {
  if (grid) {
    // Both the grid's nodes and the positions they hold lose their marks.
    for (const auto& node : grid->nodes) {
      node->selected = false;
      if (node->position) node->position->marked = false;
    }
  }
  for (TanagramPiece* p : pieces) {
    for (const auto& e : p->elements) e->marked = false;
  }
}

TanagramPiece* HOMMinigameTanagram::MakePiece(const std::vector<TanagramPosition*>& places) {
  // Returns null without a layout, a grid or any place.
  if (!tanLayout || !grid || places.empty()) return nullptr;
  // The editor links nothing, but a slot must never keep a shape that is about to go.
  for (size_t i = 0; i < tanLayout->GetElementCount(); ++i) tanLayout->GetSlot(i)->links.clear();
  auto* piece = new TanagramPiece(room, grid.get());
  for (TanagramPosition* place : places) {
    if (!place) continue;
    // Each place is taken from whichever pieces held it and given to the new piece and to the
    // layout.
    for (TanagramPiece* p : pieces) p->RemoveElement(*place);
    piece->AddElement(*place);
    tanLayout->AddElement(*place);
  }
  pieces.push_back(piece);
  // Must come before PrepareLevel, which may delete the selected piece.
  DropEmptySelection();
  PrepareLevel();
  // PrepareLevel drops empty pieces: the new one is empty only when every place was refused.
  if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) return nullptr;
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Only pieces without a name get one, numbered by their index plus one.
    if (pieces[i]->GetName().empty()) {
      InitPieceItem(pieces[i], static_cast<int32_t>(i) + 1, data ? data->Name : std::string());
    }
  }
  Select(piece);
  return piece;
}

void HOMMinigameTanagram::DropEmptySelection() {
  // PrepareLevel deletes pieces left without shapes: the selection must not be one of them.
  if (selection && selection != tanLayout && selection->GetElementCount() == 0) {
    selection = nullptr;
  }
}

void HOMMinigameTanagram::RemovePositions(const std::vector<TanagramPosition*>& places) {
  if (!tanLayout) return;
  // Links are cleared before shapes go, for the same reason as in MakePiece.
  for (size_t i = 0; i < tanLayout->GetElementCount(); ++i) tanLayout->GetSlot(i)->links.clear();
  for (TanagramPosition* place : places) {
    if (!place) continue;
    tanLayout->RemoveElement(*place);
    for (TanagramPiece* p : pieces) p->RemoveElement(*place);
  }
  DropEmptySelection();
  PrepareLevel();
}

bool HOMMinigameTanagram::SelectGridFile() {
  const std::string chosen = editor::OpenFileDialog("lua", "Select grid", "tangram");
  // Shorter names cannot hold a file name with the ".lua" extension, so a cancelled dialog is
  // rejected here.
  if (chosen.size() < 4) return false;
  const std::string path = TanagramDataPath(chosen);
  // Choosing a grid drops the whole level before the new grid loads.
  Reset();
  if (!grid) grid = std::make_unique<TanagramGrid>();
  return grid->Load(path);
}

void HOMMinigameTanagram::BuildLayout() {
  if (!grid) return;
  // Without a grid nothing is built.
  PrepareLevel();
}

}  // namespace hom
