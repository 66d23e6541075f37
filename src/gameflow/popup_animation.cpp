#include "gameflow/popup_animation.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "audio/audio_manager.h"
#include "particles/effect_store.h"
#include "particles/emitter.h"
#include "particles/emitter_group.h"
#include "script/script_runtime.h"
#include "ui/ui_mover_kinds.h"
#include "ui/ui_widget.h"

namespace gameflow {

namespace {

// A running copy from the particle cache, given back when the action is deleted.
class CachedMoverParticles : public ui::MoverParticles {
 public:
  explicit CachedMoverParticles(part2d::Part2DSystem* system) : system_(system) {}
  ~CachedMoverParticles() override { part2d::Part2DCache::Instance().Release(system_); }
  int32_t GetEmitterCount() override { return system_->GetEmitterCount(); }
  int32_t GetFirstEmitterMax() override {
    part2d::Part2DEmitter* e = system_->GetEmitter(0);
    return e ? e->MaxC : 0;
  }
  bool FirstEmitterHasLive() override {
    part2d::Part2DEmitter* e = system_->GetEmitter(0);
    return e && e->GetLiveCount() > 0;
  }
  void EmitOnLine(const Vec2& from, const Vec2& to) override { system_->EmitOnLine(from, to); }
  void Tick(float dt) override { system_->Tick(dt); }
  void Render() override {
    system_->Render(Vec2(0.0f, 0.0f), 1.0f, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  }

 private:
  part2d::Part2DSystem* system_;
};

ui::MoverParticles* TakeCachedParticles(const std::string& file) {
  part2d::Part2DSystem* system = part2d::Part2DCache::Instance().Acquire(file, 0, false);
  return system ? new CachedMoverParticles(system) : nullptr;
}

void ReadNameList(const LuaPlus::LuaObject& table, std::vector<std::string>& out) {
  if (!table.IsTable()) return;
  const int n = table.GetLength();
  for (int i = 1; i <= n; ++i) out.push_back(script::ObjectToString(table.RawGetByIndex(i), ""));
}

bool PopupVecDiffers(const Vec2& a, const Vec2& b) {
  return !(std::fabs(a.x - b.x) < 0.000001f && std::fabs(a.y - b.y) < 0.000001f);
}

}  // namespace

void InstallPopupParticleSource() {
  ui::SetMoverParticleSource(&TakeCachedParticles);
}

std::string PickRandomName(const std::vector<std::string>& names) {
  if (names.empty()) return std::string();
  return names[static_cast<size_t>(std::rand()) % names.size()];
}

bool UIPopupAnimations::loaded_ = false;

UIPopupAnimations& UIPopupAnimations::Storage() {
  static UIPopupAnimations instance;
  return instance;
}

UIPopupAnimations& UIPopupAnimations::Instance() {
  if (!loaded_) {
    loaded_ = true;
    Storage().Load();
  }
  return Storage();
}

void UIPopupAnimations::Load() {
  startAnimations.clear();
  endAnimations.clear();
  StateHolder::Load(kFileName);
  if (!state_) return;
  ReadNameList(GetObject("StartAnimations"), startAnimations);
  ReadNameList(GetObject("EndAnimations"), endAnimations);
}

void UIPopupAnimations::Reset() {
  if (!loaded_) return;
  loaded_ = false;
  Storage().CloseState();
  Storage().startAnimations.clear();
  Storage().endAnimations.clear();
}

std::string UIPopupAnimations::RandomStartAnimation() const {
  return PickRandomName(startAnimations);
}

std::string UIPopupAnimations::RandomEndAnimation() const {
  return PickRandomName(endAnimations);
}

bool UIPopupAnimations::Play(ui::UIWidget* panel, const std::string& name, float delay,
                             bool endAnimation, const ui::MoverDelegate& callback) {
  if (!panel || !state_ || name.empty()) return false;
  LuaPlus::LuaObject anim = GetObject(name);
  if (!anim.IsTable()) return false;
  panel->StopMovers();
  Vec2 current = panel->GetRelativePos();
  const int n = anim.GetLength();
  for (int i = 1; i <= n; ++i) {
    const LuaPlus::LuaObject step = anim.RawGetByIndex(i);
    const float duration = script::ReadFloat(step, "Duration", 1.0f);
    const std::string sound = script::ReadString(step, "Audio", "");
    const Vec2 pos = script::ReadVec2(step, "Pos", current);
    const Vec2 from = script::ReadVec2(step, "From", pos);
    const Vec2 to = script::ReadVec2(step, "To", from);
    current = to;
    if (i == 1) panel->SetPos(from);
    const std::string partSys = script::ReadString(step, "PartSys", "");
    if (!partSys.empty()) ui::UIMover::AddPart(panel, 0.0f, duration, partSys);
    const std::string image = script::ReadString(step, "Anim", "");
    if (!image.empty()) ui::UIMover::AddSetImage(panel, delay, image);
    const Vec2 fade = script::ReadVec2(step, "XFade", Vec2(-2.0f, -2.0f));
    if (fade.x > -1.0f) ui::UIMover::AddXFade(panel, delay, duration, fade);
    if (PopupVecDiffers(from, to)) {
      ui::UIMover* move = ui::UIMover::AddMove(panel, delay, duration, from, to);
      if (move && callback) move->finishCallback = callback;
    }
    if (!sound.empty()) audio::AudioManager::Instance().PlaySound(sound, false);
  }
  if (endAnimation) ui::UIMover::AddHide(panel);
  return true;
}

}  // namespace gameflow
