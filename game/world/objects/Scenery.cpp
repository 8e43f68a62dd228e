/*
 * Gives each scenery object its settings from its extradata record once the world has loaded it,
 * then its per-frame behaviour and drawing. OnLoaded reads world.GetExtradata(extradataId), so
 * extradataId must be set before it runs. Objects made without a world keep their constructor
 * defaults. BlinkingLight and Light run their own timers after the base update.
 */
#include "game/world/objects/Scenery.h"

#include <cmath>

#include "engine/app/EngineContext.h"
#include "engine/core/StringUtil.h"
#include "engine/interfaces/IRenderer.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/ObjectSupport.h"

namespace {

// The float just below pi/2: the nearest one lies above it, and sin(2 x phase) then starts a
// hair below 0, so that a pulse meant to start at alpha 128 would truncate to 127.
constexpr float kHalfPi = 1.57079625f;

}  // namespace

// ---------------------------------------------------------------- Deco

Deco::Deco(EngineContext* engine) : GameObject(kObjectDeco, engine) {
  // Corner at -0.5 and size 1 on each axis: a unit box centred on the position.
  localBox.Set(-0.5f, -0.5f, -0.5f, 1.0f, 1.0f, 1.0f);
}

void Deco::OnLoaded(World& world) { SetModel(world.GetExtradata(extradataId).text); }

void Deco::SetModel(const std::string& name) {
  SetMesh(name);
  textureName = name;
}

void Deco::Render(IRenderer& renderer) {
  // A Deco never given a mesh name draws nothing.
  if (meshName.empty()) return;
  DrawMesh(renderer, textureName);
}

// ---------------------------------------------------------------- BlinkingLight

BlinkingLight::BlinkingLight(EngineContext* engine) : GameObject(kObjectBlinkingLight, engine) {
  localBox.Set(-0.1f, -0.1f, -0.1f, 0.2f, 0.2f, 0.2f);
  renderLayer = kLayerBlinking;
}

void BlinkingLight::OnLoaded(World& world) {
  const Extradata& record = world.GetExtradata(extradataId);
  // A param 1 other than 0 or 1 leaves mode as it was.
  if (record.param1 == kSteady) {
    mode = kSteady;
  } else if (record.param1 == kPulsing) {
    mode = kPulsing;
    // Both starts give alpha 128, since sin(0) and sin(pi) are 0; from 0 the alpha first rises,
    // from kHalfPi it first falls.
    phase = record.param2 != 0 ? kHalfPi : 0.0f;
  }
  halfSize = (record.param3 == 0.0f || !std::isfinite(record.param3)) ? kDefaultHalfSize : record.param3;
  if (!record.text.empty()) colour = static_cast<uint32_t>(StringToIntChecked(record.text, 16));
}

bool BlinkingLight::Update(World& world, float seconds) {
  const bool moved = GameObject::Update(world, seconds);
  // One radian of phase per second, so sin(2 x phase) repeats every pi, about 3.14 seconds.
  if (mode == kPulsing) phase += seconds;
  return moved;
}

uint32_t BlinkingLight::CurrentColour() const {
  if (mode != kPulsing) return colour;
  // Alpha spans 1 to 255 and truncates: a sine of 0.5 gives 191.5, drawn as 191.
  const auto alpha = static_cast<uint32_t>(static_cast<int32_t>(std::sin(2.0f * phase) * 127.0f + 128.0f));
  return (colour & 0x00FFFFFFu) | ((alpha & 0xFFu) << 24);
}

void BlinkingLight::Render(IRenderer& renderer) {
  if (!Engine()) return;
  matrix4 view;
  renderer.GetTransform(view, kTransformView);
  renderer.SetTransform(kTransformWorld, objects::BillboardMatrix(view, GetPosition()));
  const float s = halfSize;
  renderer.DrawQuad3D(Vec3(-s, s, 0), Vec3(s, s, 0), Vec3(-s, -s, 0), Vec3(s, -s, 0), Engine()->Section("BlinkLight"),
                      CurrentColour());
}

// ---------------------------------------------------------------- Light

Light::Light(EngineContext* engine) : GameObject(kObjectLight, engine) { SetMesh("Light"); }

void Light::OnLoaded(World& world) { mode = world.GetExtradata(extradataId).param1; }

bool Light::Update(World& world, float seconds) {
  const bool moved = GameObject::Update(world, seconds);
  if (mode != kFlickering) return moved;
  if (dark) {
    darkTimer -= seconds;
    if (darkTimer <= 0.0f) {
      darkTimer = 0.0f;
      dark = 0;
      meshName = "Light";
    }
  } else {
    waitTimer -= seconds;
    // A new flickering lamp has waitTimer 0, so its first update darkens it at once.
    if (waitTimer <= 0.0f) {
      darkTimer = kDarkSeconds;
      dark = 1;
      // RandomNumber % 1000 x 0.002 + 1 gives 1 to 2.998 seconds lit before the next flicker; 500
      // gives 2.0.
      waitTimer = static_cast<float>(objects::RandomNumber(world) % 1000) * 0.002f + 1.0f;
      meshName = "Light.Dark";
    }
  }
  return moved;
}

// The texture stays "Light" whether lit or dark; only meshName changes between the two.
void Light::Render(IRenderer& renderer) { DrawMesh(renderer, "Light"); }

// ---------------------------------------------------------------- Sound

Sound::Sound(EngineContext* engine) : GameObject(kObjectSound, engine) {
  localBox.Set(-0.5f, -0.5f, -0.5f, 1.0f, 1.0f, 1.0f);
}

void Sound::OnLoaded(World& world) {
  const std::string& text = world.GetExtradata(extradataId).text;
  // Split at the first comma: "Hum,door" gives name "Hum" and condition "door"; "Hum," leaves the
  // condition empty.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) {
    soundName = text;
    condition.clear();
  } else {
    soundName = text.substr(0, comma);
    condition = text.substr(comma + 1);
  }
}

// ---------------------------------------------------------------- Trigger

Trigger::Trigger(EngineContext* engine) : GameObject(kObjectTrigger, engine) {
  localBox.Set(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}

void Trigger::OnLoaded(World& world) {
  const Extradata& record = world.GetExtradata(extradataId);
  // Params 1 and 2 are integers in the record, param 3 a float; the box grows from the position
  // along +x, +y and +z.
  localBox.Set(0.0f, 0.0f, 0.0f, objects::BoxEdgeFromExtradata(static_cast<float>(record.param1)),
               objects::BoxEdgeFromExtradata(static_cast<float>(record.param2)),
               objects::BoxEdgeFromExtradata(record.param3));
}
