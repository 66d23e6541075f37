// Modal message boxes in the shape the engine calls them: text, caption and style flags in,
// the pressed button's id out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Button sets (low four bits of the flags).
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
// Icons.
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
// Default button (the one answered without a display).
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr uint32_t MB_DEFBUTTON3 = 0x200;
constexpr uint32_t MB_TASKMODAL = 0x2000;

// Button ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a modal box and returns the id of the pressed button. The owner window is not used.
// Without a display nothing is shown: the text goes to stderr and the default button is
// returned at once.
int MessageBoxA(void* owner, const char* text, const char* caption, uint32_t flags);

namespace platform {

// Replaces every box with a function (tests); an empty handler restores the real boxes.
// Returns the previous handler.
using MessageBoxHandler =
    std::function<int(const std::string& text, const std::string& caption, uint32_t flags)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The button a box with these flags answers when nobody can press one.
int DefaultMessageBoxButton(uint32_t flags);

// The longest line, in characters, of the text a box shows: the box sizes itself to its
// longest line, and this many characters of its font fit a screen 800 pixels wide.
constexpr size_t kMessageBoxLineChars = 64;

// The text with each line broken to at most maxChars characters (UTF-8 characters, not
// bytes): at the last space that fits, else after the last "/" or "\" that fits (a path),
// else anywhere. Line breaks of the text stay.
std::string WrapMessageBoxText(const std::string& text, size_t maxChars);

}  // namespace platform
