#include "core/registry.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "core/c_boundary.h"

namespace quintara {
namespace {

// Guarded so that different handles may be used from different threads, and
// a handle's port ended from one thread while another thread's call holds it.
struct Registry {
  std::mutex mutex;
  std::condition_variable closeDone;  // a close has finished, or a handle has left
  std::vector<PrinterContext*> entries;
  std::uint64_t lastSerial = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The rest run with the lock held.
PrinterContext* Find(Registry& r, PrinterHandle handle) {
  if (handle == nullptr) return nullptr;
  auto it = std::find(r.entries.begin(), r.entries.end(), handle);
  return it == r.entries.end() ? nullptr : *it;
}

PrinterContext* FindRegistration(Registry& r, PrinterHandle handle, std::uint64_t serial) {
  PrinterContext* context = Find(r, handle);
  return context != nullptr && context->serial == serial ? context : nullptr;
}

// The context once no close is in progress on it; nullptr when the handle
// is not registered (or left while this waited).
PrinterContext* FindIdle(Registry& r, std::unique_lock<std::mutex>& lock, PrinterHandle handle) {
  PrinterContext* context = nullptr;
  r.closeDone.wait(lock, [&] {
    context = Find(r, handle);
    return context == nullptr || !context->closing;
  });
  return context;
}

// A port's Close, which must not throw through the registry.
int CloseEnded(PrinterPort& port) noexcept {
  return Guarded([&] { return port.Close(); });
}

}  // namespace

bool RegistryAdd(PrinterContext* context) noexcept {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  try {
    r.entries.push_back(context);
  } catch (...) {
    return false;
  }
  context->serial = ++r.lastSerial;
  return true;
}

PrinterContext* RegistryFind(PrinterHandle handle) noexcept {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return Find(r, handle);
}

PrinterPort* RegistryPort(PrinterHandle handle) noexcept {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  PrinterContext* context = Find(r, handle);
  return context != nullptr ? context->port.get() : nullptr;
}

std::size_t RegistrySize() noexcept {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.entries.size();
}

std::shared_ptr<ReceiptText> RegistryReceiptText(PrinterHandle handle,
                                                 std::shared_ptr<ReceiptText> (*make)()) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  PrinterContext* context = Find(r, handle);
  if (context == nullptr) return nullptr;
  if (!context->receiptText && make != nullptr) context->receiptText = make();
  return context->receiptText;
}

PortShare RegistryShare(PrinterHandle handle) noexcept {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  PrinterContext* context = Find(r, handle);
  if (context == nullptr || !context->port || context->closing) return {};
  return {context->port, context->serial, context->portKind};
}

bool RegistryHolds(PrinterHandle handle, std::uint64_t serial, const PrinterPort* port) noexcept {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  PrinterContext* context = FindRegistration(r, handle, serial);
  return context != nullptr && context->port.get() == port && !context->closing;
}

int RegistryClosePort(PrinterHandle handle) noexcept {
  Registry& r = TheRegistry();
  std::shared_ptr<PrinterPort> port;
  {
    std::unique_lock lock(r.mutex);
    PrinterContext* context = FindIdle(r, lock, handle);
    if (context == nullptr || !context->port) return QUINTARA_ERROR_HANDLE;
    if (context->opened == 0) return QUINTARA_OK;  // never opened: stays attached
    // New calls are refused from here on, and the calls holding the port
    // stop writing to it; Close wakes those that wait on it.
    context->closing = true;
    port = context->port;
    port->SetEnded(true);
  }
  const int result = CloseEnded(*port);
  {
    std::lock_guard lock(r.mutex);
    // Still registered: a release waits until the close is done.
    PrinterContext* context = Find(r, handle);
    if (result == QUINTARA_OK) {
      if (context->port == port) context->port.reset();
      context->opened = 0;
    } else {
      port->SetEnded(false);  // stays attached and opened
    }
    context->closing = false;
  }
  r.closeDone.notify_all();
  return result;
  // The port goes here, unless a call on another thread still holds it.
}

int RegistryRelease(PrinterHandle handle) noexcept {
  Registry& r = TheRegistry();
  PrinterContext* context = nullptr;
  {
    // The handle leaves the registry before anything else: whoever removes
    // it owns the record, so it is closed and freed exactly once even when
    // two callers release it at the same moment.
    std::unique_lock lock(r.mutex);
    context = FindIdle(r, lock, handle);
    if (context == nullptr) return QUINTARA_ERROR_HANDLE;
    r.entries.erase(std::find(r.entries.begin(), r.entries.end(), context));  // order is kept
  }
  r.closeDone.notify_all();  // closers waiting for it find it gone
  std::shared_ptr<PrinterPort> port = std::move(context->port);
  int result = QUINTARA_ERROR_HANDLE;
  if (port) {
    port->SetEnded(true);
    result = context->opened != 0 ? CloseEnded(*port) : QUINTARA_OK;
  }
  delete context;  // a port whose close failed goes with it, once no call holds it
  return result;
}

bool RegistrySetKind(PrinterHandle handle, int kind, std::uint64_t* serial) noexcept {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  PrinterContext* context = Find(r, handle);
  if (context == nullptr) return false;
  context->portKind = kind;
  *serial = context->serial;
  return true;
}

bool RegistryDropPort(PrinterHandle handle, std::uint64_t serial) noexcept {
  Registry& r = TheRegistry();
  std::shared_ptr<PrinterPort> previous;
  bool opened = false;
  {
    std::unique_lock lock(r.mutex);
    PrinterContext* context = FindIdle(r, lock, handle);
    if (context == nullptr || context->serial != serial) return false;
    previous = std::move(context->port);
    opened = context->opened != 0;
    context->opened = 0;
    if (previous) previous->SetEnded(true);
  }
  if (previous && opened) (void)CloseEnded(*previous);
  return true;
  // The previous port goes here, unless a call on another thread holds it.
}

bool RegistryAttach(PrinterHandle handle, std::uint64_t serial, std::shared_ptr<PrinterPort> port,
                    bool opened) noexcept {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  PrinterContext* context = FindRegistration(r, handle, serial);
  if (context == nullptr || context->port || context->closing) return false;
  context->port = std::move(port);
  context->opened = opened ? 1 : 0;
  return true;
}

}  // namespace quintara
