// Ports for tests: a recording port that keeps every Write as its own piece,
// a scripted port whose Read returns queued replies, and a counting port.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "core/printer_context.h"
#include "support/bytes.h"

namespace quintara::testing {

class RecordingPort : public PrinterPort {
 public:
  int Open(std::u16string_view) override;
  int OpenSync(std::u16string_view) override;
  int Close() override;
  int Write(const std::uint8_t* data, int length) override;
  int Read(std::uint8_t* buffer, int capacity) override;
  int ReadLoop(std::uint8_t* buffer, int capacity) override;

  // Every Write, in order, as it arrived.
  std::vector<Bytes> writes;
  // The port's moreFollows hint at each Write.
  std::vector<bool> moreFollowsFlags;
  // All written bytes joined.
  Bytes Joined() const;

  // Make the Nth write (1-based) and every later one fail with failCode.
  int failFromWrite = 0;
  int failCode = QUINTARA_ERROR_WRITE;
  int closeResult = QUINTARA_OK;
  int closeCalls = 0;
  int readCalls = 0;
  // Reads and writes in the order they happened: 'W' or 'R'.
  std::vector<char> events;
};

// Read returns the queued replies one per call (a reply longer than the
// capacity is cut, as a real read would), then `silentResult`.
class ScriptedPort : public RecordingPort {
 public:
  int Read(std::uint8_t* buffer, int capacity) override;
  void Queue(Bytes reply) { replies.push_back(std::move(reply)); }
  std::deque<Bytes> replies;
  int silentResult = 0;
  std::vector<int> readCapacities;
};

// Counts bytes and writes, nothing more (for benchmarks).
class CountingPort final : public PrinterPort {
 public:
  int Open(std::u16string_view) override { return 0; }
  int OpenSync(std::u16string_view) override { return 0; }
  int Close() override { return 0; }
  int Write(const std::uint8_t*, int length) override {
    bytes += static_cast<std::uint64_t>(length);
    ++calls;
    return 0;
  }
  int Read(std::uint8_t*, int) override { return 0; }
  int ReadLoop(std::uint8_t*, int) override { return 0; }
  std::uint64_t bytes = 0;
  std::uint64_t calls = 0;
};

// A registered handle with a test port attached and marked opened; released
// when it goes out of scope.
template <class Port = ScriptedPort>
class TestPrinter {
 public:
  TestPrinter() : handle_(InitPrinter(u"test")) {
    auto* context = static_cast<PrinterContext*>(handle_);
    auto owned = std::make_unique<Port>();
    port_ = owned.get();
    context->port = std::move(owned);
    context->opened = 1;
  }
  ~TestPrinter() { ReleasePrinter(handle_); }
  TestPrinter(const TestPrinter&) = delete;
  TestPrinter& operator=(const TestPrinter&) = delete;

  PrinterHandle handle() const { return handle_; }
  Port& port() const { return *port_; }

 private:
  PrinterHandle handle_;
  Port* port_;
};

// A handle value that was never registered.
PrinterHandle UnknownHandle();

}  // namespace quintara::testing
