// A printer handle opened on a local port string, for the device port tests.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

#include "quintara.h"
#include "support/bytes.h"

namespace quintara::testing {

inline std::u16string Wide(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

enum class Mode { kAsync, kSync };

// Opens `portString` (OpenPort or OpenPortSync) on a new handle and
// releases the handle at the end.
class OpenedPrinter {
 public:
  explicit OpenedPrinter(const std::string& portString, Mode mode = Mode::kAsync)
      : handle_(InitPrinter(u"local")) {
    const std::u16string wide = Wide(portString);
    result_ =
        mode == Mode::kSync ? OpenPortSync(handle_, wide.c_str()) : OpenPort(handle_, wide.c_str());
  }
  ~OpenedPrinter() { ReleasePrinter(handle_); }
  OpenedPrinter(const OpenedPrinter&) = delete;
  OpenedPrinter& operator=(const OpenedPrinter&) = delete;

  PrinterHandle handle() const { return handle_; }
  int openResult() const { return result_; }

  int Write(const Bytes& bytes) const {
    return WriteData(handle_, bytes.data(), static_cast<int>(bytes.size()));
  }
  // ReadData into a buffer of `capacity` bytes; `got` holds what came.
  int Read(int capacity, Bytes* got) const {
    Bytes buffer(static_cast<std::size_t>(capacity));
    int n = ReadData(handle_, buffer.data(), capacity);
    got->assign(buffer.begin(), buffer.begin() + (n > 0 ? n : 0));
    return n;
  }

 private:
  PrinterHandle handle_;
  int result_;
};

// A FIFO whose reading end the test holds, as the printer (a parallel port,
// or the node of a USB printer).
class Fifo {
 public:
  explicit Fifo(std::string path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
    reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ~Fifo() {
    if (reader_ >= 0) ::close(reader_);
  }
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;
  const std::string& path() const { return path_; }
  // Everything written so far.
  Bytes Drain() {
    Bytes got;
    std::uint8_t buffer[4096];
    ssize_t n;
    while ((n = ::read(reader_, buffer, sizeof buffer)) > 0)
      got.insert(got.end(), buffer, buffer + n);
    return got;
  }

 private:
  std::string path_;
  int reader_ = -1;
};

// How long `body` takes.
template <class Body>
std::chrono::milliseconds TimeOf(Body&& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

}  // namespace quintara::testing
