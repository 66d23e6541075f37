// The developer console's framework commands: a line ":name argument" runs the command
// registered under name (letter case ignored) with the argument. Gated commands run only in
// developer mode; a gated line outside it is still taken, so it never reaches the Lua path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/named_set.h"

namespace hom {

class HOMConsole {
 public:
  using Callback = void (*)(const std::string& argument, uintptr_t userWord);
  struct CommandRecord {
    Callback callback = nullptr;
    uintptr_t userWord = 0;
    bool gated = true;
  };

  HOMConsole() = default;
  virtual ~HOMConsole();
  HOMConsole(const HOMConsole&) = delete;
  HOMConsole& operator=(const HOMConsole&) = delete;

  // Adds or replaces the command; a null callback removes it.
  void RegisterCommand(const std::string& name, Callback callback, uintptr_t userWord, bool gated);
  const CommandRecord* FindCommand(const std::string& name) const { return commands_.Find(name); }
  size_t CommandCount() const { return commands_.Size(); }

  // True when the line was a registered command with an argument (run or, gated outside
  // developer mode, swallowed).
  bool Execute(const std::string& line);

  // Offers every console line to Execute before the console runs it as Lua.
  void Install();
  void Uninstall();
  bool IsInstalled() const { return installed_; }

 private:
  num::NamedSet<CommandRecord*> commands_{true};
  bool installed_ = false;
};

}  // namespace hom
