// HandedOwnership: the log line of a receiver that asked for the wrong type.
#include "engine/core/HandedOwnership.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

void HandedOwnership::ReportWrongType(const std::type_info& held, const std::type_info& asked) {
  LogWarning("HandedOwnership::Take the object handed over is a %s, not a %s", ReadableTypeName(held).c_str(),
             ReadableTypeName(asked).c_str());
}
