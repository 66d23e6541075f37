#include "support/global_reset.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <system_error>

#include "app/auto_reload.h"
#include "app/boot_loader.h"
#include "shell/game_app.h"
#include "app/loading_task.h"
#include "gameflow/achievements.h"
#include "app/game_script.h"
#include "app/window_cursor.h"
#include "app/window_handler.h"
#include "audio/audio.h"
#include "audio/audio_manager.h"
#include "background/bg_element.h"
#include "background/bg_scene.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/game_rms.h"
#include "core/hook.h"
#include "core/lang_rules.h"
#include "core/log.h"
#include "core/profiler.h"
#include "core/random_gen.h"
#include "core/res_man.h"
#include "core/screen_metrics.h"
#include "core/spline.h"
#include "core/str_man.h"
#include "doubles/d3d8_fake.h"
#include "graphics/debug_draw.h"
#include "graphics/dx8_image.h"
#include "graphics/flash_driver.h"
#include "graphics/graphics.h"
#include "platform/d3d8/d3d8_gl.h"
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
#include "ui/biped_file.h"
#include "ui/debug_menu.h"
#include "ui/app_services.h"
#include "ui/sound_output.h"
#include "gameflow/game_flow_manager.h"
#include "game/tables/cuc_rand.h"
#include "game/pet/pet.h"
#include "game/pet/pet_actions.h"
#include "game/pet/pet_tables.h"
#include "script/script_constants.h"
#include "hom/core/hom_content.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_deferred_room.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_keyword_data.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room_pool.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_recipes.h"
#include "particles/effect_store.h"
#include "vfx/light_scene.h"
#include "editor/editor_main.h"
#include "gameflow/game_transition.h"
#include "gameflow/popup_animation.h"
#include "gameflow/popup_manager.h"
#include "gameflow/transition_manager.h"
#include "gameflow/ui_state.h"
#include "graphics/font.h"
#include "platform/bass/bass.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/cursor.h"
#include "platform/win32/file_dialog.h"
#include "platform/win32/icon.h"
#include "platform/win32/window.h"
#include "ui/console.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/sprite_set.h"
#include "ui/step_list.h"
#include "ui/swear_filter.h"
#include "ui/ui_auto_arrange.h"
#include "ui/ui_auto_resize.h"
#include "ui/ui_calendar.h"
#include "ui/ui_drag_widget.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover_kinds.h"
#include "ui/ui_particle_widget.h"
#include "ui/ui_skin.h"
#include "ui/ui_sprite.h"
#include "ui/ui_text_block.h"
#include "ui/ui_video_widget.h"
#include "ui/ui_widget.h"

namespace testing_support {

namespace {

struct Entry {
  std::string name;
  Saver save;
  Restorer restore;  // empty until the entry is saved
};

std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}

bool& SnapshotTaken() {
  static bool taken = false;
  return taken;
}

// A global that could not be put back as it was: later tests may see what this one left.
void Warn(const std::string& name, const char* what) {
  std::fprintf(stderr, "[global reset] %s: %s\n", name.c_str(), what);
}

// --- Registries keyed by name hash (num::NamedSet and its kin) ----------------------------
// Only the parts every form of the set has are used: iteration over (key, value) pairs,
// FindKey and RemoveKey (which deletes an owned value).

template <typename Set>
std::set<uint32_t> KeysOf(const Set& set) {
  std::set<uint32_t> keys;
  for (const auto& kv : set) keys.insert(kv.first);
  return keys;
}

// Removes, and so deletes, every entry whose key is not kept.
template <typename Set>
void RemoveKeysNotIn(Set& set, const std::set<uint32_t>& keep) {
  std::vector<uint32_t> extra;
  for (const auto& kv : set) {
    if (!keep.count(kv.first)) extra.push_back(kv.first);
  }
  for (uint32_t key : extra) set.RemoveKey(key);
}

// Copies of the values, by key.
template <typename Set>
auto CopyValues(const Set& set) {
  using Value = std::remove_pointer_t<decltype(set.FindKey(0u))>;
  std::map<uint32_t, Value> copies;
  for (const auto& kv : set) {
    if (const Value* v = set.FindKey(kv.first)) copies.emplace(kv.first, *v);
  }
  return copies;
}

// The entries added since are removed; the saved ones get their saved values back.
template <typename Set, typename Value>
void PutValuesBack(const std::string& name, Set& set, const std::map<uint32_t, Value>& saved) {
  std::set<uint32_t> keep;
  for (const auto& kv : saved) keep.insert(kv.first);
  RemoveKeysNotIn(set, keep);
  for (const auto& [key, value] : saved) {
    if (Value* v = set.FindKey(key)) {
      *v = value;
    } else {
      Warn(name, "an entry of the start state was removed and cannot be put back");
    }
  }
}

template <typename Set>
void RegisterNamedValues(const std::string& name, Set& (*instance)()) {
  RegisterGlobal(
      name, [instance] { return CopyValues(instance()); },
      [name, instance](const auto& saved) { PutValuesBack(name, instance(), saved); });
}

// Replaceable hooks of the form `Previous Set(New)`: the value is read by setting it back.
template <typename Hook>
void RegisterHook(const std::string& name, Hook (*set)(Hook)) {
  RegisterGlobal(
      name,
      [set] {
        Hook current = set(Hook());
        set(current);
        return current;
      },
      [set](const Hook& saved) { set(saved); });
}

// --- The process ---------------------------------------------------------------------------

void RegisterProcess() {
  // Tests change folder to read loose files relative to it.
  RegisterGlobal(
      "working folder", [] { return std::filesystem::current_path(); },
      [](const std::filesystem::path& saved) {
        std::error_code ec;
        if (std::filesystem::current_path(ec) != saved) std::filesystem::current_path(saved, ec);
        if (ec) Warn("working folder", "cannot change back");
      });
  // The variables the engine and the platform stand-ins read.
  for (const char* variable :
       {"TZ", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_DATA_HOME", "HOME"}) {
    const std::string var = variable;
    RegisterGlobal(
        "environment " + var,
        [var]() -> std::optional<std::string> {
          const char* v = std::getenv(var.c_str());
          return v ? std::optional<std::string>(v) : std::nullopt;
        },
        [var](const std::optional<std::string>& saved) {
          const char* now = std::getenv(var.c_str());
          if (saved ? (now && *saved == now) : !now) return;
          if (saved) {
            setenv(var.c_str(), saved->c_str(), 1);
          } else {
            unsetenv(var.c_str());
          }
          if (var == "TZ") tzset();
        });
  }
}

// --- Platform stand-ins --------------------------------------------------------------------

void RegisterPlatform() {
  // The current cursor, the show counter and the cursor clock; loaded cursors stay.
  RegisterReset("cursors", [] { platform::ResetCursorState(); });
  // The message queue, tracked key states, window classes and the clipboard.
  RegisterReset("window messages", [] { platform::ResetWindowMessages(); });
  // Program icon resources a test added (and the icons made from them).
  RegisterReset("icon resources", [] { platform::ForgetIconResources(); });
  // The recording Direct3D of tests/doubles. Made active, it also installs a sleep hook and
  // becomes the Direct3D source; both are put back below, after it.
  RegisterGlobal(
      "active d3d8 fake", [] { return platform::d3d8::ActiveFake(); },
      [](platform::d3d8::FakeD3D* saved) {
        if (platform::d3d8::ActiveFake() != saved) platform::d3d8::UseFake(saved);
      });

  // Kernel: debugger output, performance counter, sleeping, file-step faults.
  RegisterHook<platform::DebugSink>("debugger output sink", &platform::SetDebugOutputSink);
  RegisterHook<platform::CounterSource>("performance counter source",
                                        &platform::SetCounterSource);
  RegisterHook<platform::SleepHook>("sleep hook", &platform::SetSleepHook);
  RegisterHook<platform::FileOpFaultHook>("file operation fault hook",
                                          &platform::SetFileOpFaultHook);

  // Win32: message boxes (main installs the stderr handler before the snapshot), the display
  // source, the exit hook and the thread's last error.
  RegisterHook<platform::MessageBoxHandler>("message box handler",
                                            &platform::SetMessageBoxHandler);
  RegisterHook<platform::DisplaySource*>("display source", &platform::SetDisplaySource);
  RegisterHook<platform::ExitHook>("exit hook", &platform::SetExitHook);
  RegisterGlobal(
      "last error", [] { return GetLastError(); }, [](DWORD saved) { SetLastError(saved); });

  // Direct3D 8: what Direct3DCreate8 hands out (a test's recording device, say).
  RegisterGlobal(
      "Direct3D source", [] { return platform::d3d8::CurrentDirect3DSource(); },
      [](platform::d3d8::Direct3DSource* saved) { platform::d3d8::SetDirect3DSource(saved); });
  RegisterGlobal(
      "texture upload count", [] { return platform::d3d8::TextureUploadCount(); },
      [](uint64_t saved) { platform::d3d8::SetTextureUploadCount(saved); });
  RegisterGlobal(
      "GL call count", [] { return platform::d3d8::GLCallCount(); },
      [](uint64_t saved) { platform::d3d8::ResetGLCallCount(saved); });
  RegisterGlobal(
      "texture bind count", [] { return platform::d3d8::TextureBindCount(); },
      [](uint64_t saved) { platform::d3d8::ResetTextureBindCount(saved); });
  RegisterGlobal(
      "draw merging", [] { return platform::d3d8::DrawMerging(); },
      [](bool saved) { platform::d3d8::SetDrawMerging(saved); });
  RegisterGlobal(
      "exact nearest sampling", [] { return platform::d3d8::ExactNearestSampling(); },
      [](bool saved) { platform::d3d8::SetExactNearestSampling(saved); });
  RegisterGlobal(
      "opaque draws unblended", [] { return platform::d3d8::OpaqueDrawsUnblended(); },
      [](bool saved) { platform::d3d8::SetOpaqueDrawsUnblended(saved); });
  RegisterGlobal(
      "flat vertices", [] { return platform::d3d8::FlatVertices(); },
      [](bool saved) { platform::d3d8::SetFlatVertices(saved); });
  RegisterGlobal(
      "window presentation", [] { return platform::d3d8::WindowPresentation(); },
      [](bool saved) { platform::d3d8::SetWindowPresentation(saved); });
  RegisterGlobal(
      "window drawing", [] { return platform::d3d8::WindowDrawing(); },
      [](bool saved) { platform::d3d8::SetWindowDrawing(saved); });
  RegisterGlobal(
      "frame pixels", [] { return platform::d3d8::FramePixels(); },
      [](bool saved) { platform::d3d8::SetFramePixels(saved); });

  // Lua: the allocator of new states.
  RegisterGlobal(
      "Lua default allocator",
      [] {
        void* user = nullptr;
        lua_Alloc alloc = LuaPlus::LuaState::GetDefaultAllocator(&user);
        return std::make_pair(alloc, user);
      },
      [](const std::pair<lua_Alloc, void*>& saved) {
        LuaPlus::LuaState::SetDefaultAllocator(saved.first, saved.second);
      });

  // Video for Windows: AVIFileInit calls not matched by AVIFileExit.
  RegisterGlobal(
      "AVIFile use count", [] { return vfw::AVIFileUseCount(); },
      [](int saved) {
        while (vfw::AVIFileUseCount() > saved) vfw::AVIFileExit();
        while (vfw::AVIFileUseCount() < saved) vfw::AVIFileInit();
      });

  // Flash: the kit's callbacks and handlers.
  struct FlashHooks {
    gameswf::file_opener_callback opener;
    gameswf::fscommand_callback fscommand;
    gameswf::log_callback log;
    gameswf::render_handler* render;
    gameswf::sound_handler* sound;
  };
  RegisterGlobal(
      "Flash callbacks",
      [] {
        return FlashHooks{gameswf::get_file_opener_callback(), gameswf::get_fscommand_callback(),
                          gameswf::get_log_callback(), gameswf::get_render_handler(),
                          gameswf::get_sound_handler()};
      },
      [](const FlashHooks& saved) {
        gameswf::register_file_opener_callback(saved.opener);
        gameswf::register_fscommand_callback(saved.fscommand);
        gameswf::register_log_callback(saved.log);
        gameswf::set_render_handler(saved.render);
        gameswf::set_sound_handler(saved.sound);
      });
}

// --- Engine --------------------------------------------------------------------------------

// Pointers to objects a test makes: put back first, so that nothing restored after them
// calls through a pointer to an object that is gone.
void RegisterInstancePointers() {
  RegisterGlobal(
      "Graphics::Instance", [] { return Graphics::Instance(); },
      [](Graphics* saved) { Graphics::SetInstance(saved); });
  RegisterGlobal(
      "g_app", [] { return g_app; }, [](GameApp* saved) { g_app = saved; });
  // Read without the missing-application report: most tests run without one.
  RegisterGlobal(
      "running application",
      [] {
        AppBase* app = AppBase::Register(nullptr);
        AppBase::Register(app);
        return app;
      },
      [](AppBase* saved) { AppBase::Register(saved); });
  RegisterGlobal(
      "GameRMS::Instance", [] { return GameRMS::Instance(); },
      [](GameRMS* saved) { GameRMS::SetInstance(saved); });
}

void RegisterLog() {
  struct LogState {
    uint32_t masks[8];
    bool decorate;
    Log::LineCallback callback;
    bool open;
    bool threadSafe;
  };
  RegisterGlobal(
      "log",
      [] {
        Log& log = Log::Instance();
        LogState s{};
        for (int i = 0; i < 8; ++i) s.masks[i] = log.outputMask[i];
        s.decorate = log.decorate;
        s.callback = log.lineCallback;
        s.open = log.IsOpen();
        s.threadSafe = log.IsThreadSafe();
        return s;
      },
      [](const LogState& s) {
        Log& log = Log::Instance();
        if (log.GetCurrentLevel() != MSG_NO_LINE) Warn("log", "a test left a line unfinished");
        // A file a test opened (in its own temporary folder) is closed; Close drops the
        // thread-safety lock too, which is set again below.
        if (!s.open && log.IsOpen()) log.Close();
        if (s.open && !log.IsOpen()) Warn("log", "the log file open at start was closed");
        for (int i = 0; i < 8; ++i) log.outputMask[i] = s.masks[i];
        log.decorate = s.decorate;
        log.lineCallback = s.callback;
        if (log.IsThreadSafe() != s.threadSafe) log.SetThreadSafe(s.threadSafe);
      });
}

void RegisterCore() {
  // Each test hears the "not connected" report of an empty hook entry afresh.
  RegisterReset("hook reports", [] { vantor::ForgetHookReports(); });
  RegisterNamedValues<util::Profiler>("profiler groups", &util::Profiler::Instance);
  RegisterGlobal(
      "system error record", [] { return util::SystemError::Instance(); },
      [](const util::SystemError& saved) { util::SystemError::Instance() = saved; });

  // Nothing is mounted and no resource is held at start; an archive or resource cannot be
  // copied, so anything there then would stay.
  RegisterGlobal(
      "file system mounts", [] { return vfs::FileSystem::Instance().GetArchiveCount(); },
      [](size_t saved) {
        vfs::FileSystem& fs = vfs::FileSystem::Instance();
        if (fs.GetArchiveCount() == saved) return;
        if (saved == 0) {
          fs.UnmountAll();
        } else {
          Warn("file system mounts", "archives were mounted at start; left as they are");
        }
      });
  RegisterGlobal(
      "file system user folder", [] { return vfs::FileSystem::Instance().GetUserFolder(); },
      [](const std::string& saved) { vfs::FileSystem::Instance().SetUserFolder(saved); });
  RegisterGlobal(
      "resource manager", [] { return res::ResMan::Instance().GetCount(); },
      [](uint32_t saved) {
        if (saved != 0) {
          Warn("resource manager", "resources were held at start; left as they are");
          return;
        }
        res::ResMan::Instance().Reset();  // resources and creators
        ForgetSurfaceFileTypes();         // so that the surface creators register again
      });

  RegisterNamedValues<lang::StrMan>("string table", &lang::StrMan::Instance);
  RegisterGlobal(
      "language rules",
      [] {
        const lang::Rules& r = lang::Rules::Instance();
        return std::make_pair(r.GetRule() != nullptr, r.GetLanguage());
      },
      [](const std::pair<bool, std::string>& saved) {
        lang::Rules& r = lang::Rules::Instance();
        if (!saved.first) {
          r.Reset();  // no rule until a language is set
        } else if (!r.GetRule() || r.GetLanguage() != saved.second) {
          r.SetLanguage(saved.second);
        }
      });

  RegisterGlobal(
      "ScreenMetrics", [] { return ScreenMetrics; },
      [](const ScreenMetricsValues& saved) { ScreenMetrics = saved; });
  RegisterGlobal(
      "ScreenOffset", [] { return ScreenOffset; },
      [](const ScreenOffsetValues& saved) { ScreenOffset = saved; });
  RegisterGlobal(
      "VerticalDisplayScale", [] { return VerticalDisplayScale; },
      [](float saved) { VerticalDisplayScale = saved; });
  RegisterGlobal(
      "PixelSnap", [] { return PixelSnap; }, [](bool saved) { PixelSnap = saved; });
  RegisterGlobal(
      "WindowScale", [] { return WindowScale; },
      [](const WindowScaleValues& saved) { WindowScale = saved; });
  RegisterGlobal(
      "g_RenderToTexture", [] { return g_RenderToTexture; },
      [](bool saved) { g_RenderToTexture = saved; });

  RegisterGlobal(
      "game clock", [] { return GameClock::Instance(); },
      [](const GameClock& saved) { GameClock::Instance() = saved; });
  // Every test draws the same numbers from the shared generator.
  RegisterGlobal(
      "random generator", [] { return RandomGen::Instance(); },
      [](const RandomGen& saved) { RandomGen::Instance() = saved; });
}

void RegisterGraphics() {
  // Made at start, as in the game: it installs the splines' debug sink, saved below.
  RegisterReset(
      "debug draw queue", [] { dd::DebugDraw::Instance().Clear(); },
      [] { dd::DebugDraw::Instance(); });
  RegisterGlobal(
      "spline debug sink",
      [] {
        math::SplineDebugSink* sink = math::SplineDebugSink::Register(nullptr);
        math::SplineDebugSink::Register(sink);
        return sink;
      },
      [](math::SplineDebugSink* saved) { math::SplineDebugSink::Register(saved); });
}

void RegisterScript() {
  // The shared state cache is empty and off at start.
  RegisterGlobal(
      "script state cache", [] { return script::StateCache::Instance().IsEnabled(); },
      [](bool saved) {
        script::StateCache& cache = script::StateCache::Instance();
        if (cache.Size() > 0) {
          cache.SetEnabled(true);
          cache.ClearAll(true);
        }
        cache.SetEnabled(saved);
      });
  // Tables add and remove themselves; one a test left alive is taken off the list.
  RegisterGlobal(
      "data table list", [] { return script::DataHolderList::Instance().Tables(); },
      [](const std::vector<script::StateHolder*>& saved) {
        script::DataHolderList& list = script::DataHolderList::Instance();
        std::vector<script::StateHolder*> extra;
        for (script::StateHolder* t : list.Tables()) {
          if (std::find(saved.begin(), saved.end(), t) == saved.end()) extra.push_back(t);
        }
        for (script::StateHolder* t : extra) list.Remove(t);
      });
}

void RegisterUi() {
  // The cursor set of the working folder, scanned again once the folder is back.
  RegisterReset(
      "window cursors", [] { WindowCursor::Instance().Reload(); },
      [] { WindowCursor::Instance(); });
  // The debug menu listens to the keyboard for the program's life: made before the
  // keyboard's listeners are saved.
  RegisterReset(
      "debug menu", [] { dd::DebugMenu::Instance().Reset(); },
      [] { dd::DebugMenu::Instance(); });
  // The console listens to the keyboard for the program's life: made before its listeners
  // are saved.
  RegisterReset(
      "console", [] { console::Console::Instance().Reset(); },
      [] { console::Console::Instance(); });
  RegisterReset("step list", [] { ui::UIStepList::Instance().Reset(); });
  RegisterReset("auto-arrange groups", [] { ui::UIAutoArrange::Instance().Clear(); });
  RegisterReset("auto-resize records", [] { ui::UIAutoResize::Instance().Clear(); });
  RegisterGlobal(
      "video widget cache",
      [] {
        ui::UIVideoCache* cache = ui::UIVideoCache::Register(nullptr);
        ui::UIVideoCache::Register(cache);
        return cache;
      },
      [](ui::UIVideoCache* saved) { ui::UIVideoCache::Register(saved); });
  RegisterGlobal(
      "calendar today query", [] { return ui::GetCalendarTodayQuery(); },
      [](ui::CalendarTodayQuery saved) { ui::SetCalendarTodayQuery(saved); });
  RegisterReset("drag widget state", [] { ui::UIDragWidget::ResetDragState(); });
  RegisterGlobal(
      "application services",
      [] {
        ui::AppServices* services = ui::AppServices::Register(nullptr);
        ui::AppServices::Register(services);
        return services;
      },
      [](ui::AppServices* saved) { ui::AppServices::Register(saved); });
  // The UI manager listens to both devices for the program's life: made before their
  // listeners are saved.
  RegisterReset(
      "ui manager", [] { ui::UIManager::Instance().Reset(); }, [] { ui::UIManager::Instance(); });
  RegisterGlobal(
      "widget counters", [] { return std::make_pair(ui::GetCloneCounter(), ui::GetNonameCounter()); },
      [](const std::pair<int32_t, int32_t>& saved) {
        ui::SetCloneCounter(saved.first);
        ui::SetNonameCounter(saved.second);
      });
  RegisterGlobal(
      "text substitutions", [] { return ui::GetTextSubstitutions(); },
      [](const ui::TextSubstitutions& saved) { ui::GetTextSubstitutions() = saved; });
  // Read without the missing-output report: a test may have taken it away.
  RegisterGlobal(
      "sound output",
      [] {
        ui::SoundOutput* output = ui::SoundOutput::Register(nullptr);
        ui::SoundOutput::Register(output);
        return output;
      },
      [](ui::SoundOutput* saved) { ui::SoundOutput::Register(saved); });
  RegisterGlobal(
      "keyboard",
      [] {
        input::KeyboardDevice& k = input::KeyboardDevice::Instance();
        return std::make_pair(k.GetListeners(), k.IsLocked());
      },
      [](const std::pair<std::vector<input::KeyboardListener*>, bool>& saved) {
        input::KeyboardDevice& keyboard = input::KeyboardDevice::Instance();
        keyboard.ClearKeys();
        keyboard.SetLocked(saved.second);
        // A listener a test left alive stops listening; one of the start state that is gone
        // was destroyed and must not come back.
        const auto& listeners = saved.first;
        std::vector<input::KeyboardListener*> extra;
        for (input::KeyboardListener* l : keyboard.GetListeners()) {
          if (std::find(listeners.begin(), listeners.end(), l) == listeners.end()) {
            extra.push_back(l);
          }
        }
        for (input::KeyboardListener* l : extra) keyboard.RemoveListener(l);
      });
  RegisterGlobal(
      "mouse",
      [] {
        input::MouseDevice& m = input::MouseDevice::Instance();
        return std::make_tuple(m.position, m.GetListeners(), m.IsLocked());
      },
      [](const std::tuple<Vec2, std::vector<input::MouseListener*>, bool>& saved) {
        input::MouseDevice& mouse = input::MouseDevice::Instance();
        mouse.Reset();
        mouse.position = mouse.previousPosition = std::get<0>(saved);
        mouse.SetLocked(std::get<2>(saved));
        const auto& listeners = std::get<1>(saved);
        std::vector<input::MouseListener*> extra;
        for (input::MouseListener* l : mouse.GetListeners()) {
          if (l && std::find(listeners.begin(), listeners.end(), l) == listeners.end()) {
            extra.push_back(l);
          }
        }
        for (input::MouseListener* l : extra) mouse.RemoveListener(l);
      });

  RegisterGlobal(
      "font manager",
      [] {
        FontManager& fonts = FontManager::Instance();
        return std::make_tuple(KeysOf(fonts), fonts.debugColour, fonts.defaultFont);
      },
      [](const std::tuple<std::set<uint32_t>, uint32_t, Font*>& saved) {
        FontManager& fonts = FontManager::Instance();
        fonts.ClearQueue();  // before the fonts the queue points at go
        RemoveKeysNotIn(fonts, std::get<0>(saved));
        fonts.debugColour = std::get<1>(saved);
        fonts.defaultFont = std::get<2>(saved);
      });

  // Font files registered by a test are removed again, once per registration it added.
  RegisterGlobal(
      "registered font files", [] { return gdi::RegisteredFontFiles(); },
      [](const std::vector<std::string>& saved) {
        std::vector<std::string> now = gdi::RegisteredFontFiles();
        for (const std::string& file : saved) {
          auto it = std::find(now.begin(), now.end(), file);
          if (it != now.end()) now.erase(it);
        }
        for (const std::string& file : now) RemoveFontResourceA(file.c_str());
      });

  // The skin set: empty at start; skins a test loads are deleted.
  RegisterGlobal(
      "skin set", [] { return KeysOf(ui::UISkin::Instance()); },
      [](const std::set<uint32_t>& saved) { RemoveKeysNotIn(ui::UISkin::Instance(), saved); });

  // The shared animation set, made at start; it loads what the working folder holds then.
  RegisterNamedValues<bones::BipedAnimSet>("biped animation set", &bones::BipedAnimSet::Instance);
  RegisterGlobal(
      "biped binary load count", [] { return bones::GetBinaryLoadCount(); },
      [](int saved) { bones::SetBinaryLoadCount(saved); });
  RegisterGlobal(
      "loading callback",
      [] {
        ui::LoadingProgress* progress = ui::LoadingProgress::Register(nullptr);
        ui::LoadingProgress::Register(progress);
        return progress;
      },
      [](ui::LoadingProgress* saved) { ui::LoadingProgress::Register(saved); });
  RegisterGlobal(
      "ui language", [] { return ui::GetUILanguage(); },
      [](const std::string& saved) { ui::SetUILanguage(saved); });
  // The swear filter's word list: what a test loads or sets is dropped again.
  RegisterGlobal(
      "swear filter", [] { return SwearFilter::Instance().GetEntries(); },
      [](const std::vector<SwearFilter::Entry>& saved) {
        SwearFilter::Instance().SetEntries(saved);
      });
  // The shared sprite set starts empty; what a test loads goes with it.
  RegisterGlobal(
      "sprite set", [] { return ui::SpriteSet::Instance().IsLazyLoading(); },
      [](bool lazy) {
        ui::SpriteSet::Instance().Clear();
        ui::SpriteSet::Instance().SetLazyLoading(lazy);
      });
}

// Globals that are left alone, and why:
//  - Live-object records (platform windows, vfw DIB sections and memory DCs, the Flash
//    player count, DX8ImageCache's construction count): they only reflect objects that
//    exist; there is nothing to put back without the objects.
//  - Counters that only make names or log text unique (Combination's name counter).
//  - State set up afresh before each use (Dx8Graphics' 32-bit-mode flag, the scratch vertex
//    and index arrays, GameRMS's shared dummy profile, DrawContext's device).
//  - One-time start-up (SDL video, FFmpeg's log level, the counter's start time).

}  // namespace

void RegisterGlobalSaver(std::string name, Saver save) {
  Entry entry{std::move(name), std::move(save), nullptr};
  if (SnapshotTaken()) entry.restore = entry.save();
  Registry().push_back(std::move(entry));
}

void RegisterReset(std::string name, std::function<void()> reset,
                   std::function<void()> prepare) {
  RegisterGlobalSaver(std::move(name),
                      [reset = std::move(reset), prepare = std::move(prepare)]() -> Restorer {
                        if (prepare) prepare();
                        return reset;
                      });
}

std::vector<std::string> RegisteredGlobals() {
  std::vector<std::string> names;
  for (const Entry& e : Registry()) names.push_back(e.name);
  return names;
}

void SnapshotGlobals() {
  for (Entry& e : Registry()) e.restore = e.save();
  SnapshotTaken() = true;
}

void RestoreGlobals() {
  for (Entry& e : Registry()) {
    if (e.restore) e.restore();
  }
}

void GlobalReset::OnTestProgramStart(const ::testing::UnitTest&) {
  SnapshotGlobals();
  // What registration built on first use is cleared, as after every test.
  RestoreGlobals();
}

void GlobalReset::OnTestEnd(const ::testing::TestInfo&) { RestoreGlobals(); }

void GlobalReset::OnTestProgramEnd(const ::testing::UnitTest&) { RestoreGlobals(); }

void RegisterAudio() {
  // The audio object and the mixer under it, back to not started.
  RegisterReset("achievement tables", [] {
    AchievementData::ResetInstance();
    AchievementTriggerData::ResetInstance();
  });
  RegisterReset("audio object", [] {
    audio::AudioManager::ResetInstance();
    audio::Audio::ResetInstance();
    platform::bass::ResetForTests();
  });
  // The framework's cursor and sound-event managers and the content they read.
  RegisterReset("framework cursor manager", [] { hom::HOMCursorManager::ResetInstance(); });
  RegisterReset("framework sound-event manager", [] { hom::HOMAudioManager::ResetInstance(); });
  // The framework data tables of "infos/": built and read again on next use.
  RegisterReset("framework data tables", [] { hom::ResetDataTables(); });
  RegisterReset("recipe key buffer", [] { hom::RecipeKeyList::ResetInstance(); });
  RegisterGlobal(
      "framework content",
      [] {
        hom::HOMContent* current = hom::HOMContent::Register(nullptr);
        hom::HOMContent::Register(current);
        return current;
      },
      [](hom::HOMContent* const& saved) { hom::HOMContent::Register(saved); });
  // The framework's save store parts and the action registry.
  RegisterReset("framework save store parts", [] {
    hom::KeywordData::ResetInstance();
    hom::HOMProfileData::Instance().ResetToFresh();
    hom::HOMMinigameSaveRegistry::Instance().Reset();
    hom::HOMRoomChanges::Instance().Clear();
    hom::HOMTutorialSave().clear();
    hom::SaveLevel = 1;
  });
  RegisterReset("framework action registry",
                [] { hom::HOMActionRegistry::Instance().ResetToDefaults(); });
  // The framework's popups and overlays and the room events.
  RegisterReset("framework popup container", [] { hom::HOMPopupContainer::ResetInstance(); });
  RegisterReset("framework popup manager", [] { hom::HOMPopupManager::ResetInstance(); });
  RegisterReset("framework room events", [] {
    hom::RoomReleasedEvent().Clear();
    hom::ItemRemovedEvent().Clear();
  });
}

void RegisterGameFlow() {
  // The game-state machine with its transition manager, and the transitions' hooks.
  RegisterReset(
      "game flow manager", [] { gameflow::GameFlowManager::Instance().Reset(); },
      [] { gameflow::GameFlowManager::Instance(); });
  // The loading tasks' thread maker and the developer auto-reload object (made only when a
  // test asks for it).
  RegisterHook("thread create hook", &Thread::SetCreateHook);
  RegisterHook("auto-reload modifier query", &AutoReload::SetModifierQuery);
  RegisterReset("auto-reload object", [] { AutoReload::Destroy(); });
  RegisterGlobal("game script globals", &SaveGameScriptGlobals, &RestoreGameScriptGlobals);
  RegisterHook<platform::FileDialogHandler>("file dialog handler",
                                            &platform::SetFileDialogHandler);
  RegisterHook("transition random source", &gameflow::TransitionManager::SetRandomSource);
  RegisterReset("popup manager", [] { gameflow::UIPopupManager::Instance().Reset(); });
  RegisterReset("popup animations", [] { gameflow::UIPopupAnimations::Reset(); });
}

void RegisterPart2D() {
  // The particle-system cache, back to no entries (its copies and templates deleted).
  RegisterReset("particle system cache", [] { part2d::Part2DCache::Instance().Clear(); });
  RegisterGlobal(
      "light scene factory kind",
      [] { return vfx::VFXLightSceneFactory::Instance().preferredKind; },
      [](int32_t saved) { vfx::VFXLightSceneFactory::Instance().preferredKind = saved; });
}

void RegisterBackground() {
  // Every scene made stores the screen size as the size scene files are rescaled from.
  RegisterGlobal(
      "background reference size", [] { return background::BGScene::GetReferenceSize(); },
      [](const Vec2& saved) { background::BGScene::SetReferenceSize(saved); });
  RegisterReset("background components",
                [] { background::CustomComponentFactory::Instance().Clear(); });
}

void RegisterEditor() {
  // The editors' shared autosave prefix, index and count, and the modifier-key query.
  RegisterGlobal(
      "editor autosave state", [] { return editor::GetAutoSaveState(); },
      [](const editor::AutoSaveState& saved) { editor::GetAutoSaveState() = saved; });
  RegisterGlobal(
      "editor modifier query", [] { return editor::GetModifierQuery(); },
      [](editor::ModifierQuery saved) { editor::SetModifierQuery(saved); });
}

void RegisterPetGlobals() {
  // The pet tables, the pet and pet-action factories: read or built afresh on next use.
  RegisterReset("pet tables and factories", [] {
    pet::ResetPetTables();
    pet::PetActionFactory::ResetInstance();
    pet::PetFactory::ResetInstance();
  });
  RegisterGlobal(
      "pet random state", [] { return CucRandState(); },
      [](uint32_t saved) { CucSeedRand(saved); });
  // The script constants: read again by the next test that asks, from its own folder.
  RegisterReset("script constants", [] { script::ScriptConstants::ResetInstance(); });
}

// Kept in their own files, one per subsystem.
void RegisterRoomItemGlobals();
void RegisterRoomKindGlobals();
void RegisterVideoGlobals();
void RegisterDialogGlobals();
void RegisterPuzzleGlobals();
void RegisterBoardGlobals();
void RegisterGuideGlobals();
void RegisterInventoryGlobals();
void RegisterRoomGlobals();
void RegisterEffectGlobals();
void RegisterEffectItemGlobals();
void RegisterActionGlobals();
void RegisterGameStateGlobals();
void RegisterStoryGlobals();
void RegisterCutsceneGlobals();
void RegisterTutorialGlobals();
void RegisterGameShellGlobals();
void RegisterGameScreenGlobals();
void RegisterMinigameGlobals();
void RegisterItemMoveGlobals();
void RegisterRoomTransitionGlobals();
void RegisterJournalGlobals();
void RegisterTangramGlobals();
void RegisterLinkGlobals();
void RegisterDialogPlayerGlobals();
void RegisterItemStateGlobals();
void RegisterHOMinigameGlobals();
void RegisterRoomFxGlobals();
void RegisterSwapGlobals();
void RegisterGamePlayGlobals();
void RegisterDeveloperGlobals();
void RegisterPairKindGlobals();
void RegisterTripeaksGlobals();
void RegisterItemAnimGlobals();
void RegisterGamePanelGlobals();
void RegisterShopGlobals();
void RegisterEditorToolGlobals();
void RegisterCustomerGameGlobals();

void RegisterEngineGlobals() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Order matters on restore: the process and the platform hooks (where log lines go) first,
  // then pointers to test objects, then the log, then the rest.
  RegisterProcess();
  RegisterPlatform();
  RegisterInstancePointers();
  // The console takes the log's lines for the program's life: made before the log is saved.
  console::Console::Instance();
  RegisterLog();
  RegisterCore();
  RegisterGraphics();
  RegisterScript();
  RegisterUi();
  RegisterPart2D();
  RegisterBackground();
  RegisterEditor();
  RegisterGameFlow();
  RegisterAudio();
  // The shop's menus delete the pets they offer: before the pet tables go.
  RegisterShopGlobals();
  RegisterPetGlobals();
  RegisterRoomItemGlobals();
  RegisterRoomKindGlobals();
  RegisterDialogGlobals();
  RegisterPuzzleGlobals();
  RegisterBoardGlobals();
  RegisterGuideGlobals();
  RegisterInventoryGlobals();
  RegisterRoomGlobals();
  RegisterEffectGlobals();
  // Running effects hold videos: they go before the video cache is emptied.
  RegisterVideoGlobals();
  RegisterEffectItemGlobals();
  RegisterActionGlobals();
  RegisterGameStateGlobals();
  RegisterStoryGlobals();
  RegisterCutsceneGlobals();
  RegisterTutorialGlobals();
  RegisterGameShellGlobals();
  RegisterGameScreenGlobals();
  RegisterMinigameGlobals();
  RegisterItemMoveGlobals();
  RegisterRoomTransitionGlobals();
  RegisterJournalGlobals();
  RegisterTangramGlobals();
  RegisterLinkGlobals();
  RegisterPairKindGlobals();
  RegisterDialogPlayerGlobals();
  RegisterItemStateGlobals();
  RegisterRoomFxGlobals();
  RegisterHOMinigameGlobals();
  RegisterSwapGlobals();
  RegisterGamePlayGlobals();
  RegisterDeveloperGlobals();
  RegisterTripeaksGlobals();
  RegisterItemAnimGlobals();
  RegisterGamePanelGlobals();
  RegisterEditorToolGlobals();
  RegisterCustomerGameGlobals();
}

void InstallGlobalReset() {
  RegisterEngineGlobals();
  ::testing::UnitTest::GetInstance()->listeners().Append(new GlobalReset);
}

}  // namespace testing_support
