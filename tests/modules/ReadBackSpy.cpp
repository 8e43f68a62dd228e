/*
 * Counts each glReadPixels call in the program by defining that function here: a call bumps an
 * atomic counter, then goes on to the next definition dlsym finds.
 */
#include "modules/ReadBackSpy.h"

#include <SDL_opengl.h>
#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<int64_t> readBacks{0};

using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);

}  // namespace

int64_t ReadBacksSoFar() { return readBacks.load(); }

extern "C" void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                             void* pixels) {
  // The GL library's own, the next definition after this program's.
  static const ReadPixels library = reinterpret_cast<ReadPixels>(dlsym(RTLD_NEXT, "glReadPixels"));
  readBacks.fetch_add(1);
  // Without that definition the call is still counted, but nothing is read.
  if (library != nullptr) library(x, y, width, height, format, type, pixels);
}
