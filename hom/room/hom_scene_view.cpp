#include "hom/room/hom_scene_view.h"

#include "core/hook.h"

namespace hom {

namespace {

HOMSceneView*& SceneViewSlot() {
  static HOMSceneView* view = nullptr;
  return view;
}

}  // namespace

HOMSceneView* HOMSceneView::Register(HOMSceneView* view) {
  HOMSceneView* old = SceneViewSlot();
  SceneViewSlot() = view;
  return old;
}

HOMSceneView* HOMSceneView::Get() {
  HOMSceneView* view = SceneViewSlot();
  if (!view) vantor::ReportNotConnected("HOMSceneView");
  return view;
}

}  // namespace hom
