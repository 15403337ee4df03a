#include "net_namespaces.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

extern char** environ;

namespace discovery_test {

// The fixed directories come after PATH, so a program found in PATH wins. Empty entries are
// skipped: in "/a::/b" the second has start and end both at 3, and the search goes on at 4.
std::string FindProgram(const std::string& name) {
  std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  path += ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string candidate = path.substr(start, end - start) + "/" + name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// The dup2 copies stay open in the new program, while descriptors opened with O_CLOEXEC close
// there. The caller keeps ownership of `out` and `err` and closes its own ends.
pid_t Spawn(const std::vector<std::string>& argv, int out, int err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (auto& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, pointers.data(), environ) != 0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

CommandResult RunCommand(const std::vector<std::string>& argv) {
  CommandResult result;
  const std::string program = FindProgram(argv.at(0));
  if (program.empty()) {
    result.output = argv[0] + ": not installed";
    return result;
  }
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return result;
  std::vector<std::string> args = argv;
  args[0] = program;
  const pid_t pid = Spawn(args, out[1], out[1]);
  ::close(out[1]);
  if (pid < 0) {
    ::close(out[0]);
    return result;
  }
  // Read until the program closes its output or the time is up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool ended = false;
  for (;;) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[1024];
    ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended = true;
      break;
    }
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (ended && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

std::string NamespacePair::HostAddress(int link) {
  return "10.77." + std::to_string(link + 1) + ".1";
}

std::string NamespacePair::PeerAddress(int link) {
  return "10.77." + std::to_string(link + 1) + ".2";
}

bool NamespacePair::Run(const std::vector<std::string>& argv) {
  if (!error_.empty()) return false;
  CommandResult r = RunCommand(argv);
  if (r.exitCode == 0) return true;
  error_.clear();
  for (const auto& a : argv) error_ += (error_.empty() ? "" : " ") + a;
  error_ += ": " + (r.output.empty() ? std::string("failed") : r.output);
  return false;
}

NamespacePair::NamespacePair(int links) {
  // Names of their own per process, so test programs can run side by side.
  const std::string stem = "qdisc-" + std::to_string(::getpid());
  host_ = stem + "-host";
  peer_ = stem + "-peer";
  for (const std::string& name : {host_, peer_}) {
    if (!Run({"ip", "netns", "add", name})) return;
    // Noted as soon as the namespace exists and before the next command can fail, so the
    // destructor also cleans up after a constructor that returned early.
    made_.push_back(name);
    if (!Run({"ip", "-n", name, "link", "set", "lo", "up"})) return;
  }
  for (int i = 0; i < links; ++i) {
    const std::string hostLink = "veth" + std::to_string(i);
    const std::string peerLink = "peer" + std::to_string(i);
    if (!Run({"ip", "link", "add", hostLink, "netns", host_, "type", "veth", "peer", "name",
              peerLink, "netns", peer_}) ||
        !Run({"ip", "-n", host_, "addr", "add", HostAddress(i) + "/24", "brd", "+", "dev",
              hostLink}) ||
        !Run({"ip", "-n", peer_, "addr", "add", PeerAddress(i) + "/24", "brd", "+", "dev",
              peerLink}) ||
        !Run({"ip", "-n", host_, "link", "set", hostLink, "up"}) ||
        !Run({"ip", "-n", peer_, "link", "set", peerLink, "up"})) {
      return;
    }
  }
}

NamespacePair::~NamespacePair() {
  // Deleting a namespace also deletes the veth ends inside it.
  for (const auto& name : made_) RunCommand({"ip", "netns", "del", name});
}

InNamespace::InNamespace(const std::string& name) {
  // Opened before the switch, since it is the only way back; thread-self is used because setns
  // moves just the calling thread.
  original_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  int target = ::open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
  entered_ = original_ >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
  // The thread's membership keeps the namespace in use without this descriptor.
  if (target >= 0) ::close(target);
}

InNamespace::~InNamespace() {
  if (entered_) ::setns(original_, CLONE_NEWNET);
  if (original_ >= 0) ::close(original_);
}

}  // namespace discovery_test
