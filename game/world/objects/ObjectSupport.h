// Small pieces the object classes share: stepping a value toward a target, the camera-facing
// matrix of sprites, turning an object without ever giving it a zero facing, clamped inverse
// sines, the world's random numbers, sizes read from extradata, drawing a named mesh, and
// making the shots and explosions that objects spawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/Matrix4.h"
#include "engine/graphics/PositionedObject.h"
#include "engine/graphics/Vec3.h"

class EngineContext;
class GameHooks;
class GameObject;
class IRenderer;
class Shot;
class World;

namespace objects {

// With a positive step: adds it and, once the value reaches or passes the target, sets the
// target and answers true. A negative step likewise from above. A zero step answers whether
// the value equals the target.
bool MoveTowards(float& value, float target, float step);

// The view matrix transposed, the first three entries of its fourth column 0, the position as
// its translation row: a quad in the x-y plane of that space faces the camera.
matrix4 BillboardMatrix(const matrix4& view, const Vec3& position);

// Turns the object to look along `direction`. A zero (or not finite) direction keeps the
// present facing: a normalised zero vector would leave the object without one.
bool FaceDirection(PositionedObject& object, const Vec3& direction);
// The same in the horizontal plane only (z of the direction dropped).
bool FaceHorizontally(PositionedObject& object, const Vec3& direction);
// Looks along +x with up +z from where the object stands.
void FacePlusX(PositionedObject& object);

// asin in degrees with the argument clamped to [-1, 1] (rounding can push a ratio of
// lengths just past 1); NaN reads as 0.
float AsinDegrees(float ratio);

// A uniformly distributed non-negative integer from the world's one random source.
uint32_t RandomNumber(World& world);

// A box edge read from extradata: 0 (or not a number) means 1, anything else is held to a
// size a level can sensibly hold.
inline constexpr float kMinimumBoxEdge = 0.05f;
inline constexpr float kMaximumBoxEdge = 256.0f;
float BoxEdgeFromExtradata(float value);

// Texture `textureName` on stage 0 (none for an empty name) and the vertex buffer of the mesh
// `meshName` (the stand-in engine has none: nothing is drawn).
void DrawNamedMesh(EngineContext& engine, IRenderer& renderer, const std::string& textureName,
                   const std::string& meshName);
// The same with a world transform of its own.
void DrawNamedMeshAt(EngineContext& engine, IRenderer& renderer, const matrix4& world, const std::string& meshName);

// The hooks a shot reports to: its own, else the world's (a shot read from a world file or
// made without a game has none of its own). May be null.
GameHooks* HooksOf(const Shot& shot, const World& world);
// Plays a sound through the hooks; nothing without them.
void PlaySoundAt(GameHooks* hooks, const std::string& soundName, const Vec3& position);

// An Explosion (type 8) at the point, added to the world. Its pose is not used.
void SpawnExplosion(World& world, EngineContext& engine, const Vec3& position);

// An enemy shot: type 7, the world's hooks, pose look-at (start, aim, up (0, 1, 0)) - with up
// (0, 0, 1) when the shot flies straight along y, and facing +x when start and aim coincide -,
// "Power" as given, speed factor 40, moved forward `forward` units, added to the world.
void FireEnemyShot(World& world, EngineContext& engine, const Vec3& start, const Vec3& aim, int32_t power,
                   float forward = 1.0f);

}  // namespace objects
