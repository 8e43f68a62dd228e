// The renderer's assets: at Init every Image, ImageSection, Font and Mesh entry of the
// "AssetLoader" gets its object, and at Shutdown the renderer deletes what it built and sets
// those entries back to null.
//
// Attributes: Image File; ImageSection Image, X, Y, Width, Height (a missing Width or Height
// runs to the texture's edge); Font File (TrueType) and Size (pixels, 12 when missing); Mesh
// File (the engine's mesh file). Relative files are found in the program folder. The asset
// project is outside data: numbers are clamped as they are read, and a section that does not
// lie inside its image is refused with a log line.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XML.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/XMeshFile.h"
#include "modules/gfx/GlRenderer.h"

namespace gfx {

namespace {

constexpr int32_t kSystemFontSize = 12;

bool FileExists(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file == nullptr) return false;
  SDL_RWclose(file);
  return true;
}

// An integer attribute clamped to the 32-bit range. The reader wraps at 64 bits, so a run of
// more digits than 64 bits hold is taken as the far end of the range straight away.
int64_t ClampedAttribute(const XMLElement& element, const char* name, int64_t fallback) {
  const std::string text = element.Attribute(name);
  if (text.empty()) return fallback;
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  const size_t digits = static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
  if (digits > 18) return text.find('-') == 0 ? kLow : kHigh;
  return std::clamp<int64_t>(StringToInt(text), kLow, kHigh);
}

int32_t IntAttribute(const XMLElement& element, const char* name, int32_t fallback) {
  return static_cast<int32_t>(ClampedAttribute(element, name, fallback));
}

// The section rectangle of an ImageSection element inside an image of `width` x `height`;
// false when it reaches outside the image (a missing Width or Height runs to the edge).
bool SectionRectangle(const XMLElement& element, int64_t width, int64_t height, int32_t out[4]) {
  const int64_t x = ClampedAttribute(element, "X", 0);
  const int64_t y = ClampedAttribute(element, "Y", 0);
  const int64_t w = ClampedAttribute(element, "Width", width - x);
  const int64_t h = ClampedAttribute(element, "Height", height - y);
  if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width || y + h > height) return false;
  out[0] = static_cast<int32_t>(x);
  out[1] = static_cast<int32_t>(y);
  out[2] = static_cast<int32_t>(w);
  out[3] = static_cast<int32_t>(h);
  return true;
}

}  // namespace

std::string GlRenderer::ResolvePath(const std::string& file) const {
  const std::string native = ToNativePath(file);
  if (native.empty() || native[0] == '/') return native;
  return ProgramFolder() + native;
}

void GlRenderer::BuildAssets(IEnvironment* registry) {
  IEnvironment& services = registry != nullptr ? *registry : IEnvironment::Instance();

  // The system font: the data set's own copy of the sans face, else the system's.
  systemFont_ = systemFont_ != nullptr ? systemFont_ : new GlFont;
  bool haveSystemFont = false;
  for (const std::string& candidate :
       {ResolvePath("fonts/DejaVuSans.ttf"), std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}) {
    if (FileExists(candidate) && systemFont_->Build(candidate, kSystemFontSize)) {
      haveSystemFont = true;
      break;
    }
  }
  if (!haveSystemFont) Log("GlRenderer::Init no TrueType file for the system font: text of it stays invisible");

  auto* loader = services.Get<AssetLoader>("AssetLoader");
  if (loader == nullptr) {
    Log("GlRenderer::Init No AssetLoader found");
    return;
  }
  assets_ = loader;
  ImageLoader* images = services.Get<ImageLoader>("ImageLoader");
  if (images == nullptr) images = &ImageLoader::Instance();
  auto remember = [&](int32_t type, const std::string& name, AssetEntry& entry, AssetObject* object) {
    object->name = name;
    entry.object = object;
    built_.push_back(BuiltAsset{type, name, object});
  };

  // Images first: sections refer to them.
  for (auto& [name, entry] : loader->Entries(kAssetImage)) {
    if (entry.object != nullptr || entry.element == nullptr) continue;
    const std::string file = entry.element->Attribute("File");
    std::unique_ptr<ImageData> image(images->Load(ResolvePath(file)));
    if (image == nullptr) {
      Log("GlRenderer::Init Image %s: cannot load %s", name.c_str(), file.c_str());
      continue;
    }
    Texture* texture = CreateTexture(image->GetWidth(), image->GetHeight(), image->GetFormat());
    if (texture == nullptr || !UploadImage(texture, *image)) {
      ReleaseTexture(texture);
      Log("GlRenderer::Init Image %s: no texture for %s", name.c_str(), file.c_str());
      continue;
    }
    auto* asset = new TextureAsset;
    asset->texture = texture;
    remember(kAssetImage, name, entry, asset);
  }

  for (auto& [name, entry] : loader->Entries(kAssetImageSection)) {
    if (entry.object != nullptr || entry.element == nullptr) continue;
    const XMLElement& element = *entry.element;
    const std::string imageName = element.Attribute("Image");
    auto* image = loader->FindAs<TextureAsset>(kAssetImage, imageName);
    if (image == nullptr || image->texture == nullptr) {
      Log("GlRenderer::Init ImageSection %s: no image %s", name.c_str(), imageName.c_str());
      continue;
    }
    Texture* texture = image->texture;
    int32_t rect[4] = {0, 0, 0, 0};
    if (!SectionRectangle(element, texture->GetWidth(), texture->GetHeight(), rect)) {
      Log("GlRenderer::Init ImageSection %s: X %.24s, Y %.24s, Width %.24s, Height %.24s lie outside %s (%dx%d)", name.c_str(),
          element.Attribute("X").c_str(), element.Attribute("Y").c_str(), element.Attribute("Width").c_str(),
          element.Attribute("Height").c_str(), imageName.c_str(), texture->GetWidth(), texture->GetHeight());
      continue;
    }
    auto* asset = new SectionAsset;
    asset->section = ImageSection(texture, rect[0], rect[1], rect[2], rect[3]);
    remember(kAssetImageSection, name, entry, asset);
  }

  for (auto& [name, entry] : loader->Entries(kAssetFont)) {
    if (entry.object != nullptr || entry.element == nullptr) continue;
    const std::string file = entry.element->Attribute("File");
    auto font = std::make_unique<GlFont>();
    if (!font->Build(ResolvePath(file), IntAttribute(*entry.element, "Size", kSystemFontSize))) {
      Log("GlRenderer::Init Font %s: cannot build %s", name.c_str(), file.c_str());
      continue;
    }
    auto* asset = new FontAsset;
    asset->font = font.get();
    fonts_.push_back(font.release());
    remember(kAssetFont, name, entry, asset);
  }

  for (auto& [name, entry] : loader->Entries(kAssetMesh)) {
    if (entry.object != nullptr || entry.element == nullptr) continue;
    const std::string file = entry.element->Attribute("File");
    auto asset = std::make_unique<MeshAsset>();
    if (!XMeshFile::Load(ResolvePath(file), asset->mesh)) {
      Log("GlRenderer::Init Mesh %s: cannot load %s", name.c_str(), file.c_str());
      continue;
    }
    asset->buffer = CreateVertexBuffer(asset->mesh, kVertexFormatMesh);
    if (asset->buffer == 0) {
      Log("GlRenderer::Init Mesh %s: no vertex buffer", name.c_str());
      continue;
    }
    remember(kAssetMesh, name, entry, asset.release());
  }
}

void GlRenderer::ReleaseAssets() {
  // The loader is fetched again: entries must not be touched through a loader that is gone.
  AssetLoader* current = IEnvironment::Instance().Get<AssetLoader>("AssetLoader");
  AssetLoader* loader = assets_ == current || assets_ == &AssetLoader::Instance() ? assets_ : nullptr;
  for (const BuiltAsset& built : built_) {
    if (loader != nullptr) {
      AssetEntry* entry = loader->FindEntry(built.type, built.name);
      if (entry != nullptr && entry->object == built.object) entry->object = nullptr;
    }
    switch (built.type) {
      case kAssetImage:
        ReleaseTexture(static_cast<TextureAsset*>(built.object)->texture);
        break;
      case kAssetFont: {
        IFont* font = static_cast<FontAsset*>(built.object)->font;
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
          if (*it != font) continue;
          delete *it;
          fonts_.erase(it);
          break;
        }
        break;
      }
      case kAssetMesh:
        ReleaseVertexBuffer(static_cast<MeshAsset*>(built.object)->buffer);
        break;
      default:
        break;  // sections own nothing
    }
    delete built.object;
  }
  built_.clear();
  assets_ = nullptr;
}

}  // namespace gfx
