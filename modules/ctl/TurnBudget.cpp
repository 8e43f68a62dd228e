// The sideways travel behind the turn codes.
#include "modules/ctl/TurnBudget.h"

namespace ctl {

int32_t TurnBudget::Spend() {
  // Strictly past half a share: a rest of exactly half, spent, would leave half the other way
  // and hold the codes in turn for ever.
  if (pixels_ * 2 > kPixelsPerTurnFrame) {
    pixels_ -= kPixelsPerTurnFrame;
    return 1;
  }
  if (-pixels_ * 2 > kPixelsPerTurnFrame) {
    pixels_ += kPixelsPerTurnFrame;
    return -1;
  }
  return 0;
}

}  // namespace ctl
