// The asset project reader and the entry store.
#include "engine/assets/AssetLoader.h"

#include "engine/core/Log.h"
#include "engine/core/XML.h"

namespace {

// Far beyond the program's own project (a few hundred entries), small enough that a damaged or
// foreign file cannot hold up start-up.
constexpr XMLLimits kProjectLimits{100000, 0};

}  // namespace

AssetObject::~AssetObject() = default;
TextureAsset::~TextureAsset() = default;
SectionAsset::~SectionAsset() = default;
SoundAsset::~SoundAsset() = default;
FontAsset::~FontAsset() = default;
MeshAsset::~MeshAsset() = default;
SplineAsset::~SplineAsset() = default;
AnimationAsset::~AnimationAsset() = default;

AssetEntry::AssetEntry() = default;
AssetEntry::~AssetEntry() = default;
AssetEntry::AssetEntry(AssetEntry&&) noexcept = default;
AssetEntry& AssetEntry::operator=(AssetEntry&&) noexcept = default;

int32_t AssetTypeFromText(const std::string& text) {
  static const char* const kNames[] = {"Image", "ImageSection", "Animation", "Sound",
                                       "Font",  "Text",         "Mesh",      "Spline"};
  for (int32_t i = 0; i < 8; ++i)
    if (text == kNames[i]) return i + 1;
  return 0;
}

AssetLoader& AssetLoader::Instance() {
  static AssetLoader loader;
  return loader;
}

namespace {

// Stamps are unique in the process, so that a loader made where an earlier one stood does not
// take over what was known of the earlier one's entries.
uint64_t NextStamp() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

AssetLoader::AssetLoader() : stamp_(NextStamp()) {}

void AssetLoader::Restamp() { stamp_ = NextStamp(); }

AssetLoader::~AssetLoader() { ReleaseAll(); }

bool AssetLoader::LoadProject(const std::string& path) {
  Restamp();
  XML document;
  if (!document.LoadFile(path, kProjectLimits)) return false;
  const XMLElement* root = document.FindElement("AssetProject");
  if (root == nullptr) return false;
  for (const XMLElement* group : root->Children()) {
    if (group->Name() != "AssetGroup") continue;
    const int32_t type = AssetTypeFromText(group->Attribute("Type"));
    if (type == 0) continue;
    EntryMap& entries = types_[type];
    for (const XMLElement* asset : group->Children()) {
      AssetEntry& entry = entries[asset->Attribute("Name")];
      // A later element of the same name replaces the copy; a built object stays its
      // builder's to release.
      entry.element.reset(asset->Clone(true));
    }
  }
  return true;
}

AssetObject* AssetLoader::Find(int32_t type, const std::string& name) const {
  auto typeIt = types_.find(type);
  if (typeIt == types_.end()) return nullptr;
  auto it = typeIt->second.find(name);
  return it == typeIt->second.end() ? nullptr : it->second.object;
}

AssetEntry* AssetLoader::FindEntry(int32_t type, const std::string& name) {
  return const_cast<AssetEntry*>(static_cast<const AssetLoader*>(this)->FindEntry(type, name));
}

const AssetEntry* AssetLoader::FindEntry(int32_t type, const std::string& name) const {
  auto typeIt = types_.find(type);
  if (typeIt == types_.end()) return nullptr;
  auto it = typeIt->second.find(name);
  return it == typeIt->second.end() ? nullptr : &it->second;
}

void AssetLoader::ReleaseAll() {
  for (auto& [type, entries] : types_) {
    for (auto& [name, entry] : entries) {
      if (entry.object != nullptr) LogError("Asset %s is still allocated!", name.c_str());
      entry.element.reset();
    }
  }
  types_.clear();
  Restamp();
}
