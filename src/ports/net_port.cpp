#include "ports/net_port.h"

#include <poll.h>
#include <sys/socket.h>

#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/text_convert.h"
#include "platform/tcp_socket.h"
#include "ports/port_string.h"

namespace quintara {
namespace {

// The TCP port of field 3, read as strtol would, keeping the low 16 bits.
// False when there is no digit or the value leaves the 32-bit signed range
// (where strtol would report an error).
bool ParseTcpPortField(std::u16string_view field, std::uint16_t* port) {
  std::optional<int> value = DecimalField(field);
  if (!value) return false;
  *port = static_cast<std::uint16_t>(static_cast<std::uint32_t>(*value) & 0xFFFFu);
  return true;
}

}  // namespace

int NetPort::Open(std::u16string_view portString) {
  return OpenMode(portString, false);
}
int NetPort::OpenSync(std::u16string_view portString) {
  return OpenMode(portString, true);
}

int NetPort::OpenMode(std::u16string_view portString, bool synchronousMode) {
  synchronous = synchronousMode;
  pending_.clear();
  socket_.reset();  // reopening never leaks the previous socket
  shut_ = false;

  std::vector<std::u16string_view> fields;
  try {
    fields = SplitPortString(portString);
  } catch (const std::bad_alloc&) {
    return QUINTARA_ERROR_NO_MEMORY;
  }
  if (fields.size() < 2) return QUINTARA_ERROR_ARGUMENT;
  std::uint16_t tcpPort = kDefaultTcpPort;
  if (fields.size() > 2 && !ParseTcpPortField(fields[2], &tcpPort)) return QUINTARA_ERROR_ARGUMENT;

  std::string addressText;
  try {
    addressText = WideToAnsi(fields[1]);
  } catch (const std::bad_alloc&) {
    return QUINTARA_ERROR_NO_MEMORY;
  }
  in_addr address{};
  if (!platform::ParseIpv4(addressText, &address)) return QUINTARA_ERROR_DEVICE;

  // Both modes connect within the same limit; only the asynchronous one
  // stays non-blocking afterwards.
  platform::ConnectOptions options;
  options.limit = kConnectLimit;
  if (!synchronousMode) {
    options.nonBlocking = true;
    options.sendBuffer = kSendBufferBytes;
  }
  socket_ = platform::ConnectTcp(address, tcpPort, options);
  return socket_ ? QUINTARA_OK : QUINTARA_ERROR_DEVICE;
}

int NetPort::Close() {
  // What a write has gathered belongs to that write's thread; it goes with
  // the port.
  shut_ = true;
  if (socket_) ::shutdown(socket_.get(), SHUT_RDWR);
  return QUINTARA_OK;
}

int NetPort::Write(const std::uint8_t* data, int length) {
  if (data == nullptr || length < 0) return QUINTARA_ERROR_ARGUMENT;
  // A port whose open failed has nothing to write to: the bytes are lost,
  // and that is reported like any other lost write.
  if (!socket_ || shut_) return QUINTARA_ERROR_WRITE;
  // While more chunks of the same WriteData follow, they are gathered and
  // sent together: one send per 64 KiB instead of one per 256-byte chunk.
  // The last chunk sends everything gathered, so the call ends with every
  // byte handed over.
  const auto size = static_cast<std::size_t>(length);
  if (moreFollows && pending_.size() + size <= kGatherBytes) {
    try {
      pending_.insert(pending_.end(), data, data + size);
      return QUINTARA_OK;
    } catch (const std::bad_alloc&) {
      // Send what is gathered and this chunk as they are.
    }
  }
  bool sent = true;
  if (!pending_.empty()) {
    sent = platform::SendAll(socket_.get(), pending_.data(), pending_.size(), kWriteStallLimit) ==
           platform::SendStatus::kDone;
    pending_.clear();
  }
  // A blocking socket never reports a full buffer, so the stall limit only
  // applies in asynchronous mode.
  if (sent && size > 0)
    sent = platform::SendAll(socket_.get(), data, size, kWriteStallLimit) ==
           platform::SendStatus::kDone;
  return sent ? QUINTARA_OK : QUINTARA_ERROR_WRITE;
}

int NetPort::Read(std::uint8_t* buffer, int capacity) {
  if (buffer == nullptr || capacity < 0 || !socket_ || shut_) return QUINTARA_ERROR_ARGUMENT;
  if (capacity == 0) return 0;
  platform::Deadline deadline =
      synchronous ? platform::Deadline::Never() : platform::Deadline(kReadWait);
  long n = platform::Receive(socket_.get(), buffer, static_cast<std::size_t>(capacity), deadline);
  // A receive that the close ended sees the end of the stream; that is not
  // the printer closing the connection.
  if (n <= 0 && shut_) return -1;
  return static_cast<int>(n);  // at most capacity, so it fits
}

int NetPort::ReadLoop(std::uint8_t* buffer, int capacity) {
  return Read(buffer, capacity);
}

int NetPort::ReadReply(std::uint8_t* buffer, int capacity) {
  if (!synchronous) return Read(buffer, capacity);
  if (buffer == nullptr || capacity < 0 || !socket_) return QUINTARA_ERROR_ARGUMENT;
  if (capacity == 0) return 0;
  // The blocking receive runs only once data (or the end of the connection)
  // is there, so it cannot wait for good.
  if (platform::PollUntil(socket_.get(), POLLIN, platform::Deadline(kReadWait)) != 1) return -1;
  return Read(buffer, capacity);
}

}  // namespace quintara
