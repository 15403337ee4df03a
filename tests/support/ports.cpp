/*
 * Writes are kept piece by piece and reads are answered without a device, so a test can compare
 * exactly what was sent. Reads and writes share one event list, which preserves their order
 * relative to each other. The scripted port overrides only Read; ReadLoop reaches it through the
 * virtual call.
 */
#include "support/ports.h"

#include <algorithm>

namespace quintara::testing {

int RecordingPort::Open(std::u16string_view) {
  synchronous = false;
  return 0;
}
int RecordingPort::OpenSync(std::u16string_view) {
  synchronous = true;
  return 0;
}
int RecordingPort::Close() {
  ++closeCalls;
  return closeResult;
}
int RecordingPort::Write(const std::uint8_t* data, int length) {
  writes.emplace_back(data, data + length);
  moreFollowsFlags.push_back(moreFollows);
  events.push_back('W');
  // The piece is already recorded, so a failed write still appears in writes: with failFromWrite
  // 2, the second call stores its bytes and returns failCode.
  if (failFromWrite > 0 && static_cast<int>(writes.size()) >= failFromWrite) return failCode;
  return 0;
}
int RecordingPort::Read(std::uint8_t*, int) {
  ++readCalls;
  events.push_back('R');
  return 0;
}
int RecordingPort::ReadLoop(std::uint8_t* buffer, int capacity) {
  return Read(buffer, capacity);
}

Bytes RecordingPort::Joined() const {
  Bytes all;
  for (const auto& w : writes) all.insert(all.end(), w.begin(), w.end());
  return all;
}

int ScriptedPort::Read(std::uint8_t* buffer, int capacity) {
  ++readCalls;
  events.push_back('R');
  readCapacities.push_back(capacity);
  if (replies.empty()) return silentResult;
  Bytes reply = std::move(replies.front());
  replies.pop_front();
  // The reply has left the queue, so a 5-byte reply read with capacity 3 loses its last 2 bytes.
  int n = std::min(static_cast<int>(reply.size()), capacity);
  std::copy_n(reply.begin(), n, buffer);
  return n;
}

PrinterHandle UnknownHandle() {
  static PrinterContext never_registered;
  return &never_registered;
}

}  // namespace quintara::testing
