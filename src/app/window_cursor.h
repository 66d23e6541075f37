// The game's animated mouse cursors: every "cursors/*.ani" file of the working folder
// becomes a cursor named after the file's title, selected by name. It also shows and hides
// the system pointer for the framework.
#pragma once

#include <cstdint>
#include <string>

#include "core/named_set.h"
#include "platform/win32/messages.h"

class WindowCursor {
 public:
  struct CursorData {
    std::string name;  // the file's title
    HCURSOR cursor = nullptr;
  };

  // Built on first use from the working folder at that moment.
  static WindowCursor& Instance();
  virtual ~WindowCursor();
  WindowCursor(const WindowCursor&) = delete;
  WindowCursor& operator=(const WindowCursor&) = delete;

  // Selects a cursor by name; nothing while not enabled, for an unknown name, or for the
  // current name unless force is set. While visible the system shows it at once.
  void SetCursor(const std::string& name, bool force);
  // Applies the current cursor again (the system resets it over other windows).
  void Update(uint32_t unused);
  // Shows or hides the system pointer; force repeats until the display counter agrees.
  void ShowSystemCursor(bool show, bool force);

  // Destroys the cursors and loads the working folder's again, as a fresh start: enabled
  // and visible again, the first file's cursor current.
  void Reload();

  CursorData* currentCursor = nullptr;
  num::NamedSet<CursorData*> cursors{true};
  // Cleared when the player prefers the system cursor: selections and updates do nothing.
  bool enabled = true;
  // Whether the system shows the pointer, as the display counter last said.
  bool visible = true;

 private:
  WindowCursor();
  void Load();
  void Unload();
};
