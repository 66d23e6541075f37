/*
 * Implements MOVE_ITEM, PLACE_ITEM, SET_CURSOR, SET_ANIMATION, CHANGE_ANIMATION and
 * START_CUTSCENE, and registers their creators. MOVE_ITEM records a start and a target in Execute,
 * interpolates between them on the action timer in Update, and snaps to the target in Finish.
 * SET_ANIMATION sets an item's custom data and registers an end listener on the biped, video or
 * character, and the listener sets done_. Finish runs Var2 and, for SET_ANIMATION only, restores
 * the saved animation if no other action has changed it. ReleaseListener, which the destructor
 * also calls, removes those listeners so the engine no longer calls back into this action.
 */
#include "hom/room/hom_actions_placement.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "cutscene/character.h"
#include "cutscene/video.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/data/hom_data.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_kinds.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "ui/biped_instance.h"

namespace hom {

namespace {

// A pixel coordinate; -1 for a text that does not start with a number.
float PlacementCoordinate(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtof only checks whether the text starts with a number and its result is discarded. "abc"
  // gives -1 and "12" gives 12 through StringToFloat.
  std::strtof(begin, &end);
  return end == begin ? -1.0f : StringToFloat(text, -1.0f);
}

HOMItemVideo* PlacementVideoItem(HOMItem* item) {
  // The type name is checked before the dynamic_cast, so items of other kinds return null without
  // being cast.
  return item && item->GetTypeName() == "video" ? dynamic_cast<HOMItemVideo*>(item) : nullptr;
}

// The biped of a biped item; none while the item is being destroyed (its kind is gone then).
bones::BipedInstance* PlacementBiped(HOMItem* item) {
  if (!item || item->GetTypeName() != "biped") return nullptr;
  auto* biped = dynamic_cast<HOMItemBiped*>(item);
  return biped ? &biped->GetBiped() : nullptr;
}

cutscene::Character* PlacementCharacter(HOMItem* item) {
  if (!item || item->GetTypeName() != "character") return nullptr;
  auto* character = dynamic_cast<HOMItemCharacter*>(item);
  return character ? &character->GetCharacter() : nullptr;
}

// PLACE_ITEM[other|current]: the other item's initial place, or its current one.
class HOMActionPlaceItem : public HOMAction {
 public:
  using HOMAction::HOMAction;
  bool IsBlocking() const override { return false; }
  void Execute() override {
    done_ = true;
    if (!item_) {
      HOM_ACTION_REFUSE(this, " Item " << record_->ItemID << " doesn't exist!");
      return;
    }
    if (record_->Var1.empty()) {
      HOM_ACTION_REFUSE(this, " PLACE_ITEM action need Var1 to place item!");
      return;
    }
    HOMItem* other = FindActionRoomItem(room_, record_->Var1);
    if (!other) {
      HOM_ACTION_REFUSE(this, " Item " << record_->Var1 << " doesn't exist!");
      return;
    }
    // An empty Var2 takes the other item's start position; any non-empty Var2 takes its current
    // one.
    const Vec2 point = record_->Var2.empty() ? other->GetStartPosition() : other->GetPosition(true);
    item_->SetPosition(point, true);
  }
};

// SET_CURSOR[name]: the hover cursor, kept by the item-state store.
class HOMActionSetCursor : public HOMAction {
 public:
  using HOMAction::HOMAction;
  bool IsBlocking() const override { return false; }
  void Execute() override {
    done_ = true;
    if (!item_) {
      HOM_ACTION_REFUSE(this, " Item " << record_->ItemID << " doesn't exists");
      return;
    }
    if (record_->Var1.empty()) {
      HOM_ACTION_REFUSE(this, " SET_CURSOR action need Var1 for cursor name!");
      return;
    }
    item_->SetCursorName(record_->Var1);
    // The item-state store records the item after the change, so the store holds the new cursor
    // name.
    HOMItemStateStore::Current().Record(*item_);
  }
};

// START_CUTSCENE[name|fullScreen]: a cutscene item over the action's item, or the screen.
class HOMActionStartCutscene : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override {
    done_ = true;
    if (!room_) {
      HOM_ACTION_REFUSE(this, " Start cutscene needs valid room!");
      return;
    }
    if (record_->Var1.empty()) {
      HOM_ACTION_REFUSE(this, " Start cutscene need at least Var1 set!");
      return;
    }
    // Full screen at layer -1 is the default. It is kept when there is no item or when Var2 is on.
    const float w = static_cast<float>(ScreenMetrics.width);
    const float h = static_cast<float>(ScreenMetrics.height);
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = static_cast<int32_t>(ScreenMetrics.width);
    int32_t height = static_cast<int32_t>(ScreenMetrics.height);
    int32_t layer = -1;
    if (item_ && !ActionParamOn(record_->Var2)) {
      const Vec2 at = item_->GetPosition(true);
      // Item position and size are fractions of the screen. On an 800x600 screen, an item at (0.5,
      // 0.25) gives x 400 and y 150.
      x = static_cast<int32_t>(w * at.x);
      y = static_cast<int32_t>(h * at.y);
      width = static_cast<int32_t>(w * item_->GetSize().x);
      height = static_cast<int32_t>(h * item_->GetSize().y);
      layer = item_->GetLayer();
    }
    auto* scene = new HOMItemCutscene(room_);
    scene->SetHintFlag(false);
    scene->SetSparkleFlag(false);
    // A lower layer draws in front: the cutscene covers the item.
    scene->Init(record_->Var1, record_->Var1, x, y, width, height, layer - 1, record_->Var1);
    room_->Items.AddToItemList(scene);
    // Items are re-sorted after the add so the new layer takes its place in draw order.
    room_->SortItems(false);
  }
};

template <typename T>
std::unique_ptr<HOMAction> PlacementMake(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<T>(item, record, room);
}

template <bool Restore>
std::unique_ptr<HOMAction> PlacementMakeAnimation(HOMItem* item, ActionInfo* record,
                                                  HOMRoom* room) {
  return std::make_unique<HOMActionSetAnimation>(item, record, room, Restore);
}

}  // namespace

// --- MOVE_ITEM ------------------------------------------------------------------------------

void HOMActionMoveItem::Execute() {
  if (!item_) {
    HOM_ACTION_REFUSE(this, " Mover action needs a valid item!");
    return;
  }
  if (record_->Var1.empty() || record_->Var2.empty()) {
    HOM_ACTION_REFUSE(this, " Mover action need at least Var1 and Var2 set!");
    return;
  }
  // The start is taken when Execute runs, so Update interpolates from where the item stands then.
  start_ = item_->GetPosition(true);
  const float x = PlacementCoordinate(record_->Var1);
  const float y = PlacementCoordinate(record_->Var2);
  if (x < 0.0f || y < 0.0f) {
    HOM_ACTION_REFUSE(this, " Mover action needs valid coordinates in Var1 and Var2!!!");
    return;
  }
  // Pixels become screen fractions. On an 800-wide screen, x 400 gives 0.5. Negative or
  // non-numeric coordinates were refused above.
  target_ = Vec2(x * ScreenMetrics.invWidth, y * ScreenMetrics.invHeight);
  if (!record_->Var3.empty()) {
    // Var3 sets both the duration and the remaining time in seconds, and unparsable text gives
    // 1.0. An empty Var3 leaves the timer as it was.
    const float seconds = StringToFloat(record_->Var3, 1.0f);
    timer_.duration = seconds;
    timer_.remaining = seconds;
  }
}

void HOMActionMoveItem::Update(float dt) {
  HOMAction::Update(dt);
  if (!started_ || !item_ || done_) return;
  const float p = timer_.GetProgress();
  // Linear interpolation: a progress of 0.5 places the item halfway between start_ and target_.
  item_->SetPosition(start_ + (target_ - start_) * p, true);
}

void HOMActionMoveItem::Finish() {
  // Snapping here puts the item exactly on the target even when the last Update stopped short of
  // full progress.
  if (item_) item_->SetPosition(target_, true);
}

// --- SET_ANIMATION, CHANGE_ANIMATION --------------------------------------------------------

HOMActionSetAnimation::HOMActionSetAnimation(HOMItem* item, ActionInfo* record, HOMRoom* room,
                                             bool restore)
    : HOMAction(item, record, room), restore_(restore) {}

HOMActionSetAnimation::~HOMActionSetAnimation() {
  ReleaseListener();
}

void HOMActionSetAnimation::ReleaseListener() {
  if (bones::BipedInstance* biped = PlacementBiped(item_)) {
    // Only a callback this action installed is cleared, so another action's loop listener on the
    // same biped stays.
    if (biped->loopUser == this) {
      biped->loopCallback = nullptr;
      biped->loopUser = nullptr;
    }
  }
  if (HOMItemVideo* video = PlacementVideoItem(item_)) {
    if (video->GetVideo()) video->GetVideo()->finishedEvent.Unregister(this);
  }
  if (cutscene::Character* character = PlacementCharacter(item_)) {
    character->GetEventHook(0).Unregister(this);
  }
}

void HOMActionSetAnimation::OnBipedEnd(bones::BipedInstance*, bones::BipedAnimation*, void* user) {
  // The three static callbacks recover the action from the user pointer registered in Execute, and
  // only end it.
  static_cast<HOMActionSetAnimation*>(user)->done_ = true;
}

void HOMActionSetAnimation::OnVideoFinished(cutscene::Video*, void* user) {
  static_cast<HOMActionSetAnimation*>(user)->done_ = true;
}

void HOMActionSetAnimation::OnCharacterEnded(const cutscene::CharacterAnim*, void* user) {
  static_cast<HOMActionSetAnimation*>(user)->done_ = true;
}

void HOMActionSetAnimation::Execute() {
  if (!item_) {
    VLOG(MSG_ERROR, "Set animation action needs a valid item!");
    done_ = true;
    return;
  }
  const std::string type = item_->GetTypeName();
  // A missing Var1 is logged but does not stop the action.
  if (record_->Var1.empty() && (type == "biped" || type == "video")) {
    VLOG(MSG_ERROR, "Set animation action need at least Var1 set!");
  }
  if (type == "biped") {
    bones::BipedInstance* biped = PlacementBiped(item_);
    if (!biped) {
      done_ = true;
      return;
    }
    // The text the biped was placed with names the animation to come back to.
    savedName_ = item_->GetExtra();
    item_->SetCustomData(record_->Var1);
    // Turning looping off lets the loop callback fire when the new animation ends, and that ends
    // the action.
    biped->loopCallback = &HOMActionSetAnimation::OnBipedEnd;
    biped->loopUser = this;
    biped->loop = false;
  } else if (type == "video") {
    savedName_ = item_->GetExtra();
    item_->SetCustomData(record_->Var1);
    // A short update lets the item apply its new custom data before its video is fetched. The
    // timer then takes the video's length.
    item_->Update(0.01f);
    HOMItemVideo* host = PlacementVideoItem(item_);
    if (cutscene::Video* video = host ? host->GetVideo() : nullptr) {
      video->finishedEvent.Register(this, &HOMActionSetAnimation::OnVideoFinished, this);
      video->SetLooping(false);
      timer_.duration = video->GetDuration();
      timer_.remaining = timer_.duration;
    }
  } else if (type == "smoke") {
    // Smoke switches at once with no listener and nothing saved.
    item_->SetCustomData(record_->Var1);
    done_ = true;
  } else if (type == "character") {
    // Characters save their current custom data, whereas biped and video items save GetExtra.
    savedName_ = item_->GetCustomData();
    item_->SetCustomData(record_->Var1);
    if (cutscene::Character* character = PlacementCharacter(item_)) {
      character->GetEventHook(0).Register(this, &HOMActionSetAnimation::OnCharacterEnded, this);
    }
  } else {
    done_ = true;
  }
}

void HOMActionSetAnimation::Update(float dt) {
  HOMAction::Update(dt);
  // If anything else changes the item's custom data while this action runs, the action ends.
  if (started_ && item_ && item_->GetCustomData() != record_->Var1) done_ = true;
}

void HOMActionSetAnimation::Finish() {
  if (timer_.remaining < 0.0f) done_ = true;
  // Var2 is run with the record's ItemID whenever a room exists, even if Execute had refused.
  if (room_) room_->RunActions(record_->Var2, false, record_->ItemID);
  if (!item_) return;
  const std::string type = item_->GetTypeName();
  // Restoring only while the custom data is still Var1 keeps a newer animation set by another
  // action from being overwritten.
  const bool stillOurs = item_->GetCustomData() == record_->Var1;
  if (type == "biped") {
    bones::BipedInstance* biped = PlacementBiped(item_);
    if (!savedName_.empty() && restore_ && biped && stillOurs) {
      item_->SetCustomData(savedName_);
      biped->loop = true;
    }
    if (biped) {
      biped->loopCallback = nullptr;
      biped->loopUser = nullptr;
    }
  } else if (type == "video") {
    ReleaseListener();
    if (!savedName_.empty() && restore_ && stillOurs) item_->SetCustomData(savedName_);
  } else if (type == "smoke") {
    item_->SetCustomData(record_->Var1);
  } else if (type == "character") {
    ReleaseListener();
    // Unlike the biped and video branches, this one restores even an empty saved name.
    if (restore_ && stillOurs) item_->SetCustomData(savedName_);
  }
}

void RegisterPlacementActions() {
  ProvideActionCreator("MOVE_ITEM", &PlacementMake<HOMActionMoveItem>);
  ProvideActionCreator("PLACE_ITEM", &PlacementMake<HOMActionPlaceItem>);
  ProvideActionCreator("SET_CURSOR", &PlacementMake<HOMActionSetCursor>);
  // SET_ANIMATION restores the earlier animation in Finish; CHANGE_ANIMATION keeps the new one.
  ProvideActionCreator("SET_ANIMATION", &PlacementMakeAnimation<true>);
  ProvideActionCreator("CHANGE_ANIMATION", &PlacementMakeAnimation<false>);
  ProvideActionCreator("START_CUTSCENE", &PlacementMake<HOMActionStartCutscene>);
}

}  // namespace hom
