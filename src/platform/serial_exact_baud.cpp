// Only the kernel's termios2 definitions here: <termios.h> must not be
// included in the same file.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "platform/serial_line.h"

namespace quintara::platform {

bool SetExactBaudRate(int fd, int baud) {
  if (baud <= 0) return false;
  termios2 settings{};
  if (::ioctl(fd, TCGETS2, &settings) != 0) return false;
  settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  settings.c_ispeed = static_cast<speed_t>(baud);
  settings.c_ospeed = static_cast<speed_t>(baud);
  return ::ioctl(fd, TCSETS2, &settings) == 0;
}

}  // namespace quintara::platform
