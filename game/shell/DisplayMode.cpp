// The display's switches: a running renderer's, else the settings'.
#include "game/shell/DisplayMode.h"

#include "engine/interfaces/IRenderer.h"
#include "game/shell/GameSettings.h"

bool DisplayMode::Fullscreen() const { return rendererRuns_ ? renderer_.IsFullscreen() : settings_.Fullscreen; }

bool DisplayMode::VSync() const { return rendererRuns_ ? renderer_.GetVSync() : settings_.VSync; }

// ToggleFullscreen flips the mode rather than setting it, so it is called only when the mode
// differs. Calling it again would undo a mode that is already right.
void DisplayMode::SetFullscreen(bool on) {
  if (!rendererRuns_)
    settings_.Fullscreen = on;
  else if (renderer_.IsFullscreen() != on)
    renderer_.ToggleFullscreen();
}

void DisplayMode::SetVSync(bool on) {
  if (!rendererRuns_)
    settings_.VSync = on;
  else if (renderer_.GetVSync() != on)
    renderer_.SetVSync(on);
}
