#include "core/diagnostic_output.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "core/c_boundary.h"

namespace quintara {

namespace {

struct HandlerSlot {
  // Emitters hold it shared while they call the handler; SetDiagnosticHandler
  // takes it exclusively, so once it returns the old handler is never called
  // again and its context may be freed.
  std::shared_mutex mutex;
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
  std::shared_lock lock(slot.mutex);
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

extern "C" QUINTARA_API void SetDiagnosticHandler(QuintaraDiagnosticHandler handler, void* context) {
  quintara::GuardedValue(0, [&] {
    quintara::HandlerSlot& slot = quintara::Slot();
    std::unique_lock lock(slot.mutex);
    slot.handler = handler;
    slot.context = handler != nullptr ? context : nullptr;
    return 0;
  });
}
