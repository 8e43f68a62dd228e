// `Extradata`: the per-object configuration record that a world keeps under an integer id.
//
// What the fields mean belongs to each object class (it reads them in GameObject::OnLoaded) and
// to the editor's list of extradata types. A new record is all zero with an empty text.
#pragma once

#include <cstdint>
#include <string>

struct Extradata {
  int32_t type = 0;
  int32_t param1 = 0;
  int32_t param2 = 0;
  float param3 = 0.0f;
  std::string text;

  bool operator==(const Extradata& other) const = default;
};
