#include "platform/window/x11/x_setup.h"

#include <X11/X.h>
#include <X11/Xauth.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace plat {

namespace {

constexpr int kTcpPortBase = 6000;

struct DisplayName {
  std::string protocol;  // "" or "unix", "tcp", "inet", "inet6"
  std::string host;      // "" for this machine's socket
  int number = 0;
};

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "[protocol/][host]:number[.screen]"; false for any other form (DECnet's
// "host::number" among them).
bool ParseDisplay(const std::string& name, DisplayName& out) {
  std::string rest = name;
  const size_t slash = rest.rfind('/');
  if (slash != std::string::npos) {
    out.protocol = rest.substr(0, slash);
    rest.erase(0, slash + 1);
  }
  const size_t colon = rest.rfind(':');
  if (colon == std::string::npos) return false;
  out.host = rest.substr(0, colon);
  const std::string number = rest.substr(colon + 1);
  const size_t dot = number.find('.');
  const std::string display = number.substr(0, dot);
  if (!AllDigits(display) || display.size() > 5 || (dot != std::string::npos && !AllDigits(number.substr(dot + 1))))
    return false;
  if (!out.host.empty() && out.host.back() == ':') return false;
  if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']')
    out.host = out.host.substr(1, out.host.size() - 2);
  out.number = std::stoi(display);
  const std::string& p = out.protocol;
  return p.empty() || p == "unix" || p == "tcp" || p == "inet" || p == "inet6";
}

int ConnectUnix(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() + 1 >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
  const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), abstract ? length : sizeof address) == 0)
    return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

int ConnectTcp(const std::string& host, const std::string& protocol, int number) {
  addrinfo hints{};
  hints.ai_family = protocol == "inet" ? AF_INET : protocol == "inet6" ? AF_INET6 : AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(kTcpPortBase + number);
  if (::getaddrinfo(host.empty() ? "localhost" : host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (const addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  return fd;
}

// As the X library connects: a local display's abstract socket, then its
// socket file, then (named by nothing but its number) TCP on this machine.
int Connect(const DisplayName& d) {
  const bool tcp = d.protocol != "unix" && !d.host.empty() && d.host != "unix";
  if (tcp) return ConnectTcp(d.host, d.protocol, d.number);
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(d.number);
  int fd = ConnectUnix(path, true);
  if (fd < 0) fd = ConnectUnix(path, false);
  if (fd < 0 && d.protocol.empty() && d.host.empty()) fd = ConnectTcp("", "", d.number);
  return fd;
}

// The authorization the X library sends on the connection: the best entry of
// the authority file for the server's address (this machine's name for a
// local socket or the loopback address). False when that entry is of a kind
// not sent here.
bool FindAuthorization(int fd, int number, std::string& name, std::string& data) {
  sockaddr_storage peer{};
  socklen_t peerLength = sizeof peer;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) return true;
  unsigned family = FamilyLocal;
  const char* address = nullptr;
  unsigned addressLength = 0;
  if (peer.ss_family == AF_INET6) {
    const in6_addr& a = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&a)) {
      address = reinterpret_cast<const char*>(&a) + 12;
      addressLength = 4;
    } else if (!IN6_IS_ADDR_LOOPBACK(&a)) {
      family = FamilyInternet6;
      address = reinterpret_cast<const char*>(&a);
      addressLength = 16;
    }
  } else if (peer.ss_family == AF_INET) {
    address = reinterpret_cast<const char*>(&reinterpret_cast<const sockaddr_in&>(peer).sin_addr);
    addressLength = 4;
  }
  if (addressLength == 4) {
    in_addr_t v4;
    std::memcpy(&v4, address, 4);
    if (v4 != htonl(INADDR_LOOPBACK)) family = FamilyInternet;
  }
  char host[256] = {};
  if (family == FamilyLocal) {
    if (::gethostname(host, sizeof host - 1) != 0) return true;
    address = host;
    addressLength = unsigned(std::strlen(host));
  }
  const std::string display = std::to_string(number);
  char xdm[] = "XDM-AUTHORIZATION-1", cookie[] = "MIT-MAGIC-COOKIE-1";
  char* names[] = {xdm, cookie};
  const int lengths[] = {int(sizeof xdm - 1), int(sizeof cookie - 1)};
  Xauth* best = XauGetBestAuthByAddr(family, addressLength, address, unsigned(display.size()), display.c_str(), 2,
                                     names, lengths);
  if (!best) return true;
  name.assign(best->name, best->name_length);
  data.assign(best->data, best->data_length);
  XauDisposeAuth(best);
  return name == cookie;
}

bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

long long NowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Reads n bytes before the deadline (NowMs); false on the connection's end, an error or the time.
bool ReadAll(int fd, char* out, size_t n, long long deadline) {
  for (size_t done = 0; done < n;) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, int(std::max(0LL, deadline - NowMs())));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t got = ::read(fd, out + done, n - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += size_t(got);
  }
  return true;
}

std::string Padded(const std::string& bytes) { return bytes + std::string((4 - bytes.size() % 4) % 4, '\0'); }

}  // namespace

XSetupAnswer AskXServer(const std::string& displayName, int timeoutMs) {
  XSetupAnswer answer;
  DisplayName display;
  if (!ParseDisplay(displayName, display)) return answer;
  const int fd = Connect(display);
  if (fd < 0) {
    answer.kind = XSetupAnswer::Kind::kNoAnswer;
    return answer;
  }
  std::string name, data;
  if (!FindAuthorization(fd, display.number, name, data)) {
    ::close(fd);
    return answer;
  }
  // The setup request in this machine's byte order (told by its first byte):
  // protocol 11.0, the authorization's name and data lengths, both padded.
  const uint16_t one = 1;
  const bool little = *reinterpret_cast<const uint8_t*>(&one) == 1;
  std::string request{little ? 'l' : 'B', '\0'};
  for (uint16_t field : {uint16_t(11), uint16_t(0), uint16_t(name.size()), uint16_t(data.size()), uint16_t(0)})
    request.append(reinterpret_cast<const char*>(&field), 2);
  request += Padded(name) + Padded(data);
  // The answer: its status (0 failed, 1 success, 2 authenticate), a failure's
  // reason length, the protocol version, and the length of what follows in
  // 4-byte units; a failure's reason, or the text of an authentication asked
  // for, is what follows.
  const long long deadline = NowMs() + timeoutMs;
  char head[8];
  answer.kind = XSetupAnswer::Kind::kNoAnswer;
  if (!WriteAll(fd, request) || !ReadAll(fd, head, sizeof head, deadline)) {
    ::close(fd);
    return answer;
  }
  if (head[0] == 1) {
    answer.kind = XSetupAnswer::Kind::kAccepted;
    answer.fd = fd;
    return answer;
  }
  uint16_t units = 0;
  std::memcpy(&units, head + 6, 2);
  std::string text(size_t(units) * 4, '\0');
  if ((head[0] == 0 || head[0] == 2) && ReadAll(fd, text.data(), text.size(), deadline)) {
    answer.kind = XSetupAnswer::Kind::kRefused;
    answer.reason = head[0] == 0 ? text.substr(0, size_t(uint8_t(head[1]))) : text.substr(0, text.find('\0'));
  }
  ::close(fd);
  return answer;
}

}  // namespace plat
