/*
 * Implements GetOpenFileNameA and GetSaveFileNameA: the record is checked and turned into a
 * FileDialogRequest. That request is answered by a test handler when one is set, otherwise by
 * zenity run through posix_spawnp when a desktop session exists, otherwise by a line typed on the
 * terminal. The chosen path is then checked against the record's flags and given the default
 * extension on save. It is written, with its name and extension offsets, into the record's
 * buffers. The handler lives in one function-local static shared by SetFileDialogHandler and every
 * dialog.
 */
#include "platform/win32/file_dialog.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// Passed to posix_spawnp so zenity runs with the program's own environment.
extern char** environ;

#include "platform/win32/shell.h"

namespace platform {
namespace {

// The most of zenity's answer that is read; a longer answer is no path we can take.
constexpr size_t kMaxDialogAnswer = 64 * 1024;

// An empty std::function in this slot means no handler is set, and the real dialogs run.
FileDialogHandler& FileDialogHandlerSlot() {
  static FileDialogHandler handler;
  return handler;
}

bool DialogPathIsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DialogPathIsFile(const std::string& path) {
  struct stat info;
  // Anything that exists and is not a folder counts as a file, so a device or fifo passes too.
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string DialogWorkingFolder() {
  char buffer[4096];
  // A working folder longer than the buffer, or one getcwd cannot report, falls back to ".".
  if (::getcwd(buffer, sizeof(buffer))) return buffer;
  return ".";
}

// Runs zenity with the arguments and returns what it printed, without the final newline;
// nothing when it could not start (started then false), was cancelled or printed nothing.
std::optional<std::string> RunFileDialogProgram(const std::vector<std::string>& args,
                                                bool* started) {
  *started = false;
  int fds[2];
  // O_CLOEXEC keeps both pipe ends out of the child except for the stdout copy dup2 makes there;
  // otherwise the child would hold a write end open and the read below would never see end of
  // file.
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // zenity gets /dev/null as stdin, so it cannot read from the program's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    // posix_spawnp returns its error number instead of setting errno, hence strerror(spawned).
    std::fprintf(stderr, "[file dialog] cannot run %s: %s\n", argv[0], std::strerror(spawned));
    return std::nullopt;
  }
  *started = true;
  std::string answer;
  bool tooLong = false;
  char chunk[4096];
  for (;;) {
    ssize_t got = ::read(fds[0], chunk, sizeof(chunk));
    if (got < 0 && errno == EINTR) continue;
    // 0 is end of file once zenity has closed its stdout; any other read error ends the loop too.
    if (got <= 0) break;
    if (answer.size() + static_cast<size_t>(got) > kMaxDialogAnswer) {
      tooLong = true;  // keep draining so the dialog is not blocked on a full pipe
      continue;
    }
    answer.append(chunk, static_cast<size_t>(got));
  }
  ::close(fds[0]);
  int status = 0;
  // The child is reaped whatever was read, so no zombie is left; waitpid is retried when a signal
  // interrupts it.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // zenity exits non-zero on cancel; an answer over the limit is refused whole rather than cut.
  if (tooLong || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  if (!answer.empty() && answer.back() == '\n') answer.pop_back();
  if (answer.empty()) return std::nullopt;
  return answer;
}

// Copies text with its terminator into a buffer of the given size; false when it does not fit.
bool CopyDialogText(const std::string& text, char* buffer, DWORD size) {
  // size counts the terminator: a 5-character path needs size 6.
  if (!buffer || text.size() + 1 > size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

BOOL FinishFileDialog(OPENFILENAMEA* record, const FileDialogRequest& request, std::string path) {
  // An embedded zero would cut the path short in the C buffer, so such a path is refused.
  if (path.empty() || path.find('\0') != std::string::npos) return FALSE;
  size_t slash = path.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (nameStart == path.size()) return FALSE;  // a folder, not a file
  if (request.save && !request.defaultExtension.empty() &&
      path.find('.', nameStart) == std::string::npos) {
    path += "." + request.defaultExtension;
  }
  // The folder is everything before the last slash, keeping "/" for a file at the root: "/a.sav"
  // gives "/", "x/a.sav" gives "x", and a bare name gives ".".
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  if ((request.flags & OFN_PATHMUSTEXIST) && !DialogPathIsFolder(folder)) return FALSE;
  if ((request.flags & OFN_FILEMUSTEXIST) && !DialogPathIsFile(path)) return FALSE;
  // The offsets written below are WORDs, so a longer path could not be described.
  if (path.size() > 0xFFFF) return FALSE;
  if (!CopyDialogText(path, record->lpstrFile, record->nMaxFile)) return FALSE;
  record->nFileOffset = static_cast<WORD>(nameStart);
  size_t dot = path.rfind('.');
  record->nFileExtension =
      dot != std::string::npos && dot > nameStart ? static_cast<WORD>(dot + 1) : 0;
  if (record->lpstrFileTitle && record->nMaxFileTitle > 0 &&
      !CopyDialogText(path.substr(nameStart), record->lpstrFileTitle, record->nMaxFileTitle)) {
    // A name that does not fit the title buffer leaves that buffer empty but does not fail the
    // dialog.
    record->lpstrFileTitle[0] = '\0';
  }
  return TRUE;
}

BOOL ShowFileDialog(OPENFILENAMEA* record, bool save) {
  // The file buffer is needed both for the initial name and for the answer.
  if (!record || !record->lpstrFile || record->nMaxFile == 0) return FALSE;
  if (record->lStructSize != OPENFILENAME_SIZE_VERSION_400A &&
      record->lStructSize != sizeof(OPENFILENAMEA)) {
    return FALSE;
  }
  FileDialogRequest request = MakeFileDialogRequest(*record, save);
  std::optional<std::string> chosen;
  if (const FileDialogHandler& handler = FileDialogHandlerSlot()) {
    chosen = handler(request);
  } else {
    bool started = false;
    if (HasDesktopSession()) chosen = RunFileDialogProgram(BuildZenityFileArguments(request), &started);
    // started is false both without a desktop session and when zenity could not be spawned; a
    // cancel in a started zenity does not fall back to the terminal.
    if (!started) {
      // No dialog program: the path is typed where the program was started from.
      if (::isatty(STDIN_FILENO)) {
        chosen = AskFileDialogPath(request, stdin, stderr);
      } else {
        std::fprintf(stderr, "[file dialog] %s: no dialog and no terminal, cancelled\n",
                     request.title.c_str());
      }
    }
  }
  if (!chosen) return FALSE;
  return FinishFileDialog(record, request, std::move(*chosen));
}

}  // namespace

FileDialogRequest MakeFileDialogRequest(const OPENFILENAMEA& record, bool save) {
  FileDialogRequest request;
  request.save = save;
  request.flags = record.Flags;
  if (record.lpstrTitle) request.title = record.lpstrTitle;
  if (record.lpstrInitialDir) request.initialFolder = record.lpstrInitialDir;
  if (record.lpstrDefExt) request.defaultExtension = record.lpstrDefExt;
  if (record.lpstrFile) {
    // strnlen bounds the initial name by nMaxFile, so a buffer holding no zero is not read past
    // its end.
    request.initialName.assign(record.lpstrFile, strnlen(record.lpstrFile, record.nMaxFile));
  }
  for (const char* at = record.lpstrFilter; at && *at;) {
    FileDialogRequest::Filter filter;
    filter.name = at;
    at += filter.name.size() + 1;
    std::string patterns = at;
    at += patterns.size() + 1;
    size_t start = 0;
    // <= lets the last pattern, which ends at the string's end, be taken; empty pieces are
    // skipped, so "*.sav;;*.bak;" gives two patterns.
    while (start <= patterns.size()) {
      size_t end = patterns.find(';', start);
      if (end == std::string::npos) end = patterns.size();
      if (end > start) filter.patterns.push_back(patterns.substr(start, end - start));
      start = end + 1;
    }
    request.filters.push_back(std::move(filter));
    if (patterns.empty()) break;  // a description without patterns ends the list
  }
  return request;
}

std::vector<std::string> BuildZenityFileArguments(const FileDialogRequest& request) {
  std::vector<std::string> args = {"zenity", "--file-selection"};
  if (!request.title.empty()) args.push_back("--title=" + request.title);
  if (request.save) {
    args.push_back("--save");
    if (request.flags & OFN_OVERWRITEPROMPT) args.push_back("--confirm-overwrite");
  }
  // A relative folder is made absolute from the working folder and given a trailing slash: "saves"
  // run from /home/p gives "/home/p/saves/" followed by the initial name.
  std::string folder = request.initialFolder.empty() ? "." : request.initialFolder;
  if (folder == ".") {
    folder = DialogWorkingFolder();
  } else if (folder[0] != '/') {
    folder = DialogWorkingFolder() + "/" + folder;
  }
  if (folder.back() != '/') folder += '/';
  args.push_back("--filename=" + folder + request.initialName);
  for (const FileDialogRequest::Filter& filter : request.filters) {
    if (filter.patterns.empty()) continue;
    // zenity splits a filter at '|': the description may not hold one.
    std::string entry = filter.name;
    for (char& c : entry) {
      if (c == '|') c = '/';
    }
    entry += " |";
    for (const std::string& pattern : filter.patterns)
      entry += " " + (pattern == "*.*" ? "*" : pattern);
    args.push_back("--file-filter=" + entry);
  }
  return args;
}

std::optional<std::string> AskFileDialogPath(const FileDialogRequest& request, FILE* in,
                                             FILE* out) {
  std::string patterns;
  for (const FileDialogRequest::Filter& filter : request.filters) {
    for (const std::string& pattern : filter.patterns) patterns += " " + pattern;
  }
  std::string folder = request.initialFolder.empty() ? "." : request.initialFolder;
  // An open with pattern *.sav and no title prints "File (open: *.sav)", then "Open path, relative
  // to ., empty to cancel: ".
  std::fprintf(out, "%s (%s%s%s)\n%s path, relative to %s, empty to cancel: ",
               request.title.empty() ? "File" : request.title.c_str(),
               request.save ? "save" : "open", patterns.empty() ? "" : ":", patterns.c_str(),
               request.save ? "Save to" : "Open", folder.c_str());
  std::fflush(out);
  std::string line;
  for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
    // A line over the limit cancels rather than being cut.
    if (line.size() >= kMaxDialogAnswer) return std::nullopt;
    line.push_back(static_cast<char>(c));
  }
  // A carriage return left by a terminal that sends CR LF is dropped.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return std::nullopt;
  // A relative answer is joined to the initial folder unless that folder is ".": "a.sav" with
  // folder "saves" gives "saves/a.sav".
  if (line[0] != '/' && folder != ".") line = folder + (folder.back() == '/' ? "" : "/") + line;
  return line;
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
  // The old handler is moved out before the new one moves in, so it is returned intact.
  FileDialogHandler old = std::move(FileDialogHandlerSlot());
  FileDialogHandlerSlot() = std::move(handler);
  return old;
}

}  // namespace platform

BOOL GetSaveFileNameA(OPENFILENAMEA* record) {
  return platform::ShowFileDialog(record, true);
}

BOOL GetOpenFileNameA(OPENFILENAMEA* record) {
  return platform::ShowFileDialog(record, false);
}
