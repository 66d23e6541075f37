// Scenario files of the play runner: parsing into steps, and writing steps back (the
// recording mode writes what the replay reads). The format is described in play_runner.cpp.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace play {

struct PlayStep {
  enum class Kind {
    kMove,
    kDown,
    kUp,
    kKeyDown,
    kKeyUp,
    kSysKeyDown,
    kSysKeyUp,
    kType,
    kWheel,
    kClose,
    kShot,
    kWait,
    kWaitWidget,
    kWaitState,
    kWaitLog,
    kWaitText,
    kCheckHooks,
  };
  Kind kind = Kind::kWait;
  int line = 0;           // in the file
  long frame = -1;        // not before this frame; -1: right after the step before
  int x = 0, y = 0;       // client pixels (move, down, up)
  bool hasPoint = false;  // down and up may leave the point out: the last one then
  int button = 0;         // 0 left, 1 right, 2 middle
  uint32_t vk = 0;        // key steps
  bool alt = false;       // system keys: Alt is held
  int wheel = 0;          // wheel delta, 120 a notch, up positive
  long count = 0;         // wait: frames; conditions: the frame limit
  std::string text;       // type, key text (UTF-8); widget, state, shot name; log pattern;
                          // the text wait_text waits for
  std::string widget;     // wait_text: the widget's name
};

struct PlayScript {
  std::vector<PlayStep> steps;
  // Patterns of ERROR and FATAL log lines the scenario expects (ECMAScript regex, searched).
  std::vector<std::string> expectedErrors;
  // The "developer" line: the run has the game's developer switch on.
  bool developer = false;
};

// False with a message naming the line on the first line that does not parse.
bool ParsePlayScript(std::istream& in, PlayScript* script, std::string* error);
// One line of the format, without the frame prefix.
std::string FormatStep(const PlayStep& step);

// VK_ESCAPE, VK_A, VK_F1, 0x1B; false for anything else.
bool ParseVirtualKey(const std::string& word, uint32_t* vk);
// The name ParseVirtualKey reads back (hexadecimal for keys without one).
std::string VirtualKeyName(uint32_t vk);

// Text between double quotes with \" \\ \n \r \t escapes, and back.
std::string QuoteText(const std::string& text);

}  // namespace play
