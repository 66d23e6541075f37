// The loading callback served by a plain function and user word, as tests count steps:
// UseLoadingCallback registers one shared callback (a null function unregisters it) and
// answers the one registered before.
#pragma once

#include "ui/ui_sprite.h"

namespace testing_support {

using LoadingFunction = void (*)(void* user);

inline ui::LoadingProgress* UseLoadingCallback(LoadingFunction function, void* user) {
  struct FunctionProgress : ui::LoadingProgress {
    void OnLoadingStep() override {
      if (function) function(user);
    }
    LoadingFunction function = nullptr;
    void* user = nullptr;
  };
  static FunctionProgress progress;
  progress.function = function;
  progress.user = user;
  return ui::LoadingProgress::Register(function ? &progress : nullptr);
}

}  // namespace testing_support
