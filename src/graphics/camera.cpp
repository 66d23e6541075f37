/*
 * Builds the camera's basis and view values and opens, clears and closes frames on the global
 * device. LookAt keeps the eye and derives unit forward, right and up vectors, and SetViewArea
 * keeps the field of view, aspect and range while resetting the projection to identity. FbCamera's
 * Begin, End and Present only forward to Graphics::Instance(). Begin fails when there is no
 * instance or it opens no frame.
 */
#include "graphics/camera.h"

#include "core/log.h"
#include "graphics/graphics.h"
#include "core/screen_metrics.h"

namespace camera {

AbstractCamera::AbstractCamera(const math::Vec3& eyePos, const math::Vec3& target,
                               const math::Vec3& upDir, float fov, float ratio, const Vec2& range) {
  VLOG(MSG_INIT, "Camera created");
  LookAt(eyePos, target, upDir);
  SetViewArea(fov, ratio, range);
  clearColor = 0xFF000000u;
}

AbstractCamera::~AbstractCamera() {
  VLOG(MSG_COMMENT, "Camera Destroyed");
}

void AbstractCamera::LookAt(const math::Vec3& eyePos, const math::Vec3& target,
                            const math::Vec3& upDir) {
  eye = eyePos;
  // Forward is the unit direction to the target. The up hint must not point along it, or the cross
  // product below has zero length.
  forward = target - eyePos;
  forward.Normalize();
  math::Vec3 upUnit = upDir;
  upUnit.Normalize();
  right = upUnit.Cross(forward);
  right.Normalize();
  up = forward.Cross(right);
  up.Normalize();
}

void AbstractCamera::SetViewArea(float fov, float ratio, const Vec2& range) {
  projection = math::Matrix4::Identity();
  fieldOfView = fov;
  aspect = ratio;
  nearFar = range;
}

void AbstractCamera::Refresh() {
  // A copy, so the argument LookAt reads is not the member it rewrites.
  const math::Vec3 storedUp = up;
  LookAt(eye, eye + forward, storedUp);
  SetViewArea(fieldOfView, aspect, nearFar);
}

FbCamera::FbCamera(const math::Vec3& eyePos, const math::Vec3& target, const math::Vec3& upDir,
                   float fov, float ratio, const Vec2& range)
    : AbstractCamera(eyePos, target, upDir, fov, ratio, range) {
  // The aspect passed in is replaced by the screen's own: 800 by 600 gives 1.333.
  SetViewArea(fieldOfView,
              static_cast<float>(ScreenMetrics.width) / static_cast<float>(ScreenMetrics.height),
              range);
}

bool FbCamera::Begin() {
  Graphics* g = Graphics::Instance();
  if (!g || !g->BeginFrame()) return false;
  g->SetTransform(GTS_VIEW, view);
  g->SetTransform(GTS_PROJECTION, projection);
  g->Clear(clearColor, 1.0f, 0, true, true, true);
  return true;
}

bool FbCamera::End() {
  if (Graphics* g = Graphics::Instance()) g->EndFrame();
  return true;
}

void FbCamera::Present() {
  if (Graphics* g = Graphics::Instance()) g->Present();
}

}  // namespace camera
