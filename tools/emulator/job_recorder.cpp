#include "job_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace emulator {

std::string JobName(unsigned number) {
  // Six digits sort in connection order up to 999999 jobs, more than a
  // session of the emulator sees.
  char name[32];
  std::snprintf(name, sizeof name, "job-%06u", number);
  return name;
}

JobRecorder::JobRecorder(const std::string& directory, unsigned number) {
  if (directory.empty()) return;
  const std::string name = JobName(number) + ".bin";
  finalPath_ = directory + "/" + name;
  partPath_ = directory + "/." + name + ".part";
  fd_ = ::open(partPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    createErrno_ = errno;
    Fail("cannot create");
  }
}

// A recorder dropped without Finish still publishes its file; the error text is lost then.
JobRecorder::~JobRecorder() {
  if (!finished_) {
    std::string ignored;
    Finish(ignored);
  }
}

void JobRecorder::Fail(const char* what) {
  // Keeps the first error, and reads errno before close can change it.
  if (error_.empty()) error_ = std::string(what) + " " + partPath_ + ": " + std::strerror(errno);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void JobRecorder::Append(std::span<const std::uint8_t> data) {
  bytes_ += data.size();
  while (fd_ >= 0 && !data.empty()) {
    ssize_t n = ::write(fd_, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail("cannot write");
      break;
    }
    data = data.subspan(static_cast<std::size_t>(n));
  }
}

std::string JobRecorder::Finish(std::string& error) {
  finished_ = true;
  if (fd_ >= 0) {
    if (::close(fd_) != 0) {
      // Cleared first so that Fail does not close the descriptor a second time.
      fd_ = -1;
      Fail("cannot close");
    }
    fd_ = -1;
    if (error_.empty() && ::rename(partPath_.c_str(), finalPath_.c_str()) != 0) {
      Fail("cannot rename");
    }
  }
  // Also reached after a write failure, when Fail has already closed the descriptor but left the
  // partial file.
  if (!error_.empty() && !partPath_.empty()) ::unlink(partPath_.c_str());
  error = error_;
  return error_.empty() ? finalPath_ : std::string();
}

}  // namespace emulator
