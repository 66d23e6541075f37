/*
 * Runs the in-game console, a singleton that receives each log line through the log's line
 * callback and keeps the latest kMaxOutputLines of output. Entered lines go to the registered
 * command handlers first and are otherwise run as Lua in the console's own state. Init creates
 * that state and reads the layout values from the script's Console table; Shutdown and Reset
 * destroy it. OnKeyDown runs key bindings before any other check, then handles the toggle key and
 * the editing keys. Drawing and typing stop while a loading task runs, and that also closes the
 * console.
 */
#include "ui/console.h"

#include "core/log.h"
#include "core/screen_metrics.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "ui/app_services.h"
#include "ui/font_manager.h"

namespace console {

namespace {

constexpr uint32_t kConsoleBackspace = 8;
constexpr uint32_t kConsoleEnter = 13;
constexpr uint32_t kConsoleUp = 38;
constexpr uint32_t kConsoleDown = 40;
constexpr uint32_t kConsoleInsert = 45;
constexpr uint32_t kConsoleTextFlags = 0x40;

}  // namespace

Console& Console::Instance() {
  static Console instance;
  return instance;
}

Console::Console() {
  // The destructor removes the callback only if it is still this one.
  Log::Instance().lineCallback = &Console::OnLog;
}

Console::~Console() {
  if (Log::Instance().lineCallback == &Console::OnLog) Log::Instance().lineCallback = nullptr;
}

void Console::Init(const std::string& fileName) {
  // An existing state is reused, so a second Init loads another file into the same state.
  if (!state_) state_ = script::CreateState(true);
  // On failure the console still sets its background and keeps the default layout values.
  if (!state_ || !script::LoadScriptFile(state_, fileName)) {
    VLOG(MSG_WARNING, "Unable to open Console file " << fileName);
  }
  background_.SetImage(kBackgroundImage, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (state_) {
    // The current values are the fallbacks for missing fields.
    TextHeight = script::ReadGlobalFloat(state_, "Console", "TextHeight", TextHeight);
    PromptPos = script::ReadGlobalFloat(state_, "Console", "PromptPos", PromptPos);
    BackgroundHeight =
        script::ReadGlobalFloat(state_, "Console", "BackgroundHeight", BackgroundHeight);
  }
}

void Console::Shutdown() {
  background_.Release();
  if (state_) {
    LuaPlus::LuaState::Destroy(state_);
    state_ = nullptr;
  }
  VLOG(MSG_INIT, "Console shutdown");
}

bool Console::Execute(const std::string& line) {
  if (line.empty()) return false;
  // Copied: a handler may replace the list while it runs.
  const std::vector<CommandHandler> handlers = handlers_;
  for (const CommandHandler& h : handlers) {
    // The first handler that returns true takes the line; the line is then neither run as Lua nor
    // echoed.
    if (h.callback && h.callback(line, h.user)) return true;
  }
  if (!state_) return false;
  // A Lua error is only logged: the line still counts as handled and is echoed.
  if (state_->DoBuffer(line.data(), line.size(), line.c_str()) != 0) {
    VLOG(MSG_SCRIPT, "Lua error: " << state_->LastError());
  }
  if (echo) AddLine(line);
  return true;
}

void Console::AddLine(const std::string& text) {
  if (text.empty()) return;
  // Only one trailing newline is removed, so "a\n\n" is stored as "a\n".
  if (text.back() == '\n') {
    output_.push_back(text.substr(0, text.size() - 1));
  } else {
    output_.push_back(text);
  }
  // Once the list is one past the limit, the oldest line is erased.
  if (output_.size() > kMaxOutputLines) {
    output_.erase(output_.begin(),
                  output_.begin() + static_cast<long>(output_.size() - kMaxOutputLines));
  }
}

bool Console::OnLog(const char* text) {
  if (text) Instance().AddLine(text);
  return true;
}

void Console::SetCommandHandler(uintptr_t id, CommandCallback callback, uintptr_t user) {
  for (CommandHandler& h : handlers_) {
    // Registering an existing id replaces its callback and keeps its place in the order.
    if (h.id == id) {
      h.callback = callback;
      h.user = user;
      return;
    }
  }
  handlers_.push_back(CommandHandler{id, callback, user});
}

void Console::RemoveCommandHandler(uintptr_t id) {
  for (size_t i = 0; i < handlers_.size(); ++i) {
    if (handlers_[i].id == id) {
      // Only the first entry with the id is removed.
      handlers_.erase(handlers_.begin() + static_cast<long>(i));
      return;
    }
  }
}

void Console::BindKey(uint32_t key, const std::string& command) {
  for (KeyBinding& b : bindings_) {
    // Binding a key again replaces its command.
    if (b.key == key) {
      b.command = command;
      return;
    }
  }
  bindings_.push_back(KeyBinding{key, command});
}

bool Console::LoadingTaskRuns() {
  ui::AppServices* services = ui::AppServices::Get();
  if (!services || !services->IsLoadingTaskRunning()) return false;
  // Its drawing and its Lua would run beside the worker thread's loading.
  open = false;
  return true;
}

bool Console::TakesKey(const input::KeyRecord&) const {
  return open && !disabled_;
}

void Console::OnKeyDown(const input::KeyRecord& key) {
  const bool shift = input::IsShiftDown();
  // Copied: a bound command may bind other keys.
  const std::vector<KeyBinding> bindings = bindings_;
  for (const KeyBinding& b : bindings) {
    // Bindings run before the disabled and open checks, so they work while the console is closed.
    if (b.key == key.code) Execute(b.command);
  }
  if (disabled_) return;
  if (LoadingTaskRuns()) return;
  // After toggling, the same key code still reaches the switch below.
  if (key.code == toggleKey) open = !open;
  if (!open) return;
  switch (key.code) {
    case kConsoleBackspace:
      if (!input_.empty()) input_.pop_back();
      break;
    case kConsoleEnter: {
      // The line is copied because input_ is cleared below.
      const std::string line = input_;
      // The line is added before it runs, so any output it prints appears after it.
      AddLine(line);
      Execute(line);
      history_.push_back(line);
      // The cursor sits one past the newest entry, so the first Up shows the newest line.
      historyCursor_ = static_cast<int32_t>(history_.size());
      input_.clear();
      break;
    }
    case kConsoleUp:
      if (historyCursor_ > 0) {
        --historyCursor_;
        input_ = history_[static_cast<size_t>(historyCursor_)];
      }
      break;
    case kConsoleDown:
      // Down stops at the newest entry and never returns to an empty input.
      if (static_cast<int32_t>(history_.size()) - historyCursor_ > 1) {
        ++historyCursor_;
        input_ = history_[static_cast<size_t>(historyCursor_)];
      }
      break;
    case kConsoleInsert:
      // Only Shift+Insert pastes.
      if (shift) {
        std::string pasted;
        if (input::GetClipboardText(pasted)) input_ += pasted;
      }
      break;
    default:
      break;
  }
}

void Console::OnChar(uint32_t code) {
  if (!open || LoadingTaskRuns()) return;
  // Only the low byte is kept, read as signed: 0x141 gives 'A', while control bytes and bytes 128
  // to 255 are dropped.
  const auto c = static_cast<signed char>(static_cast<unsigned char>(code & 0xFF));
  if (c >= 32) input_.push_back(static_cast<char>(c));
}

void Console::Render() {
  if (disabled_ || !open || LoadingTaskRuns()) return;
  FontManager& fonts = FontManager::Instance();
  Font* font = fonts.defaultFont;
  if (!font) return;
  if (background_.HasImage()) {
    background_.BindTexture();
    background_.SetRect(Vec2(0.0f, 0.0f), Vec2(1.0f, BackgroundHeight), 0.0f, 0xFFFFFFFF);
    background_.Render();
  }
  const float lineHeight = font->GetLineHeight();
  if (TextHeight > 0.0f) {
    // Lines are drawn from the newest upward. Each moves up by its measured height less one pixel,
    // and the loop stops at the top of the screen.
    float y = TextHeight;
    const float onePixel = ScreenMetrics.invHeight;
    for (size_t i = output_.size(); i-- > 0;) {
      Vec2 pos(0.0f, 0.0f);
      Vec2 size(0.0f, 0.0f);
      font->MeasureText(output_[i], Vec2(1.0f, 0.0f), &pos, &size, kConsoleTextFlags);
      y -= size.y - onePixel;
      font->DrawText(output_[i], Vec2(0.02f, y), Vec2(1.0f, 1.0f), kConsoleTextFlags, 0xFFFFFFFF);
      if (y <= 0.0f) break;
    }
  }
  // The input line sits one line height above the bottom of the background.
  fonts.DrawTextFontF(Vec2(0.01f, BackgroundHeight - lineHeight), font, "%s", input_.c_str());
  // The queued prompt text is drawn now, after the output lines.
  fonts.RenderQueuedText();
}

void Console::Reset() {
  background_.Release();
  if (state_) {
    LuaPlus::LuaState::Destroy(state_);
    state_ = nullptr;
  }
  output_.clear();
  input_.clear();
  history_.clear();
  historyCursor_ = 0;
  bindings_.clear();
  handlers_.clear();
  // Unlike Shutdown, Reset also clears the output, history, bindings and handlers, and restores
  // the default flags and layout values.
  toggleKey = kDefaultToggleKey;
  open = false;
  disabled_ = false;
  echo = true;
  PromptPos = 0.4f;
  BackgroundHeight = 0.45f;
  TextHeight = 0.35f;
}

}  // namespace console
