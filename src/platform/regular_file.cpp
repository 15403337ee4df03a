#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quintara::platform {

File OpenRegularFile(const char* path, int* openError) {
  int unused = 0;
  int& error = openError != nullptr ? *openError : unused;
  error = 0;
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  struct stat info {};
  // O_NONBLOCK only kept the open from waiting; a regular file's reads then
  // block as plain reads do.
  const int flags = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::fcntl(fd, F_GETFL) : -1;
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  File file(::fdopen(fd, "rb"));
  if (!file) {
    error = errno;
    ::close(fd);
  }
  return file;
}

}  // namespace quintara::platform
