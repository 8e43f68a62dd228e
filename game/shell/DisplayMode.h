// DisplayMode: the display's full-screen and vertical-sync switches as the player sees and sets
// them (the options' "Fullscreen" and "VSync").
//
// While a renderer runs they are its own, which Alt+Enter may change behind the settings'
// back. While none runs, the renderer's stand-in has no display to ask: the switches are then
// the settings' own, the mode the game shows the next renderer it starts.
//
// Depends on: the renderer contract, GameSettings.
#pragma once

class IRenderer;
struct GameSettings;

class DisplayMode {
 public:
  // `rendererRuns`: whether `renderer` is a running renderer rather than its stand-in.
  DisplayMode(IRenderer& renderer, GameSettings& settings, bool rendererRuns)
      : renderer_(renderer), settings_(settings), rendererRuns_(rendererRuns) {}

  bool Fullscreen() const;
  bool VSync() const;
  // Puts the display in `on` where it is not so already.
  void SetFullscreen(bool on);
  void SetVSync(bool on);

 private:
  IRenderer& renderer_;
  GameSettings& settings_;
  bool rendererRuns_;
};
