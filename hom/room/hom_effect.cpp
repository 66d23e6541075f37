/*
 * Implements the base effect and the factory that makes and runs effects. Create looks up the
 * effect record named by the text and hands it to Spawn. Spawn builds the effect through the type
 * registry, keyed by the record's Type, and fills in its placement; when started, it activates the
 * effect and lists it in running_. running_ is kept sorted by Layer, and topLayerStart_ marks
 * where the layers that are zero or above begin. Update runs each listed effect, then deactivates
 * and deletes those that report Done; the two render methods draw the lists on either side of
 * topLayerStart_.
 */
#include "hom/room/hom_effect.h"

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "cutscene/video.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_effects.h"
#include "hom/room/hom_effect_kinds.h"
#include "hom/room/hom_effect_particles.h"
#include "particles/effect_store.h"

namespace hom {

namespace {

void FireEffectSound(const EffectInfo* record, int32_t event) {
  // A null record fires no sound.
  if (!record) return;
  HOMAudioManager::Instance().FireEffectEvent(record, record->Name, event);
}

template <typename T>
std::unique_ptr<HOMEffect> MakeEffectOf(const EffectInfo* record) {
  return std::make_unique<T>(record);
}

std::unique_ptr<HOMEffect> MakePartEffect(const EffectInfo* r, bool trigger, bool centre,
                                          bool trail) {
  return std::make_unique<HOMEffectPart>(r, trigger, centre, trail);
}

}  // namespace

void LogEffectWarning(const std::string& text) {
  VLOG(MSG_WARNING, text);
}

// --- HOMEffect ------------------------------------------------------------------------------

HOMEffect::HOMEffect(const EffectInfo* record) : Record(record) {}

HOMEffect::~HOMEffect() = default;

void HOMEffect::OnActivate() {
  SendActivateEvents();
}

void HOMEffect::OnDeactivate() {
  FireEffectSound(Record, kEventOnDeactivate);
}

void HOMEffect::Restart() {
  // Refills the countdown to its full duration.
  Timer.remaining = Timer.duration;
}

void HOMEffect::Stop() {
  // Minus one is already below zero, so the next RunCountdown ends the effect, firing the
  // deactivate sound and setting Done.
  Timer.remaining = -1.0f;
}

void HOMEffect::Kill() {
  Stop();
}

// The base effect is always timed, so RunCountdown can finish it.
bool HOMEffect::IsUntimed() const {
  return false;
}

bool HOMEffect::HasActiveLoop() const {
  return true;
}

void HOMEffect::Update(float dt) {
  RunCountdown(dt);
}

void HOMEffect::RunCountdown(float dt) {
  // Untimed effects never finish through the countdown.
  if (IsUntimed()) return;
  Timer.Advance(dt);
  // Only a remaining value below zero ends the effect; exactly zero does not.
  if (Timer.remaining < 0.0f) {
    OnDeactivate();
    Done = true;
  }
}

void HOMEffect::SendActivateEvents() {
  FireEffectSound(Record, kEventOnActivate);
  if (HasActiveLoop()) FireEffectSound(Record, kEventActiveLoop);
}

void HOMEffect::SetDuration(float seconds) {
  // Both values are set, so the countdown restarts at the new length.
  Timer.duration = seconds;
  Timer.remaining = seconds;
}

void HOMEffect::TakeRecord(std::unique_ptr<const EffectInfo> record) {
  // Record points into the owned copy, which lives as long as the effect.
  Record = record.get();
  ownedRecord_ = std::move(record);
}

// --- HOMEffectFactory -----------------------------------------------------------------------

HOMEffectFactory& HOMEffectFactory::Instance() {
  // Made on first use and kept until program exit.
  static HOMEffectFactory factory;
  return factory;
}

HOMEffectFactory::Registry& HOMEffectFactory::TypeRegistry() {
  static Registry registry;
  return registry;
}

HOMEffectFactory::HOMEffectFactory() {
  // Made first, so they outlive the running effects that hold their systems and videos.
  part2d::Part2DCache::Instance();
  cutscene::VideoCache::Instance();
  // The names registered here are matched against each record's Type. The part flags are (trigger,
  // centre, trail), so "part_trail" sets centre and trail but not trigger.
  Registry& r = TypeRegistry();
  r.Register("part", [](const EffectInfo* e) { return MakePartEffect(e, false, false, false); });
  r.Register("part_trigger",
             [](const EffectInfo* e) { return MakePartEffect(e, true, false, false); });
  r.Register("part_point",
             [](const EffectInfo* e) { return MakePartEffect(e, false, true, false); });
  r.Register("part_trigpoint",
             [](const EffectInfo* e) { return MakePartEffect(e, true, true, false); });
  r.Register("part_trail",
             [](const EffectInfo* e) { return MakePartEffect(e, false, true, true); });
  r.Register("hint", [](const EffectInfo* e) -> std::unique_ptr<HOMEffect> {
    return std::make_unique<HOMEffectHint>(e, false);
  });
  r.Register("hint2", [](const EffectInfo* e) -> std::unique_ptr<HOMEffect> {
    return std::make_unique<HOMEffectHint>(e, true);
  });
  r.Register("sprite", &MakeEffectOf<HOMEffectSprite>);
  r.Register("video", &MakeEffectOf<HOMEffectVideo>);
  r.Register("edge_trigger", [](const EffectInfo* e) -> std::unique_ptr<HOMEffect> {
    return std::make_unique<HOMEffectEdge>(e, true);
  });
  r.Register("edge_part", [](const EffectInfo* e) -> std::unique_ptr<HOMEffect> {
    return std::make_unique<HOMEffectEdge>(e, false);
  });
  r.Register("text", &MakeEffectOf<HOMEffectText>);
  r.Register("fadeimage", &MakeEffectOf<HOMEffectFadeImage>);
  r.Register("shatter", &MakeEffectOf<HOMEffectShatter>);
}

HOMEffectFactory::~HOMEffectFactory() {
  DeleteAll();
}

HOMEffect* HOMEffectFactory::Create(const std::string& text, const Vec2& position, const Vec2& size,
                                    bool start, int32_t layer, HOMItem* target) {
  std::string name;
  std::string params;
  util::SplitEnclosed(text, '[', ']', name, params);
  // The name part of the text selects the record; an unknown name gives null and nothing is made.
  const EffectInfo* record = EffectData::Instance().Find(name);
  if (!record) return nullptr;
  return Spawn(record, position, size, params, start, layer, target);
}

HOMEffect* HOMEffectFactory::Spawn(const EffectInfo* record, const Vec2& position, const Vec2& size,
                                   const std::string& params, bool start, int32_t layer,
                                   HOMItem* target) {
  if (!record) return nullptr;
  // A type with no registered maker gives null and nothing is listed.
  std::unique_ptr<HOMEffect> made = TypeRegistry().CreateObject(record->Type, record);
  if (!made) return nullptr;
  HOMEffect* effect = made.release();
  // Empty params fall back to the record's defaults.
  effect->Params = params.empty() ? record->DefaultParams : params;
  effect->Target = target;
  effect->Position = position;
  effect->Size = size;
  // The pixel offset is turned into screen fractions: OffsetX 64 on a screen 1280 wide gives 0.05.
  effect->Offset =
      Vec2(record->OffsetX * ScreenMetrics.invWidth, record->OffsetY * ScreenMetrics.invHeight);
  // An effect that is not started is returned unlisted, without its layer set and without
  // activation. The factory keeps no pointer to it.
  if (!start) return effect;
  effect->Layer = layer;
  effect->OnActivate();
  // A failed activation is listed all the same; the next Update removes it.
  running_.push_back(effect);
  SortByLayer();
  return effect;
}

HOMEffect* HOMEffectFactory::Spawn(std::unique_ptr<const EffectInfo> record, const Vec2& position,
                                   const Vec2& size, const std::string& params, bool start,
                                   int32_t layer, HOMItem* target) {
  // A running effect stays listed until the next Update, so it is still there to take it.
  HOMEffect* effect = Spawn(record.get(), position, size, params, start, layer, target);
  if (effect) effect->TakeRecord(std::move(record));
  return effect;
}

void HOMEffectFactory::Remove(HOMEffect* effect, bool destroy) {
  auto it = std::find(running_.begin(), running_.end(), effect);
  // Only listed effects are handled.
  if (it == running_.end()) return;
  running_.erase(it);
  // Without destroy, the effect leaves the list but stays alive for the caller.
  if (destroy) {
    effect->OnDeactivate();
    delete effect;
  }
  // Re-sorting also recomputes topLayerStart_, since the indexes have shifted.
  SortByLayer();
}

void HOMEffectFactory::Update(float dt) {
  // An effect's update may start or remove others (and so re-sort the list): walk a copy
  // and skip what has left the list meanwhile.
  const std::vector<HOMEffect*> walk = running_;
  bool removed = false;
  // Walks the copy from the last index to the first.
  for (size_t i = walk.size(); i-- > 0;) {
    HOMEffect* effect = walk[i];
    if (!IsRunning(effect)) continue;
    effect->Update(dt);
    // An effect that another effect's update has already removed is skipped, so it is never
    // deleted twice.
    if (!effect->Done || !IsRunning(effect)) continue;
    // A countdown end has sent OnDeactivate already; the sound layer gets it twice.
    effect->OnDeactivate();
    running_.erase(std::find(running_.begin(), running_.end(), effect));
    delete effect;
    removed = true;
  }
  if (removed) SortByLayer();
}

void HOMEffectFactory::RenderRoomLayer(const Vec2& origin, float scale) {
  // A topLayerStart_ of -1 means no effect has a layer of zero or above, so every effect draws in
  // the room layer.
  const size_t end = topLayerStart_ < 0 ? running_.size() : static_cast<size_t>(topLayerStart_);
  for (size_t i = 0; i < end && i < running_.size(); ++i) running_[i]->Render(origin, scale);
}

void HOMEffectFactory::RenderTopLayer(const Vec2& origin, float scale) {
  if (topLayerStart_ < 0) return;
  for (size_t i = static_cast<size_t>(topLayerStart_); i < running_.size(); ++i) {
    running_[i]->Render(origin, scale);
  }
}

void HOMEffectFactory::SortByLayer() {
  // std::sort is not stable, so effects on the same layer may change their relative order.
  std::sort(running_.begin(), running_.end(),
            [](const HOMEffect* a, const HOMEffect* b) { return a->Layer < b->Layer; });
  topLayerStart_ = -1;
  // With layers [-2, -1, 0, 3], topLayerStart_ becomes 2.
  for (size_t i = 0; i < running_.size(); ++i) {
    if (running_[i]->Layer >= 0) {
      topLayerStart_ = static_cast<int32_t>(i);
      break;
    }
  }
}

void HOMEffectFactory::DeleteAll() {
  std::vector<HOMEffect*> doomed;
  // Swapping empties the list before the deletes; these effects get no OnDeactivate call.
  doomed.swap(running_);
  topLayerStart_ = -1;
  for (HOMEffect* effect : doomed) delete effect;
}

bool HOMEffectFactory::IsRunning(const HOMEffect* effect) const {
  // A linear search over the running list.
  return std::find(running_.begin(), running_.end(), effect) != running_.end();
}

}  // namespace hom
