// What the USB, serial and parallel ports share: one device descriptor for
// both directions, and one open path for both modes.
#pragma once

#include <string_view>

#include "platform/device_fd.h"
#include "ports/printer_port.h"

namespace quintara {

class DevicePort : public PrinterPort {
 public:
  int Open(std::u16string_view portString) final { return Reopen(portString, false); }
  int OpenSync(std::u16string_view portString) final { return Reopen(portString, true); }
  // Ends a read waiting on another thread, waits for it to return, closes; 0.
  int Close() override {
    device_.Close();
    return QUINTARA_OK;
  }

 protected:
  // Opens device_ for the port string; the mode is already recorded and any
  // earlier device closed. 0, or the class's failure code.
  virtual int OpenDevice(std::u16string_view portString) = 0;

  platform::DeviceFd device_;

 private:
  int Reopen(std::u16string_view portString, bool synchronousMode) {
    synchronous = synchronousMode;
    device_.Close();
    return OpenDevice(portString);
  }
};

}  // namespace quintara
