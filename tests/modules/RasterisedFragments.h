// What the driver counts of a draw: the fragments it rasterises, through the
// pipeline-statistics query (they are counted before the early depth test throws any away).
// Needs the GL context current, as GfxFixture has it.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdint>

// Counts the fragments the driver rasterises while `draw` runs; -1 without the query.
template <class Draw>
int64_t RasterisedFragments(Draw&& draw) {
  constexpr GLenum kFragmentShaderInvocations = 0x82F4;
  const auto gen = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
  const auto remove = reinterpret_cast<PFNGLDELETEQUERIESPROC>(SDL_GL_GetProcAddress("glDeleteQueries"));
  const auto begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
  const auto end = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
  const auto result = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(SDL_GL_GetProcAddress("glGetQueryObjectui64v"));
  if (!SDL_GL_ExtensionSupported("GL_ARB_pipeline_statistics_query") || gen == nullptr || remove == nullptr ||
      begin == nullptr || end == nullptr || result == nullptr) {
    draw();
    return -1;
  }
  GLuint query = 0;
  gen(1, &query);
  begin(kFragmentShaderInvocations, query);
  draw();
  end(kFragmentShaderInvocations);
  GLuint64 count = 0;
  result(query, GL_QUERY_RESULT, &count);
  remove(1, &query);
  return int64_t(count);
}
