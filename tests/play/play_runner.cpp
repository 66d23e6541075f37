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
// runs its ":" commands, the editors and the debug menu are on). A person's play runs at 64
// frames a second.
// Exit code 0 when the scenario passed, 1 when it failed, 2 for bad arguments or a bad file,
// 77 without a display.
//
// Every run is the same: the performance counter advances 1/64 s a frame (real time only
// during start-up, which draws no frame of the scenario), the game clock starts from zero at
// the first frame, the random generators are seeded with fixed numbers, the save folder is a
// fresh temporary one (unless --save-dir names one) and the sound goes to SDL's dummy driver.
//
// Scenario format: a line "developer" before the first step turns the developer switch on
// for the run (as --developer does). One step a line; '#' at the start of a line or after a
// blank, outside quoted text, starts a comment. A step may start with "frame N": it then
// waits for frame N (counted from 1; a step reached later runs late). Steps run in order; a
// step without a frame runs in the same frame as the step before it. Input goes in as the
// platform's own queued messages, taken at the start of the frame it is given in.
//   move X Y                      WM_MOUSEMOVE at X, Y: pixels of the 1024 x 768 game area,
//                                 wherever it lies in the window (letter-boxed or not)
//   down BUTTON [X Y]             button (left, right, middle) down, at the last point or X, Y
//   up BUTTON [X Y]               button up
//   key_down KEY ["text"]         WM_KEYDOWN of a virtual key (VK_ESCAPE, VK_A, VK_F1, 0x1B),
//                                 with the text the key typed (a replayed recording)
//   key_up KEY                    WM_KEYUP
//   syskey_down KEY [alt]         WM_SYSKEYDOWN (F10, Alt combinations); alt: Alt is held
//   syskey_up KEY [alt]           WM_SYSKEYUP
//   type "text"                   WM_CHAR for each character (escapes \" \\ \n \r \t)
//   wheel DELTA                   WM_MOUSEWHEEL, 120 a notch, up positive
//   close                         the window's close box (WM_SYSCOMMAND SC_CLOSE)
//   shot NAME                     this frame as <shots>/NAME.png; the steps after it run
//                                 from the next frame
//   wait N                        let N frames pass
//   wait_widget LIMIT NAME        until a panel or widget of that name is shown
//   wait_state LIMIT NAME         until the game-flow state of that name (a UI state or a
//                                 game state) is current
//   wait_log LIMIT PATTERN        until a log line written from then on matches the pattern
//                                 (ECMAScript regular expression, searched)
//   wait_text LIMIT WIDGET "text" until a shown widget of that name has that text
//   check_hooks                   every hook entry of the program is connected, except those
//                                 of kHooksFilledElsewhere, each of which must still be empty
//   expect_log_error PATTERN      an ERROR or FATAL log line matching it is expected
// A condition not met within LIMIT frames fails the scenario, and so does an ERROR or FATAL
// log line no expect_log_error names, a crash or a sanitizer report (the process fails). The
// run ends after the frame of the last step, or when the window closes.
//
// The recording mode writes the same format: one "frame N" line for each input message the
// program took in frame N (moves, buttons, keys with their typed text, characters, wheel),
// "close" when the window was closed, and the shots taken. Input taken during start-up
// (before frame 1) is not recorded.
#include <sys/stat.h>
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
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/window_handler.h"
#include "core/game_clock.h"
#include "core/hook.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "game/cuc_app.h"
#include "game/cuc_main.h"
#include "game/cuc_sys_opt.h"
#include "game/cuc_rand.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/graphics.h"
#include "hom/puzzles/hom_minigame_swapbase.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/messages.h"
#include "play/play_script.h"
#include "play/play_shot.h"
#include "ui/ui_manager.h"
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
  Mode mode = Mode::kReplay;
};

// ---------------------------------------------------------------------------------------
// PENDING MERGE: hook entries that other branches of the same integration fill. Their
// "not connected" lines are expected in every scenario and check_hooks lets them be empty;
// once filled, check_hooks fails until the name is taken out of this list. The list ends
// empty.
const char* const kHooksFilledElsewhere[] = {
    // h89a: room effects, hint tooltips, story fade and rooms, talking marks, ambience,
    // the room's goal, transition and drag services.
    "ActionCalls.StartRoomEffect",
    "ActionCalls.FindRoomEffect",
    "ActionCalls.StopRoomEffect",
    "ActionCalls.ShowTooltipKey",
    "ActionCalls.FindRoomByName",
    "NavigationHooks.showTooltip",
    "NavigationHooks.startRoomEffect",
    "StoryCalls.listenRoomLoaded",
    "StoryCalls.showTooltip",
    "RoomLinks.isItemTalking",
    "RoomLinks.setItemTalking",
    "StoryHooks.stopAmbience",
    "StoryHooks.startAmbience",
    "RoomServiceHooks.refreshGoals",
    "RoomServiceHooks.cancelTransitionsFor",
    "RoomServiceHooks.isItemDragged",
    // No owner yet: the engine main menu (the game draws its own, so the shipped program
    // never calls it), the tutorial pointer of the running framework tutorial, the room's
    // clicked-item reset and the minigame room's mouse move (the room has no move handler).
    "GameApp::Hooks.mainMenuSetup",
    "ActionCalls.PointAtItem",
    "ActionCalls.PointAtWidget",
    "ActionCalls.ClearClickedItem",
    "MinigameRoomCalls.move",
};
// ---------------------------------------------------------------------------------------

bool FilledElsewhere(const std::string& name) {
  for (const char* pending : kHooksFilledElsewhere) {
    if (name == pending) return true;
  }
  return false;
}

std::atomic<long> g_playFrame{0};
const std::chrono::steady_clock::time_point g_playStart = std::chrono::steady_clock::now();

int64_t PlayCounter() {
  const long frame = g_playFrame.load();
  if (frame > 0) return kCounterBase + frame * kCounterStep;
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
  if (!handler) return area;
  handler->UpdateClientRect();
  const double cw = handler->clientRect.right - handler->clientRect.left;
  const double ch = handler->clientRect.bottom - handler->clientRect.top;
  if (cw <= 0 || ch <= 0 || handler->configuredWidth == 0 || handler->configuredHeight == 0 ||
      handler->currentWidth == 0 || handler->currentHeight == 0) {
    return area;
  }
  // The window handler's own mapping (ToNormalized), turned round.
  const double ox = static_cast<double>(ScreenOffset.x) / handler->currentWidth;
  const double oy = static_cast<double>(ScreenOffset.y) / handler->currentHeight;
  area.originX = ox * cw;
  area.originY = oy * ch;
  area.scaleX = (1.0 - 2.0 * ox) * cw / handler->configuredWidth;
  area.scaleY = (1.0 - 2.0 * oy) * ch / handler->configuredHeight;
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

// A shown widget of that name with that text, searched like WidgetShown.
bool WidgetShowsText(const ui::UIWidget* widget, const std::string& name, const std::string& text) {
  if (!widget->IsShown()) return false;
  if (widget->GetName() == name && widget->GetText() == text) return true;
  std::vector<ui::UIWidget*> children;
  widget->CollectChildren(children);
  for (const ui::UIWidget* child : children) {
    if (child && WidgetShowsText(child, name, text)) return true;
  }
  return false;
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

// One run of the program: the steps, the frame, the recording and the verdict.
class PlayRun {
 public:
  PlayRun(const Options& options, PlayScript script)
      : options_(options), script_(std::move(script)) {}

  // Called at the start of each frame, before the program's own frame. False ends the run
  // (a failed condition) without the frame.
  bool BeginFrame(CucApp& app, long frame);
  // After the program's frame: the screenshot taken. False ends the run.
  bool EndFrame(long frame);
  // The program ended on its own (the window closed) in this frame.
  void Closed(long frame);
  // Whether every step has run.
  bool Finished() const { return next_ >= script_.steps.size() && !RecordsPerson(); }
  bool StepsLeft() const { return next_ < script_.steps.size(); }

  void Fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
  }
  const std::string& Failure() const { return failure_; }
  void SetLogPath(const std::string& path) { logPath_ = path; }
  const std::string& LogPath() const { return logPath_; }
  const PlayScript& Script() const { return script_; }

  // The recording: an input message the program took.
  void Observe(const MSG& msg, const std::u16string& text);
  bool WriteRecording() const;

 private:
  bool RecordsPerson() const { return options_.mode == Mode::kRecord; }
  bool Check(const PlayStep& step);
  // False when the step must wait for a later frame.
  bool Act(CucApp& app, const PlayStep& step, long frame);
  // Fails naming every empty hook entry not allowed, and every allowed one that is filled.
  void CheckHooks(const PlayStep& step);
  void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
            const std::u16string& text = u"");
  void Push(HWND window, platform::WindowSystemInput input);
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
  std::string logPath_;
  std::string pendingShot_;
  POINT mouse_{0, 0};
  std::vector<std::string> recording_;
  std::string pendingType_;  // characters of the frame, written as one type step
  long pendingTypeFrame_ = 0;
  char16_t highSurrogate_ = 0;
};

void PlayRun::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                   const std::u16string& text) {
  if (!platform::PostInputMessage(window, message, wParam, lParam, text)) {
    Fail("the window took no input message");
  }
}

void PlayRun::Push(HWND window, platform::WindowSystemInput input) {
  if (!platform::PushWindowSystemInput(window, input)) Fail("the window system took no event");
}

bool PlayRun::Check(const PlayStep& step) {
  switch (step.kind) {
    case Kind::kWaitWidget:
      for (const ui::UIWidget* panel : ui::UIManager::Instance().GetPanels()) {
        if (panel && WidgetShown(panel, step.text)) return true;
      }
      return false;
    case Kind::kWaitState:
      return gameflow::GameFlowManager::Instance().GetCurrentStateName() == step.text;
    case Kind::kWaitText:
      for (const ui::UIWidget* panel : ui::UIManager::Instance().GetPanels()) {
        if (panel && WidgetShowsText(panel, step.widget, step.text)) return true;
      }
      return false;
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

void PlayRun::CheckHooks(const PlayStep& step) {
  const std::vector<std::string> empty = vantor::EmptyHooks();
  std::string unexpected;
  for (const std::string& name : empty) {
    if (FilledElsewhere(name)) continue;
    unexpected += " " + name;
    std::cerr << "play: hook entry not connected: " << name << "\n";
  }
  std::string filled;
  for (const char* name : kHooksFilledElsewhere) {
    if (std::find(empty.begin(), empty.end(), name) == empty.end()) filled += std::string(" ") + name;
  }
  if (!unexpected.empty()) Fail(Where(step) + "hook entries not connected:" + unexpected);
  if (!filled.empty()) Fail(Where(step) + "kHooksFilledElsewhere names filled entries:" + filled);
}

bool PlayRun::Act(CucApp& app, const PlayStep& step, long frame) {
  auto* handler = dynamic_cast<WindowHandlerWin32*>(app.GetWindowHandler());
  HWND window = handler ? handler->window : nullptr;
  const bool push = options_.mode == Mode::kDrive;
  using Input = platform::WindowSystemInput;
  // The scenario's points are game-area pixels; the messages carry client pixels.
  const POINT at = step.hasPoint ? GameToClient(handler, POINT{step.x, step.y}) : mouse_;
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
    case Kind::kKeyDown:
    case Kind::kKeyUp:
    case Kind::kSysKeyDown:
    case Kind::kSysKeyUp: {
      const bool down = step.kind == Kind::kKeyDown || step.kind == Kind::kSysKeyDown;
      const bool sys = step.kind == Kind::kSysKeyDown || step.kind == Kind::kSysKeyUp;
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
        SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      break;
    case Kind::kCheckHooks:
      CheckHooks(step);
      break;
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
    default:
      break;
  }
  return true;
}

bool PlayRun::BeginFrame(CucApp& app, long frame) {
  if (options_.shotEvery > 0 && frame % options_.shotEvery == 0) {
    PlayStep shot;
    shot.kind = Kind::kShot;
    shot.text = "frame_" + std::to_string(frame);
    Act(app, shot, frame);
  }
  while (next_ < script_.steps.size() && failure_.empty()) {
    const PlayStep& step = script_.steps[next_];
    if (step.frame > frame) break;
    const bool isWait = step.kind == Kind::kWait || step.kind == Kind::kWaitWidget ||
                        step.kind == Kind::kWaitState || step.kind == Kind::kWaitLog ||
                        step.kind == Kind::kWaitText;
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
               " frames: " + FormatStep(step));
        }
        break;
      }
      waitStart_ = -1;
      ++next_;
      continue;
    }
    if (!Act(app, step, frame)) break;
    ++next_;
    // The shot is of this frame: what follows it waits for the next one.
    if (step.kind == Kind::kShot) break;
  }
  return failure_.empty();
}

bool PlayRun::EndFrame(long frame) {
  if (pendingShot_.empty()) return failure_.empty();
  const std::string base = (fs::path(options_.shots) / (pendingShot_ + ".frame")).string();
  PlayPicture picture;
  std::string error;
  if (!ReadBmp(base + ".bmp", &picture, &error)) {
    Fail("shot " + pendingShot_ + " at frame " + std::to_string(frame) + ": " + error);
  } else {
    const std::string png = (fs::path(options_.shots) / (pendingShot_ + ".png")).string();
    if (!WritePicturePng(png, picture)) Fail("cannot write " + png);
    std::cout << "play: shot " << png << "\n";
  }
  std::remove((base + ".bmp").c_str());
  pendingShot_.clear();
  return failure_.empty();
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
  for (const std::string& pattern : script_.expectedErrors) {
    out << "expect_log_error " << pattern << "\n";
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

// The game's application with the runner's frame around each of its frames.
class PlayApp : public CucApp {
 public:
  PlayApp(std::unique_ptr<WindowHandler> handler, const std::string& logPath, PlayRun& run,
          long maxFrames, bool realTime)
      : CucApp(std::move(handler), logPath),
        run_(run),
        maxFrames_(maxFrames),
        realTime_(realTime) {}

  void LoadResources() override {
    // After the start-up's own seeding from the time.
    std::srand(kRandomSeed);
    RandomGen::Instance().Seed(kRandomSeed);
    CucSeedRand(kRandomSeed);
    hom::SeedSwapRandom(kRandomSeed);
    CucApp::LoadResources();
  }

  bool Tick() override {
    const long frame = ++frame_;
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
    if (!CucApp::Tick()) {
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
               "[--save-dir DIR] [--developer] "
               "(SCENARIO.play | --record OUT.play [--drive SCENARIO.play] [--shot-every N])\n";
  return 2;
}

std::string Absolute(const std::string& path) {
  return path.empty() ? path : fs::absolute(path).lexically_normal().string();
}

// The unexpected ERROR and FATAL lines of the log.
std::vector<std::string> UnexpectedErrors(const std::string& logPath, const PlayScript& script) {
  std::vector<std::regex> expected;
  for (const std::string& p : script.expectedErrors) expected.emplace_back(p);
  std::vector<std::string> bad;
  std::ifstream in(logPath);
  for (std::string line; std::getline(in, line);) {
    if (line.find("[MSG_ERROR]") == std::string::npos &&
        line.find("[MSG_FATAL]") == std::string::npos) {
      continue;
    }
    bool known = false;
    for (const std::regex& re : expected) known = known || std::regex_search(line, re);
    // An entry another branch fills reports itself until the merge.
    const size_t at = line.find("not connected: ");
    if (at != std::string::npos) {
      const std::string rest = line.substr(at + 15);
      known = known || FilledElsewhere(rest.substr(0, rest.find_first_of(" \t")));
    }
    if (!known) bad.push_back(line);
  }
  return bad;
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
    } else if (arg == "--keep") {
      options.keep = true;
    } else if (arg == "--developer") {
      options.developer = true;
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
  if (options.mode == Mode::kReplay && options.scenario.empty()) return Usage("no scenario");
  if (options.maxFrames == 0) options.maxFrames = options.mode == Mode::kRecord ? 64 * 1800 : 3000;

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
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::cout << "no display: skipped\n";
    return 77;
  }
  const std::string name =
      fs::path(options.mode == Mode::kReplay ? options.scenario : options.record).stem().string();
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
  if (chdir(options.data.c_str()) != 0) return Usage(("no data folder " + options.data).c_str());

  // The switch is the process's: set for this run, off again after it.
  hom::SetCucDeveloperSwitch(options.developer || script.developer);
  PlayRun run(options, std::move(script));
  platform::SetCounterSource(&PlayCounter);
  platform::SetSleepHook(&PlaySleep);
  // A person's play comes from the window system; a replay or a driven recording hears
  // nothing of the display (another window taking the focus included).
  platform::SetInputMode(options.mode == Mode::kRecord ? platform::InputMode::kRecording
                                                       : platform::InputMode::kScripted);
  if (options.mode != Mode::kReplay) {
    platform::SetMessageObserver(
        [&run](const MSG& msg, const std::u16string& text) { run.Observe(msg, text); });
  }
  const long maxFrames = options.maxFrames;
  const bool realTime = options.mode == Mode::kRecord;
  const int code = RunCucProgram([&run, maxFrames, realTime](std::unique_ptr<WindowHandler> handler,
                                                             const std::string& logPath) {
    run.SetLogPath(logPath);
    return std::make_unique<PlayApp>(std::move(handler), logPath, run, maxFrames, realTime);
  });
  hom::SetCucDeveloperSwitch(false);
  platform::SetMessageObserver(nullptr);
  platform::SetInputMode(platform::InputMode::kWindowSystem);
  platform::SetSleepHook(nullptr);
  platform::SetCounterSource(nullptr);
  g_playFrame.store(0);

  if (code != 0) run.Fail("the program could not start (exit code " + std::to_string(code) + ")");
  if (run.StepsLeft()) run.Fail("the program ended before the scenario's steps all ran");
  for (const std::string& line : UnexpectedErrors(run.LogPath(), run.Script())) {
    run.Fail("unexpected log line: " + line);
    std::cerr << "play: unexpected log line: " << line << "\n";
  }
  if (!options.record.empty()) {
    if (run.WriteRecording()) {
      std::cout << "play: recording in " << options.record << "\n";
    } else {
      run.Fail("cannot write " + options.record);
    }
  }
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
    return 1;
  }
  if (options.keep) {
    std::cout << "play: save folder kept in " << workDir.string() << "\n";
  } else {
    fs::remove_all(workDir, ec);
  }
  std::cout << "play: passed\n";
  return 0;
}

}  // namespace
}  // namespace play

int main(int argc, char** argv) {
  return play::RunPlay(argc, argv);
}
