// COMPLEX_LIGHT: darkens the room with a light scene whose light follows the mouse, lights
// fixed spots at named items once their keywords are set, shows its cursor, and fades the
// darkness away once its completion keyword is set. Also the tutorial pointer helpers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/seam.h"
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

std::unique_ptr<HOMAction> CreateComplexLight(HOMItem* item, ActionInfo* record, HOMRoom* room);

// The tutorial's pointer: sizes itself to an item or a widget and is placed at a point. The
// tutorial that keeps it updates and draws it.
class HOMTutorialPointer {
 public:
  virtual ~HOMTutorialPointer() = default;
  // May change the size; gives the scale to draw at.
  virtual float FitSize(Vec2& size, bool isItem) = 0;
  virtual void PlaceAt(const Vec2& point, float scale) = 0;
  virtual void Update(float /*dt*/) {}
  virtual void Render(const Vec2& /*origin*/, float /*scale*/) {}
};

void PointTutorialAtItem(HOMTutorialPointer* pointer, HOMItem* item);
void PointTutorialAtWidget(HOMTutorialPointer* pointer, ui::UIWidget* widget);

// The framework tutorial as the hints below it see it: the tutorial's layer registers it once
// at start-up.
class HOMTutorialPointerOwner {
  VANTOR_SEAM(HOMTutorialPointerOwner)

 public:
  virtual ~HOMTutorialPointerOwner() = default;
  // The pointer of the running tutorial; none while no tutorial runs or it keeps none.
  virtual HOMTutorialPointer* RunningPointer() = 0;
};
// The owner's running pointer; none without an owner (and no report).
HOMTutorialPointer* GetRunningTutorialPointer();
// The tutorial hints move the running pointer, and nothing while no tutorial with a pointer
// runs; with no owner registered they report "not connected: HOMTutorialPointer" once.
void PointRunningTutorialAtItem(HOMItem* item);
void PointRunningTutorialAtWidget(ui::UIWidget* widget);

}  // namespace hom
