// The Demo button's rooms play on a side of the profile of their own: its keywords, its game
// variables (all but the time played, which counts every room), its inventory and its rooms'
// item states. Entering swaps the story's side out and the Demo's in; leaving swaps them
// back, so nothing found, taken or paid in one shows in the other. The Demo's side lives for
// the session; the save file holds the story's side only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CucDemoBranch {
 public:
  static constexpr int kSlots = 7;

  static CucDemoBranch& Instance();
  static void ResetInstance();

  // The Demo's side is in place.
  bool IsActive() const { return slot_ >= 0; }
  // Nothing while active or without a current profile. A profile's first visit starts empty.
  void Enter();
  // Nothing while not active.
  void Leave();
  // Every profile's Demo side is dropped (profiles reset, deleted or cleared); an active one
  // is left first.
  void Forget();

 private:
  struct Side {
    std::vector<std::pair<std::string, int32_t>> keywords;
    std::vector<int32_t> variables;
    std::vector<uint8_t> inventory;
    std::vector<uint8_t> itemStates;
    bool held = false;
  };
  static Side Capture();
  static void Install(const Side& side);

  Side story_;
  std::array<Side, kSlots> demo_;
  int slot_ = -1;
};
