/*
 * Drives scripted lightning inside a room item. HOMLightning reads a Lightning table through the
 * script state cache and builds a vfx::Lightning effect and a list of bolt paths. Update counts
 * down a random interval and then fires a burst with a random number of strikes. Each strike runs
 * on a random bolt path and fires the trigger action list and sound, while a flash item is shown
 * during live bolts and hidden between them. HOMItemLightning owns one HOMLightning, rebuilds it
 * on every SetCustomData, and draws its effect.
 */
#include "hom/room/hom_lightning.h"

#include <cstdlib>

#include "audio/audio_manager.h"
#include "core/random_gen.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "script/state_cache.h"
#include "vfx/lightning.h"

namespace hom {

HOMLightning::HOMLightning(HOMRoom* room) : room_(room) {
  // This object is registered as the user data of the item-destroyed event, so flashItem_ never
  // dangles; the destructor unregisters it.
  HOMItemRegistry::Instance()
      .GetEvent(HOMItemRegistry::kDestroyed)
      .Register(this, &HOMLightning::OnItemDestroyed, this);
}

HOMLightning::~HOMLightning() {
  HOMItemRegistry::Instance().GetEvent(HOMItemRegistry::kDestroyed).Unregister(this);
}

void HOMLightning::OnItemDestroyed(HOMItem* item, void* user) {
  auto* lightning = static_cast<HOMLightning*>(user);
  // Only the item being destroyed is forgotten; any other flash item is kept.
  if (lightning->flashItem_ == item) lightning->flashItem_ = nullptr;
}

void HOMLightning::Load(const std::string& path) {
  script::StateCache& cache = script::StateCache::Instance();
  LuaPlus::LuaState* state = cache.Get(path);
  // A missing state leaves the object unloaded: effect_ stays null and Update does nothing.
  if (!state) return;
  LuaPlus::LuaObject table = state->GetGlobal("Lightning");
  if (table.IsTable()) LoadFromTable(table);
  cache.Release(state);
}

void HOMLightning::LoadFromTable(const LuaPlus::LuaObject& t) {
  // Every load makes a new effect. A missing key gives the default written here, so a missing
  // MinInterval gives 1.0 rather than the member's 5.0.
  effect_ = std::make_unique<vfx::Lightning>(this);
  effect_->SetImage(script::ReadString(t, "Image", ""));
  MinInterval = script::ReadFloat(t, "MinInterval", 1.0f);
  MaxInterval = script::ReadFloat(t, "MaxInterval", 10.0f);
  MinTrigger = script::ReadInt(t, "MinTrigger", 1);
  MaxTrigger = script::ReadInt(t, "MaxTrigger", 1);
  vfx::Lightning& e = *effect_;
  e.Jitter = script::ReadFloat(t, "Jitter", 0.14f);
  e.JitterReduction = script::ReadFloat(t, "JitterReduction", 0.3f);
  e.Recursions = script::ReadInt(t, "Recursions", 5);
  e.BranchProb = script::ReadInt(t, "BranchProb", 30);
  e.BranchDeviation = script::ReadFloat(t, "BranchDeviation", 0.2f);
  e.BranchAlpha = script::ReadFloat(t, "BranchAlpha", 0.3f);
  e.BranchLength = script::ReadFloat(t, "BranchLength", 0.55f);
  e.Duration = script::ReadFloat(t, "Duration", 0.1f);
  e.RepeatC = script::ReadInt(t, "RepeatC", 3);
  e.RayWidth = script::ReadFloat(t, "RayWidth", 1.0f);
  e.Color = script::ReadColor(t, "Color", math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  FlashLayer = script::ReadString(t, "FlashLayer", "");
  TriggerEvent = script::ReadString(t, "TriggerEvent", "");
  TriggerSound = script::ReadString(t, "TriggerSound", "");
  bolts_.clear();
  LuaPlus::LuaObject bolts = script::GetField(t, "Bolts");
  if (bolts.IsTable()) {
    const int count = bolts.GetTableCount();
    // Lua arrays are read from index 1; non-table entries are skipped, and a missing From or To
    // becomes the origin.
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = bolts.GetByIndex(i);
      if (!entry.IsTable()) continue;
      bolts_.push_back({script::ReadVec2(entry, "From", Vec2(0.0f, 0.0f)),
                        script::ReadVec2(entry, "To", Vec2(0.0f, 0.0f))});
    }
  }
  // Clamps the loaded values: MinInterval 0 becomes 0.01, and then a MaxInterval of 0.005 becomes
  // 0.02; MinTrigger 0 becomes 1, and a MaxTrigger below it is raised to match.
  if (MinInterval < 0.01f) MinInterval = 0.01f;
  if (MaxInterval < MinInterval) MaxInterval = MinInterval + 0.01f;
  RestartInterval();
  if (MinTrigger < 1) MinTrigger = 1;
  if (MaxTrigger < MinTrigger) MaxTrigger = MinTrigger;
  strikesLeft_ = 0;
  // The flash item is looked up later, in the first Update with a positive dt.
  flashPending_ = !FlashLayer.empty();
}

void HOMLightning::RestartInterval() {
  const float t = RandomGen::Instance().RangeFloat(MinInterval, MaxInterval);
  // Both fields are set, so Progress-style ratios start at zero and the countdown starts from
  // full.
  interval_.duration = t;
  interval_.remaining = t;
}

void HOMLightning::HideFlash() {
  // Hiding uses the removed flag, and the item is only notified when the flag actually changes.
  if (flashItem_ && !flashItem_->IsRemoved()) {
    flashItem_->SetRemoved(true);
    flashItem_->OnVisibilityChanged();
  }
}

void HOMLightning::OnStrikeEnd(const Vec2* /*start*/, const Vec2* /*end*/,
                               int32_t /*flashesDone*/, void* user) {
  static_cast<HOMLightning*>(user)->HideFlash();
}

void HOMLightning::Update(float dt) {
  // Without a loaded file there is no effect: nothing strikes and nothing is drawn.
  if (!effect_) return;
  // Runs once: the found item is made inactive but visible, with change recording off and
  // restoring on. If no item is found, flashItem_ stays null and the lookup is not retried.
  if (flashPending_ && dt > 0.0f) {
    if (room_) flashItem_ = room_->Items.FindByName(FlashLayer);
    if (flashItem_) {
      flashItem_->SetRecordChanges(false);
      flashItem_->SetRestoreChanges(true);
      flashItem_->SetActive(false);
      flashItem_->SetVisible(true);
    }
    flashPending_ = false;
  }
  // While any bolt is live, the flash is shown and only the effect advances; the interval clock is
  // frozen.
  if (!effect_->GetBolts().empty()) {
    if (flashItem_ && flashItem_->IsRemoved()) {
      flashItem_->SetRemoved(false);
      flashItem_->OnVisibilityChanged();
    }
    effect_->Update(dt);
    return;
  }
  // With no bolt paths nothing ever strikes, but the effect is still updated below.
  if (!bolts_.empty()) {
    HideFlash();
    // Between bursts the interval counts down. Inside a burst, remaining is forced negative so the
    // next strike fires on the next tick without live bolts.
    if (strikesLeft_ < 1) {
      interval_.Advance(dt);
    } else {
      interval_.remaining = -1.0f;
    }
    if (interval_.remaining < 0.0f) {
      const LightningBoltPath& bolt =
          bolts_[static_cast<size_t>(std::rand()) % bolts_.size()];
      effect_->Strike(bolt.From, bolt.To, &HOMLightning::OnStrikeEnd, this);
      ++strikeCount_;
      if (room_ && !TriggerEvent.empty()) room_->RunActions(TriggerEvent, false, std::string());
      if (!TriggerSound.empty()) audio::AudioManager::Instance().PlaySound(TriggerSound, false);
      // With MinTrigger 2 and MaxTrigger 4, a draw of 3 sets strikesLeft_ to 2, so two more
      // strikes follow, one per idle tick, and the interval restarts when it reaches 0. With
      // MaxTrigger 1 there is one strike per interval.
      if (strikesLeft_ < 1) {
        strikesLeft_ =
            MaxTrigger >= 2 ? RandomGen::Instance().RangeInt(MinTrigger, MaxTrigger) - 1 : 0;
      } else {
        --strikesLeft_;
      }
      if (strikesLeft_ < 1) RestartInterval();
    }
  }
  effect_->Update(dt);
}

// ---- item

HOMItemLightning::~HOMItemLightning() = default;

void HOMItemLightning::Init(const std::string& name, const std::string& customData, int32_t x,
                            int32_t y, int32_t width, int32_t height, int32_t layer,
                            const std::string& extra) {
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  // Unless items are only being scanned, the lightning name is taken from extra, then customData,
  // then the item's name.
  if (!ItemScanOnly) {
    if (!extra.empty()) {
      SetCustomData(extra);
    } else {
      SetCustomData(customData.empty() ? name : customData);
    }
  }
  shown_ = IsShown();
}

void HOMItemLightning::SetCustomData(const std::string& text) {
  customData_ = text;
  // The old lightning hides its flash and forgets the flash item before it is destroyed; its
  // destructor then unregisters it from the destroyed event.
  if (lightning_) {
    lightning_->HideFlash();
    lightning_->ForgetFlashItem();
    lightning_.reset();
  }
  lightning_ = std::make_unique<HOMLightning>(room_);
  lightning_->Load("effects/" + text + ".lua");
}

void HOMItemLightning::Update(float dt) {
  HOMItem::Update(dt);
  if (!lightning_) return;
  // On the tick the item stops being shown, the flash is hidden and that tick's lightning update
  // is skipped. Later hidden ticks still update unless the item is paused.
  if (shown_ && !IsShown()) {
    lightning_->HideFlash();
    shown_ = false;
    return;
  }
  shown_ = IsShown();
  if (!paused_) lightning_->Update(dt);
}

void HOMItemLightning::Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  if (!lightning_ || !lightning_->GetEffect()) return;
  // The effect is drawn at the view origin moved by the item's offset from the given position.
  lightning_->GetEffect()->Render(viewOrigin + (GetPosition(true) - position), zoom);
}

}  // namespace hom
