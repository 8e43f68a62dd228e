// Platform contract: the one header through which the engine reaches the operating system.
//
// The engine was designed around Win32 facilities (window messages, named file mappings,
// WM_COPYDATA to a log viewer, the performance counter, loadable libraries). On Linux each
// is provided here by a small stand-in; no other engine file includes an OS or SDL header.
// Implementations live in engine/platform/*.cpp.
//
// This header holds the process-level facilities; the window, its message pump and the
// window surface are declared in PlatformWindow.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// ---------------------------------------------------------------- clock
// Whole microseconds from CLOCK_MONOTONIC; never goes backwards.
uint64_t MonotonicMicroseconds();

// ---------------------------------------------------------------- log viewer sockets
// The log viewer is a Unix datagram socket named "TraceDesk V2" in the runtime socket folder:
// $XDG_RUNTIME_DIR, else /tmp/tarnix-<uid>/ made 0700. Only this user can reach it.
std::string RuntimeSocketFolder();

// Sends one datagram to the socket `name` in the runtime folder, without blocking.
// False when nothing listens there (nothing is written anywhere then).
bool SendDatagram(const std::string& name, const void* data, size_t size);

}  // namespace platform
