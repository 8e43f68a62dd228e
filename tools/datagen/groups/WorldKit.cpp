/*
 * Builds the data set's worlds and block textures. Surface and DoorWall make blocks, Put appends
 * them to tiles found by absolute coordinates, and Place adds objects, each with a new extradata
 * id when a Record is passed. AddSign draws a lettered plate and hands it to AddBlockTexture,
 * which writes the PNG and registers one image with one full-size section. WriteWorld saves a
 * world into a memory buffer first and then writes that buffer to disk.
 */
#include "tools/datagen/groups/WorldKit.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Stream.h"
#include "engine/graphics/PositionedObject.h"
#include "game/world/BlockShapes.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "tools/datagen/FileOut.h"
#include "tools/datagen/groups/Groups.h"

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
  // When EditCell returns null, nothing is added and no failure is reported.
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
  // Every object starts from the same pose, with its front on +x and up on +z, so zAngle is
  // measured from east. For example, TurnFor(kWest) gives 180.
  object->SetLookAt(position, position + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  object->zAngle = zAngle;
  object->RotateZ(zAngle);
  if (data != nullptr) {
    // Each call draws a fresh id, even when the same record is passed again. The outdoor world
    // does this with its table record.
    object->extradataId = world.NewExtradataId();
    world.SetExtradata(object->extradataId, *data);
  }
  return world.AddObject(std::move(object));
}

float TurnFor(Facing facing) {
  PositionedObject probe;
  probe.SetLookAt(Vec3(), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  // A probe is turned 90 degrees and read back, so the sign of the north and south turns comes
  // from the engine and not from an assumed handedness.
  probe.RotateZ(90.0f);
  // +90 turns the front to +y (south) or to -y (north), depending on the axes' handedness.
  const float towardSouth = probe.GetDirection().y > 0.0f ? 90.0f : -90.0f;
  switch (facing) {
    case Facing::kEast: return 0.0f;
    case Facing::kWest: return 180.0f;
    case Facing::kSouth: return towardSouth;
    case Facing::kNorth: return -towardSouth;
  }
  // This is reached only when facing holds a value outside the four named ones.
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
  // A failed write is recorded, but the image and the section are still registered.
  if (!canvas.WritePng(data.Path(file), alpha)) data.Fail(file + " not written");
  data.AddImage(image, file);
  data.AddSection(section, image, 0, 0, canvas.Width(), canvas.Height());
}

void AddSign(DataSet& data, const std::string& name, const std::string& text) {
  const std::string font = std::string(kFontFolder) + "/" + kSansBoldFile;
  std::vector<std::string> lines;
  // The text is split at each '\n'. "A\nB" gives the lines "A" and "B", and a trailing '\n' adds
  // an empty last line that still takes a line's height.
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The plate sits in the top of the face: a door that opens rises its own height in front of
  // the face's lower part, where a plate vanished behind every open door.
  // The biggest size at which every line fits the plate.
  constexpr int kPlateLeft = 6, kPlateWidth = 116, kPlateTop = 8, kPlateHeight = 96;
  int size = 26;
  // A line fits when it is at most 108 pixels wide, and all lines fit when their heights, each
  // size + 6, total at most 88. Two lines at size 26 need 64.
  const auto fits = [&](int s) {
    for (const std::string& line : lines)
      if (Canvas::TextWidth(font, s, line) > kPlateWidth - 8) return false;
    return static_cast<int>(lines.size()) * (s + 6) <= kPlateHeight - 8;
  };
  while (size > 8 && !fits(size)) --size;
  Canvas c(128, 256, 0xFF30353C);
  c.Gradient(4, 4, 120, 248, 0xFF4A525C, 0xFF2E343A);
  c.FrameRect(0, 0, 128, 256, 0xFF1A1E22, 4);
  c.FillRect(kPlateLeft - 2, kPlateTop - 2, kPlateWidth + 4, kPlateHeight + 4, 0xFF101214);
  c.Gradient(kPlateLeft, kPlateTop, kPlateWidth, kPlateHeight, 0xFF2A6A3A, 0xFF1A4A28);
  const int lineHeight = size + 6;
  // The text block is centred vertically on the plate. Two lines at 26 start at 8 + (96 - 64) / 2
  // = 24.
  int y = kPlateTop + (kPlateHeight - static_cast<int>(lines.size()) * lineHeight) / 2;
  for (const std::string& line : lines) {
    const int x = kPlateLeft + (kPlateWidth - Canvas::TextWidth(font, size, line)) / 2;
    // A black copy, offset by one pixel and drawn first, acts as a drop shadow under the light
    // text.
    c.Text(font, size, x + 1, y + 1, line, 0xFF000000);
    c.Text(font, size, x, y, line, 0xFFF0F8E0);
    y += lineHeight;
  }
  std::string file;
  // The file name is the lowercase name, so "StationAlpha" goes to images/signs/stationalpha.png.
  for (char ch : name) file += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  AddBlockTexture(data, "Texture.Sign." + name, "images/signs/" + file + ".png", "Sign." + name, c, false);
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
  // Save runs only if the buffer opened, and both failures give the same "not built" message.
  if (!stream.OpenBuffer(&bytes, kStreamWrite) || !world.Save(stream)) {
    data.Fail(file + " not built");
    return;
  }
  stream.Close();
  // The whole buffer is copied into a string and written in one call, replacing any existing file.
  if (!WriteFileReplacing(data.Path(file), std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size())))
    data.Fail(file + " not written");
}

}  // namespace datagen
