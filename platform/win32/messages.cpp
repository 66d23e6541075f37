// The message queue and the translation of SDL events into it.
//
// Queued: keys, characters, mouse input, WM_MOUSELEAVE, WM_DROPFILES, WM_QUIT, and WM_CLOSE
// for a window without a class procedure. Sent (the class procedure is called during the
// translation): WM_ACTIVATE, WM_SIZE, and for the close box WM_SYSCOMMAND SC_CLOSE, which
// the default procedure turns into a sent WM_CLOSE.
//
// First activation: without a window manager SDL may never report the focus, and the game
// takes no key before its window was activated. A window shown with activation (ShowWindow
// SW_SHOW, SW_SHOWNORMAL, SW_RESTORE, SW_SHOWMAXIMIZED, or SetWindowPos with
// SWP_SHOWWINDOW and without SWP_NOACTIVATE) is raised and given the input focus; when the
// next translation brings no focus event for it and it is not active already, it is sent
// WM_ACTIVATE(WA_ACTIVE) then. For the same reason a button pressed on a shown window that is
// not active gives it the input focus and sends WM_ACTIVATE(WA_CLICKACTIVE) before the button's
// message; the window system's focus event that may follow sends nothing more.
#include <SDL.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/display.h"
#include "platform/win32/display_connection.h"
#include "platform/win32/window_record.h"

struct HDROP__ {
  std::vector<std::string> files;
};

namespace platform {

void ForgetClipboardState();

namespace {

constexpr WPARAM kMkLButton = 0x0001, kMkRButton = 0x0002, kMkShift = 0x0004;
constexpr WPARAM kMkControl = 0x0008, kMkMButton = 0x0010;
constexpr DWORD kTmeCancel = 0x80000000;

struct QueuedMessage {
  MSG msg;
  uint64_t serial = 0;
  std::u16string text;  // what the window system typed for a key-down
  // The key or button state the message brings when it is taken out (GetKeyState answers
  // as of the last message taken, as on the original): the key (sides told apart), whether
  // it goes down, and the lock toggles (bits: caps, num, scroll; -1 for no change).
  UINT stateVk = 0;
  bool stateDown = false;
  int toggles = -1;
  bool translated = false;  // a character TranslateMessage made
};

struct MessageState {
  std::mutex mutex;  // the queue and the last taken key-down; posting may come from anywhere
  std::deque<QueuedMessage> queue;
  uint64_t nextSerial = 1;
  uint64_t lastKeyDownSerial = 0;
  bool lastTakenValid = false;
  MSG lastTaken{};
  std::u16string lastTakenText;

  std::array<std::atomic<uint8_t>, 256> down{};  // as of the last message taken
  std::array<std::atomic<uint8_t>, 256> toggled{};
  std::array<uint8_t, 256> asyncDown{};  // as of the last event translated

  // Files of a drop in progress.
  std::vector<std::string> dropFiles;
  uint32_t dropWindowId = 0;
  bool dropOpen = false;
  std::set<HDROP__*> liveDrops;

  bool translating = false;
  unsigned closeRequests = 0;
  bool displayLossTold = false;
  InputMode inputMode = InputMode::kWindowSystem;
  MessageObserver observer;
  HWND lastActivated = nullptr;
  HWND lastMouseWindow = nullptr;
};

MessageState& Msgs() {
  static MessageState state;
  return state;
}

bool OnMessageThread() {
  return static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
}

DWORD NowMs() {
  using namespace std::chrono;
  return static_cast<DWORD>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool KeyIsDown(UINT vk) {
  return Msgs().down[vk & 0xFF].load(std::memory_order_relaxed) != 0;
}

UINT GenericModifier(UINT vk) {
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) return VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) return VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) return VK_MENU;
  return vk;
}

UINT LeftModifier(UINT generic) {
  return generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
}

// Sets a key, and a modifier's generic key from its two sides.
void SetKeyDown(UINT vk, bool down) {
  MessageState& s = Msgs();
  s.down[vk & 0xFF].store(down ? 1 : 0, std::memory_order_relaxed);
  const UINT generic = GenericModifier(vk);
  if (generic != vk) {
    const UINT left = LeftModifier(generic);
    SetKeyDown(generic, KeyIsDown(left) || KeyIsDown(left + 1));
  }
}

bool AsyncDown(UINT vk) {
  return Msgs().asyncDown[vk & 0xFF] != 0;
}

void SetAsyncDown(UINT vk, bool down) {
  MessageState& s = Msgs();
  s.asyncDown[vk & 0xFF] = down ? 1 : 0;
  const UINT generic = GenericModifier(vk);
  if (generic != vk) {
    const UINT left = LeftModifier(generic);
    s.asyncDown[generic] = AsyncDown(left) || AsyncDown(left + 1);
  }
}

void ApplyKeyState(const QueuedMessage& q) {
  MessageState& s = Msgs();
  if (q.stateVk) SetKeyDown(q.stateVk, q.stateDown);
  if (q.toggles >= 0) {
    s.toggled[VK_CAPITAL].store(q.toggles & 1, std::memory_order_relaxed);
    s.toggled[VK_NUMLOCK].store((q.toggles >> 1) & 1, std::memory_order_relaxed);
    s.toggled[VK_SCROLL].store((q.toggles >> 2) & 1, std::memory_order_relaxed);
  }
}

// Keys released while another window had the focus are never reported: all count as up,
// and the queued ones change nothing any more.
void ClearKeyStates() {
  MessageState& s = Msgs();
  for (auto& d : s.down) d.store(0, std::memory_order_relaxed);
  s.asyncDown.fill(0);
  std::lock_guard<std::mutex> lock(s.mutex);
  for (QueuedMessage& q : s.queue) q.stateVk = 0;
}

void FreeDropHandle(HDROP__* drop) {
  if (Msgs().liveDrops.erase(drop)) delete drop;
}

void FreeQueuedDrop(const MSG& msg) {
  if (msg.message == WM_DROPFILES) FreeDropHandle(reinterpret_cast<HDROP__*>(msg.wParam));
}

uint64_t EnqueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time,
                        UINT stateVk = 0, bool stateDown = false, int toggles = -1) {
  MessageState& s = Msgs();
  std::lock_guard<std::mutex> lock(s.mutex);
  QueuedMessage q;
  q.msg = MSG{window, message, wParam, lParam, time, POINT{0, 0}};
  q.serial = s.nextSerial++;
  q.stateVk = stateVk;
  q.stateDown = stateDown;
  q.toggles = toggles;
  s.queue.push_back(std::move(q));
  return s.queue.back().serial;
}

WindowRecord* RecordForSdlId(uint32_t id) {
  for (const HWND__* each : WindowList()) {
    auto* w = static_cast<WindowRecord*>(const_cast<HWND__*>(each));
    if (w->native_window && SDL_GetWindowID(static_cast<SDL_Window*>(w->native_window)) == id) {
      return w;
    }
  }
  return nullptr;
}

// Input for no known window goes to the one last activated, else to the first real window.
WindowRecord* InputRecord(uint32_t id) {
  if (WindowRecord* w = RecordForSdlId(id)) return w;
  if (WindowRecord* w = FindWindowRecord(Msgs().lastActivated)) return w;
  for (const HWND__* each : WindowList()) {
    if (each->native_window) return static_cast<WindowRecord*>(const_cast<HWND__*>(each));
  }
  return nullptr;
}

void SendActivation(WindowRecord* w, bool active, bool byClick = false) {
  w->active = active;
  if (active) Msgs().lastActivated = w;
  const WPARAM state = active ? (byClick ? WA_CLICKACTIVE : WA_ACTIVE) : WA_INACTIVE;
  const WPARAM wParam = state | (w->minimized ? 0x10000u : 0u);
  SendMessageA(w, WM_ACTIVATE, wParam, 0);
}

WPARAM MouseFlags() {
  WPARAM flags = 0;
  if (AsyncDown(VK_LBUTTON)) flags |= kMkLButton;
  if (AsyncDown(VK_RBUTTON)) flags |= kMkRButton;
  if (AsyncDown(VK_MBUTTON)) flags |= kMkMButton;
  if (AsyncDown(VK_SHIFT)) flags |= kMkShift;
  if (AsyncDown(VK_CONTROL)) flags |= kMkControl;
  return flags;
}

// The navigation key a number-pad key stands for while Num Lock is off.
UINT NumpadNavigation(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_KP_0:
      return VK_INSERT;
    case SDL_SCANCODE_KP_1:
      return VK_END;
    case SDL_SCANCODE_KP_2:
      return VK_DOWN;
    case SDL_SCANCODE_KP_3:
      return VK_NEXT;
    case SDL_SCANCODE_KP_4:
      return VK_LEFT;
    case SDL_SCANCODE_KP_5:
      return VK_CLEAR;
    case SDL_SCANCODE_KP_6:
      return VK_RIGHT;
    case SDL_SCANCODE_KP_7:
      return VK_HOME;
    case SDL_SCANCODE_KP_8:
      return VK_UP;
    case SDL_SCANCODE_KP_9:
      return VK_PRIOR;
    case SDL_SCANCODE_KP_PERIOD:
      return VK_DELETE;
    default:
      return 0;
  }
}

void TranslateKey(const SDL_KeyboardEvent& e) {
  KeyInfo key = KeyInfoFromSdl(e.keysym.sym, e.keysym.scancode);
  if (!(e.keysym.mod & KMOD_NUM)) {
    if (UINT nav = NumpadNavigation(e.keysym.scancode)) key.vk = nav;
  }
  // Text belongs to the key-down right before it, and to no other.
  Msgs().lastKeyDownSerial = 0;
  if (!key.vk) return;
  WindowRecord* w = InputRecord(e.windowID);
  if (!w) return;
  MessageState& s = Msgs();
  const bool pressed = e.type == SDL_KEYDOWN;
  const UINT vk = GenericModifier(key.vk);
  const bool wasDown = AsyncDown(key.vk) || e.repeat;
  SetAsyncDown(key.vk, pressed);
  const int toggles = ((e.keysym.mod & KMOD_CAPS) ? 1 : 0) | ((e.keysym.mod & KMOD_NUM) ? 2 : 0) |
                      ((e.keysym.mod & KMOD_SCROLL) ? 4 : 0);
  const bool alt = AsyncDown(VK_MENU);
  const bool ctrl = AsyncDown(VK_CONTROL);
  // Alt combinations and F10 are system keys; with Ctrl held (AltGr) they are not.
  const bool system = !ctrl && (alt || vk == VK_F10 || (!pressed && vk == VK_MENU));
  LPARAM lParam = 1 | (static_cast<LPARAM>(key.scan & 0xFF) << 16);
  if (key.extended) lParam |= LPARAM{1} << 24;
  if (alt) lParam |= KF_ALTDOWN_BIT;
  if (!pressed || wasDown) lParam |= LPARAM{1} << 30;
  if (!pressed) lParam |= LPARAM{1} << 31;
  const UINT message =
      pressed ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  const uint64_t serial =
      EnqueueMessage(w, message, vk, lParam, e.timestamp, key.vk, pressed, toggles);
  if (pressed) s.lastKeyDownSerial = serial;
}

// Text the window system typed: it belongs to the key-down before it while that is queued,
// and becomes characters of its own otherwise (input methods).
void TranslateText(const SDL_TextInputEvent& e) {
  const std::u16string units = Utf8ToUtf16(e.text);
  if (units.empty()) return;
  MessageState& s = Msgs();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.queue.rbegin(); it != s.queue.rend(); ++it) {
      if (it->serial == s.lastKeyDownSerial) {
        it->text += units;
        return;
      }
    }
  }
  WindowRecord* w = InputRecord(e.windowID);
  if (!w) return;
  const UINT message = AsyncDown(VK_MENU) && !AsyncDown(VK_CONTROL) ? WM_SYSCHAR : WM_CHAR;
  for (char16_t unit : units) EnqueueMessage(w, message, unit, 1, e.timestamp);
}

void TranslateMouseMotion(const SDL_MouseMotionEvent& e) {
  WindowRecord* w = InputRecord(e.windowID);
  if (!w) return;
  w->mouse = POINT{e.x, e.y};
  w->mouseOutside = false;
  Msgs().lastMouseWindow = w;
  EnqueueMessage(w, WM_MOUSEMOVE, MouseFlags(), MAKELPARAM(e.x, e.y), e.timestamp);
}

void TranslateMouseButton(const SDL_MouseButtonEvent& e) {
  UINT vk = 0, downMessage = 0;
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      vk = VK_LBUTTON;
      downMessage = WM_LBUTTONDOWN;
      break;
    case SDL_BUTTON_RIGHT:
      vk = VK_RBUTTON;
      downMessage = WM_RBUTTONDOWN;
      break;
    case SDL_BUTTON_MIDDLE:
      vk = VK_MBUTTON;
      downMessage = WM_MBUTTONDOWN;
      break;
    default:
      return;  // the side buttons have no message here
  }
  WindowRecord* w = InputRecord(e.windowID);
  if (!w) return;
  const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
  if (pressed && !w->active && w->visible && !w->minimized && w->native_window) {
    // A click on a window in the background brings it the keyboard focus before the click
    // itself, as a window manager does; without one nobody else would.
    auto* native = static_cast<SDL_Window*>(w->native_window);
    SDL_RaiseWindow(native);
    SDL_SetWindowInputFocus(native);
    w->focusEventSeen = true;
    w->activationPending = false;
    SendActivation(w, true, true);
  }
  SetAsyncDown(vk, pressed);
  w->mouse = POINT{e.x, e.y};
  Msgs().lastMouseWindow = w;
  // Each button's up message follows its down message.
  EnqueueMessage(w, pressed ? downMessage : downMessage + 1, MouseFlags(), MAKELPARAM(e.x, e.y),
                 e.timestamp, vk, pressed);
}

void TranslateWheel(const SDL_MouseWheelEvent& e) {
  WindowRecord* w = InputRecord(e.windowID);
  if (!w) return;
  long delta = e.preciseY != 0.0f ? std::lround(e.preciseY * WHEEL_DELTA) : e.y * WHEEL_DELTA;
  if (e.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
  if (delta == 0) return;
  delta = delta > 32767 ? 32767 : delta < -32768 ? -32768 : delta;
  w->mouse = POINT{e.mouseX, e.mouseY};
  const POINT origin = ClientOrigin(w);
  const WPARAM wParam = ((static_cast<WPARAM>(delta) & 0xFFFF) << 16) | MouseFlags();
  EnqueueMessage(w, WM_MOUSEWHEEL, wParam, MAKELPARAM(origin.x + e.mouseX, origin.y + e.mouseY),
                 e.timestamp);
}

LPARAM ClientSizeParam(WindowRecord* w) {
  int cw = 0, ch = 0;
  if (w->native_window) SDL_GetWindowSize(static_cast<SDL_Window*>(w->native_window), &cw, &ch);
  return MAKELPARAM(cw, ch);
}

void TranslateWindowEvent(const SDL_WindowEvent& e) {
  WindowRecord* w = RecordForSdlId(e.windowID);
  if (!w) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      w->focusEventSeen = true;
      w->activationPending = false;
      // Activated already (by a click on it): the window system's word comes after.
      if (!w->active) SendActivation(w, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      w->focusEventSeen = true;
      w->activationPending = false;
      // Keys released elsewhere are never reported here (Alt after Alt+Tab).
      ClearKeyStates();
      SendActivation(w, false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      w->minimized = true;
      w->maximized = false;
      SendMessageA(w, WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      w->minimized = false;
      w->maximized = true;
      SendMessageA(w, WM_SIZE, SIZE_MAXIMIZED, ClientSizeParam(w));
      break;
    case SDL_WINDOWEVENT_RESTORED:
      w->minimized = false;
      w->maximized = false;
      SendMessageA(w, WM_SIZE, SIZE_RESTORED, ClientSizeParam(w));
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      SendMessageA(w, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                   MAKELPARAM(e.data1, e.data2));
      break;
    case SDL_WINDOWEVENT_ENTER:
      w->mouseOutside = false;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      w->mouseOutside = true;
      if (w->trackLeave) {
        w->trackLeave = false;
        EnqueueMessage(w, WM_MOUSELEAVE, 0, 0, e.timestamp);
      }
      break;
    case SDL_WINDOWEVENT_CLOSE:
      ++Msgs().closeRequests;
      if (w->proc) {
        SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else {
        EnqueueMessage(w, WM_CLOSE, 0, 0, e.timestamp);
      }
      break;
    default:
      break;
  }
}

// One WM_DROPFILES carries every file of a drop, for a window that accepts files.
void FlushDrop() {
  MessageState& s = Msgs();
  s.dropOpen = false;
  if (s.dropFiles.empty()) return;
  WindowRecord* w = InputRecord(s.dropWindowId);
  if (w && (w->exStyle & WS_EX_ACCEPTFILES)) {
    auto* drop = new HDROP__{std::move(s.dropFiles)};
    s.liveDrops.insert(drop);
    EnqueueMessage(w, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0, NowMs());
  }
  s.dropFiles.clear();
  s.dropWindowId = 0;
}

void TranslateDrop(const SDL_DropEvent& e) {
  MessageState& s = Msgs();
  switch (e.type) {
    case SDL_DROPBEGIN:
      s.dropFiles.clear();
      s.dropOpen = true;
      s.dropWindowId = e.windowID;
      break;
    case SDL_DROPFILE:
      if (e.file) s.dropFiles.emplace_back(e.file);
      if (e.windowID) s.dropWindowId = e.windowID;
      break;
    case SDL_DROPCOMPLETE:
      FlushDrop();
      break;
    default:
      break;
  }
  if (e.file) SDL_free(e.file);
}

bool IsWindowSystemInput(uint32_t type) {
  return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT ||
         type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
         type == SDL_MOUSEWHEEL;
}

bool IsInputMessage(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
         (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

// The scan code whose key the translation reports as the virtual key (the left side for a
// generic modifier); 0 for none.
SDL_Scancode ScancodeForVirtualKey(UINT vk) {
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) vk = LeftModifier(vk);
  for (int code = 1; code < SDL_NUM_SCANCODES; ++code) {
    const auto scancode = static_cast<SDL_Scancode>(code);
    const SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
    if (key != SDLK_UNKNOWN && KeyInfoFromSdl(key, code).vk == vk) return scancode;
  }
  return SDL_SCANCODE_UNKNOWN;
}

// Scripted input: the program hears nothing of the person at the display, focus included (a
// window shown gets its first activation all the same).
bool DroppedWhenScripted(const SDL_Event& event) {
  if (IsWindowSystemInput(event.type)) return true;
  if (event.type != SDL_WINDOWEVENT) return false;
  const auto e = event.window.event;
  return e == SDL_WINDOWEVENT_FOCUS_GAINED || e == SDL_WINDOWEVENT_FOCUS_LOST ||
         e == SDL_WINDOWEVENT_ENTER || e == SDL_WINDOWEVENT_LEAVE;
}

void TranslateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event.key);
      break;
    case SDL_TEXTINPUT:
      TranslateText(event.text);
      break;
    case SDL_MOUSEMOTION:
      TranslateMouseMotion(event.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateMouseButton(event.button);
      break;
    case SDL_MOUSEWHEEL:
      TranslateWheel(event.wheel);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window);
      break;
    case SDL_QUIT:
      ++Msgs().closeRequests;
      EnqueueMessage(nullptr, WM_QUIT, 0, 0, event.quit.timestamp);
      break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
      TranslateDrop(event.drop);
      break;
    default:
      break;
  }
}

void DeliverFirstActivations() {
  std::vector<WindowRecord*> due;
  for (const HWND__* each : WindowList()) {
    auto* w = static_cast<WindowRecord*>(const_cast<HWND__*>(each));
    if (w->activationPending && !w->focusEventSeen && !w->active) due.push_back(w);
    w->activationPending = false;
    w->focusEventSeen = false;
  }
  for (WindowRecord* w : due) {
    if (FindWindowRecord(w)) SendActivation(w, true);
  }
}

// The control character the original's translation gives a key without typed text.
char16_t ControlCharacter(UINT vk, bool ctrl, bool alt) {
  switch (vk) {
    case VK_BACK:
      return ctrl ? 0x7F : 0x08;
    case VK_TAB:
      return ctrl ? 0 : 0x09;
    case VK_RETURN:
      return ctrl ? 0x0A : 0x0D;
    case VK_ESCAPE:
      return 0x1B;
    default:
      break;
  }
  if (!ctrl || alt) return 0;  // Ctrl+Alt types through AltGr
  if (vk >= 'A' && vk <= 'Z') return static_cast<char16_t>(vk - 'A' + 1);
  if (vk == VK_OEM_4) return 0x1B;
  if (vk == VK_OEM_5) return 0x1C;
  if (vk == VK_OEM_6) return 0x1D;
  return 0;
}

}  // namespace

void NoteWindowShown(WindowRecord* w, bool activate) {
  if (!activate) return;
  w->activationPending = true;
  w->focusEventSeen = false;
  if (DisplayConnectionLost()) return;
  if (SDL_Window* native = static_cast<SDL_Window*>(w->native_window)) {
    SDL_RaiseWindow(native);
    SDL_SetWindowInputFocus(native);
  }
}

void ForgetWindowMessages(WindowRecord* w) {
  MessageState& s = Msgs();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.queue.begin(); it != s.queue.end();) {
      if (it->msg.hwnd == w) {
        FreeQueuedDrop(it->msg);
        it = s.queue.erase(it);
      } else {
        ++it;
      }
    }
    if (s.lastTakenValid && s.lastTaken.hwnd == w) s.lastTakenValid = false;
  }
  if (s.lastActivated == w) s.lastActivated = nullptr;
  if (s.lastMouseWindow == w) s.lastMouseWindow = nullptr;
}

void TranslateWindowEvents() {
  MessageState& s = Msgs();
  if (!OnMessageThread() || s.translating) return;
  s.translating = true;
  if (DisplayConnectionLost()) {
    // Nothing more comes from a dead display: the program is asked to quit, once.
    if (!s.displayLossTold) {
      s.displayLossTold = true;
      ++s.closeRequests;
      EnqueueMessage(nullptr, WM_QUIT, 0, 0, SDL_GetTicks());
    }
  } else if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (s.inputMode == InputMode::kScripted && DroppedWhenScripted(event)) continue;
      TranslateEvent(event);
    }
  }
  // Files dropped without a drop around them.
  if (!s.dropOpen) FlushDrop();
  DeliverFirstActivations();
  s.translating = false;
}

bool PumpWindowEvents() {
  if (!OnMessageThread()) return true;
  MessageState& s = Msgs();
  const unsigned closesBefore = s.closeRequests;
  TranslateWindowEvents();
  bool goOn = true;
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const QueuedMessage& q : s.queue) {
    if (q.msg.message == WM_CLOSE || q.msg.message == WM_QUIT) goOn = false;
    FreeQueuedDrop(q.msg);
  }
  s.queue.clear();
  s.lastTakenValid = false;
  return goOn && s.closeRequests == closesBefore;
}

void ResetWindowMessages() {
  MessageState& s = Msgs();
  s.inputMode = InputMode::kWindowSystem;
  s.observer = nullptr;
  s.displayLossTold = false;
  ResetDisplayConnectionLoss();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const QueuedMessage& q : s.queue) FreeQueuedDrop(q.msg);
    s.queue.clear();
    s.lastTakenValid = false;
    s.lastTakenText.clear();
    s.lastKeyDownSerial = 0;
  }
  for (auto& d : s.down) d.store(0, std::memory_order_relaxed);
  s.asyncDown.fill(0);
  for (auto& t : s.toggled) t.store(0, std::memory_order_relaxed);
  s.dropFiles.clear();
  s.dropOpen = false;
  s.dropWindowId = 0;
  s.lastActivated = nullptr;
  s.lastMouseWindow = nullptr;
  ForgetWindowClasses();
  ForgetClipboardState();
}

void SetInputMode(InputMode mode) {
  Msgs().inputMode = mode;
}

MessageObserver SetMessageObserver(MessageObserver observer) {
  MessageObserver old = std::move(Msgs().observer);
  Msgs().observer = std::move(observer);
  return old;
}

BOOL PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                      const std::u16string& text) {
  WindowRecord* w = FindWindowRecord(window);
  if (!w || !IsInputMessage(message)) return FALSE;
  MessageState& s = Msgs();
  UINT stateVk = 0;
  bool down = false;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const UINT vk = static_cast<UINT>(wParam) & 0xFF;
      // The state is kept per side; a generic modifier stands for its left key.
      stateVk = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU ? LeftModifier(vk) : vk;
      down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      stateVk = VK_LBUTTON;
      down = message == WM_LBUTTONDOWN;
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      stateVk = VK_RBUTTON;
      down = message == WM_RBUTTONDOWN;
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      stateVk = VK_MBUTTON;
      down = message == WM_MBUTTONDOWN;
      break;
    default:
      break;
  }
  if (stateVk) SetAsyncDown(stateVk, down);
  if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) {
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (message == WM_MOUSEWHEEL) {
      const POINT origin = ClientOrigin(w);
      at.x -= origin.x;
      at.y -= origin.y;
    }
    w->mouse = at;
    w->mouseOutside = false;
    s.lastMouseWindow = w;
  }
  const uint64_t serial = EnqueueMessage(w, message, wParam, lParam, NowMs(), stateVk, down);
  if (!text.empty()) {
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.queue.rbegin(); it != s.queue.rend(); ++it) {
      if (it->serial == serial) {
        it->text = text;
        break;
      }
    }
  }
  return TRUE;
}

bool PushWindowSystemInput(HWND window, const WindowSystemInput& input) {
  MessageState& s = Msgs();
  WindowRecord* w = FindWindowRecord(window);
  if (!w || !w->native_window || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  const Uint32 id = SDL_GetWindowID(static_cast<SDL_Window*>(w->native_window));
  SDL_Event e;
  SDL_zero(e);
  const Uint32 now = SDL_GetTicks();
  switch (input.kind) {
    case WindowSystemInput::Kind::kMove:
      e.type = SDL_MOUSEMOTION;
      e.motion.timestamp = now;
      e.motion.windowID = id;
      e.motion.x = input.x;
      e.motion.y = input.y;
      e.motion.xrel = input.x - w->mouse.x;
      e.motion.yrel = input.y - w->mouse.y;
      break;
    case WindowSystemInput::Kind::kButton: {
      e.type = input.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.timestamp = now;
      e.button.windowID = id;
      e.button.button = static_cast<Uint8>(input.button == 1   ? SDL_BUTTON_RIGHT
                                           : input.button == 2 ? SDL_BUTTON_MIDDLE
                                                               : SDL_BUTTON_LEFT);
      e.button.state = input.down ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = input.x;
      e.button.y = input.y;
      break;
    }
    case WindowSystemInput::Kind::kWheel:
      e.type = SDL_MOUSEWHEEL;
      e.wheel.timestamp = now;
      e.wheel.windowID = id;
      e.wheel.y = input.wheelSteps;
      e.wheel.preciseY = static_cast<float>(input.wheelSteps);
      e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      e.wheel.mouseX = w->mouse.x;
      e.wheel.mouseY = w->mouse.y;
      break;
    case WindowSystemInput::Kind::kKey: {
      const SDL_Scancode code = ScancodeForVirtualKey(input.vk);
      if (code == SDL_SCANCODE_UNKNOWN) return false;
      e.type = input.down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.timestamp = now;
      e.key.windowID = id;
      e.key.state = input.down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = code;
      e.key.keysym.sym = SDL_GetKeyFromScancode(code);
      e.key.keysym.mod = KMOD_NUM;
      break;
    }
    case WindowSystemInput::Kind::kText:
      if (input.text.empty() || input.text.size() >= sizeof(e.text.text)) return false;
      e.type = SDL_TEXTINPUT;
      e.text.timestamp = now;
      e.text.windowID = id;
      input.text.copy(e.text.text, input.text.size());
      break;
    case WindowSystemInput::Kind::kClose:
      e.type = SDL_WINDOWEVENT;
      e.window.timestamp = now;
      e.window.windowID = id;
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      break;
    case WindowSystemInput::Kind::kFocus:
      e.type = SDL_WINDOWEVENT;
      e.window.timestamp = now;
      e.window.windowID = id;
      e.window.event = input.down ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
      break;
  }
  // Translated at once, past the scripted mode's filter: this is the input the script gives.
  if (!OnMessageThread() || s.translating) return false;
  s.translating = true;
  TranslateEvent(e);
  s.translating = false;
  return true;
}

}  // namespace platform

using platform::Msgs;

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  // The queue belongs to the main thread; another thread finds it empty.
  if (!msg || !platform::OnMessageThread()) return FALSE;
  platform::TranslateWindowEvents();
  platform::MessageState& s = Msgs();
  std::unique_lock<std::mutex> lock(s.mutex);
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (window && it->msg.hwnd != window) continue;
    if ((filterMin || filterMax) && (it->msg.message < filterMin || it->msg.message > filterMax)) {
      continue;
    }
    *msg = it->msg;
    if (remove & PM_REMOVE) {
      ApplyKeyState(*it);
      const bool observed = s.observer && !it->translated && platform::IsInputMessage(msg->message);
      std::u16string text = it->text;
      if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
        s.lastTakenValid = true;
        s.lastTaken = *msg;
        s.lastTakenText = std::move(it->text);
      }
      s.queue.erase(it);
      // The observer may post; the queue is free again by then.
      lock.unlock();
      if (observed) s.observer(*msg, text);
    }
    return TRUE;
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  platform::MessageState& s = Msgs();
  std::u16string text;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    const MSG& t = s.lastTaken;
    if (s.lastTakenValid && t.hwnd == msg->hwnd && t.message == msg->message &&
        t.wParam == msg->wParam && t.lParam == msg->lParam && t.time == msg->time) {
      text = std::move(s.lastTakenText);
      s.lastTakenValid = false;
    }
  }
  const bool ctrl = platform::KeyIsDown(VK_CONTROL);
  const bool alt = (msg->lParam & KF_ALTDOWN_BIT) != 0;
  if (text.empty()) {
    const char16_t c = platform::ControlCharacter(static_cast<UINT>(msg->wParam), ctrl, alt);
    if (c) text = c;
  }
  const UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // Characters are posted messages, which come before the queued input (the key's release).
  std::lock_guard<std::mutex> lock(s.mutex);
  auto at = s.queue.begin();
  while (at != s.queue.end() && at->translated) ++at;
  for (char16_t unit : text) {
    platform::QueuedMessage q;
    q.translated = true;
    q.msg = MSG{msg->hwnd, message, unit, msg->lParam, msg->time, POINT{0, 0}};
    q.serial = s.nextSerial++;
    at = s.queue.insert(at, std::move(q)) + 1;
  }
  return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSKEYDOWN && wParam == VK_F1 + 3 && (lParam & KF_ALTDOWN_BIT)) {
    SendMessageA(window, WM_CLOSE, 0, 0);
  } else if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
    SendMessageA(window, WM_CLOSE, 0, 0);
  }
  return 0;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::WindowRecord* w = platform::FindWindowRecord(window);
  if (!w) return 0;
  if (w->proc) return w->proc(window, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == platform::OtherCopyWindow()) return TRUE;
  // Window records are the main thread's; a thread message needs none.
  if (window && platform::OnMessageThread() && !platform::FindWindowRecord(window)) return FALSE;
  platform::EnqueueMessage(window, message, wParam, lParam, platform::NowMs());
  return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  platform::WindowRecord* w = platform::FindWindowRecord(track->hwndTrack);
  if (!w) return FALSE;
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  if (track->dwFlags & platform::kTmeCancel) {
    w->trackLeave = false;
    return TRUE;
  }
  w->trackLeave = true;
  // Asked while the cursor is out: the leave is due at once.
  if (w->mouseOutside) {
    w->trackLeave = false;
    platform::EnqueueMessage(w, WM_MOUSELEAVE, 0, 0, platform::NowMs());
  }
  return TRUE;
}

SHORT GetKeyState(int virtualKey) {
  const auto vk = static_cast<UINT>(virtualKey) & 0xFF;
  int state = platform::KeyIsDown(vk) ? 0x8000 : 0;
  if (Msgs().toggled[vk].load(std::memory_order_relaxed)) state |= 1;
  return static_cast<SHORT>(state);
}

// The point of the last mouse event translated, in every input mode: the script's events and a
// person's reach it the same way. The window system's own answer is no good: SDL keeps the
// pointer's place from the server's raw events, and X sends none for a synthetic (XTest) move,
// so during a drag it stayed where the button went down.
BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  platform::MessageState& s = Msgs();
  *point = POINT{0, 0};
  if (platform::WindowRecord* w = platform::FindWindowRecord(s.lastMouseWindow)) {
    const POINT origin = platform::ClientOrigin(w);
    *point = POINT{origin.x + w->mouse.x, origin.y + w->mouse.y};
  }
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  platform::WindowRecord* w = platform::FindWindowRecord(window);
  if (!w || !point) return FALSE;
  const POINT origin = platform::ClientOrigin(w);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size) {
  if (!drop || !Msgs().liveDrops.count(drop)) return 0;
  if (index == 0xFFFFFFFF) return static_cast<UINT>(drop->files.size());
  if (index >= drop->files.size()) return 0;
  const std::string& name = drop->files[index];
  if (!buffer) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  const size_t n = name.size() < size - 1 ? name.size() : size - 1;
  name.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<UINT>(n);
}

void DragFinish(HDROP drop) {
  platform::FreeDropHandle(drop);
}
