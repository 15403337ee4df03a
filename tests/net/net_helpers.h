// Handles and port strings for the network-port tests.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "quintara.h"

namespace quintara::testing {

// A printer handle released at the end of the scope.
class Handle {
 public:
  Handle() : handle_(InitPrinter(u"net")) {}
  ~Handle() { ReleasePrinter(handle_); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  operator PrinterHandle() const { return handle_; }

 private:
  PrinterHandle handle_;
};

// ASCII port string as UTF-16.
inline std::u16string Wide(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

inline std::string NetString(int tcpPort) {
  return "NET,127.0.0.1," + std::to_string(tcpPort);
}

// Seconds since construction, on the monotonic clock.
class Stopwatch {
 public:
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace quintara::testing
