// A fixture for the layer check: a forward declaration names a type as much as an include does.
#pragma once

class Widget;  // defined in engine/gui, above the core: refused
template <class T>
class Holder;  // a template of engine/gui: refused
namespace look {
struct Skin;  // look::Skin of engine/gui: refused
}  // namespace look

namespace other {
class Widget;  // another namespace's Widget, which no header defines: left alone
}  // namespace other
class Handle;  // no header defines it (a plug-in's own type): left alone
namespace {
class Widget;  // a Widget of this file alone
}  // namespace
inline void Use() {
  struct Widget;  // a local declaration is no name of the layer
}
