/*
 * Puts an open serial descriptor into raw mode at a requested speed, and separately probes whether
 * a path has a UART behind it. Configuring edits a copy of the current termios and writes it back;
 * a rate missing from the table then takes a second step through SetExactBaudRate. The caller
 * keeps ownership of its descriptor, while the probe opens and closes its own.
 */
#include "platform/serial_line.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>

#include "platform/unique_fd.h"

namespace quintara::platform {
namespace {

struct NamedRate {
  int baud;
  speed_t constant;
};

constexpr NamedRate kNamedRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// Matches exactly, never to the nearest rate: 9600 yields B9600, 250000 yields null.
const NamedRate* FindNamedRate(int baud) {
  for (const NamedRate& rate : kNamedRates)
    if (rate.baud == baud) return &rate;
  return nullptr;
}

bool Apply(int fd, const termios& settings) {
  for (;;) {
    if (::tcsetattr(fd, TCSANOW, &settings) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

bool ConfigureSerialLine(int fd, int baud) {
  if (baud <= 0) return false;
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return false;
  const tcflag_t keptInput = settings.c_iflag & (IXOFF | IXANY);
  // Saved first because CRTSCTS is cleared below together with CSTOPB, then put back as it was.
  const tcflag_t keptControl = settings.c_cflag & CRTSCTS;
  ::cfmakeraw(&settings);  // also 8 data bits, no parity
  settings.c_iflag |= keptInput;
  settings.c_cflag &= ~(CSTOPB | CRTSCTS);
  settings.c_cflag |= CREAD | CLOCAL | keptControl;
  settings.c_cc[VMIN] = 0;  // reads never block: the port waits with poll
  settings.c_cc[VTIME] = 0;

  const NamedRate* named = FindNamedRate(baud);
  if (named != nullptr) {
    if (::cfsetispeed(&settings, named->constant) != 0 ||
        ::cfsetospeed(&settings, named->constant) != 0)
      return false;
    return Apply(fd, settings);
  }
  // The order matters: SetExactBaudRate reads the raw settings back and changes only the speed,
  // which a later Apply would overwrite. If it fails, raw mode stays in force.
  return Apply(fd, settings) && SetExactBaudRate(fd, baud);
}

bool IsAbsentUart(const std::string& devicePath) {
  UniqueFd fd(::open(devicePath.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // A failed open counts as absent whatever the cause, lack of permission included.
  if (!fd) return true;
  serial_struct info{};
  if (::ioctl(fd.get(), TIOCGSERIAL, &info) != 0) return true;
  return info.type == PORT_UNKNOWN;
}

}  // namespace quintara::platform
