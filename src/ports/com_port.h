// Port for serial printers ("COMn,baud" or "COM/dev/ttyUSB0,baud").
#pragma once

#include <chrono>

#include "ports/device_port_base.h"

namespace quintara {

class ComPort final : public DevicePort {
 public:
  // Time-outs in milliseconds: a read ends once kReadInterval passes
  // without a byte after the first one came, and at the latest after
  // kReadPerByte per byte requested plus kReadConstant; a write must be
  // done within kWritePerByte per byte plus kWriteConstant.
  static constexpr int kReadInterval = 50;
  static constexpr int kReadPerByte = 10;
  static constexpr int kReadConstant = 50;
  static constexpr int kWritePerByte = 10;
  static constexpr int kWriteConstant = 50;
  // Asynchronous mode never waits longer than this for a read or a write.
  static constexpr std::chrono::milliseconds kAsyncWaitLimit{3000};

  // 0 when every byte went out within the write time-out; -1 NULL data or
  // negative length; -9 a failure, a time-out, or the port is not open.
  int Write(const std::uint8_t* data, int length) override;
  // Byte count by the read time-outs (0 when nothing came); -8 when the
  // port is not open.
  int Read(std::uint8_t* buffer, int capacity) override;
  int ReadLoop(std::uint8_t* buffer, int capacity) override;

 private:
  // "COMn,baud[,ignored...]" opens the n-th port of the serial listing;
  // "COM/abs/path,baud" opens that device. Locked against other users
  // (flock; closing releases it), raw 8N1 at the baud rate. 0; -1 fewer
  // than two fields or a baud rate that is no number from 1 up; -8 no such
  // port, the device failed to open, is locked by another descriptor, or
  // refused the settings.
  int OpenDevice(std::u16string_view portString) override;
  // The time a transfer of `count` bytes may take in the current mode.
  std::chrono::milliseconds Budget(int perByte, int constant, int count) const;
};

}  // namespace quintara
