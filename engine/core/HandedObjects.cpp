// HandedObjects: the log line of a borrower that asked for the wrong type.
#include "engine/core/HandedObjects.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

void HandedObjects::ReportWrongType(const std::string& key, const std::type_info& lent, const std::type_info& asked) {
  LogWarning("HandedObjects::Get %s was handed over as %s, not as %s", key.c_str(), ReadableTypeName(lent).c_str(),
             ReadableTypeName(asked).c_str());
}
