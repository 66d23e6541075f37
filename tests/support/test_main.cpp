#include <gtest/gtest.h>

#include <cstdio>

#include "platform/win32/message_box.h"
#include "support/global_reset.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // No test may wait on a real dialog, even under a display.
  platform::SetMessageBoxHandler([](const std::string& text, const std::string& caption,
                                    uint32_t flags) {
    std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
    return platform::DefaultMessageBoxButton(flags);
  });
  // Every global as it is now is what each test starts from (global_reset.h).
  testing_support::InstallGlobalReset();
  return RUN_ALL_TESTS();
}
