// Runs of a vertex buffer lying wholly behind what earlier draws laid into the depth buffer are
// not sent: the wall behind is rasterised less when the wall in front is drawn first, and the
// frame is the same pixel for pixel as the frame drawn the other way round, where nothing can
// be left out.
#include <cstring>
#include <vector>

#include "engine/graphics/XMesh.h"
#include "tests/modules/GfxFixture.h"
#include "tests/modules/RasterisedFragments.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;

// Squares of size `step` over x0..x1, y0..y1 at depth z, each two triangles sharing its
// diagonal, clockwise as seen from -z, the texture once over each square.
XMesh Squares(float x0, float x1, float y0, float y1, float z, float step) {
  XMesh mesh;
  for (float x = x0; x < x1; x += step)
    for (float y = y0; y < y1; y += step) {
      const Vec3 ul(x, y + step, z), ur(x + step, y + step, z), ll(x, y, z), lr(x + step, y, z);
      mesh.AddTriangle(ul, 0, 0, ur, 1, 0, ll, 0, 1);
      mesh.AddTriangle(ll, 0, 1, ur, 1, 0, lr, 1, 1);
    }
  mesh.ComputeNormals();
  return mesh;
}

using GfxOcclusion = GfxFixture;

// Whether most of the wall behind is left out.
enum class LeftOut { kYes, kNo, kEither };

struct OcclusionCase {
  const char* name;
  LeftOut leftOut;
  float frontZ = 2.0f;
  float backZ = 10.0f;
  bool seeThroughFront = false;   // the front wall's texture has transparent texels: alpha tested
  bool frontWithoutDepthWrite = false;
  bool backWithoutDepthTest = false;
  bool clearBetween = false;      // the depth buffer cleared after the front wall
  bool frontBehindCamera = false; // tilted through the eye plane: the driver cuts it
  float frontHalfWidth = 6.0f;    // past the view's sides at its depth
  // Whether the frame is the same with the walls drawn the other way round: not where the
  // depth test decides between them otherwise.
  bool sameEitherWay = true;
  bool releaseFront = false;  // the front wall's buffer released before the wall behind is drawn
};

TEST_F(GfxOcclusion, ADrawBehindWhatWasDrawnIsLeftOutAndTheFrameIsTheSame) {
  const OcclusionCase cases[] = {
      {"a wall behind the front wall", LeftOut::kYes},
      {"a wall in front of the front wall", LeftOut::kNo, 2.0f, 1.0f},
      {"a wall at the front wall's depth", LeftOut::kNo, 2.0f, 2.0f, false, false, false, false, false, 6.0f, false},
      {"a front wall with see-through texels", LeftOut::kNo, 2.0f, 10.0f, true},
      {"a front wall that writes no depth", LeftOut::kNo, 2.0f, 10.0f, false, true, false, false, false, 6.0f, false},
      {"a wall behind drawn without the depth test", LeftOut::kNo, 2.0f, 10.0f, false, false, true},
      {"the depth cleared after the front wall", LeftOut::kNo, 2.0f, 10.0f, false, false, false, true},
      {"a front wall reaching behind the camera", LeftOut::kEither, 2.0f, 10.0f, false, false, false, false, true},
      // The wall behind shows beside a narrow front wall: only what lies behind it is left out.
      {"a narrow front wall", LeftOut::kNo, 2.0f, 10.0f, false, false, false, false, false, 1.0f},
      // What a released buffer laid stays in the depth buffer, and so in what hides.
      {"a front wall released before the wall behind", LeftOut::kYes, 2.0f, 10.0f, false, false, false, false, false,
       6.0f, true, true},
  };
  LookFromFront();
  r->SetRenderState(kRenderStateNoLighting, 1);
  PointFilters();
  // Every texel of the front texture differs from every texel of the back one, so that which
  // wall a pixel shows is in the frame.
  std::vector<uint32_t> frontTexels(16 * 16), seeThroughTexels(16 * 16), backTexels(16 * 16);
  for (int i = 0; i < 16 * 16; ++i) {
    frontTexels[size_t(i)] = 0xFF000000u | uint32_t(0x20 + (i % 16) * 8) << 16 | uint32_t(0x10 + (i / 16) * 4);
    seeThroughTexels[size_t(i)] = (i % 3 == 0 ? 0x00000000u : 0xFF000000u) | (frontTexels[size_t(i)] & 0xFFFFFFu);
    backTexels[size_t(i)] = 0xFF000000u | uint32_t(0x30 + (i % 16) * 8) << 8 | uint32_t(0x40 + (i / 16) * 8);
  }
  Texture* front = MakeTexture(16, 16, frontTexels);
  Texture* seeThrough = MakeTexture(16, 16, seeThroughTexels);
  Texture* back = MakeTexture(16, 16, backTexels);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(seeThrough, nullptr);
  ASSERT_NE(back, nullptr);
  // The wall behind: small squares over all of the view at depth 0, placed by its transform.
  const VertexBufferHandle backWall = r->CreateVertexBuffer(Squares(-30, 30, -20, 20, 0, 1), kVertexFormatMesh);
  ASSERT_NE(backWall, 0);
  for (const OcclusionCase& c : cases) {
    const XMesh frontMesh = Squares(-c.frontHalfWidth, c.frontHalfWidth, -4.5f, 4.5f, 0, 0.5f);
    VertexBufferHandle frontWall = r->CreateVertexBuffer(frontMesh, kVertexFormatMesh);
    ASSERT_NE(frontWall, 0);
    const matrix4 frontPlace = c.frontBehindCamera ? matrix4::RotationX(1.2f) * matrix4::Translation(0, 0, -4.0f)
                                                   : matrix4::Translation(0, 0, c.frontZ);
    auto drawFront = [&] {
      r->SetTransform(kTransformWorld, frontPlace);
      r->SetTexture(0, c.seeThroughFront ? seeThrough : front);
      r->SetRenderState(kRenderStateNoDepthWrite, c.frontWithoutDepthWrite ? 1 : 0);
      r->DrawVertexBuffer(frontWall);
      r->SetRenderState(kRenderStateNoDepthWrite, 0);
      if (c.clearBetween) r->Clear(kClearDepthOnly, 1.0f);
    };
    int64_t fragments = 0;
    auto drawBack = [&] {
      r->SetTransform(kTransformWorld, matrix4::Translation(0, 0, c.backZ));
      r->SetTexture(0, back);
      r->SetRenderState(kRenderStateNoDepth, c.backWithoutDepthTest ? 1 : 0);
      fragments = RasterisedFragments([&] { r->DrawVertexBuffer(backWall); });
      r->SetRenderState(kRenderStateNoDepth, 0);
    };
    r->SetBlendMode(kBlendAlphaTest);
    // The front wall first, then the wall behind: what the front wall covers may be left out.
    ClearTo(kBlack);
    drawFront();
    if (c.releaseFront) {
      r->ReleaseVertexBuffer(frontWall);
      frontWall = r->CreateVertexBuffer(frontMesh, kVertexFormatMesh);
    }
    drawBack();
    const int64_t frontFirstFragments = fragments;
    const std::vector<uint8_t> frontFirst = WholeFrame();
    // The wall behind alone, and then the front wall over it: nothing can be left out. With the
    // depth cleared between them the front wall's depth test would have nothing to compare, so
    // that frame is the one with the order kept.
    ClearTo(kBlack);
    drawBack();
    const int64_t aloneFragments = fragments;
    if (!c.clearBetween && !c.backWithoutDepthTest) drawFront();
    if (c.clearBetween || c.backWithoutDepthTest) {
      ClearTo(kBlack);
      drawFront();
      drawBack();
    }
    const std::vector<uint8_t> otherWay = WholeFrame();
    if (c.sameEitherWay) {
      EXPECT_TRUE(frontFirst == otherWay) << c.name << ": the frames differ";
    }
    if (frontFirstFragments >= 0 && aloneFragments >= 0) {
      if (c.leftOut == LeftOut::kYes) {
        EXPECT_LT(frontFirstFragments, aloneFragments / 2) << c.name << ": the wall behind was rasterised";
      }
      if (c.leftOut == LeftOut::kNo) {
        EXPECT_GT(frontFirstFragments, aloneFragments / 2) << c.name << ": the wall behind was left out";
      }
    }
    r->ReleaseVertexBuffer(frontWall);
  }
  r->ReleaseVertexBuffer(backWall);
  r->ReleaseTexture(front);
  r->ReleaseTexture(seeThrough);
  r->ReleaseTexture(back);
}

}  // namespace
