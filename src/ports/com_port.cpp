/*
 * Opens a serial device from a port string and moves bytes through it under time limits.
 * OpenDevice runs from the base class's Open and OpenSync once the mode is recorded, and Budget
 * reads that mode to size the deadline of each Write and Read. A numbered name is looked up by a
 * fresh scan at each open, so the number is a position in the current listing and can shift when
 * devices come or go.
 */
#include "ports/com_port.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/device_roots.h"
#include "platform/serial_line.h"
#include "ports/port_string.h"
#include "ports/serial_listing.h"

namespace quintara {
namespace {

// The n-th port of the serial listing.
std::optional<std::string> ListedSerialPort(int number) {
  const platform::DeviceRoots roots = platform::CurrentDeviceRoots();
  const auto ports = ScanSerialPorts(roots.sysfs, roots.dev);
  // LocalDevicePath passes only numbers from 1 up, so the subtraction below cannot wrap.
  if (!ports || static_cast<std::size_t>(number) > ports->size()) return std::nullopt;
  return (*ports)[static_cast<std::size_t>(number) - 1].devicePath;
}

}  // namespace

int ComPort::OpenDevice(std::u16string_view portString) {
  const std::vector<std::u16string_view> fields = SplitPortString(portString);
  if (fields.size() < 2) return QUINTARA_ERROR_ARGUMENT;
  const std::optional<int> baud = DecimalField(fields[1]);
  if (!baud || *baud <= 0) return QUINTARA_ERROR_ARGUMENT;

  const std::optional<std::string> path = LocalDevicePath(fields[0], ListedSerialPort);
  if (!path || device_.Open(*path) != 0) return QUINTARA_ERROR_DEVICE;
  // The lock comes first, so that a line in use by another lock holder does not have its settings
  // changed.
  if (device_.LockExclusive() != 0 || !platform::ConfigureSerialLine(device_.Descriptor(), *baud)) {
    device_.Close();
    return QUINTARA_ERROR_DEVICE;
  }
  return QUINTARA_OK;
}

std::chrono::milliseconds ComPort::Budget(int perByte, int constant, int count) const {
  // Multiplied in 64 bits, as a large count times 10 can overflow an int. 1000 bytes to write give
  // 10050 ms, cut to 3000 in asynchronous mode.
  const std::chrono::milliseconds budget{std::int64_t{perByte} * count + constant};
  return synchronous ? budget : std::min(budget, kAsyncWaitLimit);
}

int ComPort::Write(const std::uint8_t* data, int length) {
  if (data == nullptr || length < 0) return QUINTARA_ERROR_ARGUMENT;
  if (!device_.IsOpen()) return QUINTARA_ERROR_WRITE;
  const platform::Deadline deadline(Budget(kWritePerByte, kWriteConstant, length));
  const auto result = device_.WriteAll(data, static_cast<std::size_t>(length), deadline);
  return result.done ? QUINTARA_OK : QUINTARA_ERROR_WRITE;
}

int ComPort::Read(std::uint8_t* buffer, int capacity) {
  if (buffer == nullptr || capacity < 0) return QUINTARA_ERROR_ARGUMENT;
  if (!device_.IsOpen()) return QUINTARA_ERROR_DEVICE;
  const auto wanted = static_cast<std::size_t>(capacity);
  const platform::Deadline total(Budget(kReadPerByte, kReadConstant, capacity));
  // The first byte may take the whole budget; the shorter interval counts only from then on.
  std::size_t got = device_.ReadSome(buffer, wanted, total);
  // After the first byte, a pause longer than the interval ends the read.
  while (got > 0 && got < wanted) {
    const int left = total.PollTimeout();
    if (left == 0) break;
    // The pause never outlasts the total: with 20 ms left it is 20, not 50.
    const platform::Deadline gap(std::chrono::milliseconds(std::min(left, kReadInterval)));
    const std::size_t more = device_.ReadSome(buffer + got, wanted - got, gap);
    if (more == 0) break;
    got += more;
  }
  return static_cast<int>(got);
}

int ComPort::ReadLoop(std::uint8_t* buffer, int capacity) {
  return Read(buffer, capacity);
}

}  // namespace quintara
