// NullGameContext: the game context of a state on no game's stack (on no stack at all, or on
// an engine test's stack), so that game code never asks for null.
//
// Its engine is NullEngineContext (the plug-ins' stand-ins, no assets, a queue that refuses
// every request). It keeps default settings of its own, hands out GUIManager::Unseen (a GUI
// nobody draws or feeds) and the savegame stand-in NullSaveGameAccess, has no items, plays no
// music and leaves the cursor alone. No renderer runs for it, so its display mode is its
// settings'.
//
// Depends on: GameContext, NullEngineContext, GUIManager.
#pragma once

#include "game/shell/GameContext.h"

class NullGameContext final : public GameContext {
 public:
  // Never destroyed: a state's last Exit may still reach it while the process ends.
  static NullGameContext& Instance();

  IRenderer& Renderer() const override;
  IInput& Input() const override;
  ISound& SoundDevice() const override;
  IMusic& Music() const override;
  ::Texture* Texture(const std::string& name) override;
  ImageSection Section(const std::string& name) override;
  IFont* Font(const std::string& name) override;
  SoundSample* Sound(const std::string& name) override;
  XMesh* Mesh(const std::string& name) override;
  BoundingBox MeshBounds(const std::string& name) override;
  intptr_t VertexBuffer(const std::string& name) override;
  const std::vector<Animation>& Animations() const override;
  GlobalRegistry& Registry() override;
  CEventQueue& Events() override;

  GameSettings& Settings() override { return settings_; }
  GUIManager& GUI() override;
  DisplayMode Display() override;

 private:
  NullGameContext() = default;

  GameSettings settings_;
};
