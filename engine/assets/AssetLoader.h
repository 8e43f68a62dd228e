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

  // The entries of one type (created empty on first use); plug-ins walk these to build. Whoever
  // holds them may add entries, so the stamp changes.
  EntryMap& Entries(int32_t type) {
    Restamp();
    return types_[type];
  }
  const std::map<int32_t, EntryMap>& AllEntries() const { return types_; }
  AssetEntry* FindEntry(int32_t type, const std::string& name);
  const AssetEntry* FindEntry(int32_t type, const std::string& name) const;

  // Changes whenever entries may have come or gone (a project loaded, the entries handed out,
  // all released) and differs from every other loader's: a name without an entry under one
  // stamp has none as long as the stamp stays.
  uint64_t Stamp() const { return stamp_; }

 private:
  void Restamp();

  std::map<int32_t, EntryMap> types_;
  uint64_t stamp_ = 0;
};
