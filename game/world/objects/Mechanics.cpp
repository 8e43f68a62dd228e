/*
 * Runs the level's mechanisms: barriers that rise when opened, a switch whose handle swings
 * between two angles, a lift button, and a box-shaped shield. Each of these classes only animates
 * and draws its own state. Open, Toggle and removal are called from outside. RisingBarrier keeps a
 * base height, taken from the load or, failing that, from the first Open or Update that needs it.
 * Door and Gate differ only in mesh, timing and what their extradata text holds.
 */
#include "game/world/objects/Mechanics.h"

#include "engine/interfaces/IRenderer.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/ObjectSupport.h"

// ---------------------------------------------------------------- doors and gates

RisingBarrier::RisingBarrier(int32_t objectType, EngineContext* engine, const char* mesh, float riseSeconds,
                             float openHeight)
    : GameObject(objectType, engine), riseSeconds_(riseSeconds), openHeight_(openHeight) {
  SetMesh(mesh);
}

// This serves barriers that never went through OnLoaded; a loaded barrier has its height already.
void RisingBarrier::KnowBaseHeight() {
  if (baseHeightKnown_) return;
  baseHeight = GetZ();
  baseHeightKnown_ = true;
}

void RisingBarrier::OnLoaded(World&) {
  baseHeight = GetZ();
  baseHeightKnown_ = true;
}

void RisingBarrier::Open(bool immediate) {
  KnowBaseHeight();
  if (immediate) {
    // An immediate open sets the final height and the open flag without starting the rise, so
    // Update leaves it alone.
    SetZ(baseHeight + openHeight_);
    open = 1;
    return;
  }
  // Calling Open again while the barrier rises or stands open does not restart the rise.
  if (!open && !opening) opening = 1;
}

bool RisingBarrier::Update(World&, float seconds) {
  // Returns without calling the base update: a barrier moves only by its rise.
  if (!opening) return true;
  KnowBaseHeight();
  openTimer += seconds;
  if (openTimer >= riseSeconds_) {
    openTimer = riseSeconds_;
    open = 1;
    opening = 0;
  }
  // The height is computed again from the base each frame, and openTimer stops at riseSeconds_, so
  // a long frame cannot carry the barrier past the top of its rise.
  SetPosition(GetX(), GetY(), baseHeight + openTimer * Door::kRiseSpeed);
  return true;
}

void RisingBarrier::Render(IRenderer& renderer) { DrawMesh(renderer, "Sections.1"); }

Door::Door(EngineContext* engine) : RisingBarrier(kObjectDoor, engine, "Door", 1.0f, 1.1f) {}

void Door::OnLoaded(World& world) {
  RisingBarrier::OnLoaded(world);
  requiredCard.code = world.GetExtradata(extradataId).text;
}

Gate::Gate(EngineContext* engine) : RisingBarrier(kObjectGate, engine, "Gate", 2.0f, 2.1f) {}

void Gate::OnLoaded(World& world) {
  RisingBarrier::OnLoaded(world);
  condition = world.GetExtradata(extradataId).text;
}

// ---------------------------------------------------------------- Switch

Switch::Switch(EngineContext* engine) : GameObject(kObjectSwitch, engine) {
  SetMesh("Switch");
  interactive = 1;
  interactionRange = 0.4f;
}

void Switch::SetState(bool nowOn) {
  on = nowOn ? 1 : 0;
  // Setting the state also ends any swing, so an immediate toggle during a swing cuts it short.
  handleAngle = nowOn ? kOnAngle : kOffAngle;
  swinging = 0;
  swingTimer = 0.0f;
}

bool Switch::Toggle(bool immediate) {
  if (immediate) {
    SetState(!on);
    return true;
  }
  // A toggle that arrives during a swing is refused, not queued.
  if (swinging) return false;
  swinging = 1;
  swingTimer = 0.0f;
  return true;
}

void Switch::OnLoaded(World& world) {
  const Extradata& record = world.GetExtradata(extradataId);
  // Any other record leaves the switch on, as constructed.
  if (record.type == kExtradataSwitch && record.param1 == 1) SetState(false);
}

bool Switch::Update(World& world, float seconds) {
  const bool moved = GameObject::Update(world, seconds);
  if (!swinging) return moved;
  swingTimer += seconds;
  if (swingTimer >= kSwingSeconds) {
    // The state flips only when the swing ends; until then on still holds the old state.
    SetState(!on);
    return moved;
  }
  // The sweep is (175 - 5) / 0.5 = 340 degrees a second. Swinging from on, the handle rises from
  // 5: after 0.25 s it stands at 5 + 0.25 x 340 = 90. Swinging from off, it runs back from 175
  // toward 5.
  constexpr float kSweep = (kOffAngle - kOnAngle) / kSwingSeconds;  // 340 degrees / s
  handleAngle = on ? kOnAngle + swingTimer * kSweep : kOnAngle + (kSwingSeconds - swingTimer) * kSweep;
  return moved;
}

void Switch::Render(IRenderer& renderer) {
  objects::DrawNamedMesh(Engine(), renderer, "Switch", on ? "Switch" : "Switch.Off");
  // The handle is drawn with its own rotation composed with the object's transform.
  objects::DrawNamedMeshAt(Engine(), renderer, matrix4::RotationX(handleAngle) * GetTransform(), "Handle");
}

// ---------------------------------------------------------------- LiftButton

LiftButton::LiftButton(EngineContext* engine) : GameObject(kObjectLiftButton, engine) {
  SetMesh("LiftButton");
  interactive = 1;
  interactionRange = 0.6f;
}

void LiftButton::Render(IRenderer& renderer) { DrawMesh(renderer, "LiftButton"); }

// ---------------------------------------------------------------- Shield

Shield::Shield(EngineContext* engine) : GameObject(kObjectShield, engine) {
  localBox.Set(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
  renderLayer = kLayerExplosions;
}

void Shield::OnLoaded(World& world) {
  const Extradata& record = world.GetExtradata(extradataId);
  // Params 1 and 2 are converted to float, and each param passes through BoxEdgeFromExtradata: 0
  // gives 1, and 1000 gives 256.
  localBox.Set(0.0f, 0.0f, 0.0f, objects::BoxEdgeFromExtradata(static_cast<float>(record.param1)),
               objects::BoxEdgeFromExtradata(static_cast<float>(record.param2)),
               objects::BoxEdgeFromExtradata(record.param3));
}

void Shield::Render(IRenderer& renderer) {
  // Needs no asset, so it is drawn also without an engine.
  renderer.SetTexture(0, nullptr);
  // The box is drawn without a texture, in the fixed translucent colour, with its size taken from
  // localBox.
  renderer.DrawBox(Vec3(0.0f, 0.0f, 0.0f), localBox.GetSize(), kColour);
}
