#include "core/diagnostic_output.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "core/c_boundary.h"

namespace quintara {

namespace {

struct HandlerSlot {
  // Held while a line is handed over and while the handler is changed: the
  // handler's calls never overlap (it need not be thread-safe), and once
  // SetDiagnosticHandler returns the old handler is never called again, so
  // its context may be freed. Recursive, so a handler may itself call into
  // the library (which may print) or change the handler. A plain mutex and
  // not a reader-writer lock: with lines printed from many threads, a
  // reader-preferring lock could keep SetDiagnosticHandler waiting forever.
  std::recursive_mutex mutex;
  QuintaraDiagnosticHandler handler = nullptr;
  void* context = nullptr;
};

HandlerSlot& Slot() {
  static HandlerSlot slot;
  return slot;
}

}  // namespace

void EmitDiagnostic(int stream, std::string_view line) {
  HandlerSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  if (slot.handler != nullptr) {
    // The handler gets a terminated copy: a view need not end in a zero byte.
    std::string text(line);
    slot.handler(stream, text.c_str(), slot.context);
    return;
  }
  std::FILE* out = stream == kDiagnosticError ? stderr : stdout;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fflush(out);
}

void EmitDiagnosticFormat(int stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length >= 0) {
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, again);
    line.pop_back();
    EmitDiagnostic(stream, line);
  }
  va_end(again);
}

}  // namespace quintara

extern "C" QUINTARA_API void SetDiagnosticHandler(QuintaraDiagnosticHandler handler,
                                                  void* context) {
  quintara::GuardedValue(0, [&] {
    quintara::HandlerSlot& slot = quintara::Slot();
    std::lock_guard lock(slot.mutex);
    slot.handler = handler;
    slot.context = handler != nullptr ? context : nullptr;
    return 0;
  });
}
