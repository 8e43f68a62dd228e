// A host for the play parts a picture draws on their own: it lends the engine and answers
// every other request of the game with nothing.
#pragma once

#include <string>

#include "engine/app/EngineContext.h"
#include "game/play/PlayHost.h"

class PictureHost : public PlayHost {
 public:
  explicit PictureHost(EngineContext& engine) : engine_(engine) {}
  EngineContext& PlayEngine() const override { return engine_; }
  bool ChangeWorld(const std::string&, bool) override { return false; }
  void PushSubScreen(const std::string&, const ParamMap&, const HandedObjects&, bool) override {}
  void OnLeavingWorld() override {}
  void OnShotHit(Shot&, GameObject&, const Vec3&, const Vec3&) override {}
  void PlaySoundAt(const std::string&, const Vec3&) override {}

 private:
  EngineContext& engine_;
};
