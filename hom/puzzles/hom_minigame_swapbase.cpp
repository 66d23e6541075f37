/*
 * Runs the swap puzzles. Each SwapPiece's index in Pieces is its home slot, and Slot is where it
 * stands now, so in the base rules a piece is correct when Slot equals its index and, with
 * rotation on, its Step is 0. LoadData reads the options and builds the pieces, Begin scrambles a
 * fresh game, and a pick by click or drag sets Held. A second pick calls SwapPieces, and
 * FinishExchange marks PendingCorrect so that NoticeCorrect reports the piece in Update once its
 * item is idle. Hints and AutoSolve reuse the same exchanges. Held, Hover and LastReleased point
 * into Pieces, and End clears them before deleting the pieces.
 */
#include "hom/puzzles/hom_minigame_swapbase.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/puzzles/hom_item_manipulator.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_view.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// Passed to HOMMinigameAutoClick for the clicks a hint queues.
constexpr float kSwapAutoClickDelay = 0.001f;

// Rotation goes through a separate handle item only when the options ask for it. Without an
// options object there is no handle.
bool SwapUsesRotateHandle() {
  HOMSysOpt* options = HOMSysOpt::Instance();
  return options && options->UseItemManipulator();
}

// Without an options object, a click on the held piece rotates it.
bool SwapClickRotates() {
  HOMSysOpt* options = HOMSysOpt::Instance();
  return !options || options->UseLeftButton();
}

// Any nonzero busy counter blocks picks.
bool SwapCursorBusy() {
  const HOMCursorManager& cursors = HOMCursorManager::Instance();
  for (int32_t i = 0; i < HOMCursorManager::kBusyCounters; ++i) {
    if (cursors.GetBusy(i) > 0) return true;
  }
  return false;
}

void SwapTintItem(HOMItem* item, bool dimmed) {
  if (HOMSysOpt* options = HOMSysOpt::Instance()) {
    options->TintItem(item, dimmed);
  } else {
    VLOG(MSG_ERROR, "No options object to tint item '" << item->GetName() << "'");
  }
}

// Absent parameters read -1, so only a positive value turns a flag on, and 0 means off.
bool SwapFlag(float value) { return value > 0.0f; }

}  // namespace

HOMMinigameSwapBase::HOMMinigameSwapBase(HOMRoom* minigameRoom) : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilySwap;
}

HOMMinigameSwapBase::~HOMMinigameSwapBase() { DeletePieces(); }

void HOMMinigameSwapBase::DeletePieces() {
  for (SwapPiece* piece : Pieces) delete piece;
  Pieces.clear();
}

namespace {

// The swap family draws from a generator of its own, so what other code draws in between
// does not change a scramble that follows a given seed.
struct SwapRandomSource {
  uint32_t state = 0;
  bool seeded = false;
};

// A function-local static, so one state is shared by every swap minigame.
SwapRandomSource& SwapRandom() {
  static SwapRandomSource source;
  return source;
}

}  // namespace

void SeedSwapRandom(uint32_t seed) {
  SwapRandom().state = seed;
  SwapRandom().seeded = true;
}

uint32_t SwapRandomState() { return SwapRandom().state; }

bool SwapRandomSeeded() { return SwapRandom().seeded; }

// Resetting to the default unseeded state makes the next Random15 seed from the clock.
void ForgetSwapRandomSeed() { SwapRandom() = SwapRandomSource(); }

// Returns 0 to 32767. The unsigned arithmetic wraps modulo 2^32. From state 0, the next state is
// 12345 and the result is (12345 >> 16) & 0x7FFF = 0.
int32_t HOMMinigameSwapBase::Random15() {
  SwapRandomSource& source = SwapRandom();
  if (!source.seeded) SeedSwapRandom(static_cast<uint32_t>(std::time(nullptr)));
  // The runtime's linear congruential form with 15-bit results.
  source.state = source.state * 1103515245u + 12345u;
  return static_cast<int32_t>((source.state >> 16) & 0x7FFFu);
}

// A null tag gets a static empty string, so the returned reference never dangles.
const std::string& HOMMinigameSwapBase::TagData(const ItemListEntry* tag) {
  static const std::string empty;
  return tag ? tag->CustomData : empty;
}

// A VariationC below 2 yields just the item name. Otherwise it yields one indexed name for each k
// from 1 to VariationC, so 3 yields three names, formatted by the options object when there is
// one.
std::vector<std::string> HOMMinigameSwapBase::EntryNames(const ItemListEntry& entry) {
  std::vector<std::string> names;
  if (entry.VariationC < 2) {
    names.push_back(entry.Item);
    return names;
  }
  HOMSysOpt* options = HOMSysOpt::Instance();
  for (int32_t k = 1; k <= entry.VariationC; ++k) {
    names.push_back(options ? options->FormatIndexedName(entry.Item, -1, k)
                            : FormatIndexedNameText(entry.Item, -1, k));
  }
  return names;
}

// The index doubles as the home slot. A piece not in Pieces gives -1, which the correctness tests
// treat as false.
int32_t HOMMinigameSwapBase::IndexOf(const SwapPiece* piece) const {
  for (size_t i = 0; i < Pieces.size(); ++i) {
    if (Pieces[i] == piece) return static_cast<int32_t>(i);
  }
  return -1;
}

// With EnableRotate 4 and Step 3, the angle is 3 / 4 × 360 = 270. Games without rotation always
// read 0.
float HOMMinigameSwapBase::PieceAngle(const SwapPiece* piece) const {
  if (!piece || EnableRotate < 1) return 0.0f;
  return static_cast<float>(piece->Step) / static_cast<float>(EnableRotate) * 360.0f;
}

SwapPiece* HOMMinigameSwapBase::FindPiece(const HOMItem* item) const {
  if (!item) return nullptr;
  for (SwapPiece* piece : Pieces) {
    if (piece->Item == item) return piece;
  }
  return nullptr;
}

// Converts the mouse position to scene space by dividing by the zoom and adding the scroll. With
// zoom 2 and scroll (0.1, 0), the point (0.4, 0.2) becomes (0.3, 0.1). Without a scene, or with a
// zoom of zero or less, the raw position is kept.
Vec2 HOMMinigameSwapBase::CursorPosition() const {
  Vec2 point = input::MouseDevice::Instance().GetCursorPos();
  Vec2 scroll;
  float zoom = 1.0f;
  HOMSceneView* view = HOMSceneView::Get();
  const bool hasScene = view && view->HasScene();
  if (hasScene) view->GetView(&scroll, &zoom);
  if (hasScene && zoom > 0.0f) {
    point = point * (1.0f / zoom) + scroll;
  }
  return point;
}

bool HOMMinigameSwapBase::PrimaryDown() const {
  return primaryButton.Held();
}

bool HOMMinigameSwapBase::ClicksBlocked() const {
  return solved || invalid || SwapCursorBusy();
}

// With LockCorrect on, correct pieces can no longer be hovered, picked or used as swap targets. It
// uses the virtual IsPieceCorrect, so a kind's own notion of correct applies.
bool HOMMinigameSwapBase::IsLocked(SwapPiece* piece) {
  return LockCorrect && IsPieceCorrect(piece, -1);
}

void HOMMinigameSwapBase::GlowOff(SwapPiece* piece) {
  if (piece && piece->Item) piece->Item->SetGlow(false, false, false, std::string());
}

// ---- loading -------------------------------------------------------------------------------

void HOMMinigameSwapBase::LoadData(const MinigameInfo* record) {
  data = record;
  if (record) LoadParams();
  FindItemList(record);
  // EnableRotate is the number of steps in a full turn. A value of 1 means quarter turns (4), and
  // an absent -1 becomes 0. Rotation takes effect only from 2 upward.
  EnableRotate = static_cast<int32_t>(GetParam("EnableRotate", -1.0f));
  if (EnableRotate == 1) EnableRotate = 4;
  // An absent option reads -1: no rotation, no alignment.
  if (EnableRotate < 0) EnableRotate = 0;
  DarkenIncorrect = SwapFlag(GetParam("DarkenIncorrect", -1.0f));
  LockCorrect = SwapFlag(GetParam("LockCorrect", -1.0f));
  // Negative values clamp to 0. Only 1 changes where SwapPieces places items.
  Alignment = std::max(0, static_cast<int32_t>(GetParam("Alignment", -1.0f)));
  UseLayoutRotate = SwapFlag(GetParam("UseLayoutRotate", -1.0f));
  DisableToggle = SwapFlag(GetParam("DisableToggle", -1.0f));
  EnableFX = SwapFlag(GetParam("EnableFX", -1.0f));
  SameGroupSwap = SwapFlag(GetParam("SameGroupSwap", -1.0f));
  DragItems = SwapFlag(GetParam("DragItems", -1.0f));
  // The rotate handle is made once, only for rotating games in a room. It starts hidden until
  // UpdateHandle shows it on a held piece.
  if (EnableRotate > 1 && SwapUsesRotateHandle() && room && !Manipulator) {
    Manipulator = new HOMItemManipulator(room);
    Manipulator->Init(kRotatorName, std::string(), 0, 0, 0, 0, 0, std::string());
    Manipulator->SetRemoved(true);
    room->Items.AddToItemList(Manipulator);
  }
  // The layout is read only when pieces take their slot angles from layout waypoints.
  if (record && UseLayoutRotate && !record->Layout.empty()) LoadLayout(record->Layout);
  if (record && !record->ItemAnim.empty()) {
    SetItemAnim(record->ItemAnim);
    if (itemAnim) itemAnim->SetMatchEffect(EnableFX);
  }
  StartEndDelay(false);
  // A restored save keeps its pieces, and with freshStart cleared, Begin does not scramble them.
  if (RestoreSave(record)) {
    freshStart = false;
    return;
  }
  if (itemList) BuildPieces();
}

// The piece's home slot is its insertion index, and it starts in that slot. A name missing from
// the room is logged and adds no piece. With layout rotation, the first waypoint whose position
// lies on the item gives the piece its slot angle.
void HOMMinigameSwapBase::AddPiece(const std::string& name, const ItemListEntry* tag) {
  HOMItem* item = room ? room->FindItem(name) : nullptr;
  if (!item) {
    VLOG(MSG_BADDATA, "Warning: Item " << name << " does not exist in room!");
    return;
  }
  SwapPiece* piece = CreatePiece();
  item->SetActive(true);
  item->SetPosition(item->GetStartPosition(), true);
  piece->Item = item;
  piece->SlotTag = tag;
  piece->Step = 0;
  piece->Waypoint = nullptr;
  piece->SlotAngle = 0.0f;
  piece->Slot = static_cast<int32_t>(Pieces.size());
  piece->PendingCorrect = false;
  if (UseLayoutRotate && layout) {
    for (HOMWaypoint* waypoint : layout->Waypoints()) {
      if (waypoint && item->HitTest(waypoint->Pos)) {
        piece->Waypoint = waypoint;
        piece->SlotAngle = waypoint->Rot;
        break;
      }
    }
  }
  Pieces.push_back(piece);
}

// ---- life cycle ----------------------------------------------------------------------------

void HOMMinigameSwapBase::Begin() {
  StartEndDelay(false);
  // Only a fresh game is scrambled. A restored one keeps its saved arrangement.
  if (freshStart) Shuffle();
  HOMMinigameBase::Begin();
}

void HOMMinigameSwapBase::End() {
  GlowOff(Held);
  GlowOff(Hover);
  Held = nullptr;
  Hover = nullptr;
  // The pieces go: nothing may keep pointing at one of them.
  LastReleased = nullptr;
  DeletePieces();
  if (Manipulator) {
    if (room) room->Items.Remove(Manipulator, true);
    Manipulator = nullptr;
  }
  HOMMinigameBase::End();
}

// Instant makes SwapPieces place items directly, without animation. Each piece still in its home
// slot i swaps with a random allowed partner standing elsewhere. With the base SwapPieces, the
// partner lands in slot i, which is not its home, so a piece stays home only when it has no
// candidate.
void HOMMinigameSwapBase::Shuffle() {
  if (Pieces.empty()) return;
  Instant = true;
  const int32_t count = static_cast<int32_t>(Pieces.size());
  for (int32_t i = 0; i < count; ++i) {
    SwapPiece* piece = Pieces[i];
    if (!piece->Item || piece->Slot != i) continue;
    std::vector<SwapPiece*> candidates;
    for (SwapPiece* other : Pieces) {
      if (other->Item && other->Slot != i && CanSwap(piece, other)) candidates.push_back(other);
    }
    if (candidates.empty()) continue;
    // A single candidate takes no draw, so the random sequence after a given seed depends on how
    // many choices occurred.
    SwapPiece* chosen = candidates.size() == 1
                            ? candidates.front()
                            : candidates[Random15() % static_cast<int32_t>(candidates.size())];
    SwapPieces(piece, chosen);
  }
  FinishShuffle();
}

// Each piece gets a random rotation step from 0 to EnableRotate - 1, where 0 is upright. Visuals
// are refreshed only after Instant is cleared.
void HOMMinigameSwapBase::FinishShuffle() {
  Instant = false;
  for (SwapPiece* piece : Pieces) {
    if (!piece->Item) continue;
    if (EnableRotate > 1) piece->Step = Random15() % EnableRotate;
    UpdatePieceVisual(piece);
    if (itemAnim) itemAnim->ExtraHook2(piece->Item, IsPieceCorrect(piece, -1) ? 1 : 0, 0);
  }
}

// Exchanging Slot and SlotTag is the logical swap. Kinds whose MovesItems is false, such as sprite
// swap, stop there and leave the items in place.
void HOMMinigameSwapBase::SwapPieces(SwapPiece* a, SwapPiece* b) {
  if (!a || !b) return;
  std::swap(a->Slot, b->Slot);
  std::swap(a->SlotTag, b->SlotTag);
  if (!MovesItems()) return;
  if (!a->Item || !b->Item) return;
  const int32_t depthA = a->Item->GetLayer();
  a->Item->SetLayer(b->Item->GetLayer());
  b->Item->SetLayer(depthA);
  Vec2 offset(0.0f, 0.0f);
  // Alignment 1 shifts the two targets by the difference in height. For heights 0.3 and 0.2, a
  // lands 0.1 lower in y than b's position and b 0.1 higher than a's.
  if (Alignment == 1) offset = Vec2(0.0f, a->Item->GetSize().y - b->Item->GetSize().y);
  std::swap(a->SlotAngle, b->SlotAngle);
  Vec2 targetA = b->Item->GetPosition(true) - offset;
  Vec2 targetB = a->Item->GetPosition(true) + offset;
  // A dragged item sits at the cursor rather than in its slot, so its partner goes to the drag's
  // starting point instead.
  const bool dragging = DragItems && DragMoved;
  if (dragging) {
    if (a == Held) {
      targetB = DragOrigin + offset;
    } else {
      targetA = DragOrigin - offset;
    }
  }
  bool placed = false;
  if (!Instant && itemAnim) {
    if (dragging) {
      placed = itemAnim->MoveItem(a->Item, targetA.x, targetA.y, nullptr, nullptr) &&
               itemAnim->MoveItem(b->Item, targetB.x, targetB.y, nullptr, nullptr);
    } else {
      placed = itemAnim->SwapItems(a->Item, b->Item, IsPieceCorrect(a, -1),
                                   IsPieceCorrect(b, -1), &targetA, &targetB, 0, 0);
    }
  }
  // Direct placement is the fallback when the swap is instant, has no animation, or the animation
  // declines.
  if (!placed) {
    a->Item->SetPosition(targetA, true);
    b->Item->SetPosition(targetB, true);
  }
  if (room) room->SortItems(false);
}

// Adds to the step angle the difference between the piece's own waypoint angle and the angle of
// the slot it now stands in, since SlotAngle travels with the swap. For example, waypoint 30 in a
// slot at 90 adds -60.
void HOMMinigameSwapBase::UpdatePieceVisual(SwapPiece* piece) {
  if (!piece || !piece->Item) return;
  if (EnableRotate > 1 || UseLayoutRotate) {
    float angle = EnableRotate > 1 ? PieceAngle(piece) : 0.0f;
    if (UseLayoutRotate && piece->Waypoint) angle += piece->Waypoint->Rot - piece->SlotAngle;
    piece->Item->SetRotation(angle);
    HOMItemStateStore::Current().Record(*piece->Item);
  }
  if (DarkenIncorrect) SwapTintItem(piece->Item, !IsPieceCorrect(piece, -1));
}

// Turns one step forward and wraps around. From step 3 of 4, the animation runs from 270 to 360
// rather than back to 0, so it keeps turning the same way. A turn that makes the piece correct
// queues its notice and drops it from selection.
void HOMMinigameSwapBase::RotatePiece(SwapPiece* piece) {
  if (!piece || !piece->Item || EnableRotate < 2) return;
  if (IsLocked(piece)) return;
  const float from = PieceAngle(piece);
  piece->Step = (piece->Step + 1) % EnableRotate;
  UpdatePieceVisual(piece);
  const bool correct = IsPieceCorrect(piece, -1);
  if (itemAnim) {
    const Vec2 centre = piece->Item->GetCenter(true);
    float to = PieceAngle(piece);
    if (to < from) to += 360.0f;
    itemAnim->RotateItem(piece->Item, from, to, centre.x, centre.y, correct, 0);
  }
  if (correct) {
    piece->PendingCorrect = true;
    if (piece == Held || piece == Hover) {
      GlowOff(Held);
      GlowOff(Hover);
      Held = nullptr;
      Hover = nullptr;
    }
  }
}

// Tests the given step rather than the piece's own, so a caller can ask where a piece belongs as
// if it were upright. A slot below 0 means the piece's home.
bool HOMMinigameSwapBase::IsPieceAt(SwapPiece* piece, int32_t slot, int32_t step) {
  const int32_t index = IndexOf(piece);
  if (index < 0) return false;
  if (slot < 0) slot = index;
  return piece->Slot == slot && (EnableRotate < 2 || step == 0);
}

bool HOMMinigameSwapBase::IsPieceCorrect(SwapPiece* piece, int32_t slot) {
  const int32_t index = IndexOf(piece);
  if (index < 0) return false;
  if (slot < 0) slot = index;
  return piece->Slot == slot && (EnableRotate < 2 || piece->Step == 0);
}

bool HOMMinigameSwapBase::CanPick(SwapPiece* piece) {
  return piece && !IsItemBusy(piece->Item, 0);
}

// ---- the frame -----------------------------------------------------------------------------

void HOMMinigameSwapBase::NoticeCorrect() {
  for (SwapPiece* piece : Pieces) {
    if (!piece->Item || !piece->PendingCorrect || IsItemBusy(piece->Item, 3)) continue;
    piece->PendingCorrect = false;
    UpdatePieceVisual(piece);
    // A hint marks a turned piece before its clicks turn it home: no notice (and no lock)
    // for a piece that is not correct yet; the last turn marks it again.
    if (!IsPieceCorrect(piece, -1)) continue;
    OnItemCorrect(piece->Item, true);
  }
}

// The first piece in Pieces order under the cursor wins. A piece just released does not glow until
// the cursor has left it, which is when LastReleased is cleared.
void HOMMinigameSwapBase::UpdateHover() {
  const Vec2 cursor = CursorPosition();
  SwapPiece* candidate = nullptr;
  for (SwapPiece* piece : Pieces) {
    if (!piece->Item || piece == Held || IsLocked(piece) || !CanPick(piece)) continue;
    if (piece->Item->HitTest(cursor)) {
      candidate = piece;
      break;
    }
  }
  if (candidate != Hover) {
    GlowOff(Hover);
    if (candidate && candidate != LastReleased && candidate->Item) {
      candidate->Item->SetGlow(true, false, false, std::string());
    }
    Hover = candidate;
  }
  if (LastReleased && LastReleased != Hover) LastReleased = nullptr;
}

// A press on the hovered piece starts a drag. The piece's layer is saved for DropPiece and set to
// 0 while held. The drag counts as moved once the cursor travels more than 2 / width from the
// press: with a width of 1000 that is 0.002, compared in squares.
void HOMMinigameSwapBase::UpdateDrag() {
  const Vec2 cursor = CursorPosition();
  const bool down = PrimaryDown();
  if (!Held) {
    if (down && Hover && Hover->Item && CanPick(Hover)) {
      Held = Hover;
      HOMItem* item = Held->Item;
      DragStart = cursor;
      DragOffset = cursor - item->GetPosition(true);
      DragMoved = false;
      DragOrigin = item->GetPosition(true);
      SavedDepth = item->GetLayer();
      item->SetLayer(0);
      Hover = nullptr;
      if (room) room->SortItems(false);
      SetupItems();
      OnItemClick(item);
    }
    return;
  }
  if (!Held->Item) return;
  HOMItem* item = Held->Item;
  const float width = static_cast<float>(ScreenMetrics.width > 0 ? ScreenMetrics.width : 1);
  const Vec2 moved = cursor - DragStart;
  if (moved.x * moved.x + moved.y * moved.y > 4.0f / (width * width)) DragMoved = true;
  // While the item is busy, it stays put and the grab offset is taken again, so it does not jump
  // when the item frees up.
  if (!IsItemBusy(item, 1)) {
    item->SetPosition(cursor - DragOffset, true);
    KeepItemInBounds(item);
  } else {
    DragStart = cursor;
    DragOffset = cursor - item->GetPosition(true);
  }
  if (!down) {
    SwapPiece* held = Held;
    // A press and release without movement acts as a click and rotates the piece when rotation
    // works by click.
    if (!DragMoved && EnableRotate > 1 && !Manipulator && SwapClickRotates()) RotatePiece(held);
    DropPiece(held);
    Hover = nullptr;
    Held = nullptr;
  } else if (DragMoved) {
    KeepItemInBounds(item);
  }
}

// Restores the saved layer, then swaps with an allowed piece under the cursor. With no piece under
// the cursor, the dropped piece goes back to where the drag began.
void HOMMinigameSwapBase::DropPiece(SwapPiece* piece) {
  if (!piece || !piece->Item) return;
  piece->Item->SetLayer(SavedDepth);
  const Vec2 cursor = CursorPosition();
  SwapPiece* target = nullptr;
  for (SwapPiece* other : Pieces) {
    if (other == piece || !other->Item || IsLocked(other) || !CanPick(other)) continue;
    if (other->Item->HitTest(cursor)) {
      target = other;
      break;
    }
  }
  if (target) {
    if (CanSwap(piece, target)) {
      GlowOff(target);
      GlowOff(Hover);
      SwapPieces(piece, target);
      FinishExchange(target, piece);
    }
  } else {
    const bool moved = itemAnim && itemAnim->MoveItem(piece->Item, DragOrigin.x, DragOrigin.y,
                                                      nullptr, nullptr);
    if (!moved) piece->Item->SetPosition(DragOrigin, true);
  }
  if (room) room->SortItems(false);
  DragMoved = false;
}

// The handle is shown only while a piece is held. It is attached again when the held piece
// changes, and Update(0) places it at once.
void HOMMinigameSwapBase::UpdateHandle() {
  if (!Manipulator) return;
  if (!Held || !Held->Item) {
    Manipulator->SetRemoved(true);
    Manipulator->OnVisibilityChanged();
    return;
  }
  Manipulator->SetRemoved(false);
  Manipulator->OnVisibilityChanged();
  if (Manipulator->GetTarget() != Held->Item) {
    Manipulator->Attach(Held->Item, &HOMMinigameSwapBase::OnHandleEvent,
                        reinterpret_cast<uintptr_t>(this));
    Manipulator->Update(0.0f);
  }
}

// A static callback: user carries the minigame pointer. Only click events rotate, and only when
// the handle sits on the piece in question.
void HOMMinigameSwapBase::OnHandleEvent(HOMItemManipulator* handle, int32_t event,
                                        uintptr_t user) {
  auto* self = reinterpret_cast<HOMMinigameSwapBase*>(user);
  if (!self || !handle || event != HOMItemManipulator::kEventClick) return;
  SwapPiece* piece = self->Held ? self->Held : self->Hover;
  if (piece && piece->Item && handle->GetTarget() == piece->Item) self->RotatePiece(piece);
}

// Input is ignored during the end delay and the automatic solution. The handle is updated last, so
// it follows the Held value this frame left.
void HOMMinigameSwapBase::Update(float dt) {
  HOMMinigameBase::Update(dt);
  if (Solving) SolveStep();
  NoticeCorrect();
  if (!IsEndDelayRunning() && !Solving) {
    UpdateHover();
    if (DragItems) UpdateDrag();
  }
  UpdateHandle();
}

bool HOMMinigameSwapBase::IsBusy() {
  return Solving || HOMMinigameBase::IsBusy();
}

// ---- the win -------------------------------------------------------------------------------

bool HOMMinigameSwapBase::IsWon() {
  // Without minigame data, the game counts as won. Every piece with an item must be correct, and
  // OnSolved may still leave solved false. After that, this returns false until the game is no
  // longer busy.
  if (!data) return true;
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (!solved) {
    for (SwapPiece* piece : Pieces) {
      if (piece->Item && !IsPieceCorrect(piece, -1)) return false;
    }
    OnSolved();
    if (!solved) return false;
  }
  if (IsBusy()) return false;
  StartWinSequence(false);
  GlowOff(Held);
  GlowOff(Hover);
  Held = nullptr;
  Hover = nullptr;
  if (itemAnim) {
    for (SwapPiece* piece : Pieces) {
      if (piece->Item && piece->Item->IsShown()) itemAnim->ReleaseItem(piece->Item, 0);
    }
  }
  OnWinVisuals();
  if (data->ClickContinue && room) room->ShowTooltip(room->GetContinueText(), 4.0f, 0);
  return false;
}

// Locking correct pieces and deactivating every item stops further picks during the win.
void HOMMinigameSwapBase::StartWinSequence(bool onlyWhenNamed) {
  LockCorrect = true;
  for (SwapPiece* piece : Pieces) {
    if (piece->Item) piece->Item->SetActive(false);
  }
  HOMMinigameBase::StartWinSequence(onlyWhenNamed);
}

void HOMMinigameSwapBase::OnItemCorrect(HOMItem* item, bool playSound) {
  HOMMinigameBase::OnItemCorrect(item, playSound);
  if (!item) return;
  if (EnableFX) PlayItemEffect("_oncorrect", item, item->GetCenter(true));
  if (LockCorrect) item->SetActive(false);
}

// One list line per piece whose item has a record, marked done when the piece is correct.
void HOMMinigameSwapBase::SetupItems() {
  if (!StartItemList()) return;
  for (SwapPiece* piece : Pieces) {
    if (!piece->Item || !piece->Item->GetRecord()) continue;
    MinigameListRecord& line = AddItemListLine(piece->Item);
    line.key = piece->Item->GetName();
    line.text = piece->Item->GetDescription();
    line.done = IsPieceCorrect(piece, -1);
  }
  PublishItemList();
}

// ---- clicks --------------------------------------------------------------------------------

void HOMMinigameSwapBase::DeselectHeld() {
  GlowOff(Held);
  LastReleased = Held;
  GlowOff(Hover);
  Held = nullptr;
  Hover = nullptr;
  SetupItems();
}

void HOMMinigameSwapBase::FinishExchange(SwapPiece* first, SwapPiece* second) {
  UpdatePieceVisual(first);
  UpdatePieceVisual(second);
  if (IsPieceCorrect(first, -1)) first->PendingCorrect = true;
  if (IsPieceCorrect(second, -1)) second->PendingCorrect = true;
  if (first->Item) PlayItemEffect("_onswapstart", first->Item, first->Item->GetCenter(true));
  if (second->Item) PlayItemEffect("_onswapstart", second->Item, second->Item->GetCenter(true));
}

// In drag mode, picks come from UpdateDrag and clicks are refused here. A click on the held piece
// rotates it, or deselects it unless toggling is disabled. A second piece swaps when allowed, or
// else takes over the selection.
int32_t HOMMinigameSwapBase::OnClick(const HOMMinigameClick& click) {
  if (ClicksBlocked()) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return kClickSwallowed;
  }
  if (IsItemBusy(click.item, 0)) return kClickSwallowed;
  if (DragItems) return kClickNotTaken;
  if (click.item && click.item == Manipulator) return kClickSwallowed;
  if (Held && click.item && click.item == Held->Item) {
    if (EnableRotate > 1 && !Manipulator && SwapClickRotates()) {
      RotatePiece(Held);
      return kClickTaken;
    }
    if (DisableToggle) return kClickSwallowed;
    DeselectHeld();
    return kClickTaken;
  }
  SwapPiece* piece = FindPiece(click.item);
  if (!piece) return kClickNotTaken;
  if (IsLocked(piece) || !CanPick(piece)) return kClickSwallowed;
  if (!Held) {
    Held = piece;
    piece->Item->SetGlow(true, true, false, std::string());
    if (Hover && Hover != piece) GlowOff(Hover);
  } else if (CanSwap(Held, piece)) {
    SwapPiece* held = Held;
    GlowOff(held);
    GlowOff(piece);
    SwapPieces(held, piece);
    FinishExchange(piece, held);
    Held = nullptr;
  } else {
    GlowOff(Held);
    Held = piece;
    if (Hover && Hover != piece) GlowOff(Hover);
  }
  Hover = nullptr;
  SetupItems();
  return kClickTaken;
}

// When clicks do not rotate and there is no handle, the secondary click turns the piece. Otherwise
// it only deselects the held piece.
int32_t HOMMinigameSwapBase::OnSecondaryClick(const HOMMinigameClick& click) {
  if (IsEndDelayRunning() || ClicksBlocked()) return kClickNotTaken;
  if (IsItemBusy(click.item, 0)) return kClickSwallowed;
  if (DisableToggle && (Manipulator || SwapClickRotates())) return kClickSwallowed;
  SwapPiece* piece = FindPiece(click.item);
  if (!piece || IsLocked(piece)) return kClickNotTaken;
  if (!CanPick(piece)) return kClickNotTaken;
  if (!Manipulator && !SwapClickRotates()) {
    RotatePiece(piece);
    return kClickTaken;
  }
  if (piece == Held) {
    DeselectHeld();
    return kClickTaken;
  }
  return kClickNotTaken;
}

void HOMMinigameSwapBase::OnClickRefused() {
  if (IsEndDelayRunning()) SkipEndDelay(true);
}

void HOMMinigameSwapBase::RequestClose() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  if (TutorialBlocksNavigation()) return;
  // Closing is refused while a tutorial blocks navigation or a drag is under way.
  if (DragItems && DragMoved) return;
  closeRequested = true;
}

// ---- hints and the automatic solution ------------------------------------------------------

int32_t HOMMinigameSwapBase::Hint(int32_t) {
  if (IsEndDelayRunning()) return kHintNone;
  std::vector<SwapPiece*> candidates;
  for (SwapPiece* piece : Pieces) {
    if (piece->Item && !IsPieceCorrect(piece, -1) && !IsItemBusy(piece->Item, 4)) {
      candidates.push_back(piece);
    }
  }
  if (candidates.empty()) return kHintNone;
  GlowOff(Held);
  Held = nullptr;
  SwapPiece* r1 = candidates.size() == 1
                      ? candidates.front()
                      : candidates[Random15() % static_cast<int32_t>(candidates.size())];
  const int32_t home1 = IndexOf(r1);
  if (IsPieceAt(r1, home1, 0)) {
    if (room) room->ShowHintFXList({r1->Item});
    UpdatePieceVisual(r1);
    r1->PendingCorrect = true;
    if (r1->Step > 0 && EnableRotate > 0) {
      // One queued click selects the piece and the rest turn it. With EnableRotate 4 and Step 1,
      // that is (4 - 1) % 4 + 1 = 4 clicks: one to select and three turns.
      const int32_t turns = (EnableRotate - r1->Step) % EnableRotate + 1;
      std::vector<HOMItem*> clicks(static_cast<size_t>(turns), r1->Item);
      QueueTask(HOMMinigameAutoClick::Create(this, clicks, kSwapAutoClickDelay));
    }
    return kHintGiven;
  }
  // A lone misplaced piece has no misplaced partner to exchange with.
  if (candidates.size() == 1) return kHintNone;
  std::vector<SwapPiece*> partners;
  for (SwapPiece* r2 : Pieces) {
    if (!r2->Item || r2 == r1) continue;
    const int32_t home2 = IndexOf(r2);
    if (IsPieceAt(r2, home2, 0)) continue;
    // In the base rules this keeps partners r2 whose home r1 occupies, so the swap sends r2 home.
    if (!IsPieceAt(r1, home2, 0)) continue;
    if (!CanSwap(r2, r1)) continue;
    partners.push_back(r2);
  }
  if (partners.empty()) return kHintNone;
  SwapPiece* r2 = partners.size() == 1
                      ? partners.front()
                      : partners[Random15() % static_cast<int32_t>(partners.size())];
  const int32_t home2 = IndexOf(r2);
  auto turnHome = [this](SwapPiece* piece) {
    const float from = PieceAngle(piece);
    if (itemAnim && piece->Item) {
      const Vec2 centre = piece->Item->GetCenter(true);
      itemAnim->RotateItem(piece->Item, from, 0.0f, centre.x, centre.y, false, 0);
    }
    piece->Step = 0;
    UpdatePieceVisual(piece);
  };
  // A piece about to land in its home is turned upright first, so the exchange finishes it.
  if (r1->Step != 0 && r2->Slot == home1) turnHome(r1);
  if (r2->Step != 0 && r1->Slot == home2) turnHome(r2);
  // Without dragging, the exchange is replayed as two clicks. In drag mode it is done directly.
  if (!DragItems) {
    QueueTask(HOMMinigameAutoClick::Create(this, {r1->Item, r2->Item}, kSwapAutoClickDelay));
  } else {
    GlowOff(r1);
    GlowOff(r2);
    SwapPieces(r1, r2);
    FinishExchange(r1, r2);
    Held = nullptr;
    Hover = nullptr;
  }
  if (room) room->ShowHintFXList({r1->Item, r2->Item});
  return kHintGiven;
}

// Only raises Solving. Update then runs one SolveStep per frame until no incorrect piece remains.
void HOMMinigameSwapBase::AutoSolve() {
  GlowOff(Held);
  GlowOff(Hover);
  Held = nullptr;
  Hover = nullptr;
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  Solving = true;
}

// Solving stays raised while any incorrect piece remains, busy or not. Each misplaced piece swaps
// with the first later incorrect piece whose place it occupies, straightening both first. A busy
// partner stops the search until the next frame. A piece home but turned is set upright.
void HOMMinigameSwapBase::SolveStep() {
  Solving = false;
  const int32_t count = static_cast<int32_t>(Pieces.size());
  for (int32_t i = 0; i < count; ++i) {
    SwapPiece* r1 = Pieces[i];
    if (!r1->Item || IsPieceCorrect(r1, -1)) continue;
    Solving = true;
    if (IsItemBusy(r1->Item, 1)) continue;
    if (r1->Slot != i) {
      for (int32_t j = i + 1; j < count; ++j) {
        SwapPiece* r2 = Pieces[j];
        // The kind's own test of "r1 stands where r2 belongs": with groups, any slot of r2's
        // group, whether or not r2's own home is among them.
        if (!r2->Item || IsPieceCorrect(r2, -1) || !IsPieceAt(r1, j, 0)) continue;
        if (IsItemBusy(r2->Item, 1)) break;
        for (SwapPiece* piece : {r1, r2}) {
          if (piece->Step == 0) continue;
          if (itemAnim) {
            const Vec2 centre = piece->Item->GetCenter(true);
            itemAnim->RotateItem(piece->Item, PieceAngle(piece), 0.0f, centre.x, centre.y, false,
                                 0);
          }
          piece->Step = 0;
        }
        SwapPieces(r1, r2);
        UpdatePieceVisual(r1);
        UpdatePieceVisual(r2);
        if (IsPieceCorrect(r1, -1)) r1->PendingCorrect = true;
        if (IsPieceCorrect(r2, -1)) r2->PendingCorrect = true;
        break;
      }
    } else if (r1->Step != 0) {
      const float from = PieceAngle(r1);
      r1->Step = 0;
      UpdatePieceVisual(r1);
      if (itemAnim) {
        const Vec2 centre = r1->Item->GetCenter(true);
        itemAnim->RotateItem(r1->Item, from, 0.0f, centre.x, centre.y, true, 0);
      }
      r1->PendingCorrect = true;
    }
  }
}

}  // namespace hom
