// The GlobalReset listener (tests/support/global_reset.h): every engine global registered
// with it goes back to its program-start state. Each test changes globals and calls
// RestoreGlobals itself, as the listener does after every test.
#include "support/loading_progress.h"
#include "support/global_reset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "shell/game_app.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/game_rms.h"
#include "core/lang_rules.h"
#include "core/log.h"
#include "core/profiler.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "core/spline.h"
#include "core/str_man.h"
#include "doubles/d3d8_fake.h"
#include "graphics/debug_draw.h"
#include "graphics/flash_driver.h"
#include "graphics/graphics.h"
#include "platform/d3d8/d3d8_source.h"
#include "platform/flash/gameswf.h"
#include "platform/kernel/file_ops.h"
#include "platform/kernel/kernel.h"
#include "platform/luaplus/luaplus.h"
#include "platform/vfw/vfw.h"
#include "platform/win32/display.h"
#include "platform/win32/message_box.h"
#include "script/state_cache.h"
#include "script/state_holder.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/biped_file.h"
#include "ui/debug_menu.h"
#include "platform/gdi/gdi.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_sprite.h"

namespace {

using testing_support::RestoreGlobals;

// A global of this file, registered the way a test file registers its own.
int g_fileGlobal = 17;
// Registers a name, a reader of the value and a writer of a saved value; RestoreGlobals must bring
// g_fileGlobal back to 17, its value at program start, and RegisteredGlobals must list the name.
testing_support::GlobalRegistration g_fileGlobalRegistration(
    "global reset test value", [] { return g_fileGlobal; }, [](int saved) { g_fileGlobal = saved; });

// Do-nothing callbacks; the tests only compare their addresses with what the hooks hold after the
// restore.
bool CountLine(const char*) { return true; }
void CountLoading(void*) {}
void LogNothing(bool, const char*) {}
void* NoAlloc(void*, void*, size_t, size_t) { return nullptr; }

TEST(GlobalResetTest, ARegisteredGlobalOfATestFileGoesBack) {
  EXPECT_EQ(g_fileGlobal, 17);
  g_fileGlobal = 3;
  RestoreGlobals();
  EXPECT_EQ(g_fileGlobal, 17);
}

// Besides the engine globals, the list must include the name this file registered above.
TEST(GlobalResetTest, RegisteredNamesIncludeTheEngineGlobals) {
  std::vector<std::string> names = testing_support::RegisteredGlobals();
  for (const char* name : {"log", "profiler groups", "file system mounts", "resource manager",
                           "string table", "biped animation set", "keyboard", "g_app",
                           "global reset test value"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

// Changes the working folder, TZ and every platform hook, each hook counting its calls. After the
// restore, calling the real functions must reach none of the lambdas, which capture this test's
// locals by reference, so all counts stay 0.
TEST(GlobalResetTest, ProcessAndPlatformHooksGoBack) {
  const std::filesystem::path folder = std::filesystem::current_path();
  const char* tz = std::getenv("TZ");
  // Whether TZ was unset is kept separately, because after the restore an unset TZ and an empty
  // one must still differ.
  const std::string savedTz = tz ? tz : "";
  const bool hadTz = tz != nullptr;
  testing_support::TempDir dir;
  std::filesystem::current_path(dir.path());
  setenv("TZ", "Pacific/Auckland", 1);

  int boxes = 0, sinks = 0, sleeps = 0, faults = 0;
  platform::SetMessageBoxHandler([&](const std::string&, const std::string&, uint32_t) {
    ++boxes;
    return IDOK;
  });
  platform::SetDebugOutputSink([&](const char*) { ++sinks; });
  platform::SetCounterSource([] { return int64_t{42}; });
  platform::SetSleepHook([&](uint32_t) { ++sleeps; });
  platform::SetFileOpFaultHook([&](platform::FileOp, const std::string&) {
    ++faults;
    return true;
  });
  SetLastError(77);
  LuaPlus::LuaState::SetDefaultAllocator(&NoAlloc, &boxes);

  RestoreGlobals();

  EXPECT_EQ(std::filesystem::current_path(), folder);
  tz = std::getenv("TZ");
  EXPECT_EQ(tz != nullptr, hadTz);
  if (tz) {
    EXPECT_EQ(savedTz, tz);
  }
  MessageBoxA(nullptr, "restored handler", "GlobalResetTest", MB_OK);
  OutputDebugStringA("");
  Sleep(0);
  platform::WriteFileDurable(dir.File("f"), "x", 1);
  EXPECT_EQ(boxes + sinks + sleeps + faults, 0);
  int64_t ticks = 0;
  QueryPerformanceCounter(&ticks);
  EXPECT_NE(ticks, 42);
  EXPECT_NE(GetLastError(), 77u);
  // Starts at a pointer other than &boxes, so the check below fails only if the restored allocator
  // still hands back &boxes.
  void* allocUser = &sinks;
  EXPECT_NE(LuaPlus::LuaState::GetDefaultAllocator(&allocUser), &NoAlloc);
  EXPECT_NE(allocUser, &boxes);
}

// SetDisplaySource returns the source it replaces, so setting null and then putting the old one
// back only reads the current source. The address of an int stands in for the sources and is
// compared, never dereferenced.
TEST(GlobalResetTest, PlatformSourcesAndCountsGoBack) {
  platform::d3d8::Direct3DSource* d3d = platform::d3d8::CurrentDirect3DSource();
  platform::DisplaySource* display = platform::SetDisplaySource(nullptr);
  platform::SetDisplaySource(display);
  const int aviUses = vfw::AVIFileUseCount();
  // Two inits raise the AVI use count by two; the restore must bring the count back to what it
  // was.
  vfw::AVIFileInit();
  vfw::AVIFileInit();
  gameswf::register_log_callback(&LogNothing);
  int bass = 0;
  platform::d3d8::SetDirect3DSource(reinterpret_cast<platform::d3d8::Direct3DSource*>(&bass));
  platform::SetDisplaySource(reinterpret_cast<platform::DisplaySource*>(&bass));

  RestoreGlobals();

  EXPECT_EQ(platform::d3d8::CurrentDirect3DSource(), d3d);
  // Since SetDisplaySource returns the previous source, getting display back here shows the
  // restore had already reinstalled it.
  EXPECT_EQ(platform::SetDisplaySource(display), display);
  EXPECT_EQ(vfw::AVIFileUseCount(), aviUses);
  EXPECT_NE(gameswf::get_log_callback(), &LogNothing);
}

// A fake left active must be replaced by the one active before, both as the active fake and as the
// Direct3D source, and its Sleep hook must be removed with it.
TEST(GlobalResetTest, AFakeDirect3DLeftActiveIsPutAside) {
  platform::d3d8::FakeD3D* active = platform::d3d8::ActiveFake();
  auto fake = std::make_unique<platform::d3d8::FakeD3D>();
  platform::d3d8::UseFake(fake.get());

  RestoreGlobals();

  EXPECT_EQ(platform::d3d8::ActiveFake(), active);
  EXPECT_EQ(platform::d3d8::CurrentDirect3DSource(), active);
  Sleep(0);
  EXPECT_EQ(fake->Count("Sleep"), 0);  // its sleep hook is gone too
}

// Zeroes every output mask, flips decorate and thread safety, sets a line callback and opens a log
// file in a temporary folder; the restore must undo each of these.
TEST(GlobalResetTest, LogGoesBack) {
  Log& log = Log::Instance();
  const uint32_t mask = log.outputMask[MSG_WARNING];
  const bool decorate = log.decorate;
  const Log::LineCallback callback = log.lineCallback;
  const bool open = log.IsOpen();
  const bool threadSafe = log.IsThreadSafe();
  testing_support::TempDir dir;
  for (uint32_t& m : log.outputMask) m = 0;
  log.decorate = !decorate;
  log.lineCallback = &CountLine;
  log.Open(dir.File("cuca.log").c_str());
  log.SetThreadSafe(!threadSafe);

  RestoreGlobals();

  EXPECT_EQ(log.outputMask[MSG_WARNING], mask);
  EXPECT_EQ(log.decorate, decorate);
  EXPECT_EQ(log.lineCallback, callback);
  EXPECT_EQ(log.IsOpen(), open);
  EXPECT_EQ(log.IsThreadSafe(), threadSafe);
}

TEST(GlobalResetTest, CoreGlobalsGoBack) {
  util::Profiler& profiler = util::Profiler::Instance();
  const float rendering = profiler.GetTime("Rendering");
  const size_t groups = profiler.Size();
  profiler.AddTime("Rendering", 2.0f);
  profiler.AddTime("GlobalResetTest", 1.0f);
  // Marks the system error as shown with code 3 so the restore must clear both the code and the
  // shown flag.
  util::SystemError::Show(util::SystemError::Instance(), 3);

  testing_support::TempDir dir;
  testing_support::ArchiveBuilder archive;
  archive.Add("data/a.txt", "a");
  dir.Write("x.arc", archive.Build());
  const size_t mounts = vfs::FileSystem::Instance().GetArchiveCount();
  ASSERT_NE(vfs::FileSystem::Instance().MountArchive(dir.File("x.arc")), nullptr);

  std::string table = testing_support::LocBuilder().Add(u"reset_key", u"text").Build();
  vfs::FileData file;
  // The file only views the string's buffer (ownsData is false), so the string must outlive
  // LoadFromData.
  file.data = reinterpret_cast<uint8_t*>(table.data());
  file.size = static_cast<uint32_t>(table.size());
  file.ownsData = false;
  ASSERT_TRUE(lang::StrMan::Instance().LoadFromData(file, "reset.bin"));
  const std::string language = lang::Rules::Instance().GetLanguage();
  // Picks whichever language differs from the current one, so the change is real either way.
  lang::Rules::Instance().SetLanguage(language == "japanese" ? "english" : "japanese");

  const ScreenMetricsValues metrics = ScreenMetrics;
  const ScreenOffsetValues offset = ScreenOffset;
  const float scale = VerticalDisplayScale;
  const bool snap = PixelSnap;
  SetScreenMetrics(metrics.width + 10, metrics.height + 10);
  ScreenOffset = {offset.x + 3, offset.y + 4};
  VerticalDisplayScale = scale * 2.0f;
  PixelSnap = !snap;

  const int32_t frames = GameClock::Instance().frameCount;
  GameClock::Instance().Update();
  // The copy draws the value that the untouched generator would produce next; after the restore,
  // the real generator must produce that same value, which shows its state went back and not just
  // forward.
  RandomGen copy = RandomGen::Instance();
  const uint32_t firstDraw = copy.Next();
  RandomGen::Instance().Next();
  RandomGen::Instance().Next();

  RestoreGlobals();

  EXPECT_FLOAT_EQ(profiler.GetTime("Rendering"), rendering);
  EXPECT_FALSE(profiler.Contains("GlobalResetTest"));
  EXPECT_EQ(profiler.Size(), groups);
  EXPECT_EQ(util::SystemError::Instance().code, util::SystemError::kNoError);
  EXPECT_FALSE(util::SystemError::Instance().shown);
  EXPECT_EQ(vfs::FileSystem::Instance().GetArchiveCount(), mounts);
  EXPECT_EQ(lang::StrMan::Instance().GetString("reset_key"), u"");
  EXPECT_EQ(lang::Rules::Instance().GetLanguage(), language);
  EXPECT_EQ(ScreenMetrics.width, metrics.width);
  // invHeight is derived by SetScreenMetrics, so it must come back along with width and height.
  EXPECT_EQ(ScreenMetrics.invHeight, metrics.invHeight);
  EXPECT_EQ(ScreenOffset.x, offset.x);
  EXPECT_EQ(ScreenOffset.y, offset.y);
  EXPECT_EQ(VerticalDisplayScale, scale);
  EXPECT_EQ(PixelSnap, snap);
  EXPECT_EQ(GameClock::Instance().frameCount, frames);
  EXPECT_EQ(RandomGen::Instance().Next(), firstDraw);
}

TEST(GlobalResetTest, InstancePointersGoBack) {
  Graphics* graphics = Graphics::Instance();
  GameApp* app = g_app;
  GameRMS* rmsBefore = GameRMS::Instance();
  GameRMS rms;
  GameRMS::SetInstance(&rms);
  // The int stands in for a Graphics and a GameApp; the pointers are only compared, never used.
  int notAnObject = 0;
  Graphics::SetInstance(reinterpret_cast<Graphics*>(&notAnObject));
  g_app = reinterpret_cast<GameApp*>(&notAnObject);

  RestoreGlobals();

  EXPECT_EQ(Graphics::Instance(), graphics);
  EXPECT_EQ(g_app, app);
  EXPECT_EQ(GameRMS::Instance(), rmsBefore);
}

TEST(GlobalResetTest, DrawingAndScriptGlobalsGoBack) {
  dd::DebugDraw::Instance().AddLine2D(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), 0xFFFFFFFF);
  // Register returns the previous sink, so registering null here both reads and replaces it.
  math::SplineDebugSink* sink = math::SplineDebugSink::Register(nullptr);
  script::StateCache& cache = script::StateCache::Instance();
  const bool enabled = cache.IsEnabled();
  cache.SetEnabled(!enabled);
  auto table = std::make_unique<script::StateHolder>();
  script::DataHolderList::Instance().Add(table.get());

  RestoreGlobals();

  EXPECT_EQ(dd::DebugDraw::Instance().GetLine2DCount(), 0u);
  // Getting sink back shows the restore reinstalled it, and this call registers it again.
  math::SplineDebugSink* after = math::SplineDebugSink::Register(sink);
  EXPECT_EQ(after, sink);
  EXPECT_EQ(cache.IsEnabled(), enabled);
  const auto& tables = script::DataHolderList::Instance().Tables();
  // The holder is destroyed when the test ends, so the restore must have taken it off the list.
  EXPECT_EQ(std::find(tables.begin(), tables.end(), table.get()), tables.end());
}

TEST(GlobalResetTest, UiGlobalsGoBack) {
  input::KeyboardDevice& keyboard = input::KeyboardDevice::Instance();
  const size_t listeners = keyboard.GetListeners().size();
  keyboard.OnKeyDown(65);
  // The listener is still alive at the restore, yet the listener count must go back to what it
  // was.
  auto leftListening = std::make_unique<input::KeyboardListener>();
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  const float mouseX = mouse.GetX();
  const float mouseY = mouse.GetY();
  mouse.SetPosition(mouseX / 2.0f, mouseY / 3.0f);

  const std::vector<std::string> fontFiles = gdi::RegisteredFontFiles();
  const std::string faceFile = gdi::ResolveFaceFile("Verdana", 400);
  ASSERT_FALSE(faceFile.empty());
  // Registering a font file through GDI must be undone, leaving the registered files as before.
  EXPECT_GT(AddFontResourceA(faceFile.c_str()), 0);

  FontManager& fonts = FontManager::Instance();
  const uint32_t colour = fonts.debugColour;
  fonts.debugColour = ~colour;
  fonts.DrawTextF(Vec2(0.0f, 0.0f), "%s", "queued");

  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  const int items = menu.GetItemCount();
  menu.AddItem("GlobalResetTest", "Tests", 1, false);
  menu.Show();

  const int loads = bones::GetBinaryLoadCount();
  bones::SetBinaryLoadCount(loads + 7);
  int user = 0;
  // UseLoadingCallback returns the loading progress it installed; like the spline sink,
  // registering it again below returns the one the restore put back.
  ui::LoadingProgress* loading = testing_support::UseLoadingCallback(&CountLoading, &user);

  RestoreGlobals();

  EXPECT_FALSE(keyboard.IsKeyDown(65));
  EXPECT_FALSE(keyboard.GetKey(65)->changed);
  EXPECT_EQ(keyboard.GetListeners().size(), listeners);
  EXPECT_EQ(mouse.GetX(), mouseX);
  EXPECT_EQ(mouse.GetY(), mouseY);
  EXPECT_EQ(fonts.debugColour, colour);
  EXPECT_EQ(gdi::RegisteredFontFiles(), fontFiles);
  EXPECT_TRUE(fonts.GetQueue().empty());
  EXPECT_EQ(menu.GetItemCount(), items);
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(bones::GetBinaryLoadCount(), loads);
  ui::LoadingProgress* now = ui::LoadingProgress::Register(loading);
  EXPECT_EQ(now, loading);
}

}  // namespace
