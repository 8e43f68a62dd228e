// The one place where the system's backslash paths ("data\WORLD.dat") become POSIX paths.
#pragma once

#include <string>

// The path with every backslash turned into a slash; nothing else changes.
std::string ToNativePath(const std::string& path);
