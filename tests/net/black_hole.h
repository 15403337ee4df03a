// A network namespace in which one address is a black hole: packets to it
// leave through a veth whose other end nobody listens on, to a neighbour
// that does not exist, so a connect sees no answer at all (not a refusal, not
// an unreachable network). Needs root and `ip`; ok() says whether it was made.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace quintara::testing {

class BlackHoleNamespace {
 public:
  static constexpr const char* kAddress = "203.0.113.5";

  BlackHoleNamespace() : name_("quintara-hole-" + std::to_string(::getpid())) {
    const std::string n = " -n " + name_ + " ";
    const std::string steps[] = {
        "ip netns add " + name_,
        "ip" + n + "link set lo up",
        "ip" + n + "link add hole0 type veth peer name hole1",
        "ip" + n + "addr add 10.213.0.1/24 dev hole0",
        "ip" + n + "link set hole0 up",
        "ip" + n + "link set hole1 up",
        "ip" + n + "neigh add 10.213.0.2 lladdr 02:00:00:00:00:02 dev hole0 nud permanent",
        "ip" + n + "route add 203.0.113.0/24 via 10.213.0.2",
    };
    for (const std::string& step : steps) {
      if (std::system((step + " >/dev/null 2>&1").c_str()) != 0) {
        error_ = "cannot make a network namespace (needs root and iproute2): " + step;
        return;
      }
      made_ = true;
    }
    ok_ = true;
  }
  ~BlackHoleNamespace() {
    if (made_) std::system(("ip netns del " + name_ + " >/dev/null 2>&1").c_str());
  }
  BlackHoleNamespace(const BlackHoleNamespace&) = delete;
  BlackHoleNamespace& operator=(const BlackHoleNamespace&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // Moves the calling thread into the namespace.
  bool Enter() const {
    int fd = ::open(("/run/netns/" + name_).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool entered = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return entered;
  }

 private:
  std::string name_;
  std::string error_;
  bool made_ = false;
  bool ok_ = false;
};

}  // namespace quintara::testing
