// The identity every plug-in interface object carries: which of the four contracts it
// implements and in which version; and the one entry point every plug-in library exports.
//
// The loader cannot trust what a library's "GetInterface" answers: the sound library copied
// over the renderer's file hands out a sound object, and calling it as a renderer crashes.
// So each interface derives first from `PluginInterface`, which puts a small plain header
// right after the object's table pointer, at the same place in every plug-in. The loader
// copies that header out (IdentityAt: data only, no call into the library) and refuses an
// object whose magic, kind or version is not the one it asked for. The header is set by each interface's
// constructor from the contract version the plug-in was compiled against.
//
// Depends on: nothing but <cstdint>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// "TNXP" read as a little-endian number.
inline constexpr uint32_t kPluginMagic = 0x50584E54u;

enum class PluginKind : uint32_t {
  kRenderer = 1,
  kInput = 2,
  kSound = 3,
  kMusic = 4,
};

inline const char* PluginKindName(uint32_t kind) {
  switch (static_cast<PluginKind>(kind)) {
    case PluginKind::kRenderer: return "renderer";
    case PluginKind::kInput: return "input";
    case PluginKind::kSound: return "sound";
    case PluginKind::kMusic: return "music";
  }
  return "unknown";
}

struct PluginIdentity {
  uint32_t magic = 0;
  uint32_t kind = 0;
  uint32_t version = 0;
};

// Must stay the first base of every plug-in interface, so that it (and its header) sits at
// the start of the object whatever the interface is.
class PluginInterface {
 public:
  PluginInterface(PluginKind kind, uint32_t version)
      : identity_{kPluginMagic, static_cast<uint32_t>(kind), version} {}
  PluginInterface(const PluginInterface&) = default;
  PluginInterface& operator=(const PluginInterface&) = default;
  virtual ~PluginInterface() = default;

  const PluginIdentity& Identity() const { return identity_; }

  // The identity of an object of unknown kind, as a plain copy of the bytes where every
  // PluginInterface keeps its header: nothing of the object is called, so an object of some
  // other kind is only read, never run.
  static PluginIdentity IdentityAt(const void* object) {
    static const size_t offset = [] {
      const PluginInterface probe(PluginKind::kRenderer, 0);
      return static_cast<size_t>(reinterpret_cast<const char*>(&probe.identity_) -
                                 reinterpret_cast<const char*>(&probe));
    }();
    PluginIdentity identity;
    std::memcpy(&identity, static_cast<const char*>(object) + offset, sizeof identity);
    return identity;
  }

 private:
  PluginIdentity identity_;
};

// The one symbol every plug-in library exports, declared here for both sides. A plug-in
// defines it with exactly this type (a definition of any other type does not compile, as the
// header is included), and the loader calls it through PluginEntry: a call through a pointer
// of another function type would be undefined. The object it answers is of the library's own
// interface; its identity says which.
extern "C" __attribute__((visibility("default"))) PluginInterface* GetInterface();
using PluginEntry = decltype(&GetInterface);
inline constexpr const char kPluginEntryName[] = "GetInterface";
