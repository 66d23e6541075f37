// A recording stand-in for the message boxes while alive: every box is kept, and the
// answers are taken from a script in order; once the script runs out, the default button
// is answered. Stand-ins nest: the previous handler comes back when one goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/message_box.h"

namespace platform {

class FakeMessageBoxes {
 public:
  struct Call {
    std::string text;
    std::string caption;
    uint32_t flags;
  };

  FakeMessageBoxes();
  ~FakeMessageBoxes();
  FakeMessageBoxes(const FakeMessageBoxes&) = delete;
  FakeMessageBoxes& operator=(const FakeMessageBoxes&) = delete;

  void Answer(int button) { answers_.push_back(button); }
  const std::vector<Call>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  std::vector<int> answers_;
  size_t nextAnswer_ = 0;
  MessageBoxHandler previous_;
};

}  // namespace platform
