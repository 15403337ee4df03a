/*
 * Keeps the addresses of live printer contexts in one vector, guarded by one mutex. Lookups
 * compare addresses only, so a stale handle can be tested without reading through it. The list
 * does not own the contexts: removing an entry frees nothing, and the caller that got true deletes
 * the record.
 */
#include "core/registry.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace quintara {
namespace {

// Guarded so that different handles may be used from different threads.
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}

// Callers must hold RegistryMutex for as long as they use the returned reference.
std::vector<PrinterContext*>& Entries() {
  static std::vector<PrinterContext*> entries;
  return entries;
}

}  // namespace

bool RegistryAdd(PrinterContext* context) noexcept {
  std::lock_guard lock(RegistryMutex());
  try {
    Entries().push_back(context);
    return true;
  } catch (...) {
    return false;
  }
}

bool RegistryRemove(PrinterContext* context) noexcept {
  std::lock_guard lock(RegistryMutex());
  auto& e = Entries();
  auto it = std::find(e.begin(), e.end(), context);
  if (it == e.end()) return false;
  e.erase(it);  // later entries move down; order is kept
  return true;
}

// The lock covers only the search; it does not keep the context alive after the return.
PrinterContext* RegistryFind(PrinterHandle handle) noexcept {
  if (handle == nullptr) return nullptr;
  std::lock_guard lock(RegistryMutex());
  const auto& e = Entries();
  auto it = std::find(e.begin(), e.end(), handle);
  return it == e.end() ? nullptr : *it;
}

PrinterPort* RegistryPort(PrinterHandle handle) noexcept {
  PrinterContext* context = RegistryFind(handle);
  return context ? context->port.get() : nullptr;
}

// The share is copied while the lock is held, so it cannot collide with the exchange in
// RegistrySetPort.
std::shared_ptr<PrinterPort> RegistryPortShared(PrinterHandle handle) noexcept {
  if (handle == nullptr) return nullptr;
  std::lock_guard lock(RegistryMutex());
  const auto& e = Entries();
  auto it = std::find(e.begin(), e.end(), handle);
  return it == e.end() ? nullptr : (*it)->port;
}

void RegistrySetPort(PrinterContext* context, std::shared_ptr<PrinterPort> port) noexcept {
  // Declared outside the locked block so that it outlives the lock. The mutex is not recursive, so
  // a port destructor that called the registry under it would deadlock.
  std::shared_ptr<PrinterPort> previous;
  {
    std::lock_guard lock(RegistryMutex());
    previous = std::exchange(context->port, std::move(port));
  }
  // The previous port, if no read holds it, is destroyed here, outside the lock.
}

std::size_t RegistrySize() noexcept {
  std::lock_guard lock(RegistryMutex());
  return Entries().size();
}

}  // namespace quintara
