#include "background/bg_scene.h"

#include "core/file_system.h"
#include "ui/ui_manager.h"

namespace background {

void BGScene::Clear() {
  fileName_.clear();
  backgroundImage_.clear();
}

bool BGScene::LoadFromScript(LuaPlus::LuaState* state) {
  if (!state) return false;
  // The table's contents are not read yet: only whether the scene is there.
  return state->GetGlobal("BGScene").IsTable();
}

bool BGScene::Load(const std::string& fileName) {
  fileName_ = fileName;
  // The BGScene table is not read yet: a scene file that exists counts as loaded.
  return vfs::FileSystem::Instance().Exists(fileName);
}

void BGScene::Tick(float /*dt*/) {
  SetCameraPosition(camera_);
}

bool BGScene::EdgeScroll(const Vec2& mouse, float dt) {
  const Vec2 start = camera_;
  const float step = kEdgeScrollSpeed * dt;
  if (mouse.x < kEdgeScrollBorder) {
    SetCameraPosition(Vec2(start.x - step, start.y));
  } else if (mouse.x > 1.0f - kEdgeScrollBorder) {
    SetCameraPosition(Vec2(start.x + step, start.y));
  }
  // From the entry camera's x as well: in a corner the vertical move wins.
  if (mouse.y < kEdgeScrollBorder) {
    SetCameraPosition(Vec2(start.x, start.y - step));
  } else if (mouse.y > 1.0f - kEdgeScrollBorder) {
    SetCameraPosition(Vec2(start.x, start.y + step));
  }
  return true;
}

void BGScene::SetCameraPosition(const Vec2& position) {
  if (wrap || freeCamera) {
    camera_ = position;
    return;
  }
  const float view = 1.0f / zoom;
  Vec2 upper(cameraMax.x - view, cameraMax.y - view);
  if (upper.x < cameraMin.x) upper.x = cameraMin.x;
  if (upper.y < cameraMin.y) upper.y = cameraMin.y;
  Vec2 p = position;
  if (p.x < cameraMin.x) p.x = cameraMin.x;
  if (p.x > upper.x) p.x = upper.x;
  if (p.y < cameraMin.y) p.y = cameraMin.y;
  if (p.y > upper.y) p.y = upper.y;
  camera_ = p;
}

void BGScene::RenderBackground(float z) {
  zoom = z;
}

void BGScene::RenderForeground(float z) {
  zoom = z;
}

bool BGScene::OnPointerButton(const Vec2& position) const {
  return ui::UIManager::Instance().IsPointOnActiveUI(position);
}

bool BGScene::OnButtonDown(const input::ButtonRecord& /*button*/, const Vec2& position) {
  return OnPointerButton(position);
}

bool BGScene::OnButtonUp(const input::ButtonRecord& /*button*/, const Vec2& position) {
  return OnPointerButton(position);
}

// Move, wheel and keys only reach an editor, and there is none to reach yet.
void BGScene::OnMouseMove(const Vec2& /*from*/, const Vec2& /*to*/) {}

void BGScene::OnWheel(int /*step*/, const Vec2& /*position*/) {}

void BGScene::OnKeyDown(const input::KeyRecord& /*key*/) {}

void BGScene::OnKeyHeld(const input::KeyRecord& /*key*/) {}

}  // namespace background
