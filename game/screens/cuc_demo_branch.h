// The Demo button's rooms play on a side of the profile of their own: its keywords, its game
// variables (all but the time played, which counts every room), its inventory, its rooms'
// item states, its boards' saved progress and the room tutorial's step. Entering the Demo's
// rooms swaps the story's side out and the Demo's in; coming back to the Demo screen or the
// main menu swaps them back (a game the Demo starts is played on the Demo's side), so nothing
// found, taken or paid in one shows in the other. The save file holds the story's side where
// the profile's is, and each profile's Demo side in a block of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace util {
class AbstractFile;
}
namespace vfs {
struct FileData;
}

class CucDemoBranch {
 public:
  static constexpr int kSlots = 7;
  static constexpr uint32_t kMarker = 0x64627600;
  // Behind the seven sides: their boards and tutorial steps (a block written before these
  // were kept ends without it).
  static constexpr uint32_t kBoardsMarker = 0x64627601;

  static CucDemoBranch& Instance();
  static void ResetInstance();

  // The Demo's side is in place.
  bool IsActive() const { return slot_ >= 0; }
  // Nothing while active or without a current profile. A profile's first visit starts empty.
  void Enter();
  // Nothing while not active.
  void Leave();
  // The profile's Demo side is dropped (reset); an active one is left first.
  void ForgetSlot(int slot);
  // As the profiles move down behind a deleted one.
  void DeleteSlot(int slot);
  // Every profile's Demo side is dropped.
  void Forget();

  // The block of the seven Demo sides (an active one as it was when entered: the store saves
  // after leaving it). False when a write fails.
  bool Write(util::AbstractFile& file) const;
  // False, with every side dropped, when the block does not read whole.
  bool Read(vfs::FileData& file);

 private:
  struct Side {
    std::vector<std::pair<std::string, int32_t>> keywords;
    std::vector<int32_t> variables;
    std::vector<uint8_t> inventory;
    std::vector<uint8_t> itemStates;
    std::vector<uint8_t> boards;
    std::string tutorialStep;
    bool held = false;
  };
  static Side Capture();
  static void Install(const Side& side);

  Side story_;
  std::array<Side, kSlots> demo_;
  int slot_ = -1;
};
