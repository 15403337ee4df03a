// The loopback port: keeps a copy of the last bytes written, process-wide,
// so an application can compare them with Verifycmd.
#pragma once

#include <cstddef>
#include <vector>

#include "ports/printer_port.h"

namespace quintara {

class VirtualPort final : public PrinterPort {
 public:
  static constexpr int kCaptureSize = 1024;

  int Open(std::u16string_view) override;                    // 0
  int OpenSync(std::u16string_view) override;                // -3
  int Close() override;                                      // -3: the port stays attached
  int Write(const std::uint8_t* data, int length) override;  // replaces the capture
  int Read(std::uint8_t*, int) override;                     // -3
  int ReadLoop(std::uint8_t*, int) override;                 // -3
};

// 1 when the capture holds exactly these bytes, else 0.
int CaptureEquals(const std::uint8_t* data, int length);
// A copy of the capture (for tests and the example).
std::vector<std::uint8_t> CaptureSnapshot();

}  // namespace quintara
