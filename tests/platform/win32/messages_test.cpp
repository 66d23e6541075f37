/*
 * Tests the Win32-style messaging layer of the platform code against SDL and X11. Synthetic SDL
 * events pushed for a real window must come out of PeekMessageA as keyboard, mouse, drop and quit
 * messages, or be sent to the class procedure, with the lParam bits, key state and cursor position
 * the tests expect. MessagesTest registers one class whose procedure records each sent message in
 * a shared vector before handing it to DefWindowProcA. DisplayMessagesTest adds a started video
 * and builders for SDL events. Tests without a display use headless record windows to check queue,
 * default-procedure, class and single-instance lock rules, and several tests fork a child because
 * signals, video start-up and X errors act on the whole process.
 */
#include "platform/win32/messages.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/display_connection.h"
#include "platform/win32/window.h"
#include "platform/win32/window_record.h"
#include "support/temp_dir.h"

namespace {

// Keystroke lParam bits: the extended key at bit 24, the previous key state at bit 30 and the
// transition state at bit 31. The scan code sits in bits 16 to 23 and the repeat count in the low
// word, so a first key-down of scan 0x1E is 1 | (0x1E << 16).
constexpr LPARAM kExtendedBit = LPARAM{1} << 24;
constexpr LPARAM kPreviousBit = LPARAM{1} << 30;
constexpr LPARAM kTransitionBit = LPARAM{1} << 31;
// Function-key codes are consecutive from VK_F1, so F4 is three above it.
constexpr UINT kVkF4 = VK_F1 + 3;

// Sets an environment variable (or removes it) for the test's life.
class ScopedEnv {
 public:
  // The old value is copied before Set overwrites it. saved_ stays empty when the variable was
  // unset, so the destructor then removes the variable rather than setting it to an empty string.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(saved_ ? saved_->c_str() : nullptr); }
  // A null value unsets the variable, which the language and lock-path tests use for a variable
  // that is absent.
  void Set(const char* value) {
    if (value) {
      setenv(name_.c_str(), value, 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// One message as the class procedure received it, kept in call order.
struct Sent {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A function-local static, shared by every fixture and test in the process. The fixture clears it
// on construction, after SetUp's first drain and on destruction, so a test counts only its own
// sends.
std::vector<Sent>& SentMessages() {
  static std::vector<Sent> sent;
  return sent;
}

// A class procedure like the engine's: records, then leaves the rest to the default.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recording comes before DefWindowProcA, so a message the default procedure sends back through
  // the class procedure, such as WM_CLOSE for SC_CLOSE, is recorded after the message that caused
  // it.
  SentMessages().push_back(Sent{window, message, wParam, lParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

// Collects the wParam of each recorded message of one kind in order, for example the activation
// states of WM_ACTIVATE; the cast keeps only what fits a UINT.
std::vector<UINT> SentOf(UINT message) {
  std::vector<UINT> found;
  for (const Sent& s : SentMessages()) {
    if (s.message == message) found.push_back(static_cast<UINT>(s.wParam));
  }
  return found;
}

// Windows of a registered class; everything is put back at the end.
class MessagesTest : public ::testing::Test {
 protected:
  // One class name for every window here; the duplicate-registration and FindWindowA tests rely on
  // lookups ignoring case.
  static constexpr const char* kClass = "VantorMessagesTest";

  MessagesTest() {
    SentMessages().clear();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = kClass;
    RegisterClassExA(&wc);
  }
  // Only windows made through Make are destroyed here. Tests that create a window directly, or
  // destroy one of windows_ themselves, handle it on their own.
  ~MessagesTest() override {
    for (HWND w : windows_) DestroyWindow(w);
    platform::ResetWindowMessages();
    SentMessages().clear();
  }

  // A failed creation returns null and is not tracked. Tests without a display pass WS_EX_HEADLESS
  // to get a record window.
  HWND Make(DWORD exStyle = 0) {
    HWND w = CreateWindowExA(exStyle, kClass, "messages", WS_CAPTION | WS_SYSMENU, 10, 20, 330, 260,
                             nullptr, nullptr, nullptr, nullptr);
    if (w) windows_.push_back(w);
    return w;
  }

  // Every queued message, key-downs translated as the engine does.
  static std::vector<MSG> Drain(bool translate = true) {
    // Each message is translated right after it is copied. The WM_CHAR messages that
    // TranslateMessage posts land in the queue and are picked up by the same loop directly after
    // their key-down, which is the order the keyboard tests assert. Passing false shows what a
    // program that skips translation receives.
    std::vector<MSG> out;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      out.push_back(msg);
      if (translate) TranslateMessage(&msg);
    }
    return out;
  }

  // Only the messages of interest (the display may add crossings and focus of its own).
  static std::vector<MSG> Only(const std::vector<MSG>& all, std::initializer_list<UINT> kinds) {
    // Keeps queue order. A message is copied once for each matching entry in kinds, so each kind
    // should be listed only once.
    std::vector<MSG> out;
    for (const MSG& m : all) {
      for (UINT k : kinds) {
        if (m.message == k) out.push_back(m);
      }
    }
    return out;
  }

  std::vector<HWND> windows_;
};

// Windows with a display: synthetic SDL events come out as messages.
class DisplayMessagesTest : public MessagesTest {
 protected:
  // The test is skipped, not failed, when no video starts. The untranslated drain and the cleared
  // record throw away what creating the window queued and sent, so each test counts from zero.
  void SetUp() override {
    if (!platform::StartVideo()) GTEST_SKIP() << "no display";
    window_ = Make();
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(platform::HasNativeWindow(window_));
    // Every synthetic event below carries this SDL window id so that the platform can find this
    // HWND.
    id_ = SDL_GetWindowID(static_cast<SDL_Window*>(window_->native_window));
    Drain(false);
    SentMessages().clear();
  }

  // repeat sets SDL's repeat flag, which the Alt test expects to come out as the previous-state
  // bit on a second WM_SYSKEYDOWN.
  void Key(bool down, SDL_Keycode sym, SDL_Scancode code, uint16_t mod = KMOD_NONE,
           bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id_;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // The text is copied with truncation into SDL's fixed text buffer, so a longer string is cut
  // short.
  void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id_;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void WindowEvent(SDL_WindowEventID what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id_;
    e.window.event = static_cast<Uint8>(what);
    e.window.data1 = data1;
    e.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void Button(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id_;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id_;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // The name is copied to the heap with SDL_strdup because the drop event carries a string that
  // its receiver frees. Begin and complete events pass null.
  void Drop(Uint32 type, const char* file) {
    SDL_Event e{};
    e.type = type;
    e.drop.windowID = id_;
    e.drop.file = file ? SDL_strdup(file) : nullptr;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  HWND window_ = nullptr;
  Uint32 id_ = 0;
};

// Letter keys take their virtual key from the keycode, so AZERTY's A at the Q position is still
// 'A', while the scan code follows the physical position, here 0x10. Other keys map by scancode,
// so AZERTY's ampersand on the 1 key gives '1'. The last row expects zero in all three values for
// the unknown key.
TEST(VirtualKeyTest, SdlKeysMapByPositionAndLettersByLayout) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode code;
    UINT vk;
    UINT scan;
    bool extended;
  };
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A', 0x1E, false},
      {SDLK_a, SDL_SCANCODE_Q, 'A', 0x10, false},  // AZERTY: the letter, at Q's place
      {SDLK_z, SDL_SCANCODE_Z, 'Z', 0x2C, false},
      {SDLK_AMPERSAND, SDL_SCANCODE_1, '1', 0x02, false},  // AZERTY digit row
      {SDLK_0, SDL_SCANCODE_0, '0', 0x0B, false},
      {SDLK_F10, SDL_SCANCODE_F10, VK_F10, 0x44, false},
      {SDLK_F12, SDL_SCANCODE_F12, VK_F1 + 11, 0x58, false},
      {SDLK_F24, SDL_SCANCODE_F24, VK_F1 + 23, 0x76, false},
      {SDLK_KP_7, SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47, false},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52, false},
      {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
      {SDLK_m, SDL_SCANCODE_SEMICOLON, 'M', 0x27, false},  // AZERTY M sits there
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
      {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
      {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
      {SDLK_SLASH, SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
      {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
      {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
      {SDLK_PAUSE, SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
      {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
      {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE, 0x22, true},
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, 0, false},
  };
  for (const Case& c : cases) {
    // The scancode name is printed on failure to show which row failed.
    EXPECT_EQ(platform::VirtualKeyFromSdl(c.sym, c.code), c.vk) << SDL_GetScancodeName(c.code);
    const platform::KeyInfo info = platform::KeyInfoFromSdl(c.sym, c.code);
    EXPECT_EQ(info.scan, c.scan) << SDL_GetScancodeName(c.code);
    EXPECT_EQ(info.extended, c.extended) << SDL_GetScancodeName(c.code);
  }
  // A key code made from a scan code is placed by it.
  EXPECT_EQ(platform::VirtualKeyFromSdl(SDLK_F5, SDL_SCANCODE_UNKNOWN), VK_F1 + 4u);
}

// Keys and text are queued as pairs. The eight expected messages are the key-down, character and
// key-up of a; the key-down and one character for e; and the key-down of g with two characters for
// its text.
TEST_F(DisplayMessagesTest, TranslatedKeyGivesKeyDownThenItsCharacters) {
  Key(true, SDLK_a, SDL_SCANCODE_A);
  Text("a");
  Key(false, SDLK_a, SDL_SCANCODE_A);
  Key(true, SDLK_e, SDL_SCANCODE_E);
  Text("\xC3\xA9");  // e acute from a dead key
  Key(true, SDLK_g, SDL_SCANCODE_G);
  Text("\xF0\x9D\x84\x9E");  // outside the BMP: a surrogate pair
  const auto msgs = Only(Drain(), {WM_KEYDOWN, WM_KEYUP, WM_CHAR});
  ASSERT_EQ(msgs.size(), 8u);
  EXPECT_EQ(msgs[0].message, WM_KEYDOWN);
  EXPECT_EQ(msgs[0].hwnd, window_);
  EXPECT_EQ(msgs[0].wParam, WPARAM{'A'});
  // First press: repeat count 1, scan 0x1E in bits 16 to 23, and no extended, previous or
  // transition bit.
  EXPECT_EQ(msgs[0].lParam, 1 | (LPARAM{0x1E} << 16));
  EXPECT_EQ(msgs[1].message, WM_CHAR);
  EXPECT_EQ(msgs[1].wParam, WPARAM{'a'});
  EXPECT_EQ(msgs[2].message, WM_KEYUP);
  // A key-up sets both the previous-state and transition bits on top of the same scan code and
  // count.
  EXPECT_EQ(msgs[2].lParam, 1 | (LPARAM{0x1E} << 16) | kPreviousBit | kTransitionBit);
  EXPECT_EQ(msgs[4].message, WM_CHAR);
  EXPECT_EQ(msgs[4].wParam, WPARAM{0xE9});
  // A code point above U+FFFF is split into a high and a low surrogate, each in its own WM_CHAR,
  // high first.
  EXPECT_EQ(msgs[6].wParam, WPARAM{0xD834});
  EXPECT_EQ(msgs[7].wParam, WPARAM{0xDD1E});

  // Untranslated, the text is dropped with the key.
  Key(false, SDLK_e, SDL_SCANCODE_E);
  // After releasing the e and g pressed above, b's text, drained without translation, must give no
  // WM_CHAR.
  Key(false, SDLK_g, SDL_SCANCODE_G);
  Key(true, SDLK_b, SDL_SCANCODE_B);
  Text("b");
  EXPECT_TRUE(Only(Drain(false), {WM_CHAR}).empty());
}

// Keys with no SDL text event must still produce their control character when translated. Each
// case is drained on its own, so exactly one character belongs to it.
TEST_F(DisplayMessagesTest, ControlKeysTranslateToControlCharacters) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode code;
    bool ctrl;
    WPARAM character;
  };
  const Case cases[] = {
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, false, 8},
      {SDLK_TAB, SDL_SCANCODE_TAB, false, 9},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, false, 13},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, false, 13},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false, 27},
      {SDLK_c, SDL_SCANCODE_C, true, 3},
      {SDLK_z, SDL_SCANCODE_Z, true, 26},
  };
  for (const Case& c : cases) {
    // Ctrl is pressed as a key of its own before the letter and released after it, and it is also
    // given in the letter's modifier state. Ctrl+C then gives 3 and Ctrl+Z 26, the letter's place
    // in the alphabet.
    if (c.ctrl) Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    Key(true, c.sym, c.code, c.ctrl ? KMOD_LCTRL : KMOD_NONE);
    Key(false, c.sym, c.code, c.ctrl ? KMOD_LCTRL : KMOD_NONE);
    if (c.ctrl) Key(false, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
    const auto chars = Only(Drain(), {WM_CHAR, WM_SYSCHAR});
    ASSERT_EQ(chars.size(), 1u) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(chars[0].message, WM_CHAR);
    EXPECT_EQ(chars[0].wParam, c.character) << SDL_GetKeyName(c.sym);
  }
  // Keys without text or control character give none.
  Key(true, SDLK_F2, SDL_SCANCODE_F2);
  // F2 and the Left arrow are pressed but never released; only the absence of a character is
  // checked.
  Key(true, SDLK_LEFT, SDL_SCANCODE_LEFT);
  EXPECT_TRUE(Only(Drain(), {WM_CHAR}).empty());
}

// While Alt is held, every key becomes a system key and the text becomes WM_SYSCHAR; F10 is a
// system key even without Alt. Key-ups carry the previous-state bit, and so does the repeated F10
// key-down. Alt's own key-up has no Alt bit because Alt is no longer held, and the final x after
// Alt's release is an ordinary WM_KEYDOWN.
TEST_F(DisplayMessagesTest, AltCombinationsAndF10AreSystemKeys) {
  Key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
  Key(true, SDLK_x, SDL_SCANCODE_X, KMOD_LALT);
  Text("x");
  Key(false, SDLK_x, SDL_SCANCODE_X, KMOD_LALT);
  Key(false, SDLK_LALT, SDL_SCANCODE_LALT);
  Key(true, SDLK_F10, SDL_SCANCODE_F10);
  Key(true, SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, true);
  Key(false, SDLK_F10, SDL_SCANCODE_F10);
  Key(true, SDLK_x, SDL_SCANCODE_X);
  const auto msgs =
      Only(Drain(), {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, WM_CHAR});
  struct Expect {
    UINT message;
    WPARAM wParam;
    bool alt;
    bool previous;
  };
  const Expect expected[] = {
      {WM_SYSKEYDOWN, VK_MENU, true, false}, {WM_SYSKEYDOWN, 'X', true, false},
      {WM_SYSCHAR, 'x', true, false},        {WM_SYSKEYUP, 'X', true, true},
      {WM_SYSKEYUP, VK_MENU, false, true},   {WM_SYSKEYDOWN, VK_F10, false, false},
      {WM_SYSKEYDOWN, VK_F10, false, true},  {WM_SYSKEYUP, VK_F10, false, true},
      {WM_KEYDOWN, 'X', false, false},
  };
  // The sizes must match before indexing, so a missing or extra message fails here instead of
  // reading past the end.
  ASSERT_EQ(msgs.size(), std::size(expected));
  for (size_t i = 0; i < msgs.size(); ++i) {
    EXPECT_EQ(msgs[i].message, expected[i].message) << i;
    EXPECT_EQ(msgs[i].wParam, expected[i].wParam) << i;
    // KF_ALTDOWN_BIT is the context bit of lParam, tested alone for each message.
    EXPECT_EQ((msgs[i].lParam & KF_ALTDOWN_BIT) != 0, expected[i].alt) << i;
    EXPECT_EQ((msgs[i].lParam & kPreviousBit) != 0, expected[i].previous) << i;
  }
}

// For each modifier side, the key-down reports the generic key, with the extended bit only on
// right Ctrl and right Alt. GetKeyState must show the generic key and that side down and the other
// side up, and after the release both read up again.
TEST_F(DisplayMessagesTest, KeyStateTellsModifierSidesAndLocks) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode code;
    UINT generic;
    UINT side;
    UINT otherSide;
    bool extended;
  };
  const Case cases[] = {
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT, VK_LSHIFT, VK_RSHIFT, false},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT, VK_RSHIFT, VK_LSHIFT, false},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, false},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL, VK_RCONTROL, VK_LCONTROL, true},
      {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU, VK_LMENU, VK_RMENU, false},
      {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU, VK_RMENU, VK_LMENU, true},
  };
  for (const Case& c : cases) {
    Key(true, c.sym, c.code);
    auto down = Only(Drain(), {WM_KEYDOWN, WM_SYSKEYDOWN});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].wParam, WPARAM{c.generic});
    EXPECT_EQ((down[0].lParam & kExtendedBit) != 0, c.extended) << c.side;
    // GetKeyState is negative exactly when its high bit, the down flag, is set.
    EXPECT_LT(GetKeyState(static_cast<int>(c.generic)), 0) << c.side;
    EXPECT_LT(GetKeyState(static_cast<int>(c.side)), 0) << c.side;
    EXPECT_GE(GetKeyState(static_cast<int>(c.otherSide)), 0) << c.side;
    Key(false, c.sym, c.code);
    Drain();
    EXPECT_GE(GetKeyState(static_cast<int>(c.generic)), 0) << c.side;
    EXPECT_GE(GetKeyState(static_cast<int>(c.side)), 0) << c.side;
  }
  // One side released leaves the modifier down while the other is held.
  Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
  Key(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT);
  Key(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
  Drain();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  Key(false, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT);
  Drain();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);

  Key(true, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_CAPS);
  Key(false, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_CAPS);
  Drain();
  // Caps Lock pressed and released reads 1: the low toggle bit is set and the high down bit is
  // clear.
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 1) << "toggled, not down";

  // A focus loss forgets held keys (their release goes to another window).
  Key(true, SDLK_LALT, SDL_SCANCODE_LALT);
  // Alt is pressed and never released here; the focus loss alone must clear it.
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Drain();
  EXPECT_GE(GetKeyState(VK_MENU), 0);
}

// With KMOD_NUM the pad's 8 gives VK_NUMPAD0 + 8. Without it, the same key is VK_UP and the pad's
// period is VK_DELETE, both with no extended bit, which sets them apart from the dedicated Left
// and Delete keys that the table above marks extended.
TEST_F(DisplayMessagesTest, NumberPadFollowsNumLock) {
  Key(true, SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM);
  Key(true, SDLK_KP_8, SDL_SCANCODE_KP_8);
  Key(true, SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD);
  const auto msgs = Only(Drain(), {WM_KEYDOWN});
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].wParam, WPARAM{VK_NUMPAD0 + 8});
  EXPECT_EQ(msgs[1].wParam, WPARAM{VK_UP});
  EXPECT_EQ(msgs[1].lParam & kExtendedBit, 0) << "the pad's arrow is not the extended one";
  EXPECT_EQ(msgs[2].wParam, WPARAM{VK_DELETE});
}

// Positions come through as client coordinates in lParam, and a move's wParam carries the buttons
// held.
TEST_F(DisplayMessagesTest, MouseInputBecomesMessages) {
  Motion(100, 50);
  Button(true, SDL_BUTTON_LEFT, 101, 51);
  Motion(-3, 70);
  Button(false, SDL_BUTTON_LEFT, 102, 52);
  Button(true, SDL_BUTTON_RIGHT, 1, 2);
  Button(false, SDL_BUTTON_RIGHT, 1, 2);
  Button(true, SDL_BUTTON_MIDDLE, 3, 4);
  Button(false, SDL_BUTTON_MIDDLE, 3, 4);
  Button(true, SDL_BUTTON_X1, 5, 6);
  Button(false, SDL_BUTTON_X2, 5, 6);
  const auto msgs = Only(Drain(), {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                   WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP});
  const UINT kinds[] = {WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_MOUSEMOVE,   WM_LBUTTONUP,
                        WM_RBUTTONDOWN, WM_RBUTTONUP,   WM_MBUTTONDOWN, WM_MBUTTONUP};
  // The filter includes no side-button kinds, so the side-button events must add none of the
  // listed kinds.
  ASSERT_EQ(msgs.size(), std::size(kinds)) << "the side buttons give nothing";
  for (size_t i = 0; i < msgs.size(); ++i) EXPECT_EQ(msgs[i].message, kinds[i]) << i;
  EXPECT_EQ(GET_X_LPARAM(msgs[0].lParam), 100);
  EXPECT_EQ(GET_Y_LPARAM(msgs[0].lParam), 50);
  EXPECT_EQ(msgs[0].wParam, 0u);
  EXPECT_EQ(GET_X_LPARAM(msgs[1].lParam), 101);
  // An x of -3 survives because GET_X_LPARAM sign-extends the low word.
  EXPECT_EQ(GET_X_LPARAM(msgs[2].lParam), -3) << "signed words";
  // The left button is down between index 1 and index 3, so the move at index 2 carries
  // MK_LBUTTON, value 1.
  EXPECT_EQ(msgs[2].wParam, 1u) << "MK_LBUTTON while held";
  EXPECT_EQ(GET_Y_LPARAM(msgs[6].lParam), 4);
}

// A drag as the window system reports it (the button held, the pointer moved in steps): the
// cursor's point follows every move, as the moves reach the program, in every input mode.
TEST_F(DisplayMessagesTest, CursorFollowsEachMoveOfADrag) {
  // The same drag runs once through SDL motion events and once through the platform's scripted
  // input, where SDL events would not be heard.
  for (platform::InputMode mode : {platform::InputMode::kWindowSystem,
                                   platform::InputMode::kScripted}) {
    platform::SetInputMode(mode);
    const bool scripted = mode == platform::InputMode::kScripted;
    // The scripted mode hears only the script, which hands its events over at once.
    auto move = [&](int x, int y) {
      if (scripted) {
        platform::WindowSystemInput in;
        in.kind = platform::WindowSystemInput::Kind::kMove;
        in.x = x;
        in.y = y;
        ASSERT_TRUE(platform::PushWindowSystemInput(window_, in));
      } else {
        Motion(x, y);
      }
    };
    auto button = [&](bool down, int x, int y) {
      if (scripted) {
        platform::WindowSystemInput in;
        in.kind = platform::WindowSystemInput::Kind::kButton;
        in.down = down;
        in.x = x;
        in.y = y;
        ASSERT_TRUE(platform::PushWindowSystemInput(window_, in));
      } else {
        Button(down, SDL_BUTTON_LEFT, x, y);
      }
    };
    // The button goes down and the queue is drained before the loop, so each step sees only its
    // own move.
    move(40, 30);
    button(true, 40, 30);
    Drain();
    // Eight moves, with x from 50 to 120 in steps of 10 and y = 30 + x / 10; for example, x = 70
    // gives y = 37. The last point, (120, 42), is where the button is released.
    for (int x = 50; x <= 120; x += 10) {
      move(x, 30 + x / 10);
      Drain();
      POINT p{0, 0};
      ASSERT_TRUE(GetCursorPos(&p));
      // GetCursorPos gives screen coordinates, which are turned back into client coordinates to
      // compare with what was sent.
      ASSERT_TRUE(ScreenToClient(window_, &p));
      EXPECT_EQ(p.x, x) << (scripted ? "scripted" : "window system");
      EXPECT_EQ(p.y, 30 + x / 10) << (scripted ? "scripted" : "window system");
    }
    button(false, 120, 42);
    Drain();
  }
}

// One event per notch count, each drained alone. preciseY is set equal to y so that either field
// gives the same count.
TEST_F(DisplayMessagesTest, WheelNotchesAreWheelDeltasAtTheScreenPosition) {
  for (int notches : {1, -1, 2}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id_;
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = 40;
    e.wheel.mouseY = 30;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    const auto msgs = Only(Drain(), {WM_MOUSEWHEEL});
    ASSERT_EQ(msgs.size(), 1u);
    // Each notch is one WHEEL_DELTA of 120, with the sign kept in the high word, so -1 gives -120
    // and 2 gives 240.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(msgs[0].wParam), notches * WHEEL_DELTA);
    // Unlike the other mouse messages, the wheel's lParam is in screen coordinates, so it is
    // converted before comparing with the client point (40, 30).
    POINT p{GET_X_LPARAM(msgs[0].lParam), GET_Y_LPARAM(msgs[0].lParam)};
    ASSERT_TRUE(ScreenToClient(window_, &p));
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 30);
  }
}

// Leaving and entering without a tracking request must give no WM_MOUSELEAVE.
TEST_F(DisplayMessagesTest, MouseLeaveOnlyWhenTrackedAndOncePerRequest) {
  Motion(10, 10);
  WindowEvent(SDL_WINDOWEVENT_LEAVE);
  WindowEvent(SDL_WINDOWEVENT_ENTER);
  EXPECT_TRUE(Only(Drain(), {WM_MOUSELEAVE}).empty());

  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window_, HOVER_DEFAULT};
  // One request gives one leave. After the first leave the tracking is used up, so the second
  // leave after re-entering gives nothing.
  ASSERT_TRUE(TrackMouseEvent(&track));
  WindowEvent(SDL_WINDOWEVENT_LEAVE);
  WindowEvent(SDL_WINDOWEVENT_ENTER);
  WindowEvent(SDL_WINDOWEVENT_LEAVE);
  const auto leaves = Only(Drain(), {WM_MOUSELEAVE});
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0].hwnd, window_);

  // Asked for while the cursor is out already: the leave comes at once.
  ASSERT_TRUE(TrackMouseEvent(&track));
  EXPECT_EQ(Only(Drain(), {WM_MOUSELEAVE}).size(), 1u);
  // A request whose cbSize is 0 is refused.
  track.cbSize = 0;
  EXPECT_FALSE(TrackMouseEvent(&track));
}

// Only a window with WS_EX_ACCEPTFILES receives drops. The files between begin and complete are
// gathered into one HDROP, and text drops are left out.
TEST_F(DisplayMessagesTest, DroppedFilesComeAsOneHandle) {
  // Without the accepting style a drop is ignored.
  Drop(SDL_DROPBEGIN, nullptr);
  Drop(SDL_DROPFILE, "/tmp/ignored.sav");
  Drop(SDL_DROPCOMPLETE, nullptr);
  EXPECT_TRUE(Only(Drain(), {WM_DROPFILES}).empty());

  SetWindowLongA(window_, GWL_EXSTYLE, WS_EX_ACCEPTFILES);
  Drop(SDL_DROPBEGIN, nullptr);
  Drop(SDL_DROPFILE, "/home/user/one.sav");
  Drop(SDL_DROPTEXT, "not a file");
  Drop(SDL_DROPFILE, "/home/user/two words.sav");
  Drop(SDL_DROPCOMPLETE, nullptr);
  const auto drops = Only(Drain(), {WM_DROPFILES});
  ASSERT_EQ(drops.size(), 1u);
  auto drop = reinterpret_cast<HDROP>(drops[0].wParam);
  // Index 0xFFFFFFFF asks for the file count, and a null buffer asks for the length without the
  // terminator: "/home/user/two words.sav" is 24 characters and "/home/user/one.sav" is 18.
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 24u);
  char name[512];
  EXPECT_EQ(DragQueryFileA(drop, 0, name, sizeof(name)), 18u);
  EXPECT_STREQ(name, "/home/user/one.sav");
  // A six-byte buffer holds five characters and the terminator, so the copy is cut to "/home" and
  // returns 5. Index 2 is past the last file and returns 0.
  EXPECT_EQ(DragQueryFileA(drop, 1, name, 6), 5u);
  EXPECT_STREQ(name, "/home");
  EXPECT_EQ(DragQueryFileA(drop, 2, name, sizeof(name)), 0u);
  DragFinish(drop);
  // After DragFinish the handle counts no files.
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u) << "freed";

  // A drop still queued is freed with the queue.
  Drop(SDL_DROPFILE, "/tmp/left.sav");
  // This file comes with no begin or complete. TranslateWindowEvents takes it off SDL's queue, and
  // the test ends with it unread.
  platform::TranslateWindowEvents();
}

// Focus, size, minimise and close events are sent straight to the class procedure rather than
// queued, and the recorded order follows the order of the events.
TEST_F(DisplayMessagesTest, WindowEventsAreSentToTheClassProcedure) {
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  const auto queued = Drain();
  std::vector<Sent> sent;
  for (const Sent& s : SentMessages()) {
    if (s.message == WM_ACTIVATE || s.message == WM_SIZE || s.message == WM_SYSCOMMAND ||
        s.message == WM_CLOSE) {
      sent.push_back(s);
    }
  }
  // Six sends: activation, resize to 640 by 480, minimise, deactivation, the close command, and
  // the WM_CLOSE that DefWindowProcA makes of SC_CLOSE.
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent[0].message, WM_ACTIVATE);
  EXPECT_EQ(sent[0].wParam, WPARAM{WA_ACTIVE});
  EXPECT_EQ(sent[1].message, WM_SIZE);
  EXPECT_EQ(sent[1].wParam, SIZE_RESTORED);
  EXPECT_EQ(sent[1].lParam, MAKELPARAM(640, 480));
  EXPECT_EQ(sent[2].message, WM_SIZE);
  EXPECT_EQ(sent[2].wParam, SIZE_MINIMIZED);
  EXPECT_EQ(sent[3].message, WM_ACTIVATE);
  EXPECT_EQ(LOWORD(sent[3].wParam), WA_INACTIVE);
  // A nonzero high word in the deactivation's wParam marks the window as minimised at that point.
  EXPECT_NE(HIWORD(sent[3].wParam), 0) << "minimised";
  EXPECT_EQ(sent[4].message, WM_SYSCOMMAND);
  EXPECT_EQ(sent[4].wParam, SC_CLOSE);
  EXPECT_EQ(sent[5].message, WM_CLOSE) << "the default procedure closes";
  EXPECT_TRUE(Only(queued, {WM_ACTIVATE, WM_SIZE, WM_CLOSE}).empty()) << "sent, not queued";

  // SDL_QUIT is not tied to a window, so it comes out as a thread message with a null hwnd.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  const auto quits = Only(Drain(), {WM_QUIT});
  ASSERT_EQ(quits.size(), 1u);
  EXPECT_EQ(quits[0].hwnd, nullptr);
}

// With no window manager to activate it, showing the window must send WM_ACTIVATE with WA_ACTIVE
// and give it focus. It is hidden again afterwards so the test leaves no window shown.
TEST_F(DisplayMessagesTest, ShownWindowIsActivatedWithoutAWindowManager) {
  ShowWindow(window_, SW_SHOW);
  Drain();
  EXPECT_FALSE(SentOf(WM_ACTIVATE).empty());
  EXPECT_EQ(LOWORD(SentOf(WM_ACTIVATE).front()), WA_ACTIVE);
  EXPECT_TRUE(platform::WindowHasFocus(window_));
  ShowWindow(window_, SW_HIDE);
  Drain();
}

// Without a window manager nobody gives the focus back to a window in the background: a click
// on it activates it (as a click-activation, before the click itself), once.
TEST_F(DisplayMessagesTest, ClickOnInactiveWindowActivatesItBeforeTheClick) {
  // The focus loss makes the window inactive, and the record is then cleared so only the click's
  // activation is counted. The window system's focus event, arriving after the clicks, must not
  // activate it a second time, and the one activation must be WA_CLICKACTIVE.
  ShowWindow(window_, SW_SHOW);
  Drain();
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Drain();
  ASSERT_EQ(LOWORD(SentOf(WM_ACTIVATE).back()), WA_INACTIVE);
  SentMessages().clear();
  Button(true, SDL_BUTTON_LEFT, 40, 50);
  Button(false, SDL_BUTTON_LEFT, 40, 50);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // the window system's word, after the click
  const auto clicks = Only(Drain(), {WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_EQ(SentOf(WM_ACTIVATE).size(), 1u) << "activated once";
  EXPECT_EQ(LOWORD(SentOf(WM_ACTIVATE).front()), WA_CLICKACTIVE);
  ASSERT_EQ(clicks.size(), 2u) << "the click itself still comes";
  EXPECT_TRUE(platform::WindowHasFocus(window_));
  // An active window's clicks activate nothing.
  SentMessages().clear();
  // Clicks on the window, now active, must send no activation.
  Button(true, SDL_BUTTON_LEFT, 40, 50);
  Button(false, SDL_BUTTON_LEFT, 40, 50);
  Drain();
  EXPECT_TRUE(SentOf(WM_ACTIVATE).empty());
  ShowWindow(window_, SW_HIDE);
  Drain();
}

// A request the X server refuses (here a window that does not exist; in the game the window
// manager's frame of the window, gone while it is moved into full screen) is told on the
// terminal, and the program goes on: it must not end the process.
TEST_F(DisplayMessagesTest, RefusedWindowSystemRequestIsToldAndTheProgramGoesOn) {
  // Runs only under the X11 driver. The child sends a request for a nonexistent window and exits 0
  // only if the X error does not end it; its stderr, piped to the parent, must name BadWindow.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) GTEST_SKIP() << "not X11";
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(err[1], STDERR_FILENO);
    // RTLD_NOLOAD returns the library only if the process has it loaded already, so the child uses
    // the libX11 already in the process. Exit 3 means it was not loaded; exit 4 means a display or
    // function was missing.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) _exit(3);
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto map = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(x11, "XMapWindow"));
    auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(x11, "XSync"));
    void* display = open ? open(nullptr) : nullptr;
    if (!display || !map || !sync) _exit(4);
    map(display, 0x3FFFFFFFul);
    // XSync waits for the server's answer, so the error is reported before _exit.
    sync(display, 0);
    _exit(0);
  }
  // The parent closes its copy of the write end so that read reaches end of file once the child
  // has exited.
  close(err[1]);
  std::string told;
  char buffer[256];
  for (ssize_t n; (n = read(err[0], buffer, sizeof(buffer))) > 0;) told.append(buffer, n);
  close(err[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << told;
  EXPECT_NE(told.find("BadWindow"), std::string::npos) << told;
}

// Text put on the clipboard as CF_UNICODETEXT must come back as CF_OEMTEXT after closing and
// reopening, compared byte for byte with the expected narrow string.
TEST_F(DisplayMessagesTest, ClipboardRoundTripsText) {
  ASSERT_TRUE(OpenClipboard(window_));
  // A second open fails while the clipboard is open, even for the same window.
  EXPECT_FALSE(OpenClipboard(window_)) << "open already";
  ASSERT_TRUE(EmptyClipboard());
  const std::u16string text = u"h\u00e9llo \U0001D11E";
  // The size counts the terminator: text.size() + 1 UTF-16 units of two bytes each.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  ASSERT_NE(block, nullptr);
  std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(char16_t));
  GlobalUnlock(block);
  // On success, SetClipboardData returns the block it was given.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
  EXPECT_TRUE(CloseClipboard());
  // Reading needs the clipboard open, so a read after closing returns null.
  EXPECT_EQ(GetClipboardData(CF_OEMTEXT), nullptr) << "closed";

  // Reopened with no owner, the clipboard also offers the Unicode text in the narrow format.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
  auto* narrow = reinterpret_cast<const char*>(GetClipboardData(CF_OEMTEXT));
  ASSERT_NE(narrow, nullptr);
  EXPECT_STREQ(narrow, "h\xC3\xA9llo \xF0\x9D\x84\x9E");
  EXPECT_TRUE(CloseClipboard());
}

// --- No display needed ---------------------------------------------------------------------

TEST_F(MessagesTest, ShownRecordWindowGetsItsFirstActivationAtTheNextPump) {
  // With headless record windows, the one shown with SWP_NOACTIVATE gets nothing. The one shown
  // with ShowWindow is activated only at the next pump, not inside ShowWindow, and showing it
  // again while it is active sends no second activation.
  HWND quiet = Make(WS_EX_HEADLESS);
  HWND shown = Make(WS_EX_HEADLESS);
  ASSERT_NE(shown, nullptr);
  SetWindowPos(quiet, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  ShowWindow(shown, SW_SHOW);
  EXPECT_TRUE(SentOf(WM_ACTIVATE).empty()) << "not before the pump";
  Drain();
  // Exactly one send is recorded in all, so the quiet window got nothing either.
  ASSERT_EQ(SentMessages().size(), 1u);
  EXPECT_EQ(SentMessages()[0].window, shown);
  EXPECT_EQ(SentMessages()[0].message, WM_ACTIVATE);
  EXPECT_EQ(SentMessages()[0].wParam, WPARAM{WA_ACTIVE});
  Drain();
  ShowWindow(shown, SW_SHOW);
  Drain();
  EXPECT_EQ(SentOf(WM_ACTIVATE).size(), 1u) << "active already";
}

// DefWindowProcA turns two inputs into a WM_CLOSE sent to the class procedure: WM_SYSKEYDOWN for
// F4 with the Alt bit, and WM_SYSCOMMAND with SC_CLOSE, whose low bits are ignored. F4 without the
// Alt bit, X with it, F4 as WM_KEYDOWN and other commands give none.
TEST_F(MessagesTest, DefaultProcedureClosesOnAltF4AndCloseCommand) {
  HWND w = Make(WS_EX_HEADLESS);
  ASSERT_NE(w, nullptr);
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool closes;
  };
  const Case cases[] = {
      {WM_SYSKEYDOWN, kVkF4, KF_ALTDOWN_BIT | (LPARAM{0x3E} << 16) | 1, true},
      {WM_SYSKEYDOWN, kVkF4, 1, false},
      {WM_SYSKEYDOWN, 'X', KF_ALTDOWN_BIT, false},
      {WM_SYSCOMMAND, SC_CLOSE, 0, true},
      {WM_SYSCOMMAND, SC_CLOSE | 2, 0, true},  // the low bits are the system's own
      {WM_SYSCOMMAND, SC_SCREENSAVE, 0, false},
      {WM_KEYDOWN, kVkF4, KF_ALTDOWN_BIT, false},
  };
  for (const Case& c : cases) {
    SentMessages().clear();
    // Each case returns 0 and is judged by the WM_CLOSE that the recording procedure saw.
    EXPECT_EQ(DefWindowProcA(w, c.message, c.wParam, c.lParam), 0);
    EXPECT_EQ(SentOf(WM_CLOSE).size(), c.closes ? 1u : 0u) << c.message << " " << c.wParam;
  }
  SentMessages().clear();
  // Through SendMessageA, the command reaches RecordingProc first, which passes it on to the
  // default procedure that sends WM_CLOSE.
  EXPECT_EQ(SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
  EXPECT_EQ(SentOf(WM_CLOSE).size(), 1u) << "through the class procedure";
}

// Messages posted here belong to the thread that made the window. A second thread peeking finds
// nothing, while this thread finds both messages in post order.
TEST_F(MessagesTest, QueueBelongsToTheMainThread) {
  HWND w = Make(WS_EX_HEADLESS);
  ASSERT_TRUE(PostMessageA(w, WM_KEYDOWN, 'Q', 1));
  ASSERT_TRUE(PostMessageA(nullptr, WM_QUIT, 0, 0));
  // The address of windows_ is not a window handle, so the post fails.
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(&windows_), WM_CLOSE, 0, 0)) << "no window";
  BOOL other = TRUE;
  std::thread([&] {
    MSG msg;
    other = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
  }).join();
  EXPECT_FALSE(other);
  MSG msg;
  // PM_NOREMOVE looks at the first message without taking it, so the drain still returns both.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_KEYDOWN);
  const auto all = Drain(false);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].hwnd, w);
  EXPECT_EQ(all[0].wParam, WPARAM{'Q'});
  EXPECT_EQ(all[1].message, WM_QUIT);
}

// PumpWindowEvents empties the queue and returns false once it meets a WM_CLOSE. The queue is
// empty afterwards, and the next pump returns true again.
TEST_F(MessagesTest, PumpWindowEventsDropsMessagesAndReportsClose) {
  HWND w = Make(WS_EX_HEADLESS);
  PostMessageA(w, WM_MOUSEMOVE, 0, 0);
  EXPECT_TRUE(platform::PumpWindowEvents());
  PostMessageA(w, WM_CLOSE, 0, 0);
  EXPECT_FALSE(platform::PumpWindowEvents());
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(platform::PumpWindowEvents());
}

TEST_F(MessagesTest, DestroyedWindowLosesItsQueuedMessages) {
  HWND kept = Make(WS_EX_HEADLESS);
  // Made directly so the fixture does not destroy it again. Destroying it removes its queued
  // key-down, and a second DestroyWindow fails.
  HWND gone = CreateWindowExA(WS_EX_HEADLESS, kClass, "", 0, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
  PostMessageA(gone, WM_KEYDOWN, 'A', 1);
  PostMessageA(kept, WM_KEYDOWN, 'B', 1);
  EXPECT_TRUE(DestroyWindow(gone));
  EXPECT_FALSE(DestroyWindow(gone));
  const auto all = Drain(false);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].hwnd, kept);
}

// Registering a name that differs from kClass only in case fails, and so does an empty name.
// Creating a window of an unregistered class returns null.
TEST_F(MessagesTest, WindowClassesMustBeRegisteredOnce) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpszClassName = "vantormessagestest";  // names are case-blind
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  wc.lpszClassName = "";
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  EXPECT_EQ(CreateWindowExA(WS_EX_HEADLESS, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
}

// dir_ is declared before runtime_, so the temporary directory exists when its path goes into
// XDG_RUNTIME_DIR, and the variable is restored before the directory goes away.
class SingleInstanceTest : public MessagesTest {
 protected:
  SingleInstanceTest() : runtime_("XDG_RUNTIME_DIR", dir_.path().c_str()) {}
  testing_support::TempDir dir_;
  ScopedEnv runtime_;
};

// The class name is lowercased, and each character other than letters, digits, '.', '-' and '_'
// becomes '_'. So "../../etc/passwd" gives ".._.._etc_passwd" with no slash left, and an empty
// name gives "_". A relative or unset XDG_RUNTIME_DIR falls back to /tmp with the user id in the
// file name.
TEST_F(SingleInstanceTest, LockPathKeepsTheClassNameInsideTheFolder) {
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {"GameClass", "gameclass.lock"}, {"../../etc/passwd", ".._.._etc_passwd.lock"},
      {"a b\\c/d\n", "a_b_c_d_.lock"}, {"", "_.lock"},
      {"v1.2-x_y", "v1.2-x_y.lock"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SingleInstanceLockPath(c.name), dir_.path() + "/" + c.file) << c.name;
  }
  runtime_.Set("relative/dir");
  EXPECT_EQ(platform::SingleInstanceLockPath("Game"),
            "/tmp/game-" + std::to_string(getuid()) + ".lock");
  runtime_.Set(nullptr);
  EXPECT_EQ(platform::SingleInstanceLockPath("Game"),
            "/tmp/game-" + std::to_string(getuid()) + ".lock");
}

// A forked child stands for a second running copy. Its headless window of kClass takes the
// instance lock, and the parent, which has no window of the class, must find it with FindWindowA
// until the child exits.
TEST_F(SingleInstanceTest, AnotherCopyHoldingTheLockIsFound) {
  EXPECT_EQ(FindWindowA(kClass, nullptr), nullptr);
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other copy: its window holds the lock until the parent lets it go.
    close(ready[0]);
    close(release[1]);
    HWND w = CreateWindowExA(WS_EX_HEADLESS, kClass, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    // The child reports whether its window was made, then reads the release pipe until end of
    // file, which comes when the parent closes its write end.
    const char state = w ? 'y' : 'n';
    if (write(ready[1], &state, 1) != 1) _exit(2);
    char c;
    while (read(release[0], &c, 1) > 0) {
    }
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  close(ready[0]);
  EXPECT_EQ(state, 'y');

  HWND other = FindWindowA(kClass, nullptr);
  EXPECT_NE(other, nullptr);
  // The lookup ignores case and matches only kClass.
  EXPECT_EQ(FindWindowA("VANTORMESSAGESTEST", nullptr), other);
  EXPECT_EQ(FindWindowA("AnotherClass", nullptr), nullptr);
  EXPECT_FALSE(IsIconic(other));
  // Bringing the other copy's window to the foreground must succeed; the restore is only called.
  EXPECT_TRUE(SetForegroundWindow(other));
  ShowWindow(other, SW_RESTORE);

  // Our own window of the class is the one found while it lives, the lock held or not.
  HWND own = Make(WS_EX_HEADLESS);
  // windows_ is cleared after DestroyWindow so the fixture does not destroy the handle again.
  EXPECT_EQ(FindWindowA(kClass, nullptr), own);
  DestroyWindow(own);
  windows_.clear();

  // Closing the write end ends the child's read loop. Once the child exits, its lock is free and
  // no window of the class is found.
  close(release[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(FindWindowA(kClass, nullptr), nullptr);

  // Our window takes the lock the other copy left.
  own = Make(WS_EX_HEADLESS);
  // A window made now must hold the lock the child released.
  EXPECT_TRUE(static_cast<platform::WindowRecord*>(own)->holdsInstanceLock);
}

// The three locale variables are saved and cleared, then set for each case. LC_ALL wins over
// LC_MESSAGES, which wins over LANG, and empty values are skipped as if unset. Unset, C, POSIX and
// an unknown code all give the same value as the first case.
TEST(LanguageTest, InterfaceLanguageComesFromTheLocaleVariables) {
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  ScopedEnv lang("LANG", nullptr);
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    WORD primary;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, 0x09},       {nullptr, nullptr, "C", 0x09},
      {nullptr, nullptr, "POSIX", 0x09},       {nullptr, nullptr, "de_DE.UTF-8", 0x07},
      {nullptr, nullptr, "fr_CA", 0x0C},       {nullptr, nullptr, "zh_TW.Big5", 0x04},
      {nullptr, nullptr, "ja_JP.eucJP", 0x11}, {nullptr, nullptr, "sv_SE@euro", 0x1D},
      {nullptr, nullptr, "it", 0x10},          {nullptr, nullptr, "nb_NO.UTF-8", 0x14},
      {nullptr, nullptr, "xx_YY", 0x09},       {nullptr, "pt_BR", "de_DE", 0x16},
      {"ko_KR.UTF-8", "pt_BR", "de_DE", 0x12}, {"", "", "nl_NL", 0x13},  // empty values are skipped
  };
  for (const Case& c : cases) {
    all.Set(c.lcAll);
    messages.Set(c.lcMessages);
    lang.Set(c.lang);
    // The expected value puts 1 in the field above the ten-bit primary id; for example,
    // "de_DE.UTF-8" gives 0x400 | 0x07 = 0x407.
    EXPECT_EQ(GetUserDefaultUILanguage(), (1 << 10) | c.primary)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace

// Waits for a child process for at most `limit`; one still running then is killed. True when
// it ended by itself.
static bool EndsWithin(pid_t child, std::chrono::milliseconds limit) {
  // Polls with WNOHANG every 20 ms until the deadline. A child still running then is killed and
  // reaped with a blocking wait so no zombie is left.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child, nullptr, WNOHANG) == child) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return false;
}

// A display that answers only after the program has asked (a server still starting) gives the
// program its window all the same, not SDL's windowless stand-in. The display's name is first
// held by a socket of the test's own (the abstract name Xlib tries first), which takes the
// program's first call and hangs up on it; only then does the server start: the order does not
// hang on how busy the machine is, and a program that takes the stand-in at once never sees the
// server. The start-up runs in a child process with a time limit.
TEST(VideoStartTest, ADisplayThatAnswersLateStillGivesAWindow) {
  // Needs Xvfb and a running X session. Video is ended first so the child can start its own, and
  // video still initialised after that means something else holds it.
  if (!std::getenv("DISPLAY") || access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  platform::EndVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "video held elsewhere";
  // Display numbers start at 300 plus the process id modulo 400, so pid 1234 starts at 334 and
  // parallel runs tend to differ. A number whose lock file exists is skipped, and a failed bind
  // tries the next number, up to 2000.
  int number = 300 + getpid() % 400;
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  for (;; ++number) {
    if (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) continue;
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    // sun_path[0] stays zero from the value-initialised struct, which makes the name abstract. The
    // length counts that leading zero and the path without a terminator.
    std::memcpy(name.sun_path + 1, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (bind(listener, reinterpret_cast<sockaddr*>(&name), length) == 0) break;
    ASSERT_LT(number, 2000) << "no display number free";
  }
  ASSERT_EQ(listen(listener, 4), 0);
  const std::string display = ":" + std::to_string(number);
  int told[2];
  int said[2];
  ASSERT_EQ(pipe(told), 0);
  ASSERT_EQ(pipe(said), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  // The child is the program: its stderr goes to the said pipe, and the driver name it got, or "no
  // video", goes to the told pipe.
  if (program == 0) {
    close(listener);
    close(told[0]);
    close(said[0]);
    dup2(said[1], STDERR_FILENO);
    close(said[1]);
    setenv("DISPLAY", display.c_str(), 1);
    const bool acquired = platform::AcquireVideo();
    const std::string driver = acquired ? SDL_GetCurrentVideoDriver() : "no video";
    if (write(told[1], driver.data(), driver.size()) < 0) _exit(2);
    close(told[1]);
    if (acquired) platform::ReleaseVideo();
    SDL_Quit();
    _exit(0);
  }
  close(told[1]);
  close(said[1]);
  // The program's first call, hung up on; the name is then left for the server.
  pollfd call{listener, POLLIN, 0};
  // Waits up to 30 s for the program's first connection, which is accepted and closed at once, so
  // the program sees a hang-up and must try again.
  const bool retrying = poll(&call, 1, 30000) == 1;
  if (retrying) close(accept(listener, nullptr, nullptr));
  // Closing the listener frees the abstract name so that Xvfb can take it.
  close(listener);
  std::string stderrText;
  pid_t server = -1;
  if (retrying) {
    server = fork();
    if (server == 0) {
      // Xvfb starts only after the hang-up, on the same display number and without TCP; exit code
      // 127 marks a failed exec.
      execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-nolisten", "tcp", "-screen", "0",
            "640x480x24", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  // The program asks again for two seconds; ten are plenty on a loaded machine.
  const bool ended = EndsWithin(program, std::chrono::seconds(10));
  std::string driver;
  char buffer[64];
  // The program has ended (or was killed): the rest of what it said, to its end.
  for (ssize_t n; (n = read(said[0], buffer, sizeof(buffer))) > 0;) stderrText.append(buffer, n);
  close(said[0]);
  for (ssize_t n; (n = read(told[0], buffer, sizeof(buffer))) > 0;) driver.append(buffer, n);
  close(told[0]);
  // The server is stopped whether or not the program got through, with 5 s allowed before it is
  // killed.
  if (server > 0) {
    kill(server, SIGTERM);
    EndsWithin(server, std::chrono::seconds(5));
  }
  EXPECT_TRUE(retrying) << "the program did not call the display; it said: "
                        << stderrText;
  EXPECT_EQ(driver, "x11") << "the program's video driver, as it started on a late display";
  EXPECT_TRUE(ended) << "the program's start-up on a late display did not end within 10 s";
}

// With no display to show on, the video refuses and no window is made (a game run unseen helps
// nobody), saying why; a run that names SDL's windowless driver still gets it, and a window
// asked for without a display (headless) is still a record. In a child: SDL's video is started
// and its verdict kept.
TEST(VideoStartTest, NoDisplayRefusesTheVideoUnlessAWindowlessDriverIsAsked) {
  // Each case runs in a child whose exit code names the first check that failed, and alarm(30)
  // ends a child that hangs. A second AcquireVideo must give the same answer as StartVideo.
  platform::EndVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "video held elsewhere";
  struct Case {
    const char* display;  // null: unset
    const char* driver;   // null: unset
    const char* why;      // the verdict; null: the video starts
  };
  for (const Case& c : {Case{nullptr, nullptr, "DISPLAY is not set"},
                        Case{nullptr, "offscreen", nullptr}}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(30);
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
      if (c.driver) setenv("SDL_VIDEODRIVER", c.driver, 1);
      const bool started = platform::StartVideo();
      if (started != (c.why == nullptr)) _exit(10);
      // NoDisplay gives the reason told when the video was refused; it is compared with an empty
      // string when the video started.
      if (platform::NoDisplay() != (c.why ? c.why : "")) _exit(11);
      // Asked again, the verdict stands without a second wait.
      if (!c.why != platform::AcquireVideo()) _exit(12);
      if (!c.why) platform::ReleaseVideo();
      const HWND window = platform::CreateAppWindow("no display", 64, 48);
      if ((window != nullptr) != (c.why == nullptr)) _exit(13);
      if (window) platform::DestroyAppWindow(window);
      // The fourth argument asks for a headless record, which must be made even when the video was
      // refused.
      const HWND record = platform::CreateAppWindow("headless", 64, 48, true);
      if (!record) _exit(14);
      platform::DestroyAppWindow(record);
      platform::EndVideo();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (c.driver ? c.driver : "no driver named")
        << ": 10 the video's answer, 11 the reason told, 12 a second start, 13 the window, "
        << "14 a headless record; status " << status;
  }
}

// A hang-up (the terminal closed, the remote session dropped) is a request to quit, as SIGTERM
// is while the video runs: the pump reports the close, and the program saves and ends. One
// started with the hang-up ignored (nohup) keeps ignoring it; after the saves are written it
// ends the program at once, as SIGTERM does. In a child each: signals are the process's.
TEST(VideoStartTest, HangUpAsksToQuitAsTerminateDoes) {
  // Each case runs in a child because the SIGHUP disposition belongs to the whole process; with
  // the offscreen driver the video starts without a display.
  platform::EndVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "video held elsewhere";
  enum class Then { kQuit, kIgnored, kEnds };
  struct Case {
    const char* what;
    bool ignoredAtStart;  // as under nohup
    bool savesWritten;    // the program's end is under way
    Then then;
  };
  for (const Case& c : {Case{"a hang-up", false, false, Then::kQuit},
                        Case{"under nohup", true, false, Then::kIgnored},
                        Case{"after the saves", false, true, Then::kEnds}}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(30);
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      // Ignoring SIGHUP before the video starts gives the process the state that nohup gives it.
      if (c.ignoredAtStart) signal(SIGHUP, SIG_IGN);
      if (!platform::StartVideo()) _exit(10);
      platform::PumpWindowEvents();
      if (c.savesWritten) platform::SavesWritten();
      kill(getpid(), SIGHUP);
      // The signal is taken before kill returns; a slow machine gets time all the same. Ignored,
      // nothing comes at all.
      const int tries = c.then == Then::kQuit ? 1000 : 30;
      bool quit = false;
      for (int i = 0; i < tries && !quit; ++i) {
        quit = !platform::PumpWindowEvents();
        if (!quit) usleep(10 * 1000);
      }
      if (quit != (c.then == Then::kQuit)) _exit(11);
      platform::EndVideo();
      // The video gone, the hang-up is as it was before it.
      struct sigaction now {};
      sigaction(SIGHUP, nullptr, &now);
      // After EndVideo, the disposition must be back to ignored in the nohup case and to the
      // default otherwise.
      if (now.sa_handler != (c.ignoredAtStart ? SIG_IGN : SIG_DFL)) _exit(12);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // After the saves, the hang-up must kill the child, so its status shows a signal, not an exit.
    if (c.then == Then::kEnds) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP)
          << c.what << ": the program did not end by the hang-up; status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << c.what << ": 10 the video's start, 11 the quit request "
          << (c.then == Then::kQuit ? "missing" : "made") << ", 12 the hang-up's handling left "
          << "behind; status " << status;
    }
  }
}
