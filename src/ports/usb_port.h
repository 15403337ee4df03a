// Port for USB printers driven by the kernel's usblp driver ("USB,name").
#pragma once

#include <chrono>
#include <string_view>
#include <vector>

#include "ports/device_port_base.h"
#include "ports/usb_listing.h"

namespace quintara {

class UsbPort final : public DevicePort {
 public:
  // Asynchronous mode: how long Read waits for data, and how long a Write
  // waits for the printer to take its bytes.
  static constexpr std::chrono::milliseconds kReadWait{3000};
  static constexpr std::chrono::milliseconds kWriteWait{3000};
  // Close waits this long for the driver to pass on what it still holds:
  // closing a usblp device discards it.
  static constexpr std::chrono::milliseconds kDrainLimit{3000};

  // Waits (bounded) until the driver has passed on what it holds, ends a
  // read waiting on another thread and waits for it to return, closes; 0.
  int Close() override;
  // Hands over every byte. 0; -1 NULL data or negative length; else the
  // positive errno of the failure (ENODEV or EIO unplugged, EBADF not open,
  // ETIMEDOUT when the printer has not taken the bytes within kWriteWait in
  // asynchronous mode; a synchronous write waits as long as the printer does).
  int Write(const std::uint8_t* data, int length) override;
  // Byte count, 0 when nothing came (asynchronous: within kReadWait;
  // synchronous: waits until data arrives, the printer is unplugged or the
  // port is closed); -8 when the port is not open.
  int Read(std::uint8_t* buffer, int capacity) override;
  // As Read, but waits without a limit in both modes: until data arrives,
  // the printer is unplugged or another thread closes the port.
  int ReadLoop(std::uint8_t* buffer, int capacity) override;
  // As Read, but a synchronous port too waits at most kReadWait.
  int ReadReply(std::uint8_t* buffer, int capacity) override;

 private:
  // "USB,name": the printer of the USB listing that the name picks (see
  // ChooseUsbPrinter), opened once for both directions. 0; -17 no printer
  // listed or none matches; -8 the device failed to open (busy, access).
  int OpenDevice(std::u16string_view portString) override;
  int ReadUntil(std::uint8_t* buffer, int capacity, const platform::Deadline& deadline);
};

// The printer a port-string name picks, each rule tried over the whole list
// before the next: (1) an empty name picks the first printer, and a name
// equal to a device path ("/dev/usb/lp0") that printer; (2) a port name,
// exactly ("USB001"; letter case matters); (3) a description, exactly;
// (4) in a name holding '#', the text after the first '#' (at most 17 code
// units, compared in uppercase) found in a printer's key text
// "VID_xxxx&PID_xxxx#SERIAL" ("#PID_811E", "#ABC123"). nullptr when none.
const UsbPrinter* ChooseUsbPrinter(const std::vector<UsbPrinter>& printers,
                                   std::u16string_view name);

}  // namespace quintara
