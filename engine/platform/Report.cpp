// Diagnostics of the platform layer, handed to whoever installed a handler (the debug log).
#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "engine/platform/Platform.h"

namespace platform {

namespace {
// Constant-initialised: a report made before anybody installed a handler finds null.
std::atomic<ReportHandler> g_handler{nullptr};
}  // namespace

void SetReportHandler(ReportHandler handler) { g_handler.store(handler); }

void Report(Severity severity, const char* format, ...) {
  const ReportHandler handler = g_handler.load();
  if (handler == nullptr) return;
  char buffer[5000];  // as long as a debug log line
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) buffer[0] = 0;
  handler(severity, buffer);
}

}  // namespace platform
