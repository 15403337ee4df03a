// A port whose every operation answers -3: the Bluetooth port.
#pragma once

#include "ports/printer_port.h"

namespace quintara {

class UnsupportedPort : public PrinterPort {
 public:
  int Open(std::u16string_view) override;
  int OpenSync(std::u16string_view) override;
  int Close() override;
  int Write(const std::uint8_t*, int) override;
  int Read(std::uint8_t*, int) override;
  int ReadLoop(std::uint8_t*, int) override;
};

// "BT,..." strings: nothing is supported.
class BluetoothPort final : public UnsupportedPort {};

}  // namespace quintara
