// The cursor manager: which request wins a frame, what is shown (animated or system
// cursor), and the busy counters that switch the interface's input.
#include "hom/core/hom_cursor_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/window_cursor.h"
#include "core/game_rms.h"
#include "platform/win32/cursor.h"
#include "platform/win32/window.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"

namespace {

using hom::HOMCursorManager;
using testing_support::DebugCapture;

// Appends v as four little-endian bytes.
void CursorTestLe32(std::string* s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A RIFF chunk: a four-character id, the body's length, then the body.
std::string CursorTestChunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  CursorTestLe32(&s, static_cast<uint32_t>(body.size()));
  return s + body;
}

// A one-frame animated cursor of a 2 x 2 opaque picture.
std::string TinyAni() {
  std::string cur;
  CursorTestLe32(&cur, 0x00020000);
  cur += std::string("\x01\x00\x02\x02", 4);
  cur += std::string(6, '\0');
  CursorTestLe32(&cur, 40 + 16 + 8);
  CursorTestLe32(&cur, 22);
  for (uint32_t v : {40u, 2u, 4u, 0x200001u, 0u, 0u, 0u, 0u, 0u, 0u}) CursorTestLe32(&cur, v);
  for (int i = 0; i < 4; ++i) CursorTestLe32(&cur, 0xFF336699);
  cur += std::string(8, '\0');
  std::string header;
  for (uint32_t v : {36u, 1u, 1u, 0u, 0u, 0u, 0u, 10u, 1u}) CursorTestLe32(&header, v);
  return CursorTestChunk("RIFF",
                         "ACON" + CursorTestChunk("anih", header) +
                             CursorTestChunk("LIST", "fram" + CursorTestChunk("icon", cur)));
}

// SetUp writes the same animation under eight names in cursors/, moves the working folder into the
// temporary directory, and reloads WindowCursor so it finds the files. It also swaps in a local
// GameRMS with systemCursor off. TearDown restores the saved GameRMS and then leaves the folder,
// while dir_ is still alive to be removed after folder_.
class HOMCursorManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_.File("cursors"));
    for (const char* name : {"cursor_01", "cursor_02", "cursor_03", "cursor_04", "cursor_05",
                             "cursor_06", "cursor_07", "cursor_12"}) {
      dir_.Write(std::string("cursors/") + name + ".ani", TinyAni());
    }
    folder_.emplace(dir_.path());
    WindowCursor::Instance().Reload();
    savedRms_ = GameRMS::Instance();
    GameRMS::SetInstance(&rms_);
    rms_.GetRecord().systemCursor = 0;
  }
  void TearDown() override {
    GameRMS::SetInstance(savedRms_);
    folder_.reset();
  }

  // Returns the handle WindowCursor loaded for a file name, or null when none is loaded.
  static HCURSOR Animated(const std::string& name) {
    WindowCursor::CursorData* data = WindowCursor::Instance().cursors.Find(name);
    return data ? data->cursor : nullptr;
  }

  // The forced update after InitCursors shows the default cursor, index 0.
  static HOMCursorManager& Ready() {
    HOMCursorManager& m = HOMCursorManager::Instance();
    m.InitCursors();
    m.Update(true);
    return m;
  }

  testing_support::TempDir dir_;
  std::optional<testing_support::ScopedWorkingFolder> folder_;
  GameRMS rms_;
  GameRMS* savedRms_ = nullptr;
};

// A new maximum index of 17 raises the count from 8 to 18, not 9: the count follows the highest
// index plus one.
TEST_F(HOMCursorManagerTest, CursorsAreDefinedByIndexAndName) {
  HOMCursorManager& m = HOMCursorManager::Instance();
  m.InitCursors();
  EXPECT_EQ(m.GetCursorCount(), 8);
  ASSERT_NE(m.FindCursor(2), nullptr);
  EXPECT_EQ(m.FindCursor(2)->name, "text");
  EXPECT_EQ(m.FindCursor(2)->fileName, "cursor_12");
  // A known name or index answers the existing record; empty texts add nothing.
  EXPECT_EQ(m.AddCursor("HAND", "x", 12), m.FindCursor(7));
  EXPECT_EQ(m.AddCursor("other", "x", 4), m.FindCursor(4));
  EXPECT_EQ(m.AddCursor("", "x", 9), nullptr);
  // An index the request table cannot hold is refused.
  DebugCapture log;
  EXPECT_EQ(m.AddCursor("far", "x", 18), nullptr);
  EXPECT_NE(log.text().find("outside 0..17"), std::string::npos);
  ASSERT_NE(m.AddCursor("last", "cursor_01", 17), nullptr);
  EXPECT_EQ(m.GetCursorCount(), 18);
}

// The singleton is taken without InitCursors, so no cursor is defined yet.
TEST_F(HOMCursorManagerTest, ForcedUpdateShowsTheDefaultCursor) {
  HOMCursorManager& m = HOMCursorManager::Instance();
  // Nothing happens while no cursor is defined.
  m.SetCursor(7, false, true);
  m.Update(true);
  EXPECT_EQ(m.GetCurrentIndex(), HOMCursorManager::kNoCursor);
  Ready();
  EXPECT_EQ(m.GetCurrentIndex(), 0);
  EXPECT_EQ(GetCursor(), Animated("cursor_01"));
}

TEST_F(HOMCursorManagerTest, PickingFollowsPriorityThenHighestIndex) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, bool>> requests;  // index, priority
    int shown;
    const char* file;
  };
  const Case cases[] = {
      {"priority beats a higher plain request", {{7, false}, {1, true}}, 1, "cursor_02"},
      {"the highest plain request wins", {{3, false}, {5, false}}, 5, "cursor_06"},
      {"the highest priority request wins", {{2, true}, {4, true}, {6, false}}, 4, "cursor_03"},
  };
  // Each case resets the singleton. Requests are only collected until Update(false) picks a
  // winner, and after that every request slot reads 0.
  for (const Case& c : cases) {
    HOMCursorManager::ResetInstance();
    HOMCursorManager& m = Ready();
    for (auto [index, priority] : c.requests) m.SetCursor(index, priority, false);
    EXPECT_EQ(GetCursor(), Animated("cursor_01")) << c.what << ": requests wait for the update";
    m.Update(false);
    EXPECT_EQ(m.GetCurrentIndex(), c.shown) << c.what;
    EXPECT_EQ(GetCursor(), Animated(c.file)) << c.what;
    for (int i = 0; i < HOMCursorManager::kMaxCursors; ++i) EXPECT_EQ(m.GetRequest(i), 0);
  }
}

// A name maps to its index. The hand stays shown through a frame that has no requests.
TEST_F(HOMCursorManagerTest, CursorStaysWithoutRequestsAndNamesMapToIndices) {
  HOMCursorManager& m = Ready();
  m.SetCursorByName("hand", false, false);
  m.Update(false);
  EXPECT_EQ(GetCursor(), Animated("cursor_04"));
  m.Update(false);
  EXPECT_EQ(GetCursor(), Animated("cursor_04")) << "a frame without requests keeps the hand";

  // An unknown name requests index 0, which shows the default cursor.
  m.SetDefaultCursorByName("magnify");
  m.SetCursorByName("nothing", false, false);
  m.Update(false);
  EXPECT_EQ(m.GetCurrentIndex(), 0);
  EXPECT_EQ(GetCursor(), Animated("cursor_02"));

  // Applying at once shows the winner without an update; the request stays.
  m.SetCursor(3, false, true);
  EXPECT_EQ(GetCursor(), Animated("cursor_05"));
  EXPECT_EQ(m.GetRequest(3), HOMCursorManager::kPriority);
}

// Out-of-range indices are logged and ignored, so both the current and the default index stay 0.
TEST_F(HOMCursorManagerTest, IndicesOutsideTheTableAreRefused) {
  HOMCursorManager& m = Ready();
  DebugCapture log;
  m.SetCursor(18, true, true);
  m.SetCursor(-1, false, false);
  m.SetDefaultCursor(40);
  EXPECT_EQ(m.GetCurrentIndex(), 0);
  EXPECT_EQ(m.GetDefaultIndex(), 0);
  EXPECT_EQ(GetCursor(), Animated("cursor_01"));
  EXPECT_NE(log.text().find("Cursor index 18 outside 0..17"), std::string::npos);
  EXPECT_NE(log.text().find("Cursor index 40 outside 0..17"), std::string::npos);
}

// With systemCursor set to 1, the shown handle is the system cursor loaded by LoadCursorA for each
// name. The case table gives that mapping.
TEST_F(HOMCursorManagerTest, SystemCursorSettingShowsTheSystemKind) {
  rms_.GetRecord().systemCursor = 1;
  HOMCursorManager& m = Ready();
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
  const struct {
    const char* name;
    const char* system;
  } cases[] = {{"magnify", IDC_HELP}, {"text", IDC_HELP},   {"up", IDC_UPARROW},
               {"down", IDC_SIZENS},  {"left", IDC_SIZEWE}, {"right", IDC_SIZEWE},
               {"hand", IDC_HAND},    {"normal", IDC_ARROW}};
  for (const auto& c : cases) {
    m.SetCursorByName(c.name, false, false);
    m.Update(false);
    const HCURSOR shown = GetCursor();
    EXPECT_EQ(shown, LoadCursorA(nullptr, c.system)) << c.name;
    EXPECT_EQ(platform::SystemCursorIdOf(shown), reinterpret_cast<uintptr_t>(c.system)) << c.name;
  }
  // Back to the animated cursors once the setting is cleared.
  rms_.GetRecord().systemCursor = 0;
  m.SetCursorByName("hand", false, false);
  m.Update(false);
  EXPECT_EQ(GetCursor(), Animated("cursor_04"));
}

// Under a display every system kind becomes a real pointer, the drawn ones included.
TEST_F(HOMCursorManagerTest, SystemCursorsWorkWithVideoRunning) {
  // Skipped when no video can be started.
  if (!platform::StartVideo()) GTEST_SKIP() << "no video";
  rms_.GetRecord().systemCursor = 1;
  HOMCursorManager& m = Ready();
  // Each index is applied at once with priority. The Update that follows clears the request before
  // the next index is tried.
  for (int index = 0; index < 8; ++index) {
    m.SetCursor(index, true, true);
    EXPECT_EQ(platform::SystemCursorIdOf(GetCursor()), HOMCursorManager::SystemCursorIdFor(index));
    EXPECT_EQ(platform::CurrentCursorFrame(), 0);
    m.Update(false);
  }
}

// Only counter 0 moves the interface's input. It is disabled while the count is above 0 and
// enabled again when the count returns to 0. Popping a counter already at 0 keeps it at 0.
TEST_F(HOMCursorManagerTest, BusyCounterZeroSwitchesInput) {
  HOMCursorManager& m = HOMCursorManager::Instance();
  ui::UIManager& ui = ui::UIManager::Instance();
  ui.EnableInput(true);
  m.PopBusy(0);
  EXPECT_EQ(m.GetBusy(0), 0) << "a counter at 0 stays 0";
  EXPECT_TRUE(ui.IsInputEnabled());

  m.PushBusy(3);
  m.PushBusy(3);
  m.PopBusy(3);
  EXPECT_EQ(m.GetBusy(3), 1);
  EXPECT_TRUE(ui.IsInputEnabled()) << "only counter 0 decides";

  m.PushBusy(0);
  m.PushBusy(0);
  EXPECT_FALSE(ui.IsInputEnabled());
  m.PopBusy(0);
  EXPECT_FALSE(ui.IsInputEnabled());
  m.PopBusy(0);
  EXPECT_TRUE(ui.IsInputEnabled());

  // Both pushing and popping check the 0..7 range and log an index outside it.
  DebugCapture log;
  m.PushBusy(8);
  m.PopBusy(-1);
  EXPECT_NE(log.text().find("Busy counter 8 outside 0..7"), std::string::npos);
  EXPECT_NE(log.text().find("Busy counter -1 outside 0..7"), std::string::npos);
}

// The system pointer is shown or hidden once per change: a second hide leaves the display
// counter alone, so one show brings the pointer back.
TEST_F(HOMCursorManagerTest, SystemPointerHidesAndShowsOncePerChange) {
  // The hide count changes once per change of state: the second hide leaves it at shown - 1, and
  // one show restores the original count.
  HOMCursorManager& m = Ready();
  ASSERT_TRUE(platform::IsCursorShown());
  const int shown = platform::CursorShowCount();
  m.ShowSystemCursor(false);
  EXPECT_FALSE(platform::IsCursorShown());
  EXPECT_FALSE(WindowCursor::Instance().visible);
  m.ShowSystemCursor(false);
  EXPECT_EQ(platform::CursorShowCount(), shown - 1);
  m.ShowSystemCursor(true);
  EXPECT_TRUE(platform::IsCursorShown());
  EXPECT_TRUE(WindowCursor::Instance().visible);
  EXPECT_EQ(platform::CursorShowCount(), shown);
}

}  // namespace
