// The library's printed lines and SetDiagnosticHandler: the default streams,
// routing, silencing, restoring, and a handler changed while other threads
// print.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/diagnostic_output.h"
#include "query_ports.h"
#include "support/diagnostic_capture.h"

namespace quintara::testing {
namespace {

// A status query whose two-byte reply makes GetPrinterState print its line.
int StatusWithLine() {
  TestPrinter<> printer;
  printer.port().Queue({});
  printer.port().Queue(B({0x12, 0x34}));
  int state = 1;
  return GetPrinterState(printer.handle(), &state);
}
constexpr const char* kStatusLine = "0x12,0x34,0x 0,0x 0,0x 0\n";

int FirmwareFromMissingFile() {
  TestPrinter<> printer;
  return FirmwareUpgrade(printer.handle(), "/nonexistent/firmware.bin", nullptr);
}
constexpr const char* kOpenFailLine = "open fail: No such file or directory\n";

TEST(DiagnosticHandler, DefaultsAreStdoutAndStderr) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(StatusWithLine(), QUINTARA_OK);
  EXPECT_EQ(FirmwareFromMissingFile(), QUINTARA_ERROR_NO_REPLY);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), kOpenFailLine);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), kStatusLine);
}

TEST(DiagnosticHandler, RoutesEachLineWithItsStreamAndNothingIsPrinted) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  {
    DiagnosticCapture capture;
    EXPECT_EQ(StatusWithLine(), QUINTARA_OK);
    EXPECT_EQ(FirmwareFromMissingFile(), QUINTARA_ERROR_NO_REPLY);
    EXPECT_EQ(capture.Lines(),
              (std::vector<DiagnosticCapture::Line>{{1, kStatusLine}, {2, kOpenFailLine}}));
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(DiagnosticHandler, HandlerThatDoesNothingSilencesAndNullRestores) {
  ::testing::internal::CaptureStdout();
  SetDiagnosticHandler([](int, const char*, void*) {}, nullptr);
  EXPECT_EQ(StatusWithLine(), QUINTARA_OK);
  SetDiagnosticHandler(nullptr, nullptr);
  EXPECT_EQ(StatusWithLine(), QUINTARA_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), kStatusLine);  // only the second
}

// Threads print while the handler changes: the handler's calls never overlap,
// and once SetDiagnosticHandler returns the old handler is never called
// again, so its context may go away.
TEST(DiagnosticHandler, ReplacedHandlerIsNeverCalledAfterTheSwitchReturns) {
  struct Context {
    std::atomic<bool> retired{false};
    std::atomic<int> calls{0}, lateCalls{0}, inside{0}, overlaps{0};
  };
  auto count = [](int, const char*, void* context) {
    auto* c = static_cast<Context*>(context);
    if (c->inside.fetch_add(1) != 0) ++c->overlaps;
    if (c->retired.load()) ++c->lateCalls;
    ++c->calls;
    c->inside.fetch_sub(1);
  };
  std::vector<Context> contexts(50);
  std::atomic<bool> stop{false};
  std::vector<std::thread> printers;
  for (int t = 0; t < 4; ++t)
    printers.emplace_back([&] {
      while (!stop.load()) {
        EmitDiagnostic(kDiagnosticOut, "line\n");
        std::this_thread::yield();
      }
    });
  for (Context& c : contexts) {
    SetDiagnosticHandler(count, &c);
    while (c.calls.load() < 10) std::this_thread::yield();
    SetDiagnosticHandler([](int, const char*, void*) {}, nullptr);
    c.retired = true;
  }
  stop = true;
  for (auto& t : printers) t.join();
  SetDiagnosticHandler(nullptr, nullptr);
  for (const Context& c : contexts) {
    EXPECT_EQ(c.lateCalls.load(), 0);
    EXPECT_EQ(c.overlaps.load(), 0);
  }
}

}  // namespace
}  // namespace quintara::testing
