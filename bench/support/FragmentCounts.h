// What the driver itself counts of one frame: the fragment-shader invocations and the samples
// that passed the depth test, through the pipeline-statistics and occlusion queries. Their
// quotient is the frame's shaded pixels per visible pixel; its baseline is 1, each visible
// pixel shaded once.
//
// The software rasteriser counts an invocation for every fragment it rasterises, before its
// early depth test has thrown any away: a surface rejected by depth before it was shaded still
// counts. The quotient therefore tells how many fragments the rasteriser had to visit, which
// only drawing less lowers; what shading the early depth test saved shows in the frame's time.
//
// Header only, beside PluginGLBench.h: it needs the GL context current.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdint>

namespace benchgl {

struct FragmentCounts {
  uint64_t shaded = 0;  // fragment-shader invocations
  uint64_t seen = 0;    // samples that passed the depth test
  bool counted = false; // the driver has both queries

  double ShadedPerSeen() const { return seen > 0 ? double(shaded) / double(seen) : 0.0; }
  // In screens of width x height.
  double SeenScreens(int width, int height) const { return double(seen) / (double(width) * double(height)); }
  double ShadedScreens(int width, int height) const { return double(shaded) / (double(width) * double(height)); }
};

// Counts what `frame` makes the driver do; `counted` stays false without the queries.
template <class Frame>
FragmentCounts CountFragments(Frame&& frame) {
  FragmentCounts counts;
  constexpr GLenum kFragmentShaderInvocations = 0x82F4;  // GL_FRAGMENT_SHADER_INVOCATIONS_ARB
  const auto genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
  const auto deleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(SDL_GL_GetProcAddress("glDeleteQueries"));
  const auto beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
  const auto endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
  const auto result = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(SDL_GL_GetProcAddress("glGetQueryObjectui64v"));
  if (!SDL_GL_ExtensionSupported("GL_ARB_pipeline_statistics_query") || genQueries == nullptr ||
      deleteQueries == nullptr || beginQuery == nullptr || endQuery == nullptr || result == nullptr) {
    frame();
    return counts;
  }
  GLuint queries[2] = {0, 0};
  genQueries(2, queries);
  beginQuery(kFragmentShaderInvocations, queries[0]);
  beginQuery(GL_SAMPLES_PASSED, queries[1]);
  frame();
  endQuery(GL_SAMPLES_PASSED);
  endQuery(kFragmentShaderInvocations);
  GLuint64 shaded = 0, seen = 0;
  result(queries[0], GL_QUERY_RESULT, &shaded);
  result(queries[1], GL_QUERY_RESULT, &seen);
  deleteQueries(2, queries);
  counts.shaded = shaded;
  counts.seen = seen;
  counts.counted = true;
  return counts;
}

}  // namespace benchgl
