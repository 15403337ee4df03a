/*
 * Answers each call with the same fixed code, reading no argument and keeping no state, so calls
 * may come in any order and a caller's buffer stays untouched.
 */
#include "ports/unsupported_port.h"

namespace quintara {

int UnsupportedPort::Open(std::u16string_view) {
  return QUINTARA_ERROR_UNSUPPORTED;
}
int UnsupportedPort::OpenSync(std::u16string_view) {
  return QUINTARA_ERROR_UNSUPPORTED;
}
int UnsupportedPort::Close() {
  return QUINTARA_ERROR_UNSUPPORTED;
}
int UnsupportedPort::Write(const std::uint8_t*, int) {
  return QUINTARA_ERROR_UNSUPPORTED;
}
int UnsupportedPort::Read(std::uint8_t*, int) {
  return QUINTARA_ERROR_UNSUPPORTED;
}
int UnsupportedPort::ReadLoop(std::uint8_t*, int) {
  return QUINTARA_ERROR_UNSUPPORTED;
}

}  // namespace quintara
