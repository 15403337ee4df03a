#include "core/transfer.h"

#include <limits>
#include <memory>

#include "core/c_boundary.h"
#include "core/registry.h"

namespace quintara {

int WriteBytes(PrinterHandle handle, const void* data, int length) {
  PrinterPort* port = RegistryPort(handle);
  if (port == nullptr) return QUINTARA_ERROR_HANDLE;
  if (length < 0 || data == nullptr) return QUINTARA_ERROR_ARGUMENT;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (length < kWriteChunk) return port->Write(bytes, length);
  int result = QUINTARA_OK;
  // The offset is wider than the length: for a length near INT_MAX, the
  // step past the last chunk must not overflow.
  const std::size_t total = static_cast<std::size_t>(length);
  for (std::size_t offset = 0; offset < total; offset += kWriteChunk) {
    const std::size_t left = total - offset;
    const int size = left < kWriteChunk ? static_cast<int>(left) : kWriteChunk;
    port->moreFollows = offset + static_cast<std::size_t>(size) < total;
    result = port->Write(bytes + offset, size);
    if (result != QUINTARA_OK) break;  // a lost chunk is never reported as success
  }
  port->moreFollows = false;
  return result;
}

int SendPieces(PrinterHandle handle, std::initializer_list<Piece> pieces) {
  int result = QUINTARA_OK;
  for (const Piece& piece : pieces) {
    if (piece.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
      return QUINTARA_ERROR_ARGUMENT;
    // A piece may be empty with a null data pointer; it is still one write.
    static const std::uint8_t kNothing = 0;
    result = WriteBytes(handle, piece.empty() ? &kNothing : piece.data(),
                        static_cast<int>(piece.size()));
    if (result != QUINTARA_OK) return result;
  }
  return result;
}

}  // namespace quintara

using namespace quintara;

extern "C" QUINTARA_API int WriteData(PrinterHandle handle, const void* data, int length) {
  return Guarded([&] { return WriteBytes(handle, data, length); });
}

// Both reads hold a share of the port for the whole call: a ClosePort from
// another thread (which ends a waiting ReadLoop) cannot destroy it under them.
extern "C" QUINTARA_API int ReadData(PrinterHandle handle, void* buffer, int capacity) {
  std::shared_ptr<PrinterPort> port = RegistryPortShared(handle);
  if (port == nullptr) return QUINTARA_ERROR_HANDLE;
  if (buffer == nullptr || capacity < 0) return QUINTARA_ERROR_ARGUMENT;
  return Guarded([&] { return port->Read(static_cast<std::uint8_t*>(buffer), capacity); });
}

extern "C" QUINTARA_API int ReadDataLoop(PrinterHandle handle, void* buffer, int capacity) {
  std::shared_ptr<PrinterPort> port = RegistryPortShared(handle);
  if (port == nullptr) return QUINTARA_ERROR_HANDLE;
  if (buffer == nullptr || capacity < 0) return QUINTARA_ERROR_ARGUMENT;
  return Guarded([&] { return port->ReadLoop(static_cast<std::uint8_t*>(buffer), capacity); });
}
