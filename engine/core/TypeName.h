// The name of a type as it is written in code ("PlayerData*"), for log lines that name what
// was expected and what came.
#pragma once

#include <string>
#include <typeinfo>

std::string ReadableTypeName(const std::type_info& type);
