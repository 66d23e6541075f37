// Cursors over SDL colour cursors. Handles are numbers that are never handed out twice, so
// a destroyed handle stays invalid for good. The pictures are kept as read, and the SDL
// cursors are made once video runs (headless tests check the pictures alone).
#include "platform/win32/cursor.h"

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win32/display_connection.h"

namespace platform {

namespace {

// The arrow's handle, registered when the state is first built; every other handle counts up from
// 2.
constexpr uintptr_t kArrowCursorId = 1;
// Animation steps are measured in jiffies, sixty to a second.
constexpr int64_t kJiffiesPerSecond = 60;

// System records are drawn through SystemCursorOf; every other record keeps the file it was parsed
// from.
struct CursorRecord {
  bool system = false;
  uintptr_t systemId = 0;           // 32512 ... for a system cursor
  CursorFile file;                  // empty for the arrow
  // Indexed like file.images, with null where SDL refused a picture, so a frame number picks its
  // cursor directly.
  std::vector<SDL_Cursor*> native;  // one per picture, made when video runs
};

// current is 0 while no cursor is set; since and frame follow the animation of the current cursor;
// counter is the ShowCursor count.
struct CursorState {
  std::mutex mutex;
  std::map<uintptr_t, std::unique_ptr<CursorRecord>> live;
  uintptr_t nextId = kArrowCursorId + 1;
  std::map<uintptr_t, uintptr_t> systemHandles;  // system cursor id -> handle
  uintptr_t current = kArrowCursorId;
  std::chrono::steady_clock::time_point since{};
  int frame = 0;  // the picture shown now
  int counter = 0;
  CursorClock clock = nullptr;
};

// Never destroyed: cursors may be destroyed by other objects' destructors at exit.
CursorState& Cursors() {
  // Built once on the heap and never freed, with the arrow already live under handle 1 and system
  // id 32512.
  static CursorState* state = [] {
    auto* s = new CursorState;
    auto arrow = std::make_unique<CursorRecord>();
    arrow->system = true;
    arrow->systemId = 32512;
    s->live.emplace(kArrowCursorId, std::move(arrow));
    s->systemHandles.emplace(32512, kArrowCursorId);
    return s;
  }();
  return *state;
}

// Handles are just ids cast to pointers; nothing is ever read through them.
HCURSOR HandleOf(uintptr_t id) {
  return reinterpret_cast<HCURSOR>(id);
}
uintptr_t IdOf(HCURSOR cursor) {
  return reinterpret_cast<uintptr_t>(cursor);
}

CursorRecord* FindCursor(CursorState& s, uintptr_t id) {
  auto it = s.live.find(id);
  return it == s.live.end() ? nullptr : it->second.get();
}

bool CursorVideo() {
  // Nothing goes to a display that is gone.
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 && !DisplayConnectionLost();
}

std::chrono::steady_clock::time_point CursorNow(const CursorState& s) {
  // A clock set through SetCursorClock replaces the steady clock, so tests can step animations by
  // hand.
  return s.clock ? s.clock() : std::chrono::steady_clock::now();
}

// Pictures of the system cursors SDL has no shape for: 'X' black, '.' white, ' ' clear.
const char* const kHelpCursorRows[] = {
    "X                   ", "XX                  ", "X.X                 ",
    "X..X                ", "X...X               ", "X....X      XXXX    ",
    "X.....X   XX....XX  ", "X......X  X..XX..X  ", "X.......X X..XX..X  ",
    "X........X   X..X   ", "X.....XXXXX  X..X   ", "X..X..X      X..X   ",
    "X.X X..X     XXXX   ", "XX  X..X     X..X   ", "X    X..X    XXXX   ",
    "     X..X           ", "      XX            "};
const char* const kUpArrowCursorRows[] = {
    "     X     ", "    X.X    ", "   X...X   ", "  X.....X  ", " X.......X ",
    "XXXX...XXXX", "   X...X   ", "   X...X   ", "   X...X   ", "   X...X   ",
    "   X...X   ", "   X...X   ", "   X...X   ", "   X...X   ", "   XXXXX   "};

template <size_t N>
CursorImage CursorFromRows(const char* const (&rows)[N], int hotX, int hotY) {
  CursorImage image;
  image.height = static_cast<int32_t>(N);
  image.width = static_cast<int32_t>(std::char_traits<char>::length(rows[0]));
  image.hotX = hotX;
  image.hotY = hotY;
  for (const char* row : rows) {
    for (int x = 0; x < image.width; ++x) {
      const char c = row[x];
      image.argb.push_back(c == 'X' ? 0xFF000000u : c == '.' ? 0xFFFFFFFFu : 0u);
    }
  }
  return image;
}

SDL_Cursor* ColorCursorOf(CursorImage& image) {
  // The surface wraps the image's own pixels, each row image.width * 4 bytes long, and is freed
  // once the cursor exists; a failure in either step gives null.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(image.argb.data(), image.width, image.height, 32,
                                         image.width * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, image.hotX, image.hotY) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  return cursor;
}

SDL_Cursor* SystemCursorOf(uintptr_t id) {
  // Two shapes are drawn from the rows above, three map to SDL system cursors, and every other id,
  // the arrow included, gets SDL's arrow.
  switch (id) {
    case 32516: {
      CursorImage image = CursorFromRows(kUpArrowCursorRows, 5, 0);
      return ColorCursorOf(image);
    }
    case 32651: {
      CursorImage image = CursorFromRows(kHelpCursorRows, 0, 0);
      return ColorCursorOf(image);
    }
    case 32644:
      return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE);
    case 32645:
      return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS);
    case 32649:
      return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    default:
      return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  }
}

bool IsSystemCursorId(uintptr_t id) {
  return id == 32512 || id == 32516 || id == 32644 || id == 32645 || id == 32649 ||
         id == 32651;
}

// Makes the SDL cursors of a record when video runs and they are not made yet; a picture
// SDL refuses stays without one.
void MakeNativeCursors(CursorRecord* r) {
  // A record whose list is not empty is finished; without video nothing is made yet, and
  // ApplyFrame tries again later.
  if (!CursorVideo() || !r->native.empty()) return;
  if (r->system) {
    r->native.push_back(SystemCursorOf(r->systemId));
    return;
  }
  for (CursorImage& image : r->file.images) r->native.push_back(ColorCursorOf(image));
}

void FreeNativeCursors(CursorRecord* r) {
  // Quitting video frees every SDL cursor; without video there is nothing left to free.
  if (CursorVideo()) {
    for (SDL_Cursor* cursor : r->native) {
      if (cursor) SDL_FreeCursor(cursor);
    }
  }
  // The list is emptied in either case, so a later MakeNativeCursors makes the cursors afresh.
  r->native.clear();
}

// The picture due at `now` for a cursor current since `since`.
int FrameDue(const CursorRecord& r, std::chrono::steady_clock::time_point since,
             std::chrono::steady_clock::time_point now) {
  const CursorFile& f = r.file;
  // A file without a sequence shows picture 0, and one with a single step shows that step for
  // good.
  if (f.sequence.empty()) return 0;
  if (f.sequence.size() == 1) return static_cast<int>(f.sequence[0]);
  // A step of 0 jiffies still shows for one.
  int64_t cycle = 0;
  // For example, jiffies {6, 0, 12} make a cycle of 19.
  for (uint32_t j : f.jiffies) cycle += j == 0 ? 1 : j;
  const int64_t elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count();
  // Elapsed milliseconds become jiffies and wrap at the cycle: with the example above, 250 ms
  // gives 15, which passes 6 and 1 and lands in the third step at 8 < 12. A clock reading earlier
  // than since counts as the start.
  int64_t at = elapsed <= 0 ? 0 : (elapsed * kJiffiesPerSecond / 1000) % cycle;
  for (size_t i = 0; i < f.sequence.size(); ++i) {
    const int64_t length = f.jiffies[i] == 0 ? 1 : f.jiffies[i];
    if (at < length) return static_cast<int>(f.sequence[i]);
    at -= length;
  }
  return static_cast<int>(f.sequence.back());
}

bool ShouldShow(const CursorState& s) {
  return s.current != 0 && s.counter >= 0;
}

void ApplyVisibility(CursorState& s) {
  if (!CursorVideo()) return;
  const int show = ShouldShow(s) ? SDL_ENABLE : SDL_DISABLE;
  // SDL is asked first, so the display is changed only when its state differs.
  if (SDL_ShowCursor(SDL_QUERY) != show) SDL_ShowCursor(show);
}

void ApplyFrame(CursorState& s) {
  CursorRecord* r = FindCursor(s, s.current);
  if (!r) return;
  MakeNativeCursors(r);
  const size_t frame = static_cast<size_t>(s.frame);
  // A missing or refused picture leaves SDL's cursor as it was.
  if (frame < r->native.size() && r->native[frame]) SDL_SetCursor(r->native[frame]);
}

}  // namespace

int CurrentCursorFrame() {
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  // -1 means no cursor is set.
  return s.current == 0 ? -1 : s.frame;
}

uintptr_t SystemCursorIdOf(HCURSOR cursor) {
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  CursorRecord* r = FindCursor(s, IdOf(cursor));
  return r && r->system ? r->systemId : 0;
}

const CursorFile* CursorFileOf(HCURSOR cursor) {
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  CursorRecord* r = FindCursor(s, IdOf(cursor));
  return r && !r->system ? &r->file : nullptr;
}

int CursorShowCount() {
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.counter;
}

bool IsCursorShown() {
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  return ShouldShow(s);
}

CursorClock SetCursorClock(CursorClock clock) {
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The clock set before is returned so a test can put it back; null brings back the steady clock.
  CursorClock previous = s.clock;
  s.clock = clock;
  return previous;
}

void ResetCursorState() {
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The clock is cleared first so that since is read from the real clock.
  s.clock = nullptr;
  s.counter = 0;
  s.current = kArrowCursorId;
  s.frame = 0;
  s.since = CursorNow(s);
  if (CursorVideo()) ApplyFrame(s);
  ApplyVisibility(s);
}

}  // namespace platform

using platform::CursorRecord;
using platform::Cursors;
using platform::CursorState;

HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
  // The name carries a system cursor id as a pointer value; only those ids with a null instance
  // are served.
  const uintptr_t systemId = reinterpret_cast<uintptr_t>(name);
  if (instance != nullptr || !platform::IsSystemCursorId(systemId)) return nullptr;
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto known = s.systemHandles.find(systemId);
  // Each system id gets a single handle that every load shares, so loading the arrow always
  // answers handle 1.
  if (known != s.systemHandles.end()) return platform::HandleOf(known->second);
  auto record = std::make_unique<CursorRecord>();
  record->system = true;
  record->systemId = systemId;
  const uintptr_t id = s.nextId++;
  s.live.emplace(id, std::move(record));
  s.systemHandles.emplace(systemId, id);
  return platform::HandleOf(id);
}

HCURSOR LoadCursorFromFileA(const char* fileName) {
  if (!fileName) return nullptr;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return nullptr;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  auto record = std::make_unique<CursorRecord>();
  // The file is read and parsed before the lock is taken; a file that does not parse gives null
  // and uses up no handle.
  if (!platform::ParseCursorFile(bytes.data(), bytes.size(), &record->file)) return nullptr;
  platform::MakeNativeCursors(record.get());
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Every successful load gets a new handle, even for the same file.
  const uintptr_t id = s.nextId++;
  s.live.emplace(id, std::move(record));
  return platform::HandleOf(id);
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  const uintptr_t id = platform::IdOf(cursor);
  const HCURSOR previous = platform::HandleOf(s.current);
  // A null cursor leaves none set, which hides the pointer, and still returns the previous handle.
  if (id == 0) {
    s.current = 0;
    platform::ApplyVisibility(s);
    return previous;
  }
  CursorRecord* r = platform::FindCursor(s, id);
  if (!r) return nullptr;  // destroyed or never made: nothing changes
  const auto now = platform::CursorNow(s);
  // A different cursor restarts its animation from now.
  if (id != s.current) {
    s.current = id;
    s.since = now;
    s.frame = platform::FrameDue(*r, s.since, now);
    platform::ApplyFrame(s);
  } else {
    // Setting the same cursor again moves its animation on by the time since it was first set, so
    // an animated cursor advances only as often as SetCursor is called.
    const int frame = platform::FrameDue(*r, s.since, now);
    // Once video has started, the cursor made then is set even without a frame change.
    const bool madeNow = platform::CursorVideo() && r->native.empty();
    if (frame != s.frame || madeNow) {
      s.frame = frame;
      platform::ApplyFrame(s);
    }
  }
  platform::ApplyVisibility(s);
  return previous;
}

HCURSOR GetCursor() {
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  return platform::HandleOf(s.current);
}

BOOL DestroyCursor(HCURSOR cursor) {
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  const uintptr_t id = platform::IdOf(cursor);
  CursorRecord* r = platform::FindCursor(s, id);
  // System cursors cannot be destroyed, and an unknown or already destroyed handle fails; since
  // ids are never reused, a stale handle keeps failing.
  if (!r || r->system) return FALSE;
  platform::FreeNativeCursors(r);
  s.live.erase(id);
  // Destroying the current cursor leaves none set and hides the pointer.
  if (s.current == id) {
    s.current = 0;
    platform::ApplyVisibility(s);
  }
  return TRUE;
}

int ShowCursor(BOOL show) {
  CursorState& s = Cursors();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The count starts at 0, so one ShowCursor(FALSE) hides the pointer at -1 and a matching TRUE
  // shows it again at 0; the new count is returned.
  s.counter += show ? 1 : -1;
  platform::ApplyVisibility(s);
  return s.counter;
}
