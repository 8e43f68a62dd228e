/*
 * Plays the closing scene in three timed phases that Update advances and Render reads. First the
 * door panel's edge doorEdge_ moves from kDoorStart to kDoorEnd. Then phaseTime_ counts
 * kManSeconds while the man fades in. Then scroll_ grows without end and RenderText draws the
 * lines built in Init. Init sets the view, perspective, world transform, lighting and clear colour
 * once, and the render methods rely on them, switching only blend modes and textures. A skip press
 * at any moment asks for the menu through leave_.
 */
#include "game/frontend/GSExtro.h"

#include <cmath>

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Palette.h"
#include "engine/graphics/Vec3.h"
#include "engine/interfaces/IRenderer.h"
#include "game/frontend/SequenceInput.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenLook.h"
#include "game/shell/StateNames.h"

namespace {
// Registers GSExtro with the class factory under its state name.
ClassRegistrar<GSExtro> g_registrar(state_name::kExtro);

using screen_kit::kExtroLight;
using screen_kit::kExtroLightFaded;
using screen_kit::kExtroTextOutline;
using screen_kit::kExtroWall;

// Draws a 3D quad with one colour per corner, given in the same order as the points: upper-left,
// upper-right, lower-left, lower-right.
void Quad(IRenderer& renderer, Vec3 ul, Vec3 ur, Vec3 ll, Vec3 lr, uint32_t a, uint32_t b, uint32_t c,
          uint32_t d) {
  const uint32_t corners[4] = {a, b, c, d};
  renderer.DrawColoredQuad3D(ul, ur, ll, lr, corners);
}
}  // namespace

GSExtro::GSExtro() { SetName(state_name::kExtro); }

void GSExtro::Init() {
  // Every field is reset here, not only at construction, so each entry into the state replays the
  // scene from the closed door.
  phase_ = kDoorOpening;
  doorEdge_ = kDoorStart;
  phaseTime_ = 0.0f;
  scroll_ = 0.0f;
  leave_.Rearm();

  IRenderer& renderer = Engine().Renderer();
  Camera camera;
  // The eye sits at z 6 and looks at the wall plane z 0. The up vector (0, -1, 0) puts a smaller y
  // higher on screen, so the edge falling from 8 to -2 shows as the door rising.
  camera.SetLookAt(Vec3(0, -1, 6), Vec3(0, -1, 0), Vec3(0, -1, 0));
  renderer.SetTransform(kTransformView, camera.GetViewMatrix());
  screen_kit::UsePerspective(renderer);
  matrix4 identity;
  identity.SetIdentity();
  renderer.SetTransform(kTransformWorld, identity);
  renderer.SetRenderState(kRenderStateNoLighting, 1);
  renderer.SetRenderState(kRenderStateClearColour, screen_kit::kExtroClearColour);

  // q wraps the spoken lines in double quotes; the empty strings are blank rows in the scroll.
  const std::string q = "\"";
  lines_ = {"Relieved faces move towards you.",
            q + "Thank you so much" + q,
            "",
            q + "The station AI went haywire during",
            "the shutdown and disabled all",
            "door locks inside." + q,
            "",
            q + "Now we have a lot of work to do",
            "to repair all the damage and make",
            "sure this can't happen again..." + q,
            "",
            "",
            "",
            "Very well done, pilot!",
            "Not only did you bring back the",
            "kidnapped scientists but you also",
            "saved the space station inhabitants",
            "from an unhappy fate.",
            "",
            "",
            "",
            "This is it. Thank you for playing!",
            "Thanks to the players who kept this game going.",
            "Music thanks to the composer of the soundtrack."};
}

void GSExtro::Exit() { Engine().Renderer().SetRenderState(kRenderStateClearColour, kDefaultClearColour); }

void GSExtro::Update(float elapsed) {
  // The skip returns before any timer moves, so the frame that leaves does not advance the scene.
  if (SequenceSkipPressed(*this)) {
    leave_.Change(*this, state_name::kMenu);
    return;
  }
  phaseTime_ += elapsed;
  switch (phase_) {
    case kDoorOpening:
      // At 2 units a second the edge covers the 10 units from 8 to -2 in 5 seconds. It is clamped
      // to kDoorEnd so the panel never passes the top of the doorway.
      doorEdge_ -= 2.0f * elapsed;
      if (doorEdge_ < kDoorEnd) {
        doorEdge_ = kDoorEnd;
        // phaseTime_ restarts here so the man's fade counts from 0.
        phaseTime_ = 0.0f;
        phase_ = kManAppearing;
      }
      break;
    case kManAppearing:
      if (phaseTime_ >= kManSeconds) {
        phase_ = kScrolling;
        phaseTime_ = 0.0f;
      }
      break;
    case kScrolling:
      // Scrolling has no end phase: scroll_ keeps growing and RenderText finds no line left to
      // draw.
      scroll_ += kScrollPerSecond * elapsed;
      break;
  }
}

// Line k leaves the top once the scroll passes 630 + 30k, so below 630 the first line is 0. At
// scroll 690 it is (690 - 630) / 30 = 2.
int32_t GSExtro::FirstLine(float scroll) {
  const int32_t whole = static_cast<int32_t>(scroll);
  return whole >= 630 ? (whole - 630) / kRowHeight : 0;
}

int32_t GSExtro::LineY(int32_t k, float scroll) {
  return kRowHeight * k - static_cast<int32_t>(scroll - 600.0f);
}

void GSExtro::Render(IRenderer& renderer) {
  RenderWall(renderer);
  // The man stays hidden while the door opens, and afterwards is drawn before the beam so the beam
  // lies over him.
  if (phase_ != kDoorOpening) RenderMan(renderer);
  RenderLight(renderer);
  if (phase_ == kScrolling) RenderText(renderer);
}

void GSExtro::RenderWall(IRenderer& renderer) const {
  const float s = doorEdge_;
  renderer.SetBlendMode(kBlendCustom);
  // A strip spans y -8 to -2 and blocks stand left of x -1 and right of x 1, leaving only the
  // doorway x -1..1 below y -2. The door panel fills it from -2 to the edge s, and the lit opening
  // from s to 8.
  renderer.DrawColoredQuad3D(Vec3(-8, -8, 0), Vec3(8, -8, 0), Vec3(-8, -2, 0), Vec3(8, -2, 0), kExtroWall);
  renderer.DrawColoredQuad3D(Vec3(-8, -2, 0), Vec3(-1, -2, 0), Vec3(-8, 8, 0), Vec3(-1, 8, 0), kExtroWall);
  renderer.DrawColoredQuad3D(Vec3(1, -2, 0), Vec3(8, -2, 0), Vec3(1, 8, 0), Vec3(8, 8, 0), kExtroWall);
  renderer.DrawColoredQuad3D(Vec3(-1, -2, 0), Vec3(1, -2, 0), Vec3(-1, s, 0), Vec3(1, s, 0), kExtroWall);
  renderer.DrawColoredQuad3D(Vec3(-1, s, 0), Vec3(1, s, 0), Vec3(-1, 8, 0), Vec3(1, 8, 0), kExtroLight);
}

void GSExtro::RenderMan(IRenderer& renderer) const {
  const ImageSection man = Engine().Section("Extro.Man");
  uint32_t colour = kExtroLight;
  if (phase_ == kManAppearing) {
    renderer.SetBlendMode(kBlendTranslucent);
    // The blend weight phaseTime_ * 85 reaches 255 at the 3 seconds of kManSeconds, when the phase
    // ends and the man turns opaque.
    colour = BlendColor(kExtroLight, kExtroLightFaded, static_cast<int>(phaseTime_ * 85.0f));
  } else {
    renderer.SetBlendMode(kBlendOpaque);
  }
  renderer.DrawQuad3D(Vec3(-0.7f, -1.5f, 0), Vec3(0.7f, -1.5f, 0), Vec3(-0.7f, 2, 0), Vec3(0.7f, 2, 0), man,
                      colour);
}

void GSExtro::RenderLight(IRenderer& renderer) const {
  // The beam uses the same doorEdge_ as RenderWall, so it only covers the part of the doorway
  // already open.
  const float s = doorEdge_;
  renderer.SetBlendMode(kBlendTranslucent);
  // No texture, so the beam is vertex colour alone.
  renderer.SetTexture(0, nullptr);
  // The beam's four sides: lit at the opening (z 0), faded two units out towards the eye.
  const uint32_t lit = kExtroLight, faded = kExtroLightFaded;
  Quad(renderer, Vec3(-1, s, 2), Vec3(-1, s, 0), Vec3(-1, 8, 2), Vec3(-1, 8, 0), faded, lit, faded, lit);
  Quad(renderer, Vec3(1, s, 0), Vec3(1, s, 2), Vec3(1, 8, 0), Vec3(1, 8, 2), lit, faded, lit, faded);
  Quad(renderer, Vec3(-1, s, 0), Vec3(1, s, 0), Vec3(-1, s, 2), Vec3(1, s, 2), lit, lit, faded, faded);
  Quad(renderer, Vec3(-1, s, 2), Vec3(1, s, 2), Vec3(-1, s, 0), Vec3(1, s, 0), faded, faded, lit, lit);
}

void GSExtro::RenderText(IRenderer& renderer) const {
  IFont* font = SequenceFont(*this, "Big");
  // Without the font no text is drawn; the other layers still are.
  if (font == nullptr) return;
  renderer.SetBlendMode(kBlendAlpha);
  // Only kVisibleRows rows from the first line still on screen are drawn. Indices past the last
  // line are skipped, so the screen ends blank.
  const int32_t first = FirstLine(scroll_);
  for (int32_t i = 0; i < kVisibleRows; ++i) {
    const int32_t k = first + i;
    if (k < 0 || k >= static_cast<int32_t>(lines_.size())) continue;
    const std::string& line = lines_[static_cast<size_t>(k)];
    const int32_t y = LineY(k, scroll_);
    // Each line is centred on x 400 by half its width.
    const int32_t half = font->GetTextWidth(line) / 2;
    // Four copies one unit down, up, right and left in the outline colour make a border, then the
    // caption colour goes on top.
    renderer.DrawText(font, 400 - half, y + 1, line, kExtroTextOutline);
    renderer.DrawText(font, 400 - half, y - 1, line, kExtroTextOutline);
    renderer.DrawText(font, 401 - half, y, line, kExtroTextOutline);
    renderer.DrawText(font, 399 - half, y, line, kExtroTextOutline);
    renderer.DrawText(font, 400 - half, y, line, screen_kit::kMenuCaption);
  }
}
