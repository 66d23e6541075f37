// Mouse cursors in the shape the engine handles them: the arrow, cursors loaded from ".ani"
// (animated) and ".cur" files, the current cursor and the show counter. An animated cursor
// steps through its frames at the file's rates while it stays the current cursor; setting
// it again (once a frame) moves it on.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/messages.h"

inline const char* MAKEINTRESOURCEA(uintptr_t id) {
  return reinterpret_cast<const char*>(id);
}
inline const char* const IDC_ARROW = MAKEINTRESOURCEA(32512);
inline const char* const IDC_UPARROW = MAKEINTRESOURCEA(32516);
inline const char* const IDC_SIZEWE = MAKEINTRESOURCEA(32644);
inline const char* const IDC_SIZENS = MAKEINTRESOURCEA(32645);
inline const char* const IDC_HAND = MAKEINTRESOURCEA(32649);
inline const char* const IDC_HELP = MAKEINTRESOURCEA(32651);

// The system cursor of that id (arrow, up arrow, west-east and north-south sizing, hand,
// help); the instance must be none. One handle per id for the whole run.
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
// None when the file cannot be read or is not a cursor.
HCURSOR LoadCursorFromFileA(const char* fileName);
// Makes the cursor current and returns the one current before; none hides the pointer.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// FALSE for none, a system cursor or a cursor destroyed already.
BOOL DestroyCursor(HCURSOR cursor);
// Adds one to the display counter (show) or takes one off, and returns the new counter;
// the pointer shows while the counter is 0 or more. It starts at 0.
int ShowCursor(BOOL show);

namespace platform {

// One picture of a cursor: 32-bit ARGB, rows top-down, with its hot spot.
struct CursorImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t hotX = 0;
  int32_t hotY = 0;
  std::vector<uint32_t> argb;
};

// What a cursor file holds: the pictures, and the steps of the animation (a picture index
// and a display time in jiffies of 1/60 s each); a still cursor has one step.
struct CursorFile {
  std::vector<CursorImage> images;
  std::vector<uint32_t> sequence;
  std::vector<uint32_t> jiffies;
};

// Reads a ".ani" (RIFF "ACON") or ".cur"/".ico" file held in memory. False, leaving out
// unspecified, when the bytes are not a cursor or do not fit what they claim.
bool ParseCursorFile(const uint8_t* data, size_t size, CursorFile* out);

}  // namespace platform

namespace platform {

// The picture index the current cursor shows now (its sequence step due at this moment);
// -1 while none is current. A still cursor and the arrow show picture 0.
int CurrentCursorFrame();
// The system cursor id (32512 ...) a handle from LoadCursorA stands for; 0 for any other.
uintptr_t SystemCursorIdOf(HCURSOR cursor);
// What a cursor handle from LoadCursorFromFileA holds; none for any other handle.
const CursorFile* CursorFileOf(HCURSOR cursor);
// The display counter of ShowCursor.
int CursorShowCount();
// Whether the pointer shows: a cursor is current and the display counter is 0 or more.
bool IsCursorShown();

// Where animations read the time; none restores std::chrono::steady_clock. Returns the
// previous source.
using CursorClock = std::chrono::steady_clock::time_point (*)();
CursorClock SetCursorClock(CursorClock clock);

// Back to the start state: the arrow current, the display counter 0, the steady clock.
// Cursors loaded from files stay alive (their owners destroy them).
void ResetCursorState();

}  // namespace platform
