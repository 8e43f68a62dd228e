#include "modules/gfx/GlScreenshots.h"

#include <SDL_opengl.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFileFormats.h"

namespace gfx {

void GlScreenshots::TakeFromFrame(int32_t width, int32_t height) {
  if (pending_.empty()) return;
  std::vector<std::string> paths;
  paths.swap(pending_);
  ImageData image;
  if (width <= 0 || height <= 0 || !image.CreateData(width, height, kFormatR8G8B8)) {
    for (const std::string& path : paths)
      Log("GlRenderer::SaveScreenshot no memory for %dx%d: %s not written", width, height, path.c_str());
    return;
  }
  const size_t rowBytes = size_t(width) * 3;
  std::vector<uint8_t> rows(rowBytes * size_t(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, rows.data());
  for (int32_t y = 0; y < height; ++y)  // GL rows go bottom up
    std::memcpy(image.GetRow(y), rows.data() + size_t(height - 1 - y) * rowBytes, rowBytes);
  // Stored in reading order, the top row first, and marked so: viewers that go by the origin
  // bit and viewers that read the rows as they come both show what the screen showed.
  CFormatTGA format(CFormatTGA::Origin::kTopLeft);
  for (const std::string& path : paths)
    if (!format.Save(ToNativePath(path), &image, nullptr)) Log("GlRenderer::SaveScreenshot cannot write %s", path.c_str());
}

void GlScreenshots::Drop(const char* why) {
  for (const std::string& path : pending_) Log("GlRenderer::SaveScreenshot %s dropped: %s", path.c_str(), why);
  pending_.clear();
}

}  // namespace gfx
