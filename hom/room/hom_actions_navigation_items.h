// What the story player asks of rooms and data tables, answered from this layer: the room's
// ambience around a story, the music named by a room's record, and the story summary lookup.
#pragma once

#include <cstdint>
#include <string>

namespace hom {

class HOMRoom;

// Fills the ambience, music and summary of the story hooks.
void InstallNavigationRoomHooks();

// HOMRoom::StopAmbience and HOMRoom::StartAmbience.
void StopNavigationAmbience(HOMRoom* room, bool stopSounds);
void StartNavigationAmbience(HOMRoom* room, bool start);
// The Music of the room's record found by the room's name; empty when none.
std::string NavigationRoomMusic(HOMRoom* room);
// Shows the popup "story_summary" when the story summary table has a record of the name.
bool ShowNavigationStorySummary(const std::string& storyName);

}  // namespace hom
