// Creating, closing and releasing printer handles.
#include <new>
#include <string>

#include "core/c_boundary.h"
#include "core/handles.h"
#include "core/registry.h"
#include "core/text_convert.h"

namespace quintara {

int CloseContextPort(PrinterContext* context) {
  if (!context->port) return QUINTARA_ERROR_HANDLE;
  if (context->opened == 0) return QUINTARA_OK;  // never opened: stays attached
  int result = context->port->Close();
  if (result != QUINTARA_OK) return result;  // stays attached and opened
  RegistrySetPort(context, nullptr);
  context->opened = 0;
  return QUINTARA_OK;
}

}  // namespace quintara

using namespace quintara;

extern "C" QUINTARA_API PrinterHandle InitPrinter(const char16_t* model) {
  if (model == nullptr) return nullptr;
  return GuardedValue<PrinterHandle>(nullptr, [&]() -> PrinterHandle {
    auto* context = new (std::nothrow) PrinterContext();
    if (context == nullptr) return nullptr;
    std::u16string_view name(model);
    // A name that does not fit the record leaves the model empty.
    if (name.size() < PrinterContext::kModelCapacity)
      name.copy(context->model, name.size());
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

extern "C" QUINTARA_API int ClosePort(PrinterHandle handle) {
  PrinterContext* context = RegistryFind(handle);
  if (context == nullptr) return QUINTARA_ERROR_HANDLE;
  return Guarded([&] { return CloseContextPort(context); });
}

extern "C" QUINTARA_API int ReleasePrinter(PrinterHandle handle) {
  // The handle leaves the registry before anything else: whoever removes it
  // owns the record, so it is closed and freed exactly once even when two
  // callers release it at the same moment.
  if (handle == nullptr || !RegistryRemove(handle)) return QUINTARA_ERROR_HANDLE;
  PrinterContext* context = handle;
  int result = Guarded([&] { return CloseContextPort(context); });
  delete context;  // a port still attached is destroyed with it
  return result;
}
