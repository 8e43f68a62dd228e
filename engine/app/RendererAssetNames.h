// RendererAssetNames: which asset of the project each font and texture of a renderer is.
//
// A renderer that goes takes every object it made with it. Whoever keeps one (a control its
// font and the textures of its skin) notes the asset's name while the renderer still runs and
// asks the engine for the asset of that name again once another renderer has made its own.
// Sections are their image's texture and are named by it.
//
// Depends on: engine/assets/AssetLoader.h (the entries the renderer built).
#pragma once

#include <map>
#include <string>

class AssetLoader;
class IFont;
class Texture;

class RendererAssetNames {
 public:
  // The fonts and images that the loader's entries hold now.
  static RendererAssetNames Of(const AssetLoader& loader);

  void AddFont(const IFont* font, const std::string& name);
  void AddTexture(const ::Texture* texture, const std::string& name);
  // The asset's name, or null for an object that no asset holds (or null itself).
  const std::string* FontName(const IFont* font) const;
  const std::string* TextureName(const ::Texture* texture) const;

 private:
  std::map<const IFont*, std::string> fonts_;
  std::map<const ::Texture*, std::string> textures_;
};
