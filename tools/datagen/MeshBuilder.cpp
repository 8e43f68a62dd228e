// Building and writing the data set's meshes.
#include "tools/datagen/MeshBuilder.h"

#include <cmath>
#include <string>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Stream.h"
#include "engine/graphics/XMeshFile.h"
#include "tools/datagen/FileOut.h"

namespace datagen {

void MeshBuilder::Quad(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr, const Vec3& outward,
                       const UvRect& uv) {
  const XMeshCorner a{ul, uv.u0, uv.v0}, b{ur, uv.u1, uv.v0}, c{ll, uv.u0, uv.v1}, d{lr, uv.u1, uv.v1};
  if ((ur - ul).Cross(ll - ul).Dot(outward) >= 0.0f)
    mesh_.AddQuad(a, b, c, d);
  else
    mesh_.AddQuad(a, c, b, d);
}

void MeshBuilder::Triangle(const XMeshCorner& a, const XMeshCorner& b, const XMeshCorner& c, const Vec3& outward) {
  if ((b.position - a.position).Cross(c.position - a.position).Dot(outward) >= 0.0f)
    mesh_.AddTriangle(a, b, c);
  else
    mesh_.AddTriangle(a, c, b);
}

void MeshBuilder::Box(const Vec3& lo, const Vec3& hi, const UvRect& uv) {
  const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  Quad({x0, y1, z0}, {x1, y1, z0}, {x0, y0, z0}, {x1, y0, z0}, {0, 0, -1}, uv);  // back (-z)
  Quad({x1, y1, z1}, {x0, y1, z1}, {x1, y0, z1}, {x0, y0, z1}, {0, 0, 1}, uv);   // front (+z)
  Quad({x0, y1, z1}, {x0, y1, z0}, {x0, y0, z1}, {x0, y0, z0}, {-1, 0, 0}, uv);  // left
  Quad({x1, y1, z0}, {x1, y1, z1}, {x1, y0, z0}, {x1, y0, z1}, {1, 0, 0}, uv);   // right
  Quad({x0, y1, z1}, {x1, y1, z1}, {x0, y1, z0}, {x1, y1, z0}, {0, 1, 0}, uv);   // top
  Quad({x0, y0, z0}, {x1, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {0, -1, 0}, uv);  // bottom
}

void MeshBuilder::Cylinder(float cx, float cz, float radius, float y0, float y1, int segments, const UvRect& uv) {
  const float pi2 = 6.2831853f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = pi2 * i / segments, a1 = pi2 * (i + 1) / segments, am = 0.5f * (a0 + a1);
    const Vec3 p0(cx + radius * std::cos(a0), 0, cz + radius * std::sin(a0));
    const Vec3 p1(cx + radius * std::cos(a1), 0, cz + radius * std::sin(a1));
    const Vec3 out(std::cos(am), 0, std::sin(am));
    const float uA = uv.u0 + (uv.u1 - uv.u0) * i / segments;
    const float uB = uv.u0 + (uv.u1 - uv.u0) * (i + 1) / segments;
    const UvRect side{uA, uv.v0, uB, uv.v1};
    Quad({p0.x, y1, p0.z}, {p1.x, y1, p1.z}, {p0.x, y0, p0.z}, {p1.x, y0, p1.z}, out, side);
    const float um = 0.5f * (uv.u0 + uv.u1), vm = 0.5f * (uv.v0 + uv.v1);
    const XMeshCorner topC{{cx, y1, cz}, um, vm}, botC{{cx, y0, cz}, um, vm};
    Triangle(topC, {{p0.x, y1, p0.z}, uA, uv.v0}, {{p1.x, y1, p1.z}, uB, uv.v0}, {0, 1, 0});
    Triangle(botC, {{p0.x, y0, p0.z}, uA, uv.v1}, {{p1.x, y0, p1.z}, uB, uv.v1}, {0, -1, 0});
  }
}

void MeshBuilder::Wedge(float halfWidth, float z0, float z1, float y0, float y1, const UvRect& uv) {
  const Vec3 l0(-halfWidth, y0, z0), r0(halfWidth, y0, z0), t0(0, y0, z1);
  const Vec3 l1(-halfWidth, y1, z0), r1(halfWidth, y1, z0), t1(0, y1, z1);
  Triangle({l1, uv.u0, uv.v1}, {r1, uv.u1, uv.v1}, {t1, 0.5f * (uv.u0 + uv.u1), uv.v0}, {0, 1, 0});
  Triangle({l0, uv.u0, uv.v1}, {r0, uv.u1, uv.v1}, {t0, 0.5f * (uv.u0 + uv.u1), uv.v0}, {0, -1, 0});
  Quad(l1, r1, l0, r0, {0, 0, -1}, uv);
  const Vec3 leftOut = Vec3(-(z1 - z0), 0, halfWidth).Normalized();
  const Vec3 rightOut = Vec3(z1 - z0, 0, halfWidth).Normalized();
  Quad(t1, l1, t0, l0, leftOut, uv);
  Quad(r1, t1, r0, t0, rightOut, uv);
}

void MeshBuilder::Octahedron(float radius, const UvRect& uv) {
  const Vec3 tips[6] = {{radius, 0, 0}, {-radius, 0, 0}, {0, radius, 0},
                        {0, -radius, 0}, {0, 0, radius}, {0, 0, -radius}};
  const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0},
                           {0, 3, 4}, {4, 3, 1}, {1, 3, 5}, {5, 3, 0}};
  for (const auto& f : faces) {
    const Vec3 a = tips[f[0]], b = tips[f[1]], c = tips[f[2]];
    Triangle({a, uv.u0, uv.v1}, {b, 0.5f * (uv.u0 + uv.u1), uv.v0}, {c, uv.u1, uv.v1}, (a + b + c) * (1.0f / 3));
  }
}

XMesh MeshBuilder::Finish() {
  mesh_.ComputeNormals();
  mesh_.ComputeBounds();
  return mesh_;
}

// Meshes go through a memory stream so that the file, like every file of the data set, is
// written beside its target and renamed over it, its folder made first.
void AddMeshAsset(DataSet& data, const std::string& name, const XMesh& mesh) {
  const std::string file = "meshes/" + name + ".mesh";
  MemoryStream stream;
  bool written = stream.OpenMemory(nullptr, 0, 2) && XMeshFile::Write(stream, mesh);
  if (written) {
    const ByteBuffer& bytes = stream.OwnBuffer();
    written = WriteFileReplacing(data.Path(file), std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()));
  }
  if (!written) data.Fail(file + " not written");
  data.AddAsset("Mesh", name).Attr("File", file);
}

}  // namespace datagen
