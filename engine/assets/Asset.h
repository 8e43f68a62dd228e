// Run-time asset objects: what the "AssetLoader" keeps for each built asset.
//
// The engine builds splines and animations itself; the renderer plug-in builds images
// (TextureAsset), sections, fonts and meshes, the sound plug-in sounds, each from the XML
// element the loader kept for the asset. A plug-in deletes the objects it built at its
// shutdown and sets their entries back to null.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/ImageSection.h"
#include "engine/graphics/Spline.h"
#include "engine/graphics/XMesh.h"

class IFont;
class SoundSample;

enum AssetType : int32_t {
  kAssetImage = 1,
  kAssetImageSection = 2,
  kAssetAnimation = 3,
  kAssetSound = 4,
  kAssetFont = 5,
  kAssetText = 6,
  kAssetMesh = 7,
  kAssetSpline = 8,
};

// The "Type" text of an asset group for each number; 0 for any other text (case counts).
int32_t AssetTypeFromText(const std::string& text);

// Every class here has its destructor out of line, so that its type information lives once,
// in the engine library, and plug-ins that build objects of it agree with the engine's casts.
class AssetObject {
 public:
  virtual ~AssetObject();

  std::string name;  // left empty by the engine's own objects
};

class TextureAsset : public AssetObject {
 public:
  ~TextureAsset() override;
  Texture* texture = nullptr;
};

class SectionAsset : public AssetObject {
 public:
  ~SectionAsset() override;
  ImageSection section;
};

class SoundAsset : public AssetObject {
 public:
  ~SoundAsset() override;
  SoundSample* sound = nullptr;
};

class FontAsset : public AssetObject {
 public:
  ~FontAsset() override;
  IFont* font = nullptr;
};

class MeshAsset : public AssetObject {
 public:
  ~MeshAsset() override;
  XMesh mesh;  // its bounds included
  intptr_t buffer = 0;  // the renderer's vertex buffer
};

class SplineAsset : public AssetObject {
 public:
  ~SplineAsset() override;
  Spline spline;
};

struct AnimationFrame {
  std::string section;  // name of an image section
  float length = 0.0f;  // seconds
};

struct Animation {
  uint8_t flags = 0;
  std::vector<AnimationFrame> frames;
};

class AnimationAsset : public AssetObject {
 public:
  ~AnimationAsset() override;
  Animation animation;
  int32_t index = -1;  // position in the application's animation list
};
