/*
 * Keeps the named state of one room item and carries out its changes. SetState notes a name, and
 * the next Update applies that record, animating the move to its offset and the turn to its
 * rotation, then running OnChangeTo and recording the item in the store. Once a state has settled,
 * a draggable one polls the shared left button and claims the item under the cursor in a file-wide
 * pointer, so only one item is claimed at a time. The claimed item is moved freely, along a layout
 * path or by turning, and each move feeds a shake detector. Clicks, drag ends, keyword changes and
 * animation ends lead to further states, and GetStateName with Restore carries an unfinished
 * change through the store.
 */
#include "hom/room/hom_item_state.h"

#include <algorithm>
#include <cmath>

#include "app/scrolling.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/spline.h"
#include "core/string_util.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_item_states.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "ui/biped_instance.h"
#include "ui/input_latch.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// The item claimed by a press, shared by every state object. EndDrag, Reset and the destructor
// clear it when it is their item.
HOMItem* g_stateDraggedItem = nullptr;
// The left button as the room's draggable items read it once a frame, shared by them (one
// is dragged at a time): a tap grabs and lets go as a held click does, and the click that
// entered the room is not theirs.
input::ButtonPoll& StateDragButton() {
  // A function-local static, built on first use and then shared by all callers.
  static input::ButtonPoll poll(0);
  return poll;
}
// When null, EndDrag hands the drop to the room's DropItemOnTarget.
StateDropHandler g_stateDropHandler = nullptr;

float StateWrapped(float angle) {
  // WrapAngle works in place, so the copy is wrapped and returned.
  math::WrapAngle(angle);
  return angle;
}

// A parameter set counts as given when it holds any value, so an empty CanDragPath, CanDragRotate
// or CanShake turns that feature off.
bool StateParamsGiven(const num::ParamSet& set) {
  return !set.Values().Empty();
}

// Registered by HookAnimEnd with the state object as the user pointer.
void StateBipedLoopEnd(bones::BipedInstance*, bones::BipedAnimation*, void* user) {
  static_cast<HOMItemState*>(user)->OnAnimEnd();
}

void StateVideoEnd(cutscene::Video*, void* user) {
  static_cast<HOMItemState*>(user)->OnAnimEnd();
}

// Euclidean distance, in the same units as item positions.
float StateDistance(const Vec2& a, const Vec2& b) {
  const Vec2 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// SET_STATE: the action's item notes the state of Var1 for its next update.
class HOMActionSetState : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override {
    // Marked done before the checks, so bad data still finishes the action.
    done_ = true;
    if (!item_) {
      VLOG(MSG_BADDATA, record_->Name << " Set state requires a valid item!!");
      return;
    }
    if (record_->Var1.empty()) {
      VLOG(MSG_BADDATA, record_->Name << " Set state requires at least Var1 set!!");
      return;
    }
    // Not immediate: the item applies the state at its next update.
    item_->SetState(record_->Var1, false);
  }
};

std::unique_ptr<HOMAction> StateActionMake(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<HOMActionSetState>(item, record, room);
}

}  // namespace

float FitStateAngle(float angle, const StateTurnRange& range) {
  // A full range (min 0, max 360) leaves any angle as it is.
  if (!(range.min > 0.0f || range.max < 360.0f)) return angle;
  const float middle = (range.min + range.max) * 0.5f;
  // Angles outside the range go to the nearer limit, split at the angle opposite the middle. With
  // min 30 and max 90, the middle is 60 and the opposite is 240, so 200 goes to 90 and 300 goes to
  // 30.
  if (angle < range.min || angle > range.max) {
    // An inverted range allows the arc outside min..max, so an outside angle is already allowed.
    if (range.invert) return angle;
    const float opposite = StateWrapped(middle + 180.0f);
    return (angle < range.min || angle > opposite) ? range.min : range.max;
  }
  if (!range.invert) return angle;
  // Inside an inverted range the angle is pushed to a limit by the middle. With min 30 and max 90,
  // 70 goes to 90 and 50 goes to 30.
  return angle > middle ? range.max : range.min;
}

float StepStateAngle(float angle, const StateTurnRange& range) {
  if (range.steps <= 1) return angle;
  if (!range.invert) {
    angle = std::clamp(angle, range.min, range.max);
    math::SnapToStep(angle, range.steps, range.min, range.max);
    return angle;
  }
  // The allowed range runs through 0: shift it so that it starts there.
  const float shift = 360.0f - range.max;
  // With min 30 and max 300 inverted, the shift is 60, so the allowed arc 300..30 becomes 0..90.
  // An angle of 10 becomes 70, is snapped within 0..90, and is then shifted back by 60.
  float shifted = StateWrapped(angle + shift);
  math::SnapToStep(shifted, range.steps, 0.0f, shift + range.min);
  return StateWrapped(shifted - shift);
}

bool IsStateTurnRefused(float oldAngle, float angle, int32_t dir) {
  if (dir == 0) return false;
  // The change is taken between wrapped angles. With dir 1, a turn from 100 to 90 gives -10 and is
  // refused. A turn from 350 to 10 gives -340, which is at least 180, so it counts as crossing 0
  // forward and is allowed.
  const float change = StateWrapped(angle) - StateWrapped(oldAngle);
  const bool against = (change < 0.0f && dir > 0) || (change > 0.0f && dir < 0);
  return against && std::fabs(change) < 180.0f;
}

HOMItemState::HOMItemState(HOMItem* item) : item_(item) {
  // Hooks the biped loop end or the video end, so that OnAnimEnd can follow the state's
  // AnimationEnd.
  HookAnimEnd(true);
}

HOMItemState::~HOMItemState() {
  // Stops the drag loop and unhooks the end callback, so that neither outlives this object, and
  // releases the shared claim if it is this item's.
  if (loopPlaying_ && !dragLoop_.empty()) {
    HOMAudioManager::Instance().StopActiveLoop(dragLoop_, item_);
  }
  HookAnimEnd(false);
  if (g_stateDraggedItem == item_) g_stateDraggedItem = nullptr;
}

HOMItem* HOMItemState::GetDraggedItem() {
  return g_stateDraggedItem;
}

void HOMItemState::SetDraggedItem(HOMItem* item) {
  g_stateDraggedItem = item;
}

bool HOMItemState::IsDraggedItem() const {
  return g_stateDraggedItem && g_stateDraggedItem == item_;
}

bool HOMItemState::IsDragInProgress() {
  // False while an item is only claimed: dragging_ turns true only after the cursor leaves the
  // grab point.
  if (!g_stateDraggedItem) return false;
  HOMItemState* state = g_stateDraggedItem->GetState();
  if (!state) {
    PROGRAMMER_ASSERT();
    return false;
  }
  return state->dragging_;
}

void HOMItemState::RecordItem() {
  HOMItemStateStore::Current().Record(*item_);
}

void HOMItemState::ApplyState(const ItemStateInfo* record) {
  if (!record) {
    PROGRAMMER_ASSERT();
    return;
  }
  // Reapplying the record in force does nothing, so no animation or actions repeat.
  if (record == current_) return;
  // Ends any drag first, without drop actions, because the drag settings below are about to
  // change.
  EndDrag(false);
  previous_ = current_;
  current_ = record;

  alongPath_ = StateParamsGiven(record->CanDragPath);
  turning_ = StateParamsGiven(record->CanDragRotate);
  draggable_ = alongPath_ || turning_ || record->CanDragX || record->CanDragY;
  shakeable_ = draggable_ && StateParamsGiven(record->CanShake);

  hasVolume_ = record->DragConstrains.FindTyped("vol", num::ParamSet::TYPE_NUMBER) != nullptr;
  // "vol" must be a number; it is stored zero-based (1 becomes 0), and -1 means no volume.
  volumeType_ = hasVolume_ ? record->DragConstrains.GetInt("vol", 0) - 1 : -1;
  keepInRoom_ = !record->DragConstrains.GetFlag("noroom", false);

  const num::ParamSet& rotate = record->CanDragRotate;
  range_.min = rotate.GetFloat("min", 0.0f);
  range_.max = rotate.GetFloat("max", 360.0f);
  range_.steps = rotate.GetInt("steps", 0);
  range_.invert = rotate.GetFlag("invert", false);
  dir_ = rotate.GetInt("dir", 0);
  snap_ = rotate.GetFlag("snap", false);
  // Limits are wrapped and ordered only when given; a swap keeps min at or below max.
  if (rotate.Values().Find("min") || rotate.Values().Find("max")) {
    math::WrapAngle(range_.min);
    math::WrapAngle(range_.max);
    if (range_.min > range_.max) std::swap(range_.min, range_.max);
  }

  if (shakeable_) {
    const num::ParamSet& shake = record->CanShake;
    const int32_t count = shake.GetInt("count", 5);
    const float time = shake.GetFloat("time", 0.2f);
    const float mag = shake.GetFloat("mag", 0.05f);
    // With the defaults the levels are 0.05, 0.1 and 0.2.
    const float mag2 = shake.GetFloat("mag2", 2.0f * mag);
    const float mag3 = shake.GetFloat("mag3", 2.0f * mag2);
    shakeSound_ = shake.GetString("sound", std::string());
    // The detector is kept across shakeable states and reconfigured by Setup.
    if (!shake_) shake_ = std::make_unique<math::ScrubDetector>();
    shake_->Setup(count, time, mag, mag2, mag3);
  } else {
    shake_.reset();
  }
  jump_ = alongPath_ && record->CanDragPath.GetFlag("jump", false);
  dragLoop_ = record->DragParams.GetString("loop", std::string());

  if (!record->Image.empty()) item_->SetCustomData(record->Image);

  const float rotation = record->Rotation == ItemStateInfo::kUnset
                             ? item_->GetRotation()
                             : static_cast<float>(record->Rotation);
  turn_.target = rotation;
  // An unset rotation keeps the item's as it stands (a drag may have turned it since the
  // last turn): no turn back from an old angle.
  if (record->Rotation == ItemStateInfo::kUnset) turn_.SetAngle(rotation);
  // A positive Duration times the move and sets the turn speed, so Duration 2 turns at 180 degrees
  // a second. Otherwise remaining -1 means no timed move.
  if (record->Duration > 0.0f) {
    moveTimer_.duration = record->Duration;
    moveTimer_.remaining = record->Duration;
    turn_.speed = 360.0f / record->Duration;
  } else {
    moveTimer_.remaining = -1.0f;
  }

  const bool hasOffset =
      record->OffsetX != ItemStateInfo::kUnset || record->OffsetY != ItemStateInfo::kUnset;
  if (hasOffset) {
    const float dx = record->OffsetX == ItemStateInfo::kUnset ? 0.0f : record->OffsetX;
    const float dy = record->OffsetY == ItemStateInfo::kUnset ? 0.0f : record->OffsetY;
    // Offsets are in pixels, measured from the start position and not the current one. OffsetX 64
    // on a 1280-wide screen adds 0.05.
    moveTo_ = item_->GetStartPosition() + Vec2(dx / static_cast<float>(ScreenMetrics.width),
                                               dy / static_cast<float>(ScreenMetrics.height));
  }

  // A change from an earlier state animates, moving only if the target differs. changePending_
  // makes Update run OnChangeTo once the change settles. The first state is placed at once, with
  // no OnChangeTo.
  if (previous_) {
    const Vec2 at = item_->GetPosition(true);
    if (hasOffset && (moveTo_.x != at.x || moveTo_.y != at.y)) {
      moveFrom_ = at;
    } else {
      moveTimer_.remaining = -1.0f;
    }
    changePending_ = true;
  } else {
    moveTimer_.remaining = -1.0f;
    turn_.SetAngle(rotation);
    item_->SetRotation(rotation);
    if (hasOffset) item_->SetPosition(moveTo_, true);
    changePending_ = false;
  }

  // The state's children replace any the item had.
  AttachChildren(record->Children, true);
  RecordItem();
}

void HOMItemState::SetState(const std::string& name, bool immediate) {
  if (name.empty()) return;
  if (!immediate) {
    // Only the latest non-immediate name is kept; an earlier one is overwritten.
    pendingName_ = name;
    return;
  }
  const ItemStateInfo* record = ItemStateData::Instance().Find(name);
  if (!record) {
    VLOG(MSG_ERROR,
         "Attempting to set invalid state " << name << " for item " << item_->GetName() << " !!");
    return;
  }
  ApplyState(record);
}

void HOMItemState::Update(float dt) {
  // The keyword pass runs first, so its pick is applied in the same update. The first keyword that
  // tests true chooses the state, and later ones are skipped.
  if (keywordsChanged_) {
    keywordsChanged_ = false;
    HOMGameRMS* rms = HOMGameRMS::Instance();
    if (current_ && rms) {
      for (const ItemStateKeyword& pair : current_->Keywords) {
        if (!rms->TestKeywords(pair.Keyword, false)) continue;
        SetState(pair.State, false);
        break;
      }
    }
  }
  if (!pendingName_.empty()) {
    // Copied before clearing, because SetState takes the name by reference.
    const std::string name = pendingName_;
    pendingName_.clear();
    SetState(name, true);
  }
  if (!current_) return;

  if (turn_.current != turn_.target) {
    const float before = item_->GetRotation();
    turn_.Update(dt);
    item_->SetRotation(turn_.current);
    // Linked children turn by this frame's change, not to the absolute angle.
    if (current_->LinkRotation) RotateChildren(turn_.current - before, false);
  }

  // No timed move is running. Nothing else happens until the turn reaches its target; then a
  // pending change runs OnChangeTo and records the item. Only a settled state can be dragged,
  // while the drag loop sound is updated in both cases.
  if (moveTimer_.remaining < 0.0f) {
    if (turn_.current != turn_.target) return;
    if (changePending_) {
      changePending_ = false;
      if (!current_->OnChangeTo.empty()) item_->RunActions(current_->OnChangeTo);
      RecordItem();
    } else if (draggable_) {
      UpdateDrag(dt);
    }
    UpdateDragLoop();
    return;
  }
  moveTimer_.Update(dt);
  // The position is interpolated by the timer's progress. Once remaining drops below zero it snaps
  // to the target, and the next update handles the pending change.
  if (moveTimer_.remaining >= 0.0f) {
    const float t = moveTimer_.GetProgress();
    item_->SetPosition(moveFrom_ + (moveTo_ - moveFrom_) * t, true);
  } else {
    item_->SetPosition(moveTo_, true);
  }
}

void HOMItemState::UpdateDragLoop() {
  if (dragLoop_.empty()) return;
  const bool dragged = IsDraggedItem();
  // The loop starts when this item is claimed and stops when the claim ends.
  if (dragged && !loopPlaying_) {
    HOMAudioManager::Instance().StartActiveLoop(dragLoop_, item_);
    loopPlaying_ = true;
  } else if (!dragged && loopPlaying_) {
    HOMAudioManager::Instance().StopActiveLoop(dragLoop_, item_);
    loopPlaying_ = false;
  }
}

void HOMItemState::DrawDebug(const Vec2& offset, float scale) {
  HOMRoom* room = item_->GetRoom();
  if (!dragging_ || !room || !room->Layout) return;
  room->Layout->Draw(offset, scale);
}

void HOMItemState::OnHover(const Vec2&) {}

void HOMItemState::OnClick(const Vec2&, bool left) {
  if (!current_) return;
  if (IsDraggedItem()) {
    // A click on the claimed item ends its drag. If it was a real drag the click is used up; if it
    // was only a claim, the click actions still run.
    if (EndDrag(true)) return;
  } else if (g_stateDraggedItem) {
    // Clicks are ignored while another item is claimed.
    return;
  }
  // The actions may change the state; keep the names of the one clicked.
  const ItemStateInfo* clicked = current_;
  if (left) {
    // A left click runs its actions and then queues its state; a right click only queues its
    // state.
    if (!clicked->OnLeftClick.empty()) item_->RunActions(clicked->OnLeftClick);
    if (!clicked->LeftClick.empty()) SetState(clicked->LeftClick, false);
  } else if (!clicked->RightClick.empty()) {
    SetState(clicked->RightClick, false);
  }
}

void HOMItemState::Reset() {
  if (IsDraggedItem()) g_stateDraggedItem = nullptr;
  dragging_ = false;
  current_ = nullptr;
  previous_ = nullptr;
  dragPath_ = nullptr;
  pendingName_.clear();
  moveTimer_.remaining = -1.0f;
  // The turn jumps to its target, so no rotation animation remains.
  turn_.current = turn_.target;
  changePending_ = false;
  keywordsChanged_ = false;
  alongPath_ = false;
  turning_ = false;
  shakeable_ = false;
  draggable_ = false;
  jump_ = false;
}

void HOMItemState::AttachChildren(const std::vector<std::string>& names, bool detachFirst) {
  // Detaching happens before the room check, so an item with no room ends with no children.
  if (detachFirst) item_->RemoveAllChildren();
  HOMRoom* room = item_->GetRoom();
  if (!room) return;
  for (const std::string& name : names) {
    // Names not found in the room are skipped.
    if (HOMItem* child = room->FindItem(name)) item_->AddChild(child);
  }
}

void HOMItemState::RotateChildren(float angle, bool absolute) {
  // Iterates over a local copy of the children.
  const std::vector<HOMItem*> children = item_->GetChildren();
  for (HOMItem* child : children) {
    child->SetRotation(absolute ? angle : child->GetRotation() + angle);
  }
}

float HOMItemState::StepForDrag(float angle) const {
  // Wraps first, so StepStateAngle sees an angle in the wrapped range.
  return StepStateAngle(StateWrapped(angle), range_);
}

void HOMItemState::DragAlongPath(const Vec2& position) {
  HOMRoom* room = item_->GetRoom();
  if (!room || !room->Layout) return;
  HOMLayout& layout = *room->Layout;
  // The path logic works on the item's centre; position is the wanted top-left.
  const Vec2 half = item_->GetSize() * 0.5f;
  const Vec2 wanted = position + half;
  const Vec2 centre = item_->GetPosition(true) + half;
  if (!dragPath_) {
    // The first call picks the path at the centre, within the mean of the half width and half
    // height.
    dragPath_ = layout.FindPathAt(centre, (half.x + half.y) * 0.5f);
  } else if (jump_) {
    // With jump set, a centre on a waypoint of the current path that is shared by more than one
    // path may switch paths. The last path in layout order whose nearest point to the wanted
    // centre lies before its end wins.
    HOMWaypoint* waypoint = layout.PickWaypoint(centre, -1);
    if (waypoint && dragPath_->Holds(waypoint)) {
      std::vector<HOMPath*> paths;
      if (layout.GetPaths(waypoint, paths) > 1) {
        for (HOMPath* path : layout.paths) {
          if (!path->spline || std::find(paths.begin(), paths.end(), path) == paths.end()) {
            continue;
          }
          float along = 0.0f;
          if (path->spline->FindNearest(wanted, &along, 0.0f) && along < 1.0f) dragPath_ = path;
        }
      }
    }
  }
  if (!dragPath_ || !dragPath_->spline) return;
  Vec2 onPath = centre;
  Vec2 found;
  // Projection is tried with steps 1/128, 1/64, 1/32, 1/16 and 1/8, stopping at the first success.
  // If all five fail, the item stays where it is.
  for (float step = 1.0f / 128.0f; step < 0.5f; step *= 2.0f) {
    if (dragPath_->spline->ProjectPoint(wanted, &found, step)) {
      onPath = found;
      break;
    }
  }
  item_->SetPosition(onPath - half, true);
}

bool HOMItemState::DragByTurning(const Vec2& position) {
  const Vec2 centre = item_->GetPosition(true) + item_->GetSize() * 0.5f;
  const float angle =
      StateWrapped(math::ScreenAngleBetween(centre, position - grabOffset_) + grabAngle_);
  const float old = item_->GetRotation();
  // A refused turn leaves the rotation as it was.
  if (IsStateTurnRefused(old, angle, dir_)) return false;
  float next = FitStateAngle(angle, range_);
  // Without snap, steps apply during the drag; with snap, they apply once at release in EndDrag.
  if (!snap_) next = StepForDrag(next);
  item_->SetRotation(next);
  if (current_->LinkRotation) RotateChildren(next - old, false);
  return true;
}

void HOMItemState::DragFreely(const Vec2& position) {
  HOMRoom* room = item_->GetRoom();
  if (!room) {
    PROGRAMMER_ASSERT();
    return;
  }
  const Vec2 at = item_->GetPosition(true);
  Vec2 move = position - at;
  if (!current_->CanDragX) move.x = 0.0f;
  if (!current_->CanDragY) move.y = 0.0f;
  if (move.x == 0.0f && move.y == 0.0f) return;
  Vec2 next = at + move;
  // The clamp keeps the whole item between ScrollMin and ScrollMax, counting its size.
  if (keepInRoom_) {
    const Vec2 size = item_->GetSize();
    next.x = std::min(std::max(next.x, room->ScrollMin.x), room->ScrollMax.x - size.x);
    next.y = std::min(std::max(next.y, room->ScrollMin.y), room->ScrollMax.y - size.y);
  }
  item_->SetPosition(next, true);
  if (hasVolume_ && room->Layout)
    room->Layout->ConstrainToVolume(item_, volumeType_, false, nullptr);
}

void HOMItemState::FeedShake() {
  if (!shakeable_ || !shake_) return;
  const Vec2 at = item_->GetPosition(true);
  bool reversed = false;
  const int32_t level = shake_->AddPosition(at, &reversed);
  // A level above zero runs the shake action and restarts detection from the current position.
  if (level > 0) {
    if (!current_->CanShake.GetString("action", std::string()).empty()) {
      item_->RunActions(current_->CanShake.GetString("action", std::string()));
    }
    shake_->Reset(&at);
  }
  // The sound plays on each reversal of direction.
  if (reversed && !shakeSound_.empty()) HOMAudioManager::Instance().PlaySfx(shakeSound_, 1.0f);
}

void HOMItemState::DragTo(const Vec2& position) {
  if (!current_) return;
  // A path drag takes priority over turning, and turning over a free drag.
  if (alongPath_) {
    DragAlongPath(position);
  } else if (turning_) {
    DragByTurning(position);
  } else {
    DragFreely(position);
  }
  FeedShake();
}

void HOMItemState::UpdateDrag(float dt) {
  if (!draggable_) return;
  HOMCursorManager& cursors = HOMCursorManager::Instance();
  // A hidden or inactive item, or either busy counter above zero, ends the drag with its drop
  // actions.
  if (!item_->IsActive() || !item_->IsShown() || cursors.GetBusy(kBusyDragA) > 0 ||
      cursors.GetBusy(kBusyDragB) > 0) {
    EndDrag(true);
    return;
  }
  const input::MouseDevice& mouse = input::MouseDevice::Instance();
  const Vec2 cursor = mouse.position;
  const bool held = StateDragButton().Held();
  if (!IsDraggedItem()) {
    HOMRoom* room = item_->GetRoom();
    // An item is claimed only when no other item is claimed, the button is held and the item is
    // the topmost at the cursor. It glows, but it is not yet dragging.
    if (g_stateDraggedItem || !held || !room) return;
    if (room->Items.FindAt(cursor, kItemClassRecord, -1) != item_) return;
    g_stateDraggedItem = item_;
    item_->SetGlow(true, false, false, std::string());
    grabPoint_ = cursor;
    dragging_ = false;
    dragPath_ = nullptr;
    return;
  }
  if (!held) {
    EndDrag(true);
    return;
  }
  if (!dragging_) {
    // The threshold is in screen fractions: 5 pixels on a 1280-wide screen is about 0.0039.
    const float threshold = kDragStartPixels / static_cast<float>(ScreenMetrics.width);
    if (StateDistance(cursor, grabPoint_) <= threshold) return;
    dragging_ = true;
    // Keeps the item's offset from the cursor, so it does not jump to the cursor at drag start.
    grabOffset_ = item_->GetPosition(true) - cursor;
    if (turning_) {
      const Vec2 centre = item_->GetPosition(true) + item_->GetSize() * 0.5f;
      grabAngle_ = item_->GetRotation() - math::ScreenAngleBetween(centre, cursor);
    }
    if (shakeable_ && shake_) {
      const Vec2 at = item_->GetPosition(true);
      shake_->Reset(&at);
    }
    HOMItemRegistry::Instance().Fire(HOMItemRegistry::kDragStarted, item_);
  }
  if (shake_) shake_->Update(dt);
  DragTo(cursor + grabOffset_);
}

bool HOMItemState::EndDrag(bool runActions) {
  // The path is cleared even when this item is not claimed.
  dragPath_ = nullptr;
  if (!IsDraggedItem()) return false;
  if (shake_) shake_->Reset(nullptr);
  item_->SetGlow(false, false, false, std::string());
  g_stateDraggedItem = nullptr;
  // A claim without a real drag returns false after releasing the claim, so OnClick goes on to the
  // click actions.
  if (!dragging_) return false;
  // With snap, the angle is stepped once at release, and linked children follow by the same
  // change.
  if (turning_ && snap_ && range_.steps > 1 && current_) {
    const float old = item_->GetRotation();
    const float stepped = StepForDrag(old);
    item_->SetRotation(stepped);
    if (current_->LinkRotation) RotateChildren(stepped - old, false);
  }
  dragging_ = false;
  HOMItemRegistry::Instance().Fire(HOMItemRegistry::kDragEnded, item_);
  if (runActions) {
    // OnDragDone runs before the drop handler.
    if (current_ && !current_->OnDragDone.empty()) item_->RunActions(current_->OnDragDone);
    if (g_stateDropHandler) {
      g_stateDropHandler(item_);
    } else if (HOMRoom* room = item_->GetRoom()) {
      room->DropItemOnTarget(item_);
    }
  }
  return true;
}

std::string HOMItemState::GetStateName() const {
  if (!current_) return std::string();
  // For a change from Closed to Open that is still animating, this gives "Open[Closed]".
  if (changePending_ && previous_) return current_->Name + "[" + previous_->Name + "]";
  return current_->Name;
}

std::string HOMItemState::GetCurrentStateName() const {
  return current_ ? current_->Name : std::string();
}

void HOMItemState::Restore(const std::string& text) {
  std::string name;
  std::string inner;
  // "Open[Closed]" splits into the name Open and the inner Closed.
  util::SplitEnclosed(text, '[', ']', name, inner);
  Reset();
  const ItemStateData& table = ItemStateData::Instance();
  const ItemStateInfo* before = inner.empty() ? nullptr : table.Find(inner);
  const ItemStateInfo* record = name.empty() ? nullptr : table.Find(name);
  if (!record) {
    VLOG(MSG_WARNING, "Warning!! Could not restore item state " << text << " !!");
    return;
  }
  // Making the earlier state current lets ApplyState treat the stored state as a change from it,
  // so the change animates again and OnChangeTo runs once it settles. An unknown name leaves the
  // item reset.
  if (before) current_ = before;
  ApplyState(record);
}

bool HOMItemState::IsPassive() const {
  return !current_ || current_->PassiveState;
}

bool HOMItemState::IsCorrect() const {
  return current_ && current_->IsCorrect;
}

bool HOMItemState::HasCorrectVolume() const {
  return current_ && current_->CorrectVolume > 0;
}

bool HOMItemState::IsInCorrectVolume() const {
  if (!HasCorrectVolume()) return false;
  const HOMRoom* room = item_->GetRoom();
  if (!room || !room->Layout) return false;
  const Vec2 min = item_->GetPosition(true);
  // CorrectVolume is one-based. The rectangle runs from the top-left to the top-left plus the
  // size.
  return room->Layout->IsRectInVolume(min, min + item_->GetSize(), current_->CorrectVolume - 1);
}

void HOMItemState::HookAnimEnd(bool on) {
  // Hooks by type name. Other types are left unhooked and endHookSet_ is unchanged.
  const std::string type = item_->GetTypeName();
  if (type == "biped") {
    auto* biped = static_cast<bones::BipedInstance*>(item_->GetVisual());
    if (!biped) return;
    if (on) {
      biped->loopCallback = &StateBipedLoopEnd;
      biped->loopUser = this;
    } else if (biped->loopUser == this) {
      biped->loopCallback = nullptr;
      biped->loopUser = nullptr;
    }
  } else if (type == "video") {
    auto* video = static_cast<HOMItemVideo*>(item_);
    if (on) {
      video->GetFrameEvents().Register(this, &StateVideoEnd, this);
    } else {
      video->GetFrameEvents().Register(this, nullptr);
    }
  } else {
    return;
  }
  endHookSet_ = on;
}

void HOMItemState::OnAnimEnd() {
  if (!current_) return;
  // Kept because the actions may change current_.
  const ItemStateInfo* ended = current_;
  if (!ended->OnAnimEnd.empty()) item_->RunActions(ended->OnAnimEnd);
  // With no AnimationEnd, only the actions run.
  if (ended->AnimationEnd.empty()) return;
  // The ended state's OnChangeTo runs now. Once the next state is applied, this state's pending
  // change would never run it.
  if (changePending_) {
    changePending_ = false;
    if (!ended->OnChangeTo.empty()) item_->RunActions(ended->OnChangeTo);
  }
  SetState(ended->AnimationEnd, false);
}

StateDropHandler SetStateDropHandler(StateDropHandler handler) {
  // Returns the earlier handler, so that a caller can put it back.
  StateDropHandler before = g_stateDropHandler;
  g_stateDropHandler = handler;
  return before;
}

StateDropHandler GetStateDropHandler() {
  return g_stateDropHandler;
}

void RegisterStateActions() {
  // Registers the SET_STATE action creator.
  ProvideActionCreator("SET_STATE", &StateActionMake);
}

}  // namespace hom
