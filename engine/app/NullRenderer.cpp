// The renderer that stands in when no renderer plug-in runs.
#include "engine/interfaces/IRenderer.h"

// Never destroyed: whoever still holds it while the process ends (the GUI, a state's last
// Exit) may go on calling it.
NullRenderer& NullRenderer::Instance() {
  static NullRenderer& renderer = *new NullRenderer;
  return renderer;
}
