/*
 * Implements the effect, sound and achievement action types, each finishing in a single Execute.
 * Every Execute marks the action done before its checks, so any refusal or early return ends it
 * after one run. The room handles item effects and room effects. The audio manager and the
 * sound-event manager handle sounds. The application's achievement manager handles keywords,
 * counters and timers. RegisterEffectActions binds script names to creators, some with fixed
 * constructor arguments.
 */
#include "hom/room/hom_actions_effect.h"

#include <cstdlib>
#include <string>

#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "audio/audio_manager.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_complex_light.h"
#include "hom/room/hom_room.h"

namespace hom {

// The sound table's type names ("instant", "loop", "sting", "music", "set"; others instant).
// Declared here: the table's header spells the sound types out again and clashes with the
// sound-event manager's.
int32_t ParseSoundType(const std::string& text);

namespace {

// Builds T from the action's item, record and room followed by the compile-time Args, so one class
// serves several script names: ADD_ROOMFX passes true and REMOVE_ROOMFX passes false.
template <typename T, auto... Args>
std::unique_ptr<HOMAction> EffectActionMake(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<T>(item, record, room, Args...);
}

// The application's achievement manager, or none.
Achievements* EffectActionAchievements() {
  // Without a global application there is no manager, and every achievement action then ends
  // silently, without even the Var1 check.
  return g_app ? g_app->GetAchievements() : nullptr;
}

}  // namespace

void HOMActionCreateEffect::Execute() {
  // Set first so that every path below, refused or not, ends the action.
  done_ = true;
  if (!item_) {
    HOM_ACTION_REFUSE(this, " Create effect needs a valid item!");
    return;
  }
  if (!room_) {
    HOM_ACTION_REFUSE(this, " Create effect needs a valid room!");
    return;
  }
  if (record_->Var1.empty()) {
    HOM_ACTION_REFUSE(this, " Create effect need at least Var1 set!");
    return;
  }
  // An unknown Var2 name gives no followed item rather than a refusal.
  HOMItem* owner = record_->Var2.empty() ? nullptr : FindActionRoomItem(room_, record_->Var2);
  // A lower layer draws in front: 1 just before the item, 9999 before everything.
  const int32_t offset = record_->Var3.empty() ? 1 : 9999;
  // Any text in Var3, "0" included, selects 9999. A failed creation is the only refusal logged
  // after the effect was tried.
  if (!room_->CreateEffectOnItem(record_->Var1, item_, owner, offset)) {
    HOM_ACTION_REFUSE(this, " Create effect failed, " << record_->Var1 << " does not exist!!!");
  }
}

HOMActionRoomEffect::HOMActionRoomEffect(HOMItem* item, ActionInfo* record, HOMRoom* room, bool add)
    : HOMAction(item, record, room), add_(add) {}

void HOMActionRoomEffect::Execute() {
  done_ = true;
  if (!room_) {
    HOM_ACTION_REFUSE(this, " Room effect needs a valid room!");
    return;
  }
  if (record_->Var1.empty()) {
    HOM_ACTION_REFUSE(this, " Room effect need at least Var1 set!");
    return;
  }
  // A running effect is known by its kind: "snow[demo_snow]" runs as "snow".
  std::string kind;
  std::string params;
  util::SplitEnclosed(record_->Var1, '[', ']', kind, params);
  // Removal goes by kind alone, so REMOVE_ROOMFX "snow" also stops a running "snow[demo_snow]".
  if (!add_) {
    room_->StopRoomEffect(kind, true);
    return;
  }
  // A second ADD_ROOMFX of a running kind, even with other bracketed parameters, only logs a
  // comment and leaves the first one running with its own parameters.
  if (room_->FindRoomEffect(kind, nullptr)) {
    VLOG(MSG_COMMENT, "Room effect " << record_->Var1 << " already exists!!!");
    return;
  }
  // The full text, bracketed parameters included, goes to the room.
  room_->StartRoomEffect(record_->Var1);
}

void HOMActionTriggerSound::Execute() {
  done_ = true;
  const std::string& name = record_->Var1;
  const std::string& kind = record_->Var2;
  // Only both empty is refused; a kind with an empty name goes on with the empty name.
  if (name.empty() && kind.empty()) {
    HOM_ACTION_REFUSE(this, " Sound need at least Var1 set!");
    return;
  }
  audio::AudioManager& audio = audio::AudioManager::Instance();
  // No kind means a plain one-shot sound.
  if (kind.empty()) {
    audio.PlaySound(name, false);
    return;
  }
  // "event", letter case aside, is tested before the sound table, so it fires the named sound
  // event as an activation instead of playing a file.
  if (util::EqualsNoCase(kind, "event")) {
    HOMAudioManager::Instance().FireNamedEvent(name, kEventOnActivate);
    return;
  }
  // ParseSoundType turns unknown kinds into instant, and instant falls to the default case, so
  // "foo" plays like an empty kind.
  switch (ParseSoundType(kind)) {
    case kSoundLoop:
      VLOG(MSG_COMMENT,
           "You are using TRIGGER_SOUND to start a loop -- are you sure you know "
           "what you are doing?");
      audio.StartLoop(name);
      return;
    case kSoundSting:
      audio.PlayMusic(name);
      return;
    case kSoundMusic:
      audio.SetMusicTrack(name, true);
      return;
    case kSoundSet:
      // Any text in Var3 turns the second argument on.
      HOMAudioManager::Instance().PlaySet(name, !record_->Var3.empty());
      return;
    default:
      audio.PlaySound(name, false);
      return;
  }
}

HOMActionAchievKeyword::HOMActionAchievKeyword(HOMItem* item, ActionInfo* record, HOMRoom* room,
                                               bool set)
    : HOMAction(item, record, room), set_(set) {}

void HOMActionAchievKeyword::Execute() {
  done_ = true;
  Achievements* achievements = EffectActionAchievements();
  if (!achievements) return;
  if (record_->Var1.empty()) {
    HOM_ACTION_REFUSE(this, " Achievement keyword action requires achievement name in VAR1.");
    return;
  }
  if (set_) {
    achievements->SetKeyword(record_->Var1);
  } else {
    achievements->ClearKeyword(record_->Var1);
  }
}

HOMActionAchievCounter::HOMActionAchievCounter(HOMItem* item, ActionInfo* record, HOMRoom* room,
                                               uint32_t command)
    : HOMAction(item, record, room), command_(command) {}

void HOMActionAchievCounter::Execute() {
  done_ = true;
  Achievements* achievements = EffectActionAchievements();
  if (!achievements) return;
  if (record_->Var1.empty()) {
    HOM_ACTION_REFUSE(this, " Achievement counter action requires counter name in VAR1.");
    return;
  }
  switch (command_) {
    case kIncrease:
      achievements->IncCounter(record_->Var1);
      return;
    case kDecrease:
      achievements->DecCounter(record_->Var1);
      return;
    case kSet:
      if (record_->Var2.empty()) {
        HOM_ACTION_REFUSE(this, " Achievement counter requires counter value in VAR2.");
        return;
      }
      // atoi reads a leading number: "12x" sets 12, and "abc" sets 0.
      achievements->SetCounter(record_->Var1, std::atoi(record_->Var2.c_str()));
      return;
    // The registered creators pass only the three commands above, so this case is reached only by
    // a creator made elsewhere.
    default:
      return;
  }
}

HOMActionAchievTimer::HOMActionAchievTimer(HOMItem* item, ActionInfo* record, HOMRoom* room,
                                           bool start)
    : HOMAction(item, record, room), start_(start) {}

void HOMActionAchievTimer::Execute() {
  done_ = true;
  Achievements* achievements = EffectActionAchievements();
  if (!achievements) return;
  if (record_->Var1.empty()) {
    HOM_ACTION_REFUSE(this, " Achievement timer action requires timer name in VAR1.");
    return;
  }
  if (start_) {
    // Any text in Var2 turns the flag on, for starting and stopping alike.
    achievements->StartTimer(record_->Var1, !record_->Var2.empty());
  } else {
    achievements->StopTimer(record_->Var1, !record_->Var2.empty());
  }
}

// Every name here goes through ProvideActionCreator, so a name a game registered earlier keeps the
// game's type.
void RegisterEffectActions() {
  ProvideActionCreator("CREATE_EFFECT", &EffectActionMake<HOMActionCreateEffect>);
  ProvideActionCreator("ADD_ROOMFX", &EffectActionMake<HOMActionRoomEffect, true>);
  ProvideActionCreator("REMOVE_ROOMFX", &EffectActionMake<HOMActionRoomEffect, false>);
  ProvideActionCreator("TRIGGER_SOUND", &EffectActionMake<HOMActionTriggerSound>);
  ProvideActionCreator("COMPLEX_LIGHT", &CreateComplexLight);
  ProvideActionCreator("SET_ACHIEV_KEYWORD", &EffectActionMake<HOMActionAchievKeyword, true>);
  ProvideActionCreator("DROP_ACHIEV_KEYWORD", &EffectActionMake<HOMActionAchievKeyword, false>);
  ProvideActionCreator(
      "INC_ACHIEV_COUNTER",
      &EffectActionMake<HOMActionAchievCounter, HOMActionAchievCounter::kIncrease>);
  ProvideActionCreator(
      "DEC_ACHIEV_COUNTER",
      &EffectActionMake<HOMActionAchievCounter, HOMActionAchievCounter::kDecrease>);
  ProvideActionCreator("SET_ACHIEV_COUNTER",
                       &EffectActionMake<HOMActionAchievCounter, HOMActionAchievCounter::kSet>);
  ProvideActionCreator("START_ACHIEV_TIMER", &EffectActionMake<HOMActionAchievTimer, true>);
  ProvideActionCreator("STOP_ACHIEV_TIMER", &EffectActionMake<HOMActionAchievTimer, false>);
}

}  // namespace hom
