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
    kTap,
    kKeyDown,
    kKeyUp,
    kSysKeyDown,
    kSysKeyUp,
    kType,
    kWheel,
    kClose,
    kFocusOut,
    kFocusIn,
    kTerminate,
    kDisplayGoes,
    kShot,
    kWait,
    kWaitWidget,
    kWaitState,
    kWaitLog,
    kWaitText,
    kWaitMatch,
    kWaitMatchHidden,
    kWaitItem,
    kWaitCursor,
    kWaitEffect,
    kWaitRoom,
    kWaitHidden,
    kCheckColour,
    kCheckCrop,
    kCheckDiffers,
    kCheckSame,
    kCheckContrast,
    kCheckCentred,
    kCheckHooks,
    kCheckSavedShot,
    kStartTutorial,
    kListen,
    kCheckLevel,
    kCheckLouder,
    kCheckPlays,
    kSlowFrames,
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
  long count = 0;         // wait: frames; conditions: the frame limit; slow_frames: frames
  long length = 0;        // slow_frames: how long each of them lasts, in 1/64 s
  std::string text;       // type, key text (UTF-8); widget, state, shot name; log pattern;
                          // start_tutorial: the step
  std::string name;       // wait_match, wait_match_hidden: the widget; wait_item: the item; wait_effect: the kind; wait_room: the room;
                          // wait_cursor: the cursor
  bool shown = true;      // wait_item: shown or hidden (hintable or not); wait_effect: running
                          // or gone
  bool hint = false;      // wait_item: asks whether the room's hints may point at the item
  // Checks of screenshots: the shot (text), a rectangle of the game area (left, top, right,
  // bottom, right and bottom excluded), the expected colour (0xRRGGBB), the reference crop's
  // name or the second shot (other), and the mean difference allowed or needed per channel.
  int rect[4] = {0, 0, 0, 0};
  // check_contrast: the second rectangle, when the contrast is of two regions' mean colours
  // (without it, of the text in the first rectangle against its background).
  bool hasRect2 = false;
  int rect2[4] = {0, 0, 0, 0};
  uint32_t colour = 0;
  std::string other;
  double tolerance = 0;
  // check_crop_blocks: the side of the square blocks compared one by one (0: the whole
  // rectangle's mean, as check_crop).
  int block = 0;
  std::string expectedText;  // wait_text
  // check_centred: the most the ink's left and right margins in the rectangle may differ
  // (pixels); the ink is the pixels within tolerance of colour.
  int maxSkew = 0;
  // check_level: the highest level allowed (dB of full scale; tolerance is the lowest).
  double maxLevel = 0;
  // listen: the tone measured (Hz); 0: the whole output.
  double hz = 0;
  // listen: the sample whose starts are counted (other measures nothing then); check_plays:
  // the fewest and most starts allowed (count, maxPlays).
  std::string sample;
  long maxPlays = 0;
};

struct PlayScript {
  std::vector<PlayStep> steps;
  // Patterns of ERROR, FATAL and BADDATA log lines the scenario expects (ECMAScript regex,
  // searched).
  std::vector<std::string> expectedErrors;
  // Patterns of log lines of any level the run must not write ("reject_log PATTERN"): a
  // warning the program gives and goes on from.
  std::vector<std::string> rejectedLogs;
  // Patterns of the message boxes the scenario expects (ECMAScript regex, searched in
  // "caption: text"): each must be shown at least once, and no other box may be.
  std::vector<std::string> expectedBoxes;
  // The "answer_dialog "TITLE" "PATH"" lines: the file dialogs the scenario answers, in the
  // order the program shows them, as a person choosing PATH (relative: in the run's save
  // folder; empty: Cancel). Each must be shown; a dialog left without an answer is cancelled
  // and fails the run.
  struct DialogAnswer {
    std::string title;
    std::string path;
  };
  std::vector<DialogAnswer> dialogAnswers;
  // Patterns of drawn texts a developer tool of the scenario shows as they stand (an
  // editor's item names, say): the runner's check of keys, names and paths on the screen
  // lets a text matching one pass ("allow_text PATTERN", ECMAScript regex, searched); an
  // allowance no drawn text used fails the run.
  std::vector<std::string> allowedTexts;
  // The program's exit code the scenario expects ("expect_exit N"; a start-up that must fail).
  int expectedExit = 0;
  // The frames the scenario needs at most ("max_frames N"), when more than the runner's
  // default; --max-frames overrides it.
  long maxFrames = 0;
  // The "developer" line: the run has the game's developer switch on.
  bool developer = false;
  // The "windowed" line: the program starts in a window, as a player who chose windowed
  // play last time (the saved full-screen preference off).
  bool windowed = false;
  // The "window_pixels" line: the points of move, down and up are pixels of the window's
  // client area as the window system has it, not of the game area.
  bool windowPixels = false;
  // The "every_frame" line: a replay draws every frame's pixels (as --every-frame), for a
  // scenario whose shots show what a frame without a shot drew (a capture that stops being
  // made anew and is shown after).
  bool everyFrame = false;
  // The "window_system_input" line: the program takes its input in the window-system mode,
  // as it does for a person, the script's events among the display's own.
  bool windowSystemInput = false;
  // The "profile "NAME"" lines: players the game's profile store adds, as the create-profile
  // screen's OK does, before the first screen opens (the main menu then asks for none).
  std::vector<std::string> profiles;
  // The "loading_shot NAME STEP EXPECTED" lines: the first frame the start-up's loading
  // screen draws with its bar at STEP of EXPECTED steps (the application's count after that
  // frame), kept as the shot NAME before the scenario's first frame; a bar never drawn at
  // that step fails the run.
  struct LoadingShot {
    std::string name;
    long step = 0;
    long expected = 0;
  };
  std::vector<LoadingShot> loadingShots;
  // The "compared_by FILE" line: a script beside the scenario (or one folder up) compares
  // this scenario's shots with another run's; a shot no check step names must be named there.
  std::string comparedBy;
};

// The shots and listens of a script that no check step names (shot names, then listen
// names): a picture or a sound taken and never looked at proves nothing.
std::vector<std::string> UncheckedShots(const PlayScript& script);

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
