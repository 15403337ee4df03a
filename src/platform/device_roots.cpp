/*
 * Keeps one process-wide set of device roots behind a mutex, read by copy and swapped whole.
 */
#include "platform/device_roots.h"

#include <mutex>
#include <utility>

namespace quintara::platform {
namespace {

struct RootsInUse {
  std::mutex mutex;
  DeviceRoots roots;
};

RootsInUse& TheRoots() {
  static RootsInUse inUse;
  return inUse;
}

}  // namespace

DeviceRoots CurrentDeviceRoots() {
  RootsInUse& r = TheRoots();
  std::lock_guard lock(r.mutex);
  // The return value is copied before the guard releases the mutex.
  return r.roots;
}

DeviceRoots ReplaceDeviceRoots(DeviceRoots roots) {
  RootsInUse& r = TheRoots();
  std::lock_guard lock(r.mutex);
  return std::exchange(r.roots, std::move(roots));
}

}  // namespace quintara::platform
