// The table of object classes by type number. Each entry constructs its class (whose
// constructor sets its own render layer, flags, box, mesh and properties); CreateObject then
// stores the type once more. Types whose class is not part of the build yet answer null with
// the same line as unknown numbers, so a world that names them still loads.
#include "game/world/ObjectFactory.h"

#include <new>

#include "engine/core/Log.h"

namespace {

using ObjectMaker = std::unique_ptr<GameObject> (*)(EngineContext* engine);

template <class T>
std::unique_ptr<GameObject> Make(EngineContext* engine) {
  return std::unique_ptr<GameObject>(new (std::nothrow) T(engine));
}

// Index = type number; null = no class for it (yet).
// ---------------- object classes (game/world/objects): fill in one line per class, e.g.
//   makers[kObjectDoor] = &Make<Door>;
struct ObjectTable {
  ObjectMaker makers[kLastObjectType + 1] = {};

  ObjectTable() {
  }
};

const ObjectTable& Table() {
  static const ObjectTable table;
  return table;
}

}  // namespace

std::unique_ptr<GameObject> CreateObject(int32_t type, EngineContext* engine) {
  ObjectMaker maker = nullptr;
  if (type >= kFirstObjectType && type <= kLastObjectType) maker = Table().makers[type];
  if (!maker) {
    Log("Trying to create unsupported object %d", type);
    return nullptr;
  }
  std::unique_ptr<GameObject> object = maker(engine);
  if (object) object->type = type;
  return object;
}
