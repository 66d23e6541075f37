/*
 * Routes console lines of the form ":name argument" to callbacks kept in a named set, before the
 * console runs them as Lua. Install registers a free function under this object's address, with
 * that address also as the user word. The function casts the word back and calls Execute, so the
 * object must outlive its registration; the destructor uninstalls it.
 */
#include "hom/core/hom_console.h"

#include "hom/core/hom_sys_opt.h"
#include "ui/console.h"

namespace hom {

namespace {

bool HomConsoleLineHandler(const std::string& line, uintptr_t user) {
  return reinterpret_cast<HOMConsole*>(user)->Execute(line);
}

}  // namespace

HOMConsole::~HOMConsole() {
  Uninstall();
}

void HOMConsole::RegisterCommand(const std::string& name, Callback callback, uintptr_t userWord,
                                 bool gated) {
  // Removing first means a repeated name replaces the old record, and a null callback leaves none.
  commands_.Remove(name);
  if (!callback) return;
  auto record = std::make_unique<CommandRecord>();
  record->callback = callback;
  record->userWord = userWord;
  record->gated = gated;
  commands_.Add(name, std::move(record));
}

bool HOMConsole::Execute(const std::string& line) {
  if (line.empty() || line[0] != ':') return false;
  // The command ends at the first blank and the argument is the rest of the line, blanks included,
  // so ":give key a" gives command "give" and argument "key a".
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  const std::string command = line.substr(1, blank - 1);
  const std::string argument = line.substr(blank + 1);
  if (command.empty() || argument.empty()) return false;
  const CommandRecord* record = commands_.Find(command);
  if (!record || !record->callback) return false;
  if (record->gated) {
    HOMSysOpt* options = HOMSysOpt::Instance();
    // Answers true, so the line counts as handled and is not passed on, although nothing runs.
    if (!options || !options->IsDeveloperMode()) return true;
  }
  record->callback(argument, record->userWord);
  return true;
}

void HOMConsole::Install() {
  console::Console::Instance().SetCommandHandler(
      reinterpret_cast<uintptr_t>(this), &HomConsoleLineHandler, reinterpret_cast<uintptr_t>(this));
  installed_ = true;
}

void HOMConsole::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  console::Console::Instance().RemoveCommandHandler(reinterpret_cast<uintptr_t>(this));
}

}  // namespace hom
