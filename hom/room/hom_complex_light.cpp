/*
 * Implements the COMPLEX_LIGHT room action and the tutorial pointer helpers. Execute checks the
 * room and VAR1, then Load reads the named table from the cached Lua state, sets the cursor,
 * starts a lightscene room effect and builds one entry per listed item. Each frame, Update lights
 * an entry's spot once its keywords are set (or its item is shown). When the done keyword is set,
 * Update switches to ending and lowers the scene's darkness over the fade time before marking the
 * action done. The scene belongs to the room effect, so SceneAlive re-checks it every frame, and
 * the item registry's destroyed event drops entries whose items are deleted.
 */
#include "hom/room/hom_complex_light.h"

#include <algorithm>
#include <vector>

#include "core/log.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "script/state_cache.h"
#include "ui/ui_widget.h"
#include "vfx/light_scene.h"

namespace hom {

namespace {

HOMTutorialPointer* RunningPointerOrReport() {
  HOMTutorialPointerOwner* owner = HOMTutorialPointerOwner::Get();
  // With no owner there is no pointer to move, and callers then do nothing.
  return owner ? owner->RunningPointer() : nullptr;
}

bool KeywordsSet(const std::string& keywords) {
  HOMGameRMS* rms = HOMGameRMS::Instance();
  // Without a keyword store, no keyword counts as set.
  return rms && rms->TestKeywords(keywords, false);
}

}  // namespace

HOMComplexLight::HOMComplexLight(HOMItem* item, ActionInfo* record, HOMRoom* room)
    : HOMAction(item, record, room) {
  // Registered with this as user data; the destructor unregisters before the object goes, so the
  // callback never sees a deleted action.
  HOMItemRegistry::Instance()
      .GetEvent(HOMItemRegistry::kDestroyed)
      .Register(this, &HOMComplexLight::OnItemDestroyed, this);
}

HOMComplexLight::~HOMComplexLight() {
  HOMItemRegistry::Instance().GetEvent(HOMItemRegistry::kDestroyed).Unregister(this);
  lights_.clear();
  // Resets the default cursor only when Load set one from LightCursor.
  if (!cursor_.empty()) HOMCursorManager::Instance().SetDefaultCursor(0);
}

void HOMComplexLight::OnItemDestroyed(HOMItem* item, void* user) {
  auto* self = static_cast<HOMComplexLight*>(user);
  for (auto it = self->lights_.begin(); it != self->lights_.end(); ++it) {
    // Only the first entry for the item is removed; the return right after erase keeps the
    // invalidated iterator from being used.
    if ((*it)->item != item) continue;
    // The light is taken out of the scene only while the scene still exists; otherwise SceneAlive
    // has already cleared the entries' light pointers.
    if ((*it)->light && self->SceneAlive()) self->scene_->RemoveLight((*it)->light);
    self->lights_.erase(it);
    return;
  }
}

bool HOMComplexLight::SceneAlive() {
  if (!scene_) return false;
  // The scene is looked up among the room's running effects by object, with an empty name.
  if (!room_ || !room_->FindRoomEffect(std::string(), scene_)) {
    // Its entries' lights went with it.
    scene_ = nullptr;
    for (auto& entry : lights_) entry->light = nullptr;
    return false;
  }
  return true;
}

void HOMComplexLight::Execute() {
  if (!room_) {
    VLOG(MSG_BADDATA, "Warning!!! Complex light requires a valid room!!!");
    done_ = true;
    return;
  }
  // VAR1 names the global table to read from complex_lights.lua.
  if (record_->Var1.empty()) {
    VLOG(MSG_BADDATA, "Warning!!! Complex light needs VAR1 to be set!!!");
    done_ = true;
    return;
  }
  // A failed load ends the action at once.
  if (!Load(record_->Var1)) done_ = true;
}

bool HOMComplexLight::Load(const std::string& name) {
  if (!room_) {
    VLOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
    return false;
  }
  script::StateCache& cache = script::StateCache::Instance();
  // The state is borrowed from the cache, and every return path below releases it.
  LuaPlus::LuaState* state = cache.Get(kFile);
  if (!state) return false;
  LuaPlus::LuaObject table = state->GetGlobal(name.c_str());
  if (!table.IsTable()) {
    VLOG(MSG_ERROR, "Unable to find entry " << name << " in complex light data!!!");
    cache.Release(state);
    return false;
  }
  const std::string lightImg = script::ReadString(table, "LightImg", "");
  std::string lightItem = script::ReadString(table, "LightItem", "");
  cursor_ = script::ReadString(table, "LightCursor", "");
  doneKeyword_ = script::ReadString(table, "KeywordDone", "");
  // Duration and remaining are both set, so the ending fade starts from its full length (0.5 s by
  // default).
  const float fadeTime = script::ReadFloat(table, "FadeOutTime", 0.5f);
  fade_.duration = fadeTime;
  fade_.remaining = fadeTime;
  // The effect name is built from these values: LightImg "glow" with LightItem "lamp" gives
  // "lightscene[glow[lamp]]", and without LightItem it gives "lightscene[glow]".
  if (!lightItem.empty()) lightItem = "[" + lightItem + "]";
  if (!cursor_.empty()) HOMCursorManager::Instance().SetDefaultCursorByName(cursor_);
  // A light whose done keyword is already set is not started again; false makes Execute end the
  // action.
  if (!doneKeyword_.empty() && KeywordsSet(doneKeyword_)) {
    VLOG(MSG_COMMENT, "Complex light " << name << " already ended; not loading again");
    cache.Release(state);
    return false;
  }
  HOMRoomFx* fx = room_->StartRoomEffect("lightscene[" + lightImg + lightItem + "]");
  if (!fx) {
    VLOG(MSG_ERROR, "Failed to create lightscene lighting[" << lightImg << "] !!!");
    cache.Release(state);
    return false;
  }
  // The scene is owned by the room effect; this object only keeps a pointer to it.
  scene_ = static_cast<vfx::VFXLightScene*>(fx->GetEffectObject());
  LuaPlus::LuaObject lights = script::GetField(table, "Lights");
  if (lights.IsTable()) {
    const int count = lights.GetTableCount();
    // Lua indexes start at 1. Entries that are not tables, or that name items the room does not
    // have, are skipped.
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = lights.GetByIndex(i);
      if (!entry.IsTable()) continue;
      const std::string itemName = script::ReadString(entry, "Item", "");
      HOMItem* item = room_->Items.FindByName(itemName);
      if (!item) {
        VLOG(MSG_BADDATA, "Warning!!! Could not find item " << itemName << " for complex light!!!");
        continue;
      }
      auto light = std::make_unique<ComplexLightEntry>();
      light->item = item;
      light->keywords = script::ReadString(entry, "Keyword", "");
      light->image = script::ReadString(entry, "Image", "");
      lights_.push_back(std::move(light));
    }
  }
  cache.Release(state);
  // True whenever the room effect gave a scene, even when no entries were built.
  return scene_ != nullptr;
}

void HOMComplexLight::Update(float dt) {
  HOMAction::Update(dt);
  // The base update runs first; nothing more happens before the action is started or after it is
  // done.
  if (done_ || !IsStarted()) return;
  // REMOVE_ROOMFX may have ended the scene under the running action.
  if (!SceneAlive()) {
    done_ = true;
    return;
  }
  if (!ending_) {
    if (!doneKeyword_.empty() && KeywordsSet(doneKeyword_)) {
      // Once ending, the fade restarts from its full duration, whatever it counted before.
      fade_.remaining = fade_.duration;
      ending_ = true;
      return;
    }
    for (auto& entry : lights_) {
      // Each entry is lit once: entries that already have a light, or whose item was destroyed,
      // are passed over.
      if (entry->light || !entry->item) continue;
      // An entry without keywords lights as soon as its item is shown.
      const bool due = entry->keywords.empty() ? entry->item->IsShown()
                                               : KeywordsSet(entry->keywords);
      if (!due) continue;
      // An item at (100, 50) with size (40, 20) gets its light at (120, 60).
      const Vec2 centre = entry->item->GetPosition(true) + entry->item->GetSize() * 0.5f;
      entry->light = scene_->AddLight(entry->image, centre, 0xFFFFFFFF);
    }
    return;
  }
  // The action is done once the fade timer has run past zero, which is one frame after the
  // darkness reaches 0.
  if (fade_.remaining < 0.0f) {
    done_ = true;
    return;
  }
  fade_.Advance(dt);
  // With duration 0.5 and remaining 0.2, progress is 0.6 and darkness is 0.4. A zero duration
  // gives progress 1, so the darkness goes at once.
  const float progress =
      fade_.duration > 0.0f ? std::clamp(1.0f - fade_.remaining / fade_.duration, 0.0f, 1.0f)
                            : 1.0f;
  scene_->darkness = 1.0f - progress;
}

void HOMComplexLight::Finish() {
  // Stopping the room effect deletes the scene, so this is done only while the scene still exists.
  if (room_ && SceneAlive()) room_->StopRoomEffectByObject(scene_, true);
}

std::unique_ptr<HOMAction> CreateComplexLight(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<HOMComplexLight>(item, record, room);
}

// ---- tutorial pointer

void PointTutorialAtItem(HOMTutorialPointer* pointer, HOMItem* item) {
  // FitSize may change size, and the centre is taken from the changed size.
  if (!pointer || !item) return;
  Vec2 size = item->GetSize();
  const float scale = pointer->FitSize(size, true);
  pointer->PlaceAt(item->GetPosition(true) + size * 0.5f, scale);
}

void PointTutorialAtWidget(HOMTutorialPointer* pointer, ui::UIWidget* widget) {
  if (!pointer || !widget) return;
  Vec2 size = widget->size;
  const float scale = pointer->FitSize(size, false);
  pointer->PlaceAt(widget->position + size * 0.5f, scale);
}

HOMTutorialPointer* GetRunningTutorialPointer() {
  // IsRegistered is checked first, so Get is never called without an owner.
  if (!HOMTutorialPointerOwner::IsRegistered()) return nullptr;
  return HOMTutorialPointerOwner::Get()->RunningPointer();
}

void PointRunningTutorialAtItem(HOMItem* item) {
  if (HOMTutorialPointer* pointer = RunningPointerOrReport()) PointTutorialAtItem(pointer, item);
}

void PointRunningTutorialAtWidget(ui::UIWidget* widget) {
  if (HOMTutorialPointer* pointer = RunningPointerOrReport()) {
    PointTutorialAtWidget(pointer, widget);
  }
}

}  // namespace hom

VANTOR_SEAM_DEFINE(hom::HOMTutorialPointerOwner, "HOMTutorialPointer")
