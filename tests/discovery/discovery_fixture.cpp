/*
 * Runs the library's search and settings calls inside a chosen network namespace and gathers what
 * they give for the tests to compare. SearchFrom passes its record list as the callback's context,
 * so KeepRecord appends to it during the call, while a capture object collects the printed lines.
 * The namespace has to be entered first, and both functions return early if that fails.
 */
#include "discovery_fixture.h"

#include "support/diagnostic_capture.h"

namespace discovery_test {

namespace {

void KeepRecord(const NetDeviceRecord* record, void* context) {
  // The record is copied out as raw bytes, so the list does not depend on the pointer after the
  // callback returns.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
  static_cast<std::vector<Bytes>*>(context)->emplace_back(bytes, bytes + sizeof *record);
}

}  // namespace

SearchOutcome SearchFrom(const std::string& ns, int timeoutSeconds, bool withCallback) {
  SearchOutcome outcome;
  InNamespace in(ns);
  EXPECT_TRUE(in.ok()) << "cannot enter namespace " << ns;
  if (!in.ok()) return outcome;
  quintara::testing::DiagnosticCapture capture;
  const auto start = std::chrono::steady_clock::now();
  outcome.result =
      SearchEscNetDevice(timeoutSeconds, withCallback ? &KeepRecord : nullptr, &outcome.records);
  outcome.elapsed = std::chrono::steady_clock::now() - start;
  for (const auto& [stream, line] : capture.Lines()) {
    EXPECT_EQ(stream, 1) << "printed on standard error: " << line;
    outcome.lines.push_back(line);
  }
  return outcome;
}

int SetInfoFrom(const std::string& ns, const Bytes& mac, const Bytes& ip, const Bytes& mask,
                const Bytes& gateway, int dhcp) {
  InNamespace in(ns);
  EXPECT_TRUE(in.ok()) << "cannot enter namespace " << ns;
  // A nonzero value keeps a caller that expects 0 from taking this for success.
  if (!in.ok()) return 1;
  return SetEscNetInfo(mac.data(), ip.data(), mask.data(), gateway.data(), dhcp);
}

std::string ResponseLine(const Bytes& text) {
  return "Response from server: " + std::string(text.begin(), text.end()) + "\n";
}

}  // namespace discovery_test
