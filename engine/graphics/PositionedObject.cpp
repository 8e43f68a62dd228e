// Positioned objects: pose, scale and the world matrix handed to the renderer.
#include "engine/graphics/PositionedObject.h"

#include <cmath>

#include "engine/graphics/Orientation.h"

PositionedObject::PositionedObject() {
  direction_ = (target_ - position_).Normalized();
  up_.Normalize();
  RebuildLookAt();
}

namespace {

// S x the inverse of `view`; S x view when it has none (getInverse logs that).
matrix4 ScaledInverse(const Vec3& scale, const matrix4& view) {
  matrix4 inverse = view;
  view.getInverse(inverse);
  return matrix4::Scaling(scale.x, scale.y, scale.z) * inverse;
}

}  // namespace

matrix4 PositionedObject::GetTransform() const {
  return ScaledInverse(scale_, matrix4::LookAt(position_, position_ + direction_, up_));
}

matrix4 PositionedObject::GetTransformRH() const {
  return ScaledInverse(scale_, matrix4::LookAtTransposedRH(position_, position_ + direction_, up_));
}

matrix4 PositionedObject::GetViewTransform() const {
  return GetLookAtMatrix() * matrix4::Scaling(scale_.x, scale_.y, scale_.z);
}

matrix4 PositionedObject::GetViewTransformRH() const {
  return matrix4::LookAtTransposedRH(position_, target_, up_) * matrix4::Scaling(scale_.x, scale_.y, scale_.z);
}

Vec3 PositionedObject::GetRight(float factor) const { return orientation::Right(up_, direction_, factor); }

void PositionedObject::SetPosition(const Vec3& position) {
  position_ = position;
  Refresh();
}

void PositionedObject::SetPosition(float x, float y, float z) { SetPosition(Vec3(x, y, z)); }

void PositionedObject::SetZ(float z) {
  position_.z = z;
  Refresh();
}

void PositionedObject::Move(const Vec3& offset) {
  position_ += offset;
  Refresh();
}

void PositionedObject::Move(float x, float y, float z) { Move(Vec3(x, y, z)); }

void PositionedObject::SetDirection(const Vec3& direction) {
  direction_ = direction.Normalized();
  target_ = position_ + direction_;
  RebuildLookAt();
}

void PositionedObject::MoveForward(float distance) {
  position_ += direction_ * distance;
  target_ = position_ + direction_;
  RebuildLookAt();
}

void PositionedObject::Strafe(float distance) {
  direction_.Normalize();
  up_.Normalize();
  position_ += GetRight(1.0f) * distance;
  target_ = position_ + direction_;
  RebuildLookAt();
}

void PositionedObject::SetLookAt(const Vec3& position, const Vec3& target, const Vec3& up) {
  position_ = position;
  target_ = target;
  up_ = up.Normalized();
  direction_ = (target - position).Normalized();
  RebuildLookAt();
}

void PositionedObject::SetScale(float x, float y, float z) {
  scale_ = Vec3(x, y, z);
  RebuildLookAt();
}

void PositionedObject::RotateAboutX(float degrees) { RotateAboutAxis(Vec3(1.0f, 0.0f, 0.0f), degrees); }

void PositionedObject::RotateAboutY(float degrees) { RotateAboutAxis(Vec3(0.0f, 1.0f, 0.0f), degrees); }

void PositionedObject::RotateAboutZ(float degrees) { RotateAboutAxis(Vec3(0.0f, 0.0f, 1.0f), degrees); }

namespace {

bool AllFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// What the identity rotation does to a finite vector: each component stays, a zero of either
// sign comes out as +0 (the matrix product ends by adding the +0 translation).
Vec3 ThroughIdentity(const Vec3& v) { return Vec3(v.x + 0.0f, v.y + 0.0f, v.z + 0.0f); }

}  // namespace

void PositionedObject::RotateAboutAxis(const Vec3& axis, float degrees) {
  direction_.Normalize();
  up_.Normalize();
  if (degrees == 0.0f && AllFinite(axis) && AllFinite(up_) && AllFinite(direction_)) {
    // Objects call this every frame with a rate of 0; the turn by nothing needs no matrix. The
    // normalisations around it stay: normalising twice can move the last bit, and the pose must
    // come out as the matrix path leaves it.
    up_ = ThroughIdentity(up_).Normalized();
    direction_ = ThroughIdentity(direction_).Normalized();
  } else {
    orientation::Turn(axis, degrees, up_, direction_);
  }
  target_ = position_ + direction_;
  RebuildLookAt();
}

void PositionedObject::Refresh() {
  target_ = position_ + direction_;
  direction_.Normalize();
  up_.Normalize();
  target_ = position_ + direction_;
  RebuildLookAt();
}

const matrix4& PositionedObject::GetLookAtMatrix() const {
  if (lookAtStale_) {
    lookAt_ = matrix4::LookAt(position_, target_, up_);
    lookAtStale_ = false;
  }
  return lookAt_;
}
