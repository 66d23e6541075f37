// The current framework game state's scene, as overlay animations and background effects draw
// it into their pictures. The game state stands above the rooms: its layer implements this and
// registers the one view at start-up.
#pragma once

#include "core/math_vector.h"
#include "core/seam.h"

namespace hom {

class HOMSceneView {
  VANTOR_SEAM(HOMSceneView)

 public:
  virtual ~HOMSceneView() = default;

  // Whether a framework game state is current; the calls below act on it and do nothing
  // without one.
  virtual bool HasScene() = 0;
  // Warms the state up and draws its whole scene with the user interface.
  virtual void WarmUpAndDraw() = 0;
  // Draws the state's scene alone.
  virtual void Draw() = 0;
  virtual void GetView(Vec2* offset, float* zoom) = 0;
  virtual void SetZoom(float zoom) = 0;
};

}  // namespace hom
