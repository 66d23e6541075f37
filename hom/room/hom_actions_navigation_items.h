// What the navigation actions ask of items, rooms and data tables, answered from this layer:
// an item's own list runner for yes/no branches, the room's tooltip and fade-to-story
// effect, the room's ambience, the music named by a room's record, and the story summary
// lookup.
#pragma once

#include <cstdint>
#include <string>

namespace hom {

class HOMItem;
class HOMRoom;

// Fills the item runner, tooltip and room effect of the navigation hooks; the room request
// keeps what it holds.
void InstallNavigationRoomHooks();

void RunNavigationItemActions(HOMItem* item, const std::string& list);
// HOMRoom::ShowTooltip; an empty text clears the tooltip.
void ShowNavigationTooltip(HOMRoom* room, const std::string& text, float seconds, int32_t style);
// HOMRoom::StartRoomEffect: false when none starts.
bool StartNavigationRoomEffect(HOMRoom* room, const std::string& text);
// HOMRoom::StopAmbience and HOMRoom::StartAmbience.
void StopNavigationAmbience(HOMRoom* room, bool stopSounds);
void StartNavigationAmbience(HOMRoom* room, bool start);
// The Music of the room's record found by the room's name; empty when none.
std::string NavigationRoomMusic(HOMRoom* room);
// Shows the popup "story_summary" when the story summary table has a record of the name.
bool ShowNavigationStorySummary(const std::string& storyName);

}  // namespace hom
