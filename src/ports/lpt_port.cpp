#include "ports/lpt_port.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/device_roots.h"
#include "ports/port_string.h"

namespace quintara {

int LptPort::OpenDevice(std::u16string_view portString) {
  // LPTn is /dev/lp(n-1).
  const std::optional<std::string> path = LocalDevicePath(portString, [](int number) {
    return std::optional<std::string>(platform::CurrentDeviceRoots().dev + "/lp" +
                                      std::to_string(number - 1));
  });
  if (!path || device_.Open(*path) != 0) return QUINTARA_ERROR_DEVICE;
  // A printer port is a character device. Anything else is refused before a
  // byte is written: a regular file would be written over in place, and a
  // FIFO takes bytes only while some program happens to read it.
  struct stat info {};
  if (::fstat(device_.Descriptor(), &info) != 0 || !S_ISCHR(info.st_mode)) {
    device_.Close();
    return QUINTARA_ERROR_DEVICE;
  }
  return QUINTARA_OK;
}

int LptPort::Write(const std::uint8_t* data, int length) {
  if (data == nullptr || length < 0) return QUINTARA_ERROR_ARGUMENT;
  if (!device_.IsOpen()) return QUINTARA_ERROR_WRITE;
  const platform::Deadline deadline =
      synchronous ? platform::Deadline::Never() : platform::Deadline(kWriteWait);
  if (device_.WriteAll(data, static_cast<std::size_t>(length), deadline).done) return QUINTARA_OK;
  // Part of the data may already have gone out. With the device closed, the next Write stops at
  // the IsOpen check instead of sending its bytes after a broken-off job.
  if (!synchronous) device_.Close();
  return QUINTARA_ERROR_WRITE;
}

int LptPort::Read(std::uint8_t*, int) {
  return QUINTARA_ERROR_UNSUPPORTED;
}
int LptPort::ReadLoop(std::uint8_t*, int) {
  return QUINTARA_ERROR_UNSUPPORTED;
}

}  // namespace quintara
