// What the navigation actions and the story player ask of items, rooms and data tables,
// answered from this layer: an item's own list runner for yes/no branches, the music named
// by a room's record, and the story summary lookup.
#pragma once

#include <string>

namespace hom {

class HOMItem;
class HOMRoom;

// Fills the item runner of the navigation hooks and the music and summary of the story
// hooks; the other hooks keep what they hold.
void InstallNavigationRoomHooks();

void RunNavigationItemActions(HOMItem* item, const std::string& list);
// The Music of the room's record found by the room's name; empty when none.
std::string NavigationRoomMusic(HOMRoom* room);
// Shows the popup "story_summary" when the story summary table has a record of the name.
bool ShowNavigationStorySummary(const std::string& storyName);

}  // namespace hom
