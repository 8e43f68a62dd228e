// The input device that stands in when no input plug-in runs.
#include "engine/interfaces/IInput.h"

// Never destroyed: the GUI, itself a process-wide object, leaves its listener list when it is
// destroyed at the end of the process, whichever of the two was made first.
NullInputDevice& NullInputDevice::Instance() {
  static NullInputDevice& device = *new NullInputDevice;
  return device;
}
