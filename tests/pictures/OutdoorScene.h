// An outdoor world as game play draws it, for the picture tests: the data set's "WORLD" read
// from the program folder (or ground a test lays itself), its geometry built by the real
// renderer, under the fog and light the game sets when it starts there, and drawn by the
// game's own PlayView.
//
//   OutdoorScene outdoors(game, *r);
//   ASSERT_TRUE(outdoors.Load());
//   outdoors.Walk(eye, target);          the walking player there, the camera at his eyes
//   outdoors.Draw();                      one frame of play, cleared first as the game does
//
// A test's own ground: fill outdoors.scene.world, build its geometry, then UseAtmosphere().
//
// The scene puts the renderer's fog and light back as it found them when it goes.
#pragma once

#include <memory>
#include <string>

#include "engine/app/EngineContext.h"
#include "engine/core/Stream.h"
#include "engine/interfaces/IRenderer.h"
#include "game/play/PlayScene.h"
#include "game/play/PlayView.h"
#include "game/play/WorldChange.h"
#include "game/world/ObjectFactory.h"
#include "pictures/PictureHost.h"

class OutdoorScene {
 public:
  OutdoorScene(EngineContext& engine, IRenderer& renderer) : host_(engine), renderer_(renderer) {
    scene.world.SetEngine(&engine);
  }
  OutdoorScene(const OutdoorScene&) = delete;
  OutdoorScene& operator=(const OutdoorScene&) = delete;
  ~OutdoorScene() {
    scene.controlled = nullptr;
    scene.world.Clear();
    scene.world.SetEngine(nullptr);
    renderer_.SetRenderState(kRenderStateFogMode, kFogNone);
    LightRecord off;
    off.kind = 0;
    renderer_.SetLight(0, off);
  }

  // Reads the world and sets the fog and light as a new game does (the game's start, then the
  // world's own atmosphere).
  bool Load() {
    FileStream in;
    if (!in.Open(std::string(ORBITANE_PLUGIN_DIR) + "/data/WORLD.dat", kStreamRead) || !scene.world.Load(in))
      return false;
    scene.world.BuildGeometry(renderer_);
    scene.worldName = "WORLD";
    UseAtmosphere();
    return scene.Outdoor();
  }

  // The fog and light of the world as the game sets them.
  void UseAtmosphere() {
    renderer_.SetRenderState(kRenderStateSpecular, 0);
    renderer_.SetRenderState(kRenderStateFogColour, 0xFF000000);
    renderer_.SetRenderState(kRenderStateFogMode, kFogLinear);
    WorldChange worlds(scene, host_);
    worlds.ApplyWorldAtmosphere();
  }

  // The walking player standing with his eyes at `eye`, looking at `target`.
  void Walk(const Vec3& eye, const Vec3& target) {
    walker_ = CreateObject(kObjectPlayer, &host_.PlayEngine());
    walker_->SetLookAt(eye, target, Vec3(0.0f, 0.0f, 1.0f));
    scene.camera.SetLookAt(eye, target, Vec3(0.0f, 0.0f, 1.0f));
    scene.controlled = walker_.get();
    scene.shipMode = false;
  }

  // The ship at `seat`, its nose towards `ahead`, and the camera in its seat.
  void Fly(const Vec3& seat, const Vec3& ahead) {
    ship_ = CreateObject(kObjectPlayerShip, &host_.PlayEngine());
    ship_->SetLookAt(seat, ahead, Vec3(0.0f, 0.0f, 1.0f));
    scene.camera.SetLookAt(seat, ahead, Vec3(0.0f, 0.0f, 1.0f));
    scene.controlled = ship_.get();
    scene.shipMode = true;
    view.PlaceRadar();
  }

  // The walking player killed: nobody under control, the death second running.
  void Die(float secondsLeft) {
    scene.controlled = nullptr;
    scene.deathTimer = secondsLeft;
  }

  void Draw(const ViewReadings& readings = ViewReadings()) {
    renderer_.Clear(kClearColour, 1.0f);
    view.Render(renderer_, readings);
  }

 private:
  PictureHost host_;
  IRenderer& renderer_;
  std::unique_ptr<GameObject> walker_;
  std::unique_ptr<GameObject> ship_;

 public:
  PlayScene scene;
  PlayView view{scene, host_};
};
