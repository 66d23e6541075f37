// What the user interface and the scenes below the application ask of the program that
// composes them: the window (whether it is active, the system cursor over it, the part of the
// screen the game lies on), whether the window layer's loading task runs, the particle systems of the
// particle layer (which draws with this layer's sprites and so sits above it), and the
// background editor with the cheat flag that allows it. GameApp (src/shell) implements this
// and registers its one object.
#pragma once

#include <memory>
#include <string>

#include "core/math_vector.h"
#include "core/seam.h"

namespace background {
class BGScene;
class BGSceneEditor;
}  // namespace background

namespace ui {

class MoverParticles;
class UIWidgetParticles;

class AppServices {
  VANTOR_SEAM(AppServices)

 public:
  virtual ~AppServices() = default;

  // Whether the window is active; keys read as up while it is not. True without a window.
  virtual bool IsWindowActive() = 0;
  // The system cursor over the active window, in screen fractions; false when there is none.
  virtual bool GetWindowCursor(Vec2* position) = 0;
  // The part of the screen the game area lies on, in screen fractions (without a window the
  // whole screen).
  virtual void GetWindowViewRect(float* x0, float* y0, float* x1, float* y1) = 0;
  // Whether a loading task runs on the worker thread now; the console stays closed meanwhile.
  virtual bool IsLoadingTaskRunning() = 0;
  // A running copy of the particle file from the particle cache (given back when deleted),
  // or null when it cannot be had.
  virtual std::unique_ptr<MoverParticles> TakeMoverParticles(const std::string& particleFile) = 0;
  // A new system loaded from the file, or null when it cannot be loaded (the loader reports
  // why).
  virtual std::unique_ptr<UIWidgetParticles> LoadWidgetParticles(
      const std::string& particleFile) = 0;
  // The current profile's cheat flag, which allows the background editor's key.
  virtual bool IsCheatProfile() = 0;
  // A new background editor for the scene; null when none can be made.
  virtual std::unique_ptr<background::BGSceneEditor> OpenBackgroundEditor(
      background::BGScene* scene) = 0;
};

}  // namespace ui
