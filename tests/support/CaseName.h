// Readable names for the cases of a parameterised test (tests only).
//
// GoogleTest takes only letters, digits and '_' in a case name; CaseName turns a case's own
// description into one ("03_quotes_of_both_kinds"), led by the case's index so that two
// descriptions that read alike still give two names.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <string>

inline std::string CaseName(size_t index, const std::string& description) {
  char number[24];
  std::snprintf(number, sizeof number, "%02zu", index);
  std::string name = number;
  bool gap = true;  // the index is followed by one '_' before the first word
  for (unsigned char c : description) {
    if (std::isalnum(c) != 0 && c < 128) {
      if (gap) name += '_';
      name += static_cast<char>(c);
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}
