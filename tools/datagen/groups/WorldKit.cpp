#include "tools/datagen/groups/WorldKit.h"

#include <memory>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Stream.h"
#include "engine/graphics/PositionedObject.h"
#include "game/world/BlockShapes.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "tools/datagen/FileOut.h"

namespace datagen {

Block Surface(float top, float bottom, int32_t shape, const std::string& walls, const std::string& topFace,
              const std::string& underside) {
  Block block(top, bottom, shape);
  block.ceilingSection = topFace;
  block.floorSection = underside;
  for (std::string& side : block.wallSections) side = walls;
  return block;
}

void Put(World& world, int32_t absoluteX, int32_t absoluteY, const Block& block) {
  const TilePos tile = GridToTilePos(absoluteX, absoluteY);
  if (Tile* cell = world.GetOrCreateSector(tile).tiles.EditCell(tile.tileX, tile.tileY)) cell->AddBlock(block);
}

Extradata Record(const std::string& text, int32_t param1, int32_t param2, float param3, int32_t type) {
  Extradata data;
  data.type = type;
  data.param1 = param1;
  data.param2 = param2;
  data.param3 = param3;
  data.text = text;
  return data;
}

GameObject* Place(World& world, int32_t type, const Vec3& position, const Extradata* data, float zAngle) {
  std::unique_ptr<GameObject> object = CreateObject(type, nullptr);
  if (object == nullptr) return nullptr;
  object->SetLookAt(position, position + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  object->zAngle = zAngle;
  object->RotateZ(zAngle);
  if (data != nullptr) {
    object->extradataId = world.NewExtradataId();
    world.SetExtradata(object->extradataId, *data);
  }
  return world.AddObject(std::move(object));
}

float TurnFor(Facing facing) {
  PositionedObject probe;
  probe.SetLookAt(Vec3(), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  probe.RotateZ(90.0f);
  // +90 turns the front to +y (south) or to -y (north), depending on the axes' handedness.
  const float towardSouth = probe.GetDirection().y > 0.0f ? 90.0f : -90.0f;
  switch (facing) {
    case Facing::kEast: return 0.0f;
    case Facing::kWest: return 180.0f;
    case Facing::kSouth: return towardSouth;
    case Facing::kNorth: return -towardSouth;
  }
  return 0.0f;
}

Block DoorWall(const std::string& target, int32_t x, int32_t y, uint32_t doorSides, float top,
               const std::string& face) {
  Block door = Surface(top, 0.0f, kShapeSquare, face);
  door.flags = doorSides;
  door.doorTarget = target;
  door.doorX = x;
  door.doorY = y;
  return door;
}

void AddBlockTexture(DataSet& data, const std::string& image, const std::string& file, const std::string& section,
                     const Canvas& canvas, bool alpha) {
  if (!canvas.WritePng(data.Path(file), alpha)) data.Fail(file + " not written");
  data.AddImage(image, file);
  data.AddSection(section, image, 0, 0, canvas.Width(), canvas.Height());
}

void UseShadingLight(World& world) {
  world.SetAmbientColour(0xFF101010);
  world.SetDiffuseColour(0xFF6F6F6F);
}

void WriteWorld(DataSet& data, World& world, const std::string& file) {
  // A byte buffer grows by exactly what is appended, and a world is written in three pieces a
  // tile: without room made first, a large world would be copied once per piece.
  constexpr uint32_t kWorldFileRoom = 8u << 20;
  ByteBuffer bytes;
  bytes.Reserve(kWorldFileRoom);
  MemoryStream stream;
  if (!stream.OpenBuffer(&bytes, kStreamWrite) || !world.Save(stream)) {
    data.Fail(file + " not built");
    return;
  }
  stream.Close();
  if (!WriteFileReplacing(data.Path(file), std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size())))
    data.Fail(file + " not written");
}

}  // namespace datagen
