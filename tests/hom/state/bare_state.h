// A framework game state over a room the test owns, counting the drawings of its scene and its
// updates. It loads nothing and draws nothing itself.
#pragma once

#include <string>

#include "hom/room/hom_room.h"
#include "hom/state/hom_game_state.h"

namespace state_test {

class BareState : public hom::HOMGameState {
 public:
  BareState() : hom::HOMGameState(nullptr, "", "", "") {}
  // The room is the test's: the state must not hand it back to the pool.
  ~BareState() override { room_ = nullptr; }

  void SetRoom(hom::HOMRoom* room) { room_ = room; }
  void Load(const std::string&) override {}
  void OnUpdate(float, bool) override { ++updates; }
  bool RenderBelowUI() override {
    ++draws;
    return true;
  }

  int draws = 0;
  int updates = 0;
};

}  // namespace state_test
