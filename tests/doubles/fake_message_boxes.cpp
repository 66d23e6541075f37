/*
 * Installs a message-box handler that logs the text, caption and flags of each box and replies
 * from the scripted buttons, restoring the previous handler when destroyed.
 */
#include "doubles/fake_message_boxes.h"

#include <utility>

namespace platform {

FakeMessageBoxes::FakeMessageBoxes() {
  previous_ = SetMessageBoxHandler(
      [this](const std::string& text, const std::string& caption, uint32_t flags) {
        calls_.push_back({text, caption, flags});
        if (nextAnswer_ < answers_.size()) return answers_[nextAnswer_++];
        return DefaultMessageBoxButton(flags);
      });
}

FakeMessageBoxes::~FakeMessageBoxes() {
  SetMessageBoxHandler(std::move(previous_));
}

}  // namespace platform
