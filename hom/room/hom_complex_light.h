// COMPLEX_LIGHT: darkens the room with a light scene whose light follows the mouse, lights
// fixed spots at named items once their keywords are set, shows its cursor, and fades the
// darkness away once its completion keyword is set. Also the tutorial pointer helpers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/room/hom_action.h"

namespace ui {
class UIWidget;
}
namespace vfx {
class VFXLightScene;
class VFXLightObj;
}  // namespace vfx

namespace hom {

class HOMItem;
class HOMRoom;

struct ComplexLightEntry {
  vfx::VFXLightObj* light = nullptr;  // the scene's; none until lit
  HOMItem* item = nullptr;
  std::string keywords;
  std::string image;
};

class HOMComplexLight : public HOMAction {
 public:
  static constexpr const char* kFile = "infos/complex_lights.lua";

  HOMComplexLight(HOMItem* item, ActionInfo* record, HOMRoom* room);
  ~HOMComplexLight() override;

  void Execute() override;
  void Finish() override;
  void Update(float dt) override;
  // Runs until its own end; it neither times out nor holds up the room's clicks.
  bool IsDone() const override { return done_; }
  bool IsBlocking() const override { return false; }
  bool Load(const std::string& name);

  vfx::VFXLightScene* GetScene() const { return scene_; }
  const std::vector<std::unique_ptr<ComplexLightEntry>>& GetLights() const { return lights_; }
  bool IsEnding() const { return ending_; }
  const math::Counter& GetFadeTimer() const { return fade_; }

 private:
  static void OnItemDestroyed(HOMItem* item, void* user);
  // The room deletes a finished effect (REMOVE_ROOMFX): its scene goes with it.
  bool SceneAlive();

  std::vector<std::unique_ptr<ComplexLightEntry>> lights_;
  vfx::VFXLightScene* scene_ = nullptr;  // the room effect's
  std::string cursor_;
  std::string doneKeyword_;
  math::Counter fade_{0.5f, -1.0f};
  bool ending_ = false;
};

HOMAction* CreateComplexLight(HOMItem* item, ActionInfo* record, HOMRoom* room);

// The tutorial's pointer: sizes itself to an item or a widget and is placed at a point.
class HOMTutorialPointer {
 public:
  virtual ~HOMTutorialPointer() = default;
  // May change the size; gives the scale to draw at.
  virtual float FitSize(Vec2& size, bool isItem) = 0;
  virtual void PlaceAt(const Vec2& point, float scale) = 0;
};

void PointTutorialAtItem(HOMTutorialPointer* pointer, HOMItem* item);
void PointTutorialAtWidget(HOMTutorialPointer* pointer, ui::UIWidget* widget);

// The running tutorial's pointer: the tutorial that shows one registers it here while it runs
// and takes it out (none) when it ends. Returns the pointer registered before.
HOMTutorialPointer* SetRunningTutorialPointer(HOMTutorialPointer* pointer);
HOMTutorialPointer* GetRunningTutorialPointer();
// The tutorial hints move the running pointer; with none registered they report
// "not connected: HOMTutorialPointer" once and move nothing.
void PointRunningTutorialAtItem(HOMItem* item);
void PointRunningTutorialAtWidget(ui::UIWidget* widget);

}  // namespace hom
