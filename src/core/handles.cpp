// Creating, closing and releasing printer handles.
#include <new>
#include <string>

#include "base/text_convert.h"
#include "core/c_boundary.h"
#include "core/registry.h"

using namespace quintara;

extern "C" QUINTARA_API PrinterHandle InitPrinter(const char16_t* model) {
  if (model == nullptr) return nullptr;
  return GuardedValue<PrinterHandle>(nullptr, [&]() -> PrinterHandle {
    auto* context = new (std::nothrow) PrinterContext();
    if (context == nullptr) return nullptr;
    std::u16string_view name(model);
    // A name that does not fit the record leaves the model empty.
    if (name.size() < PrinterContext::kModelCapacity) name.copy(context->model, name.size());
    if (!RegistryAdd(context)) {
      delete context;
      return nullptr;
    }
    return context;
  });
}

extern "C" QUINTARA_API int PrinterCreator(PrinterHandle* out, const char* model) {
  if (out == nullptr || model == nullptr) return QUINTARA_ERROR_ARGUMENT;
  return Guarded([&] {
    std::u16string wide = Utf8ToWide(model);
    PrinterHandle handle = InitPrinter(wide.c_str());
    *out = handle;
    return handle != nullptr ? QUINTARA_OK : QUINTARA_ERROR_ARGUMENT;
  });
}

// Safe from any thread, also while another thread's call holds the port:
// that call's waits end and its writes fail, and the port goes once it has
// returned. Of two closers at once, one closes; the other finds no port.
extern "C" QUINTARA_API int ClosePort(PrinterHandle handle) {
  return WithHandle(handle, {}, [&] { return RegistryClosePort(handle); });
}

extern "C" QUINTARA_API int ReleasePrinter(PrinterHandle handle) {
  return WithHandle(handle, {}, [&] { return RegistryRelease(handle); });
}
