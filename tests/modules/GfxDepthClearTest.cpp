// A depth-only clear in the middle of a frame, kept back until the draws after it reach its
// pixels: the frame and its depth buffer, wherever a draw can see them, are byte for byte
// those of the clear made at once.
#include <cstring>
#include <vector>

#include "engine/graphics/XMesh.h"
#include "engine/graphics/Viewport.h"
#include "tests/modules/GfxFixture.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kCyan = 0xFF00FFFF;
constexpr uint32_t kOrange = 0xFFFF8000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kNavy = 0xFF000080;

// The camera of LookFromFront sees at depth z (distance z + 5) this far to each side.
float HalfHeightAt(float z) { return (z + 5.0f) * 0.41421356f; }
float HalfWidthAt(float z) { return HalfHeightAt(z) * 4.0f / 3.0f; }

// A rectangle of the view in normalised device coordinates, -1..1 from the bottom left.
struct Ndc {
  float x0, y0, x1, y1;
};

class GfxDepthClear : public GfxFixture {
 protected:
  // A coloured quad facing the camera at depth z over `where` of the view.
  void Quad(const Ndc& where, float z, uint32_t argb) {
    const float w = HalfWidthAt(z), h = HalfHeightAt(z);
    r->DrawColoredQuad3D(Vec3(where.x0 * w, where.y1 * h, z), Vec3(where.x1 * w, where.y1 * h, z),
                         Vec3(where.x0 * w, where.y0 * h, z), Vec3(where.x1 * w, where.y0 * h, z), argb);
  }

  // The mesh of such a quad, for a vertex buffer drawn under the identity world.
  static XMesh QuadMesh(const Ndc& where, float z) {
    const float w = HalfWidthAt(z), h = HalfHeightAt(z);
    XMesh mesh;
    const Vec3 ul(where.x0 * w, where.y1 * h, z), ur(where.x1 * w, where.y1 * h, z), ll(where.x0 * w, where.y0 * h, z),
        lr(where.x1 * w, where.y0 * h, z);
    mesh.AddTriangle(ul, 0, 0, ur, 1, 0, ll, 0, 1);
    mesh.AddTriangle(ll, 0, 1, ur, 1, 0, lr, 1, 1);
    mesh.ComputeNormals();
    return mesh;
  }

  // The screen pixel (from the top left) at the middle of `where` in `view`.
  static void Middle(const Viewport& view, const Ndc& where, int* x, int* y) {
    const float nx = (where.x0 + where.x1) * 0.5f, ny = (where.y0 + where.y1) * 0.5f;
    *x = int(float(view.x) + (nx + 1.0f) * 0.5f * float(view.width));
    *y = int(float(view.y) + (1.0f - ny) * 0.5f * float(view.height));
  }

  struct Buffers {
    std::vector<uint8_t> colour, depth;
  };
  static Buffers ReadBuffers() {
    Buffers b;
    b.colour.resize(size_t(kWidth) * kHeight * 4);
    b.depth.resize(size_t(kWidth) * kHeight * 4);
    glFinish();
    glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, b.colour.data());
    glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, b.depth.data());
    return b;
  }
  static float DepthAt(int x, int y) {
    float depth = -1.0f;
    glFinish();
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
  }

  void StartOpaque() {
    LookFromFront();
    r->SetRenderState(kRenderStateNoLighting, 1);
    r->SetRenderState(kRenderStateNoDepth, 0);
    r->SetRenderState(kRenderStateNoDepthWrite, 0);
    r->SetTexture(0, nullptr);
    r->SetBlendMode(kBlendOpaque);
  }

  static Viewport WholeScreen() { return Viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f}; }
};

// Where the draws after the clear stand: in the part drawn before it, beside it, one inside
// another's reach and behind it, a 2D fill with a 3D quad behind it reaching past it, and a
// vertex buffer; a far wall over everything last shows where nothing after the clear reached.
const Ndc kDrawnBefore{-1.2f, -1.2f, 0.2f, 1.2f};
const Ndc kOverlapping{-0.9f, 0.3f, -0.3f, 0.9f};
const Ndc kBeside{0.4f, 0.3f, 0.9f, 0.9f};
const Ndc kOuter{-0.2f, -0.5f, 0.4f, 0.2f};
const Ndc kInner{-0.1f, -0.4f, 0.3f, 0.1f};
const Ndc kFill{-0.9f, -0.9f, -0.6f, -0.6f};
const Ndc kBehindFill{-0.95f, -0.95f, -0.3f, -0.2f};
const Ndc kBuffer{0.5f, -0.95f, 0.95f, -0.5f};
const Ndc kEverything{-1.2f, -1.2f, 1.2f, 1.2f};

TEST_F(GfxDepthClear, AKeptBackClearLeavesTheFrameAndItsDepthAsTheClearMadeAtOnce) {
  // What comes between the draws and the far wall over the whole view.
  enum class Between { kNothing, kFrameEnd, kFrameEndAndAClearInside, kADepthClearInside };
  struct Case {
    const char* name;
    Viewport view;
    Between between = Between::kNothing;
  };
  const Viewport inside{100, 50, 600, 450, 0.0f, 1.0f};
  const Case cases[] = {
      {"the whole screen", WholeScreen()},
      {"a viewport inside the screen", inside},
      {"the wall in the next frame", WholeScreen(), Between::kFrameEnd},
      // The later clear does not reach all that the one kept back had to clear.
      {"the next frame cleared in a smaller viewport", WholeScreen(), Between::kFrameEndAndAClearInside},
      {"a depth clear in a smaller viewport", WholeScreen(), Between::kADepthClearInside},
  };
  StartOpaque();
  const VertexBufferHandle buffer = r->CreateVertexBuffer(QuadMesh(kBuffer, 1.0f), kVertexFormatMesh);
  ASSERT_NE(buffer, 0);
  for (const Case& c : cases) {
    auto draw = [&](bool clearAtOnce) {
      r->SetViewport(WholeScreen());
      ClearTo(kBlack);
      Quad(kDrawnBefore, -2.0f, kGrey);  // reaches outside the inner viewport too
      r->SetViewport(c.view);
      r->Clear(kClearDepthOnly, 1.0f);
      if (clearAtOnce) r->ResetDisplay();  // a display reset finishes any clear kept back
      Quad(kOverlapping, 2.0f, kGreen);
      Quad(kBeside, 2.0f, kBlue);
      Quad(kOuter, 0.0f, kYellow);
      Quad(kInner, 3.0f, kMagenta);  // hidden by the yellow quad's depth
      int fx = 0, fy = 0, gx = 0, gy = 0;
      Middle(c.view, Ndc{kFill.x0, kFill.y1, kFill.x0, kFill.y1}, &fx, &fy);
      Middle(c.view, Ndc{kFill.x1, kFill.y0, kFill.x1, kFill.y0}, &gx, &gy);
      r->FillRect(fx, fy, gx - fx, gy - fy, kCyan);  // depth 0: nothing 3D comes in front of it
      Quad(kBehindFill, 4.0f, kOrange);
      r->SetRenderState(kRenderStateNoLighting, 1);
      r->DrawVertexBuffer(buffer);  // white
      if (c.between == Between::kFrameEnd || c.between == Between::kFrameEndAndAClearInside) {
        r->EndScene();
        r->Present();
        r->BeginScene();
      }
      if (c.between == Between::kFrameEndAndAClearInside || c.between == Between::kADepthClearInside) {
        r->SetViewport(inside);
        if (c.between == Between::kFrameEndAndAClearInside) ClearTo(kBlack);
        if (c.between == Between::kADepthClearInside) r->Clear(kClearDepthOnly, 0.999f);
      }
      r->SetViewport(c.view);
      Quad(kEverything, 8.0f, kNavy);
      r->EndScene();
      Buffers b = ReadBuffers();
      r->BeginScene();
      return b;
    };
    const Buffers atOnce = draw(true);
    const Buffers keptBack = draw(false);
    EXPECT_TRUE(keptBack.colour == atOnce.colour) << c.name << ": the frames differ";
    EXPECT_TRUE(keptBack.depth == atOnce.depth) << c.name << ": the depth buffers differ";

    // And the clear made at once is what the frame shows: each draw where it stands.
    if (c.between == Between::kFrameEndAndAClearInside || c.between == Between::kADepthClearInside) continue;
    const struct {
      Ndc where;
      uint32_t rgb;
    } shows[] = {{kOverlapping, kGreen}, {kBeside, kBlue},   {kInner, kYellow},
                 {kFill, kCyan},         {kBuffer, kWhite},  {Ndc{0.0f, 0.6f, 0.0f, 0.6f}, kNavy},
                 {Ndc{-0.5f, -0.3f, -0.5f, -0.3f}, kOrange}};
    for (const auto& s : shows) {
      int x = 0, y = 0;
      Middle(c.view, s.where, &x, &y);
      const size_t at = (size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4;
      uint32_t bgra = 0;
      std::memcpy(&bgra, &atOnce.colour[at], 4);
      EXPECT_TRUE(Near(bgra & 0xFFFFFFu, s.rgb & 0xFFFFFFu))
          << c.name << ": at (" << x << ", " << y << ") " << std::hex << (bgra & 0xFFFFFFu) << " for " << s.rgb;
    }
  }
  r->ReleaseVertexBuffer(buffer);
}

// The frame's end, Present and a viewport set see no depth: the clear stays kept back through
// them until a draw reaches its pixels; a display reset clears all of it.
TEST_F(GfxDepthClear, TheClearIsKeptBackUntilADrawReachesItsPixels) {
  StartOpaque();
  ClearTo(kBlack);
  Quad(kEverything, -2.0f, kGrey);
  const float before = DepthAt(10, 10);
  ASSERT_LT(before, 0.99f);
  r->Clear(kClearDepthOnly, 1.0f);
  Quad(Ndc{-0.1f, -0.1f, 0.1f, 0.1f}, 0.0f, kGreen);
  EXPECT_GT(DepthAt(400, 300), before) << "the draw's own pixels were not cleared before it";
  r->EndScene();
  r->Present();
  r->BeginScene();
  r->SetViewport(WholeScreen());
  EXPECT_EQ(DepthAt(10, 10), before) << "the clear was made where no draw reached";
  // The next frame's first draw reaches the corner: cleared before it, it shows there.
  Quad(Ndc{-1.0f, 0.8f, -0.8f, 1.0f}, 8.0f, kBlue);
  EXPECT_TRUE(Near(Pixel(10, 10), kBlue & 0xFFFFFFu)) << std::hex << Pixel(10, 10);
  EXPECT_EQ(DepthAt(790, 590), before);

  r->Clear(kClearDepthOnly, 1.0f);
  EXPECT_EQ(DepthAt(790, 590), before);
  r->ResetDisplay();
  EXPECT_EQ(DepthAt(790, 590), 1.0f) << "a display reset left the clear undone";
  EXPECT_EQ(DepthAt(10, 10), 1.0f);
}

}  // namespace
