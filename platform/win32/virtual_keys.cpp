// SDL keys to the virtual-key codes and set-1 scan codes of the original platform. Keys are
// placed by their position on a US keyboard (the SDL scan code), except letters, which
// follow the layout as the original's virtual keys do.
#include <SDL.h>

#include <array>

#include "platform/win32/window_record.h"

namespace platform {
namespace {

// Virtual keys the public header does not name.
constexpr UINT kVkBrowserBack = 0xA6, kVkBrowserForward = 0xA7, kVkBrowserRefresh = 0xA8;
// These are the platform's values for browser, launch and clear keys; rows below give them to SDL
// keys the public header leaves unnamed.
constexpr UINT kVkBrowserStop = 0xA9, kVkBrowserSearch = 0xAA, kVkBrowserFavorites = 0xAB;
constexpr UINT kVkBrowserHome = 0xAC, kVkLaunchMail = 0xB4, kVkLaunchMediaSelect = 0xB5;
constexpr UINT kVkLaunchApp1 = 0xB6, kVkLaunchApp2 = 0xB7, kVkOemClear = 0xFE;

// One table row gives an SDL key position, the virtual key it reports, its set-1 scan code, and
// whether that code is extended (E0-prefixed). The extended flag tells apart positions that share
// a code: Left arrow and keypad 4 both use 0x4B, with only the arrow extended; Pause and Num Lock
// both use 0x45, with only Num Lock extended; Return and keypad Enter both give VK_RETURN and
// 0x1C, with keypad Enter extended.
struct SdlKeyRow {
  SDL_Scancode sdl;
  // Several positions share one virtual key: Backslash and the non-US hash both give VK_OEM_5,
  // Application and Menu give VK_APPS, and Mute and AudioMute give VK_VOLUME_MUTE.
  UINT vk;
  // 0 where the key has no set-1 code (Select, Execute, Clear Again); such rows carry only a
  // virtual key, and PushWindowSystemInput is declared to refuse a key without a scan code.
  UINT scan;
  bool extended;
};

// clang-format off
constexpr SdlKeyRow kSdlKeyRows[] = {
    {SDL_SCANCODE_A, 'A', 0x1E, false}, {SDL_SCANCODE_B, 'B', 0x30, false},
    {SDL_SCANCODE_C, 'C', 0x2E, false}, {SDL_SCANCODE_D, 'D', 0x20, false},
    {SDL_SCANCODE_E, 'E', 0x12, false}, {SDL_SCANCODE_F, 'F', 0x21, false},
    {SDL_SCANCODE_G, 'G', 0x22, false}, {SDL_SCANCODE_H, 'H', 0x23, false},
    {SDL_SCANCODE_I, 'I', 0x17, false}, {SDL_SCANCODE_J, 'J', 0x24, false},
    {SDL_SCANCODE_K, 'K', 0x25, false}, {SDL_SCANCODE_L, 'L', 0x26, false},
    {SDL_SCANCODE_M, 'M', 0x32, false}, {SDL_SCANCODE_N, 'N', 0x31, false},
    {SDL_SCANCODE_O, 'O', 0x18, false}, {SDL_SCANCODE_P, 'P', 0x19, false},
    {SDL_SCANCODE_Q, 'Q', 0x10, false}, {SDL_SCANCODE_R, 'R', 0x13, false},
    {SDL_SCANCODE_S, 'S', 0x1F, false}, {SDL_SCANCODE_T, 'T', 0x14, false},
    {SDL_SCANCODE_U, 'U', 0x16, false}, {SDL_SCANCODE_V, 'V', 0x2F, false},
    {SDL_SCANCODE_W, 'W', 0x11, false}, {SDL_SCANCODE_X, 'X', 0x2D, false},
    {SDL_SCANCODE_Y, 'Y', 0x15, false}, {SDL_SCANCODE_Z, 'Z', 0x2C, false},
    {SDL_SCANCODE_1, '1', 0x02, false}, {SDL_SCANCODE_2, '2', 0x03, false},
    {SDL_SCANCODE_3, '3', 0x04, false}, {SDL_SCANCODE_4, '4', 0x05, false},
    {SDL_SCANCODE_5, '5', 0x06, false}, {SDL_SCANCODE_6, '6', 0x07, false},
    {SDL_SCANCODE_7, '7', 0x08, false}, {SDL_SCANCODE_8, '8', 0x09, false},
    {SDL_SCANCODE_9, '9', 0x0A, false}, {SDL_SCANCODE_0, '0', 0x0B, false},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1 + 0, 0x3B, false}, {SDL_SCANCODE_F2, VK_F1 + 1, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0x3D, false}, {SDL_SCANCODE_F4, VK_F1 + 3, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0x3F, false}, {SDL_SCANCODE_F6, VK_F1 + 5, 0x40, false},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0x41, false}, {SDL_SCANCODE_F8, VK_F1 + 7, 0x42, false},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0x43, false}, {SDL_SCANCODE_F10, VK_F1 + 9, 0x44, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0x57, false}, {SDL_SCANCODE_F12, VK_F1 + 11, 0x58, false},
    {SDL_SCANCODE_F13, VK_F1 + 12, 0x64, false}, {SDL_SCANCODE_F14, VK_F1 + 13, 0x65, false},
    {SDL_SCANCODE_F15, VK_F1 + 14, 0x66, false}, {SDL_SCANCODE_F16, VK_F1 + 15, 0x67, false},
    {SDL_SCANCODE_F17, VK_F1 + 16, 0x68, false}, {SDL_SCANCODE_F18, VK_F1 + 17, 0x69, false},
    {SDL_SCANCODE_F19, VK_F1 + 18, 0x6A, false}, {SDL_SCANCODE_F20, VK_F1 + 19, 0x6B, false},
    {SDL_SCANCODE_F21, VK_F1 + 20, 0x6C, false}, {SDL_SCANCODE_F22, VK_F1 + 21, 0x6D, false},
    {SDL_SCANCODE_F23, VK_F1 + 22, 0x6E, false}, {SDL_SCANCODE_F24, VK_F1 + 23, 0x76, false},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0x51, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0x4D, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 0x49, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR, 0x7E, false},
    {SDL_SCANCODE_KP_EQUALS, VK_OEM_PLUS, 0x59, false},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
    {SDL_SCANCODE_MENU, VK_APPS, 0x5D, true},
    {SDL_SCANCODE_HELP, VK_HELP, 0x63, false},
    {SDL_SCANCODE_SELECT, VK_SELECT, 0, false},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE, 0, false},
    {SDL_SCANCODE_CANCEL, VK_CANCEL, 0x46, true},
    {SDL_SCANCODE_CLEAR, VK_CLEAR, 0x4C, false},
    {SDL_SCANCODE_CLEARAGAIN, kVkOemClear, 0, false},
    {SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102, 0x73, false},
    {SDL_SCANCODE_INTERNATIONAL3, VK_OEM_5, 0x7D, false},
    {SDL_SCANCODE_LCTRL, VK_LCONTROL, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_LALT, VK_LMENU, 0x38, false},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
    {SDL_SCANCODE_RCTRL, VK_RCONTROL, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, VK_RSHIFT, 0x36, false},
    {SDL_SCANCODE_RALT, VK_RMENU, 0x38, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
    {SDL_SCANCODE_MUTE, VK_VOLUME_MUTE, 0x20, true},
    {SDL_SCANCODE_VOLUMEDOWN, VK_VOLUME_DOWN, 0x2E, true},
    {SDL_SCANCODE_VOLUMEUP, VK_VOLUME_UP, 0x30, true},
    {SDL_SCANCODE_AUDIONEXT, VK_MEDIA_NEXT_TRACK, 0x19, true},
    {SDL_SCANCODE_AUDIOPREV, VK_MEDIA_PREV_TRACK, 0x10, true},
    {SDL_SCANCODE_AUDIOSTOP, VK_MEDIA_STOP, 0x24, true},
    {SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE, 0x22, true},
    {SDL_SCANCODE_AUDIOMUTE, VK_VOLUME_MUTE, 0x20, true},
    {SDL_SCANCODE_MEDIASELECT, kVkLaunchMediaSelect, 0x6D, true},
    {SDL_SCANCODE_MAIL, kVkLaunchMail, 0x6C, true},
    {SDL_SCANCODE_CALCULATOR, kVkLaunchApp2, 0x21, true},
    {SDL_SCANCODE_COMPUTER, kVkLaunchApp1, 0x6B, true},
    {SDL_SCANCODE_AC_SEARCH, kVkBrowserSearch, 0x65, true},
    {SDL_SCANCODE_AC_HOME, kVkBrowserHome, 0x32, true},
    {SDL_SCANCODE_AC_BACK, kVkBrowserBack, 0x6A, true},
    {SDL_SCANCODE_AC_FORWARD, kVkBrowserForward, 0x69, true},
    {SDL_SCANCODE_AC_STOP, kVkBrowserStop, 0x68, true},
    {SDL_SCANCODE_AC_REFRESH, kVkBrowserRefresh, 0x67, true},
    {SDL_SCANCODE_AC_BOOKMARKS, kVkBrowserFavorites, 0x66, true},
    {SDL_SCANCODE_SLEEP, VK_SLEEP, 0x5F, true},
    {SDL_SCANCODE_AUDIOREWIND, VK_MEDIA_PREV_TRACK, 0x10, true},
    {SDL_SCANCODE_AUDIOFASTFORWARD, VK_MEDIA_NEXT_TRACK, 0x19, true},
};
// clang-format on

const std::array<KeyInfo, SDL_NUM_SCANCODES>& KeyRowsByScancode() {
  // The lambda runs once, on the first call, as a function-local static initialiser. It turns the
  // list into a direct index from SDL scan code to row, so each lookup is a single array read
  // rather than a search.
  static const std::array<KeyInfo, SDL_NUM_SCANCODES> rows = [] {
    // Value-initialised, so a scan code with no row gives vk 0, which VirtualKeyFromSdl passes on
    // as a key without a virtual key.
    std::array<KeyInfo, SDL_NUM_SCANCODES> byCode{};
    for (const SdlKeyRow& row : kSdlKeyRows) {
      // The row's SDL scan code is the index; a later row for the same scan code would replace an
      // earlier one.
      byCode[row.sdl] = KeyInfo{row.vk, row.scan, row.extended};
    }
    return byCode;
  }();
  return rows;
}

}  // namespace

// Settles a scan code from the arguments, reads that position's row, then lets letters take their
// virtual key from the layout's key code. A scan code of zero or less means unknown and is derived
// from the key code when possible.
KeyInfo KeyInfoFromSdl(int32_t sdlKey, int32_t sdlScancode) {
  // A key code made from a scan code names its position.
  if (sdlScancode <= 0 && (sdlKey & SDLK_SCANCODE_MASK)) sdlScancode = sdlKey & ~SDLK_SCANCODE_MASK;
  // Only ASCII-valued key codes are turned into a position through the current layout.
  // SDL_GetScancodeFromKey gives SDL_SCANCODE_UNKNOWN (0) when no key produces the code, and then
  // no row is read. Example: SDLK_LEFT carries SDLK_SCANCODE_MASK, so the step above already took
  // SDL_SCANCODE_LEFT from it and this step is skipped; 'q' with no scan code gets the position of
  // whichever key types q.
  if (sdlScancode <= 0 && sdlKey > 0 && sdlKey < 0x80) {
    sdlScancode = SDL_GetScancodeFromKey(sdlKey);
  }
  // Keeps its default value when the scan code stays unknown or falls outside the table.
  KeyInfo info;
  // The range check keeps negative, zero and too-large scan codes from indexing the array.
  if (sdlScancode > 0 && sdlScancode < SDL_NUM_SCANCODES) info = KeyRowsByScancode()[sdlScancode];
  // Letters follow the layout (A on an AZERTY keyboard's Q position is 'A').
  if (sdlKey >= 'a' && sdlKey <= 'z') info.vk = static_cast<UINT>(sdlKey - 'a' + 'A');
  // The scan code and extended flag stay those of the position, while vk follows the letter. On an
  // AZERTY keyboard, the key at the US Q position sends 'a' with SDL_SCANCODE_Q: the row gives 'Q'
  // and 0x10, and the result is vk 'A' with scan 0x10. Key codes outside 'a'..'z', such as digits,
  // keep the row's virtual key.
  return info;
}

// Only the virtual-key part of KeyInfoFromSdl, with the sided modifier codes folded into the
// generic ones.
UINT VirtualKeyFromSdl(int32_t sdlKey, int32_t sdlScancode) {
  const UINT vk = KeyInfoFromSdl(sdlKey, sdlScancode).vk;
  // Messages carry the generic modifier; the sides are for GetKeyState.
  switch (vk) {
    // Example: Right Shift's row gives VK_RSHIFT (0xA1), returned as VK_SHIFT (0x10);
    // KeyInfoFromSdl still reports the side.
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    // Every other code passes through unchanged, including 0 for a key with no row.
    default:
      return vk;
  }
}

}  // namespace platform
