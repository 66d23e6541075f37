/*
 * Registers itself as the application's services while alive and puts back the registration it
 * replaced; particle and editor requests go to the test's makers, answering null when a maker is
 * unset.
 */
#include "doubles/fake_app_services.h"

#include "background/bg_scene.h"
#include "ui/ui_mover_kinds.h"
#include "ui/ui_particle_widget.h"

namespace ui {

FakeAppServices::FakeAppServices() : previous_(AppServices::Register(this)) {}

// Nested fakes must end in reverse order of creation, since each restores the registration it saw
// when it was made.
FakeAppServices::~FakeAppServices() {
  AppServices::Register(previous_);
}

std::unique_ptr<MoverParticles> FakeAppServices::TakeMoverParticles(
    const std::string& particleFile) {
  return moverParticles ? moverParticles(particleFile) : nullptr;
}

std::unique_ptr<UIWidgetParticles> FakeAppServices::LoadWidgetParticles(
    const std::string& particleFile) {
  return widgetParticles ? widgetParticles(particleFile) : nullptr;
}

std::unique_ptr<background::BGSceneEditor> FakeAppServices::OpenBackgroundEditor(
    background::BGScene* scene) {
  return editor ? editor(scene) : nullptr;
}

}  // namespace ui
