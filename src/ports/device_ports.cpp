#include "ports/device_ports.h"

#include "ports/port_string.h"

namespace quintara {
namespace {

// A serial port string needs a device name and a baud rate.
int CheckComFields(std::u16string_view portString) {
  if (SplitPortString(portString).size() < 2) return QUINTARA_ERROR_ARGUMENT;
  return QUINTARA_ERROR_UNSUPPORTED;
}

}  // namespace

int ComPort::Open(std::u16string_view s) {
  synchronous = false;
  return CheckComFields(s);
}
int ComPort::OpenSync(std::u16string_view s) {
  synchronous = true;
  return CheckComFields(s);
}

}  // namespace quintara
