#include "refused_writes.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace quintara::testing {
namespace {

// The refused device's number, while its writes are refused.
std::atomic<bool> refusing{false};
std::atomic<dev_t> refusedDevice{0};

bool Refused(int fd) {
  if (!refusing.load()) return false;
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == refusedDevice.load();
}

}  // namespace

RefusedWrites::RefusedWrites(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode))
    throw std::runtime_error("not a character device: " + path);
  refusedDevice = info.st_rdev;
  refusing = true;
}

void RefusedWrites::Stop() {
  refusing = false;
}

}  // namespace quintara::testing

// Every write() of this program, the library's included, comes here.
extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (quintara::testing::Refused(fd)) {
    errno = EAGAIN;
    return -1;
  }
  return ::syscall(SYS_write, fd, data, size);
}
