/*
 * Thin adapters that let the navigation hooks reach HOMItem, HOMRoom and the room and story data.
 * Each adapter does nothing, or returns empty or false, when it is given a null item or room.
 * InstallNavigationRoomHooks reads the current hook set, replaces three entries and writes the set
 * back.
 */
#include "hom/room/hom_actions_navigation_items.h"

#include "hom/room/hom_actions_navigation.h"
#include "hom/core/hom_popup.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_misc.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_story_summary.h"

namespace hom {

void InstallNavigationRoomHooks() {
  // Copying the current set first keeps the hook fields not assigned here, such as the room
  // request.
  NavigationHooks navigation = GetNavigationHooks();
  navigation.runItemActions = &RunNavigationItemActions;
  navigation.showTooltip = &ShowNavigationTooltip;
  navigation.startRoomEffect = &StartNavigationRoomEffect;
  SetNavigationHooks(navigation);
}

void RunNavigationItemActions(HOMItem* item, const std::string& list) {
  if (item) item->RunActions(list);
}

void ShowNavigationTooltip(HOMRoom* room, const std::string& text, float seconds,
                           int32_t style) {
  if (room) room->ShowTooltip(text, seconds, style);
}

bool StartNavigationRoomEffect(HOMRoom* room, const std::string& text) {
  // False both for a null room and when StartRoomEffect returns no effect.
  return room && room->StartRoomEffect(text) != nullptr;
}

void StopNavigationAmbience(HOMRoom* room, bool stopSounds) {
  if (room) room->StopAmbience(stopSounds);
}

void StartNavigationAmbience(HOMRoom* room, bool start) {
  if (room) room->StartAmbience(start);
}

std::string NavigationRoomMusic(HOMRoom* room) {
  if (!room) return std::string();
  // The record is looked up by the room's name; a room with no record gives empty music.
  const RoomInfo* info = RoomData::Instance().Find(room->GetName());
  return info ? info->Music : std::string();
}

bool ShowNavigationStorySummary(const std::string& storyName) {
  return ShowStorySummary(storyName);
}

}  // namespace hom
