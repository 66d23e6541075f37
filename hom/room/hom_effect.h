// Scene effects: short-lived pictures over a rectangle of the screen (particles, sprite
// animations, videos, texts, fading and shattering pictures), made by name from the effect
// table and run by one manager that updates them and draws them in two layers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/named_set.h"
#include "hom/data/hom_data_effects.h"

namespace hom {

class HOMItem;

class HOMEffect {
 public:
  explicit HOMEffect(const EffectInfo* record);
  virtual ~HOMEffect();
  HOMEffect(const HOMEffect&) = delete;
  HOMEffect& operator=(const HOMEffect&) = delete;

  // Starts the effect; the base sends the sound events OnActivate and, when HasActiveLoop,
  // ActiveLoop. Types load what they draw here and set Done when something is missing.
  virtual void OnActivate();
  virtual void OnDeactivate();
  // Remaining time back to the full duration.
  virtual void Restart();
  // Asks the effect to end; the base ends it at the next Update.
  virtual void Stop();
  // Ends the effect at once; the base stops it.
  virtual void Kill();
  // When true, Update does not run the countdown.
  virtual bool IsUntimed() const;
  virtual bool HasActiveLoop() const;
  // The countdown; once it has run out (below 0) OnDeactivate and Done.
  virtual void Update(float dt);
  // origin: the room's view origin; scale: its zoom.
  virtual void Render(const Vec2& origin, float scale) = 0;

  // Counts the timer down unless untimed; OnDeactivate and Done once it has run out.
  void RunCountdown(float dt);
  // The activation's sound events (OnActivate, then ActiveLoop when HasActiveLoop).
  void SendActivateEvents();
  // Timer duration and remaining time both become seconds.
  void SetDuration(float seconds);
  // The effect keeps the record it runs from (one made by the caller, which no table holds).
  void TakeRecord(std::unique_ptr<const EffectInfo> record);
  bool OwnsRecord() const { return ownedRecord_ != nullptr; }

  const EffectInfo* Record = nullptr;
  HOMItem* Target = nullptr;  // not owned
  math::Counter Timer{1.0f, 1.0f};
  Vec2 Position{0.0f, 0.0f};  // top-left, screen fractions
  Vec2 Offset{0.0f, 0.0f};    // the record's pixel offset in screen fractions
  Vec2 Size{0.0f, 0.0f};
  int32_t Layer = -1;
  std::string Params;
  bool Done = false;

 private:
  std::unique_ptr<const EffectInfo> ownedRecord_;
};

// The one manager of running effects.
class HOMEffectFactory {
 public:
  using Registry = num::MetaFactory1<HOMEffect, const EffectInfo*>;
  using Creator = Registry::Creator;

  static HOMEffectFactory& Instance();
  // Effect types by name (letter case ignored). The manager's constructor registers the
  // framework's types without replacing names registered before.
  static Registry& TypeRegistry();

  HOMEffectFactory();
  // Deletes every running effect.
  ~HOMEffectFactory();
  HOMEffectFactory(const HOMEffectFactory&) = delete;
  HOMEffectFactory& operator=(const HOMEffectFactory&) = delete;

  // "name" or "name[params]" looked up in the effect table; none without a record or a
  // registered type. With start the manager runs and owns the effect; without, the caller
  // activates, updates, draws and deletes it.
  HOMEffect* Create(const std::string& text, const Vec2& position, const Vec2& size, bool start,
                    int32_t layer, HOMItem* target);
  // The same from a record the caller keeps; an empty params takes the record's
  // DefaultParams.
  HOMEffect* Spawn(const EffectInfo* record, const Vec2& position, const Vec2& size,
                   const std::string& params, bool start, int32_t layer, HOMItem* target);
  // The same from a record the effect keeps; the record goes when no effect is made.
  HOMEffect* Spawn(std::unique_ptr<const EffectInfo> record, const Vec2& position, const Vec2& size,
                   const std::string& params, bool start, int32_t layer, HOMItem* target);
  // Takes a running effect out of the list; destroy deactivates and deletes it, otherwise
  // the caller owns it from now on. An effect not in the list is left alone.
  void Remove(HOMEffect* effect, bool destroy);

  // Once a frame: updates every running effect, deletes those that are done.
  void Update(float dt);
  // The effects of a negative layer, drawn right after the room.
  void RenderRoomLayer(const Vec2& origin, float scale);
  // The effects of layer 0 or more, drawn on top of everything.
  void RenderTopLayer(const Vec2& origin, float scale);

  void SortByLayer();
  // Deletes every running effect without deactivating it (shut-down).
  void DeleteAll();

  const std::vector<HOMEffect*>& Running() const { return running_; }
  int32_t GetTopLayerStart() const { return topLayerStart_; }
  bool IsRunning(const HOMEffect* effect) const;

 private:
  std::vector<HOMEffect*> running_;  // owned, ascending Layer
  int32_t topLayerStart_ = -1;
};

// A warning of the effects (the file name tags the log line).
void LogEffectWarning(const std::string& text);

}  // namespace hom
