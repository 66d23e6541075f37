// The scenario runner: starts the real program (its window, its graphics device, the demo
// game in the data folder) and plays a scenario file into it, frame by frame.
//
//   play_runner [options] SCENARIO.play          replay a scenario
//   play_runner [options] --record OUT.play      record a person's play in the window
//   play_runner [options] --record OUT.play --drive SCENARIO.play
//                                                record the scenario's input, given as
//                                                window-system events (translated by the
//                                                platform as a person's) instead of a person
// Options: --data DIR (the demo data; default: the current folder), --shots DIR (where the
// PNG screenshots go; default ./play-shots/<scenario name>), --shot-every N (recording: a
// screenshot every N frames), --max-frames N (default 3000; half an hour when a person plays),
// --keep (keep the save folder), --save-dir DIR (use DIR as the save folder, made when
// missing and always kept: a second run there finds the first run's profiles and saves),
// --developer (the game's developer switch on, as the program's own --developer: the console
// runs its ":" commands, the editors and the debug menu are on), --update-crops (check_crop
// writes its reference picture from this run instead of comparing; tools: update_crops.sh),
// --show (a replay shows its frames in the window too), --every-frame (a replay draws the
// pixels of every frame, not only of those it takes a shot of). A person's play runs at 64 frames a
// second.
// Exit code 0 when the scenario passed, 1 when it failed, 2 for bad arguments or a bad file,
// 77 without a display.
//
// Every run is the same: the performance counter advances 1/64 s a frame (real time only
// during start-up, which draws no frame of the scenario), the game clock starts from zero at
// the first frame, the random generators are seeded with fixed numbers, the save folder is a
// fresh temporary one (unless --save-dir names one) and the sound goes to the audio layer's
// null device, which the runner mixes after each frame (44,100 / 64 samples), so a run hears
// the same sound every time.
// A replay runs every frame's drawing code, but only the frames it takes a shot of (or that F3
// or F4 arrives in, which the game saves itself) reach the back buffer's pixels (where shots
// come from; --every-frame draws all of them), and it does
// not show them in the window (unless --show): the software renderer's rasterising, the
// scaling into the window and the swap cost most of a run and prove nothing a shot does.
// The device keeps count of pixels a frame without a shot left out of date: a frame that
// uses them fails the run, which then needs every frame drawn (--every-frame, or the
// scenario's "every_frame" line). A recording and a driven recording show every frame, as a
// person's play does.
//
// Scenario format: a line "developer" before the first step turns the developer switch on
// for the run (as --developer does); a line "windowed" starts the program in a window (the
// saved full-screen preference off); a line "window_pixels" makes the points of move, down
// and up pixels of the window's client area as the window system has it, wherever the game
// area is drawn in it; a line "every_frame" draws every frame's pixels in a replay (see
// above); a line "window_system_input" has the program take its input in the window-system
// mode a person's play runs in (the display's own events come in too), not the scripted mode
// of a replay; a line profile "NAME" makes that player in the game's profile store
// before the main menu opens, as the create-profile screen's OK does (the menu then asks for
// no name), once for each such line; a line loading_shot NAME STEP EXPECTED keeps as the shot
// NAME the first frame the start-up's loading screen draws with its bar at STEP of EXPECTED
// steps (the application's count with that frame), before the first frame of the scenario
// (no such frame fails the run, naming the bars drawn). One step a line; '#' at the start of a line or after a
// blank, outside quoted text, starts a comment. A step may start with "frame N": it then
// waits for frame N (counted from 1; a step reached later runs late). Steps run in order; a
// step without a frame runs in the same frame as the step before it. Input goes in, in every
// mode, as the window system's events (a move, a button, a key, its text, the wheel, the close
// box), which the platform translates into its queued messages as it does a person's, taken
// at the start of the frame it is given in; the cursor's point the program asks for is the
// last move's, as it is for a person. Each step below names the message it becomes.
//   move X Y                      WM_MOUSEMOVE at X, Y: pixels of the 1024 x 768 game area,
//                                 wherever it lies in the window (letter-boxed or not)
//   down BUTTON [X Y]             button (left, right, middle) down, at the last point or X, Y
//   up BUTTON [X Y]               button up
//   tap BUTTON [X Y]              button down and up in the same frame (a touchpad's tap),
//                                 sent as the down and up steps send them
//   key_down KEY ["text"]         WM_KEYDOWN of a virtual key (VK_ESCAPE, VK_A, VK_F1, 0x1B),
//                                 with the text the key typed (a replayed recording)
//   key_up KEY                    WM_KEYUP
//   syskey_down KEY [alt]         WM_SYSKEYDOWN (F10, Alt combinations); alt: Alt is held
//   syskey_up KEY [alt]           WM_SYSKEYUP
//   type "text"                   WM_CHAR for each character (escapes \" \\ \n \r \t)
//   wheel DELTA                   WM_MOUSEWHEEL, 120 a notch, up positive
//   close                         the window's close box (WM_SYSCOMMAND SC_CLOSE)
//   focus_out                     another window takes the keyboard focus (the window
//                                 system's focus-out: WM_ACTIVATE WA_INACTIVE)
//   focus_in                      the keyboard focus comes back (WM_ACTIVATE WA_ACTIVE)
//   terminate [TERM|HUP|INT]      the process gets SIGTERM, as at a logout (the platform
//                                 turns it into the window system's quit request); the run
//                                 then waits for the program to end by itself. HUP: SIGHUP,
//                                 as when its terminal closes or its remote session drops;
//                                 INT: SIGINT, Ctrl+C at its terminal
//   display_goes                  the X server goes away between two frames, as when the
//                                 session ends: the runner prints "play: display_goes:
//                                 waiting for the X server to go" and waits (two minutes by
//                                 the clock at most) until the display's connection is closed,
//                                 killed by the script that started the runner on a server of
//                                 its own (tests/play/check_dock_display_loss.sh); the program
//                                 meets the loss in this frame's messages, whatever the
//                                 machine's speed, and saves and ends as at any lost display
//                                 (the process ends with code 0 once its saves are written,
//                                 before the runner's own end: the script checks the rest).
//                                 A display that goes before such a step, or in a scenario
//                                 without one, fails the run (the process ends with code 1)
//   shot NAME                     this frame as <shots>/NAME.png; the steps after it run
//                                 from the next frame
//   wait N                        let N frames pass
//   wait_widget LIMIT NAME        until a panel or widget of that name is shown
//   wait_state LIMIT NAME         until the game-flow state of that name (a UI state or a
//                                 game state) is current
//   wait_log LIMIT PATTERN        until a log line written from then on matches the pattern
//                                 (ECMAScript regular expression, searched)
//   wait_text LIMIT NAME "text"   until a widget of that name shows exactly that text to a
//                                 player: the text as drawn (localised), the widget shown, its
//                                 text on the screen and not under an opaque picture drawn
//                                 after it (another panel, a later widget), and the frame
//                                 before shows it: the text's rectangle holds pixels of its
//                                 colour, which stands against the rectangle's background at
//                                 a contrast of at least 1.5 (a fade, a room picture, an
//                                 overlay or a cutscene frame over it, a transparent text or
//                                 one in its background's colour fail it; the runner draws
//                                 the frames a text step may look at)
//   wait_hidden LIMIT NAME        until no widget of that name is shown
//   wait_match LIMIT WIDGET [PATTERN]  as wait_text, for a text matching the pattern
//                                 (searched); without one, an empty text
//   wait_match_hidden LIMIT WIDGET [PATTERN]  until a widget of that name, shown or not,
//                                 holds a text as set (its localisation key or a literal)
//                                 matching the pattern: for what the program keeps in a
//                                 widget, never for what a player sees
//   wait_item LIMIT ITEM shown|hidden  until the item of the current game state's room is
//                                 shown (drawn and clickable) or hidden
//   wait_item LIMIT ITEM hintable|unhintable  until the room's hint search may point at the
//                                 item, or may not (only the play screen has a hint button)
//   wait_effect LIMIT KIND running|gone  until a room effect of that kind ("snow") runs in
//                                 the current game state's room, or none does
//   wait_room LIMIT ROOM          until the current framework game state's room is the one
//                                 of that name (infos/room.lua), loaded, its change done
//   wait_cursor LIMIT NAME        until the framework's mouse cursor is the one of that name
//                                 ("hand") and the window shows its file (a system pointer,
//                                 not drawn into the frame)
//   start_tutorial STEP           the current framework game state starts the framework
//                                 tutorial (infos/tutorial.lua) at that step; the game
//                                 itself never starts it
//   check_hooks                   every seam of the program is connected (an upper layer
//                                 registered its implementation)
//   expect_log_error PATTERN      an ERROR, FATAL or BADDATA log line or script error matching
//                                 it is expected, and must occur: an allowance no line used
//                                 fails the scenario
//   reject_log PATTERN            a log line of any level (a WARNING too) matching it fails
//                                 the scenario
//   expect_box PATTERN            a message box whose "caption: text" matches it must be
//                                 shown (and is answered with its default button)
//   answer_dialog "TITLE" "PATH"  the next file dialog must have that title and is answered
//                                 with PATH (relative: in the run's save folder; "": Cancel);
//                                 a scenario with these lines answers every file dialog
//   expect_exit N                 the program must end with exit code N (0 when not given)
//   max_frames N                  the scenario's frame limit, where it needs more than the
//                                 default (--max-frames overrides it)
//   slow_frames N LENGTH          the N frames after this one each last LENGTH/64 s (a machine
//                                 too busy to keep up): the counter advances that much a frame
//                                 and the sound of that time is mixed after it (replay only)
//   allow_text PATTERN            a drawn text matching it may be a name as it stands (an
//                                 editor's list of items): see below; it must be used
// Every text a font draws, in every frame and every scenario, is checked: a text key (one
// the string table knows, or a word_with_underscores or a CAPITALISED word it lacks), a name
// of the data's tables (item, list, room, layout names) or a file path fails the run, unless
// the console or the debug menu is open or an allow_text line names it.
// Checks of screenshots taken before them (rectangles in game-area pixels, right and bottom
// excluded; a difference is the mean over the rectangle's pixels and colour channels, 0-255):
//   check_colour SHOT L T R B RRGGBB TOL   the rectangle is that colour, within TOL
//   check_crop SHOT L T R B CROP TOL       the rectangle matches the reference picture
//                                 crops/CROP.png beside the scenario, within TOL; with
//                                 --update-crops the runner writes the reference instead
//   check_crop_blocks SHOT L T R B CROP TOL  as check_crop, but each 16 x 16 block of the
//                                 rectangle within TOL (the worst block's difference): a
//                                 fault in one small piece of a large rectangle is not
//                                 averaged away
//   check_differs SHOT OTHER L T R B MIN   the rectangle changed by at least MIN between shots
//   check_same SHOT OTHER L T R B MAX      the rectangle changed by at most MAX
//   check_contrast SHOT L T R B MIN        the text in the rectangle (cut closely round it)
//                                 against its background (the rectangle's most frequent
//                                 colour) has a contrast ratio of at least MIN (relative
//                                 luminance, (lighter + 0.05) / (darker + 0.05); body text
//                                 4.5): the ratio at least 3 % of the pixels reach
//   check_contrast SHOT L T R B L2 T2 R2 B2 MIN  the mean colours of two rectangles
//   check_centred SHOT L T R B RRGGBB TOL MAX  the ink of that colour (each channel within
//                                 TOL) stands centred in the rectangle (a button's frame):
//                                 its left and right margins differ by at most MAX pixels
//   check_saved_shot FILE SHOT SCALE TOL   the game's own screenshot FILE (a BMP in the save
//                                 folder) holds the picture of SHOT at 1/SCALE of its size
//                                 (1 or 2; box-filtered), within TOL
// Checks of the sound (levels are the RMS of both channels in dB of full scale; silence is
// -120):
//   listen NAME N [HZ]            the level of the output over the N frames before this step,
//                                 kept as NAME (it costs no frame); with HZ, of the tone of
//                                 that frequency only (a sound's pitch heard over the music)
//   listen NAME N SAMPLE          how many times the audio layer started the sample SAMPLE
//                                 (its file name without folder and extension: wrong_pick)
//                                 over the N frames before this step, kept as NAME: which
//                                 sound played, whatever its loudness
//   check_plays NAME MIN MAX      the sample of listen NAME started MIN to MAX times (0 0:
//                                 it did not play)
//   check_level NAME MIN MAX      NAME lies between MIN and MAX dB
//   check_louder NAME OTHER DB    NAME is at least DB louder than OTHER (a negative DB: at most
//                                 that much quieter)
// Every shot and every listen must be named by a check step (a scenario whose shots a script
// compares with another run's names that script on a "compared_by FILE" line, and the script
// must name the shot): one nobody looks at fails the scenario.
// A condition not met within LIMIT frames fails the scenario, and so does a failed check, an
// ERROR, FATAL or BADDATA (content error) log line no expect_log_error names, a script error (a console line run as
// Lua that failed, a script file that did not parse or run) none names, a log line a reject_log matches, a
// message box no expect_box names, an expect_box no box matched, a file dialog no answer_dialog answers (in a scenario that has
// them) or an answer no dialog took, a crash or a sanitizer report (the process fails). The run ends after the frame of the last step, or when the window closes.
//
// The recording mode writes the same format: one "frame N" line for each input message the
// program took in frame N (moves, buttons, keys with their typed text, characters, wheel),
// "close" when the window was closed, and the shots taken. Input taken during start-up
// (before frame 1) is not recorded.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/window_cursor.h"
#include "app/window_handler.h"
#include "hom/core/hom_cursor_manager.h"
#include "core/game_clock.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "core/hook.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "core/string_util.h"
#include "game/cuc_app.h"
#include "game/cuc_main.h"
#include "game/cuc_sys_opt.h"
#include "game/tables/cuc_rand.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "hom/puzzles/hom_minigame_swapbase.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/state/hom_game_state.h"
#include "platform/bass/bass.h"
#include "platform/d3d8/d3d8_gl.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/display_connection.h"
#include "platform/win32/file_dialog.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "play/play_explore.h"
#include "play/play_raw_text.h"
#include "play/play_screen.h"
#include "play/play_script.h"
#include "play/play_shot.h"
#include "play/play_sound.h"
#include "ui/console.h"
#include "ui/debug_menu.h"
#include "ui/ui_manager.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace play {
namespace {

namespace fs = std::filesystem;
using Kind = PlayStep::Kind;

constexpr int64_t kCounterFrequency = 1000000000;  // QueryPerformanceFrequency's
// The counter of frame N is kCounterBase + N steps: 1024 s and 1/64 s are exact in the
// float seconds the game clock keeps, so every frame time is the same.
constexpr int64_t kCounterBase = 1024 * kCounterFrequency;
constexpr int64_t kCounterStep = kCounterFrequency / 64;
constexpr uint32_t kRandomSeed = 20240611u;

enum class Mode { kReplay, kRecord, kDrive };

struct Options {
  std::string scenario;  // replay, or the drive script
  std::string record;    // the recording's file
  std::string data = ".";
  std::string shots;
  long shotEvery = 0;
  long maxFrames = 0;  // 0: 3000, or half an hour of a person's play
  bool keep = false;
  std::string saveDir;  // empty: a fresh temporary folder
  bool developer = false;
  bool updateCrops = false;
  bool show = false;
  bool everyFrame = false;
  // Every failed step is reported and skipped, and the run goes on: one start of the program
  // for many checks that must each fail.
  bool keepGoing = false;
  Mode mode = Mode::kReplay;
  // --explore SEED: the seeded explorer plays instead of a scenario (-1: none).
  long exploreSeed = -1;
  long exploreActions = 800;
  bool exploreChild = false;  // this process runs one session of the explorer
};

std::atomic<long> g_playFrame{0};
// The counter of the frame running: kCounterBase + the lengths of the frames so far.
std::atomic<int64_t> g_playCounter{0};
const std::chrono::steady_clock::time_point g_playStart = std::chrono::steady_clock::now();

int64_t PlayCounter() {
  const long frame = g_playFrame.load();
  if (frame > 0) return g_playCounter.load();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              g_playStart)
      .count();
}

// Frames do not wait for the wall clock; start-up keeps its real pauses (the loading worker).
void PlaySleep(uint32_t milliseconds) {
  if (g_playFrame.load() > 0) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Where the game area lies in the window's client area: client = origin + game * scale.
struct GameArea {
  double originX = 0, originY = 0, scaleX = 1, scaleY = 1;
};

GameArea GameAreaOf(WindowHandlerWin32* handler) {
  GameArea area;
  if (!handler || !handler->window) return area;
  int cw = 0;
  int ch = 0;
  if (!platform::RealClientSize(handler->window, &cw, &ch) || cw <= 0 || ch <= 0 ||
      handler->currentWidth == 0 || handler->currentHeight == 0) {
    return area;
  }
  // The back buffer as the device presents it into the window, and the game area in it at
  // the letter-box offsets (the window handler's mapping, turned round).
  const int bw = static_cast<int>(handler->currentWidth);
  const int bh = static_cast<int>(handler->currentHeight);
  const RECT shown = platform::d3d8::PresentRect(cw, ch, bw, bh);
  const double sx = static_cast<double>(shown.right - shown.left) / bw;
  const double sy = static_cast<double>(shown.bottom - shown.top) / bh;
  area.originX = shown.left + ScreenOffset.x * sx;
  area.originY = shown.top + ScreenOffset.y * sy;
  area.scaleX = sx;
  area.scaleY = sy;
  return area;
}

POINT GameToClient(WindowHandlerWin32* handler, POINT game) {
  const GameArea a = GameAreaOf(handler);
  return POINT{static_cast<LONG>(std::lround(a.originX + game.x * a.scaleX)),
               static_cast<LONG>(std::lround(a.originY + game.y * a.scaleY))};
}

POINT ClientToGame(WindowHandlerWin32* handler, POINT client) {
  const GameArea a = GameAreaOf(handler);
  return POINT{static_cast<LONG>(std::lround((client.x - a.originX) / a.scaleX)),
               static_cast<LONG>(std::lround((client.y - a.originY) / a.scaleY))};
}

bool WidgetShown(const ui::UIWidget* widget, const std::string& name) {
  if (widget->GetName() == name && widget->IsShown()) return true;
  std::vector<ui::UIWidget*> children;
  widget->CollectChildren(children);
  for (const ui::UIWidget* child : children) {
    if (child && WidgetShown(child, name)) return true;
  }
  return false;
}

bool AnyWidgetShown(const std::string& name) {
  for (const ui::UIWidget* panel : ui::UIManager::Instance().GetPanels()) {
    if (panel && WidgetShown(panel, name)) return true;
  }
  return false;
}

// Whether a widget of that name shows a player a text that passes the test, as drawn (the
// localised text, not its key); what the widgets of that name showed instead, or why a
// player could not read them, goes to seen.
// The frame is the last one drawn (null when it was not): the text must stand in its pixels.
template <typename Test>
bool ReadableText(const std::string& name, Test test, const PlayPicture* frame,
                  std::string* seen) {
  seen->clear();
  for (const ui::UIWidget* widget : WidgetsNamed(name)) {
    if (!widget->IsShown()) continue;
    const std::string got = widget->GetDisplayText();
    // Where the text is the one wanted, why a player cannot read it; else what it says.
    std::string why = test(got) ? WhyNotReadable(widget) : "";
    // An empty text has nothing to see in the frame.
    if (test(got) && why.empty() && !got.empty()) {
      why = frame ? WhyNotInFrame(widget, *frame) : "no frame drawn";
    }
    if (test(got) && why.empty()) return true;
    *seen += (seen->empty() ? "" : ", ") + QuoteText(got) + (why.empty() ? "" : " (" + why + ")");
  }
  return false;
}

// One run of the program: the steps, the frame, the recording and the verdict.
class PlayRun {
 public:
  PlayRun(const Options& options, PlayScript script)
      : options_(options), script_(std::move(script)) {
    // The run starts in the data folder.
    rawTexts_.LearnData(".");
  }

  // Called at the start of each frame, before the program's own frame. False ends the run
  // (a failed condition) without the frame.
  bool BeginFrame(CucApp& app, long frame);
  bool RunSteps(CucApp& app, long frame);
  // After the program's frame: the screenshot taken. False ends the run.
  bool EndFrame(long frame);
  // After the program's frame: what it played into the output.
  // The output of the frame that ended at the counter's value.
  void HearFrame(int64_t counter) {
    const auto end = [](int64_t at) {
      return static_cast<size_t>(static_cast<int64_t>(platform::bass::kOutputRate) *
                                 (at - kCounterBase) / kCounterFrequency);
    };
    sound_.MixFrame(end(counter) - end(heardUntil_));
    heardUntil_ = counter;
  }
  // How many 1/64 s the next frame lasts.
  int64_t NextFrameLength() {
    if (slowFrames_ <= 0) return 1;
    --slowFrames_;
    return slowLength_;
  }
  // The program ended on its own (the window closed) in this frame.
  void Closed(long frame);
  // Whether this frame's pixels are drawn: a replay draws only the frames it takes a shot
  // of; the game runs every frame's drawing code all the same.
  bool DrawsFrame() const {
    return options_.mode != Mode::kReplay || options_.show || options_.everyFrame ||
           script_.everyFrame || !pendingShot_.empty() || savesFrame_ || textFrameWanted_;
  }
  // Whether every step has run.
  bool Finished() const {
    // After a terminate the program must end by itself, as a killed one does.
    return next_ >= script_.steps.size() && !terminated_ && !RecordsPerson() &&
           (!explorer_ || explorer_->Done());
  }
  // The explorer starts at the first frame, when the program's log is known.
  void StartExplorer(ExploreState state) { exploreStart_ = std::move(state); }
  Explorer* GetExplorer() const { return explorer_.get(); }
  bool StepsLeft() const { return next_ < script_.steps.size(); }

  void Fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    ++failures_;
    if (options_.keepGoing) std::cout << "play: step FAILED: " << why << std::endl;
  }
  const std::string& Failure() const { return failure_; }
  void SetLogPath(const std::string& path) { logPath_ = path; }
  const std::string& LogPath() const { return logPath_; }
  const PlayScript& Script() const { return script_; }
  // The allow_text patterns no drawn text used.
  std::vector<std::string> UnusedTextAllowances() const {
    std::vector<std::string> unused;
    for (size_t i = 0; i < script_.allowedTexts.size(); ++i) {
      if (i >= allowedUsed_.size() || !allowedUsed_[i]) unused.push_back(script_.allowedTexts[i]);
    }
    return unused;
  }

  // The start-up's loading frames, which the loading callback draws before the scenario's
  // first frame: before one, asks for its pixels when a loading_shot wants the step the
  // bar's count reaches with it; after it, keeps them (drawn: the callback drew a frame and
  // counted its step). Both run on the loading worker while it loads.
  void BeforeLoadingFrame(long nextStep, long expected);
  void AfterLoadingFrame(long step, long expected, bool drawn);
  // After start-up: each loading_shot was taken, or the run fails naming the bars drawn.
  void CheckLoadingShots();

  // The recording: an input message the program took.
  void Observe(const MSG& msg, const std::u16string& text);
  bool WriteRecording() const;

 private:
  bool RecordsPerson() const { return options_.mode == Mode::kRecord; }

  // The text steps look at the frame before the one they run in: whether a text step may
  // run at the start of the next frame, so that this one must be drawn and kept.
  bool TextStepNext(long frame) const;
  // Asks for this frame's pixels when a text step may need them.
  void WantTextFrame(long frame);
  // After the frame: its pixels kept for the text steps.
  void KeepTextFrame(long frame, const PlayPicture* shot);
  // The last frame's pixels, when they were drawn.
  const PlayPicture* TextFrame() const {
    return textFrameNumber_ >= 0 && textFrameNumber_ == frame_ - 1 ? &textFrame_ : nullptr;
  }
  // Fails the run for each text drawn in the frame that is a key, a name or a path.
  void CheckDrawnTexts(long frame);
  bool Check(const PlayStep& step);
  // A check of screenshots: false when it failed (the run fails).
  bool CheckShots(const PlayStep& step);
  // Says how a check of a shot went, MEASURED in words; a failed one also keeps the rectangle
  // as this run saw it, beside the shots.
  bool ReportCheck(const PlayStep& step, const PlayPicture& crop, bool passed,
                   const std::string& measured);
  const PlayPicture* TakenShot(const PlayStep& step, const std::string& name);
  // False when the step must wait for a later frame.
  bool Act(CucApp& app, const PlayStep& step, long frame);
  // Fails naming every seam not connected.
  void CheckHooks(const PlayStep& step);
  // listen, check_level, check_louder.
  void ActSound(const PlayStep& step);
  void CheckSavedShot(const PlayStep& step);
  void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
            const std::u16string& text = u"");
  void Push(HWND window, platform::WindowSystemInput input);
  void PushText(HWND window, const std::string& utf8);
  void Record(long frame, const PlayStep& step);
  std::string Where(const PlayStep& step) const {
    return options_.scenario + ":" + std::to_string(step.line) + ": ";
  }

  const Options& options_;
  PlayScript script_;
  size_t next_ = 0;
  long waitStart_ = -1;
  std::streamoff logOffset_ = 0;
  std::string failure_;
  size_t failures_ = 0;
  std::string logPath_;
  std::string pendingShot_;
  bool savesFrame_ = false;  // a key of this frame makes the game save it
  bool terminated_ = false;  // a terminate or display_goes step ran: the program is to end by
                             // itself
  std::map<std::string, PlayPicture> shots_;  // taken so far, for the checks
  std::string loadingShotWanted_;  // the loading_shot the next loading frame is kept as
  std::string loadingBars_;        // the bar at each loading frame drawn: "1/1000 2/14 ..."
  PlaySound sound_;
  std::map<std::string, double> levels_;  // listen: dB of full scale
  std::map<std::string, long> plays_;     // listen of a sample: its starts
  long slowFrames_ = 0;                   // slow_frames: frames still to come slow
  int64_t slowLength_ = 1;                //   and the length of each, in 1/64 s
  int64_t heardUntil_ = kCounterBase;     // the counter up to which the sound was mixed
  std::string lastTexts_;                     // wait_text: what the widget said instead
  POINT mouse_{0, 0};
  bool altHeld_ = false;      // the script's Alt key is down
  char16_t postedHigh_ = 0;   // the first half of a surrogate pair typed
  std::vector<std::string> recording_;
  std::string pendingType_;  // characters of the frame, written as one type step
  long pendingTypeFrame_ = 0;
  char16_t highSurrogate_ = 0;
  long frame_ = 0;                  // the frame running
  bool textFrameWanted_ = false;    // this frame's pixels are kept for a text step
  bool textFrameMissed_ = false;    // a text step found no frame: draw the next one
  PlayPicture textFrame_;
  long textFrameNumber_ = -1;
  RawTextWatch rawTexts_;
  std::unique_ptr<Explorer> explorer_;
  std::optional<ExploreState> exploreStart_;
  std::vector<std::regex> allowedTexts_;
  std::vector<bool> allowedUsed_;
  std::set<std::string> rawReported_;
};

// The texts the fonts drew in the frame running (visible ones: not fully transparent).
std::vector<std::u16string> g_drawnTexts;

void HearDrawnText(const std::u16string& text, uint32_t colour) {
  if ((colour >> 24) == 0 || g_drawnTexts.size() > 4096) return;
  g_drawnTexts.push_back(text);
}

bool PlayRun::TextStepNext(long frame) const {
  for (size_t i = next_; i < script_.steps.size(); ++i) {
    const PlayStep& step = script_.steps[i];
    if (step.frame > frame + 1) return false;
    switch (step.kind) {
      case Kind::kWaitText:
      case Kind::kWaitMatch:
        return true;
      case Kind::kShot:
        // What follows a shot runs a frame later.
        return false;
      case Kind::kWait: {
        const long start = i == next_ && waitStart_ >= 0 ? waitStart_ : frame + 1;
        if (frame + 1 - start < step.count) return false;
        break;
      }
      default:
        // Input and checks run at once; a condition may be met at the next frame.
        break;
    }
  }
  return false;
}

void PlayRun::WantTextFrame(long frame) {
  textFrameWanted_ = textFrameMissed_ || TextStepNext(frame);
  textFrameMissed_ = false;
  if (!textFrameWanted_ || !pendingShot_.empty()) return;
  if (Graphics* graphics = Graphics::Instance()) {
    graphics->RequestScreenshot((fs::path(options_.shots) / "text-frame.frame").string(), false);
  }
}

void PlayRun::KeepTextFrame(long frame, const PlayPicture* shot) {
  if (!textFrameWanted_) return;
  textFrameWanted_ = false;
  if (shot) {
    textFrame_ = *shot;
    textFrameNumber_ = frame;
    return;
  }
  const std::string file = (fs::path(options_.shots) / "text-frame.frame.bmp").string();
  std::string error;
  if (ReadBmp(file, &textFrame_, &error)) textFrameNumber_ = frame;
  std::remove(file.c_str());
}

void PlayRun::CheckDrawnTexts(long frame) {
  std::vector<std::u16string> drawn;
  drawn.swap(g_drawnTexts);
  // The console and the debug menu are the developer's: they show names as they stand.
  if (console::Console::Instance().open || dd::DebugMenu::Instance().IsOpen()) return;
  if (allowedTexts_.size() != script_.allowedTexts.size()) {
    for (const std::string& p : script_.allowedTexts) allowedTexts_.emplace_back(p);
    allowedUsed_.assign(allowedTexts_.size(), false);
  }
  for (const std::u16string& text : drawn) {
    const std::string utf8 = util::WideToUtf8(text);
    const std::string why = rawTexts_.WhyRaw(utf8);
    if (why.empty()) continue;
    bool allowed = false;
    for (size_t i = 0; i < allowedTexts_.size(); ++i) {
      if (std::regex_search(utf8, allowedTexts_[i])) allowed = allowedUsed_[i] = true;
    }
    if (allowed || !rawReported_.insert(utf8).second) continue;
    std::cerr << "play: frame " << frame << " draws " << QuoteText(utf8) << ": " << why << "\n";
    Fail("frame " + std::to_string(frame) + " draws " + QuoteText(utf8) + ", " + why +
         ": a player reads a text key, a name of the data or a path");
  }
}

// A step's input message goes in as the window-system event a person's input would be, in
// a replay too: through the platform's translation of events into messages, the only path
// a person's input takes, so a scenario cannot pass where a person fails.
void PlayRun::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                   const std::u16string& text) {
  using Input = platform::WindowSystemInput;
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_MOUSEMOVE:
      Push(window, Input{Input::Kind::kMove, at.x, at.y, 0, false, 0, 0, ""});
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      const int button = message <= WM_LBUTTONUP ? 0 : message <= WM_RBUTTONUP ? 1 : 2;
      const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
                        message == WM_MBUTTONDOWN;
      Push(window, Input{Input::Kind::kButton, at.x, at.y, button, down, 0, 0, ""});
      return;
    }
    case WM_MOUSEWHEEL: {
      const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      Push(window, Input{Input::Kind::kWheel, 0, 0, 0, false, steps, 0, ""});
      return;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
      const UINT vk = static_cast<UINT>(wParam) & 0xFF;
      const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      const bool isAlt = vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU;
      // Alt held comes from the Alt key's own event, as from a keyboard: pressed around the
      // key when the script holds none.
      const bool wrapAlt = !isAlt && (lParam & KF_ALTDOWN_BIT) && !altHeld_;
      if (wrapAlt) Push(window, Input{Input::Kind::kKey, 0, 0, 0, true, 0, VK_MENU, ""});
      Push(window, Input{Input::Kind::kKey, 0, 0, 0, down, 0, vk, ""});
      if (!text.empty()) PushText(window, util::WideToUtf8(text));
      if (wrapAlt) Push(window, Input{Input::Kind::kKey, 0, 0, 0, false, 0, VK_MENU, ""});
      if (isAlt) altHeld_ = down;
      return;
    }
    case WM_CHAR: {
      // One character at a time; a surrogate pair is one.
      const auto unit = static_cast<char16_t>(wParam);
      if (unit >= 0xD800 && unit < 0xDC00) {
        postedHigh_ = unit;
        return;
      }
      std::u16string character;
      if (postedHigh_ && unit >= 0xDC00 && unit < 0xE000) character += postedHigh_;
      postedHigh_ = 0;
      character += unit;
      PushText(window, util::WideToUtf8(character));
      return;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        Push(window, Input{Input::Kind::kClose, 0, 0, 0, false, 0, 0, ""});
        return;
      }
      break;
    default:
      break;
  }
  Fail("no window-system event gives the input message " + std::to_string(message));
}

void PlayRun::PushText(HWND window, const std::string& utf8) {
  using Input = platform::WindowSystemInput;
  // The window system hands text over in pieces of at most 31 bytes, whole characters each.
  size_t begin = 0;
  while (begin < utf8.size()) {
    size_t end = std::min(utf8.size(), begin + 31);
    while (end < utf8.size() && end > begin && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
      --end;
    Push(window, Input{Input::Kind::kText, 0, 0, 0, false, 0, 0, utf8.substr(begin, end - begin)});
    begin = end;
  }
}

void PlayRun::Push(HWND window, platform::WindowSystemInput input) {
  if (!platform::PushWindowSystemInput(window, input)) Fail("the window system took no event");
}

bool PlayRun::Check(const PlayStep& step) {
  if ((step.kind == Kind::kWaitText || step.kind == Kind::kWaitMatch) && !TextFrame()) {
    textFrameMissed_ = true;
  }
  switch (step.kind) {
    case Kind::kWaitWidget:
      return AnyWidgetShown(step.text);
    case Kind::kWaitHidden:
      return !AnyWidgetShown(step.text);
    case Kind::kWaitText:
      return ReadableText(
          step.text, [&step](const std::string& got) { return got == step.expectedText; },
          TextFrame(), &lastTexts_);
    case Kind::kWaitState:
      return gameflow::GameFlowManager::Instance().GetCurrentStateName() == step.text;
    case Kind::kWaitMatch: {
      const std::regex pattern(step.text);
      return ReadableText(
          step.name,
          [&pattern](const std::string& got) { return std::regex_search(got, pattern); },
          TextFrame(), &lastTexts_);
    }
    case Kind::kWaitMatchHidden: {
      // The text as set, a localisation key or a literal, whether or not anyone sees it.
      const std::regex pattern(step.text);
      for (const ui::UIWidget* widget : WidgetsNamed(step.name)) {
        if (std::regex_search(widget->GetText(), pattern)) return true;
      }
      return false;
    }
    case Kind::kWaitItem: {
      hom::HOMGameState* state = hom::HOMGameState::Current();
      hom::HOMRoom* room = state ? state->GetRoom() : nullptr;
      hom::HOMItem* item = room ? room->FindItem(step.name) : nullptr;
      if (item && step.hint) return item->IsHintable(0) == step.shown;
      return item && item->IsShown() == step.shown;
    }
    case Kind::kWaitCursor: {
      // The framework's cursor by the name the data gives, and the window showing its file.
      hom::HOMCursorManager& cursors = hom::HOMCursorManager::Instance();
      int32_t index = cursors.GetCurrentIndex();
      if (index == 0) index = cursors.GetDefaultIndex();
      const hom::HOMCursorManager::CursorRecord* record = cursors.FindCursor(index);
      const WindowCursor::CursorData* shown = WindowCursor::Instance().currentCursor;
      return record && shown && util::EqualsNoCase(record->name, step.name) &&
             util::EqualsNoCase(shown->name, record->fileName);
    }
    case Kind::kWaitEffect: {
      hom::HOMGameState* state = hom::HOMGameState::Current();
      hom::HOMRoom* room = state ? state->GetRoom() : nullptr;
      return room && (room->FindRoomEffect(step.name, nullptr) != nullptr) == step.shown;
    }
    case Kind::kWaitRoom: {
      hom::HOMGameState* state = hom::HOMGameState::Current();
      hom::HOMRoom* room = state ? state->GetRoom() : nullptr;
      return room && room->Info && util::EqualsNoCase(room->Name, step.name) &&
             !state->IsBusy();
    }
    case Kind::kWaitLog: {
      std::ifstream in(logPath_);
      in.seekg(logOffset_);
      const std::regex pattern(step.text);
      std::string line;
      std::streamoff end = logOffset_;
      while (std::getline(in, line)) {
        // A line still being written is read again next time.
        if (in.eof()) break;
        end = in.tellg();
        if (std::regex_search(line, pattern)) return true;
      }
      logOffset_ = end;
      return false;
    }
    default:
      return true;
  }
}

const PlayPicture* PlayRun::TakenShot(const PlayStep& step, const std::string& name) {
  const auto found = shots_.find(name);
  if (found != shots_.end()) return &found->second;
  Fail(Where(step) + "no shot " + name + " was taken before the check");
  return nullptr;
}

bool PlayRun::CheckShots(const PlayStep& step) {
  const PlayPicture* shot = TakenShot(step, step.text);
  if (!shot) return false;
  const PlayPicture crop = CropGameArea(*shot, step.rect);
  double distance = 0;
  bool passed = false;
  switch (step.kind) {
    case Kind::kCheckColour:
      distance = ColourDistance(crop, step.colour);
      passed = distance <= step.tolerance;
      break;
    case Kind::kCheckCrop: {
      const std::string reference =
          (fs::path(options_.scenario).parent_path() / "crops" / (step.other + ".png")).string();
      if (options_.updateCrops) {
        std::error_code ec;
        fs::create_directories(fs::path(reference).parent_path(), ec);
        if (!WritePicturePng(reference, crop)) {
          Fail(Where(step) + "cannot write " + reference);
          return false;
        }
        std::cout << "play: wrote " << reference << "\n";
        return true;
      }
      PlayPicture expected;
      std::string error;
      if (!ReadPicturePng(reference, &expected, &error)) {
        Fail(Where(step) + error + " (--update-crops writes it)");
        return false;
      }
      int blockLeft = 0;
      int blockTop = 0;
      distance = step.block ? WorstBlockDistance(crop, expected, step.block, &blockLeft, &blockTop)
                            : PictureDistance(crop, expected);
      if (step.block && distance > step.tolerance) {
        std::cout << "play: the worst block lies at " << blockLeft << ", " << blockTop
                  << " of the crop\n";
      }
      if (distance < 0) {
        Fail(Where(step) + "the crop is " + std::to_string(crop.width) + " x " +
             std::to_string(crop.height) + ", its reference " + std::to_string(expected.width) +
             " x " + std::to_string(expected.height));
        return false;
      }
      passed = distance <= step.tolerance;
      break;
    }
    case Kind::kCheckDiffers:
    case Kind::kCheckSame: {
      const PlayPicture* other = TakenShot(step, step.other);
      if (!other) return false;
      distance = PictureDistance(crop, CropGameArea(*other, step.rect));
      passed = step.kind == Kind::kCheckSame ? distance >= 0 && distance <= step.tolerance
                                             : distance >= step.tolerance;
      break;
    }
    case Kind::kCheckCentred: {
      int first = -1;
      int last = -1;
      const bool inked = InkColumns(crop, step.colour, step.tolerance, &first, &last);
      const int left = first;
      const int right = crop.width - 1 - last;
      passed = inked && std::abs(left - right) <= step.maxSkew;
      char margins[96];
      if (inked) {
        std::snprintf(margins, sizeof(margins), "ink margins left %d, right %d", left, right);
      } else {
        std::snprintf(margins, sizeof(margins), "no ink of the colour");
      }
      return ReportCheck(step, crop, passed, margins);
    }
    case Kind::kCheckContrast: {
      uint32_t first = 0;
      uint32_t second = 0;
      if (step.hasRect2) {
        first = MeanColour(crop);
        second = MeanColour(CropGameArea(*shot, step.rect2));
        distance = ContrastRatio(first, second);
      } else {
        distance = TextContrast(crop, &second, &first);
      }
      passed = distance >= step.tolerance;
      char colours[96];
      std::snprintf(colours, sizeof(colours), "%s %06X against %06X, contrast %.2f:1",
                    step.hasRect2 ? "mean" : "text", first, second, distance);
      return ReportCheck(step, crop, passed, colours);
    }
    default:
      return true;
  }
  char measured[48];
  std::snprintf(measured, sizeof(measured), "difference %.2f", distance);
  return ReportCheck(step, crop, passed, measured);
}

bool PlayRun::ReportCheck(const PlayStep& step, const PlayPicture& crop, bool passed,
                          const std::string& measured) {
  std::cout << "play: " << (passed ? "passed" : "FAILED") << " (" << measured
            << "): " << FormatStep(step) << "\n";
  if (!passed) {
    const std::string seen =
        (fs::path(options_.shots) / (step.text + ".line" + std::to_string(step.line) + ".png"))
            .string();
    WritePicturePng(seen, crop);
    Fail(Where(step) + measured + ": " + FormatStep(step) + " (the rectangle: " + seen + ")");
  }
  return passed;
}

void PlayRun::CheckSavedShot(const PlayStep& step) {
  const PlayPicture* shot = TakenShot(step, step.text);
  if (!shot) return;
  const std::string file =
      (fs::path(vfs::FileSystem::Instance().GetUserFolder()) / step.name).string();
  PlayPicture saved;
  std::string error;
  if (!ReadBmp(file, &saved, &error)) {
    Fail(Where(step) + error);
    return;
  }
  // The shot at the saved size: each pixel the mean of a SCALE x SCALE block.
  const int scale = static_cast<int>(step.count);
  PlayPicture expected;
  expected.width = shot->width / scale;
  expected.height = shot->height / scale;
  expected.argb.resize(static_cast<size_t>(expected.width) * expected.height);
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          const uint32_t p = shot->argb[static_cast<size_t>(y * scale + dy) * shot->width +
                                        static_cast<size_t>(x * scale + dx)];
          for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
        }
      }
      uint32_t mean = 0;
      const uint32_t count = static_cast<uint32_t>(scale * scale);
      for (int c = 0; c < 4; ++c) mean |= (sum[c] / count) << (8 * c);
      expected.argb[static_cast<size_t>(y) * expected.width + x] = mean;
    }
  }
  const double distance = PictureDistance(saved, expected);
  char measured[32];
  std::snprintf(measured, sizeof(measured), "%.2f", distance);
  if (distance < 0) {
    Fail(Where(step) + file + " is " + std::to_string(saved.width) + " x " +
         std::to_string(saved.height) + ", the shot at 1/" + std::to_string(scale) + " " +
         std::to_string(expected.width) + " x " + std::to_string(expected.height));
    return;
  }
  const bool passed = distance <= step.tolerance;
  std::cout << "play: " << (passed ? "passed" : "FAILED") << " (difference " << measured
            << "): " << FormatStep(step) << "\n";
  if (!passed) Fail(Where(step) + "difference " + measured + ": " + FormatStep(step));
}

void PlayRun::CheckHooks(const PlayStep& step) {
  std::string unconnected;
  for (const std::string& name : vantor::EmptyHooks()) {
    unconnected += " " + name;
    std::cerr << "play: seam not connected: " << name << "\n";
  }
  if (!unconnected.empty()) Fail(Where(step) + "seams not connected:" + unconnected);
}

void PlayRun::ActSound(const PlayStep& step) {
  char measured[96];
  if (step.kind == Kind::kListen) {
    if (sound_.FramesMixed() < step.count) {
      Fail(Where(step) + "only " + std::to_string(sound_.FramesMixed()) + " frames were heard");
      return;
    }
    if (!step.sample.empty()) {
      plays_[step.text] = sound_.StartsOf(step.sample, step.count);
      std::cout << "play: heard " << plays_[step.text] << " x " << step.sample << ": "
                << FormatStep(step) << "\n";
      return;
    }
    levels_[step.text] =
        step.hz > 0 ? sound_.ToneLevelDb(step.count, step.hz) : sound_.LevelDb(step.count);
    std::snprintf(measured, sizeof(measured), "%.1f dB", levels_[step.text]);
    std::cout << "play: heard " << measured << ": " << FormatStep(step) << "\n";
    return;
  }
  if (step.kind == Kind::kCheckPlays) {
    const auto found = plays_.find(step.text);
    if (found == plays_.end()) {
      Fail(Where(step) + "no listen " + step.text + " for a sample came before the check");
      return;
    }
    const bool passed = found->second >= step.count && found->second <= step.maxPlays;
    std::cout << "play: " << (passed ? "pass" : "FAIL") << " (" << found->second
              << " starts): " << FormatStep(step) << "\n";
    if (!passed) {
      Fail(Where(step) + FormatStep(step) + ": the sample started " +
           std::to_string(found->second) + " times");
    }
    return;
  }
  auto level = [&](const std::string& name, double* out) {
    const auto found = levels_.find(name);
    if (found == levels_.end()) {
      Fail(Where(step) + "no listen " + name + " came before the check");
      return false;
    }
    *out = found->second;
    return true;
  };
  double heard = 0;
  double other = 0;
  bool passed = false;
  if (!level(step.text, &heard)) return;
  if (step.kind == Kind::kCheckLevel) {
    passed = heard >= step.tolerance && heard <= step.maxLevel;
    std::snprintf(measured, sizeof(measured), "level %.1f dB", heard);
  } else {
    if (!level(step.other, &other)) return;
    passed = heard - other >= step.tolerance;
    std::snprintf(measured, sizeof(measured), "%.1f dB against %.1f dB, %+.1f dB", heard, other,
                  heard - other);
  }
  std::cout << "play: " << (passed ? "passed" : "FAILED") << " (" << measured
            << "): " << FormatStep(step) << "\n";
  if (!passed) Fail(Where(step) + measured + ": " + FormatStep(step));
}

bool PlayRun::Act(CucApp& app, const PlayStep& step, long frame) {
  auto* handler = dynamic_cast<WindowHandlerWin32*>(app.GetWindowHandler());
  HWND window = handler ? handler->window : nullptr;
  const bool push = options_.mode == Mode::kDrive;
  using Input = platform::WindowSystemInput;
  // The scenario's points are game-area pixels (or the window's own); the messages carry
  // client pixels.
  const POINT at = !step.hasPoint               ? mouse_
                   : script_.windowPixels ? POINT{step.x, step.y}
                                          : GameToClient(handler, POINT{step.x, step.y});
  switch (step.kind) {
    case Kind::kMove:
      mouse_ = at;
      if (push) {
        Push(window, Input{Input::Kind::kMove, at.x, at.y, 0, false, 0, 0, ""});
      } else {
        Post(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
      }
      break;
    case Kind::kDown:
    case Kind::kUp: {
      mouse_ = at;
      const bool down = step.kind == Kind::kDown;
      if (push) {
        Push(window, Input{Input::Kind::kButton, at.x, at.y, step.button, down, 0, 0, ""});
      } else {
        constexpr UINT kDowns[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        Post(window, kDowns[step.button] + (down ? 0 : 1), 0, MAKELPARAM(at.x, at.y));
      }
      break;
    }
    case Kind::kTap: {
      PlayStep press = step;
      press.kind = Kind::kDown;
      PlayStep release = press;
      release.kind = Kind::kUp;
      Act(app, press, frame);
      Act(app, release, frame);
      break;
    }
    case Kind::kKeyDown:
    case Kind::kKeyUp:
    case Kind::kSysKeyDown:
    case Kind::kSysKeyUp: {
      const bool down = step.kind == Kind::kKeyDown || step.kind == Kind::kSysKeyDown;
      const bool sys = step.kind == Kind::kSysKeyDown || step.kind == Kind::kSysKeyUp;
      // F3 and F4 save the game's own screenshot of the frame they arrive in.
      if (down && (step.vk == 0x72 || step.vk == 0x73)) savesFrame_ = true;
      if (push) {
        Push(window, Input{Input::Kind::kKey, 0, 0, 0, down, 0, step.vk, ""});
        if (!step.text.empty())
          Push(window, Input{Input::Kind::kText, 0, 0, 0, false, 0, 0, step.text});
      } else {
        LPARAM lParam = 1;
        if (!down) lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
        if (step.alt) lParam |= KF_ALTDOWN_BIT;
        const UINT message =
            sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        Post(window, message, step.vk, lParam, util::Utf8ToWide(step.text));
      }
      break;
    }
    case Kind::kType:
      if (push) {
        Push(window, Input{Input::Kind::kText, 0, 0, 0, false, 0, 0, step.text});
      } else {
        for (char16_t unit : util::Utf8ToWide(step.text)) Post(window, WM_CHAR, unit, 1);
      }
      break;
    case Kind::kWheel:
      if (push) {
        Push(window, Input{Input::Kind::kWheel, 0, 0, 0, false, step.wheel / WHEEL_DELTA, 0, ""});
      } else {
        // The wheel's point is in screen pixels.
        POINT origin{0, 0};
        ScreenToClient(window, &origin);
        const WPARAM wParam = (static_cast<WPARAM>(step.wheel) & 0xFFFF) << 16;
        Post(window, WM_MOUSEWHEEL, wParam, MAKELPARAM(mouse_.x - origin.x, mouse_.y - origin.y));
      }
      break;
    case Kind::kClose:
      if (push) {
        Push(window, Input{Input::Kind::kClose, 0, 0, 0, false, 0, 0, ""});
      } else {
        Post(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      break;
    case Kind::kFocusOut:
    case Kind::kFocusIn:
      // In every mode the window system's own focus event: no message stands for it.
      Push(window, Input{Input::Kind::kFocus, 0, 0, 0, step.kind == Kind::kFocusIn, 0, 0, ""});
      break;
    case Kind::kTerminate:
      // As the system ends a session: the signal, not a message, so the program hears it
      // the way it hears an outside kill.
      kill(getpid(), step.text == "HUP" ? SIGHUP : step.text == "INT" ? SIGINT : SIGTERM);
      terminated_ = true;
      break;
    case Kind::kDisplayGoes: {
      // The server is killed from outside, by whoever started it: the runner says it is ready
      // and holds this frame until the connection is closed, so that the loss comes at this
      // frame on a slow machine as on a fast one. The check is the one the program's message
      // pump makes (the display's socket closed): the loss is then known, and the pump turns
      // it into the quit this frame.
      std::cout << "play: display_goes: waiting for the X server to go" << std::endl;
      const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
      while (!platform::DisplayConnectionLost()) {
        if (std::chrono::steady_clock::now() > limit) {
          Fail(Where(step) + "the display was still there two minutes later: " +
               FormatStep(step));
          return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      std::cout << "play: display_goes: the display went before frame " << frame << std::endl;
      // Asked for: the program's end at the loss is this run's.
      platform::SetDisplayLossExit(0, nullptr);
      terminated_ = true;
      break;
    }
    case Kind::kCheckHooks:
      CheckHooks(step);
      break;
    case Kind::kSlowFrames:
      slowFrames_ = step.count;
      slowLength_ = step.length;
      break;
    case Kind::kCheckSavedShot:
      CheckSavedShot(step);
      break;
    case Kind::kListen:
    case Kind::kCheckLevel:
    case Kind::kCheckLouder:
    case Kind::kCheckPlays:
      ActSound(step);
      break;
    case Kind::kStartTutorial: {
      hom::HOMGameState* state = hom::HOMGameState::Current();
      if (!state) {
        Fail(Where(step) + "no framework game state runs a tutorial");
        break;
      }
      state->StartTutorial(step.text);
      break;
    }
    case Kind::kShot: {
      // One screenshot a frame: a second one waits for the next frame.
      if (!pendingShot_.empty()) return false;
      Graphics* graphics = Graphics::Instance();
      if (!graphics) {
        Fail(Where(step) + "no graphics for the screenshot");
        break;
      }
      pendingShot_ = step.text;
      graphics->RequestScreenshot((fs::path(options_.shots) / (step.text + ".frame")).string(),
                                  false);
      if (options_.mode != Mode::kReplay) Record(frame, step);
      break;
    }
    case Kind::kCheckColour:
    case Kind::kCheckCrop:
    case Kind::kCheckDiffers:
    case Kind::kCheckSame:
    case Kind::kCheckContrast:
    case Kind::kCheckCentred:
      CheckShots(step);
      break;
    default:
      break;
  }
  return true;
}

void PlayRun::BeforeLoadingFrame(long nextStep, long expected) {
  loadingShotWanted_.clear();
  for (const PlayScript::LoadingShot& shot : script_.loadingShots) {
    if (shot.step != nextStep || shot.expected != expected || shots_.count(shot.name)) continue;
    Graphics* graphics = Graphics::Instance();
    if (!graphics) return;
    loadingShotWanted_ = shot.name;
    graphics->RequestScreenshot((fs::path(options_.shots) / (shot.name + ".frame")).string(),
                                false);
    return;
  }
}

void PlayRun::AfterLoadingFrame(long step, long expected, bool drawn) {
  const std::string name = std::exchange(loadingShotWanted_, "");
  if (drawn) {
    loadingBars_ += (loadingBars_.empty() ? "" : " ") + std::to_string(step) + "/" +
                    std::to_string(expected);
  }
  if (name.empty()) return;
  const std::string base = (fs::path(options_.shots) / (name + ".frame")).string();
  if (!drawn) {
    // No frame began: the request must not fall to a later frame.
    if (Graphics* graphics = Graphics::Instance()) graphics->RequestScreenshot("", false);
    return;
  }
  PlayPicture picture;
  std::string error;
  if (ReadBmp(base + ".bmp", &picture, &error)) {
    const std::string png = (fs::path(options_.shots) / (name + ".png")).string();
    if (WritePicturePng(png, picture)) shots_[name] = std::move(picture);
  }
  std::remove((base + ".bmp").c_str());
}

void PlayRun::CheckLoadingShots() {
  for (const PlayScript::LoadingShot& shot : script_.loadingShots) {
    if (shots_.count(shot.name)) {
      std::cout << "play: shot " << (fs::path(options_.shots) / (shot.name + ".png")).string()
                << "\n";
      continue;
    }
    Fail("loading_shot " + shot.name + ": the start-up's loading screen drew no frame at " +
         std::to_string(shot.step) + "/" + std::to_string(shot.expected) + " (it drew " +
         (loadingBars_.empty() ? std::string("none") : loadingBars_) + ")");
  }
}

bool PlayRun::BeginFrame(CucApp& app, long frame) {
  frame_ = frame;
  if (exploreStart_ && !explorer_) {
    explorer_ = std::make_unique<Explorer>(
        *exploreStart_, options_.exploreActions,
        [this](long frames) { return sound_.StartedIn(frames); },
        logPath_);
  }
  if (explorer_ && (failure_.empty() || options_.keepGoing)) {
    const std::string broken =
        explorer_->Frame(frame, next_ < script_.steps.size(), &script_.steps);
    if (!broken.empty()) Fail("frame " + std::to_string(frame) + ": " + broken);
  }
  const bool going = RunSteps(app, frame);
  WantTextFrame(frame);
  return going;
}

bool PlayRun::RunSteps(CucApp& app, long frame) {
  if (options_.shotEvery > 0 && frame % options_.shotEvery == 0) {
    PlayStep shot;
    shot.kind = Kind::kShot;
    shot.text = "frame_" + std::to_string(frame);
    Act(app, shot, frame);
  }
  while (next_ < script_.steps.size() && (failure_.empty() || options_.keepGoing)) {
    const PlayStep& step = script_.steps[next_];
    const size_t failuresBefore = failures_;
    if (step.frame > frame) break;
    const bool isWait = step.kind == Kind::kWait || step.kind == Kind::kWaitWidget ||
                        step.kind == Kind::kWaitState || step.kind == Kind::kWaitLog ||
                        step.kind == Kind::kWaitText || step.kind == Kind::kWaitHidden ||
                        step.kind == Kind::kWaitMatch || step.kind == Kind::kWaitMatchHidden ||
                        step.kind == Kind::kWaitItem || step.kind == Kind::kWaitCursor ||
                        step.kind == Kind::kWaitEffect || step.kind == Kind::kWaitRoom;
    if (isWait) {
      if (waitStart_ < 0) {
        waitStart_ = frame;
        if (step.kind == Kind::kWaitLog) {
          std::error_code ec;
          const auto size = fs::file_size(logPath_, ec);
          logOffset_ = ec ? 0 : static_cast<std::streamoff>(size);
        }
      }
      const long passed = frame - waitStart_;
      if (step.kind == Kind::kWait) {
        if (passed < step.count) break;
      } else if (!Check(step)) {
        if (passed >= step.count) {
          Fail(Where(step) + "not met within " + std::to_string(step.count) +
               " frames: " + FormatStep(step) +
               (step.kind == Kind::kWaitText || step.kind == Kind::kWaitMatch
                    ? (lastTexts_.empty() ? " (no such widget shown)"
                                          : " (it says " + lastTexts_ + ")")
                    : ""));
          if (options_.keepGoing) {
            waitStart_ = -1;
            ++next_;
            continue;
          }
        }
        break;
      }
      waitStart_ = -1;
      ++next_;
      continue;
    }
    if (!Act(app, step, frame)) {
      if (!options_.keepGoing || failures_ == failuresBefore) break;
      ++next_;
      continue;
    }
    ++next_;
    // The shot is of this frame: what follows it waits for the next one.
    if (step.kind == Kind::kShot) break;
  }
  return failure_.empty() || options_.keepGoing;
}

bool PlayRun::EndFrame(long frame) {
  savesFrame_ = false;
  CheckDrawnTexts(frame);
  if (pendingShot_.empty()) {
    KeepTextFrame(frame, nullptr);
    return failure_.empty() || options_.keepGoing;
  }
  const std::string base = (fs::path(options_.shots) / (pendingShot_ + ".frame")).string();
  PlayPicture picture;
  std::string error;
  if (!ReadBmp(base + ".bmp", &picture, &error)) {
    Fail("shot " + pendingShot_ + " at frame " + std::to_string(frame) + ": " + error);
  } else {
    const std::string png = (fs::path(options_.shots) / (pendingShot_ + ".png")).string();
    if (!WritePicturePng(png, picture)) Fail("cannot write " + png);
    std::cout << "play: shot " << png << "\n";
    shots_[pendingShot_] = std::move(picture);
    KeepTextFrame(frame, &shots_[pendingShot_]);
  }
  std::remove((base + ".bmp").c_str());
  pendingShot_.clear();
  return failure_.empty() || options_.keepGoing;
}

void PlayRun::Record(long frame, const PlayStep& step) {
  if (!pendingType_.empty() && (step.kind != Kind::kType || pendingTypeFrame_ != frame)) {
    PlayStep type;
    type.kind = Kind::kType;
    type.text = std::exchange(pendingType_, "");
    recording_.push_back("frame " + std::to_string(pendingTypeFrame_) + " " + FormatStep(type));
  }
  if (step.kind == Kind::kType) {
    pendingType_ += step.text;
    pendingTypeFrame_ = frame;
    return;
  }
  recording_.push_back("frame " + std::to_string(frame) + " " + FormatStep(step));
}

void PlayRun::Observe(const MSG& msg, const std::u16string& text) {
  const long frame = g_playFrame.load();
  if (frame <= 0 || options_.mode == Mode::kReplay) return;
  PlayStep step;
  const POINT at = ClientToGame(dynamic_cast<WindowHandlerWin32*>(WindowHandler::Instance()),
                                POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
  step.x = at.x;
  step.y = at.y;
  step.hasPoint = true;
  switch (msg.message) {
    case WM_MOUSEMOVE:
      step.kind = Kind::kMove;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      step.kind = Kind::kDown;
      step.button = msg.message == WM_LBUTTONDOWN ? 0 : msg.message == WM_RBUTTONDOWN ? 1 : 2;
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      step.kind = Kind::kUp;
      step.button = msg.message == WM_LBUTTONUP ? 0 : msg.message == WM_RBUTTONUP ? 1 : 2;
      break;
    case WM_MOUSEWHEEL:
      step.kind = Kind::kWheel;
      step.wheel = GET_WHEEL_DELTA_WPARAM(msg.wParam);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      step.kind = msg.message == WM_KEYDOWN      ? Kind::kKeyDown
                  : msg.message == WM_KEYUP      ? Kind::kKeyUp
                  : msg.message == WM_SYSKEYDOWN ? Kind::kSysKeyDown
                                                 : Kind::kSysKeyUp;
      step.vk = static_cast<uint32_t>(msg.wParam);
      step.alt = (msg.lParam & KF_ALTDOWN_BIT) != 0 &&
                 (step.kind == Kind::kSysKeyDown || step.kind == Kind::kSysKeyUp);
      if (step.kind == Kind::kKeyDown) step.text = util::WideToUtf8(text);
      break;
    case WM_CHAR:
    case WM_SYSCHAR: {
      // A character outside the basic plane comes as two messages.
      const auto unit = static_cast<char16_t>(msg.wParam);
      if (unit >= 0xD800 && unit < 0xDC00) {
        highSurrogate_ = unit;
        return;
      }
      std::u16string units(1, unit);
      if (highSurrogate_ && unit >= 0xDC00 && unit < 0xE000) units.insert(0, 1, highSurrogate_);
      highSurrogate_ = 0;
      step.kind = Kind::kType;
      step.text = util::WideToUtf8(units);
      break;
    }
    default:
      return;
  }
  Record(frame, step);
}

void PlayRun::Closed(long frame) {
  if (options_.mode == Mode::kReplay) return;
  PlayStep close;
  close.kind = Kind::kClose;
  Record(frame, close);
}

bool PlayRun::WriteRecording() const {
  std::ofstream out(options_.record);
  out << "# Recorded by play_runner: the input the program took, frame by frame";
  if (options_.mode == Mode::kDrive) {
    out << ", given as window-system events by " << fs::path(options_.scenario).filename().string();
  }
  out << ".\n";
  for (const std::string& name : script_.profiles) out << "profile " << QuoteText(name) << "\n";
  for (const std::string& pattern : script_.expectedErrors) {
    out << "expect_log_error " << pattern << "\n";
  }
  for (const std::string& pattern : script_.rejectedLogs) out << "reject_log " << pattern << "\n";
  for (const std::string& pattern : script_.expectedBoxes) {
    out << "expect_box " << pattern << "\n";
  }
  for (const std::string& pattern : script_.allowedTexts) out << "allow_text " << pattern << "\n";
  for (const PlayScript::DialogAnswer& answer : script_.dialogAnswers) {
    out << "answer_dialog " << QuoteText(answer.title) << " " << QuoteText(answer.path) << "\n";
  }
  for (const std::string& line : recording_) out << line << "\n";
  if (!pendingType_.empty()) {
    PlayStep type;
    type.kind = Kind::kType;
    type.text = pendingType_;
    out << "frame " << pendingTypeFrame_ << " " << FormatStep(type) << "\n";
  }
  return static_cast<bool>(out.flush());
}

// Stands between the loading callback and the application's own for the start-up's
// resources: the runner keeps the loading_shot frames.
class LoadingFrames : public ui::LoadingProgress {
 public:
  LoadingFrames(PlayRun& run, AppBase& app)
      : run_(run), app_(app), previous_(ui::LoadingProgress::Register(this)) {}
  ~LoadingFrames() override { ui::LoadingProgress::Register(previous_); }
  LoadingFrames(const LoadingFrames&) = delete;
  LoadingFrames& operator=(const LoadingFrames&) = delete;

  void OnLoadingStep() override {
    if (!previous_) return;
    const int32_t before = app_.GetLoadingStep();
    run_.BeforeLoadingFrame(before + 1, app_.GetLoadingStepsExpected());
    previous_->OnLoadingStep();
    const int32_t after = app_.GetLoadingStep();
    run_.AfterLoadingFrame(after, app_.GetLoadingStepsExpected(), after == before + 1);
  }

 private:
  PlayRun& run_;
  AppBase& app_;
  ui::LoadingProgress* previous_;
};

// The game's application with the runner's frame around each of its frames.
class PlayApp : public CucApp {
 public:
  PlayApp(std::unique_ptr<WindowHandler> handler, const std::string& logPath, PlayRun& run,
          long maxFrames, bool realTime)
      : CucApp(std::move(handler), logPath),
        run_(run),
        maxFrames_(maxFrames),
        realTime_(realTime) {}

  void LoadConfig(const std::string& fileName) override {
    CucApp::LoadConfig(fileName);
    // The display is set up from the stored preference right after this.
    if (run_.Script().windowed && GetRMS()) GetRMS()->SetFullScreen(false);
  }

  void LoadResources() override {
    // After the start-up's own seeding from the time.
    std::srand(kRandomSeed);
    RandomGen::Instance().Seed(kRandomSeed);
    CucSeedRand(kRandomSeed);
    hom::SeedSwapRandom(kRandomSeed);
    {
      // The loading callback's frames pass the runner on their way to the application's.
      LoadingFrames frames(run_, *this);
      CucApp::LoadResources();
    }
    run_.CheckLoadingShots();
    // The main menu opens in a later frame: it finds the players already made.
    for (const std::string& name : run_.Script().profiles) AddProfile(name);
  }

  // What the create-profile screen's OK does with a typed name and the location it offers.
  void AddProfile(const std::string& name) {
    GameRMS* store = GetRMS();
    const std::u16string offered = lang::StrMan::Instance().GetString("DEFAULT_LOC");
    const std::string location = offered.empty() ? "DEFAULT_LOC" : util::WideToUtf8(offered);
    if (!store || !store->ValidateProfileName(name) ||
        !store->AddProfile(name, store->GetLanguageText(), location)) {
      run_.Fail("profile: the store did not add the player \"" + name + "\"");
    }
  }

  bool Tick() override {
    const long frame = ++frame_;
    g_playCounter.store(frame == 1 ? kCounterBase + kCounterStep
                                   : g_playCounter.load() + kCounterStep * run_.NextFrameLength());
    g_playFrame.store(frame);
    if (frame == 1) {
      // The game clock starts here: start-up took real time, the frames take none.
      GameClock& clock = GameClock::Instance();
      clock = GameClock();
      clock.lastCounterTime =
          static_cast<float>(static_cast<double>(kCounterBase) / kCounterFrequency);
      // Frame times as they settle after start-up, with no smoothing from zero.
      clock.frameTime = static_cast<float>(kCounterStep) / kCounterFrequency;
      // The focus came long ago, as after a real start-up: no pause for it.
      gameflow::GameFlowManager::Instance().focusGainTime =
          -2.0f * gameflow::GameFlowManager::kFocusPauseTime;
    }
    if (realTime_) {
      // A person plays at the frames' own pace.
      if (frame == 1) firstFrame_ = std::chrono::steady_clock::now();
      std::this_thread::sleep_until(firstFrame_ + std::chrono::nanoseconds(kCounterStep) * frame);
    }
    if (!run_.BeginFrame(*this, frame)) return false;
    platform::d3d8::SetFramePixels(run_.DrawsFrame());
    const uint64_t staleUses = platform::d3d8::StalePixelUses();
    const bool running = CucApp::Tick();
    run_.HearFrame(g_playCounter.load());
    if (platform::d3d8::StalePixelUses() != staleUses) {
      // Whatever used them saw pixels of an older frame: the shot could differ from a run
      // that draws every frame.
      run_.Fail("frame " + std::to_string(frame) +
                " used pixels that frames without a shot left out of date: the scenario "
                "needs its every frame drawn (an \"every_frame\" line)");
      return false;
    }
    if (!running) {
      run_.EndFrame(frame);
      run_.Closed(frame);
      return false;
    }
    if (!run_.EndFrame(frame)) return false;
    if (run_.Finished()) return false;
    if (frame >= maxFrames_) {
      run_.Fail("still running after " + std::to_string(maxFrames_) + " frames");
      return false;
    }
    return true;
  }

 private:
  PlayRun& run_;
  long maxFrames_;
  bool realTime_;
  long frame_ = 0;
  std::chrono::steady_clock::time_point firstFrame_;
};

int Usage(const char* why) {
  std::cerr << "play_runner: " << why
            << "\nusage: play_runner [--data DIR] [--shots DIR] [--max-frames N] [--keep] "
               "[--save-dir DIR] [--developer] [--update-crops] [--show] [--every-frame] "
               "[--keep-going] "
               "(SCENARIO.play | --record OUT.play [--drive SCENARIO.play] [--shot-every N] | "
               "--explore SEED [--explore-steps N])\n";
  return 2;
}

std::string Absolute(const std::string& path) {
  return path.empty() ? path : fs::absolute(path).lexically_normal().string();
}

// A script that failed: a console line run as Lua, a script file that did not parse or run.
// These are logged at the script level, beside the scripts' own prints.
bool ScriptErrorLine(const std::string& line) {
  if (line.find("[MSG_SCRIPT]") == std::string::npos) return false;
  for (const char* start : {"Lua error: ", "Error running script file ",
                            "Unable to parse script file "}) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

// The unexpected ERROR, FATAL and BADDATA (a content error) lines and script errors of the
// log, and the expected patterns
// no such line matched (an allowance nothing needs hides the next fault of that kind).
std::vector<std::string> UnexpectedErrors(const std::string& logPath, const PlayScript& script,
                                          std::vector<std::string>* unused) {
  std::vector<std::regex> expected;
  for (const std::string& p : script.expectedErrors) expected.emplace_back(p);
  std::vector<bool> used(expected.size(), false);
  std::vector<std::string> bad;
  std::ifstream in(logPath);
  for (std::string line; std::getline(in, line);) {
    if (line.find("[MSG_ERROR]") == std::string::npos &&
        line.find("[MSG_FATAL]") == std::string::npos &&
        line.find("[MSG_BADDATA]") == std::string::npos && !ScriptErrorLine(line)) {
      continue;
    }
    bool known = false;
    for (size_t i = 0; i < expected.size(); ++i) {
      if (std::regex_search(line, expected[i])) used[i] = known = true;
    }
    if (!known) bad.push_back(line);
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    if (!used[i]) unused->push_back(script.expectedErrors[i]);
  }
  return bad;
}

// The log lines, of any level, that a reject_log pattern matches.
std::vector<std::string> RejectedLines(const std::string& logPath, const PlayScript& script) {
  std::vector<std::regex> rejected;
  for (const std::string& p : script.rejectedLogs) rejected.emplace_back(p);
  std::vector<std::string> bad;
  if (rejected.empty()) return bad;
  std::ifstream in(logPath);
  for (std::string line; std::getline(in, line);) {
    for (const std::regex& r : rejected) {
      if (std::regex_search(line, r)) {
        bad.push_back(line);
        break;
      }
    }
  }
  return bad;
}

// The boxes the program showed that no expect_box names, and the expect_box patterns that
// no box matched.
std::vector<std::string> BoxProblems(const std::vector<std::string>& boxes,
                                     const PlayScript& script) {
  std::vector<std::string> problems;
  std::vector<bool> seen(script.expectedBoxes.size(), false);
  for (const std::string& box : boxes) {
    bool known = false;
    for (size_t i = 0; i < script.expectedBoxes.size(); ++i) {
      if (std::regex_search(box, std::regex(script.expectedBoxes[i]))) known = seen[i] = true;
    }
    if (!known) problems.push_back("unexpected message box: " + box);
  }
  for (size_t i = 0; i < seen.size(); ++i) {
    if (!seen[i]) problems.push_back("no message box matched: " + script.expectedBoxes[i]);
  }
  return problems;
}

// The shots and listens that no check step names and, for a scenario whose shots a script
// compares with another run's ("compared_by"), that script does not name either.
std::vector<std::string> UnlookedShots(const PlayScript& script, const std::string& scenario) {
  std::string compared;
  if (!script.comparedBy.empty()) {
    const fs::path folder = fs::path(scenario).parent_path();
    for (const fs::path& where : {folder, folder.parent_path()}) {
      std::ifstream in(where / script.comparedBy);
      if (!in) continue;
      std::stringstream text;
      text << in.rdbuf();
      compared = text.str();
      break;
    }
  }
  std::vector<std::string> problems;
  if (!script.comparedBy.empty() && compared.empty()) {
    problems.push_back("compared_by: no " + script.comparedBy + " beside the scenario");
  }
  for (const std::string& name : UncheckedShots(script)) {
    if (!compared.empty() &&
        std::regex_search(compared, std::regex("(^|[^a-z0-9_\\-])" + name + "([^a-z0-9_\\-]|$)"))) {
      continue;
    }
    problems.push_back("no check step looks at " + name +
                       ": a shot or listen nobody checks proves nothing (check it or drop it)");
  }
  return problems;
}

constexpr int kExploreChild = -1000;
constexpr int kExploreRestart = 3;

// The explorer's sessions, one process each on one save folder: a quit and restart is the
// program's end and a new start. The parent returns the last session's exit code; the
// child returns kExploreChild and plays its session.
int ExploreSessions(Options* options) {
  char pattern[] = "/tmp/play_explore_XXXXXX";
  const char* made = options->saveDir.empty() ? mkdtemp(pattern) : nullptr;
  const bool ownFolder = made != nullptr;
  if (ownFolder) options->saveDir = made;
  if (options->saveDir.empty()) return Usage("cannot make a temporary folder");
  options->saveDir = Absolute(options->saveDir);
  // The sessions start in the data folder: the paths given are the caller's.
  options->data = Absolute(options->data);
  if (!options->shots.empty()) options->shots = Absolute(options->shots);
  std::error_code ec;
  fs::create_directories(options->saveDir, ec);
  const std::string resultFile = (fs::path(options->saveDir) / "explore.result").string();
  for (int session = 0;; ++session) {
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = fork();
    if (child < 0) return Usage("cannot start the explorer's session");
    if (child == 0) {
      options->exploreChild = true;
      return kExploreChild;
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return 1;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code == kExploreRestart && session < 8) continue;
    std::ifstream in(resultFile);
    std::stringstream text;
    text << in.rdbuf();
    std::string result = text.str();
    while (!result.empty() && result.back() == '\n') result.pop_back();
    if (result.empty()) result = "seed " + std::to_string(options->exploreSeed) +
                                 ": the session ended with code " + std::to_string(code);
    std::cout << "explore: " << result << "\n";
    if (ownFolder && !options->keep) fs::remove_all(options->saveDir, ec);
    return code == 0 ? 0 : code == 77 ? 77 : 1;
  }
}

// After an explorer's session: its steps as a scenario, its state for the next session, and
// its verdict. The exit code when the run passed: 0 at the credits, kExploreRestart for a
// restart.
int EndExploreSession(PlayRun& run, const Options& options, const std::string& stateFile) {
  Explorer* explorer = run.GetExplorer();
  if (!explorer) {
    run.Fail("the explorer never started");
    return 1;
  }
  ExploreState state = explorer->State();
  const std::string steps = (fs::path(options.shots) /
                             ("explore-session-" + std::to_string(state.session + 1) + ".play"))
                                .string();
  {
    std::ofstream out(steps);
    out << "# Played by the explorer, seed " << options.exploreSeed << ", session "
        << state.session + 1 << " (play_runner --explore " << options.exploreSeed << ").\n";
    if (state.session == 0) out << "profile \"Explorer\"\n";
    long frames = 0;
    for (const PlayStep& step : run.Script().steps) frames += step.kind == Kind::kWait ? step.count : 0;
    out << "max_frames " << frames + static_cast<long>(explorer->PlanStarts().size()) + 600 << "\n";
    const std::vector<size_t>& starts = explorer->PlanStarts();
    const std::vector<PlayStep>& played = run.Script().steps;
    size_t nextStart = starts.empty() ? 0 : 1;  // the first plan ran in frame 1
    for (size_t i = 0; i < played.size(); ++i) {
      for (; nextStart < starts.size() && starts[nextStart] <= i; ++nextStart) {
        if (starts[nextStart] == i) out << "wait 1\n";
      }
      out << FormatStep(played[i]) << "\n";
    }
  }
  if (run.Failure().empty() && !explorer->WantsRestart() && !explorer->ReachedCredits()) {
    run.Fail("no credits within " + std::to_string(options.exploreActions) + " actions");
  }
  const std::string seed = "seed " + std::to_string(options.exploreSeed);
  // Kept going past broken rules: every one told, the play went on.
  const bool restart = explorer->WantsRestart() && (run.Failure().empty() || options.keepGoing);
  if (!run.Failure().empty() && state.problems.empty()) state.problems.push_back(run.Failure());
  std::ostringstream result;
  result << seed << ": " << (state.problems.empty() ? "passed" : "FAILED") << ", "
         << state.levelsEnded << " levels ended, " << state.actions << " actions, "
         << state.session + 1 << " sessions"
         << (explorer->ReachedCredits() ? ", the credits reached" : "");
  if (!state.leaves.empty()) {
    result << ", left by";
    for (const std::string& leave : state.leaves) result << " " << leave;
  }
  for (const std::string& problem : state.problems) result << "\n  broken: " << problem;
  if (!run.Failure().empty()) {
    std::cerr << "explore: " << seed << " FAILED: " << run.Failure() << "\nexplore: its last actions:\n";
    const std::vector<std::string>& journal = explorer->Journal();
    for (size_t i = journal.size() > 40 ? journal.size() - 40 : 0; i < journal.size(); ++i) {
      std::cerr << "  " << journal[i] << "\n";
    }
    std::cerr << "explore: the session's steps: " << steps << "\nexplore: again: play_runner --data "
              << Absolute(options.data) << " --explore " << options.exploreSeed << "\n";
  }
  std::error_code ec;
  fs::copy_file(run.LogPath(),
                fs::path(options.shots) / ("cuca-session-" + std::to_string(state.session + 1) + ".log"),
                fs::copy_options::overwrite_existing, ec);
  state.session += 1;
  state.Save(stateFile);
  std::ofstream((fs::path(options.saveDir) / "explore.result").string()) << result.str() << "\n";
  if (restart) return kExploreRestart;
  return run.Failure().empty() ? 0 : 1;
}

int RunPlay(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string number;
    if (arg == "--data") {
      if (!value(&options.data)) return Usage("--data DIR");
    } else if (arg == "--shots") {
      if (!value(&options.shots)) return Usage("--shots DIR");
    } else if (arg == "--record") {
      if (!value(&options.record)) return Usage("--record FILE");
    } else if (arg == "--drive") {
      if (!value(&options.scenario)) return Usage("--drive FILE");
      options.mode = Mode::kDrive;
    } else if (arg == "--shot-every" || arg == "--max-frames") {
      if (!value(&number)) return Usage("a number is missing");
      const long n = std::strtol(number.c_str(), nullptr, 10);
      if (n < 1) return Usage("a number is missing");
      (arg == "--shot-every" ? options.shotEvery : options.maxFrames) = n;
    } else if (arg == "--explore" || arg == "--explore-steps") {
      if (!value(&number)) return Usage("a number is missing");
      char* end = nullptr;
      const long n = std::strtol(number.c_str(), &end, 10);
      if (n < 0 || !end || *end) return Usage("--explore SEED, --explore-steps N");
      (arg == "--explore" ? options.exploreSeed : options.exploreActions) = n;
    } else if (arg == "--keep") {
      options.keep = true;
    } else if (arg == "--keep-going") {
      options.keepGoing = true;
    } else if (arg == "--developer") {
      options.developer = true;
    } else if (arg == "--update-crops") {
      options.updateCrops = true;
    } else if (arg == "--show") {
      options.show = true;
    } else if (arg == "--every-frame") {
      options.everyFrame = true;
    } else if (arg == "--save-dir") {
      if (!value(&options.saveDir) || options.saveDir.empty()) return Usage("--save-dir DIR");
    } else if (!arg.empty() && arg[0] != '-' && options.scenario.empty()) {
      options.scenario = arg;
    } else {
      return Usage(("unknown argument " + arg).c_str());
    }
  }
  if (!options.record.empty() && options.mode != Mode::kDrive) {
    if (!options.scenario.empty()) return Usage("a recording takes its input from --drive");
    options.mode = Mode::kRecord;
  }
  if (options.mode == Mode::kDrive && options.record.empty())
    return Usage("--drive needs --record");
  const bool exploring = options.exploreSeed >= 0;
  if (exploring && (options.mode != Mode::kReplay || !options.scenario.empty()))
    return Usage("--explore plays without a scenario");
  if (options.mode == Mode::kReplay && options.scenario.empty() && !exploring)
    return Usage("no scenario");
  if (exploring) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
      std::cout << "no display: skipped\n";
      return 77;
    }
    const int parent = ExploreSessions(&options);
    if (parent != kExploreChild) return parent;
  }

  PlayScript script;
  if (!options.scenario.empty()) {
    std::ifstream in(options.scenario);
    std::string error;
    if (!in) return Usage(("cannot read " + options.scenario).c_str());
    if (!ParsePlayScript(in, &script, &error)) {
      std::cerr << "play_runner: " << options.scenario << ": " << error << "\n";
      return 2;
    }
  }
  ExploreState exploreState;
  const std::string stateFile =
      exploring ? (fs::path(options.saveDir) / "explore.state").string() : "";
  if (exploring) {
    if (!exploreState.Load(stateFile)) {
      exploreState.seed = static_cast<uint32_t>(options.exploreSeed);
      script.profiles.push_back("Explorer");
    }
    // A player's whole game: far more frames than a scenario's.
    if (options.maxFrames == 0) options.maxFrames = 400000;
  }
  if (options.maxFrames == 0) options.maxFrames = script.maxFrames;
  if (options.maxFrames == 0) options.maxFrames = options.mode == Mode::kRecord ? 64 * 1800 : 3000;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::cout << "no display: skipped\n";
    return 77;
  }
  const std::string name =
      exploring ? "explore-" + std::to_string(options.exploreSeed)
                : fs::path(options.mode == Mode::kReplay ? options.scenario : options.record)
                      .stem()
                      .string();
  if (options.shots.empty()) options.shots = "play-shots/" + name;
  options.shots = Absolute(options.shots);
  options.record = Absolute(options.record);
  options.scenario = Absolute(options.scenario);
  std::error_code ec;
  fs::create_directories(options.shots, ec);
  if (ec) return Usage(("cannot make " + options.shots).c_str());
  std::cout << "play: screenshots in " << options.shots << "\n";

  if (!fs::is_directory(options.data)) return Usage(("no data folder " + options.data).c_str());
  // A fresh save folder and runtime folder (or the given one, kept), and no sound card.
  fs::path workDir;
  if (options.saveDir.empty()) {
    char pattern[] = "/tmp/play_runner_XXXXXX";
    const char* work = mkdtemp(pattern);
    if (!work) return Usage("cannot make a temporary folder");
    workDir = work;
  } else {
    options.keep = true;
    workDir = Absolute(options.saveDir);
  }
  fs::create_directories(workDir / "data-home", ec);
  fs::create_directories(workDir / "runtime", ec);
  if (!fs::is_directory(workDir / "data-home") || !fs::is_directory(workDir / "runtime")) {
    return Usage(("cannot make the save folder " + workDir.string()).c_str());
  }
  chmod((workDir / "runtime").c_str(), 0700);
  setenv("XDG_DATA_HOME", (workDir / "data-home").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (workDir / "runtime").c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The runner mixes the sound itself, frame by frame (listen).
  PlaySound::UseNullDevice();
  if (chdir(options.data.c_str()) != 0) return Usage(("no data folder " + options.data).c_str());

  // The switch is the process's: set for this run, off again after it.
  hom::SetCucDeveloperSwitch(options.developer || script.developer);
  PlayRun run(options, std::move(script));
  if (exploring) run.StartExplorer(exploreState);
  platform::SetCounterSource(&PlayCounter);
  platform::SetSleepHook(&PlaySleep);
  // A display that goes when no display_goes step asked for it ends the process before the
  // rest of the steps and the end's checks: the run fails then, saying so.
  platform::SetDisplayLossExit(
      1, "play: FAILED: the display went away before a display_goes step asked for it; the "
         "steps after it and the end's checks did not run\n");
  SetTextDrawObserver(&HearDrawnText);
  // A person's play comes from the window system; a replay or a driven recording hears
  // nothing of the display (another window taking the focus included).
  // A scenario with a "window_system_input" line replays in the person's mode all the same.
  platform::SetInputMode(options.mode == Mode::kRecord || run.Script().windowSystemInput
                             ? platform::InputMode::kWindowSystem
                             : platform::InputMode::kScripted);
  platform::d3d8::SetWindowPresentation(options.mode != Mode::kReplay || options.show);
  if (options.mode != Mode::kReplay) {
    platform::SetMessageObserver(
        [&run](const MSG& msg, const std::u16string& text) { run.Observe(msg, text); });
  }
  // Message boxes are the program's own windows, which no scenario can click: each is kept
  // and answered with its default button.
  std::vector<std::string> boxes;
  platform::MessageBoxHandler previousBoxes = platform::SetMessageBoxHandler(
      [&boxes](const std::string& text, const std::string& caption, uint32_t flags) {
        boxes.push_back(caption + ": " + text);
        std::cout << "play: message box " << boxes.back() << "\n";
        return platform::DefaultMessageBoxButton(flags);
      });
  // File dialogs are the system's windows too: a scenario with answer_dialog lines answers
  // them all, in order, as the person at the keyboard would choose a file or cancel. Without
  // such lines the platform's own dialog runs (a stand-in zenity on PATH, say).
  std::vector<std::string> dialogProblems;
  size_t nextAnswer = 0;
  platform::FileDialogHandler answerDialogs =
      [&run, &dialogProblems, &nextAnswer,
       &workDir](const platform::FileDialogRequest& request) -> std::optional<std::string> {
        std::cout << "play: file dialog " << request.title << "\n";
        const std::vector<PlayScript::DialogAnswer>& answers = run.Script().dialogAnswers;
        if (nextAnswer >= answers.size() || answers[nextAnswer].title != request.title) {
          dialogProblems.push_back("unexpected file dialog: " + request.title);
          return std::nullopt;
        }
        const fs::path chosen(answers[nextAnswer++].path);
        if (chosen.empty()) return std::nullopt;
        return (chosen.is_absolute() ? chosen : workDir / chosen).string();
      };
  const bool answersDialogs = !run.Script().dialogAnswers.empty();
  platform::FileDialogHandler previousDialogs;
  if (answersDialogs) previousDialogs = platform::SetFileDialogHandler(std::move(answerDialogs));
  const long maxFrames = options.maxFrames;
  const bool realTime = options.mode == Mode::kRecord;
  // The threads running before the program starts are not its own: ThreadSanitizer's thread,
  // which the process's first thread made starts and which lives to the process's end. One
  // made and joined here starts it, should none have been made yet.
  std::thread([] {}).join();
  std::set<std::string> threadsBefore;
  for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
    threadsBefore.insert(task.path().filename().string());
  }
  const int code = RunCucProgram([&run, maxFrames, realTime](std::unique_ptr<WindowHandler> handler,
                                                             const std::string& logPath) {
    run.SetLogPath(logPath);
    return std::make_unique<PlayApp>(std::move(handler), logPath, run, maxFrames, realTime);
  });
  hom::SetCucDeveloperSwitch(false);
  platform::SetMessageBoxHandler(std::move(previousBoxes));
  if (answersDialogs) platform::SetFileDialogHandler(std::move(previousDialogs));
  platform::SetMessageObserver(nullptr);
  platform::SetInputMode(platform::InputMode::kWindowSystem);
  platform::d3d8::SetWindowPresentation(true);
  platform::d3d8::SetFramePixels(true);
  platform::SetSleepHook(nullptr);
  platform::SetDisplayLossExit(0, nullptr);
  platform::SetCounterSource(nullptr);
  SetTextDrawObserver(nullptr);
  g_drawnTexts.clear();
  g_playFrame.store(0);
  g_playCounter.store(0);

  // The program has shut its window system and graphics down: no thread of it (the GL
  // driver's workers, the loader, the sound) may still run into the process's exit, where the
  // leak checker stops every thread it finds. A thread just joined may linger a moment.
  size_t threads = 0;
  for (int wait = 0; wait < 200; ++wait) {
    threads = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
      if (!threadsBefore.count(task.path().filename().string())) ++threads;
    }
    if (threads == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (threads > 0) {
    run.Fail(std::to_string(threads) + " thread(s) still running after the program ended");
  }
  if (code != run.Script().expectedExit) {
    run.Fail(code == 0 ? "the program ended with exit code 0, not " +
                             std::to_string(run.Script().expectedExit)
                       : "the program could not start (exit code " + std::to_string(code) + ")");
  }
  if (run.StepsLeft()) run.Fail("the program ended before the scenario's steps all ran");
  if (options.mode == Mode::kReplay) {
    for (const std::string& problem : UnlookedShots(run.Script(), options.scenario)) {
      run.Fail(problem);
      std::cerr << "play: " << problem << "\n";
    }
  }
  std::vector<std::string> unused;
  for (const std::string& line : UnexpectedErrors(run.LogPath(), run.Script(), &unused)) {
    run.Fail("unexpected log line: " + line);
    std::cerr << "play: unexpected log line: " << line << "\n";
  }
  for (const std::string& line : RejectedLines(run.LogPath(), run.Script())) {
    run.Fail("rejected log line: " + line);
    std::cerr << "play: rejected log line: " << line << "\n";
  }
  for (const std::string& pattern : unused) {
    run.Fail("expect_log_error never met: " + pattern);
    std::cerr << "play: expect_log_error never met: " << pattern << "\n";
  }
  for (const std::string& pattern : run.UnusedTextAllowances()) {
    run.Fail("allow_text never used: " + pattern);
    std::cerr << "play: allow_text never used: " << pattern << "\n";
  }
  for (size_t i = nextAnswer; i < run.Script().dialogAnswers.size(); ++i) {
    dialogProblems.push_back("no file dialog shown for: " + run.Script().dialogAnswers[i].title);
  }
  for (const std::string& problem : dialogProblems) {
    run.Fail(problem);
    std::cerr << "play: " << problem << "\n";
  }
  for (const std::string& problem : BoxProblems(boxes, run.Script())) {
    run.Fail(problem);
    std::cerr << "play: " << problem << "\n";
  }
  if (!options.record.empty()) {
    if (run.WriteRecording()) {
      std::cout << "play: recording in " << options.record << "\n";
    } else {
      run.Fail("cannot write " + options.record);
    }
  }
  int passedCode = 0;
  if (exploring) passedCode = EndExploreSession(run, options, stateFile);
  if (!run.Failure().empty()) {
    std::cerr << "play: FAILED: " << run.Failure() << "\n";
    // The log goes where the screenshots are, which CI keeps.
    const fs::path kept = fs::path(options.shots) / "cuca.log";
    fs::copy_file(run.LogPath(), kept, fs::copy_options::overwrite_existing, ec);
    std::cerr << "play: the program's log is " << kept.string() << "; its end:\n";
    std::ifstream log(kept);
    std::vector<std::string> tail;
    for (std::string line; std::getline(log, line);) {
      tail.push_back(line);
      if (tail.size() > 25) tail.erase(tail.begin());
    }
    for (const std::string& line : tail) std::cerr << "  " << line << "\n";
    if (!options.keep) fs::remove_all(workDir, ec);
    return passedCode == kExploreRestart ? kExploreRestart : 1;
  }
  if (options.keep) {
    std::cout << "play: save folder kept in " << workDir.string() << "\n";
  } else {
    fs::remove_all(workDir, ec);
  }
  std::cout << "play: passed\n";
  return passedCode;
}

}  // namespace
}  // namespace play

int main(int argc, char** argv) {
  return play::RunPlay(argc, argv);
}
