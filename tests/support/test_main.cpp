#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/win32/file_dialog.h"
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
  // Nor on a real file dialog: every dialog is cancelled unless a test answers it.
  platform::SetFileDialogHandler(
      [](const platform::FileDialogRequest&) -> std::optional<std::string> { return std::nullopt; });
  // Single-instance locks live in the runtime folder: one of its own per test process, so
  // test programs running side by side never see each other's game windows.
  const std::filesystem::path runtime =
      std::filesystem::temp_directory_path() / ("vantor-test-run-" + std::to_string(getpid()));
  std::filesystem::create_directories(runtime);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // Every global as it is now is what each test starts from (global_reset.h).
  testing_support::InstallGlobalReset();
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(runtime, ignored);
  return result;
}
