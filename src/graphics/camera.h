// The camera through which a frame is opened, cleared and closed on the graphics device.
// All drawing uses pre-transformed vertices, so the view and projection it hands over stay
// identity matrices; the eye, the basis and the view values are kept for users.
#pragma once

#include <cstdint>

#include "core/math_vector.h"

namespace camera {

class AbstractCamera {
 public:
  AbstractCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up,
                 float fieldOfView, float aspect, const Vec2& nearFar);
  virtual ~AbstractCamera();
  AbstractCamera(const AbstractCamera&) = delete;
  AbstractCamera& operator=(const AbstractCamera&) = delete;

  virtual bool Begin() = 0;
  virtual bool End() = 0;
  // Aims again from the stored eye along the stored forward and up, with the stored view.
  virtual void Refresh();
  virtual void Idle() {}
  // Cameras carry no listener.
  virtual void SetListener(void* listener) { (void)listener; }

  // Stores the eye and builds the basis; the view matrix is not derived from it.
  void LookAt(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up);
  // Stores the view values; the projection stays the identity.
  void SetViewArea(float fieldOfView, float aspect, const Vec2& nearFar);

  math::Matrix4 view = math::Matrix4::Identity();
  math::Vec3 eye;
  math::Vec3 forward;
  math::Vec3 up;
  math::Vec3 right;
  math::Matrix4 projection = math::Matrix4::Identity();
  float fieldOfView = 0.0f;
  float aspect = 0.0f;
  Vec2 nearFar;
  uint32_t clearColor = 0xFF000000u;
};

// The camera of the global graphics device.
class FbCamera : public AbstractCamera {
 public:
  FbCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up, float fieldOfView,
           float aspect, const Vec2& nearFar);
  ~FbCamera() override = default;

  // Opens the frame, hands over the view and projection, clears target, depth and stencil.
  // False when the device opens no frame.
  bool Begin() override;
  bool End() override;
  virtual void Present();
};

}  // namespace camera
