// Screenshots asked for and not yet taken.
//
// A shot is of the next frame presented after it was asked for (between frames, or inside a
// frame), read from the buffer that frame was drawn into just before its swap, and its file is
// written then. Between frames nothing holds the presented picture where it can be read: what
// a double buffer's swap leaves in the back buffer is not promised, and the front buffer of a
// window under X reads back black. Keeping a copy of every frame for a shot that may never be
// asked for cost a full read-back of each frame; this way a frame is read only when a shot
// waits for it.
//
// Depends on GL (the renderer's context current when a shot is taken), engine/graphics' image
// and TGA writer; private to modules/gfx.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

class GlScreenshots {
 public:
  // The file `path` is written from the next presented frame.
  void Ask(const std::string& path) { pending_.push_back(path); }
  bool Waiting() const { return !pending_.empty(); }
  // Reads the frame about to be presented (width x height pixels of the read buffer) and writes
  // every waiting shot from it; a file that cannot be written is one log line.
  void TakeFromFrame(int32_t width, int32_t height);
  // Forgets every waiting shot, one log line each saying `why` no frame came for it.
  void Drop(const char* why);

 private:
  std::vector<std::string> pending_;
};

}  // namespace gfx
