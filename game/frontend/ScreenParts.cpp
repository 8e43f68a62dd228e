/*
 * Makes the front-end menu buttons and the pale list look, plays the select sound and draws the
 * background. It also creates a state by name and posts it as a change-state event; the receiver
 * then owns it.
 */
#include "game/frontend/ScreenParts.h"

#include <memory>

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/core/Log.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/ListBox.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"

namespace screen_parts {

namespace {
// The rows' face: the deep blue of the front-end backdrop, opaque, so the stars do not show
// through between the letters.
constexpr uint32_t kPaleListFace = 0xFF0E2440;
}  // namespace

MenuButton* MakeMenuButton(const GameState& state, int32_t x, int32_t y, const std::string& caption,
                           const GUIHandler& onClick) {
  // Every menu button has the same 220 by 40 size, whatever its caption.
  auto* button = new MenuButton(x, y, 220, 40, caption, 0, 0);
  EngineContext* engine = state.Engine();
  if (IFont* big = engine != nullptr ? engine->Font("Big") : nullptr) button->SetFont(big);
  button->SetColor(14, 0xFFFFFFFF);
  button->SetColor(8, 0xFFB8E7FF);
  button->AddHandler(gui_evt::kClicked, onClick);
  return button;
}

void UsePaleListLook(DefaultListCtrl& list) {
  list.SetColor(gui_color::kButtonFace, kPaleListFace);
  list.SetColor(14, 0xFFFFFFFF);
  list.SetColor(6, 0xFF00A0B7);
  list.SetColor(8, 0xFFFFFFFF);
  list.SetColor(33, 0xFFFFFFFF);
}

void PlaySelectSound(const GameState& state) {
  EngineContext* engine = state.Engine();
  // The sound stays silent without an engine, a sound device or the "Menu.Select" sample.
  if (engine == nullptr) return;
  ISound* sound = engine->SoundDevice();
  SoundSample* sample = engine->Sound("Menu.Select");
  if (sound != nullptr && sample != nullptr) sound->Play(sample, 0);
}

void DrawBackground(const GameState& state, IRenderer& renderer) {
  EngineContext* engine = state.Engine();
  // Opaque blending is set even without an engine, so later drawing starts from that mode.
  renderer.SetBlendMode(kBlendOpaque);
  if (engine != nullptr) renderer.DrawSection(0, 0, engine->Section("Screen.Back"), 0xFFFFFFFF, 800, 600);
}

bool ChangeToStateNamed(const GameState& from, const std::string& name, const ParamMap& params,
                        const HandedObjects& objects) {
  EngineContext* engine = from.Engine();
  // Without an engine there is no queue to post to, so this returns false with no log line.
  if (engine == nullptr) return false;
  std::unique_ptr<Prototype> made = ClassFactory::Create(name);
  auto* state = dynamic_cast<GameState*>(made.get());
  // A missing name, or a class that is no GameState, ends here, and `made` frees what was made.
  if (state == nullptr) {
    LogError("%s::ChangeState no state is registered as %s", from.GetName().c_str(), name.c_str());
    return false;
  }
  state->SetParams(params);
  state->Objects().MergeFrom(objects);
  // Ownership leaves `made` before it is wrapped again, so only the posted request deletes the
  // state.
  made.release();
  QueueEvent request;
  request.owned = HandedOwnership(std::unique_ptr<GameState>(state));
  engine->Events().Post(event_name::kChangeState, request);
  return true;
}

}  // namespace screen_parts
