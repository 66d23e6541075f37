/*
 * Installs a dialog handler that logs each request and replies from the scripted answers, then
 * puts the previous handler back on destruction.
 */
#include "doubles/fake_file_dialogs.h"

#include <utility>

namespace platform {

FakeFileDialogs::FakeFileDialogs() {
  previous_ = SetFileDialogHandler([this](const FileDialogRequest& request) {
    requests_.push_back(request);
    if (nextAnswer_ < answers_.size()) return answers_[nextAnswer_++];
    return std::optional<std::string>();
  });
}

FakeFileDialogs::~FakeFileDialogs() {
  SetFileDialogHandler(std::move(previous_));
}

}  // namespace platform
