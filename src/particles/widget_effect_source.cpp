/*
 * Adapts particle systems to the two interfaces the interface layer asks for. WidgetSystem owns
 * its own Part2DSystem, loaded from a file, while CachedMoverParticles borrows a running copy from
 * Part2DCache and gives it back in its destructor. Both forward emission, tick and render calls,
 * and both draw with origin (0, 0) and scale 1, so system coordinates are drawn as they are.
 */
#include "particles/widget_effect_source.h"

#include <memory>
#include <string>

#include "particles/effect_store.h"
#include "particles/emitter.h"
#include "particles/emitter_group.h"
#include "ui/ui_mover_kinds.h"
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

// A running copy from the particle cache, given back when the action is deleted.
class CachedMoverParticles : public ui::MoverParticles {
 public:
  explicit CachedMoverParticles(Part2DSystem* system) : system_(system) {}
  // system_ is never null here, because TakeMoverParticles wraps only a system that Acquire
  // returned.
  ~CachedMoverParticles() override { Part2DCache::Instance().Release(system_); }
  int32_t GetEmitterCount() override { return system_->GetEmitterCount(); }
  int32_t GetFirstEmitterMax() override {
    Part2DEmitter* e = system_->GetEmitter(0);
    // Zero when the system has no first emitter.
    return e ? e->MaxC : 0;
  }
  bool FirstEmitterHasLive() override {
    Part2DEmitter* e = system_->GetEmitter(0);
    return e && e->GetLiveCount() > 0;
  }
  void EmitOnLine(const Vec2& from, const Vec2& to) override { system_->EmitOnLine(from, to); }
  void Tick(float dt) override { system_->Tick(dt); }
  void Render() override {
    system_->Render(Vec2(0.0f, 0.0f), 1.0f, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  }

 private:
  Part2DSystem* system_;
};

}  // namespace

std::unique_ptr<ui::UIWidgetParticles> LoadWidgetParticles(const std::string& file) {
  auto system = std::make_unique<WidgetSystem>(file);
  // A system that fails to load is destroyed here and never reaches the caller.
  if (!system->Load()) return nullptr;
  return system;
}

std::unique_ptr<ui::MoverParticles> TakeMoverParticles(const std::string& file) {
  Part2DSystem* system = Part2DCache::Instance().Acquire(file, 0, false);
  if (!system) return nullptr;
  return std::make_unique<CachedMoverParticles>(system);
}

}  // namespace part2d
