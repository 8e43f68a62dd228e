/*
 * Converts the system's backslash-separated paths into the slash form that POSIX calls accept.
 */
#include "engine/core/NativePath.h"

#include <algorithm>

std::string ToNativePath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}
