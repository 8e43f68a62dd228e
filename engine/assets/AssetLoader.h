// "AssetLoader": the asset project's entries by type and name.
//
// LoadProject keeps a deep copy of every asset's XML element; the engine and the plug-ins
// build the run-time objects (Asset.h) from those copies and store them in the entries.
// Game code asks for assets through the application's lookups by name.
//
// Depends on: engine/core/XML.h, engine/core/Service.h, engine/assets/Asset.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Service.h"

class XMLElement;

struct AssetEntry {
  AssetEntry();
  ~AssetEntry();
  AssetEntry(AssetEntry&&) noexcept;
  AssetEntry& operator=(AssetEntry&&) noexcept;

  std::unique_ptr<XMLElement> element;  // deep copy of the asset's element
  AssetObject* object = nullptr;        // owned by whoever built it; null until built
};

class AssetLoader : public Service {
 public:
  using EntryMap = std::map<std::string, AssetEntry>;

  // The process-wide loader; lives until process exit.
  static AssetLoader& Instance();

  AssetLoader();
  ~AssetLoader() override;
  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

  // False when the file cannot be read or holds no "AssetProject" element.
  bool LoadProject(const std::string& path);
  // The built object, or null.
  AssetObject* Find(int32_t type, const std::string& name) const;
  template <class T>
  T* FindAs(int32_t type, const std::string& name) const {
    return dynamic_cast<T*>(Find(type, name));
  }
  // Logs "Asset %s is still allocated!" for every entry whose object is still set (the
  // object is not deleted), then empties the loader.
  void ReleaseAll();

  // The entries of one type (created empty on first use); plug-ins walk these to build.
  EntryMap& Entries(int32_t type) { return types_[type]; }
  const std::map<int32_t, EntryMap>& AllEntries() const { return types_; }
  AssetEntry* FindEntry(int32_t type, const std::string& name);

 private:
  std::map<int32_t, EntryMap> types_;
};
