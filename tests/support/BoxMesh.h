// A box mesh for the tests that pick, shoot at or collide with objects: axis-aligned, centred on
// the origin, every face looking outward (the line tests are one-sided).
#pragma once

#include <utility>

#include "engine/graphics/XMesh.h"

namespace fakes {

inline XMesh BoxMesh(float half) {
  XMesh mesh;
  auto triangle = [&](Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 centre = (a + b + c) * (1.0f / 3.0f);
    if ((b - a).Cross(c - a).Dot(centre) < 0.0f) std::swap(b, c);
    mesh.AddTriangle(a, 0, 0, b, 0, 0, c, 0, 0);
  };
  const float h = half;
  const Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {-h, h, -h}, {h, h, -h}, {-h, -h, h}, {h, -h, h}, {-h, h, h}, {h, h, h}};
  const int quads[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5}, {2, 3, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 7}};
  for (const auto& q : quads) {
    triangle(p[q[0]], p[q[1]], p[q[2]]);
    triangle(p[q[2]], p[q[1]], p[q[3]]);
  }
  mesh.ComputeNormals();
  mesh.ComputeBounds();
  return mesh;
}

}  // namespace fakes
