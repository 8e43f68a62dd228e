// Whether a double-buffered window's swap leaves the presented frame in the back buffer.
//
// Screenshots between frames are of the frame presented last. A swap that copies the back
// buffer into the window (as the software rasteriser's X binding does) leaves that frame in the
// back buffer, where a screenshot can read it when it is asked for; a swap that exchanges the
// buffers leaves an older frame there, and then each frame has to be copied before its swap.
// GL promises neither, so the swap is watched: a few rows of every presented frame are read
// before the swap and again after it. Once a swap has kept rows that differ from the frame
// before (which an exchange could not have kept), the back buffer is trusted to hold the
// presented frame; a swap that brings the rows back changed ends the trust.
//
// Depends on GL (the context current); private to modules/gfx.
#pragma once

#include <SDL_opengl.h>

#include <cstdint>
#include <vector>

namespace gfx {

class GlFrameProbe {
 public:
  // The rows of the frame about to be presented, on a drawable of width x height.
  void BeforeSwap(int32_t width, int32_t height);
  // The rows again after the swap: true when the back buffer holds the frame just presented.
  bool AfterSwap();
  // Whether swaps have been seen to keep the presented frame.
  bool Trusted() const { return trusted_; }
  void Forget();

 private:
  void ReadRows(std::vector<uint32_t>& into) const;

  int32_t width_ = 0, height_ = 0;
  std::vector<uint32_t> before_, after_, previous_;
  bool trusted_ = false;
};

}  // namespace gfx
