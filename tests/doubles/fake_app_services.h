// A stand-in for the application's services while alive: the window's answers, the
// loading-task answer and the cheat flag are fields, and the particle systems and the background editor come from the
// makers a test sets (none set: null). Stand-ins nest: the previous services come back when
// one goes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/app_services.h"

namespace ui {

class FakeAppServices : public AppServices {
 public:
  FakeAppServices();
  ~FakeAppServices() override;
  FakeAppServices(const FakeAppServices&) = delete;
  FakeAppServices& operator=(const FakeAppServices&) = delete;

  bool IsWindowActive() override { return windowActive; }
  bool GetWindowCursor(Vec2* position) override { return cursor && cursor(position); }
  void GetWindowViewRect(float* x0, float* y0, float* x1, float* y1) override {
    *x0 = viewRect[0];
    *y0 = viewRect[1];
    *x1 = viewRect[2];
    *y1 = viewRect[3];
  }
  bool IsLoadingTaskRunning() override { return loadingTask; }
  std::unique_ptr<MoverParticles> TakeMoverParticles(const std::string& particleFile) override;
  std::unique_ptr<UIWidgetParticles> LoadWidgetParticles(const std::string& particleFile) override;
  bool IsCheatProfile() override { return cheat; }
  std::unique_ptr<background::BGSceneEditor> OpenBackgroundEditor(
      background::BGScene* scene) override;

  bool windowActive = true;
  std::function<bool(Vec2*)> cursor;  // none: no system cursor
  float viewRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  bool loadingTask = false;
  bool cheat = false;
  std::function<std::unique_ptr<MoverParticles>(const std::string&)> moverParticles;
  std::function<std::unique_ptr<UIWidgetParticles>(const std::string&)> widgetParticles;
  std::function<std::unique_ptr<background::BGSceneEditor>(background::BGScene*)> editor;

 private:
  AppServices* previous_ = nullptr;
};

}  // namespace ui
