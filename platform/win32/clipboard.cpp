// The clipboard over SDL's text clipboard, the global memory blocks it trades in, and the
// interface language from the locale variables.
#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win32/display_connection.h"
#include "platform/win32/window_record.h"

namespace platform {
namespace {

// A global block is its own data: the handle points at the bytes, so that code reading
// clipboard text straight from the handle works as on the original.
struct GlobalBlocks {
  // Guards the map, since blocks may be made and freed from more than one thread.
  std::mutex mutex;
  // Each key is the handle handed out, which is the address of the buffer it owns, so erasing an
  // entry frees the bytes.
  std::map<const void*, std::unique_ptr<char[]>> blocks;
};

GlobalBlocks& Blocks() {
  static GlobalBlocks blocks;
  return blocks;
}

HGLOBAL NewBlock(size_t bytes) {
  // A request for zero bytes still gets one byte, so each handle is a distinct non-null address;
  // the bytes start zeroed.
  auto data = std::make_unique<char[]>(bytes ? bytes : 1);
  std::memset(data.get(), 0, bytes ? bytes : 1);
  auto* handle = reinterpret_cast<HGLOBAL>(data.get());
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  Blocks().blocks[handle] = std::move(data);
  return handle;
}

// True only when the handle was live; an unknown or already freed handle leaves the map as it was.
bool FreeBlock(HGLOBAL block) {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  return Blocks().blocks.erase(block) != 0;
}

bool KnownBlock(HGLOBAL block) {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  return Blocks().blocks.count(block) != 0;
}

// Shared by all the clipboard calls below; the clipboard owns both blocks and frees each one when
// it is replaced or when DropClipboardBlocks runs.
struct ClipboardState {
  bool open = false;
  HGLOBAL text = nullptr;     // the text handed out by GetClipboardData
  HGLOBAL written = nullptr;  // the block handed over by SetClipboardData
};

ClipboardState& Clip() {
  static ClipboardState state;
  return state;
}

// The clipboard's blocks stay valid until its contents change.
void DropClipboardBlocks() {
  ClipboardState& c = Clip();
  if (c.text) FreeBlock(c.text);
  if (c.written) FreeBlock(c.written);
  c.text = c.written = nullptr;
}

// Encodes one code point in one to four bytes, chosen by its range; for example 0xE9 gives 0xC3
// 0xA9.
void AppendUtf8(std::string* out, uint32_t c) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Reads up to the terminating zero unit; a null pointer gives an empty string.
std::string Utf16ToUtf8(const char16_t* text) {
  std::string out;
  for (const char16_t* p = text; p && *p; ++p) {
    uint32_t c = *p;
    // A high surrogate followed by a low one is combined: 0xD83D 0xDE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600, and the low unit is then skipped.
    if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(p[1]) - 0xDC00);
      ++p;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(&out, c);
  }
  return out;
}

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    uint32_t c = *p;
    // The lead byte decides how many continuation bytes follow: 0 for ASCII, 1 for 110xxxxx, 2 for
    // 1110xxxx, 3 for 11110xxx, and -1 for anything else, such as a stray continuation byte.
    int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Keeps the payload bits of the lead byte; for 0xC3 0xA9 it starts at 0x03 and becomes (0x03
    // << 6) | 0x29 = 0xE9.
    uint32_t code = more == 1 ? c & 0x1F : more == 2 ? c & 0x0F : more == 3 ? c & 0x07 : c;
    ++p;
    bool bad = more < 0;
    // A missing or malformed continuation byte ends the sequence without being consumed, so it is
    // read again as the next lead byte.
    for (int i = 0; i < more && !bad; ++i) {
      if (p >= end || (*p & 0xC0) != 0x80) {
        bad = true;
      } else {
        code = (code << 6) | (*p++ & 0x3F);
      }
    }
    const uint32_t least = more == 1 ? 0x80 : more == 2 ? 0x800 : more == 3 ? 0x10000 : 0;
    // Overlong forms, values past 0x10FFFF and encoded surrogates all become U+FFFD, as do the bad
    // sequences above.
    if (bad || code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
      code = 0xFFFD;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

void ForgetClipboardState() {
  DropClipboardBlocks();
  Clip().open = false;
}

}  // namespace platform

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
  return platform::NewBlock(bytes);
}

// Only checks that the handle is live and hands it back, since handle and data share one address;
// a freed or foreign handle gives null.
void* GlobalLock(HGLOBAL block) {
  return platform::KnownBlock(block) ? static_cast<void*>(block) : nullptr;
}

BOOL GlobalUnlock(HGLOBAL block) {
  // Blocks never move; unlocking the last lock answers FALSE as on the original.
  (void)block;
  return FALSE;
}

// Answers null on success and gives the handle back when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL block) {
  if (!block) return nullptr;
  return platform::FreeBlock(block) ? nullptr : block;
}

BOOL OpenClipboard(HWND) {
  platform::ClipboardState& c = platform::Clip();
  // The clipboard lives in the display: without one it cannot be opened.
  if (c.open || !platform::StartVideo()) return FALSE;
  c.open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  platform::ClipboardState& c = platform::Clip();
  if (!c.open) return FALSE;
  c.open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  platform::ClipboardState& c = platform::Clip();
  if (!c.open) return FALSE;
  // The held blocks are freed even when the display turns out to be gone and the call then fails.
  platform::DropClipboardBlocks();
  if (platform::DisplayConnectionLost()) return FALSE;
  return SDL_SetClipboardText("") == 0 ? TRUE : FALSE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (format != CF_TEXT && format != CF_OEMTEXT && format != CF_UNICODETEXT) return FALSE;
  // Works without the clipboard being open, and checks SDL_WasInit instead of starting video, so
  // asking never brings up the display.
  if (!SDL_WasInit(SDL_INIT_VIDEO) || platform::DisplayConnectionLost()) return FALSE;
  return SDL_HasClipboardText() ? TRUE : FALSE;
}

HGLOBAL GetClipboardData(UINT format) {
  platform::ClipboardState& c = platform::Clip();
  if (!c.open || platform::DisplayConnectionLost() || !SDL_HasClipboardText()) return nullptr;
  char* text = SDL_GetClipboardText();
  if (!text) return nullptr;
  HGLOBAL block = nullptr;
  // SDL hands the clipboard over as UTF-8; the text formats copy those bytes unchanged with their
  // terminator, while CF_UNICODETEXT converts them to UTF-16 and adds a zero unit.
  if (format == CF_TEXT || format == CF_OEMTEXT) {
    const size_t n = std::strlen(text);
    block = GlobalAlloc(GMEM_MOVEABLE, n + 1);
    std::memcpy(block, text, n + 1);
  } else if (format == CF_UNICODETEXT) {
    const std::u16string units = platform::Utf8ToUtf16(text);
    block = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(char16_t));
    std::memcpy(block, units.c_str(), (units.size() + 1) * sizeof(char16_t));
  }
  SDL_free(text);
  // The clipboard keeps the returned block and frees the one from the previous call, so callers
  // must not free it. For any other format the block stays null and nothing held changes.
  if (block) {
    if (c.text) platform::FreeBlock(c.text);
    c.text = block;
  }
  return block;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
  platform::ClipboardState& c = platform::Clip();
  // The data must be a live block, since it is read in place up to its terminator.
  if (!c.open || !platform::KnownBlock(data)) return nullptr;
  std::string utf8;
  if (format == CF_UNICODETEXT) {
    utf8 = platform::Utf16ToUtf8(static_cast<const char16_t*>(static_cast<void*>(data)));
  } else if (format == CF_TEXT || format == CF_OEMTEXT) {
    utf8 = static_cast<const char*>(static_cast<void*>(data));
  } else {
    return nullptr;
  }
  if (platform::DisplayConnectionLost() || SDL_SetClipboardText(utf8.c_str()) != 0) {
    return nullptr;
  }
  // On success the clipboard takes over the block and frees the earlier one unless it is the same
  // block; on failure the caller keeps it.
  if (c.written && c.written != data) platform::FreeBlock(c.written);
  c.written = data;
  return data;
}

LANGID GetUserDefaultUILanguage() {
  struct Language {
    const char* name;
    WORD primary;
  };
  static const Language kLanguages[] = {
      {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
      {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
      {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
      {"nl", 0x13}, {"no", 0x14}, {"nb", 0x14}, {"nn", 0x14}, {"pl", 0x15}, {"pt", 0x16},
      {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D},
      {"th", 0x1E}, {"tr", 0x1F}, {"id", 0x21}, {"uk", 0x22}, {"sl", 0x24}, {"et", 0x25},
      {"lv", 0x26}, {"lt", 0x27}, {"vi", 0x2A}, {"hi", 0x39},
  };
  constexpr WORD kEnglish = 0x09;
  std::string value;
  // The first of these variables that is set and not empty wins.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(variable);
    if (v && v[0]) {
      value = v;
      break;
    }
  }
  // Only the part before the first '_', '.' or '@' counts: "pt_BR.UTF-8" gives "pt", found as
  // 0x16. Unset variables, "C" or names missing from the table fall back to English.
  std::string language = value.substr(0, value.find_first_of("_.@"));
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  WORD primary = kEnglish;
  for (const Language& l : kLanguages) {
    if (language == l.name) primary = l.primary;
  }
  // The primary language goes in the low ten bits, with bit 10 set above it.
  return static_cast<LANGID>((1 << 10) | primary);
}
