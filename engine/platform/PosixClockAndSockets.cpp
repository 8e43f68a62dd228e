// Linux stand-ins for the performance counter and the log viewer's WM_COPYDATA channel.
#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace platform {

uint64_t MonotonicMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

std::string RuntimeSocketFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  std::string folder = "/tmp/tarnix-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder;
  // A folder that someone else made, or that others can enter, is not ours to trust.
  struct stat st{};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
  if ((st.st_mode & 077) != 0) chmod(folder.c_str(), 0700);
  return folder;
}

namespace {

// The program's own socket while it is bound.
struct ProgramSocket {
  int fd = -1;
  std::string folder;
  std::string path;
  void Close() {
    if (fd < 0) return;
    close(fd);
    unlink(path.c_str());
    fd = -1;
    folder.clear();
    path.clear();
  }
};

// Never destroyed, so that log lines sent during process exit still find it; the socket file
// is removed at exit.
ProgramSocket& OwnSocket() {
  static ProgramSocket* socket = [] {
    auto* made = new ProgramSocket;
    std::atexit([] { OwnSocket().Close(); });
    return made;
  }();
  return *socket;
}

bool FillAddress(const std::string& path, sockaddr_un* addr) {
  *addr = sockaddr_un{};
  addr->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(addr->sun_path)) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A folder that only this user can enter: owned by us, a real directory, no group or
// other permission bits.
bool IsPrivateFolder(const std::string& folder) {
  struct stat st {};
  if (folder.empty() || lstat(folder.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

bool SendDatagram(const std::string& name, const void* data, size_t size) {
  const std::string folder = RuntimeSocketFolder();
  if (name.empty() || name.find('/') != std::string::npos) return false;
  // Whoever can make a socket in the folder could listen under the viewer's name and read
  // every line: send only where we alone can, as for binding.
  if (!IsPrivateFolder(folder)) return false;
  sockaddr_un addr{};
  if (!FillAddress(folder + "/" + name, &addr)) return false;

  ProgramSocket& own = OwnSocket();
  const bool fromOwn = own.fd >= 0 && own.folder == folder;
  const int fd = fromOwn ? own.fd : socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const ssize_t sent = sendto(fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
  if (!fromOwn) close(fd);
  return sent == static_cast<ssize_t>(size);
}

std::string ProgramSocketName() { return "orbitane-" + std::to_string(getpid()); }

bool IsProgramSocketBound() { return OwnSocket().fd >= 0; }

void CloseProgramSocket() { OwnSocket().Close(); }

bool BindProgramSocket() {
  ProgramSocket& own = OwnSocket();
  if (own.fd >= 0) return true;
  const std::string folder = RuntimeSocketFolder();
  // Anyone who can enter the folder could answer as the viewer; bind only where we alone can.
  if (!IsPrivateFolder(folder)) {
    // No log line here: the log itself travels through this layer.
    return false;
  }
  const std::string path = folder + "/" + ProgramSocketName();
  sockaddr_un addr{};
  if (!FillAddress(path, &addr)) return false;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A socket file of our own name can only be left over by an earlier process of this pid.
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
    close(fd);
    return false;
  }
  own.fd = fd;
  own.folder = folder;
  own.path = path;
  return true;
}

bool ReceiveProgramDatagram(std::vector<uint8_t>* data) {
  ProgramSocket& own = OwnSocket();
  if (own.fd < 0) return false;
  constexpr size_t kMaxDatagram = 65536;
  std::vector<uint8_t> buffer(kMaxDatagram);
  for (;;) {
    sockaddr_un from{};
    iovec io{buffer.data(), buffer.size()};
    msghdr header{};
    header.msg_name = &from;
    header.msg_namelen = sizeof(from);
    header.msg_iov = &io;
    header.msg_iovlen = 1;
    const ssize_t got = recvmsg(own.fd, &header, MSG_DONTWAIT);
    if (got < 0) return false;  // nothing waiting (or the socket failed)
    if ((header.msg_flags & MSG_TRUNC) != 0) continue;
    // Only a sender bound to a name directly inside our private folder may talk to us.
    const size_t pathBytes =
        header.msg_namelen > offsetof(sockaddr_un, sun_path) ? header.msg_namelen - offsetof(sockaddr_un, sun_path) : 0;
    const std::string sender(from.sun_path, strnlen(from.sun_path, std::min(pathBytes, sizeof(from.sun_path))));
    const std::string prefix = own.folder + "/";
    if (sender.size() <= prefix.size() || sender.compare(0, prefix.size(), prefix) != 0 ||
        sender.find('/', prefix.size()) != std::string::npos)
      continue;
    if (data != nullptr) data->assign(buffer.begin(), buffer.begin() + got);
    return true;
  }
}

}  // namespace platform
