// Stand-ins for the parts of GSGame that their own files define (GSGameUpdate.cpp,
// GSGameInteract.cpp, GSGameRender.cpp). They are weak: the real definition replaces each at
// link time, so the state links and runs while those files grow. Delete a stand-in once its
// real definition exists.
#include "game/play/GSGame.h"

#define ORBITANE_PENDING __attribute__((weak))

ORBITANE_PENDING void GSGame::Update(float) {}
ORBITANE_PENDING void GSGame::Tick() {}
ORBITANE_PENDING void GSGame::OnContact(GameObject*, GameObject*) {}
ORBITANE_PENDING void GSGame::OnShotHit(Shot&, GameObject&, const Vec3&, const Vec3&) {}
ORBITANE_PENDING void GSGame::PlaySoundAt(const std::string&, const Vec3&) {}
ORBITANE_PENDING void GSGame::UpdateAmbientSounds() {}
ORBITANE_PENDING void GSGame::Render(IRenderer*) {}
