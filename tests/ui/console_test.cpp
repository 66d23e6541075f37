/*
 * Tests the process-wide console: its fifty-line output buffer, command handlers that see each
 * executed line in registration order and may take it before it runs as Lua in the state that Init
 * creates, key bindings and the toggle key, input editing and history, drawing through a stub
 * font, and routing through the keyboard device. Every test shares Console::Instance(), so the
 * fixture resets it before and after each test. Handlers write into the global g_consoleSeen,
 * which lets a test check both which handlers saw a line and in what order.
 */
#include "ui/console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/hook.h"
#include "core/screen_metrics.h"
#include "doubles/fake_app_services.h"
#include "graphics/font.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"
#include "ui/ui_widget.h"

namespace {

using console::Console;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

// Each handler call adds an entry "h<user> <line>". SetUp clears it, and some tests clear it again
// between steps.
std::vector<std::string> g_consoleSeen;

// Returns true only for lines that start with ':'. The tests show that such a line stops at this
// handler, so later handlers and Lua never see it. The empty check keeps line[0] from being read
// on an empty string.
bool TakeColonLines(const std::string& line, uintptr_t user) {
  g_consoleSeen.push_back("h" + std::to_string(user) + " " + line);
  return !line.empty() && line[0] == ':';
}

// Returning false lets every line go on to the next handler and then to Lua.
bool SeeEveryLine(const std::string& line, uintptr_t user) {
  g_consoleSeen.push_back("h" + std::to_string(user) + " " + line);
  return false;
}

// Only the code is set; all other fields keep their defaults.
input::KeyRecord Key(uint32_t code) {
  input::KeyRecord k;
  k.code = code;
  return k;
}

// Every text measures 0.1 high; drawn texts are noted with their position.
class ConsoleFont : public Font {
 public:
  ConsoleFont() : Font("ConsoleFont") {}
  // Narrows each UTF-16 unit to a char, which is enough for the ASCII test texts. std::to_string
  // writes y with six decimals, as in "@0.252000".
  void DrawTextW(const std::u16string& text, const Vec2& pos, const Vec2&, uint32_t, uint32_t,
                 uint32_t) override {
    drawn.push_back(std::string(text.begin(), text.end()) + " @" + std::to_string(pos.y));
  }
  // Every text gets a size of 0.5 by 0.1, whatever its content.
  void MeasureTextW(const std::u16string&, const Vec2&, Vec2*, Vec2* size, uint32_t,
                    int*) override {
    *size = Vec2(0.5f, 0.1f);
  }
  float GetLineHeight() const override { return 0.05f; }
  void BindAtlas(bool) override {}
  std::vector<std::string> drawn;
};

class ConsoleTest : public ::testing::Test {
 protected:
  // The console is a singleton. Without the reset, handlers, bindings, output and history from one
  // test would reach the next.
  void SetUp() override {
    g_consoleSeen.clear();
    console_.Reset();
  }
  void TearDown() override { console_.Reset(); }

  // The cast to unsigned char keeps bytes above 127 from arriving as negative values.
  void Type(const std::string& text) {
    for (char c : text) console_.OnChar(static_cast<unsigned char>(c));
  }
  void Enter(const std::string& text) {
    Type(text);
    // Key code 13 submits the typed line.
    console_.OnKeyDown(Key(13));
  }
  // A missing or non-number global gives -1, which the tests use to show that a line never ran.
  double GlobalNumber(const char* name) {
    LuaPlus::LuaObject v = console_.GetState()->GetGlobal(name);
    return v.IsNumber() ? v.GetNumber() : -1.0;
  }

  Console& console_ = Console::Instance();
  // The program's console always has the application's services to ask.
  ui::FakeAppServices services_;
};

TEST_F(ConsoleTest, OutputKeepsTheNewestFiftyLinesWithoutTheirLastLineFeed) {
  struct Case {
    const char* text;
    const char* shown;  // nullptr: ignored
  };
  // A single trailing feed is dropped, "\n" alone becomes an empty line, an inner feed is kept,
  // and an empty text adds no line at all.
  const Case cases[] = {
      {"plain", "plain"}, {"ends in a feed\n", "ends in a feed"},
      {"\n", ""},         {"two\nlines", "two\nlines"},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const size_t before = console_.GetOutput().size();
    console_.AddLine(c.text);
    if (!c.shown) {
      EXPECT_EQ(before, console_.GetOutput().size());
    } else {
      EXPECT_EQ(c.shown, console_.GetOutput().back());
    }
  }
  // Sixty lines through the static log hook: the cap of fifty drops the oldest ten, so "log 10"
  // through "log 59" remain.
  for (int i = 0; i < 60; ++i) Console::OnLog(("log " + std::to_string(i)).c_str());
  ASSERT_EQ(50u, console_.GetOutput().size());
  EXPECT_EQ("log 10", console_.GetOutput().front());
  EXPECT_EQ("log 59", console_.GetOutput().back());
}

TEST_F(ConsoleTest, HandlersTakeLinesInRegistrationOrderBeforeLua) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("scripts"));
  dir.Write("scripts/console.lua", "Console = { TextHeight = 0.2, BackgroundHeight = 0.3 }");
  // The relative script path resolves inside the temporary folder.
  ScopedWorkingFolder folder(dir.path());
  // Lines before Init reach only the handlers.
  console_.SetCommandHandler(1, &SeeEveryLine, 10);
  // No Lua state exists yet. The handler still sees the line, but the line does not run, as the
  // check that "early" is unset shows later.
  console_.Execute("early = 1");
  EXPECT_EQ(std::vector<std::string>{"h10 early = 1"}, g_consoleSeen);

  console_.Init("scripts/console.lua");
  ASSERT_NE(nullptr, console_.GetState());
  EXPECT_FLOAT_EQ(0.2f, console_.TextHeight);
  EXPECT_FLOAT_EQ(0.3f, console_.BackgroundHeight);
  // The file does not set PromptPos, yet it reads 0.4 after Init.
  EXPECT_FLOAT_EQ(0.4f, console_.PromptPos);

  console_.SetCommandHandler(2, &TakeColonLines, 20);
  // Registering an id again replaces its callback in place.
  console_.SetCommandHandler(1, &TakeColonLines, 11);
  // Re-registering id 1 keeps the count at two and leaves id 1 in first place, ahead of id 2.
  ASSERT_EQ(2u, console_.GetHandlers().size());
  EXPECT_EQ(1u, console_.GetHandlers()[0].id);

  g_consoleSeen.clear();
  // Handler 1, now TakeColonLines with user 11, takes the line, so handler 2 never records it.
  console_.Execute(":quit");
  EXPECT_EQ(std::vector<std::string>{"h11 :quit"}, g_consoleSeen);

  g_consoleSeen.clear();
  // Neither handler takes this line, so both see it in registration order and it then runs as Lua.
  console_.Execute("x = 1 + 2");
  EXPECT_EQ((std::vector<std::string>{"h11 x = 1 + 2", "h20 x = 1 + 2"}), g_consoleSeen);
  EXPECT_EQ(3.0, GlobalNumber("x"));
  EXPECT_EQ(-1.0, GlobalNumber("early"));
  EXPECT_EQ("x = 1 + 2", console_.GetOutput().back());  // echoed

  // A Lua error is reported and the console goes on; without echo nothing is added.
  console_.echo = false;
  const size_t lines = console_.GetOutput().size();
  console_.Execute("this is not lua");
  console_.Execute("y = 4");
  EXPECT_EQ(4.0, GlobalNumber("y"));
  // An error report may add lines, so the test only checks that the output did not shrink.
  EXPECT_LE(lines, console_.GetOutput().size());
  EXPECT_NE("y = 4", console_.GetOutput().back());

  console_.RemoveCommandHandler(1);
  // Removing an unknown id changes nothing.
  console_.RemoveCommandHandler(99);
  ASSERT_EQ(1u, console_.GetHandlers().size());
  EXPECT_EQ(2u, console_.GetHandlers()[0].id);
}

TEST_F(ConsoleTest, MissingFileLeavesAWorkingStateAndTheDefaultSizes) {
  TempDir dir;
  ScopedWorkingFolder folder(dir.path());
  // Captures debug output so the test can check the error text about the missing file.
  testing_support::DebugCapture log_;
  console_.Init("scripts/console.lua");
  EXPECT_FLOAT_EQ(0.35f, console_.TextHeight);
  EXPECT_FLOAT_EQ(0.45f, console_.BackgroundHeight);
  EXPECT_FALSE(console_.HasBackground());
  ASSERT_NE(nullptr, console_.GetState());
  console_.Execute("z = 7");
  EXPECT_EQ(7.0, GlobalNumber("z"));
  EXPECT_NE(std::string::npos, log_.text().find("Unable to open Console file scripts/console.lua"));
}

TEST_F(ConsoleTest, ToggleBindingsAndDisabledState) {
  console_.SetCommandHandler(1, &SeeEveryLine, 0);
  // With no binding on the toggle key yet, this binding shares that key.
  console_.BindKey(0x7A, "bound f11");
  console_.BindKey(0x41, "bound a");
  console_.BindKey(0x7A, "f11 again");  // replaces the command
  ASSERT_EQ(2u, console_.GetBindings().size());

  // One press both runs the bound command through the handlers and opens the console.
  console_.OnKeyDown(Key(0x7A));
  EXPECT_TRUE(console_.open);
  EXPECT_EQ(std::vector<std::string>{"h0 f11 again"}, g_consoleSeen);

  // Disabled: bindings run, the toggle does nothing, characters are still taken while open.
  console_.SetDisabled(true);
  g_consoleSeen.clear();
  console_.OnKeyDown(Key(0x7A));
  console_.OnKeyDown(Key(0x41));
  EXPECT_TRUE(console_.open);
  EXPECT_EQ((std::vector<std::string>{"h0 f11 again", "h0 bound a"}), g_consoleSeen);
  Type("ab");
  EXPECT_EQ("ab", console_.GetInput());

  console_.SetDisabled(false);
  console_.OnKeyDown(Key(0x7A));
  EXPECT_FALSE(console_.open);
  Type("cd");  // closed: not taken
  EXPECT_EQ("ab", console_.GetInput());

  // Another toggle key.
  console_.toggleKey = 0x70;
  console_.OnKeyDown(Key(0x70));
  EXPECT_TRUE(console_.open);
}

// What lies under the console (the screen's keys).
class UnderConsole : public input::KeyboardListener {
 public:
  // Key-ups are recorded as code plus 1000, so downs and ups can be told apart in one list.
  void OnKeyDown(const input::KeyRecord& key) override { heard.push_back(key.code); }
  void OnKeyUp(const input::KeyRecord& key) override { heard.push_back(key.code + 1000); }
  std::vector<uint32_t> heard;
};

TEST_F(ConsoleTest, WhileOpenEveryKeyIsTheConsolesAlone) {
  input::KeyboardDevice& device = input::KeyboardDevice::Instance();
  UnderConsole under;
  auto press = [&device](uint32_t code) {
    device.OnKeyDown(code);
    device.OnKeyUp(code);
  };
  console_.SetCommandHandler(1, &SeeEveryLine, 0);
  // Both the press and the release of this key reach the listener, because the console was closed
  // when it went down.
  press(0x7A);  // opens it: the press came while it was closed
  ASSERT_TRUE(console_.open);
  Type("go");
  press(13);    // runs the line, and nothing beneath
  press(0x7A);  // closes it
  EXPECT_FALSE(console_.open);
  // This press reaches the listener, while Enter during the open session and the press that closed
  // the console did not.
  press(13);
  EXPECT_EQ(g_consoleSeen, std::vector<std::string>{"h0 go"});
  EXPECT_EQ(under.heard, (std::vector<uint32_t>{0x7A, 0x7A + 1000, 13, 13 + 1000}));
}

TEST_F(ConsoleTest, EditingAndHistory) {
  console_.SetCommandHandler(1, &SeeEveryLine, 0);
  console_.open = true;
  console_.OnKeyDown(Key(8));  // Backspace on an empty input
  EXPECT_EQ("", console_.GetInput());
  // 0xE9 (above 127) and 0x1F (a control code) are both refused. '~' is accepted and then removed
  // by the Backspace below.
  console_.OnChar(0xE9);  // 128..255 never
  console_.OnChar(0x1F);
  Type("ab~");
  console_.OnKeyDown(Key(8));
  EXPECT_EQ("ab", console_.GetInput());

  // Up does nothing here because the history is still empty.
  console_.OnKeyDown(Key(38));  // Up at cursor 0: nothing
  EXPECT_EQ("ab", console_.GetInput());

  console_.OnKeyDown(Key(13));
  Enter("");  // an empty line goes into the history but reaches no handler
  Enter("third");
  EXPECT_EQ((std::vector<std::string>{"ab", "", "third"}), console_.GetHistory());
  EXPECT_EQ((std::vector<std::string>{"h0 ab", "h0 third"}), g_consoleSeen);
  // The cursor equals the history size, three, which is one past the last entry.
  EXPECT_EQ(3, console_.GetHistoryCursor());
  EXPECT_EQ("", console_.GetInput());

  // Up moves the cursor from 3 to 2.
  console_.OnKeyDown(Key(38));  // recalls the line just entered
  EXPECT_EQ("third", console_.GetInput());
  console_.OnKeyDown(Key(40));  // on the last entry: nothing
  EXPECT_EQ("third", console_.GetInput());
  // Two more presses go to 1, the empty entry, and then to 0, "ab"; at 0 a further Up stays put.
  console_.OnKeyDown(Key(38));
  console_.OnKeyDown(Key(38));
  EXPECT_EQ("ab", console_.GetInput());
  console_.OnKeyDown(Key(38));
  EXPECT_EQ("ab", console_.GetInput());
  // Down from 0 moves to 1 and shows the empty line entered earlier.
  console_.OnKeyDown(Key(40));
  EXPECT_EQ("", console_.GetInput());
  EXPECT_EQ(1, console_.GetHistoryCursor());
}

TEST_F(ConsoleTest, StaysClosedWhileALoadingTaskRuns) {
  console_.open = true;
  services_.loadingTask = true;
  // While a loading task runs, a typed character closes the console and is not kept.
  console_.OnChar('a');
  EXPECT_FALSE(console_.open);
  // The toggle key cannot open the console during loading.
  console_.OnKeyDown(Key(0x7A));
  EXPECT_FALSE(console_.open);
  EXPECT_EQ("", console_.GetInput());
  services_.loadingTask = false;
  console_.OnKeyDown(Key(0x7A));
  EXPECT_TRUE(console_.open);
}

TEST_F(ConsoleTest, WidgetChunksAndTheOpenQueryReachTheConsole) {
  // Nothing to run a chunk in: reported, not dropped quietly. An empty chunk is no call.
  EXPECT_FALSE(ui::RunChunk("", nullptr));
  EXPECT_TRUE(vantor::ReportedHooks().empty());
  // A non-empty chunk with no Lua state fails and reports the "console" hook.
  EXPECT_FALSE(ui::RunChunk("chunk()", nullptr));
  EXPECT_EQ(std::vector<std::string>{"console"}, vantor::ReportedHooks());

  // A handler may take it; one that lets it pass leaves it unrun.
  console_.SetCommandHandler(1, &TakeColonLines, 0);
  EXPECT_TRUE(ui::RunChunk(":chunk", nullptr));
  // The handler lets the line pass, and with no state it cannot run, so the call returns false.
  EXPECT_FALSE(ui::RunChunk("other()", nullptr));
  EXPECT_EQ((std::vector<std::string>{"h0 :chunk", "h0 other()"}), g_consoleSeen);

  TempDir dir;
  ScopedWorkingFolder folder(dir.path());
  // The file is missing, but Init still makes a working state, so the chunk now runs.
  console_.Init("scripts/console.lua");
  EXPECT_TRUE(ui::RunChunk("ran = 5", nullptr));
  EXPECT_EQ(5.0, GlobalNumber("ran"));
  EXPECT_FALSE(ui::IsConsoleOpen());
  console_.open = true;
  EXPECT_TRUE(ui::IsConsoleOpen());
}

}  // namespace

namespace {

TEST_F(ConsoleTest, DrawsTheNewestLinesUpwardAndTheInputLineOnlyWhileOpenAndEnabled) {
  // The screen is 500 pixels high, so one pixel is 0.002. Each line step is 0.1 − 0.002 = 0.098.
  SetScreenMetrics(800, 500);
  ConsoleFont font;
  FontManager::Instance().defaultFont = &font;
  for (int i = 0; i < 10; ++i) console_.AddLine("line" + std::to_string(i));
  // Nothing is drawn while the console is closed, nor below while it is disabled.
  console_.Render();  // closed
  console_.open = true;
  console_.SetDisabled(true);
  console_.Render();
  EXPECT_TRUE(font.drawn.empty());

  console_.SetDisabled(false);
  Type("typed");
  // The newest line is drawn at 0.35 − 0.098 = 0.252, then 0.154 and 0.056. The line at −0.042
  // crosses the top and is the last one drawn. The input line is drawn at 0.4.
  console_.Render();
  // From y = 0.35 up by 0.1 less a pixel a line; the line that reaches the top is drawn.
  EXPECT_EQ((std::vector<std::string>{"line9 @0.252000", "line8 @0.154000", "line7 @0.056000",
                                      "line6 @-0.042000", "typed @0.400000"}),
            font.drawn);
  // Text is drawn straight through the font, not queued in the font manager.
  EXPECT_TRUE(FontManager::Instance().GetQueue().empty());
  FontManager::Instance().defaultFont = nullptr;
}

}  // namespace

namespace {

TEST_F(ConsoleTest, TheKeyboardOpensTheConsoleAndALineTypedThereRunsAsLua) {
  TempDir dir;
  ScopedWorkingFolder folder(dir.path());
  console_.Init("scripts/console.lua");
  input::KeyboardDevice& keyboard = input::KeyboardDevice::Instance();
  // The whole path: the keyboard device opens the console, typed characters fill its input, and
  // Enter runs the line in Lua.
  keyboard.OnKeyDown(0x7A);
  keyboard.OnKeyUp(0x7A);
  ASSERT_TRUE(console_.open);
  for (char c : std::string("answer = 6 * 7")) keyboard.OnChar(static_cast<unsigned char>(c));
  keyboard.OnKeyDown(13);
  keyboard.OnKeyUp(13);
  EXPECT_EQ(42.0, GlobalNumber("answer"));
}

}  // namespace
