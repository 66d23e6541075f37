// The developer console's ":story" line: ":story Intro" plays the page story Intro,
// ":story Intro[video]" the video story. Only in developer mode; other lines are left to the
// console's Lua.
#pragma once

#include <string>

namespace hom {

class HOMRoom;

// The room a console line acts in: none until a framework game state answers it, and a
// story then plays without end actions.
using StoryConsoleRoomQuery = HOMRoom* (*)();
StoryConsoleRoomQuery SetStoryConsoleRoomQuery(StoryConsoleRoomQuery query);

// Adds and removes the line's handler on the console.
void InstallStoryConsoleCommand();
void RemoveStoryConsoleCommand();

// True when the line is a ":story" command with an argument (also when developer mode is
// off: the line is taken and does nothing).
bool ExecuteStoryConsoleLine(const std::string& line);

}  // namespace hom
