// Building and writing the data set's meshes.
#include "tools/datagen/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Stream.h"
#include "engine/graphics/XMeshFile.h"
#include "tools/datagen/FileOut.h"

namespace datagen {

// Corners are upper-left, upper-right, lower-left and lower-right, mapped onto the UV rectangle in
// that order. Only the sign of the dot product matters, so outward need not be unit length. For
// Box's back face, (ur − ul) × (ll − ul) = (dx,0,0) × (0,−dy,0) = (0,0,−dx·dy), which agrees with
// (0,0,−1), so the order is kept; otherwise swapping b and c reverses the winding.
void MeshBuilder::Quad(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr, const Vec3& outward,
                       const UvRect& uv) {
  const XMeshCorner a{ul, uv.u0, uv.v0}, b{ur, uv.u1, uv.v0}, c{ll, uv.u0, uv.v1}, d{lr, uv.u1, uv.v1};
  if ((ur - ul).Cross(ll - ul).Dot(outward) >= 0.0f)
    mesh_.AddQuad(a, b, c, d);
  else
    mesh_.AddQuad(a, c, b, d);
}

// Same rule as Quad: the corners are reordered so the winding normal points along outward.
void MeshBuilder::Triangle(const XMeshCorner& a, const XMeshCorner& b, const XMeshCorner& c, const Vec3& outward) {
  if ((b.position - a.position).Cross(c.position - a.position).Dot(outward) >= 0.0f)
    mesh_.AddTriangle(a, b, c);
  else
    mesh_.AddTriangle(a, c, b);
}

// Each of the six faces maps the full UV rectangle and passes its own outward axis, so Quad
// settles every winding.
void MeshBuilder::Box(const Vec3& lo, const Vec3& hi, const UvRect& uv) {
  const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  Quad({x0, y1, z0}, {x1, y1, z0}, {x0, y0, z0}, {x1, y0, z0}, {0, 0, -1}, uv);  // back (-z)
  Quad({x1, y1, z1}, {x0, y1, z1}, {x1, y0, z1}, {x0, y0, z1}, {0, 0, 1}, uv);   // front (+z)
  Quad({x0, y1, z1}, {x0, y1, z0}, {x0, y0, z1}, {x0, y0, z0}, {-1, 0, 0}, uv);  // left
  Quad({x1, y1, z0}, {x1, y1, z1}, {x1, y0, z0}, {x1, y0, z1}, {1, 0, 0}, uv);   // right
  Quad({x0, y1, z1}, {x1, y1, z1}, {x0, y1, z0}, {x1, y1, z0}, {0, 1, 0}, uv);   // top
  Quad({x0, y0, z0}, {x1, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {0, -1, 0}, uv);  // bottom
}

// Segment i spans angles 2π·i/segments to 2π·(i+1)/segments, so 8 segments give 45° slices. Its
// side takes the matching slice of the U range, and the caps fan to the centre, whose UV is the
// rectangle's middle.
void MeshBuilder::Cylinder(float cx, float cz, float radius, float y0, float y1, int segments, const UvRect& uv) {
  const float pi2 = 6.2831853f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = pi2 * i / segments, a1 = pi2 * (i + 1) / segments, am = 0.5f * (a0 + a1);
    const Vec3 p0(cx + radius * std::cos(a0), 0, cz + radius * std::sin(a0));
    const Vec3 p1(cx + radius * std::cos(a1), 0, cz + radius * std::sin(a1));
    // The direction at the segment's middle angle is enough to pick the side quad's winding.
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

// A triangular prism: the back edge at z0 is 2·halfWidth wide and the tip lies on x = 0 at z1,
// extruded from y0 to y1.
void MeshBuilder::Wedge(float halfWidth, float z0, float z1, float y0, float y1, const UvRect& uv) {
  const Vec3 l0(-halfWidth, y0, z0), r0(halfWidth, y0, z0), t0(0, y0, z1);
  const Vec3 l1(-halfWidth, y1, z0), r1(halfWidth, y1, z0), t1(0, y1, z1);
  Triangle({l1, uv.u0, uv.v1}, {r1, uv.u1, uv.v1}, {t1, 0.5f * (uv.u0 + uv.u1), uv.v0}, {0, 1, 0});
  Triangle({l0, uv.u0, uv.v1}, {r0, uv.u1, uv.v1}, {t0, 0.5f * (uv.u0 + uv.u1), uv.v0}, {0, -1, 0});
  Quad(l1, r1, l0, r0, {0, 0, -1}, uv);
  // Perpendicular to the slanted sides in the xz plane: the left side runs along (halfWidth, z1 −
  // z0), and (−(z1 − z0), halfWidth) is at right angles to it.
  const Vec3 leftOut = Vec3(-(z1 - z0), 0, halfWidth).Normalized();
  const Vec3 rightOut = Vec3(z1 - z0, 0, halfWidth).Normalized();
  Quad(t1, l1, t0, l0, leftOut, uv);
  Quad(r1, t1, r0, t0, rightOut, uv);
}

// Walls rise from lo.y to hi.y − drop, a flat plate inset by inset sits at hi.y, and four sloped
// faces join the plate to the wall tops. Only the plate is split into cells, so its normals alone
// can be bent by lean.
void MeshBuilder::ChamferedBox(const Vec3& lo, const Vec3& hi, float inset, float drop, float lean, const UvRect& uv) {
  const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, z1 = hi.z;
  const float edge = hi.y - drop, top = hi.y;
  const float px0 = x0 + inset, px1 = x1 - inset, pz0 = z0 + inset, pz1 = z1 - inset;
  Quad({x0, edge, z0}, {x1, edge, z0}, {x0, y0, z0}, {x1, y0, z0}, {0, 0, -1}, uv);
  Quad({x1, edge, z1}, {x0, edge, z1}, {x1, y0, z1}, {x0, y0, z1}, {0, 0, 1}, uv);
  Quad({x0, edge, z1}, {x0, edge, z0}, {x0, y0, z1}, {x0, y0, z0}, {-1, 0, 0}, uv);
  Quad({x1, edge, z0}, {x1, edge, z1}, {x1, y0, z0}, {x1, y0, z1}, {1, 0, 0}, uv);
  Quad({x0, y0, z0}, {x1, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {0, -1, 0}, uv);
  // The plate in a grid of cells, so that a padded one is shaded smoothly across.
  constexpr int kCells = 4;
  // The plate's faces form one contiguous range from here, recorded for the smooth shading in
  // Finish.
  const size_t firstPlateFace = mesh_.GetFaceCount();
  for (int i = 0; i < kCells; ++i) {
    for (int k = 0; k < kCells; ++k) {
      const float xa = px0 + (px1 - px0) * i / kCells, xb = px0 + (px1 - px0) * (i + 1) / kCells;
      const float za = pz0 + (pz1 - pz0) * k / kCells, zb = pz0 + (pz1 - pz0) * (k + 1) / kCells;
      // V runs against z: with 4 cells, row k = 0 at the lowest z takes the last quarter of the V
      // range.
      const UvRect cell{uv.u0 + (uv.u1 - uv.u0) * i / kCells, uv.v0 + (uv.v1 - uv.v0) * (kCells - k - 1) / kCells,
                        uv.u0 + (uv.u1 - uv.u0) * (i + 1) / kCells, uv.v0 + (uv.v1 - uv.v0) * (kCells - k) / kCells};
      Quad({xa, top, zb}, {xb, top, zb}, {xa, top, za}, {xb, top, za}, {0, 1, 0}, cell);
    }
  }
  if (lean != 0.0f) {
    const float cx = 0.5f * (px0 + px1), cz = 0.5f * (pz0 + pz1), hx = 0.5f * (px1 - px0), hz = 0.5f * (pz1 - pz0);
    smooth_.push_back({firstPlateFace, mesh_.GetFaceCount(), [=](const Vec3& p) {
                         // Tilts the normal away from the plate centre in proportion to the
                         // offset: at the plate's +x edge it is (lean, 1, 0) normalised.
                         return Vec3((p.x - cx) / hx * lean, 1.0f, (p.z - cz) / hz * lean).Normalized();
                       }});
  }
  // Only the signs of these outward vectors matter for winding; slope is the drop over the inset.
  const float slope = drop / inset;
  Quad({px0, top, pz1}, {px1, top, pz1}, {x0, edge, z1}, {x1, edge, z1}, {0, 1, slope}, uv);
  Quad({px1, top, pz0}, {px0, top, pz0}, {x1, edge, z0}, {x0, edge, z0}, {0, 1, -slope}, uv);
  Quad({px0, top, pz0}, {px0, top, pz1}, {x0, edge, z0}, {x0, edge, z1}, {-slope, 1, 0}, uv);
  Quad({px1, top, pz1}, {px1, top, pz0}, {x1, edge, z1}, {x1, edge, z0}, {slope, 1, 0}, uv);
}

void MeshBuilder::ConeRing(float cx, float cz, float outerRadius, float outerY, float innerRadius, float innerY,
                           int segments, float outerLean, float innerLean, const UvRect& uv) {
  const float pi2 = 6.2831853f;
  const size_t firstFace = mesh_.GetFaceCount();
  // Slope of the cone surface, used only to tilt the winding reference for each segment.
  const float rise = (innerY - outerY) / (outerRadius - innerRadius);
  for (int i = 0; i < segments; ++i) {
    const float a0 = pi2 * i / segments, a1 = pi2 * (i + 1) / segments, am = 0.5f * (a0 + a1);
    const Vec3 in0(cx + innerRadius * std::cos(a0), innerY, cz + innerRadius * std::sin(a0));
    const Vec3 in1(cx + innerRadius * std::cos(a1), innerY, cz + innerRadius * std::sin(a1));
    const Vec3 out0(cx + outerRadius * std::cos(a0), outerY, cz + outerRadius * std::sin(a0));
    const Vec3 out1(cx + outerRadius * std::cos(a1), outerY, cz + outerRadius * std::sin(a1));
    const Vec3 up(rise * std::cos(am), 1.0f, rise * std::sin(am));
    Quad(in0, in1, out0, out1, up, uv);
  }
  // Sets the ring's normals so their horizontal lean goes linearly from innerLean at the inner
  // radius to outerLean at the outer; dividing by r turns (dx, dz) into a unit direction, so
  // innerLean 0 and outerLean 0.4 give 0.2 halfway across. max(r, 1e-6) avoids dividing by zero at
  // the centre.
  smooth_.push_back({firstFace, mesh_.GetFaceCount(), [=](const Vec3& p) {
                       const float dx = p.x - cx, dz = p.z - cz;
                       const float r = std::sqrt(dx * dx + dz * dz);
                       const float share = (r - innerRadius) / (outerRadius - innerRadius);
                       const float lean = (innerLean + (outerLean - innerLean) * share) / std::max(r, 1e-6f);
                       return Vec3(dx * lean, 1.0f, dz * lean).Normalized();
                     }});
}

// A triangular slab hanging thickness below a, b and c: top and bottom caps plus one side quad per
// edge.
void MeshBuilder::Plate(const Vec3& a, const Vec3& b, const Vec3& c, float thickness, const UvRect& uv) {
  const Vec3 down(0.0f, -thickness, 0.0f);
  const Vec3 a0 = a + down, b0 = b + down, c0 = c + down;
  const float um = 0.5f * (uv.u0 + uv.u1);
  Triangle({a, uv.u0, uv.v1}, {b, uv.u1, uv.v1}, {c, um, uv.v0}, {0, 1, 0});
  Triangle({a0, uv.u0, uv.v1}, {b0, uv.u1, uv.v1}, {c0, um, uv.v0}, {0, -1, 0});
  const Vec3 middle = (a + b + c) * (1.0f / 3.0f);
  const Vec3 corners[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    const Vec3& p = corners[i];
    const Vec3& q = corners[(i + 1) % 3];
    Vec3 out = (p + q) * 0.5f - middle;
    // The edge's outward direction runs from the centroid to the edge midpoint, flattened to
    // horizontal.
    out.y = 0.0f;
    Quad(p, q, p + down, q + down, out, uv);
  }
}

void MeshBuilder::Octahedron(float radius, const UvRect& uv) {
  const Vec3 tips[6] = {{radius, 0, 0}, {-radius, 0, 0}, {0, radius, 0},
                        {0, -radius, 0}, {0, 0, radius}, {0, 0, -radius}};
  const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0},
                           {0, 3, 4}, {4, 3, 1}, {1, 3, 5}, {5, 3, 0}};
  for (const auto& f : faces) {
    const Vec3 a = tips[f[0]], b = tips[f[1]], c = tips[f[2]];
    // The face centroid points away from the origin, so it serves as the outward direction for
    // each of the eight faces.
    Triangle({a, uv.u0, uv.v1}, {b, 0.5f * (uv.u0 + uv.u1), uv.v0}, {c, uv.u1, uv.v1}, (a + b + c) * (1.0f / 3));
  }
}

XMesh MeshBuilder::Finish() {
  // The normals from each recorded smooth-shading range are written after ComputeNormals, so they
  // are the ones kept. The ranges are face indices taken while building, so faces must not be
  // reordered before this call.
  mesh_.ComputeNormals();
  std::vector<XMeshFace>& faces = mesh_.GetFaces();
  for (const SmoothShading& shading : smooth_) {
    for (size_t f = shading.firstFace; f < shading.endFace; ++f) {
      for (int corner = 0; corner < 3; ++corner) {
        const Vec3 n = shading.normalAt(mesh_.GetVertex(faces[f].indices[corner]));
        faces[f].normals[corner][0] = n.x;
        faces[f].normals[corner][1] = n.y;
        faces[f].normals[corner][2] = n.z;
      }
    }
  }
  mesh_.ComputeBounds();
  // Returns a copy of the member; the builder keeps its mesh.
  return mesh_;
}

// Meshes go through a memory stream so that the file, like every file of the data set, is
// written beside its target and renamed over it, its folder made first.
void AddMeshAsset(DataSet& data, const std::string& name, const XMesh& mesh) {
  const std::string file = "meshes/" + name + ".mesh";
  MemoryStream stream;
  // The mesh is encoded into memory first; && skips encoding when the stream could not be opened.
  bool written = stream.OpenMemory(nullptr, 0, 2) && XMeshFile::Write(stream, mesh);
  if (written) {
    const ByteBuffer& bytes = stream.OwnBuffer();
    // The buffer's bytes are copied into a string for WriteFileReplacing.
    written = WriteFileReplacing(data.Path(file), std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()));
  }
  if (!written) data.Fail(file + " not written");
  data.AddAsset("Mesh", name).Attr("File", file);
}

}  // namespace datagen
