// The save and open file dialogs in the shape the engine calls them: a filled OPENFILENAMEA
// record in, the chosen path written into its file buffer. Shown by running `zenity` with an
// argument list (never through a shell); whatever the player types is only ever data.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

struct HWND__;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// The record size callers set in lStructSize (the pre-2000 layout); sizeof is taken too.
constexpr DWORD OPENFILENAME_SIZE_VERSION_400A = 76;

struct OPENFILENAMEA {
  DWORD lStructSize = 0;
  HWND__* hwndOwner = nullptr;  // not used
  void* hInstance = nullptr;    // not used
  // Pairs of (description, ';'-separated patterns), each ending with '\0', the list ending
  // with a second '\0'.
  const char* lpstrFilter = nullptr;
  char* lpstrCustomFilter = nullptr;  // not used
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;
  char* lpstrFile = nullptr;  // in: the initial name (may be empty); out: the chosen path
  DWORD nMaxFile = 0;
  char* lpstrFileTitle = nullptr;  // out: the chosen name without its folder; may be null
  DWORD nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0;               // out: where the name starts in lpstrFile
  WORD nFileExtension = 0;            // out: where the extension starts (0: none)
  const char* lpstrDefExt = nullptr;  // added to a saved name without an extension
};

// True with the chosen path in lpstrFile; false when cancelled, when the path does not fit
// the buffers, or when no dialog could be shown.
BOOL GetSaveFileNameA(OPENFILENAMEA* record);
BOOL GetOpenFileNameA(OPENFILENAMEA* record);

namespace platform {

// What a dialog asks, taken from the record.
struct FileDialogRequest {
  struct Filter {
    std::string name;
    std::vector<std::string> patterns;  // empty patterns dropped
  };
  bool save = false;
  std::string title;
  std::string initialFolder;
  std::string initialName;
  std::string defaultExtension;
  std::vector<Filter> filters;
  DWORD flags = 0;
};

FileDialogRequest MakeFileDialogRequest(const OPENFILENAMEA& record, bool save);

// The program and argument vector the real dialog runs (argv[0] is "zenity").
std::vector<std::string> BuildZenityFileArguments(const FileDialogRequest& request);

// Without a dialog program the path is typed on the terminal: the request is described on
// out, one line is read from in; an empty line or end of input cancels. A relative answer is
// taken from the request's initial folder.
std::optional<std::string> AskFileDialogPath(const FileDialogRequest& request, FILE* in,
                                             FILE* out);

// Replaces every dialog with a function (tests): it answers the path the player chose, or
// nothing for a cancel. An empty handler restores the real dialogs. Returns the previous one.
using FileDialogHandler =
    std::function<std::optional<std::string>(const FileDialogRequest& request)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

}  // namespace platform
