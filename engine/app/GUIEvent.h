// GUIEvent: what a GUI component reports (a click, a changed text, a moved slider) to the
// GUI's listeners, to the handlers attached to it and, through the state stack, to the top
// game state.
//
// A plain record, kept here so that the states and their stack, which stand below the GUI,
// receive it without naming the GUI. The event codes and the components that raise them are
// the GUI's (engine/gui/GUITypes.h, Component.h); the sender is named by the base that every
// component shares with the class factory, so a screen compares it with its own controls.
// The parameters are pointer-sized so that they can carry an address on 64-bit.
#pragma once

#include <cstdint>

#include "engine/app/ClassFactory.h"

struct GUIEvent {
  int32_t code = 0;
  int32_t senderId = 0;
  intptr_t p1 = 0;
  intptr_t p2 = 0;
  intptr_t p3 = 0;
  intptr_t p4 = 0;
  Prototype* sender = nullptr;
};
