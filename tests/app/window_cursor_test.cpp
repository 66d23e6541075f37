/*
 * Tests WindowCursor against animated cursor files built byte by byte in a temporary "cursors"
 * folder. Each test writes its files, then Cursors() reloads the set so the folder's current
 * contents are read. Lookups by name ignore case, and the first cursor loaded becomes current and
 * is shown at once. The tests then check how SetCursor, Update and ShowSystemCursor drive the
 * system cursor, watched through GetCursor and the platform's show counter, and how the window
 * handler's SetCursorFile keeps what it read. The fixture resets the platform cursor state around
 * each test and reloads from the starting folder when done.
 */
#include "app/window_cursor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/window_handler.h"
#include "core/directory.h"
#include "core/log.h"
#include "platform/win32/cursor.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

// Appends v in little-endian order: 0x00020000 gives the bytes 00 00 02 00.
void Le32(std::string* s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A chunk is its 4-byte id, the body's size in 4 little-endian bytes, then the body; no padding
// byte is added for an odd size.
std::string RiffChunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  Le32(&s, static_cast<uint32_t>(body.size()));
  return s + body;
}

// A one-frame animated cursor: a side x side picture of one opaque colour.
std::string OneFrameAni(int side) {
  std::string cur;
  Le32(&cur, 0x00020000);  // reserved 0, type 2 (cursor)
  // A 16-bit image count of 1, after which come one 16-byte directory entry and the image.
  cur += std::string("\x01\x00", 2);
  // Width and height are single bytes, so side must stay below 256.
  cur.push_back(static_cast<char>(side));
  cur.push_back(static_cast<char>(side));
  cur += std::string(6, '\0');  // colours, reserved, hot spot
  // Each mask row is padded to whole 32-bit words: a side of 2 gives (2 + 31) / 32 * 4 = 4 bytes.
  const uint32_t maskStride = (static_cast<uint32_t>(side) + 31) / 32 * 4;
  const uint32_t pixels = static_cast<uint32_t>(side * side);
  // Image size is the 40-byte info header, 4 bytes per pixel and the mask: for side 2, 40 + 16 + 8
  // = 64.
  Le32(&cur, 40 + pixels * 4 + maskStride * static_cast<uint32_t>(side));
  // The image starts after the 6-byte file header and the 16-byte entry, at offset 22.
  Le32(&cur, 22);
  // The info header gives the height as side * 2 because the picture and its mask are stacked in
  // it; the fourth value fills the planes and bit-count fields at once.
  for (uint32_t v : {40u, static_cast<uint32_t>(side), static_cast<uint32_t>(side * 2), 0x200001u,
                     0u, 0u, 0u, 0u, 0u, 0u}) {
    Le32(&cur, v);
  }
  for (uint32_t i = 0; i < pixels; ++i) Le32(&cur, 0xFF336699);
  // An all-zero mask leaves every pixel of the picture showing.
  cur += std::string(maskStride * static_cast<uint32_t>(side), '\0');

  std::string header;
  // The first value, 36, is the header's own size, nine 4-byte values.
  for (uint32_t v : {36u, 1u, 1u, 0u, 0u, 0u, 0u, 10u, 1u}) Le32(&header, v);
  // The nesting is RIFF "ACON" holding the "anih" header and a LIST "fram" with the one "icon"
  // chunk.
  return RiffChunk("RIFF", "ACON" + RiffChunk("anih", header) +
                               RiffChunk("LIST", "fram" + RiffChunk("icon", cur)));
}

std::string g_window_cursor_log;
// Keeps every log line handed to it, so a test can search the text for a warning.
bool KeepWindowCursorLogLine(const char* line) {
  g_window_cursor_log += line;
  return true;
}

// Each test loads the cursors of its own folder; the shared set is loaded from the
// starting folder again at the end.
class WindowCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetCursorState();
    std::filesystem::create_directory(dir_.File("cursors"));
    folder_.emplace(dir_.path());
  }
  // The folder is left before the reload, so the shared set is read from the starting folder again
  // and not from the deleted temporary one.
  void TearDown() override {
    folder_.reset();
    WindowCursor::Instance().Reload();
    platform::ResetCursorState();
  }
  void Write(const std::string& name, const std::string& bytes) {
    dir_.Write("cursors/" + name, bytes);
  }
  // Reloads on every call, so files written just before are picked up.
  static WindowCursor& Cursors() {
    WindowCursor& wc = WindowCursor::Instance();
    wc.Reload();
    return wc;
  }
  // Returns nullptr for a name that was not loaded.
  static HCURSOR Handle(const std::string& name) {
    WindowCursor::CursorData* data = WindowCursor::Instance().cursors.Find(name);
    return data ? data->cursor : nullptr;
  }
  // The system arrow: a test sets it behind WindowCursor's back to see whether a later call
  // reached the system.
  static HCURSOR Arrow() { return LoadCursorA(nullptr, IDC_ARROW); }

  testing_support::TempDir dir_;
  std::optional<testing_support::ScopedWorkingFolder> folder_;
};

// On a case-sensitive file system both "Pointer.ani" and "pointer.ani" exist; since names match
// without regard to case, only one is kept, the one the directory scan lists first, whose order is
// read here rather than assumed.
TEST_F(WindowCursorTest, CaseTwinsKeepTheFirstListedFile) {
  Write("Pointer.ani", OneFrameAni(2));
  Write("pointer.ani", OneFrameAni(4));
  Write("zhand.ani", OneFrameAni(8));
  DirectoryList list;
  list.Scan("cursors/*.ani");
  ASSERT_EQ(list.GetCount(), 3);
  const int firstSide = list.GetEntry(0) == "cursors/Pointer.ani" ? 2 : 4;

  WindowCursor& wc = Cursors();
  EXPECT_EQ(wc.cursors.Size(), 2u);
  ASSERT_NE(wc.currentCursor, nullptr);
  EXPECT_EQ(wc.currentCursor, wc.cursors.Find("POINTER"));
  // The name is the file's title, without folder or extension, as "zhand" shows below.
  EXPECT_EQ(wc.currentCursor->name, list.GetEntryTitle(0));
  const platform::CursorFile* file = platform::CursorFileOf(wc.currentCursor->cursor);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->images[0].width, firstSide);
  EXPECT_EQ(GetCursor(), wc.currentCursor->cursor) << "the first cursor is shown at once";
  EXPECT_EQ(wc.cursors.Find("zHand")->name, "zhand");

  // Loading again destroys the cursors it held.
  const HCURSOR old = wc.currentCursor->cursor;
  // Leaving the temporary folder makes the reload read the starting folder, where this test
  // expects no cursor at all.
  folder_.reset();
  wc.Reload();
  // FALSE means the handle was already destroyed by the reload.
  EXPECT_EQ(DestroyCursor(old), FALSE);
  EXPECT_EQ(wc.currentCursor, nullptr);
  EXPECT_TRUE(wc.cursors.Empty());
}

TEST_F(WindowCursorTest, BrokenFileIsSkippedWithAWarning) {
  Write("a_broken.ani", "not a cursor");
  Write("b_good.ani", OneFrameAni(2));
  Log& log = Log::Instance();
  // Warnings are routed to the line callback so the skipped file's message can be found.
  log.lineCallback = &KeepWindowCursorLogLine;
  log.outputMask[MSG_WARNING] |= LOG_OUT_CALLBACK;
  g_window_cursor_log.clear();

  WindowCursor& wc = Cursors();
  EXPECT_NE(g_window_cursor_log.find("Unable to load cursor cursors/a_broken.ani"),
            std::string::npos)
      << g_window_cursor_log;
  EXPECT_EQ(wc.cursors.Size(), 1u);
  EXPECT_EQ(wc.cursors.Find("a_broken"), nullptr);
  ASSERT_NE(wc.currentCursor, nullptr);
  EXPECT_EQ(wc.currentCursor->name, "b_good");
  // An unknown name, even forced, leaves the current cursor as it was.
  wc.SetCursor("a_broken", true);
  EXPECT_EQ(wc.currentCursor->name, "b_good");
  EXPECT_TRUE(platform::IsCursorShown());
}

// No cursor at all is told once, with the files' state: the pointer stays the system's.
TEST_F(WindowCursorTest, NoCursorAtAllIsTold) {
  struct Case {
    const char* what;
    std::vector<std::string> broken;
    const char* line;
  };
  const Case cases[] = {
      {"no file", {}, "No cursor loaded from cursors/*.ani (no such file)"},
      {"every file broken", {"a.ani", "hand.ani"},
       "No cursor loaded from cursors/*.ani (none of the files reads)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_.File("cursors"));
    std::filesystem::create_directory(dir_.File("cursors"));
    // A RIFF header whose size covers only the "ACON" form type, with no chunks after it, so the
    // file does not load.
    for (const std::string& name : c.broken) Write(name, "RIFF\x04\0\0\0ACON");
    testing_support::DebugCapture log;
    WindowCursor& wc = Cursors();
    EXPECT_EQ(wc.currentCursor, nullptr);
    // The line appears exactly once per reload, not once per file.
    EXPECT_EQ(testing_support::CountOccurrences(log.text(), c.line), 1u) << log.text();
  }
  // One good file among broken ones: no such line.
  Write("pointer.ani", OneFrameAni(2));
  testing_support::DebugCapture log;
  Cursors();
  EXPECT_EQ(log.text().find("No cursor loaded"), std::string::npos) << log.text();
}

TEST_F(WindowCursorTest, SelectingCallsTheSystemOnlyForAChangeOrWhenForced) {
  Write("arrow.ani", OneFrameAni(2));
  Write("hand.ani", OneFrameAni(4));
  WindowCursor& wc = Cursors();
  ASSERT_EQ(wc.currentCursor, wc.cursors.Find("arrow"));

  // Another cursor is put in place behind its back: a call to the system would show.
  SetCursor(Arrow());
  // The same cursor, not forced: no call is made, so the arrow stays.
  wc.SetCursor("arrow", false);
  EXPECT_EQ(GetCursor(), Arrow());
  // Forcing calls the system even for an unchanged selection, and the name matches without regard
  // to case.
  wc.SetCursor("ARROW", true);
  EXPECT_EQ(GetCursor(), Handle("arrow"));
  wc.SetCursor("hand", false);
  EXPECT_EQ(GetCursor(), Handle("hand"));
  EXPECT_EQ(wc.currentCursor->name, "hand");
  // An unknown name changes neither the selection nor the shown cursor.
  wc.SetCursor("nothing", true);
  EXPECT_EQ(wc.currentCursor->name, "hand");
  EXPECT_EQ(GetCursor(), Handle("hand"));

  // Hidden: the selection is remembered but not shown.
  wc.visible = false;
  wc.SetCursor("arrow", false);
  EXPECT_EQ(wc.currentCursor->name, "arrow");
  EXPECT_EQ(GetCursor(), Handle("hand"));
  wc.visible = true;

  // Switched off: selections are ignored.
  wc.enabled = false;
  wc.SetCursor("hand", true);
  // Even a forced selection is dropped while disabled.
  EXPECT_EQ(wc.currentCursor->name, "arrow");
  EXPECT_EQ(GetCursor(), Handle("hand"));
}

// Update shows the current cursor again only while both enabled and visible are set.
TEST_F(WindowCursorTest, UpdateReappliesOnlyWhileEnabledAndVisible) {
  Write("arrow.ani", OneFrameAni(2));
  WindowCursor& wc = Cursors();
  SetCursor(Arrow());
  wc.enabled = false;
  wc.Update(0);
  EXPECT_EQ(GetCursor(), Arrow()) << "the system's cursor is left alone";
  wc.enabled = true;
  wc.visible = false;
  wc.Update(0);
  EXPECT_EQ(GetCursor(), Arrow());
  wc.visible = true;
  wc.Update(0);
  EXPECT_EQ(GetCursor(), Handle("arrow"));
}

// After the reset the counter stands at 0, so three shows bring it to 3 and one plain hide to 2,
// which is not below zero; a forced hide calls until it is below zero: 2, 1, 0, -1.
TEST_F(WindowCursorTest, ForcedHideDrivesTheCounterBelowZero) {
  WindowCursor& wc = Cursors();
  ShowCursor(TRUE);
  ShowCursor(TRUE);
  ShowCursor(TRUE);
  wc.ShowSystemCursor(false, false);
  EXPECT_EQ(platform::CursorShowCount(), 2);
  EXPECT_TRUE(wc.visible) << "one hide is not enough after three shows";
  wc.ShowSystemCursor(false, true);
  EXPECT_EQ(platform::CursorShowCount(), -1);
  EXPECT_FALSE(wc.visible);
  EXPECT_FALSE(platform::IsCursorShown());
  wc.ShowSystemCursor(false, true);
  EXPECT_EQ(platform::CursorShowCount(), -1) << "already hidden: no call";
  wc.ShowSystemCursor(true, true);
  EXPECT_EQ(platform::CursorShowCount(), 0);
  EXPECT_TRUE(wc.visible);
  EXPECT_TRUE(platform::IsCursorShown());
}

TEST_F(WindowCursorTest, NoCursorFilesLeaveTheSystemCursor) {
  // The folder is empty, so it can be removed, leaving the pattern nothing to match.
  std::filesystem::remove(dir_.File("cursors"));
  WindowCursor& wc = Cursors();
  EXPECT_TRUE(wc.cursors.Empty());
  EXPECT_EQ(wc.currentCursor, nullptr);
  wc.SetCursor("arrow", true);
  wc.Update(0);
  EXPECT_EQ(GetCursor(), Arrow());
  EXPECT_TRUE(platform::IsCursorShown());
}

// SetCursorFile loads a file by path and shows it, keeps what it loaded for later calls, and
// reports true even when a file fails to load, logging that failure once.
TEST_F(WindowCursorTest, TheWindowHandlerLoadsACursorFileOnceAndKeepsThePointerOnAFailure) {
  Write("hand.ani", OneFrameAni(4));
  WindowHandlerWin32 handler(640, 480);
  SetCursor(Arrow());
  EXPECT_TRUE(handler.SetCursorFile("cursors/hand.ani"));
  HCURSOR hand = GetCursor();
  ASSERT_NE(hand, Arrow());
  ASSERT_NE(platform::CursorFileOf(hand), nullptr);
  EXPECT_EQ(platform::CursorFileOf(hand)->images[0].width, 4);

  // Read once: later calls take the record, even with the file gone.
  std::filesystem::remove(dir_.File("cursors/hand.ani"));
  SetCursor(Arrow());
  EXPECT_TRUE(handler.SetCursorFile("cursors/hand.ani"));
  EXPECT_EQ(GetCursor(), hand);

  // A file that does not load is told of once; the pointer stays as it is.
  testing_support::DebugCapture log;
  EXPECT_TRUE(handler.SetCursorFile("cursors/none.ani"));
  EXPECT_TRUE(handler.SetCursorFile("cursors/none.ani"));
  EXPECT_EQ(GetCursor(), hand);
  EXPECT_TRUE(platform::IsCursorShown());
  const std::string text = log.text();
  const size_t first = text.find("Unable to load cursor cursors/none.ani");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find("Unable to load cursor", first + 1), std::string::npos) << text;
}

}  // namespace
