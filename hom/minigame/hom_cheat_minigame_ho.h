// The developer copy of a hidden-object minigame: a developer key replaces the running game by
// a copy of its record named "CHEAT_" + its name that lists 999 items in a plain list panel
// of its own. Only offered while the cheat switch is on, and nothing turns it on.
#pragma once

#include <string>

namespace input {
struct KeyRecord;
}

namespace hom {

class HOMMinigameBase;
class HOMMinigameUIBase;
class MinigameInfo;

// The program-wide cheat switch (off).
bool& CheatCopySwitch();
// Ctrl+A while the cheat switch and the developer switch are on.
bool IsCheatKey(const input::KeyRecord& key);
// Closes the minigame and opens its copy once it has closed.
void OpenCheatCopy(HOMMinigameBase* minigame);

// The copy's record for a record named name: the table's "CHEAT_" + name, else a new copy
// with ItemC 999 and the panel kind "cheat_ho", added to the table. None without the record.
const MinigameInfo* CheatCopyRecord(const std::string& name);

struct CheatCopyState {
  void* panel = nullptr;  // ui::UIWidget, the UI manager's
  HOMMinigameBase* cheatMinigame = nullptr;
  const MinigameInfo* cheatRecord = nullptr;
};
CheatCopyState& GetCheatCopyState();

}  // namespace hom
