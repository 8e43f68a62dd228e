// `Camera`: the viewpoint of a game state. It keeps position, target, up and a unit view
// direction, and rebuilds its look-at and view matrices on every change. States hand the view
// matrix to the renderer as the view transform and build their projection themselves.
//
// With the default target and up both along y the default look-at matrix is degenerate; every
// user places the camera with `Camera::SetLookAt` before drawing.
#pragma once

#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Vec3.h"
#include "engine/graphics/Viewport.h"

class Camera {
 public:
  Camera();
  Camera(const Camera&) = default;
  Camera& operator=(const Camera&) = default;
  virtual ~Camera() = default;

  matrix4 GetViewMatrix() const { return view_; }
  const matrix4& GetLookAtMatrix() const { return lookAt_; }
  const matrix4& GetProjection() const { return projection_; }
  const Vec3& GetPosition() const { return position_; }
  const Vec3& GetTarget() const { return target_; }
  const Vec3& GetUp() const { return up_; }
  // The unit view direction.
  const Vec3& GetDirection() const { return direction_; }
  // normalise(up x direction) x factor; a zero cross product is used unnormalised.
  Vec3 GetRight(float factor) const;
  const Vec3& GetScale() const { return scale_; }
  const Viewport& GetViewport() const { return viewport_; }
  void SetViewport(const Viewport& viewport) { viewport_ = viewport; }

  // Position and target stored as given; up = normalise(up); direction = normalise(target -
  // position). The target is not replaced by position + direction.
  void SetLookAt(const Vec3& position, const Vec3& target, const Vec3& up);
  // The scale matrix becomes diag(x, y, z, 1); view = scale matrix x look-at.
  void SetScale(float x, float y, float z);
  // Turns up and direction about the right axis (up x direction) by degrees.
  void Pitch(float degrees);
  // Turns up about the view direction by degrees.
  void Roll(float degrees);
  // Adds to the position; the target follows (position + direction).
  void Move(const Vec3& offset);

 private:
  void TurnAbout(const Vec3& axis, float degrees);
  void Rebuild();

  Viewport viewport_{0, 0, 640, 480, 0.0f, 1.0f};
  Vec3 position_{0.0f, 0.0f, 0.0f};
  Vec3 target_{0.0f, 1.0f, 0.0f};
  Vec3 up_{0.0f, 1.0f, 0.0f};
  Vec3 direction_{0.0f, 1.0f, 0.0f};
  matrix4 lookAt_;
  matrix4 view_;
  matrix4 projection_;
  matrix4 scaleMatrix_;
  Vec3 scale_{1.0f, 1.0f, 1.0f};
  float fieldOfView_ = 45.0f;
  float near_ = 1.0f;
  float far_ = 100.0f;
};
