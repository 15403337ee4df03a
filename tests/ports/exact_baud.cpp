// Only the kernel's termios2 here: <termios.h> clashes with it.
#include "exact_baud.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace quintara::testing {

long ExactOutputBaud(int fd) {
  termios2 settings{};
  if (::ioctl(fd, TCGETS2, &settings) != 0) return -1;
  return static_cast<long>(settings.c_ospeed);
}

}  // namespace quintara::testing
