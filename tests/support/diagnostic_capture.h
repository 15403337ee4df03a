// Collects the lines the library prints through SetDiagnosticHandler for
// the lifetime of the object, then restores the default (stdout / stderr).
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "quintara.h"

namespace quintara::testing {

class DiagnosticCapture {
 public:
  using Line = std::pair<int, std::string>;  // stream (1 or 2), the line as printed

  DiagnosticCapture() { SetDiagnosticHandler(&DiagnosticCapture::Receive, this); }
  ~DiagnosticCapture() { SetDiagnosticHandler(nullptr, nullptr); }
  DiagnosticCapture(const DiagnosticCapture&) = delete;
  DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

  std::vector<Line> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  static void Receive(int stream, const char* line, void* context) {
    auto* self = static_cast<DiagnosticCapture*>(context);
    std::lock_guard lock(self->mutex_);
    self->lines_.emplace_back(stream, line);
  }

  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace quintara::testing
