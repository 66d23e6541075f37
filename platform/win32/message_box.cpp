#include "platform/win32/message_box.h"

#include <SDL.h>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/shell.h"

namespace platform {
namespace {

MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

struct ButtonSet {
  int count;
  int ids[3];
  const char* labels[3];
};

ButtonSet ButtonsFor(uint32_t flags) {
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      return {2, {IDOK, IDCANCEL}, {"OK", "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {3, {IDABORT, IDRETRY, IDIGNORE}, {"Abort", "Retry", "Ignore"}};
    case MB_YESNOCANCEL:
      return {3, {IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}};
    case MB_YESNO:
      return {2, {IDYES, IDNO}, {"Yes", "No"}};
    case MB_RETRYCANCEL:
      return {2, {IDRETRY, IDCANCEL}, {"Retry", "Cancel"}};
    default:
      return {1, {IDOK}, {"OK"}};
  }
}

int DefaultIndex(uint32_t flags, int count) {
  int index = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  return index < count ? index : 0;
}

// Bytes of the UTF-8 character that starts with this byte (1 for a stray byte).
size_t CharBytes(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// While a box waits for its button, SDL turns a terminating signal into a quit event that no
// one reads until the box is closed: the program would wait for the box for ever. Such a
// signal ends the program at once instead (the box goes with it). Every save is complete on
// the disk, or not in place yet, before a box opens, so nothing unsound is left behind.
void EndOnSignal(int sig) {
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// SDL shows a box from a child process it forks. That child knows nothing of the program's
// end: it would stay on the screen after a signal ended the program, holding the program's
// copies of descriptors (its single-instance lock among them) until someone closed it.
std::atomic<pid_t> boxParent{0};

void BoxChildEndsWithProgram() {
  const pid_t parent = boxParent.load();
  if (parent == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);  // the program ended before the line above
}

class SignalsEndProgram {
 public:
  SignalsEndProgram() {
    static const bool hooked = pthread_atfork(nullptr, nullptr, BoxChildEndsWithProgram) == 0;
    (void)hooked;
    boxParent = getpid();
    struct sigaction end {};
    end.sa_handler = EndOnSignal;
    sigemptyset(&end.sa_mask);
    for (size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &end, &saved_[i]);
  }
  ~SignalsEndProgram() {
    boxParent = 0;
    for (size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
  }
  SignalsEndProgram(const SignalsEndProgram&) = delete;
  SignalsEndProgram& operator=(const SignalsEndProgram&) = delete;

 private:
  static constexpr size_t kCount = 3;
  static constexpr int kSignals[kCount] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction saved_[kCount] {};
};

int ShowWithSdl(const std::string& text, const std::string& caption, uint32_t flags) {
  ButtonSet set = ButtonsFor(flags);
  int fallback = set.ids[DefaultIndex(flags, set.count)];
  if (!HasDesktopSession()) {
    std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
    return fallback;
  }
  SDL_MessageBoxButtonData buttons[3];
  int defaultIndex = DefaultIndex(flags, set.count);
  for (int i = 0; i < set.count; ++i) {
    buttons[i].flags = 0;
    if (i == defaultIndex) buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (set.ids[i] == IDCANCEL || (set.count == 1)) {
      buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
    buttons[i].buttonid = set.ids[i];
    buttons[i].text = set.labels[i];
  }
  Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      kind = SDL_MESSAGEBOX_ERROR;
      break;
    case MB_ICONWARNING:
      kind = SDL_MESSAGEBOX_WARNING;
      break;
    default:
      break;
  }
  SDL_MessageBoxData box{};
  box.flags = kind;
  box.window = nullptr;
  box.title = caption.c_str();
  // The dialog grows with its longest line and is never cut to the screen.
  const std::string wrapped = WrapMessageBoxText(text, kMessageBoxLineChars);
  box.message = wrapped.c_str();
  box.numbuttons = set.count;
  box.buttons = buttons;
  int pressed = -1;
  int shown = 0;
  {
    SignalsEndProgram ending;
    shown = SDL_ShowMessageBox(&box, &pressed);
  }
  if (shown != 0 || pressed < 0) {
    // Closed without a button, or no dialog could be shown: the text goes to the terminal,
    // with what stopped the box.
    if (shown != 0) std::fprintf(stderr, "[message box] not shown: %s\n", SDL_GetError());
    std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
    return set.count == 1 ? IDOK : fallback;
  }
  return pressed;
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

std::string WrapMessageBoxText(const std::string& text, size_t maxChars) {
  if (maxChars == 0) return text;
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    // One line of the text: out to its line break or the end.
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    while (pos < end) {
      // Walk up to maxChars characters, noting where the line may be broken.
      size_t at = pos;
      size_t chars = 0;
      size_t space = std::string::npos;  // the last space that fits
      size_t slash = std::string::npos;  // just after the last separator that fits
      while (at < end && chars < maxChars) {
        const char c = text[at];
        if (c == ' ') space = at;
        at += CharBytes(static_cast<unsigned char>(c));
        if (at > end) at = end;
        if (c == '/' || c == '\\') slash = at;
        ++chars;
      }
      if (at >= end) {
        out.append(text, pos, end - pos);
        pos = end;
        break;
      }
      if (text[at] == ' ') space = at;  // the line ends just before a space
      if (space != std::string::npos && space > pos) {
        out.append(text, pos, space - pos);
        pos = space + 1;
      } else if (slash != std::string::npos && slash > pos) {
        out.append(text, pos, slash - pos);
        pos = slash;
      } else {
        out.append(text, pos, at - pos);
        pos = at;
      }
      out += '\n';
      while (pos < end && text[pos] == ' ') ++pos;
      if (pos >= end) out.pop_back();  // nothing but spaces followed
    }
    if (end < text.size()) out += '\n';
    pos = end + 1;
  }
  return out;
}

int DefaultMessageBoxButton(uint32_t flags) {
  ButtonSet set = ButtonsFor(flags);
  return set.ids[DefaultIndex(flags, set.count)];
}

}  // namespace platform

int MessageBoxA(void*, const char* text, const char* caption, uint32_t flags) {
  std::string t = text ? text : "";
  std::string c = caption ? caption : "Error";
  const platform::MessageBoxHandler& handler = platform::Handler();
  if (handler) return handler(t, c, flags);
  return platform::ShowWithSdl(t, c, flags);
}
