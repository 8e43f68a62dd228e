// The small vocabulary the data set's worlds are built with: blocks by absolute tile, objects
// with their extradata records, door sides, and the world writer. Worlds are filled in place
// (a world's copy keeps no objects).
#pragma once

#include <cstdint>
#include <string>

#include "engine/graphics/Vec3.h"
#include "game/world/Block.h"
#include "game/world/World.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/DataSet.h"

class GameObject;

namespace datagen {

// A block whose top face (its "ceiling" section, the face one walks on) is `top`, its
// underside `bottom`, and all four sides `walls`.
Block Surface(float top, float bottom, int32_t shape, const std::string& walls = "Block.Wall",
              const std::string& topFace = "Block.Floor", const std::string& underside = "Block.Ceiling");

// Appends the block to the tile at absolute tile coordinates, making the sector when missing.
void Put(World& world, int32_t absoluteX, int32_t absoluteY, const Block& block);

// An extradata record: the numbers and the text the object reads when it is loaded.
Extradata Record(const std::string& text, int32_t param1 = 0, int32_t param2 = 0, float param3 = 0.0f,
                 int32_t type = 0);

// Adds an object of `type` at the position (facing +x, up +z, then turned about z by
// `zAngle` degrees as the world loader does), with a record of its own when one is given.
// Object ids are their load order; savegames keep them, so new objects of a world go at the end.
GameObject* Place(World& world, int32_t type, const Vec3& position, const Extradata* data = nullptr,
                  float zAngle = 0.0f);

// The way an object looks (its front, the side one uses it from): away from its wall.
enum class Facing { kNorth, kSouth, kEast, kWest };

// The turn about z (Place's `zAngle`) that points an object's +x front the given way.
float TurnFor(Facing facing);

// A wall block whose door sides (kBlockDoor* flags) lead to the tile (x, y) of `target`.
Block DoorWall(const std::string& target, int32_t x, int32_t y, uint32_t doorSides, float top = 3.0f,
               const std::string& face = "Block.Door");

// Writes the canvas as the PNG `file` and adds it as the image `image` with one section
// `section` over all of it: how every block face texture of the data set is made.
void AddBlockTexture(DataSet& data, const std::string& image, const std::string& file, const std::string& section,
                     const Canvas& canvas, bool alpha);

// A sign for the lintel over a doorway (a Square block from the door's top up to the wall's
// top, its face stretched over the texture): the section "Sign.<name>" showing `text` (lines
// split at '\n') lit on a plate at the lintel's top, where a door risen open leaves it in sight.
void AddSign(DataSet& data, const std::string& name, const std::string& text);

// The world's light: a low ambient part and a directional one. The renderer adds a global
// ambient of its own (half grey); the three together stay within white even on a face turned
// straight to the light. Past white every face towards the light is one flat colour, and the
// untextured meshes (log books, discs, fighters, the cockpit) lose their shading.
void UseShadingLight(World& world);

// Saves the world with the world writer to the program folder's `file` ("data/WORLD.dat").
void WriteWorld(DataSet& data, World& world, const std::string& file);

}  // namespace datagen
