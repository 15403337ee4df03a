// TCP port for network printers ("NET,address[,port]").
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/unique_fd.h"
#include "ports/printer_port.h"

namespace quintara {

class NetPort final : public PrinterPort {
 public:
  static constexpr std::uint16_t kDefaultTcpPort = 9100;
  // Asynchronous mode only: a send buffer large enough for a whole image.
  static constexpr int kSendBufferBytes = 0x100000;
  static constexpr std::chrono::milliseconds kConnectLimit{5000};
  // Asynchronous mode: how long a write waits for a full socket to take more.
  static constexpr std::chrono::milliseconds kWriteStallLimit{3000};
  // Asynchronous mode: how long a read waits for data (between 3 and 4 s).
  static constexpr std::chrono::milliseconds kReadWait{3500};

  NetPort() = default;
  // The socket, if still open, is closed with the port.
  ~NetPort() override = default;

  // Port string "NET,address[,port[,ignored...]]". 0 connected; -1 fewer than
  // two fields or a port field that is no 32-bit decimal number; -4 no
  // memory; -8 address not dotted IPv4, socket failure, connect refused,
  // failed or (asynchronous) not done within 5 s.
  int Open(std::u16string_view portString) override;
  int OpenSync(std::u16string_view portString) override;
  // Shuts the connection down both ways, which the printer sees at once and
  // which ends a send or receive waiting on another thread; the descriptor
  // itself is closed when the port is destroyed, so its number stays taken
  // while a call still holds the port. 0.
  int Close() override;
  // Hands over every byte. 0; -1 NULL data or negative length; -9 no socket,
  // the port closed, a send failed, or (asynchronous) the socket took
  // nothing for 3000 ms.
  int Write(const std::uint8_t* data, int length) override;
  // Byte count; 0 when the printer closed the connection; -1 on an error,
  // with no socket, NULL buffer or negative capacity, once the port has been
  // closed (also ending a wait), or (asynchronous) when nothing arrived
  // within the read wait. Synchronous: one blocking receive.
  int Read(std::uint8_t* buffer, int capacity) override;
  int ReadLoop(std::uint8_t* buffer, int capacity) override;
  // As Read, but a synchronous port too waits at most the read wait.
  int ReadReply(std::uint8_t* buffer, int capacity) override;

 private:
  int OpenMode(std::u16string_view portString, bool synchronousMode);

  // Chunks of one WriteData gathered until its last chunk (see moreFollows).
  static constexpr std::size_t kGatherBytes = 64 * 1024;
  std::vector<std::uint8_t> pending_;
  platform::UniqueFd socket_;  // set by the open, before any other thread sees the port
  std::atomic<bool> shut_{false};
};

}  // namespace quintara
