// Render states, blend modes, lights, fog, transforms and the viewport, and how they reach
// the driver: every setter stores the value, and the GL state follows either at once (depth,
// blending, texture combiners, fog parameters) or when the next draw enters 2D or 3D.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/graphics/Vec3.h"
#include "modules/gfx/GlRenderer.h"

namespace gfx {

namespace {

constexpr int32_t kStateCount = 64;

bool IsKnownState(int32_t state) {
  switch (state) {
    case kRenderStateNoDepth: case kRenderStateNoDepthWrite: case kRenderStateNoLighting:
    case kRenderStateOpaque: case kRenderStateSourceBlend: case kRenderStateDestBlend:
    case kRenderStateColourOp: case kRenderStateAlphaOp: case kRenderStateClearColour:
    case kRenderStateMinFilter: case kRenderStateMagFilter: case kRenderStateSpecular:
    case kRenderStateMipFilter: case kRenderStateTextureTransform: case kRenderStateFogColour:
    case kRenderStateFogStart: case kRenderStateFogEnd: case kRenderStateNoFog: case kRenderStateFogMode:
    case kRenderStateNoColourWrite:
      return true;
    default:
      return false;
  }
}

GLenum GlBlendFactor(uint32_t factor) {
  switch (factor) {
    case kBlendFactorZero: return GL_ZERO;
    case kBlendFactorOne: return GL_ONE;
    case kBlendFactorSrcColour: return GL_SRC_COLOR;
    case kBlendFactorInvSrcColour: return GL_ONE_MINUS_SRC_COLOR;
    case kBlendFactorSrcAlpha: return GL_SRC_ALPHA;
    case kBlendFactorInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendFactorDstColour: return GL_DST_COLOR;
    case kBlendFactorInvDstColour: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
  }
}

void ArgbToFloats(uint32_t argb, float out[4]) {
  out[0] = ((argb >> 16) & 0xFF) / 255.0f;
  out[1] = ((argb >> 8) & 0xFF) / 255.0f;
  out[2] = (argb & 0xFF) / 255.0f;
  out[3] = ((argb >> 24) & 0xFF) / 255.0f;
}

// One texture-stage operation as GL combiner settings, for colour or for alpha.
void SetCombiner(uint32_t op, bool alpha) {
  const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  const GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB;
  const GLenum src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
  const GLenum src2 = alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB;
  const GLenum operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, operand);
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, operand);
  glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB, GL_SRC_ALPHA);
  switch (op) {
    case kTextureOpDisable:
    case kTextureOpDiffuse:
      glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, src0, GL_PRIMARY_COLOR);
      break;
    case kTextureOpTexture:
      glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, src0, GL_TEXTURE);
      break;
    case kTextureOpAdd:
      glTexEnvi(GL_TEXTURE_ENV, combine, GL_ADD);
      glTexEnvi(GL_TEXTURE_ENV, src0, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, src1, GL_PRIMARY_COLOR);
      break;
    case kTextureOpBlendAlpha:
      glTexEnvi(GL_TEXTURE_ENV, combine, GL_INTERPOLATE);
      glTexEnvi(GL_TEXTURE_ENV, src0, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, src1, GL_PRIMARY_COLOR);
      glTexEnvi(GL_TEXTURE_ENV, src2, GL_TEXTURE);
      break;
    case kTextureOpModulate:
    default:
      glTexEnvi(GL_TEXTURE_ENV, combine, GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, src0, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, src1, GL_PRIMARY_COLOR);
      break;
  }
}

// The kind-3 matrix works on (u, v, 1): its third row is the translation. GL hands the
// texture matrix (s, t, 0, 1), so that row moves to the fourth.
matrix4 TextureMatrixForGl(const matrix4& m) {
  matrix4 g;
  g.At(0, 0) = m.At(0, 0);
  g.At(0, 1) = m.At(0, 1);
  g.At(1, 0) = m.At(1, 0);
  g.At(1, 1) = m.At(1, 1);
  g.At(3, 0) = m.At(2, 0);
  g.At(3, 1) = m.At(2, 1);
  return g;
}

}  // namespace

// ---------------------------------------------------------------- defaults

void GlRenderer::ResetStateToDefaults() {
  for (uint32_t& s : states_) s = 0;
  states_[kRenderStateOpaque] = 1;
  states_[kRenderStateSourceBlend] = kBlendFactorSrcAlpha;
  states_[kRenderStateDestBlend] = kBlendFactorInvSrcAlpha;
  states_[kRenderStateColourOp] = kTextureOpModulate;
  states_[kRenderStateAlphaOp] = kTextureOpModulate;
  states_[kRenderStateClearColour] = kDefaultClearColour;
  states_[kRenderStateMinFilter] = kFilterLinear;
  states_[kRenderStateMagFilter] = kFilterLinear;
  states_[kRenderStateMipFilter] = kFilterNone;
  states_[kRenderStateTextureTransform] = kTextureTransformOff;
  states_[kRenderStateFogStart] = RenderStateFloat(0.0f);
  states_[kRenderStateFogEnd] = RenderStateFloat(1.0f);
  states_[kRenderStateFogMode] = kFogNone;
  blendMode_ = kBlendOpaque;
  defaults_ = RenderDefaults{};
  lights_.fill(LightRecord{});
  lightOn_.fill(false);
  world_.SetIdentity();
  view_.SetIdentity();
  projection_.SetIdentity();
  texture0_.SetIdentity();
  stage0_ = nullptr;
}

void GlRenderer::ApplyStartState() {
  mode_ = Mode::kNone;
  transformsDirty_ = lightsDirty_ = true;
  boundTexture_ = 0;
  texturing_ = lighting_ = fog_ = culling_ = fogClipOn_ = alphaTesting_ = false;
  unfoggedSinceClear_ = true;  // what the framebuffer holds now is unknown
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_NORMALIZE);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
  glAlphaFunc(GL_GREATER, 0.0f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glHint(GL_FOG_HINT, GL_NICEST);
  // The only fog the state table offers is linear between start and end, by eye distance.
  // GL starts out exponential with density 1, which turns everything past a few units into
  // the fog colour.
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
  // The default distance is |z| taken at each vertex and then interpolated: a face reaching
  // behind the camera (the world's floor and ceiling planes) carries the far corners' distance
  // into the part right in front. The signed eye-plane z interpolates correctly, and in this
  // left-handed eye space it grows ahead of the camera.
  if (gl_.eyePlaneFog) glFogi(GL_FOG_DISTANCE_MODE_NV, GL_EYE_PLANE);
  for (int i = 0; i < 8; ++i) glDisable(GL_LIGHT0 + i);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  ApplyDepthState();
  ApplyColourWrite();
  ApplyBlendState();
  ApplyTextureOps();
  SetDefaults(defaults_);
  for (int32_t kind : {kRenderStateFogColour, kRenderStateFogStart, kRenderStateFogEnd, kRenderStateSpecular})
    SetRenderState(kind, states_[kind]);
  ApplyGlViewport();
}

// ---------------------------------------------------------------- states

void GlRenderer::SetRenderState(int32_t state, uint32_t value) {
  if (state < 0 || state >= kStateCount || !IsKnownState(state)) {
    if (warnedStates_.insert(state).second) LogWarning("GlRenderer::SetRenderState state %d is not supported", state);
    return;
  }
  states_[state] = value;
  if (context_ == nullptr) return;
  switch (state) {
    case kRenderStateNoDepth:
    case kRenderStateNoDepthWrite:
      ApplyDepthState();
      break;
    case kRenderStateNoColourWrite:
      ApplyColourWrite();
      break;
    case kRenderStateOpaque:
    case kRenderStateSourceBlend:
    case kRenderStateDestBlend:
      ApplyBlendState();
      break;
    case kRenderStateColourOp:
    case kRenderStateAlphaOp:
      ApplyTextureOps();
      break;
    case kRenderStateTextureTransform:
      textureDirty_ = true;
      break;
    case kRenderStateFogColour: {
      float colour[4];
      ArgbToFloats(value, colour);
      glFogfv(GL_FOG_COLOR, colour);
      break;
    }
    case kRenderStateFogStart:
      glFogf(GL_FOG_START, RenderStateToFloat(value));
      break;
    case kRenderStateFogEnd:
      glFogf(GL_FOG_END, RenderStateToFloat(value));
      break;
    case kRenderStateSpecular: {
      const float on[4] = {1.0f, 1.0f, 1.0f, 1.0f};
      const float off[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, value != 0 ? on : off);
      // Without specular the material's black specular adds nothing at any exponent; an
      // exponent of 0 lets the driver leave the specular term out of every vertex.
      glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, value != 0 ? 20.0f : 0.0f);
      break;
    }
    default:
      break;  // read when drawing
  }
}

void GlRenderer::ApplyDepthState() {
  if (states_[kRenderStateNoDepth] != 0)
    glDisable(GL_DEPTH_TEST);
  else
    glEnable(GL_DEPTH_TEST);
  glDepthMask(states_[kRenderStateNoDepthWrite] != 0 ? GL_FALSE : GL_TRUE);
}

void GlRenderer::ApplyColourWrite() {
  const GLboolean write = states_[kRenderStateNoColourWrite] != 0 ? GL_FALSE : GL_TRUE;
  glColorMask(write, write, write, write);
}

void GlRenderer::SetBlendMode(int32_t mode) {
  if (mode < kBlendOpaque || mode > kBlendAdditive) {
    if (warnedStates_.insert(1000 + mode).second) LogWarning("GlRenderer::SetBlendMode mode %d is not supported", mode);
    return;
  }
  blendMode_ = mode;
  if (context_ != nullptr) ApplyBlendState();
}

void GlRenderer::ApplyBlendState() {
  bool blend = true;
  GLenum source = GL_SRC_ALPHA, dest = GL_ONE_MINUS_SRC_ALPHA;
  switch (blendMode_) {
    case kBlendOpaque:
      blend = false;
      break;
    case kBlendCustom:
      blend = states_[kRenderStateOpaque] == 0;
      source = GlBlendFactor(states_[kRenderStateSourceBlend]);
      dest = GlBlendFactor(states_[kRenderStateDestBlend]);
      break;
    case kBlendMultiply:
      source = GL_DST_COLOR;
      dest = GL_ZERO;
      break;
    case kBlendAdditive:
      dest = GL_ONE;
      break;
    default:  // alpha test, translucent, alpha
      break;
  }
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(source, dest);
  } else {
    glDisable(GL_BLEND);
  }
  // Opaque drawing keeps the cut-outs of its pictures (a figure on a transparent ground) as
  // the alpha-test mode does; a texel or colour of alpha 0 leaves nothing.
  alphaTestOfMode_ = blendMode_ == kBlendAlphaTest || blendMode_ == kBlendOpaque;
}

void GlRenderer::ApplyAlphaTest(bool alphaMayBeZero) {
  EnableCap(GL_ALPHA_TEST, alphaTestOfMode_ && alphaMayBeZero, alphaTesting_);
}

void GlRenderer::ApplyTextureOps() {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  SetCombiner(states_[kRenderStateColourOp], false);
  SetCombiner(states_[kRenderStateAlphaOp], true);
}

void GlRenderer::SetDefaults(const RenderDefaults& defaults) {
  defaults_ = defaults;
  if (context_ == nullptr) return;
  float ambient[4];
  ArgbToFloats(defaults.ambient, ambient);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void GlRenderer::SetLight(int32_t index, const LightRecord& light) {
  if (index < 0 || index >= int32_t(lights_.size())) {
    Log("GlRenderer::SetLight no light %d", index);
    return;
  }
  lights_[size_t(index)] = light;
  // Kinds other than point and directional switch the light off.
  lightOn_[size_t(index)] = light.kind == kLightPoint || light.kind == kLightDirectional;
  lightsDirty_ = true;
  if (context_ == nullptr) return;
  const GLenum id = GL_LIGHT0 + GLenum(index);
  if (!lightOn_[size_t(index)]) {
    glDisable(id);
    return;
  }
  float diffuse[4], ambient[4];
  ArgbToFloats(light.diffuse, diffuse);
  ArgbToFloats(light.ambient, ambient);
  glLightfv(id, GL_DIFFUSE, diffuse);
  glLightfv(id, GL_SPECULAR, diffuse);
  glLightfv(id, GL_AMBIENT, ambient);
  glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
  glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
  glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
  glEnable(id);
}

// Light positions live in eye space: they are given under the view matrix.
void GlRenderer::LoadLightPositions() {
  glLoadMatrixf(view_.Data());
  for (size_t i = 0; i < lights_.size(); ++i) {
    if (!lightOn_[i]) continue;
    const LightRecord& light = lights_[i];
    float position[4];
    if (light.kind == kLightDirectional) {
      // GL wants the direction towards the light.
      Vec3 towards(-light.direction[0], -light.direction[1], -light.direction[2]);
      towards.Normalize();
      position[0] = towards.x;
      position[1] = towards.y;
      position[2] = towards.z;
      position[3] = 0.0f;
    } else {
      position[0] = light.position[0];
      position[1] = light.position[1];
      position[2] = light.position[2];
      position[3] = 1.0f;
    }
    glLightfv(GL_LIGHT0 + GLenum(i), GL_POSITION, position);
  }
  lightsDirty_ = false;
}

// ---------------------------------------------------------------- transforms and viewport

void GlRenderer::SetTransform(int32_t kind, const matrix4& matrix) {
  // Only the driver matrix that changed is loaded again: the world moves from sector to sector
  // and object to object while the projection stays.
  switch (kind) {
    case kTransformWorld:
      world_ = matrix;
      modelViewDirty_ = true;
      break;
    case kTransformProjection:
      projection_ = matrix;
      projectionDirty_ = true;
      break;
    case kTransformView:
      view_ = matrix;
      modelViewDirty_ = lightsDirty_ = true;
      break;
    case kTransformTexture0:
      texture0_ = matrix;
      textureDirty_ = true;
      break;
    default:
      if (warnedStates_.insert(2000 + kind).second) LogWarning("GlRenderer::SetTransform kind %d is not supported", kind);
      return;
  }
}

matrix4& GlRenderer::GetTransform(matrix4& out, int32_t kind) {
  switch (kind) {
    case kTransformWorld: out = world_; break;
    case kTransformProjection: out = projection_; break;
    case kTransformView: out = view_; break;
    case kTransformTexture0: out = texture0_; break;
    default: out.SetIdentity(); break;
  }
  return out;
}

void GlRenderer::SetViewport(const Viewport& viewport) {
  viewport_ = viewport;
  if (context_ != nullptr) ApplyGlViewport();
}

void GlRenderer::ScreenToDrawable(int64_t x, int64_t y, int64_t width, int64_t height, GLint* gx, GLint* gy,
                                  GLsizei* gw, GLsizei* gh) const {
  // Both edges are scaled, so that rectangles side by side on the screen stay side by side.
  const int64_t kLimit = int64_t(1) << 15;
  const auto scale = [kLimit](int64_t v, int32_t to, int32_t from) {
    return std::clamp<int64_t>(v * to / std::max(from, 1), -kLimit, kLimit);
  };
  const int64_t left = scale(x, drawableWidth_, width_);
  const int64_t right = scale(x + std::min(width, kLimit), drawableWidth_, width_);
  const int64_t top = scale(y, drawableHeight_, height_);
  const int64_t bottom = scale(y + std::min(height, kLimit), drawableHeight_, height_);
  *gx = GLint(left);
  *gy = GLint(drawableHeight_ - bottom);  // GL counts from the bottom
  *gw = GLsizei(std::max<int64_t>(right - left, 0));
  *gh = GLsizei(std::max<int64_t>(bottom - top, 0));
}

void GlRenderer::ApplyGlViewport() {
  GLint x = 0, y = 0;
  GLsizei w = 0, h = 0;
  ScreenToDrawable(viewport_.x, viewport_.y, viewport_.width, viewport_.height, &x, &y, &w, &h);
  glScissor(x, y, w, h);
  glDepthRange(viewport_.minZ, viewport_.maxZ);
  if (mode_ == Mode::k3D) glViewport(x, y, w, h);
}

Vec3& GlRenderer::Unproject(Vec3& point, const Viewport& viewport, const matrix4& projection, const matrix4& view,
                            const matrix4& world) {
  if (viewport.width == 0 || viewport.height == 0) {
    Log("GlRenderer::Unproject empty viewport");
    return point;
  }
  const matrix4 all = world * view * projection;
  matrix4 inverse;
  if (!all.getInverse(inverse)) return point;
  const float depthRange = viewport.maxZ - viewport.minZ;
  Vec3 clip((point.x - float(viewport.x)) * 2.0f / float(viewport.width) - 1.0f,
            1.0f - (point.y - float(viewport.y)) * 2.0f / float(viewport.height),
            depthRange != 0.0f ? (point.z - viewport.minZ) / depthRange : point.z - viewport.minZ);
  inverse.TransformPoint(clip, point);
  return point;
}

void GlRenderer::LoadProjection(const matrix4& projection) {
  if (clipControl_) {
    glLoadMatrixf(projection.Data());
    return;
  }
  // Without clip control GL clips z to -w..w: z' = 2z - w keeps depth 0..1 of the engine.
  matrix4 remap;
  remap.At(2, 2) = 2.0f;
  remap.At(3, 2) = -1.0f;
  const matrix4 remapped = projection * remap;
  glLoadMatrixf(remapped.Data());
}

// ---------------------------------------------------------------- 2D and 3D

void GlRenderer::EnableCap(GLenum cap, bool on, bool& cached) {
  if (cached == on) return;
  cached = on;
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

void GlRenderer::Begin2D() {
  if (mode_ != Mode::k2D) {
    mode_ = Mode::k2D;
    transformsDirty_ = true;
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    matrix4 pixels;  // x 0..width right, y 0..height down, z 0 at depth 0
    pixels.At(0, 0) = 2.0f / float(width_);
    pixels.At(1, 1) = -2.0f / float(height_);
    pixels.At(3, 0) = -1.0f;
    pixels.At(3, 1) = 1.0f;
    glMatrixMode(GL_PROJECTION);
    LoadProjection(pixels);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  EnableCap(GL_LIGHTING, false, lighting_);
  EnableCap(GL_FOG, false, fog_);
  EnableCap(GL_CULL_FACE, false, culling_);
  EnableCap(GL_CLIP_PLANE0, false, fogClipOn_);
  unfoggedSinceClear_ = true;
}

void GlRenderer::Begin3D(bool lit, bool cull) {
  if (mode_ != Mode::k3D) {
    mode_ = Mode::k3D;
    transformsDirty_ = true;
    ApplyGlViewport();
  }
  if (transformsDirty_) {
    projectionDirty_ = textureDirty_ = modelViewDirty_ = true;
    transformsDirty_ = false;
  }
  if (lightsDirty_) modelViewDirty_ = true;
  // The matrix mode is the model-view one between draws.
  if (projectionDirty_) {
    glMatrixMode(GL_PROJECTION);
    LoadProjection(projection_);
  }
  if (textureDirty_) {
    glMatrixMode(GL_TEXTURE);
    if (states_[kRenderStateTextureTransform] == kTextureTransformOn)
      glLoadMatrixf(TextureMatrixForGl(texture0_).Data());
    else
      glLoadIdentity();
  }
  if (projectionDirty_ || textureDirty_) glMatrixMode(GL_MODELVIEW);
  const bool fogged = states_[kRenderStateFogMode] == kFogLinear && states_[kRenderStateNoFog] == 0;
  if (!fogged) unfoggedSinceClear_ = true;
  ApplyFogClip(FogClipDepth());
  if (modelViewDirty_) {
    if (lightsDirty_) LoadLightPositions();
    const matrix4 worldView = world_ * view_;
    glLoadMatrixf(worldView.Data());
  }
  projectionDirty_ = textureDirty_ = modelViewDirty_ = false;
  EnableCap(GL_LIGHTING, lit && states_[kRenderStateNoLighting] == 0, lighting_);
  EnableCap(GL_FOG, fogged, fog_);
  EnableCap(GL_CULL_FACE, cull, culling_);
}

// ---------------------------------------------------------------- what the fog hides

float GlRenderer::FogClipDepth() const {
  constexpr float kNoClip = std::numeric_limits<float>::infinity();
  if (unfoggedSinceClear_ || states_[kRenderStateFogMode] != kFogLinear || states_[kRenderStateNoFog] != 0) return kNoClip;
  const float start = RenderStateToFloat(states_[kRenderStateFogStart]);
  const float end = RenderStateToFloat(states_[kRenderStateFogEnd]);
  if (!(end > start) || !std::isfinite(end)) return kNoClip;
  // Only black is left as it was by every blend mode when drawn over itself (added, multiplied
  // or mixed): past the fog's end a point is then exactly the black it covers.
  constexpr uint32_t kRgb = 0x00FFFFFFu;
  if ((states_[kRenderStateFogColour] & kRgb) != 0 || (clearedColour_ & kRgb) != 0) return kNoClip;
  // The driver's fog distance at a point is never below its eye depth (the eye-plane depth
  // itself or its absolute value); the margin keeps rounding at the fog's end out of sight.
  return end * 1.01f + 0.05f;
}

bool GlRenderer::BoxBeyondDepth(const matrix4& toEye, const float min[3], const float max[3], float depth) {
  for (int corner = 0; corner < 8; ++corner) {
    const float x = (corner & 1) ? max[0] : min[0];
    const float y = (corner & 2) ? max[1] : min[1];
    const float z = (corner & 4) ? max[2] : min[2];
    if (!(x * toEye.At(0, 2) + y * toEye.At(1, 2) + z * toEye.At(2, 2) + toEye.At(3, 2) > depth)) return false;
  }
  return true;
}

// Everything past the depth is cut away by a plane in eye space (ahead is +z), so that a draw
// reaching into the fog sends none of its hidden part to the rasteriser. Called in model-view
// matrix mode before the model-view matrix is loaded.
void GlRenderer::ApplyFogClip(float depth) {
  const bool on = std::isfinite(depth);
  if (on && (!fogClipOn_ || depth != fogClipDepth_)) {
    // The plane is taken through the inverse of the current model-view matrix.
    glLoadIdentity();
    const GLdouble plane[4] = {0.0, 0.0, -1.0, double(depth)};
    glClipPlane(GL_CLIP_PLANE0, plane);
    fogClipDepth_ = depth;
    modelViewDirty_ = true;
  }
  EnableCap(GL_CLIP_PLANE0, on, fogClipOn_);
}

// ---------------------------------------------------------------- texture binding

void GlRenderer::BindTexture(GlTexture* texture) {
  if (texture == nullptr) {
    EnableCap(GL_TEXTURE_2D, false, texturing_);
    return;
  }
  EnableCap(GL_TEXTURE_2D, true, texturing_);
  if (boundTexture_ != texture->Id()) {
    glBindTexture(GL_TEXTURE_2D, texture->Id());
    boundTexture_ = texture->Id();
  }
  const bool minLinear = states_[kRenderStateMinFilter] == kFilterLinear;
  const uint32_t mip = states_[kRenderStateMipFilter];
  GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
  if (texture->hasMipmaps && mip == kFilterPoint) minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (texture->hasMipmaps && mip == kFilterLinear) minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  const GLint magFilter = states_[kRenderStateMagFilter] == kFilterLinear ? GL_LINEAR : GL_NEAREST;
  if (texture->minFilter != minFilter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    texture->minFilter = minFilter;
  }
  if (texture->magFilter != magFilter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    texture->magFilter = magFilter;
  }
}

void GlRenderer::BindAtlas(GLuint id) {
  EnableCap(GL_TEXTURE_2D, true, texturing_);
  if (boundTexture_ != id) {
    glBindTexture(GL_TEXTURE_2D, id);
    boundTexture_ = id;
  }
}

}  // namespace gfx
