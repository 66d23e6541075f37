/*
 * Reads a play scenario, one step or directive per line, into a PlayScript, and writes steps back
 * in the same syntax. ParsePlayScript drives parsing: it strips comments and blanks, takes an
 * optional "frame N" prefix, and fills script-wide fields from directives. Every other line goes
 * to ParseStepWords, which hands the sound verbs to ParseSoundStep. Parsing stops at the first bad
 * line and reports "line N: usage". FormatStep, FormatSoundStep, VirtualKeyName and QuoteText
 * mirror the parsers, and UncheckedShots lists captured shots and recordings that no check names.
 */
#include "play/play_script.h"

#include "play/play_shot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <utility>

namespace play {
namespace {

// One entry of the key table, which is searched both ways: by name in ParseVirtualKey and by code
// in VirtualKeyName.
struct KeyName {
  const char* name;
  uint32_t vk;
};

// The virtual keys scenarios name; letters and digits are VK_A..VK_Z and VK_0..VK_9.
constexpr KeyName kPlayKeyNames[] = {
    {"VK_LBUTTON", 0x01},   {"VK_RBUTTON", 0x02},    {"VK_MBUTTON", 0x04},  {"VK_BACK", 0x08},
    {"VK_TAB", 0x09},       {"VK_CLEAR", 0x0C},      {"VK_RETURN", 0x0D},   {"VK_SHIFT", 0x10},
    {"VK_CONTROL", 0x11},   {"VK_MENU", 0x12},       {"VK_PAUSE", 0x13},    {"VK_CAPITAL", 0x14},
    {"VK_ESCAPE", 0x1B},    {"VK_SPACE", 0x20},      {"VK_PRIOR", 0x21},    {"VK_NEXT", 0x22},
    {"VK_END", 0x23},       {"VK_HOME", 0x24},       {"VK_LEFT", 0x25},     {"VK_UP", 0x26},
    {"VK_RIGHT", 0x27},     {"VK_DOWN", 0x28},       {"VK_SNAPSHOT", 0x2C}, {"VK_INSERT", 0x2D},
    {"VK_DELETE", 0x2E},    {"VK_LWIN", 0x5B},       {"VK_RWIN", 0x5C},     {"VK_APPS", 0x5D},
    {"VK_MULTIPLY", 0x6A},  {"VK_ADD", 0x6B},        {"VK_SUBTRACT", 0x6D}, {"VK_DECIMAL", 0x6E},
    {"VK_DIVIDE", 0x6F},    {"VK_NUMLOCK", 0x90},    {"VK_SCROLL", 0x91},   {"VK_LSHIFT", 0xA0},
    {"VK_RSHIFT", 0xA1},    {"VK_LCONTROL", 0xA2},   {"VK_RCONTROL", 0xA3}, {"VK_LMENU", 0xA4},
    {"VK_RMENU", 0xA5},     {"VK_OEM_1", 0xBA},      {"VK_OEM_PLUS", 0xBB}, {"VK_OEM_COMMA", 0xBC},
    {"VK_OEM_MINUS", 0xBD}, {"VK_OEM_PERIOD", 0xBE}, {"VK_OEM_2", 0xBF},    {"VK_OEM_3", 0xC0},
    {"VK_OEM_4", 0xDB},     {"VK_OEM_5", 0xDC},      {"VK_OEM_6", 0xDD},    {"VK_OEM_7", 0xDE},
};

// The index is the button number that ParseButton stores and FormatStep uses to look the word up
// again, so the order fixes the codes: left 0, right 1, middle 2.
constexpr const char* kPlayButtons[] = {"left", "right", "middle"};

// Accepts only a whole base-ten word. An empty word is refused before strtol, and any character
// strtol leaves unread, as in "12x" or "1.5", fails the end test. The value is written only on
// success.
bool ParseLong(const std::string& word, long* value) {
  if (word.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0') return false;
  *value = v;
  return true;
}

// Same as ParseLong, but only -32768 to 32767 passes, so "40000" fails and leaves *value
// untouched.
bool ParseInt(const std::string& word, int* value) {
  long v = 0;
  if (!ParseLong(word, &v) || v < -32768 || v > 32767) return false;
  *value = static_cast<int>(v);
  return true;
}

// Strips spaces, tabs and carriage returns from both ends; a line of only those gives an empty
// string.
std::string TrimText(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Reads a quoted text at the start of rest; false when it is not one.
bool UnquoteText(const std::string& rest, std::string* text) {
  // The whole trimmed rest must be the quoted text, so anything after the closing quote makes it
  // fail.
  const std::string s = TrimText(rest);
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  std::string out;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    // A bare quote inside the text ends it early, so two quoted texts in one string are refused.
    if (c == '"') return false;
    if (c == '\\') {
      // A backslash needs a character before the closing quote, so "a\" is refused rather than
      // reading the closing quote as escaped.
      if (i + 2 >= s.size()) return false;
      const char e = s[++i];
      c = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
      if (e != 'n' && e != 'r' && e != 't' && e != '"' && e != '\\') return false;
    }
    out += c;
  }
  *text = out;
  return true;
}

// Matches the word exactly against kPlayButtons and stores its index; case matters, so "Left"
// fails.
bool ParseButton(const std::string& word, int* button) {
  for (int i = 0; i < 3; ++i) {
    if (word == kPlayButtons[i]) {
      *button = i;
      return true;
    }
  }
  return false;
}

// Compiles the pattern with std::regex's default ECMAScript grammar, which throws regex_error when
// the pattern is malformed. A bad pattern is therefore reported at parse time, with its line
// number.
bool ValidPattern(const std::string& pattern) {
  try {
    std::regex re(pattern);
  } catch (const std::regex_error&) {
    return false;
  }
  return true;
}

// listen NAME FRAMES [HZ | SAMPLE]; check_level NAME MIN MAX; check_louder NAME OTHER DB;
// check_plays NAME MIN MAX.
std::string ParseSoundStep(const std::string& verb, const std::vector<std::string>& args,
                           PlayStep* step) {
  using Kind = PlayStep::Kind;
  static const std::regex kName("[a-z0-9_\\-]+");
  // A number must fill the whole word and be finite, so "3dB", "", "inf" and "nan" all fail.
  auto number = [](const std::string& word, double* out) {
    char* end = nullptr;
    *out = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(*out);
  };
  static const std::regex kSample("[A-Za-z][A-Za-z0-9_\\-]*");
  if (verb == "listen") {
    step->kind = Kind::kListen;
    // SAMPLE must begin with a letter, so a number never matches it and falls to the HZ branch,
    // which needs 0 < HZ < 22050. "listen door 30 creak" sets sample, "listen door 30 440" sets hz
    // to 440, and "listen door 30 0" is refused.
    if (args.size() == 3 && std::regex_match(args[2], kSample)) {
      step->sample = args[2];
    } else if (args.size() == 3 &&
               (!number(args[2], &step->hz) || step->hz <= 0 || step->hz >= 22050)) {
      return "listen NAME FRAMES [HZ | SAMPLE]";
    }
    // The word count is tested here, after the third word, so a four-word listen skips both
    // branches above and fails here. FRAMES must be at least 1.
    if ((args.size() != 2 && args.size() != 3) || !std::regex_match(args[0], kName) ||
        !ParseLong(args[1], &step->count) || step->count < 1) {
      return "listen NAME FRAMES [HZ | SAMPLE]";
    }
    step->text = args[0];
  } else if (verb == "check_plays") {
    step->kind = Kind::kCheckPlays;
    // MIN goes into count and MAX into maxPlays, with 0 <= MIN <= MAX; "check_plays door 1 1" asks
    // for exactly one play.
    if (args.size() != 3 || !std::regex_match(args[0], kName) ||
        !ParseLong(args[1], &step->count) || !ParseLong(args[2], &step->maxPlays) ||
        step->count < 0 || step->count > step->maxPlays) {
      return "check_plays NAME MIN MAX";
    }
    step->text = args[0];
  } else if (verb == "check_level") {
    step->kind = Kind::kCheckLevel;
    // MIN goes into tolerance and MAX into maxLevel. They may be negative decibels but must not be
    // reversed: "check_level door -30 -6" passes, while "-6 -30" fails.
    if (args.size() != 3 || !std::regex_match(args[0], kName) ||
        !number(args[1], &step->tolerance) || !number(args[2], &step->maxLevel) ||
        step->tolerance > step->maxLevel) {
      return "check_level NAME MIN_DB MAX_DB";
    }
    step->text = args[0];
  } else {
    // ParseStepWords calls this only for the four sound verbs, so this branch is check_louder. DB
    // goes into tolerance and OTHER into other.
    step->kind = Kind::kCheckLouder;
    if (args.size() != 3 || !std::regex_match(args[0], kName) ||
        !std::regex_match(args[1], kName) || !number(args[2], &step->tolerance)) {
      return "check_louder NAME OTHER DB";
    }
    step->text = args[0];
    step->other = args[1];
  }
  return "";
}

// The step of one line (without its frame prefix); an empty result is fine, else an error.
std::string ParseStepWords(const std::string& verb, std::istringstream& words,
                           const std::string& rest, PlayStep* step) {
  using Kind = PlayStep::Kind;
  // args holds the words split at whitespace, for counts and simple words. Quoted texts and
  // patterns are cut from rest instead, which keeps their inner spaces.
  std::vector<std::string> args;
  for (std::string w; words >> w;) args.push_back(w);
  auto need = [&args](size_t n) { return args.size() == n; };
  if (verb == "move") {
    step->kind = Kind::kMove;
    step->hasPoint = true;
    if (!need(2) || !ParseInt(args[0], &step->x) || !ParseInt(args[1], &step->y)) {
      return "move X Y";
    }
  } else if (verb == "down" || verb == "up" || verb == "tap") {
    step->kind = verb == "down" ? Kind::kDown : (verb == "up" ? Kind::kUp : Kind::kTap);
    // The button comes alone or with a point, so two or four words fail, as does a button word not
    // in kPlayButtons.
    if ((!need(1) && !need(3)) || !ParseButton(args[0], &step->button)) {
      return verb + " left|right|middle [X Y]";
    }
    if (args.size() == 3) {
      step->hasPoint = true;
      if (!ParseInt(args[1], &step->x) || !ParseInt(args[2], &step->y)) return verb + ": X Y";
    }
  } else if (verb == "key_down" || verb == "key_up" || verb == "syskey_down" ||
             verb == "syskey_up") {
    // The "sys" test is a prefix test, and "down" is a substring test; both kind choices follow
    // from these two flags.
    const bool sys = verb.rfind("sys", 0) == 0;
    const bool down = verb.find("down") != std::string::npos;
    step->kind =
        sys ? (down ? Kind::kSysKeyDown : Kind::kSysKeyUp) : (down ? Kind::kKeyDown : Kind::kKeyUp);
    if (args.empty() || !ParseVirtualKey(args[0], &step->vk)) return verb + " KEY";
    // What follows the key word is taken from rest, so a typed text keeps its spaces: key_down
    // VK_A "a b" gives vk 0x41 and text "a b".
    const std::string after = TrimText(rest.substr(rest.find(args[0]) + args[0].size()));
    // Only syskey_* accepts the word alt, and only key_down accepts a quoted text. Any other
    // trailing word, and anything after key_up, is an error.
    if (sys && after == "alt") {
      step->alt = true;
    } else if (!after.empty()) {
      if (step->kind != Kind::kKeyDown || !UnquoteText(after, &step->text)) {
        return verb + ": KEY [\"typed text\"] (key_down), KEY [alt] (syskey_*)";
      }
    }
  } else if (verb == "type") {
    step->kind = Kind::kType;
    // The text must be quoted and not empty, so type "" is refused.
    if (!UnquoteText(rest, &step->text) || step->text.empty()) return "type \"text\"";
  } else if (verb == "wheel") {
    step->kind = Kind::kWheel;
    // DELTA is an int in the ParseInt range and may not be zero.
    if (!need(1) || !ParseInt(args[0], &step->wheel) || step->wheel == 0) return "wheel DELTA";
  } else if (verb == "close") {
    step->kind = Kind::kClose;
    if (!args.empty()) return "close takes nothing";
  } else if (verb == "focus_out" || verb == "focus_in") {
    step->kind = verb == "focus_out" ? Kind::kFocusOut : Kind::kFocusIn;
    if (!args.empty()) return verb + " takes nothing";
  } else if (verb == "terminate") {
    step->kind = Kind::kTerminate;
    // No word or exactly one of TERM, HUP or INT; with no word, TERM is stored.
    if (args.size() > 1 || (args.size() == 1 && args[0] != "TERM" && args[0] != "HUP" &&
                            args[0] != "INT")) {
      return "terminate [TERM|HUP|INT]";
    }
    step->text = args.empty() ? "TERM" : args[0];
  } else if (verb == "display_goes") {
    step->kind = Kind::kDisplayGoes;
    if (!args.empty()) return "display_goes takes nothing";
  } else if (verb == "shot") {
    step->kind = Kind::kShot;
    // Shot names use lowercase letters, digits, '_' and '-'. Checks later refer to the shot by
    // this name.
    static const std::regex kShotName("[a-z0-9_\\-]+");
    if (!need(1) || !std::regex_match(args[0], kShotName)) return "shot NAME ([a-z0-9_-])";
    step->text = args[0];
  } else if (verb == "wait") {
    step->kind = Kind::kWait;
    if (!need(1) || !ParseLong(args[0], &step->count) || step->count < 1) return "wait FRAMES";
  } else if (verb == "slow_frames") {
    step->kind = Kind::kSlowFrames;
    // Both numbers are at least 1, and LENGTH is at most 640; read in 1/64 s as the message says,
    // that is 10 seconds.
    if (args.size() != 2 || !ParseLong(args[0], &step->count) || step->count < 1 ||
        !ParseLong(args[1], &step->length) || step->length < 1 || step->length > 640) {
      return "slow_frames N LENGTH (LENGTH 1-640, in 1/64 s)";
    }
  } else if (verb == "wait_widget" || verb == "wait_state") {
    step->kind = verb == "wait_widget" ? Kind::kWaitWidget : Kind::kWaitState;
    if (!need(2) || !ParseLong(args[0], &step->count) || step->count < 1) {
      return verb + " LIMIT NAME";
    }
    step->text = args[1];
  } else if (verb == "wait_log") {
    step->kind = Kind::kWaitLog;
    if (args.size() < 2 || !ParseLong(args[0], &step->count) || step->count < 1) {
      return "wait_log LIMIT PATTERN";
    }
    // The pattern is everything after LIMIT, so it may hold spaces: "wait_log 100 loaded .* rooms"
    // gives "loaded .* rooms".
    step->text = TrimText(rest.substr(rest.find(args[0]) + args[0].size()));
    if (!ValidPattern(step->text)) return "wait_log: not a regular expression";
  } else if (verb == "wait_text") {
    step->kind = Kind::kWaitText;
    if (args.size() < 3 || !ParseLong(args[0], &step->count) || step->count < 1) {
      return "wait_text LIMIT NAME \"text\"";
    }
    step->text = args[1];
    // NAME is searched for only after LIMIT, so a NAME that also occurs inside LIMIT is found at
    // its own place. For wait_text 10 1 "x", rest is ' 10 1 "x"', LIMIT ends at 3, NAME is found
    // at 4, and the quoted text follows it.
    const size_t at = rest.find(args[1], rest.find(args[0]) + args[0].size());
    if (!UnquoteText(rest.substr(at + args[1].size()), &step->expectedText)) {
      return "wait_text LIMIT NAME \"text\"";
    }
  } else if (verb == "wait_match" || verb == "wait_match_hidden") {
    step->kind = verb == "wait_match" ? Kind::kWaitMatch : Kind::kWaitMatchHidden;
    if (args.size() < 2 || !ParseLong(args[0], &step->count) || step->count < 1) {
      return verb + " LIMIT WIDGET [PATTERN]";
    }
    step->name = args[1];
    // Without a pattern the widget's text must be empty.
    std::string tail = TrimText(rest.substr(rest.find(args[0]) + args[0].size()));
    // The same cut as above, once past LIMIT and once past NAME: wait_match 20 score [0-9]+ gives
    // [0-9]+, and wait_match 20 score gives ^$.
    tail = TrimText(tail.substr(tail.find(args[1]) + args[1].size()));
    step->text = tail.empty() ? "^$" : tail;
    if (!ValidPattern(step->text)) return verb + ": not a regular expression";
  } else if (verb == "wait_item") {
    step->kind = Kind::kWaitItem;
    if (args.size() != 3 || !ParseLong(args[0], &step->count) || step->count < 1 ||
        (args[2] != "shown" && args[2] != "hidden" && args[2] != "hintable" &&
         args[2] != "unhintable")) {
      return "wait_item LIMIT ITEM shown|hidden|hintable|unhintable";
    }
    step->name = args[1];
    // The four words map onto the two flags: shown gives (hint false, shown true), hidden gives
    // (false, false), hintable gives (true, true) and unhintable gives (true, false).
    step->hint = args[2] == "hintable" || args[2] == "unhintable";
    step->shown = args[2] == "shown" || args[2] == "hintable";
  } else if (verb == "wait_cursor") {
    step->kind = Kind::kWaitCursor;
    if (args.size() != 2 || !ParseLong(args[0], &step->count) || step->count < 1) {
      return "wait_cursor LIMIT NAME";
    }
    step->name = args[1];
  } else if (verb == "wait_effect") {
    step->kind = Kind::kWaitEffect;
    if (args.size() != 3 || !ParseLong(args[0], &step->count) || step->count < 1 ||
        (args[2] != "running" && args[2] != "gone")) {
      return "wait_effect LIMIT KIND running|gone";
    }
    step->name = args[1];
    // shown stands for "running" here; gone leaves it false.
    step->shown = args[2] == "running";
  } else if (verb == "wait_room") {
    step->kind = Kind::kWaitRoom;
    if (args.size() != 2 || !ParseLong(args[0], &step->count) || step->count < 1) {
      return "wait_room LIMIT ROOM";
    }
    step->name = args[1];
  } else if (verb == "wait_hidden") {
    step->kind = Kind::kWaitHidden;
    if (!need(2) || !ParseLong(args[0], &step->count) || step->count < 1) {
      return "wait_hidden LIMIT NAME";
    }
    step->text = args[1];
  } else if (verb == "check_colour" || verb == "check_crop" || verb == "check_crop_blocks" ||
             verb == "check_differs" || verb == "check_same") {
    // check_colour SHOT L T R B RRGGBB TOL; check_crop SHOT L T R B CROP TOL;
    // check_differs SHOT OTHER L T R B MIN; check_same SHOT OTHER L T R B MAX
    const bool pair = verb == "check_differs" || verb == "check_same";
    // check_crop_blocks shares kCheckCrop and differs only by block, which FormatStep reads to
    // pick the verb back.
    step->kind = verb == "check_colour" ? Kind::kCheckColour
                 : verb == "check_crop" || verb == "check_crop_blocks" ? Kind::kCheckCrop
                 : verb == "check_differs" ? Kind::kCheckDiffers
                                           : Kind::kCheckSame;
    const std::string usage =
        pair ? verb + " SHOT OTHER LEFT TOP RIGHT BOTTOM " + (verb == "check_same" ? "MAX" : "MIN")
        : verb == "check_colour" ? "check_colour SHOT LEFT TOP RIGHT BOTTOM RRGGBB TOLERANCE"
                                 : verb + " SHOT LEFT TOP RIGHT BOTTOM CROP TOLERANCE";
    if (verb == "check_crop_blocks") step->block = kCropBlock;
    static const std::regex kName("[a-z0-9_\\-]+");
    static const std::regex kColour("[0-9a-fA-F]{6}");
    if (!need(7) || !std::regex_match(args[0], kName)) return usage;
    step->text = args[0];
    // Every one of these verbs takes exactly seven words. For the pairs, OTHER is word 1, the
    // rectangle words 2 to 5 and MIN or MAX word 6. For the rest, the rectangle is words 1 to 4,
    // RRGGBB or CROP word 5 and TOLERANCE word 6.
    const size_t first = pair ? 2 : 1;
    for (size_t i = 0; i < 4; ++i) {
      if (!ParseInt(args[first + i], &step->rect[i])) return usage;
    }
    // rect is left, top, right, bottom. Right and bottom may reach 1024 and 768 and must exceed
    // left and top, so 0 0 1024 768 is the whole area and a zero-width rectangle fails.
    if (step->rect[0] < 0 || step->rect[1] < 0 || step->rect[2] > 1024 || step->rect[3] > 768 ||
        step->rect[0] >= step->rect[2] || step->rect[1] >= step->rect[3]) {
      return verb + ": the rectangle lies in the 1024 x 768 game area, left < right, top < bottom";
    }
    const std::string& named = pair ? args[1] : args[5];
    if (step->kind == Kind::kCheckColour) {
      if (!std::regex_match(named, kColour)) return usage;
      // Six hex digits read as one number, RRGGBB: FF8000 gives 0xFF8000.
      step->colour = static_cast<uint32_t>(std::strtoul(named.c_str(), nullptr, 16));
    } else if (!std::regex_match(named, kName)) {
      return usage;
    } else {
      step->other = named;
    }
    char* end = nullptr;
    step->tolerance = std::strtod(args[6].c_str(), &end);
    // The !(x >= 0) form also refuses NaN, because every comparison with NaN is false.
    if (*end != '\0' || !(step->tolerance >= 0) || step->tolerance > 255) return usage;
  } else if (verb == "check_centred") {
    // check_centred SHOT L T R B RRGGBB TOL MAX: the ink of that colour (within TOL) stands
    // in the rectangle with left and right margins at most MAX pixels apart.
    step->kind = Kind::kCheckCentred;
    const std::string usage = "check_centred SHOT LEFT TOP RIGHT BOTTOM RRGGBB TOLERANCE MAX";
    static const std::regex kName("[a-z0-9_\\-]+");
    static const std::regex kColour("[0-9a-fA-F]{6}");
    if (!need(8) || !std::regex_match(args[0], kName) || !std::regex_match(args[5], kColour)) {
      return usage;
    }
    step->text = args[0];
    for (size_t i = 0; i < 4; ++i) {
      if (!ParseInt(args[1 + i], &step->rect[i])) return usage;
    }
    if (step->rect[0] < 0 || step->rect[1] < 0 || step->rect[2] > 1024 || step->rect[3] > 768 ||
        step->rect[0] >= step->rect[2] || step->rect[1] >= step->rect[3]) {
      return "check_centred: the rectangle lies in the 1024 x 768 game area, left < right, top "
             "< bottom";
    }
    step->colour = static_cast<uint32_t>(std::strtoul(args[5].c_str(), nullptr, 16));
    char* end = nullptr;
    step->tolerance = std::strtod(args[6].c_str(), &end);
    if (*end != '\0' || !(step->tolerance >= 0) || step->tolerance > 255) return usage;
    // MAX is the largest allowed difference between the left and right margins, in pixels;
    // negative values are refused.
    if (!ParseInt(args[7], &step->maxSkew) || step->maxSkew < 0) return usage;
  } else if (verb == "check_contrast") {
    // check_contrast SHOT L T R B MIN: the text in the rectangle against its background;
    // check_contrast SHOT L T R B L2 T2 R2 B2 MIN: the mean colours of two rectangles.
    step->kind = Kind::kCheckContrast;
    const std::string usage = "check_contrast SHOT LEFT TOP RIGHT BOTTOM [LEFT2 TOP2 RIGHT2 "
                              "BOTTOM2] MIN (a contrast ratio, 1 to 21)";
    static const std::regex kName("[a-z0-9_\\-]+");
    // Six words give one rectangle, ten give two; the shot name comes first either way.
    if ((!need(6) && !need(10)) || !std::regex_match(args[0], kName)) return usage;
    step->text = args[0];
    step->hasRect2 = args.size() == 10;
    // Runs once, or twice when hasRect2 is set. Pass r reads words 1+4r to 4+4r into rect or
    // rect2, and each rectangle gets the same bounds test.
    for (int r = 0; r < (step->hasRect2 ? 2 : 1); ++r) {
      int* rect = r == 0 ? step->rect : step->rect2;
      for (size_t i = 0; i < 4; ++i) {
        if (!ParseInt(args[1 + 4 * r + i], &rect[i])) return usage;
      }
      if (rect[0] < 0 || rect[1] < 0 || rect[2] > 1024 || rect[3] > 768 || rect[0] >= rect[2] ||
          rect[1] >= rect[3]) {
        return "check_contrast: the rectangles lie in the 1024 x 768 game area, left < right, "
               "top < bottom";
      }
    }
    char* end = nullptr;
    // MIN is always the last word, whichever form is used, and must lie in the contrast ratio
    // range 1 to 21.
    step->tolerance = std::strtod(args.back().c_str(), &end);
    if (*end != '\0' || !(step->tolerance >= 1) || step->tolerance > 21) return usage;
  } else if (verb == "check_saved_shot") {
    // check_saved_shot FILE SHOT SCALE TOL
    step->kind = Kind::kCheckSavedShot;
    const std::string usage = "check_saved_shot FILE SHOT SCALE TOLERANCE";
    static const std::regex kFile("[a-z0-9_\\-]+\\.bmp");
    static const std::regex kShotName("[a-z0-9_\\-]+");
    if (!need(4) || !std::regex_match(args[0], kFile) || !std::regex_match(args[1], kShotName)) {
      return usage;
    }
    step->name = args[0];
    step->text = args[1];
    // SCALE is kept in count and may only be 1 or 2; the file must end in .bmp and name is the
    // file, text the shot.
    if (!ParseLong(args[2], &step->count) || (step->count != 1 && step->count != 2)) return usage;
    char* end = nullptr;
    step->tolerance = std::strtod(args[3].c_str(), &end);
    if (*end != '\0' || !(step->tolerance >= 0) || step->tolerance > 255) return usage;
  } else if (verb == "check_hooks") {
    step->kind = Kind::kCheckHooks;
    // rest is tested rather than args; any word after check_hooks is an error.
    if (!TrimText(rest).empty()) return "check_hooks takes nothing";
  } else if (verb == "start_tutorial") {
    step->kind = Kind::kStartTutorial;
    if (args.size() != 1) return "start_tutorial STEP";
    step->text = args[0];
  } else if (verb == "listen" || verb == "check_level" || verb == "check_louder" ||
             verb == "check_plays") {
    return ParseSoundStep(verb, args, step);
  } else {
    // Every verb not matched above, including header directives misspelled, ends here.
    return "unknown step \"" + verb + "\"";
  }
  return "";
}

// A comment starts with a '#' at the line's start or after a blank, outside quoted text.
std::string StripComment(const std::string& line) {
  // Quotes toggle quoted, and a backslash inside quotes skips the next character so \" does not
  // end the text. In type "a # b" # note, only the second '#' starts a comment. In wait_log 5 a#b,
  // the '#' follows no blank and stays.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '\\') {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

}  // namespace

// Tries the named table first, then VK_ plus one letter or digit, VK_F1 to VK_F24, VK_NUMPAD0 to
// VK_NUMPAD9, and finally a raw hex code. *vk is written only on success.
bool ParseVirtualKey(const std::string& word, uint32_t* vk) {
  for (const KeyName& k : kPlayKeyNames) {
    if (word == k.name) {
      *vk = k.vk;
      return true;
    }
  }
  if (word.size() == 4 && word.rfind("VK_", 0) == 0) {
    const char c = word[3];
    // The code is the character itself, so VK_A gives 0x41 and VK_7 gives 0x37.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      *vk = static_cast<uint32_t>(c);
      return true;
    }
  }
  // The number after VK_F counts from 1: VK_F1 gives 0x70 and VK_F5 gives 0x74. "VK_F" alone
  // leaves an empty suffix, which ParseLong refuses.
  if (word.size() >= 4 && word.size() <= 5 && word.rfind("VK_F", 0) == 0) {
    long n = 0;
    if (ParseLong(word.substr(4), &n) && n >= 1 && n <= 24) {
      *vk = 0x70 + static_cast<uint32_t>(n - 1);
      return true;
    }
  }
  if (word.rfind("VK_NUMPAD", 0) == 0 && word.size() == 10 && word[9] >= '0' && word[9] <= '9') {
    *vk = 0x60 + static_cast<uint32_t>(word[9] - '0');
    return true;
  }
  // "0x" with one or two hex digits, since the length is at most 4, and a value from 1 to 0xFE;
  // "0xE2" gives 0xE2.
  if (word.size() > 2 && word.size() <= 4 && word.rfind("0x", 0) == 0) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(word.c_str() + 2, &end, 16);
    if (*end == '\0' && v > 0 && v < 0xFF) {
      *vk = static_cast<uint32_t>(v);
      return true;
    }
  }
  return false;
}

// The reverse of ParseVirtualKey, tried in the same order. A code in the table gets its table
// name, then letters and digits, F keys and numpad keys. Anything else becomes two hex digits of
// its low byte.
std::string VirtualKeyName(uint32_t vk) {
  for (const KeyName& k : kPlayKeyNames) {
    if (k.vk == vk) return k.name;
  }
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    return std::string("VK_") + static_cast<char>(vk);
  }
  if (vk >= 0x70 && vk <= 0x87) return "VK_F" + std::to_string(vk - 0x70 + 1);
  if (vk >= 0x60 && vk <= 0x69) return "VK_NUMPAD" + std::to_string(vk - 0x60);
  char hex[8];
  // For example, 0xE2 becomes "0xE2", which ParseVirtualKey reads back to the same code.
  std::snprintf(hex, sizeof(hex), "0x%02X", vk & 0xFF);
  return hex;
}

// Escapes exactly the five characters UnquoteText decodes, so UnquoteText(QuoteText(t)) gives t
// back. Every other byte is copied as it is.
std::string QuoteText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

bool ParsePlayScript(std::istream& in, PlayScript* script, std::string* error) {
  std::string line;
  // Every physical line is counted, blank and comment lines included, so error messages and
  // step.line point at the line in the file.
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string body = TrimText(StripComment(line));
    if (body.empty()) continue;
    std::istringstream words(body);
    std::string verb;
    words >> verb;
    PlayStep step;
    step.line = number;
    // A "frame N" prefix sets step.frame to at least 1 and replaces verb with the word after N.
    if (verb == "frame") {
      std::string n;
      words >> n;
      if (!ParseLong(n, &step.frame) || step.frame < 1) {
        *error = "line " + std::to_string(number) + ": frame N STEP (N from 1)";
        return false;
      }
      if (!(words >> verb)) {
        *error = "line " + std::to_string(number) + ": frame N needs a step";
        return false;
      }
    }
    std::string rest;
    // rest is the remainder after the verb, leading blank included; each user trims it or cuts it
    // as needed.
    std::getline(words, rest);
    if (verb == "expect_log_error") {
      const std::string pattern = TrimText(rest);
      // These directives take no frame prefix: a prefixed line has frame >= 1 and fails the frame
      // >= 0 test. Each pattern is compiled once here to catch malformed ones.
      if (pattern.empty() || !ValidPattern(pattern) || step.frame >= 0) {
        *error = "line " + std::to_string(number) + ": expect_log_error PATTERN";
        return false;
      }
      script->expectedErrors.push_back(pattern);
      continue;
    }
    if (verb == "reject_log") {
      const std::string pattern = TrimText(rest);
      if (pattern.empty() || !ValidPattern(pattern) || step.frame >= 0) {
        *error = "line " + std::to_string(number) + ": reject_log PATTERN";
        return false;
      }
      script->rejectedLogs.push_back(pattern);
      continue;
    }
    if (verb == "allow_text") {
      const std::string pattern = TrimText(rest);
      if (pattern.empty() || !ValidPattern(pattern) || step.frame >= 0) {
        *error = "line " + std::to_string(number) + ": allow_text PATTERN";
        return false;
      }
      script->allowedTexts.push_back(pattern);
      continue;
    }
    if (verb == "expect_exit") {
      long code = 0;
      if (!ParseLong(TrimText(rest), &code) || step.frame >= 0) {
        *error = "line " + std::to_string(number) + ": expect_exit N";
        return false;
      }
      // Each repeat of expect_exit, and of max_frames below, overwrites the earlier value; the
      // pattern directives instead append.
      script->expectedExit = static_cast<int>(code);
      continue;
    }
    if (verb == "max_frames") {
      long frames = 0;
      if (!ParseLong(TrimText(rest), &frames) || frames <= 0 || step.frame >= 0) {
        *error = "line " + std::to_string(number) + ": max_frames N";
        return false;
      }
      script->maxFrames = frames;
      continue;
    }
    if (verb == "expect_box") {
      const std::string pattern = TrimText(rest);
      if (pattern.empty() || !ValidPattern(pattern) || step.frame >= 0) {
        *error = "line " + std::to_string(number) + ": expect_box PATTERN";
        return false;
      }
      script->expectedBoxes.push_back(pattern);
      continue;
    }
    if (verb == "answer_dialog") {
      // Two quoted texts: the dialog's title and the path chosen.
      const std::string both = TrimText(rest);
      size_t split = std::string::npos;
      // Starts past the opening quote, skips each escaped character, and splits just after the
      // first unescaped quote. For "Open" "games/one.sav", the split is at 6, giving title Open
      // and path games/one.sav. The title may not be empty; the path may.
      for (size_t i = 1; i < both.size(); ++i) {
        if (both[i] == '\\') {
          ++i;
        } else if (both[i] == '"') {
          split = i + 1;
          break;
        }
      }
      PlayScript::DialogAnswer answer;
      if (split == std::string::npos || step.frame >= 0 ||
          !UnquoteText(both.substr(0, split), &answer.title) || answer.title.empty() ||
          !UnquoteText(both.substr(split), &answer.path)) {
        *error = "line " + std::to_string(number) + ": answer_dialog \"TITLE\" \"PATH\"";
        return false;
      }
      script->dialogAnswers.push_back(answer);
      continue;
    }
    if (verb == "compared_by") {
      const std::string file = TrimText(rest);
      static const std::regex kFile("[a-z0-9_\\-]+\\.(sh|py)");
      if (!std::regex_match(file, kFile) || step.frame >= 0) {
        *error = "line " + std::to_string(number) + ": compared_by FILE (a script's name)";
        return false;
      }
      script->comparedBy = file;
      continue;
    }
    if (verb == "loading_shot") {
      static const std::regex kShotName("[a-z0-9_\\-]+");
      std::istringstream words(rest);
      PlayScript::LoadingShot shot;
      std::string stepWord, expectedWord, extra;
      words >> shot.name >> stepWord >> expectedWord >> extra;
      // Exactly three words: NAME, STEP (0 or more) and EXPECTED (1 or more). A fourth word fills
      // extra and fails. Like profile and the flags, it is refused once any step has been read.
      if (!std::regex_match(shot.name, kShotName) || !ParseLong(stepWord, &shot.step) ||
          !ParseLong(expectedWord, &shot.expected) || shot.step < 0 || shot.expected < 1 ||
          !extra.empty() || step.frame >= 0 || !script->steps.empty()) {
        *error = "line " + std::to_string(number) +
                 ": loading_shot NAME STEP EXPECTED comes before the steps";
        return false;
      }
      script->loadingShots.push_back(shot);
      continue;
    }
    if (verb == "profile") {
      std::string name;
      if (!UnquoteText(rest, &name) || name.empty() || step.frame >= 0 ||
          !script->steps.empty()) {
        *error = "line " + std::to_string(number) + ": profile \"NAME\" comes before the steps";
        return false;
      }
      script->profiles.push_back(name);
      continue;
    }
    if (verb == "developer" || verb == "windowed" || verb == "window_pixels" ||
        verb == "every_frame" || verb == "window_system_input") {
      // Each flag is a lone word before the steps. The chained conditional picks the member to
      // set, and window_pixels is the last branch.
      if (!TrimText(rest).empty() || step.frame >= 0 || !script->steps.empty()) {
        *error = "line " + std::to_string(number) + ": " + verb + " comes alone, before the steps";
        return false;
      }
      (verb == "developer"     ? script->developer
       : verb == "windowed"    ? script->windowed
       : verb == "every_frame" ? script->everyFrame
       : verb == "window_system_input" ? script->windowSystemInput
                               : script->windowPixels) = true;
      continue;
    }
    // A fresh stream over rest gives ParseStepWords only the words after the verb, while rest
    // itself is passed for the cuts that keep spacing.
    std::istringstream args(rest);
    const std::string problem = ParseStepWords(verb, args, rest, &step);
    if (!problem.empty()) {
      *error = "line " + std::to_string(number) + ": " + problem;
      return false;
    }
    // The step keeps its line number and frame (if any); steps stay in file order.
    script->steps.push_back(std::move(step));
  }
  return true;
}

// Declared ahead because FormatStep hands the sound kinds to it before its definition.
std::string FormatSoundStep(const PlayStep& step);

// Writes a step as the line ParseStepWords would read, without the frame prefix. Numbers stored as
// double go through ostringstream's default formatting of six significant digits, so 4.5 prints as
// 4.5.
std::string FormatStep(const PlayStep& step) {
  using Kind = PlayStep::Kind;
  // The point is appended to down, up and tap only when the line gave one, so "tap left" stays two
  // words.
  const std::string point =
      step.hasPoint ? " " + std::to_string(step.x) + " " + std::to_string(step.y) : "";
  switch (step.kind) {
    case Kind::kMove:
      return "move " + std::to_string(step.x) + " " + std::to_string(step.y);
    case Kind::kDown:
      return std::string("down ") + kPlayButtons[step.button] + point;
    case Kind::kUp:
      return std::string("up ") + kPlayButtons[step.button] + point;
    case Kind::kTap:
      return std::string("tap ") + kPlayButtons[step.button] + point;
    case Kind::kKeyDown:
      return "key_down " + VirtualKeyName(step.vk) +
             (step.text.empty() ? "" : " " + QuoteText(step.text));
    case Kind::kKeyUp:
      return "key_up " + VirtualKeyName(step.vk);
    case Kind::kSysKeyDown:
      return "syskey_down " + VirtualKeyName(step.vk) + (step.alt ? " alt" : "");
    case Kind::kSysKeyUp:
      return "syskey_up " + VirtualKeyName(step.vk) + (step.alt ? " alt" : "");
    case Kind::kType:
      return "type " + QuoteText(step.text);
    case Kind::kWheel:
      return "wheel " + std::to_string(step.wheel);
    case Kind::kClose:
      return "close";
    case Kind::kFocusOut:
      return "focus_out";
    case Kind::kFocusIn:
      return "focus_in";
    case Kind::kTerminate:
      // TERM is the default, so it is left out, and "terminate" reads back to TERM.
      return step.text.empty() || step.text == "TERM" ? "terminate" : "terminate " + step.text;
    case Kind::kDisplayGoes:
      return "display_goes";
    case Kind::kShot:
      return "shot " + step.text;
    case Kind::kWait:
      return "wait " + std::to_string(step.count);
    case Kind::kSlowFrames:
      return "slow_frames " + std::to_string(step.count) + " " + std::to_string(step.length);
    case Kind::kWaitWidget:
      return "wait_widget " + std::to_string(step.count) + " " + step.text;
    case Kind::kWaitState:
      return "wait_state " + std::to_string(step.count) + " " + step.text;
    case Kind::kWaitLog:
      return "wait_log " + std::to_string(step.count) + " " + step.text;
    case Kind::kWaitText:
      return "wait_text " + std::to_string(step.count) + " " + step.text + " " +
             QuoteText(step.expectedText);
    case Kind::kWaitMatch:
    case Kind::kWaitMatchHidden:
      // The pattern ^$ is the one ParseStepWords stores when none is given, so it is left out and
      // the line reads back to the same step.
      return std::string(step.kind == Kind::kWaitMatch ? "wait_match " : "wait_match_hidden ") +
             std::to_string(step.count) + " " + step.name +
             (step.text == "^$" ? "" : " " + step.text);
    case Kind::kCheckContrast: {
      std::string rects;
      for (int v : step.rect) rects += " " + std::to_string(v);
      if (step.hasRect2) {
        for (int v : step.rect2) rects += " " + std::to_string(v);
      }
      std::ostringstream minimum;
      minimum << step.tolerance;
      return "check_contrast " + step.text + rects + " " + minimum.str();
    }
    case Kind::kCheckCentred: {
      std::string rect;
      for (int v : step.rect) rect += " " + std::to_string(v);
      char colour[8];
      std::snprintf(colour, sizeof(colour), "%06X", step.colour & 0xFFFFFF);
      std::ostringstream tolerance;
      tolerance << step.tolerance;
      return "check_centred " + step.text + rect + " " + colour + " " + tolerance.str() + " " +
             std::to_string(step.maxSkew);
    }
    case Kind::kWaitItem:
      if (step.hint) {
        return "wait_item " + std::to_string(step.count) + " " + step.name +
               (step.shown ? " hintable" : " unhintable");
      }
      return "wait_item " + std::to_string(step.count) + " " + step.name +
             (step.shown ? " shown" : " hidden");
    case Kind::kWaitCursor:
      return "wait_cursor " + std::to_string(step.count) + " " + step.name;
    case Kind::kWaitEffect:
      return "wait_effect " + std::to_string(step.count) + " " + step.name +
             (step.shown ? " running" : " gone");
    case Kind::kWaitRoom:
      return "wait_room " + std::to_string(step.count) + " " + step.name;
    case Kind::kWaitHidden:
      return "wait_hidden " + std::to_string(step.count) + " " + step.text;
    case Kind::kCheckColour:
    case Kind::kCheckCrop:
    case Kind::kCheckDiffers:
    case Kind::kCheckSame: {
      std::string rect;
      for (int v : step.rect) rect += " " + std::to_string(v);
      std::ostringstream tolerance;
      tolerance << step.tolerance;
      if (step.kind == Kind::kCheckColour) {
        char colour[8];
        std::snprintf(colour, sizeof(colour), "%06X", step.colour & 0xFFFFFF);
        return "check_colour " + step.text + rect + " " + colour + " " + tolerance.str();
      }
      if (step.kind == Kind::kCheckCrop) {
        return (step.block ? "check_crop_blocks " : "check_crop ") + step.text + rect + " " +
               step.other + " " + tolerance.str();
      }
      // OTHER comes before the rectangle for check_same and check_differs, in the order
      // ParseStepWords reads it.
      return std::string(step.kind == Kind::kCheckSame ? "check_same " : "check_differs ") +
             step.text + " " + step.other + rect + " " + tolerance.str();
    }
    case Kind::kCheckHooks:
      return "check_hooks";
    case Kind::kCheckSavedShot: {
      std::ostringstream tolerance;
      tolerance << step.tolerance;
      return "check_saved_shot " + step.name + " " + step.text + " " + std::to_string(step.count) +
             " " + tolerance.str();
    }
    case Kind::kStartTutorial:
      return "start_tutorial " + step.text;
    case Kind::kListen:
    case Kind::kCheckLevel:
    case Kind::kCheckLouder:
    case Kind::kCheckPlays:
      return FormatSoundStep(step);
  }
  // Reached only for a kind outside the cases above; the empty string then marks no formatted
  // step.
  return "";
}

std::string FormatSoundStep(const PlayStep& step) {
  std::ostringstream out;
  if (step.kind == PlayStep::Kind::kListen) {
    out << "listen " << step.text << " " << step.count;
    if (!step.sample.empty()) {
      out << " " << step.sample;
    } else if (step.hz > 0) {
      out << " " << step.hz;
    }
  } else if (step.kind == PlayStep::Kind::kCheckPlays) {
    out << "check_plays " << step.text << " " << step.count << " " << step.maxPlays;
  } else if (step.kind == PlayStep::Kind::kCheckLevel) {
    out << "check_level " << step.text << " " << step.tolerance << " " << step.maxLevel;
  } else {
    out << "check_louder " << step.text << " " << step.other << " " << step.tolerance;
  }
  return out.str();
}

// Lists the names that shot steps, listen steps and loading shots produce but that no check names.
// Each name is listed once: loading shots first, then shots, then listens, each in script order.
std::vector<std::string> UncheckedShots(const PlayScript& script) {
  using Kind = PlayStep::Kind;
  std::vector<std::string> named;
  for (const PlayStep& step : script.steps) {
    switch (step.kind) {
      case Kind::kCheckColour:
      case Kind::kCheckCrop:
      case Kind::kCheckContrast:
      case Kind::kCheckCentred:
      case Kind::kCheckSavedShot:
      case Kind::kCheckLevel:
      case Kind::kCheckPlays:
        // For these kinds, text names what is checked: a shot, or a listen's recording for
        // check_level and check_plays. For check_saved_shot it is SHOT, since name holds the file.
        named.push_back(step.text);
        break;
      case Kind::kCheckDiffers:
      case Kind::kCheckSame:
      case Kind::kCheckLouder:
        named.push_back(step.text);
        named.push_back(step.other);
        break;
      default:
        break;
    }
  }
  std::vector<std::string> unchecked;
  for (const PlayScript::LoadingShot& shot : script.loadingShots) {
    if (std::find(named.begin(), named.end(), shot.name) == named.end()) {
      unchecked.push_back(shot.name);
    }
  }
  // A name already listed, or named by a check, is skipped, so a shot and a listen of the same
  // name appear once.
  for (const Kind kind : {Kind::kShot, Kind::kListen}) {
    for (const PlayStep& step : script.steps) {
      if (step.kind == kind &&
          std::find(named.begin(), named.end(), step.text) == named.end() &&
          std::find(unchecked.begin(), unchecked.end(), step.text) == unchecked.end()) {
        unchecked.push_back(step.text);
      }
    }
  }
  return unchecked;
}

}  // namespace play
