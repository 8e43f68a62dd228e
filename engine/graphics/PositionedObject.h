// `PositionedObject`: the base of everything with a place and an orientation in the 3D world
// (every game object derives from it). It keeps a position, a unit direction, an up vector, a
// per-axis scale and a look-at matrix that follows every change, and hands the renderer the
// object's world matrix. Angles are in degrees; rotations turn about world axes through the
// object's position. The up vector defaults to (0, 1, 0) until it is set.
//
// Object space: x to the right (normalise(up x direction)), y up, z forward (the direction).
#pragma once

#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Vec3.h"

class PositionedObject {
 public:
  PositionedObject();
  PositionedObject(const PositionedObject&) = default;
  PositionedObject& operator=(const PositionedObject&) = default;
  virtual ~PositionedObject() = default;

  // The world matrix: S x inverse(LookAt(position, position + direction, up)), S the diagonal
  // scale; when the look-at has no inverse, S x look-at.
  virtual matrix4 GetTransform() const;
  // The same with `matrix4::LookAtTransposedRH`.
  virtual matrix4 GetTransformRH() const;
  // The stored look-at x S.
  virtual matrix4 GetViewTransform() const;
  // LookAtTransposedRH(position, target, up) x S.
  virtual matrix4 GetViewTransformRH() const;

  float GetX() const { return position_.x; }
  float GetY() const { return position_.y; }
  float GetZ() const { return position_.z; }
  const Vec3& GetPosition() const { return position_; }
  const Vec3& GetTarget() const { return target_; }
  const Vec3& GetUp() const { return up_; }
  // direction x factor
  Vec3 GetDirection(float factor = 1.0f) const { return direction_ * factor; }
  // normalise(up x direction) x factor; a zero cross product gives the zero vector.
  Vec3 GetRight(float factor = 1.0f) const;
  const Vec3& GetScale() const { return scale_; }
  const matrix4& GetLookAtMatrix() const;

  void SetPosition(const Vec3& position);
  void SetPosition(float x, float y, float z);
  void SetZ(float z);
  void Move(const Vec3& offset);
  void Move(float x, float y, float z);
  // direction = normalise(value); target = position + direction; up is not touched.
  void SetDirection(const Vec3& direction);
  // position += distance x direction (nothing normalised).
  void MoveForward(float distance);
  // position += distance x the right vector.
  void Strafe(float distance);
  // All three stored; direction = normalise(target - position); up normalised; the target is
  // kept as given.
  void SetLookAt(const Vec3& position, const Vec3& target, const Vec3& up);
  void SetScale(float x, float y, float z);
  void RotateAboutX(float degrees);
  void RotateAboutY(float degrees);
  void RotateAboutZ(float degrees);
  // About `axis` as given (not normalised).
  void RotateAboutAxis(const Vec3& axis, float degrees);
  void RotateX(float degrees) { RotateAboutX(degrees); }
  void RotateY(float degrees) { RotateAboutY(degrees); }
  void RotateZ(float degrees) { RotateAboutZ(degrees); }

 protected:
  // target = position + direction; direction and up normalised; then the look-at rebuilt.
  void Refresh();
  // Marks the look-at for rebuilding from the pose; it is built when next asked for.
  void RebuildLookAt() { lookAtStale_ = true; }

  Vec3 position_{0.0f, 0.0f, 0.0f};
  Vec3 target_{0.0f, 0.0f, 1.0f};
  Vec3 up_{0.0f, 1.0f, 0.0f};
  Vec3 direction_{0.0f, 0.0f, 1.0f};
  Vec3 scale_{1.0f, 1.0f, 1.0f};
  // A moving object changes its pose several times per frame and the look-at is read at most
  // once per frame (by drawing), so it is built on demand. Every change of position, target or
  // up goes through RebuildLookAt, so the matrix is the one an eager rebuild would have left.
  mutable matrix4 lookAt_;
  mutable bool lookAtStale_ = true;
};
