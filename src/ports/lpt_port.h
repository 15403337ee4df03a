// Port for parallel printers ("LPTn" or "LPT/abs/path"); write-only.
#pragma once

#include <chrono>

#include "ports/device_port_base.h"

namespace quintara {

class LptPort final : public DevicePort {
 public:
  // Asynchronous mode: how long a write may take.
  static constexpr std::chrono::milliseconds kWriteWait{3000};

  // 0 when every byte went out; -1 NULL data or negative length; -9 a
  // failure, a write not done within kWriteWait (asynchronous mode; the
  // port then closes itself, so later writes give -9 until it is opened
  // again), or the port is not open. A synchronous write waits as long as
  // the printer does.
  int Write(const std::uint8_t* data, int length) override;
  int Read(std::uint8_t* buffer, int capacity) override;      // -3
  int ReadLoop(std::uint8_t* buffer, int capacity) override;  // -3

 private:
  // "LPTn" opens <dev>/lp(n-1); "LPT/abs/path" opens that path; any other
  // text after "LPT" is part of a name no device has ("LPT1,x"). 0; -8 the
  // device failed to open, or the path names no character device (a regular
  // file, a FIFO, a directory), which is closed again untouched.
  int OpenDevice(std::u16string_view portString) override;
};

}  // namespace quintara
