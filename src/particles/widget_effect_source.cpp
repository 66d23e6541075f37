#include "particles/widget_effect_source.h"

#include <memory>
#include <string>

#include "particles/emitter_group.h"
#include "ui/ui_particle_widget.h"

namespace part2d {

namespace {

// A widget's own system, loaded from its file.
class WidgetSystem : public ui::UIWidgetParticles {
 public:
  explicit WidgetSystem(std::string file) : file_(std::move(file)) {}
  bool Load() { return system_.Load(file_); }
  const std::string& GetFileName() const override { return file_; }
  void EmitAlong(float dt, const Vec2& pos, const Vec2& size) override {
    system_.EmitAlong(dt, pos, size);
  }
  void Tick(float dt) override { system_.Tick(dt); }
  void Render() override {
    system_.Render(Vec2(0.0f, 0.0f), 1.0f, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  }

 private:
  std::string file_;
  Part2DSystem system_;
};

ui::UIWidgetParticles* LoadWidgetSystem(const std::string& file) {
  auto system = std::make_unique<WidgetSystem>(file);
  return system->Load() ? system.release() : nullptr;
}

}  // namespace

void InstallWidgetParticleSource() {
  ui::SetWidgetParticleSource(&LoadWidgetSystem);
}

}  // namespace part2d
