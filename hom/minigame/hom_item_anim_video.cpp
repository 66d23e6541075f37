/*
 * Ties a video item's playback to the player's correct items. Start resolves the record and the
 * room's video item; on any failure it logs, sets `finished` and leaves `videoItem` null, which
 * makes Update do nothing and the busy checks false. Each Update lets the video play while its
 * frame is below the stop frame at index `stretch`, and pauses it otherwise. OnItemCorrect raises
 * `stretch` once per new item name.
 */
#include "hom/minigame/hom_item_anim_video.h"

#include "core/hash.h"
#include "core/log.h"
#include "hom/data/hom_data_effects.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_item_kinds.h"

namespace hom {

namespace {

constexpr const char* kVideoAnimNoName = "Need video item name for video ItemAnim!";

}  // namespace

void HOMItemAnimVideo::Start() {
  HOMRoom* room = minigame ? minigame->room : nullptr;
  if (!room || param.empty()) {
    if (param.empty()) VLOG(MSG_BADDATA, kVideoAnimNoName);
    finished = true;
    return;
  }
  record = VideoAnimData::Instance().Find(param);
  if (!record) {
    VLOG(MSG_BADDATA, "Cannot find data entry " << param << " for video ItemAnim!");
    finished = true;
    return;
  }
  HOMItem* item = room->Items.FindByName(record->Video);
  if (!item) {
    VLOG(MSG_BADDATA, "Cannot find video item " << record->Video << " for video ItemAnim!");
    finished = true;
    return;
  }
  if (item->GetTypeName() != "video") {
    VLOG(MSG_BADDATA, "Item " << record->Video << " should have video type!");
    finished = true;
    return;
  }
  videoItem = static_cast<HOMItemVideo*>(item);
  // Stretch 0 lets the first stretch play from the first Update. Stretch -1 holds the video until
  // the first correct item.
  stretch = record->Start ? 0 : -1;
  videoItem->SetPaused(record->Start);
}

bool HOMItemAnimVideo::Playing() const {
  return videoItem && !videoItem->IsPaused();
}

bool HOMItemAnimVideo::IsBusy() {
  return Playing();
}

bool HOMItemAnimVideo::IsItemBusy(HOMItem*, int32_t) {
  return record && record->IsBlocking && Playing();
}

void HOMItemAnimVideo::Update(float) {
  if (!videoItem) return;
  const int32_t frame = videoItem->GetFrame();
  const auto& frames = record->Frames;
  // For example, with Frames {30, 80} and stretch 1, frame 50 plays and frame 80 pauses. Stretch 2
  // is past the end, so the video stays paused.
  const bool open = stretch >= 0 && static_cast<size_t>(stretch) < frames.size() &&
                    frame < frames[static_cast<size_t>(stretch)];
  if (!videoItem->IsPaused() && !open) {
    videoItem->SetPaused(true);
  } else if (videoItem->IsPaused() && open) {
    videoItem->SetPaused(false);
  }
}

bool HOMItemAnimVideo::OnItemCorrect(HOMItem* item, int32_t) {
  if (!item) return false;
  // `insert` reports false for a name already counted, so a repeated correct item does not advance
  // the video.
  if (counted.insert(HashName(item->GetName(), true)).second) ++stretch;
  return false;
}

HOMMinigameItemAnim* CreateVideoAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimVideo(minigame);
}

}  // namespace hom
