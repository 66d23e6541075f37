// A recording stand-in for the file dialogs while alive: every request is kept, and the
// answers (a typed path, or a cancel) are taken from a script in order; once the script runs
// out, every dialog is cancelled. Stand-ins nest: the previous handler comes back when one
// goes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/file_dialog.h"

namespace platform {

class FakeFileDialogs {
 public:
  FakeFileDialogs();
  ~FakeFileDialogs();
  FakeFileDialogs(const FakeFileDialogs&) = delete;
  FakeFileDialogs& operator=(const FakeFileDialogs&) = delete;

  void Answer(const std::string& path) { answers_.emplace_back(path); }
  void Cancel() { answers_.emplace_back(std::nullopt); }
  const std::vector<FileDialogRequest>& requests() const { return requests_; }

 private:
  std::vector<FileDialogRequest> requests_;
  std::vector<std::optional<std::string>> answers_;
  size_t nextAnswer_ = 0;
  FileDialogHandler previous_;
};

}  // namespace platform
