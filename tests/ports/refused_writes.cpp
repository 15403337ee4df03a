#include "refused_writes.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace quintara::testing {
namespace {

// The refused FIFO: its inode (0 while every write goes through) and device.
std::atomic<ino_t> refusedInode{0};
std::atomic<dev_t> refusedDevice{0};

bool Refused(int fd) {
  const ino_t inode = refusedInode.load();
  if (inode == 0) return false;
  struct stat info{};
  return ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && info.st_ino == inode &&
         info.st_dev == refusedDevice.load();
}

}  // namespace

RefusedWrites::RefusedWrites(const std::string& path) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode))
    throw std::runtime_error("not a FIFO: " + path);
  refusedDevice = info.st_dev;
  refusedInode = info.st_ino;
}

void RefusedWrites::Stop() { refusedInode = 0; }

}  // namespace quintara::testing

// Every write() of this program, the library's included, comes here.
extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (quintara::testing::Refused(fd)) {
    errno = EAGAIN;
    return -1;
  }
  return ::syscall(SYS_write, fd, data, size);
}
