// The connection to the X display. Xlib's default answer to a lost connection (the server
// killed, the session ended) is to print a line and end the process from inside its own
// call, skipping the program's save; its exit handlers then tear the video down over the
// dead connection and hang. Here the loss is recorded (from Xlib, or seen on the display's
// socket before Xlib meets it), the message pump turns it into a quit request (WM_QUIT), and
// the program saves and ends through its ordinary quit. Xlib cannot be trusted after a loss
// (with two threads in it a later call may wait for ever or spin): the callers here ask
// DisplayConnectionLost before each call into X and skip it. The GL driver's own question for
// the window's size (XGetGeometry, exported by the programs) is answered here, with a 1 x 1
// window once the display is lost or the question failed with it.
#pragma once

#include <string>

namespace platform {

// Takes Xlib's lost-connection handling over for the display of the SDL window (an
// SDL_Window*); nothing for another video driver. Called for every window made.
void WatchDisplayConnection(void* sdlWindow);
// Installs the process-wide handler that records a lost connection (Xlib's I/O error
// handler) and finds the display's socket; the video start calls it once SDL's own are in
// place.
void RecordDisplayLoss();

// While one lives, a crash with the display's socket closed ends the program as the loss of
// the display (code 255, as a window that could not be made): Mesa's GLX uses a dead server's
// missing answers unchecked while a window or its context is made. Any other crash goes on as
// it would have.
class LostDisplayCrashGuard {
 public:
  LostDisplayCrashGuard();
  ~LostDisplayCrashGuard();
  LostDisplayCrashGuard(const LostDisplayCrashGuard&) = delete;
  LostDisplayCrashGuard& operator=(const LostDisplayCrashGuard&) = delete;
};

// Called before the display's connection closes: its socket is no longer looked at.
void ForgetDisplayConnection();
// Called before SDL's video starts: a display that goes while SDL reaches it ends the
// program with code 255 (-1: no window could be made) and one line on stderr (Xlib's own would print its report and exit from
// inside SDL, its exit handlers then waiting on the dead display).
void WatchVideoStart();

// True once a watched display connection was lost (told by Xlib, or seen closed on its
// socket); the first call after the loss also tells stderr. Nothing may call into X once
// it is true. From the loss on, a program that has not ended within seconds is ended.
bool DisplayConnectionLost();
// True once the loss is known (told by Xlib, or seen by DisplayConnectionLost): a flag read,
// without looking at the socket, for a caller that asks often.
bool DisplayConnectionLossKnown();
// The program's saves are written: from now on (and now, when it is gone already) the loss
// of the display ends the process at once, with code 0. What is left to do would only talk
// to the dead display (a window destroyed waits there for an answer that never comes).
void EndAtOnceOnDisplayLoss();
// The program's own ending is done: after a loss the process ends here, with that code.
void EndIfDisplayLost(int code);
// The process that ends at a lost display after its saves ends with code 0. A run for which
// the loss is a fault (a scenario that did not ask for it) names another code and the line
// (or none) that says why; the process, ending before that run's own verdict, gives them
// instead. Code 0 and no line put the default back.
void SetDisplayLossExit(int code, const char* why);
// Forgets a recorded loss, and a display found missing (tests).
void ResetDisplayConnectionLoss();

// The video start found no display to show a window on ("DISPLAY is not set", "display :5
// cannot be reached") where the run asked for no windowless driver: from then on the video
// refuses and no window is made, and the program ends saying why. Empty while none was found
// missing.
void RecordNoDisplay(const std::string& why);
std::string NoDisplay();

}  // namespace platform
