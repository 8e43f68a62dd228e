// TarnixApp: the engine's own asset objects (splines, animations) and the lookups by name.
#include "engine/app/TarnixApp.h"

#include <set>
#include <string>

#include "engine/interfaces/IRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XML.h"
#include "engine/assets/AssetLoader.h"

namespace {

// The loader is fetched from the environment on every call and may be absent, so each caller
// checks for null.
AssetLoader* Loader() { return IEnvironment::Instance().Get<AssetLoader>("AssetLoader"); }

// Logs the line the first time only: game code asks for its assets every frame, and one
// missing name must not flood the log with a line per frame.
void LogOnce(std::set<std::string>& reported, bool error, const std::string& line) {
  // insert() reports false when this exact line is already in the set, so a repeated message
  // returns here and is not logged again.
  if (!reported.insert(line).second) return;
  if (error)
    LogError("%s", line.c_str());
  else
    Log("%s", line.c_str());
}

// The built object of (type, name) as T; logs the lookup's own lines when it is missing.
template <class T>
T* Lookup(std::set<std::string>& reported, int32_t type, const std::string& name, const std::string& what) {
  AssetLoader* loader = Loader();
  if (loader == nullptr) {
    LogOnce(reported, false, "TarnixApp::" + what + " No AssetLoader found");
    return nullptr;
  }
  T* asset = loader->FindAs<T>(type, name);
  // The label appears twice in the message, for example "TarnixApp::Texture Texture hero not
  // found" for a missing texture named hero.
  if (asset == nullptr) LogOnce(reported, false, "TarnixApp::" + what + " " + what + " " + name + " not found");
  return asset;
}

}  // namespace

// Builds the engine's spline and animation objects from each loader entry's XML element, and still
// reports success when no loader exists.
bool TarnixApp::CreateAssetObjects() {
  if (AssetLoader* loader = Loader()) {
    for (auto& [name, entry] : loader->Entries(kAssetSpline)) {
      // Built once: a second call replaces the engine's own earlier object.
      delete dynamic_cast<SplineAsset*>(entry.object);
      auto* spline = new SplineAsset();
      spline->spline.LoadFromXML(entry.element.get());
      entry.object = spline;
    }
    for (auto& [name, entry] : loader->Entries(kAssetAnimation)) {
      delete dynamic_cast<AnimationAsset*>(entry.object);
      auto* animation = new AnimationAsset();
      if (entry.element) {
        for (const XMLElement* child : entry.element->Children()) {
          // Only children named Frame become frames; any other child element is skipped.
          if (child->Name() != "Frame") continue;
          AnimationFrame frame;
          frame.section = child->Attribute("Section");
          // The Length attribute is parsed as a number and narrowed to float, so "0.25" gives a
          // frame length of 0.25f.
          frame.length = static_cast<float>(StringToFloat(child->Attribute("Length")));
          animation->animation.frames.push_back(frame);
        }
      }
      // A copy of the animation is appended to animations_, and the asset keeps that copy's
      // position: the third animation built gets index 2.
      animations_.push_back(animation->animation);
      animation->index = static_cast<int32_t>(animations_.size()) - 1;
      entry.object = animation;
    }
  }
  // Runs even without a loader; it fires nothing unless a renderer is running.
  FireDisplaySize();
  return true;
}

void TarnixApp::DestroyAssetObjects() {
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  // Only splines and animations are deleted here, because those are the objects CreateAssetObjects
  // builds.
  for (int32_t type : {int32_t(kAssetSpline), int32_t(kAssetAnimation)}) {
    for (auto& [name, entry] : loader->Entries(type)) {
      delete entry.object;
      entry.object = nullptr;
    }
  }
}

::Texture* TarnixApp::Texture(const std::string& name) {
  auto* asset = Lookup<TextureAsset>(reportedLookups_, kAssetImage, name, "Texture");
  return asset ? asset->texture : nullptr;
}

ImageSection TarnixApp::Section(const std::string& name) {
  AssetLoader* loader = Loader();
  if (loader == nullptr) return ImageSection();
  // A name already recorded as absent under the loader's current stamp returns an empty section
  // without searching the entries again.
  if (missingSections_.Knows(loader->Stamp(), name)) return ImageSection();
  const AssetEntry* entry = loader->FindEntry(kAssetImageSection, name);
  if (entry != nullptr)
    if (const auto* asset = dynamic_cast<const SectionAsset*>(entry->object)) return asset->section;
  // An entry whose object is not built yet (no renderer) is looked up again: it may come.
  if (entry == nullptr) missingSections_.Remember(loader->Stamp(), name);
  // This is reached both for a name with no entry and for an entry whose object is not a built
  // section.
  ReportMissingSection(name);
  return ImageSection();
}

void TarnixApp::ReportMissingSection(const std::string& name) {
  if (missingSections_.Silent()) return;
  std::string line = "TarnixApp:Section Section (" + name + ") not found";
  // A section that is already named in the log is not reported a second time.
  if (reportedLookups_.count(line) != 0) return;
  // NextLine decides how this miss is reported: it is named, it gets the single summary line, or
  // it is not logged at all.
  switch (missingSections_.NextLine()) {
    case MissingAssetNames::Line::kName:
      LogError("%s", line.c_str());
      // Only named lines are stored, so the summary line depends entirely on the state kept in
      // missingSections_.
      reportedLookups_.insert(std::move(line));
      break;
    case MissingAssetNames::Line::kNoMoreNamed:
      LogError("TarnixApp:Section more sections not found; only the first %u are named", kNamedMissingSections);
      break;
    case MissingAssetNames::Line::kNone:
      break;
  }
}

std::vector<std::string> TarnixApp::SectionNames() {
  std::vector<std::string> names;
  if (AssetLoader* loader = Loader())
    for (const auto& entry : loader->Entries(kAssetImageSection)) names.push_back(entry.first);
  return names;
}

IFont* TarnixApp::Font(const std::string& name) {
  auto* asset = Lookup<FontAsset>(reportedLookups_, kAssetFont, name, "Font");
  return asset ? asset->font : nullptr;
}

SoundSample* TarnixApp::Sound(const std::string& name) {
  auto* asset = Lookup<SoundAsset>(reportedLookups_, kAssetSound, name, "Sound");
  return asset ? asset->sound : nullptr;
}

XMesh* TarnixApp::Mesh(const std::string& name) {
  auto* asset = Lookup<MeshAsset>(reportedLookups_, kAssetMesh, name, "Mesh");
  // The returned pointer points into the asset object and stays valid only as long as that object
  // exists.
  return asset ? &asset->mesh : nullptr;
}

BoundingBox TarnixApp::MeshBounds(const std::string& name) {
  // Its own label gives this lookup a message of its own, so a missing mesh is logged once for
  // Mesh and once more for MeshBounds.
  auto* asset = Lookup<MeshAsset>(reportedLookups_, kAssetMesh, name, "MeshBounds");
  return asset ? asset->mesh.GetBounds() : BoundingBox();
}

intptr_t TarnixApp::VertexBuffer(const std::string& name) {
  auto* asset = Lookup<MeshAsset>(reportedLookups_, kAssetMesh, name, "VertexBuffer");
  // A missing mesh yields buffer handle 0.
  return asset ? asset->buffer : 0;
}
