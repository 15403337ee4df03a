/*
 * Runs a program in a network namespace and collects its two output streams on a reader thread.
 * The constructor hands the read ends of the pipes to Read, which closes them. Read stores the
 * data under mutex_ and signals changed_, on which WaitForLines and WaitForLog wait. Once both
 * pipes are closed ended_ is set, so a program that died early does not cost a waiter the whole
 * time-out.
 */
#include "peer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "net_namespaces.h"

namespace discovery_test {

PeerProcess::PeerProcess(const std::string& ns, const std::vector<std::string>& argv) {
  const std::string ip = FindProgram("ip");
  int out[2], err[2];
  ended_ = true;  // until the reader runs
  if (ip.empty() || ::pipe2(out, O_CLOEXEC) != 0) return;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return;
  }
  // Cleared before the thread starts, so it cannot overwrite the value the reader sets at its end.
  ended_ = false;
  // "ip netns exec" enters the namespace and then replaces itself with the
  // program, so pid_ is the program's own.
  std::vector<std::string> all{ip, "netns", "exec", ns};
  all.insert(all.end(), argv.begin(), argv.end());
  // If this fails, closing the write ends still gives the reader end of file on both pipes, and it
  // finishes normally.
  pid_ = Spawn(all, out[1], err[1]);
  ::close(out[1]);
  ::close(err[1]);
  reader_ = std::thread([this, o = out[0], e = err[0]] { Read(o, e); });
}

PeerProcess::~PeerProcess() {
  // Killing comes before the join, as the reader polls without a time limit.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // The pipes close with the process, which ends the reader.
  if (reader_.joinable()) reader_.join();
}

void PeerProcess::Read(int outFd, int errFd) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      std::lock_guard lock(mutex_);
      if (n <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;  // poll ignores it from now on
        --open;
      } else if (i == 1) {
        errors_.append(buffer, static_cast<std::size_t>(n));
      } else {
        partial_.append(buffer, static_cast<std::size_t>(n));
        // A read may end anywhere: "rea" and then "dy\ngo" give the line "ready" and leave "go" in
        // partial_.
        for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
          lines_.push_back(partial_.substr(0, end));
          partial_.erase(0, end + 1);
        }
      }
      changed_.notify_all();
    }
  }
  std::lock_guard lock(mutex_);
  ended_ = true;
  changed_.notify_all();
}

// The caller must hold mutex_, because the reader appends to lines_.
std::vector<std::string> PeerProcess::Matching(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const auto& line : lines_) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

std::vector<std::string> PeerProcess::WaitForLines(std::string_view prefix, std::size_t count,
                                                   std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return ended_ || Matching(prefix).size() >= count; });
  return Matching(prefix);
}

bool PeerProcess::WaitForLog(std::string_view text, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The text is looked for again after the wait, which ended_ can also finish; the lock is still
  // held then.
  return changed_.wait_for(lock, timeout, [&] {
    return ended_ || errors_.find(text) != std::string::npos;
  }) && errors_.find(text) != std::string::npos;
}

std::string PeerProcess::Output() {
  std::lock_guard lock(mutex_);
  std::string text = "stdout:\n";
  for (const auto& line : lines_) text += "  " + line + "\n";
  return text + "  " + partial_ + "\nstderr:\n" + errors_;
}

}  // namespace discovery_test
