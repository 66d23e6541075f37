/*
 * Runs the jigsaw minigame. LoadData finds the item list, layout and item animation, then either
 * restores a save or builds one record per listed room item. Begin shuffles fresh pieces onto free
 * layout waypoints and refreshes their layers and looks. Each Update first settles pieces whose
 * drop has finished animating, then feeds the queued button events and the current mouse state to
 * TrackPointer, which hovers, picks up, drags, turns and drops pieces. A piece dropped close
 * enough to its home at its correct rotation becomes placed, and IsWon waits until every non-decoy
 * piece is placed.
 */
#include "hom/puzzles/hom_jigsaw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_item_anim_apply.h"
#include "hom/minigame/hom_item_list_walker.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "ui/mouse_device.h"
#include "ui/ui_text_block.h"

namespace hom {

namespace {

// This is two pi, used to turn one rotation step into radians for the manual pivot turn.
constexpr float kJigsawTwoPi = 6.28318f;

// The comparison is byte by byte with tolower. The cast to unsigned char keeps negative char
// values out of tolower, where they would be undefined.
bool JigsawNoCaseEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// This context travels as a void pointer through the list walker. Names are collected in walk
// order, and pieces are built only after the walk has finished.
struct JigsawPieceWalk {
  HOMMinigameJigsaw* game;
  std::vector<std::pair<std::string, const ItemListEntry*>> names;
};

void CollectJigsawPieceName(const std::string& name, const ItemListEntry* entry, void* user) {
  static_cast<JigsawPieceWalk*>(user)->names.emplace_back(name, entry);
}

}  // namespace

int32_t PuzzleRand() {
  return MinigameRand();
}

// Without an options object the item is left untinted and only an error is logged.
void TintPuzzleItem(HOMItem* item, bool dimmed) {
  if (!item) return;
  if (HOMSysOpt* options = HOMSysOpt::Instance()) {
    options->TintItem(item, dimmed);
  } else {
    VLOG(MSG_ERROR, "No options object to tint item '" << item->GetName() << "'");
  }
}

HOMMinigameJigsaw::HOMMinigameJigsaw(HOMRoom* minigameRoom) : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilyJigsaw;
}

HOMMinigameJigsaw::~HOMMinigameJigsaw() {
  ClearPieces();
}

// held, hovered and hinted point into records owned by pieces, so they are nulled before clear
// frees those records.
void HOMMinigameJigsaw::ClearPieces() {
  held = nullptr;
  hovered = nullptr;
  hinted = nullptr;
  pieces.clear();
}

void HOMMinigameJigsaw::SetGlow(JigsawItemRecord* record, bool on) {
  if (record && record->item) record->item->SetGlow(on, false, false, std::string());
}

// Example: with RotateAngles 4, step 3 gives 270 degrees. Below two angles, every step is 0
// degrees.
float HOMMinigameJigsaw::StepAngle(int32_t step) const {
  if (rotateAngles < 2) return 0.0f;
  return static_cast<float>(step) * 360.0f / static_cast<float>(rotateAngles);
}

JigsawItemRecord* HOMMinigameJigsaw::FindPiece(const HOMItem* item) const {
  if (!item) return nullptr;
  for (const auto& p : pieces) {
    if (p->item == item) return p.get();
  }
  return nullptr;
}

// Example with 4 steps: a rotation of -100 becomes 260 after fmod plus 360. Adding half a step
// gives 305, and the loop subtracts 90 three times, giving index 3 and 270 degrees. An angle of
// exactly 45 gives 90, which is not greater than 90, so it stays at index 0.
int32_t HOMMinigameJigsaw::SnapItemRotation(HOMItem* item, int32_t steps) {
  if (!item) return 0;
  if (steps < 2) {
    if (std::fabs(item->GetRotation()) > 0.000005f) item->SetRotation(0.0f);
    return 0;
  }
  const float step = 360.0f / static_cast<float>(steps);
  // fmod keeps this bounded for any stored angle; a loop adding 360 would not end for huge ones.
  float angle = std::fmod(item->GetRotation(), 360.0f);
  if (angle < 0.0f) angle += 360.0f;
  float value = angle + step * 0.5f;
  int32_t index = 0;
  while (value > step) {
    value -= step;
    ++index;
  }
  // The index reaches steps when the angle lies within half a step below 360. For example, 350
  // with 4 steps gives 4, and the modulo wraps it to 0.
  index %= steps;
  item->SetRotation(static_cast<float>(index) * step);
  return index;
}

// ---- life cycle ---------------------------------------------------------------------------

bool HOMMinigameJigsaw::CanSkip() {
  // Skipping is refused during the end delay and while a piece is in the hand.
  return !IsEndDelayRunning() && held == nullptr;
}

void HOMMinigameJigsaw::LoadParams() {
  // A missing parameter reads as -1. RotateAngles then falls below 2, so rotation is off, and each
  // flag is set only by a value above 0.
  rotateAngles = static_cast<int32_t>(GetParam("RotateAngles", -1.0f));
  darkenIncorrect = GetParam("DarkenIncorrect", -1.0f) > 0.0f;
  customCorrectSprite = GetParam("CustomCorrectSprite", -1.0f) > 0.0f;
  alwaysReshuffle = GetParam("AlwaysReshuffle", -1.0f) > 0.0f;
  sortOnTop = GetParam("SortOnTop", -1.0f) > 0.0f;
  enableDragReturn = GetParam("EnableDragReturn", -1.0f) > 0.0f;
  constrainDragReturn = GetParam("ConstrainDragReturn", -1.0f) > 0.0f;
  // A constrained return is still a return, so it switches drag return on.
  if (constrainDragReturn) enableDragReturn = true;
  enableFX = GetParam("EnableFX", -1.0f) > 0.0f;
}

// The layout and item animation are loaded before any pieces exist, because building, shuffling
// and ApplyPieceLook use them. Without an item list no pieces are built and freshStart is left
// untouched.
void HOMMinigameJigsaw::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  if (!data) return;
  FindItemList(data);
  if (!data->Layout.empty()) LoadLayout(data->Layout);
  if (!data->ItemAnim.empty()) SetItemAnim(data->ItemAnim);
  StartEndDelay(false);
  if (!itemList) return;
  // A restored save keeps its positions; clearing freshStart stops Begin from shuffling over them.
  if (RestoreSave(data)) {
    freshStart = false;
    return;
  }
  BuildPieces();
}

void HOMMinigameJigsaw::Begin() {
  hinted = nullptr;
  moved = false;
  StartEndDelay(false);
  // Shuffling happens only on a fresh start. Refreshing with announce then shows each piece
  // through the item animation and keeps it inside bounds.
  if (freshStart) ShufflePieces();
  RefreshPieces(true);
  HOMMinigameBase::Begin();
}

void HOMMinigameJigsaw::End() {
  // Glow is turned off while held and hovered still point at live records, before ClearPieces
  // frees them.
  SetGlow(held, false);
  SetGlow(hovered, false);
  ClearPieces();
  HOMMinigameBase::End();
}

// ---- building -----------------------------------------------------------------------------

void HOMMinigameJigsaw::BuildPieces() {
  ClearPieces();
  if (!room) return;
  JigsawPieceWalk walk{this, {}};
  if (itemList) ForEachItemListEntry(this, itemList, &CollectJigsawPieceName, &walk, 0);
  bool allInPlace = true;
  for (const auto& [name, entry] : walk.names) {
    HOMItem* item = room->FindItem(name);
    // A name with no room item, or an entry a kind chooses to skip, gets no record.
    if (!item) continue;
    if (SkipListEntry(item, entry)) continue;
    JigsawItemRecord* record = CreatePieceRecord();
    record->item = item;
    record->entry = entry;
    record->home = item->GetStartPosition();
    record->correctRotation = 0;
    record->ownOrder = item->GetLayer();
    // The item's current angle is snapped and stored as a step. correctRotation is 0, so step 0 is
    // the home orientation.
    record->rotation = SnapItemRotation(item, rotateAngles);
    if (entry && !entry->CustomData.empty()) {
      std::string head;
      std::string inner;
      // CustomData is split around a bracketed part into a head and an inner string, which
      // ReadPieceData interprets.
      util::SplitEnclosed(entry->CustomData, '[', ']', head, inner);
      ReadPieceData(record, head, inner);
    }
    if (!record->decoy && !IsPieceCorrect(record)) allInPlace = false;
    item->SetActive(true);
    // pieces takes ownership of the raw record returned by CreatePieceRecord.
    pieces.emplace_back(record);
    if (customCorrectSprite && record->spriteSuffix.empty()) {
      VLOG(MSG_BADDATA, "Warning! Minigame uses CustomCorrectSprite but item "
                            << (entry ? entry->Item : name) << " has empty CustomData!!!");
    }
  }
  // When every non-decoy piece is already home, or AlwaysReshuffle is set, the shuffle is left to
  // Begin. Otherwise the current arrangement is kept as a game in progress: there is no shuffle,
  // and each placed flag comes from the snap test.
  if (allInPlace || alwaysReshuffle) return;
  freshStart = false;
  for (const auto& p : pieces) {
    p->placed = IsPieceCorrect(p.get());
    ApplyPieceLook(p.get());
  }
}

// Kinds override this to return their own record subclass; the caller hands it to a unique_ptr in
// pieces.
JigsawItemRecord* HOMMinigameJigsaw::CreatePieceRecord() {
  return new JigsawItemRecord();
}

void HOMMinigameJigsaw::ReadPieceData(JigsawItemRecord* record, const std::string& head,
                                      const std::string& /*inner*/) {
  if (!record) return;
  record->spriteSuffix = head;
  record->tabName.clear();
  // A head of "decoy", in any letter case, marks a decoy; the head is kept as the sprite suffix
  // either way.
  record->decoy = JigsawNoCaseEqual(head, "decoy");
}

bool HOMMinigameJigsaw::SkipListEntry(HOMItem* /*item*/, const ItemListEntry* /*entry*/) {
  return false;
}

// Each piece takes a different waypoint, because the chosen one is erased from free. Pieces beyond
// the number of waypoints keep their position but still get a random rotation.
void HOMMinigameJigsaw::ShufflePieces() {
  std::vector<HOMWaypoint*> free;
  if (!layout) {
    VLOG(MSG_BADDATA, "Can't randomize jigsaw pieces if there is no valid layout!");
  } else {
    layout->GetWaypoints(free, -1);
  }
  if (free.empty()) {
    if (layout) VLOG(MSG_BADDATA, "No valid waypoints found to randomize jigsaw pieces!");
    return;
  }
  for (const auto& p : pieces) {
    HOMItem* item = p->item;
    if (!item) continue;
    if (RotationInUse()) p->rotation = PuzzleRand() % rotateAngles;
    if (free.empty()) continue;
    // An entry's "Waypoint" parameter pins the piece to the free waypoint with that UID. Example:
    // with free UIDs 3, 7 and 9, a wanted 7 picks index 1, while a wanted 5 or an absent parameter
    // falls through to a random pick.
    const int32_t wanted = p->entry ? p->entry->Params.GetInt("Waypoint", -1) : -1;
    size_t pick = free.size();
    if (wanted >= 0) {
      for (size_t i = 0; i < free.size(); ++i) {
        if (free[i]->UID == wanted) {
          pick = i;
          break;
        }
      }
    }
    if (pick == free.size()) pick = static_cast<size_t>(PuzzleRand()) % free.size();
    item->SetPosition(free[pick]->GetAlignedPosition(item->GetSize()), true);
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
  }
}

void HOMMinigameJigsaw::RefreshPieces(bool announce) {
  // backOrder becomes the largest piece layer and frontOrder the smallest. Example: layers 5, 8
  // and 6 give front 5 and back 8. The sentinels stay crossed only when no piece has an item, and
  // are then reset to 0.
  backOrder = -9999;
  frontOrder = 9999;
  for (const auto& p : pieces) {
    if (!p->item) continue;
    backOrder = std::max(backOrder, p->item->GetLayer());
    frontOrder = std::min(frontOrder, p->item->GetLayer());
  }
  for (const auto& p : pieces) {
    HOMItem* item = p->item;
    if (!item) continue;
    // Placed pieces become inactive so they cannot be picked up again; decoys stay active always.
    item->SetActive(p->decoy || !p->placed);
    ApplyPieceLook(p.get());
    if (itemAnim && announce) itemAnim->ShowItem(item, p->placed ? 1 : 0, 0);
    if (announce) KeepItemInBounds(item);
  }
  if (frontOrder > backOrder) {
    frontOrder = 0;
    backOrder = 0;
  }
  for (const auto& p : pieces) {
    if (!p->item) continue;
    // With SortOnTop, unplaced pieces share one layer just in front of all pieces, and placed ones
    // return to their own layer. Otherwise placed pieces sink to backOrder, and unplaced ones sit
    // one step in front of their own layer.
    if (sortOnTop) {
      p->item->SetLayer(p->placed ? p->ownOrder : frontOrder - 1);
    } else {
      p->item->SetLayer(p->placed ? backOrder : p->ownOrder - 1);
    }
  }
  if (room) room->SortItems(false);
}

void HOMMinigameJigsaw::ApplyPieceLook(JigsawItemRecord* record) {
  if (!record || !record->item) return;
  HOMItem* item = record->item;
  if (darkenIncorrect) TintPuzzleItem(item, !record->placed);
  if (customCorrectSprite) {
    std::string image = item->GetName();
    // Example: item "piece3" with suffix "_ok" shows "piece3_ok" once placed and "piece3" before
    // that.
    if (record->placed && !record->spriteSuffix.empty()) image += record->spriteSuffix;
    // The item animation gets first try at setting the image. If there is none, or it declines,
    // the name goes into the item's custom data instead.
    if (!itemAnim || !itemAnim->SetItemImage(item, image, record->placed ? 1 : 0, 0)) {
      item->SetCustomData(image);
    }
  }
  // The shown angle always comes from the stored step, which overrides any angle the item has
  // drifted to.
  if (RotationInUse()) item->SetRotation(StepAngle(record->rotation));
}

// ---- the snap test ------------------------------------------------------------------------

bool HOMMinigameJigsaw::IsPieceInPlace(const JigsawItemRecord* record) const {
  // Decoys never count as in place, and the rotation must match the correct step exactly.
  if (!record || !record->item || record->decoy) return false;
  if (record->rotation != record->correctRotation) return false;
  HOMSysOpt* options = HOMSysOpt::Instance();
  // The tolerance is in pixels, 10 when there is no options object, and grows with the item's
  // scale.
  const float pixels = options ? options->GetPieceTolerance() : 10.0f;
  const float scale = record->item->GetScale();
  const Vec2 d = record->item->GetPosition(true) - record->home;
  // Compared in pixels to a thousandth, so float noise in the subtraction cannot move a
  // drop exactly on the limit to either side. No item behaviour reports a displacement,
  // so the plain distance decides.
  const auto pixelsOf = [](float fraction, uint32_t screen) {
    return std::round(std::fabs(fraction) * static_cast<float>(screen) * 1000.0f) / 1000.0f;
  };
  // Each axis is tested separately and strictly, so the allowed area is a box. Example: on a
  // 1024-wide screen, d.x of 0.01 is 10.24 pixels and fails a tolerance of 10 at scale 1, while
  // 0.009 is 9.216 pixels and passes.
  return pixelsOf(d.x, ScreenMetrics.width) < pixels * scale &&
         pixelsOf(d.y, ScreenMetrics.height) < pixels * scale;
}

bool HOMMinigameJigsaw::IsPieceCorrect(JigsawItemRecord* record) {
  return IsPieceInPlace(record);
}

bool HOMMinigameJigsaw::CanPickPiece(JigsawItemRecord* record) {
  return record && !record->placed;
}

bool HOMMinigameJigsaw::CanDragPiece(JigsawItemRecord* record) {
  if (!record || record->placed) return false;
  // Beyond being unplaced, the piece must not be busy under either code 1 or code 2 for
  // IsItemBusy.
  return !IsItemBusy(record->item, 1) && !IsItemBusy(record->item, 2);
}

// ---- play ---------------------------------------------------------------------------------

void HOMMinigameJigsaw::Update(float dt) {
  const input::MouseDevice& mouse = input::MouseDevice::Instance();
  // Take drains the presses and releases queued since the previous frame.
  const std::vector<input::ButtonEvent> events = primaryButton.Take();

  bool noticed = false;
  for (size_t i = 0; i < pieces.size(); ++i) {
    JigsawItemRecord* p = pieces[i].get();
    HOMItem* item = p->item;
    if (!item) continue;
    // A correct drop settles only once the item is no longer busy under code 3. It then snaps
    // exactly to home, takes its placed layer and look, and the correct handling runs.
    if (p->pendingCorrect && !IsItemBusy(item, 3)) {
      OnItemCorrect(item, true);
      item->SetPosition(p->home, true);
      item->SetLayer(sortOnTop ? p->ownOrder : backOrder);
      p->pendingCorrect = false;
      ApplyPieceLook(p);
      noticed = true;
    }
    // With drag return, a wrong drop goes back to dragStart, the position at pickup. With
    // ConstrainDragReturn it goes instead to its current position plus the offset
    // ConstrainToVolume reports.
    if (p->pendingWrong && !IsItemBusy(item, 3)) {
      OnItemWrong(item);
      if (enableDragReturn) {
        if (constrainDragReturn) {
          Vec2 offset(0.0f, 0.0f);
          if (layout) layout->ConstrainToVolume(item, -1, true, &offset);
          dragStart = item->GetPosition(true) + offset;
        }
        // The return is animated when the item animation accepts the move; otherwise the piece
        // jumps there.
        if (!itemAnim || !itemAnim->MoveItem(item, dragStart.x, dragStart.y, nullptr, nullptr)) {
          item->SetPosition(dragStart, true);
        }
      }
      KeepItemInBounds(item);
      item->SetLayer(sortOnTop ? frontOrder - 1 : p->ownOrder - 1);
      ApplyPieceLook(p);
      p->pendingWrong = false;
      noticed = true;
    }
  }
  // One sort covers every piece changed in this pass.
  if (noticed && room) room->SortItems(false);

  if (IsEndDelayRunning()) {
    // During the end delay, a press that is held now or queued skips the delay, and pieces are not
    // handled.
    bool pressed = mouse.buttons[0].down;
    for (const input::ButtonEvent& event : events) pressed = pressed || event.down;
    if (pressed) SkipEndDelay(false);
    HOMMinigameBase::Update(dt);
    return;
  }

  // Each press and release in the order it came, where it came; then the button as it is now.
  for (const input::ButtonEvent& event : events) TrackPointer(event.position, event.down);
  TrackPointer(mouse.position, mouse.buttons[0].down);

  HOMMinigameBase::Update(dt);
}

void HOMMinigameJigsaw::TrackPointer(const Vec2& cursor, bool down) {
  // The hover search runs only while the hand is empty; a cursor outside the play bounds hovers
  // nothing.
  if (!held && room) {
    Vec2 topLeft;
    Vec2 bottomRight;
    GetPlayBounds(topLeft, bottomRight);
    JigsawItemRecord* candidate = nullptr;
    if (cursor.x >= topLeft.x && cursor.x <= bottomRight.x && cursor.y >= topLeft.y &&
        cursor.y <= bottomRight.y) {
      HOMItem* under = room->Items.FindAt(cursor, kItemClassRecord, -1);
      if (under) {
        for (const auto& p : pieces) {
          // The match is the first unplaced, pickable piece whose item is the one found under the
          // cursor.
          if (p->item == under && !p->placed && CanPickPiece(p.get())) {
            candidate = p.get();
            break;
          }
        }
      }
    }
    if (candidate != hovered) {
      SetGlow(hovered, false);
      hovered = candidate;
      SetGlow(hovered, true);
    }
    // A pickup happens on a button-down frame over the hovered piece, and the same call then
    // carries the piece in the held branch below.
    if (down && hovered && hovered->item) {
      held = hovered;
      HOMItem* item = held->item;
      grabCursor = cursor;
      // By default the grab keeps the piece where it sat relative to the cursor. Mouse item align
      // modes 2 and 3 replace this with fractions of the size. Example: size (0.2, 0.1) with
      // factor 0.25 gives (0.05, 0.025) in mode 2 and (0.15, 0.025) in mode 3.
      grabOffset = cursor - item->GetPosition(true);
      if (HOMMouseItem* mouseItem = HOMMouseItem::Existing()) {
        const Vec2 size = item->GetSize();
        const float f = mouseItem->AlignFactor;
        if (mouseItem->AlignMode == 2) {
          grabOffset = size * f;
        } else if (mouseItem->AlignMode == 3) {
          grabOffset = Vec2((1.0f - f) * size.x, f * size.y);
        }
      }
      dragStart = item->GetPosition(true);
      moved = false;
      // The held piece is lifted in front of every piece. Under SortOnTop it goes to frontOrder -
      // 2, because unplaced pieces already share frontOrder - 1.
      item->SetLayer(sortOnTop ? frontOrder - 2 : frontOrder - 1);
      hovered = nullptr;
      room->SortItems(false);
      SetupItems();
      OnItemClick(item);
    }
  }

  if (held && held->item) {
    HOMItem* item = held->item;
    const Vec2 d = grabCursor - cursor;
    const float pixel = ScreenMetrics.invWidth;
    // A drag is counted once the cursor is more than two pixels from the grab point, compared
    // squared and using the width's pixel size for both axes.
    if (d.x * d.x + d.y * d.y > 4.0f * pixel * pixel) moved = true;
    // While the item is busy under code 1 it is not moved. Instead the grab point is rebased, so
    // the piece does not jump when it becomes free again.
    if (!IsItemBusy(item, 1)) {
      item->SetPosition(cursor - grabOffset, true);
      KeepItemInBounds(item);
    } else {
      grabCursor = cursor;
      grabOffset = cursor - item->GetPosition(true);
    }
    if (!down) {
      JigsawItemRecord* piece = held;
      // A release without a drag turns the piece one step down around the cursor before the drop
      // test.
      if (!moved) RotatePiece(piece, &cursor, -1);
      DropPiece(piece);
    } else if (moved) {
      KeepItemInBounds(item);
    }
  }
}

void HOMMinigameJigsaw::DropPiece(JigsawItemRecord* record) {
  if (!record || !record->item) return;
  // A different piece still in the hand is dropped first, so only one piece is ever held.
  if (held && held != record) DropPiece(held);
  held = record;
  if (IsPieceCorrect(record)) {
    record->placed = true;
    record->item->SetActive(false);
    // The move to exact home and the layer change are left to Update, which waits until the item
    // is no longer busy.
    record->pendingCorrect = true;
  } else {
    record->pendingWrong = true;
  }
  SetGlow(held, false);
  if (hovered != held) SetGlow(hovered, false);
  held = nullptr;
  hovered = nullptr;
  moved = false;
  // Refreshing the list also unlocks the buttons, because the hand is now empty.
  SetupItems();
}

void HOMMinigameJigsaw::RotatePiece(JigsawItemRecord* record, const Vec2* pivot,
                                    int32_t direction) {
  if (!record || !record->item || IsEndDelayRunning() || rotateAngles < 2) return;
  HOMItem* item = record->item;
  const int32_t n = rotateAngles;
  const int32_t old = record->rotation;
  // Example with 4 angles: from step 0, direction -1 gives 3 and direction 1 gives 1.
  record->rotation = direction >= 1 ? (old + 1) % n : (old + n - 1) % n;
  const bool taken =
      itemAnim && itemAnim->RotateItem(item, StepAngle(old), StepAngle(record->rotation),
                                       pivot ? pivot->x : 0.0f, pivot ? pivot->y : 0.0f,
                                       record->placed, 0);
  // If the item animation did not take the turn, the piece is turned by hand. Its centre is
  // rotated about the pivot by minus direction times one step in radians, and the position is set
  // back by half the size. With 4 angles and direction -1, that is a quarter turn of +π/2.
  if (pivot && !taken) {
    const Vec2 half = item->GetCenter(true) - item->GetPosition(true);
    Vec2 v = item->GetCenter(true) - *pivot;
    v = ui::UITextBlock::RotateScreenVector(
        v, -static_cast<float>(direction) * kJigsawTwoPi / static_cast<float>(n));
    item->SetPosition(*pivot + v - half, true);
  }
  ApplyPieceLook(record);
}

// A hint first turns the piece back to step 0, animated from its old angle. It then deactivates
// the piece and queues a move to home; OnTaskDone later drops it through hinted.
void HOMMinigameJigsaw::SendPieceHome(JigsawItemRecord* record) {
  if (!record || !record->item) return;
  HOMItem* item = record->item;
  if (RotationInUse() && record->rotation != 0) {
    const float oldAngle = StepAngle(record->rotation);
    record->rotation = 0;
    ApplyPieceLook(record);
    if (itemAnim) {
      const Vec2 c = item->GetCenter(true);
      itemAnim->RotateItem(item, oldAngle, 0.0f, c.x, c.y, true, 0);
    }
  }
  item->SetActive(false);
  auto* move = new MoveRecord();
  move->item = item;
  move->start = item->GetPosition(true);
  move->target = record->home;
  std::vector<MoveRecord*> moves{move};
  QueueTask(HOMMinigameMoveTask::Create(this, moves));
}

void HOMMinigameJigsaw::OnTaskDone() {
  // When a hinted piece is waiting, it is dropped where the move left it, so the snap test decides
  // whether it becomes placed.
  if (!hinted) return;
  JigsawItemRecord* record = hinted;
  hinted = nullptr;
  DropPiece(record);
}

void HOMMinigameJigsaw::OnItemCorrect(HOMItem* item, bool playSound) {
  HOMMinigameBase::OnItemCorrect(item, playSound);
  if (enableFX && item) PlayItemEffect("_oncorrect", item, item->GetPosition(true));
}

int32_t HOMMinigameJigsaw::Hint(int32_t /*value*/) {
  // No hint is given during the end delay or while a piece is held.
  if (IsEndDelayRunning() || held) return kHintNone;
  std::vector<JigsawItemRecord*> candidates;
  for (const auto& p : pieces) {
    // A decoy has no home to be sent to.
    if (p->item && !p->decoy && CanDragPiece(p.get())) candidates.push_back(p.get());
  }
  if (candidates.empty()) return kHintNone;
  // The hinted piece is chosen at random from the draggable, non-decoy pieces.
  hinted = candidates[static_cast<size_t>(PuzzleRand()) % candidates.size()];
  HOMItem* item = hinted->item;
  SendPieceHome(hinted);
  if (room) room->ShowHintFXList(std::vector<HOMItem*>{item});
  return kHintGiven;
}

// During the end delay, the delay is skipped. Otherwise every unplaced non-decoy piece is turned
// to step 0 and sent home. The move is animated through one shared move task when AnimateAutoSolve
// and CanPickPiece allow, with pendingCorrect set so Update settles the piece; otherwise it jumps
// at once.
void HOMMinigameJigsaw::AutoSolve() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  std::vector<MoveRecord*> moves;
  for (const auto& p : pieces) {
    HOMItem* item = p->item;
    if (!item || p->decoy || p->placed) continue;
    if (RotationInUse() && p->rotation != 0) {
      const float oldAngle = StepAngle(p->rotation);
      p->rotation = 0;
      ApplyPieceLook(p.get());
      if (itemAnim) {
        const Vec2 c = item->GetCenter(true);
        itemAnim->RotateItem(item, oldAngle, 0.0f, c.x, c.y, true, 0);
      }
    }
    if (AnimateAutoSolve() && CanPickPiece(p.get())) {
      auto* move = new MoveRecord();
      move->item = item;
      move->start = item->GetPosition(true);
      move->target = p->home;
      moves.push_back(move);
      item->SetActive(false);
      p->pendingCorrect = true;
      p->placed = true;
    } else {
      item->SetPosition(p->home, true);
      item->SetLayer(sortOnTop ? p->ownOrder : backOrder);
      item->SetActive(false);
      p->pendingCorrect = false;
      p->placed = true;
    }
  }
  if (!moves.empty()) QueueTask(HOMMinigameMoveTask::Create(this, moves));
  SetGlow(held, false);
  SetGlow(hovered, false);
  held = nullptr;
  hovered = nullptr;
  if (room) room->SortItems(false);
}

bool HOMMinigameJigsaw::IsWon() {
  // Once the end delay has started, the result comes from IsEndDelayDone.
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (held) return false;
  // OnSolved is called when every non-decoy piece is placed. The win sequence begins only when
  // solved is set, the base is not busy, and CanFinish agrees. This method itself always answers
  // false.
  if (!solved) {
    for (const auto& p : pieces) {
      if (p->item && !p->decoy && !p->placed) return false;
    }
    OnSolved();
  }
  if (solved && !IsBusy() && CanFinish()) {
    StartWinSequence(false);
    if (itemAnim) {
      ApplyItemAnimToItems(
          pieces, itemAnim, false, nullptr, nullptr,
          [](const JigsawItemRecord& r, void*) { return r.placed; }, nullptr);
    }
    if (data && data->ClickContinue && room) {
      room->ShowTooltip(room->GetContinueText(), 4.0f, 0);
    }
  }
  return false;
}

void HOMMinigameJigsaw::SetupItems() {
  if (!ui) return;
  if (StartItemList()) {
    for (const auto& p : pieces) {
      if (!p->item) continue;
      // Each piece is a line wanting one item, and it is marked done when placed.
      MinigameListRecord& line = AddItemListLine(p->item);
      line.done = p->placed;
      line.left = 1;
      line.wanted = 1;
    }
    PublishItemList();
  }
  // Buttons stay locked while a piece is in the hand.
  ui->SetButtonsLocked(held != nullptr);
}

void HOMMinigameJigsaw::RequestClose() {
  // During the end delay a close request only skips the delay. A blocking tutorial ignores the
  // request, and otherwise it is only flagged here.
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  if (TutorialBlocksNavigation()) return;
  closeRequested = true;
}

}  // namespace hom
