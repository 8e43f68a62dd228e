// `Extradata`: the per-object configuration record that a world keeps under an integer id.
//
// What the fields mean belongs to each object class (it reads them in GameObject::OnLoaded) and
// to the editor's list of extradata types. A new record is all zero with an empty text.
#pragma once

#include <cstdint>
#include <string>

// The kinds of record (`Extradata::type`) the editor offers. They are stored in world files and
// never change meaning; only the switch reads its own kind back.
enum ExtradataType : int32_t {
  kExtradataUnknown = 0,
  kExtradataCard = 1,
  kExtradataDoor = 2,
  kExtradataLiftButton = 3,
  kExtradataLogBook = 4,
  kExtradataDisc = 5,
  kExtradataNews = 6,
  kExtradataTerminal = 7,
  kExtradataShop = 8,
  kExtradataTrigger = 9,
  kExtradataGate = 10,
  kExtradataBlinkingLight = 11,
  kExtradataSound = 12,
  kExtradataLight = 13,
  kExtradataTurret = 14,
  kExtradataShield = 15,
  kExtradataDeco = 16,
  kExtradataSwitch = 17,
};

struct Extradata {
  int32_t type = 0;
  int32_t param1 = 0;
  int32_t param2 = 0;
  float param3 = 0.0f;
  std::string text;

  bool operator==(const Extradata& other) const = default;
};
