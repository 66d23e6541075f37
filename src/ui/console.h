// The on-screen developer console, and the one service that runs a line of script: a line
// goes to the registered command handlers first and runs as Lua in the console's own state
// otherwise. While open it shows the latest output lines and the input line at the top of
// the screen; log lines show in it too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/keyboard_device.h"
#include "ui/ui_sprite.h"

namespace LuaPlus {
class LuaState;
}

namespace console {

struct KeyBinding {
  uint32_t key = 0;
  std::string command;
};

// True when the handler took the line.
using CommandCallback = bool (*)(const std::string& line, uintptr_t user);

struct CommandHandler {
  uintptr_t id = 0;
  CommandCallback callback = nullptr;
  uintptr_t user = 0;
};

class Console : public input::KeyboardListener {
 public:
  static constexpr uint32_t kDefaultToggleKey = 0x7A;  // F11
  static constexpr size_t kMaxOutputLines = 50;
  static constexpr const char* kBackgroundImage = "ui_img/blue.png";

  // Built on first use: listens to the keyboard and takes the log's lines.
  static Console& Instance();
  ~Console() override;

  // Makes the script state and runs the file in it, then loads the background and reads
  // the sizes of the table Console. The application calls it once.
  void Init(const std::string& fileName);
  // Closes the state and drops the background (the application's shut-down).
  void Shutdown();

  // True when a handler took the line or it ran as Lua (a Lua error included); false for an
  // empty line, and when no handler took it and there is no script state to run it in.
  bool Execute(const std::string& line);
  void AddLine(const std::string& text);
  static bool OnLog(const char* text);

  void SetCommandHandler(uintptr_t id, CommandCallback callback, uintptr_t user);
  void RemoveCommandHandler(uintptr_t id);
  void BindKey(uint32_t key, const std::string& command);
  void SetDisabled(bool flag) { disabled_ = flag; }
  bool IsDisabled() const { return disabled_; }

  // Over everything else, once a frame.
  void Render();

  void OnKeyDown(const input::KeyRecord& key) override;
  void OnChar(uint32_t code) override;
  // While open every key is the console's: a Return that runs a line clicks nothing beneath.
  bool TakesKey(const input::KeyRecord& key) const override;

  const std::vector<std::string>& GetOutput() const { return output_; }
  const std::vector<std::string>& GetHistory() const { return history_; }
  const std::string& GetInput() const { return input_; }
  int32_t GetHistoryCursor() const { return historyCursor_; }
  const std::vector<CommandHandler>& GetHandlers() const { return handlers_; }
  const std::vector<KeyBinding>& GetBindings() const { return bindings_; }
  LuaPlus::LuaState* GetState() const { return state_; }
  bool HasBackground() const { return background_.HasImage(); }

  // Back to the state after construction (for tests); the keyboard registration stays.
  void Reset();

  uint32_t toggleKey = kDefaultToggleKey;
  bool open = false;
  bool echo = true;
  float PromptPos = 0.4f;
  float BackgroundHeight = 0.45f;
  float TextHeight = 0.35f;

 private:
  Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  // Closes the console while a loading task runs; true while one does.
  bool LoadingTaskRuns();

  bool disabled_ = false;
  ui::UISprite background_;
  std::vector<std::string> output_;
  std::string input_;
  LuaPlus::LuaState* state_ = nullptr;
  int32_t historyCursor_ = 0;
  std::vector<std::string> history_;
  std::vector<KeyBinding> bindings_;
  std::vector<CommandHandler> handlers_;
};

}  // namespace console
