// Actions that start item and room effects, play sounds, run the complex light and feed the
// achievement manager.
#pragma once

#include <cstdint>

#include "hom/room/hom_action.h"

namespace hom {

// CREATE_EFFECT.
class HOMActionCreateEffect : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// ADD_ROOMFX, REMOVE_ROOMFX.
class HOMActionRoomEffect : public HOMAction {
 public:
  HOMActionRoomEffect(HOMItem* item, ActionInfo* record, HOMRoom* room, bool add);
  void Execute() override;

 private:
  bool add_;
};

// TRIGGER_SOUND.
class HOMActionTriggerSound : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// SET_ACHIEV_KEYWORD, DROP_ACHIEV_KEYWORD.
class HOMActionAchievKeyword : public HOMAction {
 public:
  HOMActionAchievKeyword(HOMItem* item, ActionInfo* record, HOMRoom* room, bool set);
  void Execute() override;

 private:
  bool set_;
};

// INC_ACHIEV_COUNTER, DEC_ACHIEV_COUNTER, SET_ACHIEV_COUNTER.
class HOMActionAchievCounter : public HOMAction {
 public:
  enum Command : uint32_t { kIncrease = 1, kDecrease = 2, kSet = 3 };
  HOMActionAchievCounter(HOMItem* item, ActionInfo* record, HOMRoom* room, uint32_t command);
  void Execute() override;

 private:
  uint32_t command_;
};

// START_ACHIEV_TIMER, STOP_ACHIEV_TIMER.
class HOMActionAchievTimer : public HOMAction {
 public:
  HOMActionAchievTimer(HOMItem* item, ActionInfo* record, HOMRoom* room, bool start);
  void Execute() override;

 private:
  bool start_;
};

void RegisterEffectActions();

}  // namespace hom
