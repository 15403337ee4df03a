// The USB, serial and parallel port classes. Their transports are not built
// yet: every operation answers -3 (the serial port first checks its fields).
#pragma once

#include "ports/unsupported_port.h"

namespace quintara {

class UsbPort final : public UnsupportedPort {};

class ComPort final : public UnsupportedPort {
 public:
  int Open(std::u16string_view portString) override;
  int OpenSync(std::u16string_view portString) override;
};

class LptPort final : public UnsupportedPort {};

}  // namespace quintara
