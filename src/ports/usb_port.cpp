/*
 * Finds the printer a port string names and moves bytes to and from it under a time limit.
 * OpenDevice scans the USB listing anew and opens the chosen path on device_, which the transfers
 * and Close then share. Read, ReadReply and ReadLoop all end in ReadUntil and differ just in the
 * deadline they pass.
 */
#include "ports/usb_port.h"

#include <cerrno>

#include "base/text_convert.h"
#include "platform/device_roots.h"

namespace quintara {
namespace {

// "VID_04B8&PID_0202" is exactly 17 units long, so when both ids are given, a serial number after
// them is cut off and plays no part in the match.
constexpr std::size_t kKeyUnits = 17;

char16_t AsciiUpper(char16_t c) {
  return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c;
}

// The pointer leads into the caller's vector and is good only while that vector lives unchanged.
// Among several matches the earliest wins, which in a scanned list is the lowest minor.
template <class Matches>
const UsbPrinter* FirstWhere(const std::vector<UsbPrinter>& printers, Matches matches) {
  for (const UsbPrinter& p : printers)
    if (matches(p)) return &p;
  return nullptr;
}

}  // namespace

const UsbPrinter* ChooseUsbPrinter(const std::vector<UsbPrinter>& printers,
                                   std::u16string_view name) {
  if (printers.empty()) return nullptr;
  if (name.empty()) return &printers.front();
  const std::string path = WideToUtf8(name);
  if (auto* p = FirstWhere(printers, [&](const UsbPrinter& u) { return u.devicePath == path; }))
    return p;
  if (auto* p = FirstWhere(printers, [&](const UsbPrinter& u) { return u.portName == name; }))
    return p;
  // The listing cuts descriptions to 31 code units, so a longer product name matches only in its
  // cut form.
  if (auto* p = FirstWhere(printers, [&](const UsbPrinter& u) { return u.description == name; }))
    return p;
  const std::size_t hash = name.find(u'#');
  if (hash == std::u16string_view::npos) return nullptr;
  std::u16string key(name.substr(hash + 1, kKeyUnits));
  for (char16_t& c : key) c = AsciiUpper(c);
  return FirstWhere(printers,
                    [&](const UsbPrinter& u) { return u.key.find(key) != std::u16string::npos; });
}

int UsbPort::OpenDevice(std::u16string_view portString) {
  const platform::DeviceRoots roots = platform::CurrentDeviceRoots();
  const std::vector<UsbPrinter> printers = ScanUsbPrinters(roots.sysfs, roots.dev);
  // The name is everything after "USB," (the dispatch matched those four).
  const std::u16string_view name = portString.size() > 4 ? portString.substr(4) : u"";
  // The result points into printers, which therefore has to stay in scope until the device is
  // open.
  const UsbPrinter* printer = ChooseUsbPrinter(printers, name);
  if (printer == nullptr) return QUINTARA_ERROR_NO_USB_PRINTER;
  // usblp allows one open at a time: one descriptor serves both directions.
  if (device_.Open(printer->devicePath) != 0) return QUINTARA_ERROR_DEVICE;
  return QUINTARA_OK;
}

int UsbPort::Close() {
  // The outcome is ignored: the base class closes the device whether or not the driver drained in
  // time.
  device_.WaitWritable(platform::Deadline(kDrainLimit));
  return DevicePort::Close();
}

int UsbPort::Write(const std::uint8_t* data, int length) {
  if (data == nullptr || length < 0) return QUINTARA_ERROR_ARGUMENT;
  // Nothing is sent for an empty write, but the call still tells an open port from a closed one.
  if (length == 0) return device_.IsOpen() ? QUINTARA_OK : EBADF;
  // One deadline covers the whole transfer, however many pieces it takes.
  const platform::Deadline deadline =
      synchronous ? platform::Deadline::Never() : platform::Deadline(kWriteWait);
  const auto result = device_.WriteAll(data, static_cast<std::size_t>(length), deadline);
  // A failure does not say how many bytes the printer already took, so repeating the call may send
  // some twice.
  return result.done ? QUINTARA_OK : result.error;
}

int UsbPort::ReadUntil(std::uint8_t* buffer, int capacity, const platform::Deadline& deadline) {
  // A negative capacity has to be refused before the cast below, which would turn it into a huge
  // unsigned size.
  if (buffer == nullptr || capacity < 0) return QUINTARA_ERROR_ARGUMENT;
  if (!device_.IsOpen()) return QUINTARA_ERROR_DEVICE;
  return static_cast<int>(device_.ReadSome(buffer, static_cast<std::size_t>(capacity), deadline));
}

int UsbPort::Read(std::uint8_t* buffer, int capacity) {
  return ReadUntil(buffer, capacity,
                   synchronous ? platform::Deadline::Never() : platform::Deadline(kReadWait));
}

// Ignores the synchronous flag, so a printer that never answers a query cannot hold the caller
// forever.
int UsbPort::ReadReply(std::uint8_t* buffer, int capacity) {
  return ReadUntil(buffer, capacity, platform::Deadline(kReadWait));
}

int UsbPort::ReadLoop(std::uint8_t* buffer, int capacity) {
  return ReadUntil(buffer, capacity, platform::Deadline::Never());
}

}  // namespace quintara
