#include "hom/room/hom_actions_navigation_items.h"

#include "hom/core/hom_popup.h"
#include "hom/core/hom_story_player.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_misc.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_story_summary.h"

namespace hom {

void InstallNavigationRoomHooks() {
  StoryHooks story = GetStoryHooks();
  story.stopAmbience = &StopNavigationAmbience;
  story.startAmbience = &StartNavigationAmbience;
  story.roomMusic = &NavigationRoomMusic;
  story.showSummary = &ShowNavigationStorySummary;
  SetStoryHooks(story);
}

void StopNavigationAmbience(HOMRoom* room, bool stopSounds) {
  if (room) room->StopAmbience(stopSounds);
}

void StartNavigationAmbience(HOMRoom* room, bool start) {
  if (room) room->StartAmbience(start);
}

std::string NavigationRoomMusic(HOMRoom* room) {
  if (!room) return std::string();
  const RoomInfo* info = RoomData::Instance().Find(room->GetName());
  return info ? info->Music : std::string();
}

bool ShowNavigationStorySummary(const std::string& storyName) {
  return ShowStorySummary(storyName);
}

}  // namespace hom
