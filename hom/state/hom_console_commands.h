// The framework's developer console commands (":action", ":game", ":room", ":item", ":story",
// ":video", ":dialog", ":chapter") and the END_SURVEY action. The commands act in the current
// framework state's newest room, and only while that state is the game-flow manager's.
#pragma once

#include <cstdint>
#include <string>

namespace hom {

class HOMConsole;
class HOMGameState;
class HOMRoom;

// Registers the eight commands, gated, with the console as their user word.
void RegisterFrameworkConsoleCommands(HOMConsole& console);
// END_SURVEY completes at once without effect; replaces an earlier registration.
void RegisterEndSurveyAction();

// The current framework state when it is also the game-flow manager's current state.
HOMGameState* ConsoleTargetState();
// That state's newest room in the pool, or null.
HOMRoom* ConsoleTargetRoom();

// ":item" argument: the name and the count in square brackets (at least 1; 1 without).
void ParseConsoleItemArgument(const std::string& argument, std::string* name, int32_t* count);

}  // namespace hom
