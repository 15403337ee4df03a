#include "ports/virtual_port.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/guard.h"

namespace quintara {
namespace {

struct Capture {
  std::mutex mutex;
  std::uint8_t bytes[VirtualPort::kCaptureSize] = {};
  int count = 0;
};

Capture& TheCapture() {
  static Capture capture;
  return capture;
}

}  // namespace

int VirtualPort::Open(std::u16string_view) {
  return QUINTARA_OK;
}
int VirtualPort::OpenSync(std::u16string_view) {
  return QUINTARA_ERROR_UNSUPPORTED;
}
int VirtualPort::Close() {
  return QUINTARA_ERROR_UNSUPPORTED;
}
int VirtualPort::Read(std::uint8_t*, int) {
  return QUINTARA_ERROR_UNSUPPORTED;
}
int VirtualPort::ReadLoop(std::uint8_t*, int) {
  return QUINTARA_ERROR_UNSUPPORTED;
}

int VirtualPort::Write(const std::uint8_t* data, int length) {
  if (length < 0 || (data == nullptr && length > 0)) return QUINTARA_ERROR_ARGUMENT;
  // A write longer than the capture keeps its first kCaptureSize bytes.
  int kept = std::min(length, kCaptureSize);
  Capture& c = TheCapture();
  std::lock_guard lock(c.mutex);
  if (kept > 0) std::memcpy(c.bytes, data, static_cast<std::size_t>(kept));
  c.count = kept;
  return QUINTARA_OK;
}

int CaptureEquals(const std::uint8_t* data, int length) {
  Capture& c = TheCapture();
  std::lock_guard lock(c.mutex);
  if (length != c.count) return 0;
  if (length == 0) return 1;
  if (data == nullptr) return 0;
  return std::memcmp(data, c.bytes, static_cast<std::size_t>(length)) == 0 ? 1 : 0;
}

std::vector<std::uint8_t> CaptureSnapshot() {
  Capture& c = TheCapture();
  std::lock_guard lock(c.mutex);
  return std::vector<std::uint8_t>(c.bytes, c.bytes + c.count);
}

}  // namespace quintara

extern "C" QUINTARA_API int Verifycmd(PrinterHandle, const void* data, int length) {
  // The handle is not used: the capture is shared by the whole process.
  // NULL data never matches, not even an empty capture.
  if (data == nullptr) return 0;
  return quintara::CaptureEquals(static_cast<const std::uint8_t*>(data), length);
}
