// The camera: look-at and view matrices rebuilt on every change.
#include "engine/graphics/Camera.h"

#include "engine/graphics/Orientation.h"

Camera::Camera() {
  // With the default position and target this is (0, 1, 0).
  direction_ = (target_ - position_).Normalized();
  up_.Normalize();
  SetScale(1.0f, 1.0f, 1.0f);
  // The projection uses a fixed 4:3 aspect together with the field of view, near and far members.
  projection_ = matrix4::Perspective(fieldOfView_, 4.0f / 3.0f, near_, far_);
}

Vec3 Camera::GetRight(float factor) const { return orientation::Right(up_, direction_, factor); }

void Camera::SetLookAt(const Vec3& position, const Vec3& target, const Vec3& up) {
  position_ = position;
  target_ = target;
  up_ = up.Normalized();
  direction_ = (target - position).Normalized();
  Rebuild();
}

void Camera::SetScale(float x, float y, float z) {
  scale_ = Vec3(x, y, z);
  scaleMatrix_ = matrix4::Scaling(x, y, z);
  Rebuild();
}

void Camera::TurnAbout(const Vec3& axis, float degrees) {
  orientation::Turn(axis, degrees, up_, direction_);
  // The target is kept one unit ahead of the position, so the rebuilt look-at agrees with the
  // turned direction; any target distance given to `SetLookAt` is lost here.
  target_ = position_ + direction_;
  Rebuild();
}

// The right-hand axis is up × direction, the same one `GetRight` normalises.
void Camera::Pitch(float degrees) { TurnAbout(up_.Cross(direction_), degrees); }

void Camera::Roll(float degrees) { TurnAbout(direction_, degrees); }

void Camera::Move(const Vec3& offset) {
  position_ += offset;
  direction_.Normalize();
  up_.Normalize();
  // The target is re-derived from the renormalised direction for the same reason as in
  // `TurnAbout`.
  target_ = position_ + direction_;
  Rebuild();
}

void Camera::Rebuild() {
  lookAt_ = matrix4::LookAt(position_, target_, up_);
  // The scale is applied after the look-at transform, to view-space coordinates.
  view_ = scaleMatrix_ * lookAt_;
}
