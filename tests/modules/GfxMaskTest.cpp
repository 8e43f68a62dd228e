// Depth-only masks: what a draw lying wholly behind one leaves unrasterised where the mask
// covers the screen, and that the frame is the same pixel for pixel as the frame whose mask
// writes its depth with colour writes on (which the renderer does not treat as a mask).
#include <cstring>
#include <vector>

#include "engine/graphics/XMesh.h"
#include "tests/modules/GfxFixture.h"
#include "tests/modules/RasterisedFragments.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;

// A quad of two triangles sharing its diagonal, clockwise as seen from -z.
void AddQuad(XMesh& mesh, const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr) {
  mesh.AddTriangle(ul, 0, 0, ur, 1, 0, ll, 0, 1);
  mesh.AddTriangle(ll, 0, 1, ur, 1, 0, lr, 1, 1);
}

// A frame at depth z around a window of half size (w, h), reaching past the view: four
// trapezoids whose sides meet corner to corner, as a cockpit's panels do.
XMesh Frame(float z, float w, float h) {
  const float W = 4.0f, H = 3.0f;
  XMesh mesh;
  AddQuad(mesh, Vec3(-W, H, z), Vec3(W, H, z), Vec3(-w, h, z), Vec3(w, h, z));        // top
  AddQuad(mesh, Vec3(w, h, z), Vec3(W, H, z), Vec3(w, -h, z), Vec3(W, -H, z));        // right
  AddQuad(mesh, Vec3(-w, -h, z), Vec3(w, -h, z), Vec3(-W, -H, z), Vec3(W, -H, z));    // bottom
  AddQuad(mesh, Vec3(-W, H, z), Vec3(-w, h, z), Vec3(-W, -H, z), Vec3(-w, -h, z));    // left
  mesh.ComputeNormals();
  return mesh;
}

// A wall of small squares at depth z, over all of the view.
XMesh Wall(float z) {
  XMesh mesh;
  for (int x = -12; x < 12; ++x)
    for (int y = -9; y < 9; ++y)
      AddQuad(mesh, Vec3(float(x), float(y + 1), z), Vec3(float(x + 1), float(y + 1), z), Vec3(float(x), float(y), z),
              Vec3(float(x + 1), float(y), z));
  mesh.ComputeNormals();
  return mesh;
}

using GfxMask = GfxFixture;

// How the frame is drawn: the mask, then the wall behind it and whatever the case adds.
enum class Cut { kYes, kNo, kEither };

struct MaskCase {
  const char* name;
  Cut cut;  // whether the wall's fragments under the mask are left out
  float maskZ = -3.0f;
  float wallZ = 10.0f;
  bool wallWithoutDepthTest = false;
  bool maskTurnedAway = false;  // wound so that culling drops it: it lays nothing
  bool clearBetween = false;    // the depth buffer cleared after the mask
  bool wallOneQuad = false;     // the wall one coloured quad instead of a buffer of squares
};

TEST_F(GfxMask, ADrawBehindAMaskIsCutToWhatTheMaskLeavesOpenAndLooksTheSame) {
  const MaskCase cases[] = {
      {"a wall behind the mask", Cut::kYes},
      {"a wall in front of the mask", Cut::kNo, -3.0f, -3.5f},
      {"a wall reaching the mask's depth", Cut::kNo, -3.0f, -3.0f},
      {"a wall drawn without the depth test", Cut::kNo, -3.0f, 10.0f, true},
      {"a mask turned away", Cut::kNo, -3.0f, 10.0f, false, true},
      {"the depth cleared after the mask", Cut::kNo, -3.0f, 10.0f, false, false, true},
      // Tilted through the eye plane: the driver cuts it at the near plane, and so must the cover.
      {"a mask reaching behind the camera", Cut::kEither, -6.0f},
      {"a quad behind the mask", Cut::kYes, -3.0f, 10.0f, false, false, false, true},
      {"a quad in front of the mask", Cut::kNo, -3.0f, -3.5f, false, false, false, true},
  };
  LookFromFront();
  r->SetRenderState(kRenderStateNoLighting, 1);
  r->SetTexture(0, nullptr);
  r->SetBlendMode(kBlendOpaque);
  const VertexBufferHandle wall = r->CreateVertexBuffer(Wall(0.0f), kVertexFormatMesh);
  ASSERT_NE(wall, 0);
  for (const MaskCase& c : cases) {
    // The mask reaching behind the camera is tilted through the eye plane.
    const matrix4 maskPlace = c.maskZ < -5.0f ? matrix4::RotationX(1.2f) * matrix4::Translation(0, 0, -4.5f)
                                              : matrix4::Translation(0, 0, c.maskZ);
    XMesh frame = ::Frame(0.0f, 0.5f, 0.3f);
    if (c.maskTurnedAway) {
      XMesh turned;
      for (const XMeshFace& f : frame.GetFaces()) {
        const auto& v = frame.GetVertices();
        turned.AddTriangle(Vec3(v[f.indices[0]].x, v[f.indices[0]].y, v[f.indices[0]].z), 0, 0,
                           Vec3(v[f.indices[2]].x, v[f.indices[2]].y, v[f.indices[2]].z), 0, 0,
                           Vec3(v[f.indices[1]].x, v[f.indices[1]].y, v[f.indices[1]].z), 0, 0);
      }
      turned.ComputeNormals();
      frame = turned;
    }
    const VertexBufferHandle mask = r->CreateVertexBuffer(frame, kVertexFormatMesh);
    ASSERT_NE(mask, 0);
    // `asMask`: colour writes off, as a mask is drawn; otherwise colour writes on with a blend
    // that leaves the colour as it is, which lays the same depth and is no mask to the renderer
    // (what it covers still hides the runs lying wholly behind it). Without `mask` the wall
    // alone, every fragment of it rasterised.
    auto draw = [&](bool asMask, int64_t* wallFragments, bool withMask = true) {
      r->SetBlendMode(kBlendOpaque);
      ClearTo(kBlack);
      r->SetTransform(kTransformWorld, maskPlace);
      if (asMask) {
        r->SetRenderState(kRenderStateNoColourWrite, 1);
      } else {
        r->SetRenderState(kRenderStateOpaque, 0);
        r->SetRenderState(kRenderStateSourceBlend, kBlendFactorZero);
        r->SetRenderState(kRenderStateDestBlend, kBlendFactorOne);
        r->SetBlendMode(kBlendCustom);
      }
      if (withMask) r->DrawVertexBuffer(mask);
      r->SetRenderState(kRenderStateNoColourWrite, 0);
      r->SetRenderState(kRenderStateOpaque, 1);
      r->SetBlendMode(kBlendOpaque);
      if (c.clearBetween) r->Clear(kClearDepthOnly, 1.0f);
      r->SetRenderState(kRenderStateNoDepth, c.wallWithoutDepthTest ? 1 : 0);
      r->SetTransform(kTransformWorld, matrix4::Translation(0, 0, c.wallZ));
      *wallFragments = RasterisedFragments([&] {
        if (!c.wallOneQuad) return r->DrawVertexBuffer(wall);
        r->DrawColoredQuad3D(Vec3(-12, 9, 0), Vec3(12, 9, 0), Vec3(-12, -9, 0), Vec3(12, -9, 0), 0xFFFFFFFF);
      });
      r->SetRenderState(kRenderStateNoDepth, 0);
      return WholeFrame();
    };
    int64_t masked = 0, painted = 0, alone = 0;
    const std::vector<uint8_t> withMask = draw(true, &masked);
    const std::vector<uint8_t> withPaintedMask = draw(false, &painted);
    draw(false, &alone, false);
    EXPECT_TRUE(withMask == withPaintedMask) << c.name << ": the frames differ";
    if (c.cut == Cut::kYes) {
      EXPECT_EQ(withMask[(size_t(300) * kWidth + 400) * 4 + 2], 0xFF) << c.name << ": the window shows no wall";
      if (masked >= 0) {
        EXPECT_LT(masked, alone / 2) << c.name << ": the wall was rasterised under the mask";
      }
    }
    if (c.cut == Cut::kNo && masked >= 0) {
      EXPECT_EQ(masked, painted) << c.name;
    }
    r->ReleaseVertexBuffer(mask);
  }
  r->ReleaseVertexBuffer(wall);
}

}  // namespace
