// The asset names the game code asks the engine for (EngineContext::Texture, Section, Font,
// Sound, Mesh/MeshBounds/VertexBuffer), with the kind of asset each lookup needs. A name the
// data set lacks only logs "... not found" at run time and draws or plays nothing, so the
// data-set test walks this table against the generated asset project.
//
// Keep it beside the code: a new lookup by literal name belongs here too. Names the code
// builds from patterns are listed expanded (GameAssetNames.cpp).
#pragma once

#include <string>
#include <vector>

namespace datagen_test {

enum class AssetKind { kImage, kSection, kFont, kSound, kMesh };

struct GameAssetName {
  AssetKind kind;
  std::string name;
  const char* usedBy;  // where the code asks for it, for the failure message
};

// Every name the game code looks up, the patterns expanded.
std::vector<GameAssetName> GameAssetNames();

// The program folder's files the game opens by path rather than through the asset project
// (splash picture, item list, default options, music, the worlds it starts in and travels to).
std::vector<std::string> GameFiles();

// The asset project's group type of a kind ("Image", "ImageSection", ...).
const char* AssetTypeText(AssetKind kind);

}  // namespace datagen_test
