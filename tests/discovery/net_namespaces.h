// Real broadcast for tests: a "host" network namespace where the library
// runs and a "peer" namespace for the printer, joined by veth pairs. Made
// with iproute2, which needs root; removed again when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace discovery_test {

struct CommandResult {
  int exitCode = -1;   // -1 when the program could not run or did not end in time
  std::string output;  // standard output and error together
};

// Runs a program to its end (at most 10 s), looked up in PATH and in the
// sbin directories, where iproute2 lives.
CommandResult RunCommand(const std::vector<std::string>& argv);

// The full path of a program, or "" when it is not installed.
std::string FindProgram(const std::string& name);

// Starts `argv` (argv[0] a full path) with its standard output and error on
// the descriptors given; its pid, or -1.
pid_t Spawn(const std::vector<std::string>& argv, int out, int err);

class NamespacePair {
 public:
  // Link i (0-based) joins host address 10.77.(i+1).1/24 and peer address
  // 10.77.(i+1).2/24, both with their subnet's broadcast address. Loopback
  // is up in both, so with no links the host namespace has loopback only.
  explicit NamespacePair(int links);
  ~NamespacePair();
  NamespacePair(const NamespacePair&) = delete;
  NamespacePair& operator=(const NamespacePair&) = delete;

  // "" when everything was made; otherwise what failed (for a skip message).
  const std::string& error() const { return error_; }
  const std::string& host() const { return host_; }
  const std::string& peer() const { return peer_; }

  static std::string HostAddress(int link);
  static std::string PeerAddress(int link);

 private:
  bool Run(const std::vector<std::string>& argv);

  std::string host_, peer_, error_;
  std::vector<std::string> made_;
};

// The calling thread works in the named namespace until this is destroyed
// (sockets it opens meanwhile stay in that namespace).
class InNamespace {
 public:
  explicit InNamespace(const std::string& name);
  ~InNamespace();
  InNamespace(const InNamespace&) = delete;
  InNamespace& operator=(const InNamespace&) = delete;
  bool ok() const { return entered_; }

 private:
  int original_ = -1;
  bool entered_ = false;
};

}  // namespace discovery_test
