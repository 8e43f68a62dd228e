/*
 * Builds maps from a renderer's font and texture objects back to the asset names that hold them,
 * taken from every entry of an asset loader.
 */
#include "engine/app/RendererAssetNames.h"

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"

RendererAssetNames RendererAssetNames::Of(const AssetLoader& loader) {
  RendererAssetNames names;
  for (const auto& [type, entries] : loader.AllEntries()) {
    for (const auto& [name, entry] : entries) {
      // Entries whose object is not the expected asset class are skipped, since the cast then
      // yields null.
      if (type == kAssetFont) {
        if (const auto* font = dynamic_cast<const FontAsset*>(entry.object)) names.AddFont(font->font, name);
      } else if (type == kAssetImage) {
        if (const auto* image = dynamic_cast<const TextureAsset*>(entry.object)) names.AddTexture(image->texture, name);
      }
    }
  }
  return names;
}

void RendererAssetNames::AddFont(const IFont* font, const std::string& name) {
  // Null objects are ignored; if two names hold the same object, the one added last is kept.
  if (font != nullptr) fonts_[font] = name;
}

void RendererAssetNames::AddTexture(const ::Texture* texture, const std::string& name) {
  if (texture != nullptr) textures_[texture] = name;
}

const std::string* RendererAssetNames::FontName(const IFont* font) const {
  const auto it = fonts_.find(font);
  return it != fonts_.end() ? &it->second : nullptr;
}

const std::string* RendererAssetNames::TextureName(const ::Texture* texture) const {
  const auto it = textures_.find(texture);
  return it != textures_.end() ? &it->second : nullptr;
}
