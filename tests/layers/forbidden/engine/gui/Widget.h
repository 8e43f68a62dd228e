// A fixture for the layer check: types defined high up, which the layers below may not name.
#pragma once

class Widget {
 public:
  int id = 0;
};

template <class T>
class Holder {
  T* held = nullptr;
};

namespace look {
struct Skin {
  int edge = 0;
};
}  // namespace look
