// The program folder's data set for tests that draw through the real renderer plug-in.
//
// LoadProgramProject reads the folder's "orbitane.assetproject" and makes the files of its
// images, fonts and meshes absolute: the renderer finds relative files in its own program
// folder, and a test program lives elsewhere. Register the loader as the "AssetLoader"
// service before the renderer's Init, which then builds the objects.
//
// ProjectEngineContextOf<Base> is a fake engine context (FakeEngineContext, FakeGameContext)
// whose asset lookups answer the objects the renderer built from that loader.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/XML.h"

inline bool LoadProgramProject(AssetLoader& loader, const std::string& folder) {
  if (!loader.LoadProject(folder + "/orbitane.assetproject")) return false;
  for (int32_t type : {int32_t(kAssetImage), int32_t(kAssetFont), int32_t(kAssetMesh)}) {
    for (auto& [name, entry] : loader.Entries(type)) {
      if (!entry.element) continue;
      const std::string file = entry.element->Attribute("File");
      if (!file.empty() && file[0] != '/') entry.element->SetAttribute("File", folder + "/" + file);
    }
  }
  return true;
}

template <class Base>
class ProjectEngineContextOf : public Base {
 public:
  explicit ProjectEngineContextOf(AssetLoader& loader) : loader_(loader) {}

  ::Texture* Texture(const std::string& name) override {
    auto* asset = loader_.FindAs<TextureAsset>(kAssetImage, name);
    return asset != nullptr ? asset->texture : nullptr;
  }
  ImageSection Section(const std::string& name) override {
    auto* asset = loader_.FindAs<SectionAsset>(kAssetImageSection, name);
    return asset != nullptr ? asset->section : ImageSection();
  }
  IFont* Font(const std::string& name) override {
    auto* asset = loader_.FindAs<FontAsset>(kAssetFont, name);
    return asset != nullptr ? asset->font : nullptr;
  }
  XMesh* Mesh(const std::string& name) override {
    auto* asset = loader_.FindAs<MeshAsset>(kAssetMesh, name);
    return asset != nullptr ? &asset->mesh : nullptr;
  }
  BoundingBox MeshBounds(const std::string& name) override {
    auto* asset = loader_.FindAs<MeshAsset>(kAssetMesh, name);
    return asset != nullptr ? asset->mesh.GetBounds() : BoundingBox();
  }
  intptr_t VertexBuffer(const std::string& name) override {
    auto* asset = loader_.FindAs<MeshAsset>(kAssetMesh, name);
    return asset != nullptr ? asset->buffer : 0;
  }

 private:
  AssetLoader& loader_;
};
