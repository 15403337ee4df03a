// A printer handle opened on a local port string, for the device port tests.
#pragma once

#include <chrono>
#include <string>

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
    result_ = mode == Mode::kSync ? OpenPortSync(handle_, wide.c_str())
                                  : OpenPort(handle_, wide.c_str());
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

// How long `body` takes.
template <class Body>
std::chrono::milliseconds TimeOf(Body&& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

}  // namespace quintara::testing
