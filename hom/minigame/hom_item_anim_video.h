// "video": ties a video item of the minigame's room to the player's progress. The video plays
// in stretches that end at the stop frames of a VideoAnim record (named by the parameter);
// every further correct item allows the next stretch. After the last stop frame it stays
// frozen.
#pragma once

#include <cstdint>
#include <set>

#include "hom/minigame/hom_item_anim.h"

namespace hom {

class HOMItemVideo;
struct VideoAnimInfo;

class HOMItemAnimVideo : public HOMMinigameItemAnim {
 public:
  using HOMMinigameItemAnim::HOMMinigameItemAnim;

  // Finds the record and the video item; ends itself with a log line when it cannot.
  void Start() override;
  // The video keeps the pause state it has.
  void Stop() override {}
  bool IsBusy() override;
  // With a blocking record every item is busy while the video plays.
  bool IsItemBusy(HOMItem* item, int32_t extra) override;
  // Pauses the video at the stop frame in force and unpauses it below it.
  void Update(float seconds) override;
  // A correct item not counted before moves to the next stop frame; never handled.
  bool OnItemCorrect(HOMItem* item, int32_t extra) override;
  bool SwapItems(HOMItem*, HOMItem*, bool, bool, const Vec2*, const Vec2*, int32_t,
                 int32_t) override {
    return false;
  }

  const VideoAnimInfo* record = nullptr;  // the table's
  HOMItemVideo* videoItem = nullptr;      // the room's
  int32_t stretch = -1;
  std::set<uint32_t> counted;  // case-folded name hashes

 private:
  bool Playing() const;
};

HOMMinigameItemAnim* CreateVideoAnim(HOMMinigameBase* minigame);

}  // namespace hom
