#include "core/transfer.h"

#include <limits>
#include <vector>

#include "core/c_boundary.h"

namespace quintara {

int WriteBytes(Lease& lease, const void* data, int length) {
  if (length < 0 || data == nullptr) return QUINTARA_ERROR_ARGUMENT;
  PrinterPort& port = lease.port();
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  int result = QUINTARA_OK;
  if (length < kWriteChunk) {
    result = port.Ended() ? static_cast<int>(QUINTARA_ERROR_WRITE) : port.Write(bytes, length);
  } else {
    // The offset is wider than the length: for a length near INT_MAX, the
    // step past the last chunk must not overflow.
    const std::size_t total = static_cast<std::size_t>(length);
    for (std::size_t offset = 0; offset < total; offset += kWriteChunk) {
      // Ended on another thread: nothing more goes to the port.
      if (port.Ended()) {
        result = QUINTARA_ERROR_WRITE;
        break;
      }
      const std::size_t left = total - offset;
      const int size = left < kWriteChunk ? static_cast<int>(left) : kWriteChunk;
      port.moreFollows = offset + static_cast<std::size_t>(size) < total;
      result = port.Write(bytes + offset, size);
      if (result != QUINTARA_OK) break;  // a lost chunk is never reported as success
    }
    port.moreFollows = false;
  }
  // However the port class saw its descriptor go (a USB port gives EBADF),
  // a write that the end of the port cut short is a failed write.
  if (result != QUINTARA_OK && port.Ended()) result = QUINTARA_ERROR_WRITE;
  return result;
}

int SendPieces(Lease& port, std::span<const std::optional<Piece>> pieces) {
  for (const std::optional<Piece>& piece : pieces)
    if (!piece || piece->size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
      return QUINTARA_ERROR_ARGUMENT;
  int result = QUINTARA_OK;
  for (const std::optional<Piece>& piece : pieces) {
    // A piece may be empty with a null data pointer; it is still one write.
    static const std::uint8_t kNothing = 0;
    result = WriteBytes(port, piece->empty() ? &kNothing : piece->data(),
                        static_cast<int>(piece->size()));
    if (result != QUINTARA_OK) return result;
  }
  return result;
}

int SendPieces(PrinterHandle handle, std::initializer_list<Piece> pieces) {
  return WithPort(handle, {}, [&](Lease& port) {
    const std::vector<std::optional<Piece>> all(pieces.begin(), pieces.end());
    return SendPieces(port, all);
  });
}

}  // namespace quintara

using namespace quintara;

extern "C" QUINTARA_API int WriteData(PrinterHandle handle, const void* data, int length) {
  return WithPort(handle, {}, [&](Lease& port) { return WriteBytes(port, data, length); });
}

// Both reads hold the port for the whole call: a ClosePort from another
// thread ends a waiting read without destroying the port under it.
extern "C" QUINTARA_API int ReadData(PrinterHandle handle, void* buffer, int capacity) {
  return WithPort(handle, {buffer}, [&](Lease& port) -> int {
    if (capacity < 0) return QUINTARA_ERROR_ARGUMENT;
    return port->Read(static_cast<std::uint8_t*>(buffer), capacity);
  });
}

extern "C" QUINTARA_API int ReadDataLoop(PrinterHandle handle, void* buffer, int capacity) {
  return WithPort(handle, {buffer}, [&](Lease& port) -> int {
    if (capacity < 0) return QUINTARA_ERROR_ARGUMENT;
    return port->ReadLoop(static_cast<std::uint8_t*>(buffer), capacity);
  });
}
