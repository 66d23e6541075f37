/*
 * Keeps the critter records of infos/critter.lua in one table built on first use, and drives the
 * critter and scroll item kinds. A critter turns its record's Movement into a path of room
 * positions at Init and walks it leg by leg in Update, each leg taking MoveTime, switching between
 * idle and moving animation as it sets out and arrives. A scroll item owns a layer made from the
 * record its custom data names; the layer tiles its picture over the item's rectangle, moves it by
 * Speed, fires timed actions and stops with end actions once Duration runs out. START_SCROLL,
 * STOP_SCROLL and RESET_SCROLL reach that layer through the item.
 */
#include "hom/room/hom_item_critter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/log.h"
#include "hom/room/hom_action.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_scenery.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_room.h"
#include "script/script_runtime.h"
#include "ui/biped_instance.h"

namespace hom {

namespace {

// A function-local slot, so ResetInstance can drop the table and the next Instance call builds and
// loads a new one.
std::unique_ptr<CritterData>& CritterDataSlot() {
  static std::unique_ptr<CritterData> slot;
  return slot;
}

// The offset brought into [origin - length, origin) in one step however far it went; a
// length of 0 or less leaves it alone (nothing to repeat).
// "x,y;x,y;..." in room pixels; false (and no points) when a point is not two numbers.
bool ParseMovement(const std::string& text, std::vector<std::pair<int32_t, int32_t>>& out) {
  out.clear();
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find(';', begin);
    if (end == std::string::npos) end = text.size();
    const std::string point = text.substr(begin, end - begin);
    // Blank pieces, as in ";;" or a trailing ";", are skipped, so an empty text gives true with no
    // points.
    if (point.find_first_not_of(" \t") != std::string::npos) {
      int32_t x = 0;
      int32_t y = 0;
      char tail = 0;
      // The %c only fills when something follows the second number, so exactly 2 means two numbers
      // and nothing more: " 10 , 20 " passes, while "10,20x" and "10" fail.
      if (std::sscanf(point.c_str(), " %d , %d %c", &x, &y, &tail) != 2) {
        out.clear();
        return false;
      }
      out.emplace_back(x, y);
    }
    begin = end + 1;
  }
  return true;
}

// Origin 100, length 40: offset 130 gives fmod(-30, 40) = -30, raised to 10, so 90; offset 100
// gives 0, raised to 40, so 60, the upper end being excluded.
float WrapAxis(float offset, float origin, float length) {
  if (!(length > 0.0f)) return offset;
  if (offset < origin && offset + length >= origin) return offset;
  float m = std::fmod(origin - offset, length);
  if (m <= 0.0f) m += length;
  return origin - m;
}

}  // namespace

// ---- critter table

CritterData& CritterData::Instance() {
  script::DataHolderList::Instance();
  std::unique_ptr<CritterData>& slot = CritterDataSlot();
  if (!slot) slot = std::make_unique<CritterData>();
  return *slot;
}

void CritterData::ResetInstance() {
  CritterDataSlot().reset();
}

CritterData::CritterData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

// A missing MoveTime is 1, and a missing StartPoint is -1, which SetOut takes as none.
void CritterData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<CritterInfo>();
  r->Name = script::ReadString(entry, "Name", "");
  r->IsBiped = script::ReadBool(entry, "IsBiped", false);
  r->MoveIdle = script::ReadBool(entry, "MoveIdle", false);
  r->AlignPath = script::ReadBool(entry, "AlignPath", false);
  r->MoveTime = script::ReadFloat(entry, "MoveTime", 1.0f);
  r->StartPoint = script::ReadInt(entry, "StartPoint", -1);
  r->IdleAnim = script::ReadString(entry, "IdleAnim", "");
  r->MoveAnim = script::ReadString(entry, "MoveAnim", "");
  r->Movement = script::ReadString(entry, "Movement", "");
  r->OnClick = script::ReadString(entry, "OnClick", "");
  // The name is copied first so that reading it cannot be ordered after r is moved into the call.
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

// ---- critter

HOMItemCritter::HOMItemCritter(HOMRoom* room) : HOMItem(room) {}
HOMItemCritter::~HOMItemCritter() = default;

void HOMItemCritter::Init(const std::string& name, const std::string& customData, int32_t x,
                          int32_t y, int32_t width, int32_t height, int32_t layer,
                          const std::string& extra) {
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  // Without a record critter_ stays null: Update, Draw and OnClick then add nothing to HOMItem's,
  // and HitTest returns false.
  if (ItemScanOnly || customData_.empty()) return;
  critter_ = CritterData::Instance().Find(customData_);
  if (!critter_) return;
  if (critter_->IsBiped) {
    biped_ = std::make_unique<bones::BipedInstance>();
    biped_->SetAnimation(critter_->IdleAnim, false);
    biped_->LoadImages();
    Vec2 lo;
    Vec2 hi;
    biped_->CalcBounds(lo, hi);
    size_ = hi - lo;
    if (record_ && record_->IsActive) biped_->SetUseMask(true, false);
  } else {
    picture_.SetImage(customData_, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    picture_.GetSize(size_, 1.0f);
    // The pixel test needs the picture's mask, as the biped's does: without it no click
    // would ever reach an active critter.
    if (record_ && record_->IsActive && picture_.HasImage()) picture_.BuildHitMask();
  }
  moveTimer_.duration = critter_->MoveTime;
  moveTimer_.remaining = critter_->MoveTime;
  SetOut();
}

void HOMItemCritter::SetOut() {
  path_.clear();
  nextPoint_ = 0;
  if (critter_->Movement.empty()) return;
  std::vector<std::pair<int32_t, int32_t>> pixels;
  if (!ParseMovement(critter_->Movement, pixels)) {
    VLOG(MSG_BADDATA, "Critter '" << critter_->Name << "': Movement '" << critter_->Movement
                                  << "' is not a list of x,y points");
    return;
  }
  if (pixels.empty()) return;
  // The points are room pixels as the item's own X and Y are: the item's own conversion
  // turns them into its position.
  const Vec2 keptPosition = position_;
  const Vec2 keptSize = size_;
  const Vec2 keptStartPosition = startPosition_;
  const Vec2 keptStartSize = startSize_;
  // SetRectFromPixels overwrites position, size and their start values, which are kept above and
  // put back below, so converting a point does not move the item; Movement "10,20;30,40" gives the
  // two positions the item would have at those pixels.
  for (const auto& [x, y] : pixels) {
    SetRectFromPixels(x, y, 0, 0);
    path_.push_back(position_);
  }
  position_ = keptPosition;
  size_ = keptSize;
  startPosition_ = keptStartPosition;
  startSize_ = keptStartSize;
  // StartPoint: the point it stands on when the room is built; otherwise its own place.
  Vec2 from = position_;
  // With three points and StartPoint 1 the critter is placed on path_[1] and heads for path_[2];
  // with -1, or 3 or more, it heads from its own place to path_[0].
  if (critter_->StartPoint >= 0 && static_cast<size_t>(critter_->StartPoint) < path_.size()) {
    from = path_[static_cast<size_t>(critter_->StartPoint)];
    nextPoint_ = static_cast<size_t>(critter_->StartPoint) + 1;
    SetPositionField(from);
  }
  // StartPoint 2 of three points leaves nothing ahead: nextPoint_ is 3 and the critter stands
  // there without moving.
  if (nextPoint_ >= path_.size()) return;
  SetMovePoints(from, path_[nextPoint_++]);
  StartMoving();
}

void HOMItemCritter::ShowMoving(bool on) {
  // Without a MoveAnim the shown animation or picture never changes.
  if (critter_->MoveAnim.empty()) return;
  const std::string& shown = on ? critter_->MoveAnim : critter_->IdleAnim;
  if (biped_) {
    biped_->SetAnimation(shown, false);
    return;
  }
  // A picture critter shows the MoveAnim picture while it moves, its own when it stands.
  picture_.SetImage(on ? critter_->MoveAnim : customData_, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f),
                    false);
  if (record_ && record_->IsActive && picture_.HasImage()) picture_.BuildHitMask();
}

void HOMItemCritter::SetMovePoints(const Vec2& from, const Vec2& to) {
  moveFrom_ = from;
  moveTo_ = to;
  pointsSet_ = true;
}

bool HOMItemCritter::StartMoving() {
  const bool was = moving_;
  if (!critter_) return was;
  // Without points of its own the critter stays where it stands rather than jumping to the
  // screen's corner.
  if (!pointsSet_) moveFrom_ = moveTo_ = position_;
  moving_ = true;
  // Set only on the change from standing, so repeated calls do not restart the animation.
  if (!was) ShowMoving(true);
  return was;
}

void HOMItemCritter::Update(float dt) {
  HOMItem::Update(dt);
  if (!critter_) return;
  if (biped_) {
    biped_->Update(dt);
  } else {
    picture_.Animate(dt);
  }
  // MoveIdle keeps the critter gliding between its two points even while not moving; only a moving
  // critter goes on to another leg below.
  if (!moving_ && !critter_->MoveIdle) return;
  moveTimer_.Advance(dt);
  // A move time of 0 or less arrives at once.
  float p = moveTimer_.duration > 0.0f ? 1.0f - moveTimer_.remaining / moveTimer_.duration : 1.0f;
  p = std::clamp(p, 0.0f, 1.0f);
  SetPositionField(moveFrom_ + (moveTo_ - moveFrom_) * p);
  if (critter_->AlignPath) {
    // The rotation comes from turn_, which is given the leg's direction as its target and updated
    // each frame.
    turn_.target = math::AngleBetween(moveFrom_, moveTo_);
    turn_.Update(dt);
    rotation_ = turn_.current;
  }
  if (!moving_ || p < 1.0f) return;
  if (nextPoint_ < path_.size()) {
    // The next leg of the path, from where this one ended.
    SetMovePoints(moveTo_, path_[nextPoint_++]);
    // The timer restarts full; time past the previous leg's end is not carried over.
    moveTimer_.remaining = moveTimer_.duration;
    return;
  }
  // moving_ stays true after the last leg, so this is reached every frame; arrived_ sets the
  // standing animation once.
  if (!arrived_) {
    arrived_ = true;
    ShowMoving(false);
  }
}

void HOMItemCritter::Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  if (!critter_) return;
  if (biped_) {
    // The biped stands at the horizontal middle of the item at its y, in zoomed screen units.
    biped_->position = ((position + Vec2(size_.x * 0.5f, 0.0f)) - viewOrigin) * zoom;
    biped_->scale = zoom;
    biped_->Render(Vec2(0.0f, 0.0f));
    return;
  }
  const Vec2 savedPos = picture_.position;
  const Vec2 savedSize = picture_.size;
  const uint32_t savedColor = picture_.color;
  const Vec2 drawn = size_ * zoom;
  picture_.size = drawn;
  picture_.rotation = rotation_;
  // Packed as alpha, red, green, blue bytes with alpha_ folded into alpha: colour (1, 0.5, 0, 1)
  // at alpha_ 0.5 gives 0x7FFF7F00.
  const float a = std::clamp(color_.w * alpha_, 0.0f, 1.0f);
  const auto channel = [](float v) {
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f) & 0xFF;
  };
  picture_.color = channel(a) << 24 | channel(color_.x) << 16 | channel(color_.y) << 8 |
                   channel(color_.z);
  // The place is zoomed with the size, as the biped's above and the other items' are: left
  // unzoomed, a picture critter would drift off its spot in every zoomed room.
  picture_.position = (position - viewOrigin) * zoom + drawn * 0.5f;
  picture_.RenderRotated();
  picture_.position = savedPos;
  picture_.size = savedSize;
  picture_.color = savedColor;
}

bool HOMItemCritter::HitTest(const Vec2& point) {
  if (!HOMItem::HitTest(point)) return false;
  if (biped_) return biped_->HitTest(point, GetClickTolerance()) != nullptr;
  if (!critter_) return false;
  // Here the sprite takes the unzoomed room rectangle, its position being the centre as in Draw.
  picture_.position = position_ + size_ * 0.5f;
  picture_.size = size_;
  return picture_.HitTestPixel(point, true, GetClickTolerance());
}

void HOMItemCritter::OnClick(const Vec2& point) {
  HOMItem::OnClick(point);
  if (critter_ && !critter_->OnClick.empty()) RunActions(critter_->OnClick);
}

// ---- scroll layer

bool HOMScrollLayer::Load(const std::string& name) {
  // Fails when no record has this name or its picture cannot be set; HOMItemScroll then drops the
  // layer.
  record_ = ScrollLayerData::Instance().Find(name);
  if (!record_) return false;
  Reset();
  if (!picture_.SetImage(record_->Image, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false) ||
      !picture_.HasImage()) {
    return false;
  }
  picture_.animationTime = 0.0f;
  triggers_.clear();
  for (const auto& action : record_->Actions) {
    triggers_.push_back({action->Time, action->Actions, false});
  }
  return true;
}

void HOMScrollLayer::Reset() {
  // A Duration of 0 or less leaves the timer alone, and Update then never stops the layer by time.
  if (record_ && record_->Duration > 0.0f) {
    timer_.duration = record_->Duration;
    timer_.remaining = record_->Duration;
  }
  for (Trigger& t : triggers_) t.fired = false;
  offset_ = origin_;
}

void HOMScrollLayer::Stop() {
  Running = false;
  // The timeout in Update and STOP_SCROLL both come here; the end actions run at each call.
  if (room_ && record_ && !record_->EndActions.empty()) {
    room_->RunActions(record_->EndActions, false, std::string());
  }
}

void HOMScrollLayer::SetOrigin(const Vec2& point) {
  // The offset keeps its distance to the origin: origin (0, 0) and offset (-30, 0) become (100,
  // 50) and (70, 50).
  offset_ = offset_ + (point - origin_);
  origin_ = point;
}

void HOMScrollLayer::Wrap() {
  Vec2 size(0.0f, 0.0f);
  picture_.GetSize(size, 1.0f);
  offset_.x = WrapAxis(offset_.x, origin_.x, size.x);
  offset_.y = WrapAxis(offset_.y, origin_.y, size.y);
}

void HOMScrollLayer::Update(float dt) {
  if (!Running || !record_) return;
  if (record_->Duration > 0.0f) {
    // Stop comes on the first update after remaining drops below 0.
    if (timer_.remaining < 0.0f) {
      Stop();
      return;
    }
    timer_.Advance(dt);
    const float elapsed = timer_.duration - timer_.remaining;
    for (Trigger& t : triggers_) {
      // Each trigger fires once its time is passed, then not again until Reset or Load: a trigger
      // at 3 fires on the first frame whose elapsed time exceeds 3.
      if (t.fired || !(t.time < elapsed) || !room_) continue;
      t.fired = true;
      room_->RunActions(t.actions, false, std::string());
    }
  }
  offset_ = offset_ + record_->Speed * dt;
  Wrap();
}

void HOMScrollLayer::Draw(const Vec2& /*position*/, const Vec2& viewOrigin, float zoom) {
  if (!record_) return;
  Vec2 own(0.0f, 0.0f);
  picture_.GetSize(own, 1.0f);
  // A picture without extent would never leave its row or column.
  if (!(own.x > 0.0f) || !(own.y > 0.0f)) return;
  const Vec2 end = origin_ + Area;
  if (end.x <= offset_.x) return;
  const Vec2 savedSize = picture_.size;
  const Vec2 savedPos = picture_.position;
  for (float x = offset_.x; x < end.x; x += own.x) {
    for (float y = offset_.y; y < end.y;) {
      const Vec2 drawnSize = own * (Scale * zoom);
      // Scale shrinks a tile about its cell's centre: at zoom 1, Scale 0.5 and width 40 make it 20
      // wide, set 10 in.
      const Vec2 drawnPos = (Vec2(x, y) - viewOrigin + own * ((1.0f - Scale) * 0.5f)) * zoom;
      picture_.size = drawnSize;
      picture_.position = drawnPos;
      const Vec2 clipMin(std::max(origin_.x, drawnPos.x), std::max(origin_.y, drawnPos.y));
      const Vec2 clipMax(std::min(end.x, drawnPos.x + drawnSize.x),
                         std::min(end.y, drawnPos.y + drawnSize.y));
      picture_.RenderClipped(clipMin, clipMax);
      if (!(drawnSize.y > 0.0f)) break;
      y += drawnSize.y;
      picture_.size = savedSize;
    }
  }
  picture_.size = savedSize;
  picture_.position = savedPos;
}

// ---- scroll item

HOMItemScroll::~HOMItemScroll() = default;

void HOMItemScroll::Init(const std::string& name, const std::string& customData, int32_t x,
                         int32_t y, int32_t width, int32_t height, int32_t layer,
                         const std::string& extra) {
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  if (ItemScanOnly || customData_.empty()) return;
  layer_ = std::make_unique<HOMScrollLayer>(room_);
  if (!layer_->Load(customData_)) {
    layer_.reset();
    return;
  }
  layer_->SetOrigin(GetPosition(true));
  layer_->Area = size_;
  layer_->Scale = scale_;
}

void HOMItemScroll::SetCustomData(const std::string& text) {
  // An existing layer keeps its origin, area, scale and Running across the new record; a new one
  // starts at origin (0, 0), area (1, 1) and scale 1.
  if (!layer_) layer_ = std::make_unique<HOMScrollLayer>(room_);
  if (!layer_->Load(text)) layer_.reset();
}

void HOMItemScroll::Update(float dt) {
  if (layer_) layer_->Update(dt);
}

void HOMItemScroll::Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  if (layer_) layer_->Draw(position, viewOrigin, zoom);
}

void HOMItemScroll::DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  if (layer_) layer_->DrawOverlay(position, viewOrigin, zoom);
}

bool HOMItemScroll::HitTest(const Vec2& point) {
  return layer_ ? layer_->HitTest(point) : false;
}

// ---- scroll commands

namespace {

class HOMActionScroll : public HOMAction {
 public:
  enum Command : uint32_t { kStart = 0, kStop = 1, kReset = 2 };
  HOMActionScroll(HOMItem* item, ActionInfo* record, HOMRoom* room, uint32_t command)
      : HOMAction(item, record, room), command_(command) {}

  void Execute() override {
    // Finished at once, also when refused or when the item has no layer.
    done_ = true;
    if (!item_ || item_->GetTypeName() != "scroll") {
      HOM_ACTION_REFUSE(this, " Need valid scroll item!");
      return;
    }
    HOMScrollLayer* layer = static_cast<HOMItemScroll*>(item_)->GetLayer();
    if (!layer) return;
    switch (command_) {
      case kStart:
        layer->Running = true;
        break;
      case kStop:
        layer->Stop();
        break;
      default:
        layer->Reset();
        break;
    }
  }

 private:
  uint32_t command_;
};

// The command is a template argument so each of the creators is a plain function.
template <uint32_t Command>
std::unique_ptr<HOMAction> MakeScrollAction(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<HOMActionScroll>(item, record, room, Command);
}

}  // namespace

void RegisterScrollActions() {
  ProvideActionCreator("START_SCROLL", &MakeScrollAction<HOMActionScroll::kStart>);
  ProvideActionCreator("STOP_SCROLL", &MakeScrollAction<HOMActionScroll::kStop>);
  ProvideActionCreator("RESET_SCROLL", &MakeScrollAction<HOMActionScroll::kReset>);
}

}  // namespace hom
