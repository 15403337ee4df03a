// Records one connection's bytes as a job file. The bytes go to a hidden
// partial file that is renamed to job-NNNNNN.bin when the job finishes, so a
// job file that exists is complete.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace emulator {

// "job-000001" for job 1: six digits, so names sort in job order.
std::string JobName(unsigned number);

class JobRecorder {
 public:
  // An empty directory records nothing (only counts).
  JobRecorder(const std::string& directory, unsigned number);
  ~JobRecorder();
  JobRecorder(const JobRecorder&) = delete;
  JobRecorder& operator=(const JobRecorder&) = delete;

  void Append(std::span<const std::uint8_t> data);
  // Closes and publishes the file; returns its path, or "" when not recorded.
  // `error` is set when recording failed at some point.
  std::string Finish(std::string& error);

  std::size_t bytes() const { return bytes_; }
  // The job file could not be made because descriptors ran out.
  bool OutOfDescriptors() const { return createErrno_ == EMFILE || createErrno_ == ENFILE; }

 private:
  void Fail(const char* what);

  std::string partPath_;
  std::string finalPath_;
  int fd_ = -1;
  std::size_t bytes_ = 0;
  std::string error_;
  bool finished_ = false;
  int createErrno_ = 0;
};

}  // namespace emulator
