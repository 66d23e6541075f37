// The game's script actions START_GAME, START_MAP, SHOW_TROPHY, ADD_MONEY, ADD_BONUS and
// TEST_GAME. Each does its whole work at once and is done, whatever it found.
#pragma once

#include <string>

#include "hom/room/hom_action.h"

class CucStartGame : public hom::HOMAction {
 public:
  using HOMAction::HOMAction;
  ~CucStartGame() override;
  void Execute() override;
};

class CucStartMap : public hom::HOMAction {
 public:
  using HOMAction::HOMAction;
  ~CucStartMap() override;
  void Execute() override;
};

class CucShowTrophy : public hom::HOMAction {
 public:
  using HOMAction::HOMAction;
  ~CucShowTrophy() override;
  void Execute() override;
};

class CucAddMoney : public hom::HOMAction {
 public:
  CucAddMoney(hom::HOMItem* item, hom::ActionInfo* record, hom::HOMRoom* room, bool bonus);
  ~CucAddMoney() override;
  void Execute() override;
  bool IsBonus() const { return bonus_; }

 private:
  bool bonus_ = false;
};

class CucActionTestGame : public hom::HOMAction {
 public:
  using HOMAction::HOMAction;
  ~CucActionTestGame() override;
  void Execute() override;
};

// Registers START_GAME, START_MAP, SHOW_TROPHY, ADD_MONEY, ADD_BONUS and TEST_GAME.
void RegisterCucActions();
